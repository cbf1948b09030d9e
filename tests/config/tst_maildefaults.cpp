#include "SavedText.h"
#include "config/Startup.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ConfigError::Kind)
Q_DECLARE_METATYPE(MailSettings)
Q_DECLARE_METATYPE(SavedAs)

namespace {

using Entries = QList<QPair<QByteArray, QByteArray>>;

// A valid mail section in the order the file usually lists it.
Entries ValidEntries()
{
    return {
        { "SendYes", "1" },
        { "ServerAddress", "192.168.1.20" },
        { "Account", "allarmi" },
        { "Domain", "impianto.it" },
        { "nametoview", "Impianto" },
        { "Password", "segreta" },
        { "GatewayAddress", "192.168.1.1" },
        { "Mask", "255.255.255.0" },
        { "SenderAddress", "centrale@impianto.it" },
        { "ReceiverAddress", "tecnico@impianto.it" },
        { "Authentication", "0" },
    };
}

MailSettings ValidSettings()
{
    MailSettings m;
    m.SendYes = true;
    m.ServerAddress = QStringLiteral("192.168.1.20");
    m.Account = QStringLiteral("allarmi");
    m.Domain = QStringLiteral("impianto.it");
    m.NameToView = QStringLiteral("Impianto");
    m.Password = QStringLiteral("segreta");
    m.GatewayAddress = QStringLiteral("192.168.1.1");
    m.Mask = QStringLiteral("255.255.255.0");
    m.SenderAddress = QStringLiteral("centrale@impianto.it");
    m.ReceiverAddress = QStringLiteral("tecnico@impianto.it");
    m.Authentication = false;
    return m;
}

// Entries with some values replaced and some keys left out (a value of nullptr drops the key).
Entries With(const QList<QPair<QByteArray, const char *>> &changes)
{
    Entries entries = ValidEntries();
    for (const auto &change : changes) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).first != change.first)
                continue;
            if (change.second)
                entries[i].second = change.second;
            else
                entries.removeAt(i);
            break;
        }
    }
    return entries;
}

QByteArray Section(const QByteArray &name, const Entries &entries)
{
    QByteArray text = "[" + name + "]\n";
    for (const auto &entry : entries)
        text += entry.first + "=" + entry.second + "\n";
    return text;
}

} // namespace

class TstMailDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadMailDefaults_data();
    void loadMailDefaults();
    void textInEveryEncoding_data();
    void textInEveryEncoding();
};

void TstMailDefaults::loadMailDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("applicationType");
    QTest::addColumn<ConfigError::Kind>("expectedKind");
    QTest::addColumn<MailSettings>("expected");

    using K = ConfigError::Kind;
    const MailSettings untouched;
    const auto ok = [](const char *name, const Entries &entries, const MailSettings &expected) {
        QTest::newRow(name) << Section("mail_1", entries) << 1 << K::None << expected;
    };
    const auto fails = [&](const char *name, const Entries &entries, K kind) {
        QTest::newRow(name) << Section("mail_1", entries) << 1 << kind << untouched;
    };
    const auto settings = [](auto change) {
        MailSettings m = ValidSettings();
        change(m);
        return m;
    };
    const QByteArray c18(18, 'p'), c19(19, 'p'), c40(40, 'a'), c41(41, 'a'), c50(50, 's'), c51(51, 's');

    ok("valid", ValidEntries(), ValidSettings());
    QTest::newRow("family 2 reads mail_2")
        << Section("mail_1", With({ { "Account", "uno" } })) + Section("mail_2", With({ { "Account", "due" } })) << 2
        << K::None << settings([](MailSettings &m) { m.Account = QStringLiteral("due"); });
    QTest::newRow("missing section: read error on SendYes")
        << Section("mail_1", ValidEntries()) << 2 << K::ReadError << untouched;
    fails("SendYes missing", With({ { "SendYes", nullptr } }), K::ReadError);
    fails("Authentication missing", With({ { "Authentication", nullptr } }), K::ReadError);
    fails("Account empty", With({ { "Account", "" } }), K::ReadError);
    fails("Password empty", With({ { "Password", "" } }), K::ReadError);

    ok("Password of 18", With({ { "Password", c18.constData() } }),
        settings([&](MailSettings &m) { m.Password = QString::fromLatin1(c18); }));
    fails("Password of 19", With({ { "Password", c19.constData() } }), K::ParameterError);
    ok("Account, Domain, nametoview of 40",
        With({ { "Account", c40.constData() }, { "Domain", c40.constData() }, { "nametoview", c40.constData() } }),
        settings([&](MailSettings &m) { m.Account = m.Domain = m.NameToView = QString::fromLatin1(c40); }));
    fails("Account of 41", With({ { "Account", c41.constData() } }), K::ParameterError);
    fails("Domain of 41", With({ { "Domain", c41.constData() } }), K::ParameterError);
    fails("nametoview of 41", With({ { "nametoview", c41.constData() } }), K::ParameterError);
    ok("addresses of 50", With({ { "SenderAddress", c50.constData() }, { "ReceiverAddress", c50.constData() } }),
        settings([&](MailSettings &m) { m.SenderAddress = m.ReceiverAddress = QString::fromLatin1(c50); }));
    fails("SenderAddress of 51", With({ { "SenderAddress", c51.constData() } }), K::ParameterError);
    fails("ReceiverAddress of 51", With({ { "ReceiverAddress", c51.constData() } }), K::ParameterError);

    fails("ServerAddress host name", With({ { "ServerAddress", "smtp.impianto.it" } }), K::ParameterError);
    fails("ServerAddress 0.0.0.0", With({ { "ServerAddress", "0.0.0.0" } }), K::ParameterError);
    fails("ServerAddress 255.255.255.255", With({ { "ServerAddress", "255.255.255.255" } }), K::ParameterError);
    fails("GatewayAddress host name", With({ { "GatewayAddress", "router" } }), K::ParameterError);
    fails("Mask 255.255.255.255", With({ { "Mask", "255.255.255.255" } }), K::ParameterError);
    ok("addresses with leading zeros kept as read", With({ { "ServerAddress", "192.168.001.020" } }),
        settings([](MailSettings &m) { m.ServerAddress = QStringLiteral("192.168.001.020"); }));

    ok("SendYes 0", With({ { "SendYes", "0" } }), settings([](MailSettings &m) { m.SendYes = false; }));
    ok("SendYes no", With({ { "SendYes", "no" } }), settings([](MailSettings &m) { m.SendYes = false; }));
    ok("SendYes 1.0", With({ { "SendYes", "1.0" } }), ValidSettings());
    ok("SendYes 2", With({ { "SendYes", "2" } }), settings([](MailSettings &m) { m.SendYes = false; }));
    ok("Authentication 1", With({ { "Authentication", "1" } }),
        settings([](MailSettings &m) { m.Authentication = true; }));
    ok("Authentication no", With({ { "Authentication", "no" } }), ValidSettings());
    ok("texts kept without character rules", With({ { "Account", "a b,c%d" } }),
        settings([](MailSettings &m) { m.Account = QStringLiteral("a b,c%d"); }));

    // Keys are read in the file's key order, not in the record's: the first failing key decides.
    fails("SendYes missing before bad ServerAddress", With({ { "SendYes", nullptr }, { "ServerAddress", "0.0.0.0" } }),
        K::ReadError);
    fails("Account long before Mask missing", With({ { "Account", c41.constData() }, { "Mask", nullptr } }),
        K::ParameterError);
    fails("Account missing before Mask wrong", With({ { "Account", nullptr }, { "Mask", "mask" } }), K::ReadError);
    fails("nametoview long before Password missing",
        With({ { "nametoview", c41.constData() }, { "Password", nullptr } }), K::ParameterError);
    fails("Password missing before GatewayAddress wrong", With({ { "Password", nullptr }, { "GatewayAddress", "x" } }),
        K::ReadError);
    fails("ReceiverAddress long before Authentication missing",
        With({ { "ReceiverAddress", c51.constData() }, { "Authentication", nullptr } }), K::ParameterError);
}

void TstMailDefaults::loadMailDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(int, applicationType);
    QFETCH(ConfigError::Kind, expectedKind);
    QFETCH(MailSettings, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = ConfigPath(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray text = "[application]\nType=1\n" + content;
    QCOMPARE(file.write(text), text.size());
    file.close();

    MailSettings defaults;
    const ConfigError error = LoadMailDefaults(path, qint16(applicationType), defaults);
    QCOMPARE(error.kind, expectedKind);
    QVERIFY(defaults == expected);
    if (error.IsError())
        QCOMPARE(error.path, path);
}

void TstMailDefaults::textInEveryEncoding_data()
{
    QTest::addColumn<SavedAs>("encoding");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<ConfigError::Kind>("expectedKind");
    QTest::addColumn<MailSettings>("expected");

    using K = ConfigError::Kind;
    const QString accents = QStringLiteral("Caff\u00e8\u20ac");
    // Limits count characters: 40 of two and three bytes each in UTF-8 are still 40.
    const QString forty = QString(20, QChar(0x00e8)) + QString(20, QChar(0x20ac));
    const QString eighteen = QString(18, QChar(0x20ac));
    const QString fifty = forty + QString(10, QChar(0x00e0));
    const auto settings = [](QString MailSettings::*field, const QString &value) {
        MailSettings m = ValidSettings();
        m.*field = value;
        return m;
    };
    for (const auto &[label, encoding] :
        { std::pair { "code page", SavedAs::Windows1252 }, std::pair { "UTF-8", SavedAs::Utf8Bom },
            std::pair { "UTF-16 LE", SavedAs::Utf16LeBom }, std::pair { "UTF-16 BE", SavedAs::Utf16BeBom } }) {
        const auto ok = [&](const char *what, const char *key, QString MailSettings::*field, const QString &value) {
            QTest::newRow((QByteArray(label) + ": " + what).constData())
                << encoding << QString::fromLatin1(key) << value << K::None << settings(field, value);
        };
        const auto fails = [&](const char *what, const char *key, const QString &value) {
            QTest::newRow((QByteArray(label) + ": " + what).constData())
                << encoding << QString::fromLatin1(key) << value << K::ParameterError << MailSettings();
        };
        ok("accented name", "nametoview", &MailSettings::NameToView, accents);
        ok("Account of 40", "Account", &MailSettings::Account, forty);
        fails("Account of 41", "Account", forty + QChar(0x00e8));
        ok("Password of 18", "Password", &MailSettings::Password, eighteen);
        fails("Password of 19", "Password", eighteen + QChar(0x20ac));
        ok("SenderAddress of 50", "SenderAddress", &MailSettings::SenderAddress, fifty);
        fails("SenderAddress of 51", "SenderAddress", fifty + QChar(0x00e0));
    }
}

void TstMailDefaults::textInEveryEncoding()
{
    QFETCH(SavedAs, encoding);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(ConfigError::Kind, expectedKind);
    QFETCH(MailSettings, expected);

    QString text = QStringLiteral("[application]\r\nType=1\r\n[mail_1]\r\n");
    for (const auto &entry : ValidEntries()) {
        const QString name = QString::fromLatin1(entry.first);
        text += name + QLatin1Char('=') + (name == key ? value : QString::fromLatin1(entry.second))
            + QStringLiteral("\r\n");
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = ConfigPath(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = SavedText(text, encoding);
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    MailSettings defaults;
    QCOMPARE(LoadMailDefaults(path, 1, defaults).kind, expectedKind);
    QCOMPARE(defaults, expected);
}

QTEST_APPLESS_MAIN(TstMailDefaults)
#include "tst_maildefaults.moc"
