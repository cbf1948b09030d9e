/*
 * Runs the start-up function Main against a config.ini in a fresh temporary folder and checks
 * either a shown main window or a single critical message. Each data row gives the file's bytes,
 * whether to write them at all, and the expected start of that message; an empty prefix means
 * start-up must succeed. FakeMessageBoxes records every message instead of showing it, so a
 * failing start-up can be checked without a user.
 */
#include "FakeMessageBoxes.h"
#include "mainwindow/Main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStartupMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUp_data();
    void startUp();
};

void TestStartupMain::startUp_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QString>("messagePrefix");

    // One complete [mail_1] section, appended after an [application] section so that only the Type
    // line differs between the rows that write a file.
    const QByteArray mail1 = "[mail_1]\nSendYes=1\nServerAddress=192.168.1.20\nAccount=allarmi\nDomain=esempio.it\n"
                             "nametoview=Impianto\nPassword=segreta1\nGatewayAddress=192.168.1.1\nMask=255.255.255.0\n"
                             "SenderAddress=a@esempio.it\nReceiverAddress=b@esempio.it\nAuthentication=0\n";
    QTest::newRow("no file") << QByteArray() << false << QStringLiteral("Impossibile leggere il file ");
    QTest::newRow("bad type") << QByteArray("[application]\nType=3\n") + mail1 << true
                              << QStringLiteral("Errore nei parametri del file ");
    QTest::newRow("type 2 without mail_2")
        << QByteArray("[application]\nType=2\n") + mail1 << true << QStringLiteral("Impossibile leggere il file ");
    QTest::newRow("valid") << QByteArray("[application]\nType=1\n") + mail1 << true << QString();
}

void TestStartupMain::startUp()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, writeFile);
    QFETCH(QString, messagePrefix);

    QTemporaryDir dir;
    // The expected message ends with this exact path, so it is built here the same way the check
    // compares it: prefix plus native path.
    const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("config.ini")));
    if (writeFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    FakeMessageBoxes messages;
    Program program;
    const bool started = Main(program, messages, dir.path());

    if (messagePrefix.isEmpty()) {
        QVERIFY(started);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(program.Window && program.Window->isVisible());
        QVERIFY(program.Link->IsClosed()); // no search at start-up
        // A file with Type=1 must give this family prefix.
        QCOMPARE(program.Config.FamilyPrefix, QStringLiteral("K7341|"));
        program.Window->close();
    } else {
        QVERIFY(!started);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
        QCOMPARE(messages.LastText(), messagePrefix + path);
        // Window may still be null when start-up stops before creating it; either way nothing may
        // be visible.
        QVERIFY(!program.Window || !program.Window->isVisible());
    }
}

QTEST_MAIN(TestStartupMain)
#include "tst_startup_main.moc"
