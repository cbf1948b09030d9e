#include "core/TextTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestTextFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvField_data();
    void csvField();
    void jsonReadsBackEveryText();
    void tableAlignsAndDefuses();
};

void TestTextFormat::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << QStringLiteral("Dispositivo 1") << QStringLiteral("Dispositivo 1");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
    QTest::newRow("quote") << QStringLiteral("Sala \"A\"") << QStringLiteral("\"Sala \"\"A\"\"\"");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
    // Kept apart from the text for readers that trim, and from readers that split at ";".
    QTest::newRow("blank at an end") << QStringLiteral("nome ") << QStringLiteral("\"nome \"");
    QTest::newRow("semicolon") << QStringLiteral("a;b") << QStringLiteral("\"a;b\"");
    // What a spreadsheet would run as a formula is written as text: a quote in front, in quotes.
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\",\"y\")")
                             << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    QTest::newRow("plus") << QStringLiteral("+39 02 1234") << QStringLiteral("\"'+39 02 1234\"");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QStringLiteral("\"'-2+3\"");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("\"'@SUM(A1)\"");
    QTest::newRow("TAB first") << QStringLiteral("\t=1") << QStringLiteral("\"'\t=1\"");
    QTest::newRow("CR first") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    QTest::newRow("only further in") << QStringLiteral("a=b-c") << QStringLiteral("a=b-c");
    // A text that already looks guarded gets a quote of its own, so that reading takes off only ours.
    QTest::newRow("guarded already") << QStringLiteral("'=1") << QStringLiteral("\"''=1\"");
    QTest::newRow("quote, no formula") << QStringLiteral("'Sala") << QStringLiteral("'Sala");
}

void TestTextFormat::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(TextTable::CsvField(text), field);
    // What a plan reads back from the written field (its quotes taken off by the CSV reader).
    QString read = field;
    if (read.startsWith(QLatin1Char('"')))
        read = read.mid(1, read.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    QCOMPARE(TextTable::UnguardedCsvField(read), text);
}

void TestTextFormat::jsonReadsBackEveryText()
{
    // Device names come from the network: whatever they hold must come back out of a JSON reader.
    const QStringList awkward { QStringLiteral("\"virgolette\""), QStringLiteral("barra\\rovescia"),
        QStringLiteral("a\nb\tc\x01\x1b[31m"), QStringLiteral("Citt\u00e0 \u20ac \U0001F600"), QString(),
        // A surrogate without its partner has no UTF-8 form: only escaped does it come back.
        QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdc00), QStringLiteral("\u2028\u2029\u0085\u009b"),
        QStringLiteral("=1+1") };
    TextTable table(
        { QStringLiteral("row"), QStringLiteral("name") }, { QStringLiteral("Riga"), QStringLiteral("Nome") });
    table.SetNumeric(0);
    for (int i = 0; i < awkward.size(); ++i)
        table.AddRow({ QString::number(i + 2), awkward.at(i) });

    const QString text = table.ToJson();
    // Nothing in it that UTF-8 cannot carry, and no terminal control left raw.
    QCOMPARE(QString::fromUtf8(text.toUtf8()), text);
    for (const QChar c : text)
        QVERIFY2((c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() >= 0xa0)) || c == QLatin1Char('\n'),
            qPrintable(text));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + QLatin1Char('\n') + text));
    const QJsonArray array = document.array();
    QCOMPARE(array.size(), awkward.size());
    for (int i = 0; i < awkward.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        QCOMPARE(object.value(QStringLiteral("row")).toInt(-1), i + 2);
        QCOMPARE(object.value(QStringLiteral("name")).toString(), awkward.at(i));
    }
    // The columns keep their order, for people reading it.
    QVERIFY(text.indexOf(QLatin1String("\"row\"")) < text.indexOf(QLatin1String("\"name\"")));
    QCOMPARE(TextTable({ QStringLiteral("a") }, { QStringLiteral("A") }).ToJson(), QStringLiteral("[]\n"));

    // A numeric column holding what is no JSON number stays a string.
    TextTable rows({ QStringLiteral("row") }, { QStringLiteral("Riga") });
    rows.SetNumeric(0);
    rows.AddRow({ QStringLiteral("+7") });
    rows.AddRow({ QStringLiteral("007") });
    rows.AddRow({ QStringLiteral("12") });
    QCOMPARE(rows.ToJson(), QStringLiteral("[\n  {\"row\": \"+7\"},\n  {\"row\": \"007\"},\n  {\"row\": 12}\n]\n"));
}

void TestTextFormat::tableAlignsAndDefuses()
{
    TextTable table({ QStringLiteral("mac"), QStringLiteral("name"), QStringLiteral("adapter") },
        { QStringLiteral("MAC"), QStringLiteral("Nome"), QStringLiteral("Scheda di rete") });
    table.AddRow({ QStringLiteral("10.20.30.40.0.1"), QStringLiteral("Citt\u00e0"), QStringLiteral("eth0") });
    table.AddRow({ QStringLiteral("1.2.3.4.5.6"), QStringLiteral("\x1b]0;titolo\x07rosso"), QString() });

    const QStringList lines = table.ToTable().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // Every column starts where its header starts.
    const qsizetype nameAt = lines.at(0).indexOf(QLatin1String("Nome"));
    const qsizetype adapterAt = lines.at(0).indexOf(QLatin1String("Scheda di rete"));
    QCOMPARE(lines.at(1).indexOf(QStringLiteral("Citt\u00e0")), nameAt);
    QCOMPARE(lines.at(1).indexOf(QLatin1String("eth0")), adapterAt);
    // A terminal is never handed an escape sequence from the network, and no line ends in blanks.
    QCOMPARE(lines.at(2).mid(nameAt).trimmed(), QStringLiteral("?]0;titolo?rosso"));
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
}

QTEST_APPLESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"
