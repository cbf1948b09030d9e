#pragma once

#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "core/MailSettings.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What a dialog needs around it: three listed devices, a link that records what goes out and
// message boxes that record what the operator is told.
struct DialogRig
{
    FakeLink link;
    FakeMessageBoxes messages;
    DeviceSession session { link, Protocol::FamilyPrefixFor(1) };
    MailSettings defaults; // what the mail dialog's Reset shows
    int selected = -1; // the 1-based row the main window would have selected
    int changeMode = 0; // which dialog the button opened: 1 name, 2 IP address, 3 credentials, 4 alarm name

    DialogRig()
    {
        AddDevice(QStringLiteral("10.20.30.40.50.60"), QStringLiteral("192.168.1.50"), QStringLiteral("Ingresso"),
            QStringLiteral("Porta nord"));
        AddDevice(QStringLiteral("10.20.30.40.50.61"), QStringLiteral("192.168.1.51"), QStringLiteral("Magazzino"),
            QStringLiteral("Sirena cortile"));
        AddDevice(QStringLiteral("10.20.30.40.50.62"), QStringLiteral("192.168.1.52"), QStringLiteral("Uffici"),
            QStringLiteral("Allarme uffici"));
    }

    void AddDevice(const QString &mac, const QString &ip, const QString &name, const QString &alarmName)
    {
        DeviceRecord record;
        record.Mac = mac;
        record.IpAddress = ip;
        record.Firmware = QStringLiteral("1.04");
        record.Software = QStringLiteral("2.10");
        record.Name = name;
        record.AlarmName = alarmName;
        session.Devices().AddDevice(record);
    }
};

// Types text into a box: plain keys for ASCII, the rest committed by the input method, the way a
// compose key, an on-screen keyboard or a phone's typographic apostrophe arrives.
inline void TypeText(QWidget *box, const QString &text)
{
    qsizetype from = 0;
    while (from < text.size()) {
        const bool ascii = text.at(from).unicode() < 0x80;
        qsizetype to = from;
        while (to < text.size() && (text.at(to).unicode() < 0x80) == ascii)
            ++to;
        const QString piece = text.mid(from, to - from);
        if (ascii) {
            QTest::keyClicks(box, piece);
        } else {
            QInputMethodEvent event;
            event.setCommitString(piece);
            QCoreApplication::sendEvent(box, &event);
        }
        from = to;
    }
}

// The setting a main-window button opens its dialog for, by the number the tables use.
inline Setting SettingOfMode(int mode)
{
    switch (mode) {
    case 1:
        return Setting::Name;
    case 2:
        return Setting::Ip;
    case 4:
        return Setting::AlarmName;
    default:
        return Setting::Login; // no setting of the single-value dialog
    }
}

inline const QString ForbiddenNameMessage
    = QStringLiteral("Nome non valido: i caratteri |?*#%@<>[].,;: non sono consentiti");
inline const QString ForbiddenLoginMessage
    = QStringLiteral("Nome non valido: i caratteri |?*%#@<>[] .,;: non sono consentiti");
inline const QString ForbiddenMailMessage
    = QStringLiteral("Nome non valido: i caratteri |?*%#<>[] ,;:\\/()\u00a3$ non sono consentiti");
inline const QString AddressFormatMessage = QStringLiteral("Il formato \u00e8: X.Y.Z.W\r\n"
                                                           "con X,Y,Z,W numeri con valore da 0 a 255\r\n"
                                                           "(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)");
inline const QString RefusedPolishLMessage
    = QStringLiteral("Nome non valido: il carattere \"\u0141\" (U+0141) non pu\u00f2 essere inviato al dispositivo");
inline const QString RefusedEmojiMessage = QStringLiteral(
    "Nome non valido: il carattere \"\U0001F600\" (U+1F600) non pu\u00f2 essere inviato al dispositivo");
// A credential's or the mail password's character is never shown: its box and place are.
inline QString RefusedSecretMessage(int position, const QString &box)
{
    return QStringLiteral("Nome non valido: il carattere in posizione %1 di %2 non pu\u00f2 essere inviato al "
                          "dispositivo")
        .arg(position)
        .arg(box);
}

// Characters the devices' code page cannot carry, each with a name for a table's row: a letter,
// a character beyond the first 65536 (a surrogate pair) and a surrogate without its partner.
inline QList<std::pair<const char *, QString>> UnencodableCharacters()
{
    return { { "Polish L", QStringLiteral("\u0141") }, { "emoji", QStringLiteral("\U0001F600") },
        { "lone surrogate", QString(QChar(0xD83D)) } };
}

// Where the change dialogs are checked against their main window: one that leaves the centred
// dialog on the screen, and two that would push it over an edge.
inline void AddPlacementRows()
{
    QTest::addColumn<QRect>("mainGeometry");
    QTest::addColumn<bool>("movedInside");
    QTest::newRow("middle of the screen") << QRect(100, 150, 600, 400) << false;
    QTest::newRow("over the right edge") << QRect(520, 200, 708, 222) << true;
    QTest::newRow("over the bottom left corner") << QRect(-300, 700, 708, 222) << true;
}

// Shows dialog and checks it against the placement rule: centred on mainWindow by the outer
// rectangles, title bar and borders included, with the frames the platform reports; the
// difference halved toward zero. A dialog the rule would push off the screen lies inside its
// available area instead, moved no further than needed.
inline void CheckPlacement(QWidget *dialog, QWidget *mainWindow, bool movedInside)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QMargins frame = dialog->windowHandle()->frameMargins();
    // Without a frame reported the check could not tell outer from inner rectangles.
    QVERIFY(!frame.isNull());
    const QRect own = dialog->frameGeometry();
    QCOMPARE(own, dialog->geometry().marginsAdded(frame));
    const QRect outer = mainWindow->frameGeometry();
    QCOMPARE(outer, mainWindow->geometry().marginsAdded(mainWindow->windowHandle()->frameMargins()));

    const QRect centred(outer.left() + (outer.width() - own.width()) / 2,
        outer.top() + (outer.height() - own.height()) / 2, own.width(), own.height());
    const QRect available = mainWindow->screen()->availableGeometry();
    QVERIFY(available.contains(own));
    QCOMPARE(!available.contains(centred), movedInside);
    QCOMPARE(own.left(), qBound(available.left(), centred.left(), available.right() + 1 - own.width()));
    QCOMPARE(own.top(), qBound(available.top(), centred.top(), available.bottom() + 1 - own.height()));
}

// Checks that widget lies wholly on the screen's available area.
inline void CheckOnScreen(const QWidget *widget)
{
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QVERIFY2(widget->screen()->availableGeometry().contains(global), qPrintable(widget->objectName()));
}

// What a host on the LAN may announce: a MAC or a value of length characters.
inline QString LongText(const QString &pattern, int length)
{
    return pattern.repeated(length / pattern.size() + 1).left(length);
}
