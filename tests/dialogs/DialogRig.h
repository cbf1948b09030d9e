#pragma once

#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "core/AppState.h"
#include "protocol/RequestSender.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>

// What a dialog needs around it: three listed devices, a link that records what goes out and
// message boxes that record what the operator is told.
struct DialogRig
{
    FakeLink link;
    FakeMessageBoxes messages;
    RequestSender sender { link, messages };
    AppState state;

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
        state.Devices.AddDevice(record);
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
