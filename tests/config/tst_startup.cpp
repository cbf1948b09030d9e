/*
 * Tests how the start-up configuration is found and read. ConfigPath gives the native path of
 * config.ini in a working directory. ReadFamily reads the [application] Type into a Configuration,
 * or returns a ConfigError whose kind and Italian message name the file. LoadMailDefaults fills
 * MailSettings for one family. Each data slot adds rows that the matching slot takes with QFETCH.
 * The example-config slots read the config.ini in LUMISCAN_SOURCE_DIR, save it again in other
 * encodings and line endings, and require the same results.
 */
#include "SavedText.h"
#include "config/Startup.h"
#include "validation/Validation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registering these enums lets them serve as QTest data columns and be taken back with QFETCH.
Q_DECLARE_METATYPE(ConfigError::Kind)
Q_DECLARE_METATYPE(SavedAs)

class TstStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configPath_data();
    void configPath();
    void readFamily_data();
    void readFamily();
    void messages();
    void exampleConfigLoads();
    void exampleConfigInEveryEncoding_data();
    void exampleConfigInEveryEncoding();
};

// Each row expects the native form of the directory with config.ini appended, for example
// "/srv/Tools/" giving "\srv\Tools\config.ini" on Windows and "/srv/Tools/config.ini" elsewhere,
// with no doubled separator.
void TstStartup::configPath_data()
{
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("expected");

    const QString sep = QDir::separator();
    // The root path already ends in a separator, so config.ini follows it directly.
    QTest::newRow("root") << QDir::rootPath()
                          << QDir::toNativeSeparators(QDir::rootPath()) + QStringLiteral("config.ini");
    QTest::newRow("directory") << QStringLiteral("/srv/Tools")
                               << sep + QStringLiteral("srv") + sep + QStringLiteral("Tools") + sep
            + QStringLiteral("config.ini");
    QTest::newRow("directory ending in a separator")
        << QStringLiteral("/srv/Tools/")
        << sep + QStringLiteral("srv") + sep + QStringLiteral("Tools") + sep + QStringLiteral("config.ini");
}

void TstStartup::configPath()
{
    QFETCH(QString, workingDirectory);
    QFETCH(QString, expected);
    QCOMPARE(ConfigPath(workingDirectory), expected);
}

void TstStartup::readFamily_data()
{
    // The expected type and prefix are checked only when the expected kind is None.
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ConfigError::Kind>("expectedKind");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<QString>("expectedPrefix");

    using K = ConfigError::Kind;
    const QString none;
    const QString k7341 = QStringLiteral("K7341|");
    const QString quent = QStringLiteral("QuenT|");
    // Builds a file that holds only an [application] section with the given Type value, so each
    // row changes that value alone.
    const auto type = [](const QByteArray &value) { return "[application]\nType=" + value + "\n"; };

    // A missing file, section or key and an empty Type are read errors. A Type that is present but
    // not accepted is a parameter error.
    QTest::newRow("no file") << false << QByteArray() << K::ReadError << 0 << none;
    QTest::newRow("no section") << true << QByteArray("[mail_1]\nType=1\n") << K::ReadError << 0 << none;
    QTest::newRow("Type missing") << true << QByteArray("[application]\nKind=1\n") << K::ReadError << 0 << none;
    QTest::newRow("Type empty") << true << type("") << K::ReadError << 0 << none;
    QTest::newRow("Type 3") << true << type("3") << K::ParameterError << 0 << none;
    QTest::newRow("Type 0") << true << type("0") << K::ParameterError << 0 << none;
    QTest::newRow("Type abc") << true << type("abc") << K::ParameterError << 0 << none;
    // 70000 and -40000 lie outside the qint16 range that ApplicationType holds.
    QTest::newRow("Type 70000") << true << type("70000") << K::ParameterError << 0 << none;
    QTest::newRow("Type -40000") << true << type("-40000") << K::ParameterError << 0 << none;
    QTest::newRow("Type of 500 digits") << true << type(QByteArray(500, '9')) << K::ParameterError << 0 << none;
    // The rows round decimals half to even: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, and 2.6 gives
    // 3. Only 1 and 2 are accepted.
    QTest::newRow("Type 0.5 rounds to 0") << true << type("0.5") << K::ParameterError << 0 << none;
    QTest::newRow("Type 2.6 rounds to 3") << true << type("2.6") << K::ParameterError << 0 << none;
    QTest::newRow("Type 1") << true << type("1") << K::None << 1 << k7341;
    QTest::newRow("Type 2") << true << type("2") << K::None << 2 << quent;
    QTest::newRow("Type 1.4") << true << type("1.4") << K::None << 1 << k7341;
    QTest::newRow("Type 1.5") << true << type("1.5") << K::None << 2 << quent;
    QTest::newRow("Type 2.4") << true << type("2.4") << K::None << 2 << quent;
    QTest::newRow("Type 2.5") << true << type("2.5") << K::None << 2 << quent;
    // Text after the value, from the semicolon on, is ignored, so "1 ; famiglia" reads as 1.
    QTest::newRow("Type 1 with text after it") << true << type("1 ; famiglia") << K::None << 1 << k7341;
    QTest::newRow("Type quoted") << true << type("\"2\"") << K::None << 2 << quent;
    // Section and key names match in any case, and spaces around the equals sign are allowed.
    QTest::newRow("names in other case") << true << QByteArray("[Application]\ntype = 2\n") << K::None << 2 << quent;
}

void TstStartup::readFamily()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(ConfigError::Kind, expectedKind);
    QFETCH(int, expectedType);
    QFETCH(QString, expectedPrefix);

    // Each row gets a new temporary directory, so the no-file row finds no config.ini and no row
    // sees another row's file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = ConfigPath(dir.path());
    if (fileExists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    Configuration family;
    const ConfigError error = ReadFamily(path, family);
    QCOMPARE(error.kind, expectedKind);
    if (expectedKind == ConfigError::Kind::None) {
        QVERIFY(!error.IsError());
        QCOMPARE(int(family.ApplicationType), expectedType);
        QCOMPARE(family.FamilyPrefix, expectedPrefix);
        return;
    }
    QVERIFY(error.IsError());
    // The message is built with a forward slash and then made native, to match the native path
    // that ConfigPath returns.
    const QString expectedMessage = expectedKind == ConfigError::Kind::ReadError
        ? QStringLiteral("Impossibile leggere il file ") + dir.path() + QStringLiteral("/config.ini")
        : QStringLiteral("Errore nei parametri del file ") + dir.path() + QStringLiteral("/config.ini");
    QCOMPARE(error.Message(), QDir::toNativeSeparators(expectedMessage));
}

// The Read and Parameter messages embed the path as given. A default ConfigError is no error and
// has an empty message.
void TstStartup::messages()
{
    const QString path = QStringLiteral("/srv/Tools/config.ini");
    QCOMPARE(ConfigError::Read(path).Message(), QStringLiteral("Impossibile leggere il file /srv/Tools/config.ini"));
    QCOMPARE(
        ConfigError::Parameter(path).Message(), QStringLiteral("Errore nei parametri del file /srv/Tools/config.ini"));
    QVERIFY(!ConfigError().IsError());
    QCOMPARE(ConfigError().Message(), QString());
}

void TstStartup::exampleConfigLoads()
{
    // LUMISCAN_SOURCE_DIR is a compile-time string, so the example file is read where it sits in
    // the source tree.
    const QString path = ConfigPath(QStringLiteral(LUMISCAN_SOURCE_DIR));
    Configuration family;
    QCOMPARE(ReadFamily(path, family).kind, ConfigError::Kind::None);
    QCOMPARE(family.ApplicationType, qint16(1));

    // The example must hold mail defaults for both families, even though its own Type is 1.
    for (const qint16 type : { qint16(1), qint16(2) }) {
        MailSettings defaults;
        const ConfigError error = LoadMailDefaults(path, type, defaults);
        QVERIFY2(!error.IsError(), qPrintable(error.Message()));
        // Reset puts these into the mail dialog: its OK must accept them as they are.
        const QStringList wire = defaults.ToWireFields();
        // The first eleven wire fields map by position onto MailSettingsTexts. The at() calls
        // assume ToWireFields returns at least eleven.
        MailSettingsTexts texts { wire.at(0), wire.at(1), wire.at(2), wire.at(3), wire.at(4), wire.at(5), wire.at(6),
            wire.at(7), wire.at(8), wire.at(9), wire.at(10) };
        QCOMPARE(DialogMessage(CheckMailTexts(texts)), QString());
    }
}

// Each encoding has a mark. Line endings are tried as LF and as CR LF, except UTF-16 BE, which has
// one LF row.
void TstStartup::exampleConfigInEveryEncoding_data()
{
    QTest::addColumn<SavedAs>("encoding");
    QTest::addColumn<bool>("crlf");

    QTest::newRow("UTF-8 with mark") << SavedAs::Utf8Bom << false;
    QTest::newRow("UTF-8 with mark, CR LF") << SavedAs::Utf8Bom << true;
    QTest::newRow("UTF-16 LE with mark") << SavedAs::Utf16LeBom << false;
    QTest::newRow("UTF-16 LE with mark, CR LF") << SavedAs::Utf16LeBom << true;
    QTest::newRow("UTF-16 BE with mark") << SavedAs::Utf16BeBom << false;
}

void TstStartup::exampleConfigInEveryEncoding()
{
    QFETCH(SavedAs, encoding);
    QFETCH(bool, crlf);

    const QString example = ConfigPath(QStringLiteral(LUMISCAN_SOURCE_DIR));
    QFile original(example);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The example is stored as Windows-1252. It is decoded once here and encoded again for each
    // row by SavedText.
    QString text = Windows1252::Decode(original.readAll());
    // The example must open with a comment, which shows that the decoded text starts right at the
    // content.
    QVERIFY(text.startsWith(QLatin1Char(';')));
    if (crlf)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    // The example as an editor saves it, also with family 2 chosen, so both mail sections are read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = ConfigPath(dir.path());
    const QString example2 = dir.filePath(QStringLiteral("example2.ini"));
    const QString saved2 = dir.filePath(QStringLiteral("saved2.ini"));
    // Switching Type to 2 makes ReadFamily choose family 2. The check after it fails if the
    // example holds no "Type=1" to replace.
    const QString text2 = QString(text).replace(QStringLiteral("Type=1"), QStringLiteral("Type=2"));
    QVERIFY(text2 != text);
    // Writes three files: the example in the row's encoding, the family-2 text in Windows-1252 as
    // the plain reference, and the family-2 text in the row's encoding.
    for (const auto &[path, content] : { std::pair { saved, SavedText(text, encoding) },
             std::pair { example2, SavedText(text2, SavedAs::Windows1252) },
             std::pair { saved2, SavedText(text2, encoding) } }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // Each pair reads a Windows-1252 file and its re-encoded copy, and both must give the same
    // family, prefix and mail defaults.
    for (const auto &[plainPath, savedPath] : { std::pair { example, saved }, std::pair { example2, saved2 } }) {
        Configuration plain;
        Configuration read;
        QCOMPARE(ReadFamily(plainPath, plain).kind, ConfigError::Kind::None);
        QCOMPARE(ReadFamily(savedPath, read).kind, ConfigError::Kind::None);
        QCOMPARE(read.ApplicationType, plain.ApplicationType);
        QCOMPARE(read.FamilyPrefix, plain.FamilyPrefix);

        MailSettings plainDefaults;
        MailSettings readDefaults;
        QCOMPARE(LoadMailDefaults(plainPath, plain.ApplicationType, plainDefaults).kind, ConfigError::Kind::None);
        QCOMPARE(LoadMailDefaults(savedPath, read.ApplicationType, readDefaults).kind, ConfigError::Kind::None);
        // On a mismatch, QCOMPARE on the field lists prints both lists. The == check then compares
        // the whole objects.
        QCOMPARE(readDefaults.ToWireFields(), plainDefaults.ToWireFields());
        QVERIFY(readDefaults == plainDefaults);
    }
}

// Runs without a QApplication, since these tests create no widgets.
QTEST_APPLESS_MAIN(TstStartup)
#include "tst_startup.moc"
