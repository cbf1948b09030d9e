/*
 * Drives FrameCutter the way a receive loop does: each datagram is appended, then one tick takes
 * every complete frame in order, and the results are compared with what the cutter still holds. A
 * frame runs from the last "[:]" start marker before an end marker "[#]" up to that end marker,
 * which is cut away. Text before that start is dropped, and a piece with no start marker is a
 * frame as it stands. Other cases check that junk and untaken frames never grow the buffer past
 * IncompleteBound and TotalBound. Each frame also reports the adapter tag passed with the datagram
 * that carried its start marker.
 */
#include "protocol/FrameCutter.h"

#include <QTest>

namespace {

// What one tick does: cut every complete frame, in order.
QStringList Tick(FrameCutter &cutter)
{
    // TakeFrame gives an empty optional once no complete frame is left, so the loop stops with
    // only incomplete text in the cutter, and the frames come back oldest first.
    QStringList frames;
    while (const std::optional<QString> frame = cutter.TakeFrame())
        frames << *frame;
    return frames;
}

// A run of 'x' holds no marker character, so it can never start or end a frame; the bound cases
// use it to fill the buffer by an exact count.
QString Junk(qsizetype size)
{
    return QString(size, QLatin1Char('x'));
}

} // namespace

class TestFrameCutter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buffers_data();
    void buffers();

    void junkFloodStaysBounded();
    void lastStartOfOversizedTailIsKept();
    void oversizedFrameIsDropped();
    void completeFrameBeforeJunkSurvives();
    void totalBoundDropsWholeDatagrams();
    void clearEmptiesEverything();

    void framesKeepTheirAdapter_data();
    void framesKeepTheirAdapter();
    void adapterTagsSurviveCompactingAndBounds();
};

void TestFrameCutter::buffers_data()
{
    // One tick runs after each datagram; framesPerTick holds what each of those ticks cut.
    QTest::addColumn<QStringList>("datagrams");
    // framesPerTick holds one list per datagram, and pending is the text still held after the last
    // tick.
    QTest::addColumn<QList<QStringList>>("framesPerTick");
    QTest::addColumn<QString>("pending");

    // The frames carry no end marker because the cutter hands frames over with "[:]" kept and
    // "[#]" removed; adding end gives the text that is sent.
    const QString a = QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6");
    const QString b = QStringLiteral("[:]K7341|IPOK%1.2.3.4.5.7");
    const QString end = QStringLiteral("[#]");

    QTest::newRow("two frames in one datagram")
        << QStringList { a + end + b + end } << QList<QStringList> { { a, b } } << QString();
    // a.left(12) ends inside the payload, so the first tick cuts nothing and the frame appears
    // only once the second datagram brings its end marker.
    QTest::newRow("frame split over two datagrams")
        << QStringList { a.left(12), a.mid(12) + end } << QList<QStringList> { {}, { a } } << QString();
    QTest::newRow("junk before the first frame")
        << QStringList { QStringLiteral("garbage") + a + end } << QList<QStringList> { { a } } << QString();
    QTest::newRow("junk between frames") << QStringList { a + end + QStringLiteral("garbage") + b + end }
                                         << QList<QStringList> { { a, b } } << QString();
    // The "gar" left waiting after a is dropped once b's start marker arrives, since a frame never
    // includes text from before its start.
    QTest::newRow("junk between frames of two ticks")
        << QStringList { a + end + QStringLiteral("gar"), QStringLiteral("bage") + b + end }
        << QList<QStringList> { { a }, { b } } << QString();
    QTest::newRow("no end marker: the text waits") << QStringList { a } << QList<QStringList> { {} } << a;
    QTest::newRow("no end marker: text before the start is dropped")
        << QStringList { QStringLiteral("garbage") + a } << QList<QStringList> { {} } << a;
    QTest::newRow("no markers at all: the text waits")
        << QStringList { QStringLiteral("garbage") } << QList<QStringList> { {} } << QStringLiteral("garbage");
    QTest::newRow("waiting junk is dropped once its frame starts")
        << QStringList { QStringLiteral("garbage"), a + end } << QList<QStringList> { {}, { a } } << QString();
    // No start marker comes before the first end, so "garbage" is cut as a frame of its own
    // instead of being dropped.
    QTest::newRow("piece with no start marker is the whole frame")
        << QStringList { QStringLiteral("garbage") + end + b + end }
        << QList<QStringList> { { QStringLiteral("garbage"), b } } << QString();
    // An end marker with nothing before it cuts an empty QString, which Tick still collects, so
    // this tick yields two frames.
    QTest::newRow("bare end marker gives an empty frame")
        << QStringList { end + a + end } << QList<QStringList> { { QString(), a } } << QString();
    QTest::newRow("two starts before one end: the last one starts the frame")
        << QStringList { QStringLiteral("[:]lost"), a + end } << QList<QStringList> { {}, { a } } << QString();
    // The "[" left at the end of the first datagram completes the start marker with the next ":";
    // a.mid(2) skips the "[:" the two pieces already supply.
    QTest::newRow("start marker split across datagrams")
        << QStringList { QStringLiteral("garbage["), QStringLiteral(":") + a.mid(2) + end }
        << QList<QStringList> { {}, { a } } << QString();
    QTest::newRow("end marker split after its first character")
        << QStringList { a + QStringLiteral("["), QStringLiteral("#]") } << QList<QStringList> { {}, { a } }
        << QString();
    QTest::newRow("end marker split after its second character")
        << QStringList { a + QStringLiteral("[#"), QStringLiteral("]") + b + end }
        << QList<QStringList> { {}, { a, b } } << QString();
    // The third datagram carries a's text and the end's first character; only the fifth completes
    // "[#]", so the first four ticks cut nothing.
    QTest::newRow("markers split one character per datagram")
        << QStringList { QStringLiteral("["), QStringLiteral(":"), QStringLiteral("]K7341|NMOK%1.2.3.4.5.6["),
               QStringLiteral("#"), QStringLiteral("]") }
        << QList<QStringList> { {}, {}, {}, {}, { a } } << QString();
    QTest::newRow("text after the last frame waits")
        << QStringList { a + end + QStringLiteral("[:]K7341|I AM%1.2") } << QList<QStringList> { { a } }
        << QStringLiteral("[:]K7341|I AM%1.2");
    // The leading "[[" is junk before a's start, the "[" just before "[#]" stays inside a's frame,
    // and the lone "[" after the end waits as pending text.
    QTest::newRow("stray brackets next to the markers")
        << QStringList { QStringLiteral("[[") + a + QStringLiteral("[") + end + QStringLiteral("[") }
        << QList<QStringList> { { a + QStringLiteral("[") } } << QStringLiteral("[");
    QTest::newRow("empty datagram") << QStringList { QString() } << QList<QStringList> { {} } << QString();
}

void TestFrameCutter::buffers()
{
    QFETCH(QStringList, datagrams);
    QFETCH(QList<QStringList>, framesPerTick);
    QFETCH(QString, pending);

    FrameCutter cutter;
    QList<QStringList> cut;
    for (const QString &datagram : datagrams) {
        cutter.Append(datagram);
        cut << Tick(cutter);
    }
    QCOMPARE(cut, framesPerTick);
    QCOMPARE(cutter.Pending(), pending);
    // Size equals the pending length only because the tick has just taken every complete frame.
    QCOMPARE(cutter.Size(), pending.size());
}

void TestFrameCutter::junkFloodStaysBounded()
{
    FrameCutter cutter;
    const QString datagram = Junk(1000);
    // 200 datagrams of 1000 marker-free characters would far exceed the bound if kept; with no
    // complete frame held, the whole buffer must also stay within IncompleteBound.
    for (int i = 0; i < 200; ++i) {
        cutter.Append(datagram);
        QVERIFY(cutter.IncompleteSize() <= FrameCutter::IncompleteBound);
        QVERIFY(cutter.Size() <= FrameCutter::IncompleteBound);
    }
    QVERIFY(Tick(cutter).isEmpty());

    // The flood costs nothing to the frame that follows it.
    cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6[#]"));
    QCOMPARE(Tick(cutter), QStringList { QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6") });
}

void TestFrameCutter::lastStartOfOversizedTailIsKept()
{
    FrameCutter cutter;
    // "[:]early" is 8 characters, so the buffer holds 8 + IncompleteBound - 100 = IncompleteBound
    // - 92, still within the bound.
    cutter.Append(QStringLiteral("[:]early") + Junk(FrameCutter::IncompleteBound - 100));
    QCOMPARE(cutter.Size(), FrameCutter::IncompleteBound - 92);
    // Adding 200 + 14 characters makes the tail IncompleteBound + 122 long, so only the text from
    // the last start marker survives, and the earlier start and all the junk go.
    cutter.Append(Junk(200) + QStringLiteral("[:]K7341|NMOK%"));
    QCOMPARE(cutter.Pending(), QStringLiteral("[:]K7341|NMOK%"));

    cutter.Append(QStringLiteral("1.2.3.4.5.6[#]"));
    QCOMPARE(Tick(cutter), QStringList { QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6") });
}

void TestFrameCutter::oversizedFrameIsDropped()
{
    // Its last start alone is over the bound: nothing of it is kept, and its end cuts an empty frame.
    FrameCutter cutter;
    // The tail from its only start is IncompleteBound + 3 characters, so even the start marker is
    // dropped.
    cutter.Append(QStringLiteral("[:]") + Junk(FrameCutter::IncompleteBound));
    QCOMPARE(cutter.Size(), 0);
    // With no start kept, the "xx" before the next end is a piece without a start marker and comes
    // out as a frame ahead of the intact one.
    cutter.Append(QStringLiteral("xx[#][:]K7341|NMOK%1.2.3.4.5.6[#]"));
    QCOMPARE(Tick(cutter), (QStringList { QStringLiteral("xx"), QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6") }));
}

void TestFrameCutter::completeFrameBeforeJunkSurvives()
{
    FrameCutter cutter;
    // The frame is complete inside this datagram, so bounding the 2 × IncompleteBound of junk
    // behind it must not touch it; Size 0 after the tick shows none of that junk was kept.
    cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6[#]") + Junk(2 * FrameCutter::IncompleteBound));
    QVERIFY(cutter.IncompleteSize() <= FrameCutter::IncompleteBound);
    QCOMPARE(Tick(cutter), QStringList { QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6") });
    QCOMPARE(cutter.Size(), 0);
}

void TestFrameCutter::totalBoundDropsWholeDatagrams()
{
    // Complete frames piling up untaken (a tick waiting in a message box under a flood).
    FrameCutter cutter;
    // 3 + (IncompleteBound - 6) + 3 = IncompleteBound characters, one complete frame per datagram,
    // so only the total bound can limit them.
    const QString frame = QStringLiteral("[:]") + Junk(FrameCutter::IncompleteBound - 6) + QStringLiteral("[#]");
    QCOMPARE(frame.size(), FrameCutter::IncompleteBound);
    // Integer division; the Size check below holds only because TotalBound is a whole multiple of
    // the frame size, which this case asserts.
    const qsizetype fitting = FrameCutter::TotalBound / frame.size();
    for (qsizetype i = 0; i < fitting; ++i)
        cutter.Append(frame);
    QCOMPARE(cutter.DroppedDatagrams(), 0);
    QCOMPARE(cutter.Size(), FrameCutter::TotalBound);

    // The buffer is already at TotalBound, so this datagram is dropped whole and counted, not cut
    // partway, and Size stays unchanged.
    cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6[#]"));
    QCOMPARE(cutter.DroppedDatagrams(), 1);
    QCOMPARE(cutter.Size(), FrameCutter::TotalBound);

    const QStringList frames = Tick(cutter);
    QCOMPARE(frames.size(), fitting);
    // chopped(3) strips the "[#]" the cutter removes from every frame.
    QCOMPARE(frames.last(), frame.chopped(3));
    QCOMPARE(cutter.Size(), 0);

    // Room again once the frames have been handled.
    cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6[#]"));
    QCOMPARE(Tick(cutter), QStringList { QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6") });
}

void TestFrameCutter::clearEmptiesEverything()
{
    FrameCutter cutter;
    cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6[#][:]K7341|IP"));
    cutter.Clear();
    QCOMPARE(cutter.Size(), 0);
    QCOMPARE(cutter.IncompleteSize(), 0);
    QVERIFY(Tick(cutter).isEmpty());
    // Clear also forgot the waiting "[:]K7341|IP", so this continuation has no start and is cut as
    // its own frame from "OK".
    cutter.Append(QStringLiteral("OK%1.2.3.4.5.6[#]"));
    QCOMPARE(Tick(cutter), QStringList { QStringLiteral("OK%1.2.3.4.5.6") });
}

void TestFrameCutter::framesKeepTheirAdapter_data()
{
    // Datagrams as "tag:text"; frames cut as "tag:frame", all ticks together.
    QTest::addColumn<QStringList>("datagrams");
    QTest::addColumn<QStringList>("frames");

    QTest::newRow("answers of two adapters interleaved")
        << QStringList { QStringLiteral("1:[:]A[#]"), QStringLiteral("2:[:]B[#]"), QStringLiteral("1:[:]C[#]") }
        << QStringList { QStringLiteral("1:[:]A"), QStringLiteral("2:[:]B"), QStringLiteral("1:[:]C") };
    QTest::newRow("several frames in one datagram")
        << QStringList { QStringLiteral("3:[:]A[#][:]B[#]") }
        << QStringList { QStringLiteral("3:[:]A"), QStringLiteral("3:[:]B") };
    QTest::newRow("frame split over two datagrams of one adapter") << QStringList { QStringLiteral("2:[:]Fir"),
        QStringLiteral("2:st[#]") } << QStringList { QStringLiteral("2:[:]First") };
    // "Half" starts on adapter 1 and ends on 2, and the frame carries 1, the adapter of its start
    // marker.
    QTest::newRow("the adapter of the start marker") << QStringList { QStringLiteral("1:[:]Ha"),
        QStringLiteral("2:lf[#]") } << QStringList { QStringLiteral("1:[:]Half") };
    QTest::newRow("junk of another adapter before the frame") << QStringList { QStringLiteral("2:junk"),
        QStringLiteral("1:[:]A[#]") } << QStringList { QStringLiteral("1:[:]A") };
    QTest::newRow("a later start marker of another adapter begins the frame")
        << QStringList { QStringLiteral("1:[:]lost"), QStringLiteral("2:[:]B[#]") }
        << QStringList { QStringLiteral("2:[:]B") };
    QTest::newRow("no start marker: the piece's first character")
        << QStringList { QStringLiteral("4:tail[#]") } << QStringList { QStringLiteral("4:tail") };
}

void TestFrameCutter::framesKeepTheirAdapter()
{
    QFETCH(QStringList, datagrams);
    QFETCH(QStringList, frames);

    FrameCutter cutter;
    for (const QString &datagram : datagrams) {
        // The tag is the text before the first colon; the "[:]" markers come after it and are
        // never taken for the separator.
        const qsizetype colon = datagram.indexOf(QLatin1Char(':'));
        cutter.Append(datagram.mid(colon + 1), datagram.left(colon).toInt());
    }
    QStringList cut;
    int tag = -1;
    while (const std::optional<QString> frame = cutter.TakeFrame(&tag))
        cut << QString::number(tag) + QLatin1Char(':') + *frame;
    QCOMPARE(cut, frames);
}

void TestFrameCutter::adapterTagsSurviveCompactingAndBounds()
{
    FrameCutter cutter;
    int tag = 0;
    // Enough frames to make the buffer drop its consumed head several times over.
    for (int i = 0; i < 2000; ++i) {
        // Tags cycle 1, 2, 3 and arg fills both %1 with i % 256; frames are taken only on every
        // seventh i, so mixed-tag frames pile up between takes.
        cutter.Append(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.%1[#]").arg(i % 256), 1 + i % 3);
        if (i % 7 == 0) {
            while (cutter.TakeFrame(&tag)) { }
        }
    }
    while (cutter.TakeFrame(&tag)) { }
    cutter.Append(QStringLiteral("[:]K7341|IPOK%1.2.3.4.5.6[#]"), 9);
    QVERIFY(cutter.TakeFrame(&tag));
    QCOMPARE(tag, 9);

    // Junk of one adapter up to the bound, then a frame's start on another: when the junk is cut
    // away, the start keeps its own adapter, and so does the frame its end completes.
    cutter.Append(Junk(FrameCutter::IncompleteBound), 5);
    cutter.Append(Junk(100) + QStringLiteral("[:]K7341|NMOK%"), 6);
    QCOMPARE(cutter.Pending(), QStringLiteral("[:]K7341|NMOK%"));
    // The end arrives on adapter 8, but the frame keeps 6, the adapter its start marker came with.
    cutter.Append(QStringLiteral("1.2.3.4.5.6[#]"), 8);
    QCOMPARE(cutter.TakeFrame(&tag), std::optional<QString>(QStringLiteral("[:]K7341|NMOK%1.2.3.4.5.6")));
    QCOMPARE(tag, 6);
}

QTEST_APPLESS_MAIN(TestFrameCutter)
#include "tst_framecutter.moc"
