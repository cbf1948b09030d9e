/*
 * Tests ReadCsv, which turns raw bytes into a CsvDocument holding records, the delimiter it chose
 * and an error. The rows cover the encoding taken from a mark, from valid UTF-8 or from
 * Windows-1252 otherwise; line endings; quoting; and the choice between comma and semicolon.
 * Malformed input must set an error message and the number of the record where it occurred.
 * Records builds the expected lists from nested literals.
 */
#include "core/CsvReader.h"

#include <QtTest>

namespace {

// Records written as UTF-8 literals.
QList<QStringList> Records(std::initializer_list<std::initializer_list<const char *>> records)
{
    QList<QStringList> out;
    for (const auto &record : records) {
        QStringList fields;
        for (const char *field : record)
            fields << QString::fromUtf8(field);
        out << fields;
    }
    return out;
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void malformed_data();
    void malformed();
};

void TestCsvReader::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QChar>("delimiter");

    const QChar comma = QLatin1Char(',');
    QTest::newRow("LF, final newline") << QByteArray("mac,name\n1,a\n") << Records({ { "mac", "name" }, { "1", "a" } })
                                       << comma;
    QTest::newRow("CRLF, no final newline")
        << QByteArray("a,b\r\nc,d") << Records({ { "a", "b" }, { "c", "d" } }) << comma;
    // A lone CR ends a record, just as LF and CR LF do.
    QTest::newRow("lone CR") << QByteArray("a\rb") << Records({ { "a" }, { "b" } }) << comma;
    QTest::newRow("comma in quotes") << QByteArray("a,\"b,c\"\n") << Records({ { "a", "b,c" } }) << comma;
    // Inside quotes a doubled quote stands for one quote character.
    QTest::newRow("doubled quotes") << QByteArray("\"Sala \"\"A\"\"\",x") << Records({ { "Sala \"A\"", "x" } })
                                    << comma;
    QTest::newRow("line break in quotes")
        << QByteArray("a,\"uno\r\ndue\"\nb,c\n") << Records({ { "a", "uno\r\ndue" }, { "b", "c" } }) << comma;
    QTest::newRow("empty quoted field") << QByteArray("\"\",b") << Records({ { "", "b" } }) << comma;
    QTest::newRow("empty fields, trailing delimiter") << QByteArray("a,,\n") << Records({ { "a", "", "" } }) << comma;
    // Spreadsheets number blank rows too: the records keep them so that row numbers match.
    QTest::newRow("blank line kept") << QByteArray("a\n\nb\n") << Records({ { "a" }, { "" }, { "b" } }) << comma;
    // A quote inside an unquoted field is kept as a literal character.
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("Sala \"A\",b") << Records({ { "Sala \"A\"", "b" } }) << comma;
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBFmac,name\n") << Records({ { "mac", "name" } }) << comma;
    QTest::newRow("UTF-8 without mark") << QByteArray("Citt\xC3\xA0,b") << Records({ { "Citt\u00e0", "b" } }) << comma;
    // The byte 0xE0 followed by a comma is not valid UTF-8, so the whole input is read as
    // Windows-1252, where 0x80 is the euro sign.
    QTest::newRow("Windows-1252 when not UTF-8")
        << QByteArray("Citt\xE0,\x80") << Records({ { "Citt\u00e0", "\u20ac" } }) << comma;
    // The length 8 is given because the embedded zero bytes would end a plain C-string at the
    // first zero: two mark bytes plus six bytes of text.
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE"
                                                       "a\0,\0b\0",
        8) << Records({ { "a", "b" } }) << comma;
    // A semicolon is chosen only when the first record has a semicolon and no unquoted comma. The
    // comma in the third record does not affect the choice.
    QTest::newRow("semicolons, no comma: semicolon-separated")
        << QByteArray("mac;name\n1;\"a;b\"\n2;c,d\n") << Records({ { "mac", "name" }, { "1", "a;b" }, { "2", "c,d" } })
        << QChar(QLatin1Char(';'));
    QTest::newRow("a comma in the first record: comma-separated")
        << QByteArray("a;b,c\n") << Records({ { "a;b", "c" } }) << comma;
    // The semicolon sits inside quotes, so the first record has none of its own and the default
    // comma stays.
    QTest::newRow("a semicolon in quotes does not count")
        << QByteArray("\"a;b\",c\n") << Records({ { "a;b", "c" } }) << comma;
    // Empty input gives no records and reports the comma as the delimiter.
    QTest::newRow("empty") << QByteArray() << QList<QStringList>() << comma;
}

void TestCsvReader::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, records);
    QFETCH(QChar, delimiter);

    const CsvDocument document = ReadCsv(bytes);
    QCOMPARE(document.Error, QString());
    QCOMPARE(document.Records, records);
    QCOMPARE(document.Delimiter, delimiter);
}

void TestCsvReader::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("record");

    // Records are counted from 1: the unclosed quote opens in the second record, after "a".
    QTest::newRow("quote never closed") << QByteArray("a\n\"b,c\nd") << 2;
    QTest::newRow("text after the closing quote") << QByteArray("x\ny\n\"a\"b,c") << 3;
}

void TestCsvReader::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, record);

    const CsvDocument document = ReadCsv(bytes);
    QVERIFY(!document.Error.isEmpty());
    QCOMPARE(document.ErrorRecord, record);
}

QTEST_APPLESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
