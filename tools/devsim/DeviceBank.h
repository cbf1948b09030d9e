#pragma once

#include "SimDevice.h"
#include "SimOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// All simulated devices and their answers: request frame in, reply frames out. No sockets, so
// every answer can be checked by itself.
class DeviceBank
{
public:
    explicit DeviceBank(const SimOptions &options);

    // frame: as cut from the received text, from "[:]" up to, not including, "[#]".
    // Returns whole reply frames, with both markers, in the order they are to be sent.
    QStringList Answer(const QString &frame);

    const QList<SimDevice> &Devices() const { return m_devices; }

    // The longest reply frame the devices can send as they are now: announcements, mail settings
    // and alarm names, the other family's included when they are mixed in.
    qsizetype LongestFrame() const;

private:
    SimDevice *FindDevice(const QString &mac);
    QString Reply(const QString &keyword, const QString &payload, bool otherFamily = false) const;
    QString Acknowledge(const SimDevice &device, Setting setting, bool accepted) const;
    QStringList AnswerChange(const QString &keyword, const QStringList &fields);

    SimOptions m_options;
    QList<SimDevice> m_devices;
};
