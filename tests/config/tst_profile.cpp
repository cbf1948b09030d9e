#include "SavedText.h"
#include "UnreadableFile.h"
#include "config/Profile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

class TstProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readIniValue_data();
    void readIniValue();
    void missingFileClearsValue();
    void directoryIsNotAFile();
    void unreadableFile();
    void largeFiles_data();
    void largeFiles();
    void arbitraryBytes();
    void numberOfText_data();
    void numberOfText();

private:
    QString Write(const QByteArray &content);

    QTemporaryDir m_dir;
    int m_files = 0;
};

void TstProfile::init()
{
    QVERIFY(m_dir.isValid());
}

QString TstProfile::Write(const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("profile%1.ini").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QString();
    return path;
}

void TstProfile::readIniValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<QString>("expectedValue");

    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    const auto row = [&](const char *name, const QByteArray &content, bool ok, const QString &value) {
        QTest::newRow(name) << content << s << k << ok << value;
    };
    const QByteArray a300(300, 'a');

    row("plain", "[s]\nk=v\n", true, QStringLiteral("v"));
    row("no final line end", "[s]\nk=v", true, QStringLiteral("v"));
    row("CR LF line ends", "[s]\r\nk=v\r\nj=w\r\n", true, QStringLiteral("v"));
    QTest::newRow("section and key without regard to case")
        << QByteArray("[APPLICATION]\nTYPE=1\n") << QStringLiteral("Application") << QStringLiteral("type") << true
        << QStringLiteral("1");
    QTest::newRow("blanks around the asked names")
        << QByteArray("[s]\nk=v\n") << QStringLiteral(" s\t") << QStringLiteral("\tk ") << true << QStringLiteral("v");
    row("blanks around names and values", " \t[ s ]\t \n \t k \t= \t v w \t \n", true, QStringLiteral("v w"));
    row("blanks inside a key name matter", "[s]\nk k=v\n", false, QString());
    row("missing section", "[t]\nk=v\n", false, QString());
    row("missing key", "[s]\nj=v\n", false, QString());
    row("key before every section", "k=v\n[s]\nj=w\n", false, QString());
    row("key in a later section", "[s]\nj=w\n[t]\nk=v\n", false, QString());
    row("line without equals sign", "[s]\nk\n", false, QString());
    row("empty value", "[s]\nk=\n", false, QString());
    row("blank value", "[s]\nk= \t \n", false, QString());
    row("empty file", "", false, QString());
    row("double quotes dropped", "[s]\nk=\" a b \"\n", true, QStringLiteral(" a b "));
    row("single quotes dropped", "[s]\nk='v'\n", true, QStringLiteral("v"));
    row("quotes inside blanks dropped", "[s]\nk=  \"v\"  \n", true, QStringLiteral("v"));
    row("only one pair dropped", "[s]\nk=\"\"v\"\"\n", true, QStringLiteral("\"v\""));
    row("mismatched quotes kept", "[s]\nk=\"v'\n", true, QStringLiteral("\"v'"));
    row("opening quote alone kept", "[s]\nk=\"v\n", true, QStringLiteral("\"v"));
    row("lone quote kept", "[s]\nk=\"\n", true, QStringLiteral("\""));
    row("inner quotes kept", "[s]\nk=a\"b\"\n", true, QStringLiteral("a\"b\""));
    row("empty quotes read as empty", "[s]\nk=\"\"\n", false, QString());
    row("comment line", "[s]\n;k=1\n", false, QString());
    row("indented comment before the key", "[s]\n \t; k=1\nk=2\n", true, QStringLiteral("2"));
    row("comment line holding a header", "[s]\n;[t]\nk=2\n", true, QStringLiteral("2"));
    row("semicolon after a value kept", "[s]\nk=1 ; note\n", true, QStringLiteral("1 ; note"));
    row("first key wins", "[s]\nk=1\nK=2\n", true, QStringLiteral("1"));
    row("first key wins even when empty", "[s]\nk=\nk=2\n", false, QString());
    row("first section wins", "[s]\nk=1\n[S]\nk=2\n", true, QStringLiteral("1"));
    row("duplicate section not merged", "[s]\nj=1\n[t]\nk=9\n[s]\nk=2\n", false, QString());
    row("header without bracket ignored", "[s]\n[broken\nk=1\n", true, QStringLiteral("1"));
    row("last bracket closes the header", "[s]x]\nk=1\n[s]\nk=2\n", true, QStringLiteral("2"));
    row("commas backslashes percents kept", "[s]\nk=a,b\\c\\\\d %PATH% \\n\n", true,
        QStringLiteral("a,b\\c\\\\d %PATH% \\n"));
    row("equals sign in value kept", "[s]\nk=a=b\n", true, QStringLiteral("a=b"));
    row("Latin-1 bytes", "[s]\nk=caff\xe8 \xa3\n", true, QStringLiteral("caff\u00e8 \u00a3"));
    row("code page bytes 0x80 to 0x9F", "[s]\nk=\x80 d\x92x \x93y\x94 \x96 \x81\x8d\x8f\x90\x9d\n", true,
        QStringLiteral("\u20ac d\u2019x \u201cy\u201d \u2013 \u0081\u008d\u008f\u0090\u009d"));
    QTest::newRow("code page names without regard to case")
        << QByteArray("[Citt\xc0 \x8a]\n\x8a"
                      "ala=1\n")
        << QStringLiteral("citt\u00e0 \u0161") << QStringLiteral("\u0160ALA") << true << QStringLiteral("1");
    row("UTF-8 without a mark read in the code page", "[s]\nk=caff\xc3\xa8\n", true,
        QStringLiteral("caff\u00c3\u00a8"));
    row("mark inside the file is text", "[s]\nk=\xef\xbb\xbfv\n", true, QStringLiteral("\u00ef\u00bb\u00bfv"));
    row("CR inside a line kept", "[s]\nk=a\rb\n", true, QStringLiteral("a\rb"));
    row("NUL ends the line", QByteArray("[s]\nk=ab\0cd\nj=2\n", 16), true, QStringLiteral("ab"));
    row("NUL inside a key name", QByteArray("[s]\nk\0=1\n", 9), false, QString());
    row("299 characters kept", "[s]\nk=" + a300.left(299) + "\n", true, QString::fromLatin1(a300.left(299)));
    row("300 characters cut to 299", "[s]\nk=" + a300 + "b\n", true, QString::fromLatin1(a300.left(299)));
    row("quoted value cut inside its quotes", "[s]\nk=\"" + a300 + "\"\n", true, QString::fromLatin1(a300.left(299)));
    row("cut after trimming", "[s]\nk=   " + a300 + "   \n", true, QString::fromLatin1(a300.left(299)));

    // Files saved with a byte-order mark: the same rules over the decoded text.
    const auto saved
        = [&](const QByteArray &name, SavedAs encoding, const QString &text, bool ok, const QString &value) {
              QTest::newRow(name.constData()) << SavedText(text, encoding) << s << k << ok << value;
          };
    const QString accents = QStringLiteral("caff\u00e8 \u20ac \u2019 \u0141 \U0001F600");
    const QString emoji = QStringLiteral("\U0001F600");
    for (const auto &[label, encoding] : { std::pair { "UTF-8", SavedAs::Utf8Bom },
             std::pair { "UTF-16 LE", SavedAs::Utf16LeBom }, std::pair { "UTF-16 BE", SavedAs::Utf16BeBom } }) {
        const auto name = [&](const char *what) { return QByteArray(label) + ": " + what; };
        saved(name("header on the first line"), encoding, QStringLiteral("[s]\nk=v\n"), true, QStringLiteral("v"));
        saved(name("any character"), encoding, QStringLiteral("[s]\r\nk= \"") + accents + QStringLiteral("\" \r\n"),
            true, accents);
        saved(name("NUL ends the line"), encoding, QStringLiteral("[s]\nk=ab") + QChar(0) + QStringLiteral("cd\nj=2\n"),
            true, QStringLiteral("ab"));
        saved(name("comment and first key wins"), encoding, QStringLiteral(";[s]\n[s]\n;k=0\nk=1\nk=2\n"), true,
            QStringLiteral("1"));
        saved(name("300 characters cut to 299"), encoding,
            QStringLiteral("[s]\nk=") + QString(300, QChar(0x20ac)) + QStringLiteral("\n"), true,
            QString(299, QChar(0x20ac)));
        saved(name("cut keeps a surrogate pair whole"), encoding,
            QStringLiteral("[s]\nk=") + QString(298, QLatin1Char('a')) + emoji + QStringLiteral("b\n"), true,
            QString(298, QLatin1Char('a')));
        saved(name("pair just inside the cut kept"), encoding,
            QStringLiteral("[s]\nk=") + QString(297, QLatin1Char('a')) + emoji + QStringLiteral("b\n"), true,
            QString(297, QLatin1Char('a')) + emoji);
        saved(name("mark alone"), encoding, QString(), false, QString());
        // In UTF-16 LE the mark and a NUL look like the mark of UTF-32 LE.
        saved(name("NUL on the first line"), encoding, QChar(0) + QStringLiteral("\n[s]\nk=v\n"), true,
            QStringLiteral("v"));
    }
    QTest::newRow("UTF-8 names without regard to case: found")
        << SavedText(QStringLiteral("[\u0141\u00f3d\u017a]\n\u00c8=1\n"), SavedAs::Utf8Bom)
        << QStringLiteral("\u0142\u00d3D\u0179") << QStringLiteral("\u00e8") << true << QStringLiteral("1");
    QTest::newRow("UTF-16 names without regard to case: found")
        << SavedText(QStringLiteral("[\u0141\u00f3d\u017a]\n\u00c8=1\n"), SavedAs::Utf16LeBom)
        << QStringLiteral("\u0142\u00d3D\u0179") << QStringLiteral("\u00e8") << true << QStringLiteral("1");
    row("UTF-8: a bad byte becomes the replacement character",
        "\xef\xbb\xbf[s]\nk=a\xff"
        "b\n",
        true, QStringLiteral("a\ufffdb"));
    row("UTF-16: an odd last byte is dropped", QByteArray("\xff\xfe[\0s\0]\0\n\0k\0=\0v\0w", 17), true,
        QStringLiteral("v"));
    row("UTF-16: a lone surrogate is kept", QByteArray("\xff\xfe[\0s\0]\0\n\0k\0=\0\x3d\xd8", 16), true,
        QString(QChar(0xD83D)));
}

void TstProfile::readIniValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, expectedOk);
    QFETCH(QString, expectedValue);

    const QString path = Write(content);
    QVERIFY(!path.isEmpty());
    QString value = QStringLiteral("stale");
    QCOMPARE(ReadIniValue(path, section, key, value), expectedOk);
    QCOMPARE(value, expectedValue);
}

void TstProfile::missingFileClearsValue()
{
    QString value = QStringLiteral("stale");
    QVERIFY(
        !ReadIniValue(m_dir.filePath(QStringLiteral("absent.ini")), QStringLiteral("s"), QStringLiteral("k"), value));
    QCOMPARE(value, QString());
}

void TstProfile::directoryIsNotAFile()
{
    const QString path = m_dir.filePath(QStringLiteral("config.ini"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("config.ini")));
    QString value = QStringLiteral("stale");
    QVERIFY(!ReadIniValue(path, QStringLiteral("s"), QStringLiteral("k"), value));
    QCOMPARE(value, QString());
}

void TstProfile::unreadableFile()
{
    const QString path = Write("[s]\nk=v\n");
    const UnreadableFile unreadable(path);
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("this process reads the file all the same");
    QString value;
    QVERIFY(!ReadIniValue(path, QStringLiteral("s"), QStringLiteral("k"), value));
    QCOMPARE(value, QString());
}

void TstProfile::largeFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<QString>("expectedValue");

    const int size = 10 * 1024 * 1024;
    QByteArray manyLines;
    manyLines.reserve(size + 64);
    manyLines += "[filler]\n";
    while (manyLines.size() < size)
        manyLines += "key=some value of an unrelated section\n";
    QTest::newRow("10 MB of lines, key at the end")
        << (manyLines + "[s]\nk=found\n") << true << QStringLiteral("found");
    QTest::newRow("10 MB value on one line")
        << ("[s]\nk=" + QByteArray(size, 'x')) << true << QString(299, QLatin1Char('x'));
    QTest::newRow("10 MB of NUL bytes") << QByteArray(size, '\0') << false << QString();
    QTest::newRow("10 MB UTF-8 value on one line")
        << SavedText(QStringLiteral("[s]\nk=") + QString(size / 2, QChar(0x20ac)), SavedAs::Utf8Bom) << true
        << QString(299, QChar(0x20ac));
    QTest::newRow("10 MB UTF-16 of lines, key at the end")
        << SavedText(QString::fromLatin1(manyLines + "[s]\nk=found\n"), SavedAs::Utf16LeBom) << true
        << QStringLiteral("found");
}

void TstProfile::largeFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expectedOk);
    QFETCH(QString, expectedValue);

    const QString path = Write(content);
    QVERIFY(!path.isEmpty());
    QString value;
    QCOMPARE(ReadIniValue(path, QStringLiteral("s"), QStringLiteral("k"), value), expectedOk);
    QCOMPARE(value, expectedValue);
}

void TstProfile::arbitraryBytes()
{
    // Random bytes of every value, then a well-formed section: the junk must neither stop the
    // reader nor hide what follows it.
    QRandomGenerator random(20261212);
    QByteArray junk(256 * 1024, Qt::Uninitialized);
    for (char &c : junk)
        c = char(random.bounded(256));
    const QString path = Write(junk + "\n[lumiscan_test_section]\nk=v\n");
    QVERIFY(!path.isEmpty());
    QString value;
    QVERIFY(ReadIniValue(path, QStringLiteral("lumiscan_test_section"), QStringLiteral("k"), value));
    QCOMPARE(value, QStringLiteral("v"));
}

void TstProfile::numberOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("integer") << QStringLiteral("1") << 1.0;
    QTest::newRow("leading blanks") << QStringLiteral("  \t2") << 2.0;
    QTest::newRow("fraction") << QStringLiteral("2.4") << 2.4;
    QTest::newRow("negative") << QStringLiteral("-1.5") << -1.5;
    QTest::newRow("plus sign") << QStringLiteral("+2.5") << 2.5;
    QTest::newRow("fraction only") << QStringLiteral(".5") << 0.5;
    QTest::newRow("point without fraction") << QStringLiteral("5.") << 5.0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7.0;
    QTest::newRow("trailing text") << QStringLiteral("2.4abc") << 2.4;
    QTest::newRow("comma is no decimal point") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("second point ends the number") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("blank ends the number") << QStringLiteral("1 2") << 1.0;
    QTest::newRow("no exponent") << QStringLiteral("1e3") << 1.0;
    QTest::newRow("text") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
    QTest::newRow("point alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("blank before sign digit") << QStringLiteral("- 1") << 0.0;
    QTest::newRow("500 digits") << (QStringLiteral("1") + QString(499, QLatin1Char('0'))) << inf;
    QTest::newRow("minus 500 digits") << (QStringLiteral("-9") + QString(499, QLatin1Char('9'))) << -inf;
    QTest::newRow("500 fraction digits") << (QStringLiteral("2.") + QString(500, QLatin1Char('5')))
                                         << 2.5555555555555556;
    QTest::newRow("vanishing fraction") << (QStringLiteral("0.") + QString(500, QLatin1Char('0')) + QLatin1Char('1'))
                                        << 0.0;
}

void TstProfile::numberOfText()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberOfText(text), expected);
}

QTEST_APPLESS_MAIN(TstProfile)
#include "tst_profile.moc"
