// A flood on the tool's port: a real socket feeds a real main window while a sender on loopback
// blasts junk, half frames, the other family's frames, device announcements and change replies.
//
// UDP may drop datagrams under such a load even on loopback, so the expectations are not computed
// from what was sent but from what the socket really delivered: a probe on the link's signal,
// connected after the main window's own receiver, sees every datagram just after the window has
// buffered it, in the same order. From that stream a plain model derives the device table and the
// messages the window must end up with.

#include "ConfigFixture.h"
#include "FakeMessageBoxes.h"
#include "IsolatedNetwork.h"
#include "Loopback.h"
#include "config/Configuration.h"
#include "mainwindow/MainFrm.h"
#include "protocol/FrameCutter.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"
#include "protocol/UdpLink.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QUdpSocket>
#include <QtTest>

namespace {

constexpr quint16 ToolPort = 65530;
constexpr quint16 DevicePort = 65531;
constexpr int DatagramCount = 100000;
constexpr int DeviceCount = 300; // more than the table holds
constexpr int BurstSize = 50;
constexpr int BurstsPerTick = 40;

using Icon = FakeMessageBoxes::Icon;

QString Mac(int device)
{
    return QStringLiteral("172.16.%1.%2.7.9").arg(device / 100).arg(device % 100);
}

QString Frame(const QString &prefix, const QString &keywordAndPayload)
{
    return Protocol::StartMarker + prefix + keywordAndPayload + Protocol::EndMarker;
}

// Devices 0 to this number - 1 were each sent one change of every kind before the flood: only their
// first answer of each kind is told; every other acknowledgement is a spoof.
constexpr int DevicesWithChanges = 60;
const Setting ChangeKinds[] = { Setting::Name, Setting::Ip, Setting::Login, Setting::AlarmName, Setting::Mail };

// A reply keyword that asks for no new search, and the message it shows when it answers a change sent.
struct Ack
{
    QString keyword;
    Setting kind;
    Icon icon;
    QString text;
};

const QList<Ack> &Acks()
{
    static const QList<Ack> acks {
        { QStringLiteral("LGOK%"), Setting::Login, Icon::Information, Settings::DoneText(Setting::Login) },
        { QStringLiteral("NMNK%"), Setting::Name, Icon::Exclamation, Settings::FailedText() },
        { QStringLiteral("IPNK%"), Setting::Ip, Icon::Exclamation, Settings::FailedText() },
        { QStringLiteral("LGNK%"), Setting::Login, Icon::Exclamation, Settings::FailedText() },
        { QStringLiteral("SMNK%"), Setting::Mail, Icon::Exclamation, Settings::FailedText() },
        { QStringLiteral("IONK%"), Setting::AlarmName, Icon::Exclamation, Settings::FailedText() },
    };
    return acks;
}

// What the window must do with the frames it was given, worked out the plain way.
class Model
{
public:
    explicit Model(const QString &prefix)
    {
        for (int device = 0; device < DeviceCount; ++device) {
            const QString iAm = Protocol::IAm + Mac(device)
                + QStringLiteral(",10.0.%1.%2,FW 1.4,SW 2.6,Nodo %3")
                      .arg(device / 250)
                      .arg(device % 250 + 1)
                      .arg(device);
            QStringList frames { Frame(prefix, iAm) };
            for (const Ack &ack : Acks())
                frames << Frame(prefix, ack.keyword + Mac(device));
            for (int kind = 0; kind < frames.size(); ++kind)
                m_valid.insert(frames.at(kind), { device, kind - 1 });
            m_frames << frames;
            if (device < DevicesWithChanges) {
                for (Setting kind : ChangeKinds)
                    m_awaited.insert({ device, int(kind) });
            }
        }
    }

    // Device's announcement, or its reply to a change (ack indexes Acks()).
    QString ValidFrame(int device, int ack = -1) const { return m_frames.at(device).at(ack + 1); }

    // Each whole frame of a delivered datagram, in order. Noise holds no frame the model knows.
    void Delivered(const QString &datagram)
    {
        const QStringList pieces = datagram.split(Protocol::EndMarker);
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            // Noise between frames holds no "[", so a frame begins at the one start marker of its piece.
            const QString &piece = pieces.at(i);
            const auto known = m_valid.constFind(
                piece.mid(std::max<qsizetype>(0, piece.indexOf(Protocol::StartMarker))) + Protocol::EndMarker);
            if (known == m_valid.constEnd())
                continue;
            const auto [device, ack] = *known;
            if (ack < 0) {
                Announce(device);
            } else if (m_listed.contains(device) && m_awaited.remove({ device, int(Acks().at(ack).kind) })) {
                Expected.append({ Acks().at(ack).icon, Acks().at(ack).text });
            }
        }
    }

    QList<int> Table;
    QList<FakeMessageBoxes::Shown> Expected;
    int DistinctAnnounced() const { return m_announced.size(); }

private:
    void Announce(int device)
    {
        if (m_announced.contains(device))
            return;
        m_announced.insert(device);
        if (Table.size() < DeviceTable::MaxDevices) {
            Table.append(device);
            m_listed.insert(device);
        } else if (!m_fullReported) {
            m_fullReported = true;
            Expected.append({ Icon::Exclamation, DeviceTableTexts::TableFull() });
        }
    }

    struct Key
    {
        int device;
        int ack;
    };
    QHash<QString, Key> m_valid;
    QList<QStringList> m_frames;
    QSet<int> m_announced;
    QSet<int> m_listed;
    QSet<std::pair<int, int>> m_awaited; // device, change kind
    bool m_fullReported = false;
};

// Bytes that can never make or break a frame: no "[" (so no marker) and no "%".
QByteArray Junk(QRandomGenerator &random, int size)
{
    QByteArray junk(size, Qt::Uninitialized);
    for (char &c : junk) {
        do
            c = static_cast<char>(random.bounded(256));
        while (c == '[' || c == '%');
    }
    return junk;
}

// The flood, reproducible: each call gives the next datagram(s).
class FloodSource
{
public:
    FloodSource(const Model &model, const QString &prefix, const QString &otherPrefix)
        : m_model(model), m_prefix(prefix), m_other(otherPrefix)
    {
    }

    QList<QByteArray> Next()
    {
        const int device = m_random.bounded(DeviceCount);
        const int roll = m_random.bounded(100);
        if (roll < 27)
            return { Junk(m_random, 1 + m_random.bounded(200)) };
        if (roll < 28) {
            // A run of junk longer than the incomplete-text bound, with no end marker in it.
            QList<QByteArray> run;
            for (int i = 0; i < 20; ++i)
                run.append(Junk(m_random, 4000));
            return run;
        }
        if (roll < 34) // a frame's first half, whose second half never comes
            return { (Protocol::StartMarker + m_prefix + QStringLiteral("I A")).toLatin1() };
        if (roll < 38) // a second half whose first half never came
            return { QByteArrayLiteral("M,12,34[#]") };
        if (roll < 48) {
            const QString other = m_random.bounded(2)
                ? Frame(m_other, Protocol::IAm + Mac(device) + QStringLiteral(",1.2.3.4,F,S,N"))
                : Frame(m_other, QStringLiteral("LGOK%") + Mac(device));
            return { other.toLatin1() };
        }
        if (roll < 78)
            return { m_model.ValidFrame(device).toLatin1() };
        if (roll < 93)
            return { m_model.ValidFrame(device, m_random.bounded(Acks().size())).toLatin1() };
        // Several frames packed into one datagram, with junk between them.
        return { (m_model.ValidFrame(device) + QLatin1String(Junk(m_random, 10))
            + m_model.ValidFrame(m_random.bounded(DeviceCount), m_random.bounded(Acks().size())))
                     .toLatin1() };
    }

private:
    const Model &m_model;
    const QString m_prefix;
    const QString m_other;
    QRandomGenerator m_random { 20261212u };
};

} // namespace

class TestFlood : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void floodDuringTicks();
};

void TestFlood::initTestCase()
{
    REQUIRE_ISOLATED_NETWORK();
}

void TestFlood::floodDuringTicks()
{
    ConfigFixture config(1);
    Configuration state;
    state.ApplicationType = 1;
    state.FamilyPrefix = Protocol::FamilyPrefixFor(1);
    FakeMessageBoxes messages;
    UdpLink link(QStringLiteral("127.0.0.1"), DevicePort, ToolPort);
    MainFrm window(state, link, messages, config.Path());
    QVERIFY(window.Load());
    window.Search();
    QVERIFY(!link.IsClosed());
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.LastText()));
    for (int device = 0; device < DevicesWithChanges; ++device) {
        for (Setting kind : ChangeKinds)
            window.Session().Changes().Sent(kind, { Mac(device), LoopbackIndex() });
    }

    Model model(state.FamilyPrefix);
    qsizetype delivered = 0;
    qsizetype largestIncomplete = 0;
    connect(&link, &DeviceLink::DatagramReceived, this, [&](const QString &datagram) {
        ++delivered;
        largestIncomplete = std::max(largestIncomplete, window.ReceiveBuffer().IncompleteSize());
        model.Delivered(datagram);
    });

    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
    FloodSource source(model, state.FamilyPrefix, Protocol::FamilyPrefixFor(2));
    int sent = 0;
    int refused = 0;
    for (int burst = 0; sent + refused < DatagramCount; ++burst) {
        for (int i = 0; i < BurstSize && sent + refused < DatagramCount; ++i) {
            for (const QByteArray &datagram : source.Next()) {
                if (sender.writeDatagram(datagram, QHostAddress::LocalHost, ToolPort) == datagram.size())
                    ++sent;
                else
                    ++refused; // the sender's own queue was full: as good as lost
            }
        }
        QCoreApplication::processEvents();
        QVERIFY(window.ReceiveBuffer().IncompleteSize() <= FrameCutter::IncompleteBound);
        if (burst % BurstsPerTick == 0)
            window.MainTimTick();
    }

    // Whatever is still on its way is taken in; a few quiet rounds in a row end the wait.
    for (int quiet = 0, round = 0; quiet < 5 && round < 500; ++round) {
        const qsizetype before = delivered;
        QTest::qWait(10);
        quiet = delivered == before ? quiet + 1 : 0;
    }
    window.MainTimTick();

    qInfo("sent %d datagrams (%d refused by the sender), %lld delivered; %d distinct devices announced; "
          "largest incomplete text %lld; %lld messages told",
        sent, refused, static_cast<long long>(delivered), model.DistinctAnnounced(),
        static_cast<long long>(largestIncomplete), static_cast<long long>(model.Expected.size()));

    // It is alive and its tick still runs.
    QVERIFY(window.MainTim().isActive());
    QCOMPARE(window.ReceiveBuffer().Size(), window.ReceiveBuffer().IncompleteSize());
    QVERIFY(largestIncomplete <= FrameCutter::IncompleteBound);
    QCOMPARE(window.ReceiveBuffer().DroppedDatagrams(), 0);

    // The flood filled the table, or the test proved little.
    QVERIFY(delivered > 0);
    QVERIFY(model.DistinctAnnounced() > DeviceTable::MaxDevices);
    QVERIFY(model.Expected.size() > 1); // some answers to changes sent were among the spoofs

    // Every whole announcement that came in was handled, in its order, up to the full table.
    QStringList listed;
    for (int row = 0; row < window.Session().Devices().DeviceCount(); ++row)
        listed << window.Session().Devices().Record(row)->Mac;
    QStringList expectedListed;
    for (int device : std::as_const(model.Table))
        expectedListed << Mac(device);
    QCOMPARE(listed, expectedListed);

    // Every answer to a change sent was told once, no spoof at all, and the full table once for the
    // whole search.
    QCOMPARE(messages.shown.size(), model.Expected.size());
    for (qsizetype i = 0; i < messages.shown.size(); ++i) {
        QCOMPARE(messages.shown.at(i).icon, model.Expected.at(i).icon);
        QCOMPARE(messages.shown.at(i).text, model.Expected.at(i).text);
    }
    const auto fullTable = std::count_if(messages.shown.cbegin(), messages.shown.cend(),
        [](const FakeMessageBoxes::Shown &s) { return s.text == DeviceTableTexts::TableFull(); });
    QCOMPARE(fullTable, 1);
}

QTEST_MAIN(TestFlood)
#include "tst_flood.moc"
