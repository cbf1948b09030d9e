#pragma once

#include "DeviceLink.h"
#include "PendingChanges.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringView>

class DeviceTable;

// An acknowledgement that answered a change sent: which change, its device's row, and whether the
// device accepted it.
struct ChangeAnswer
{
    PendingChange Change;
    int DeviceIndex = -1;
    bool Accepted = false;
};
Q_DECLARE_METATYPE(ChangeAnswer)

// Recognises one reply frame and says what it was: lists new devices, matches acknowledgements
// to the changes sent, stores the answers to read requests with the device that sent them. It
// decides nothing for the operator: the front ends listen and decide what to show.
class ReplyDispatcher : public QObject
{
    Q_OBJECT

public:
    // link: the adapters' names and subnets, and those the current search went out of.
    ReplyDispatcher(DeviceTable &devices, PendingChanges &changes, const DeviceLink &link, const QString &familyPrefix,
        QObject *parent = nullptr);

    // adapterIndex: the adapter the frame arrived on. With the MAC it names the device: a device it
    // lists keeps it, and only frames that arrive there are that device's.
    void HandleFrame(QStringView frame, int adapterIndex = 0);

    // A new search began: a full table may be reported once more.
    void SearchStarted() { m_fullTableReported = false; }

Q_SIGNALS:
    // A device answered the search when 255 were listed already; once per search.
    void TableFull();
    // A change sent was answered by its device.
    void ChangeAnswered(const ChangeAnswer &answer);
    // A listed device answered a read request ("SMTP%", "IONM%"): what it said is stored in its
    // record. Any listed device's answer, asked for or not: who asked decides what it means.
    void SettingRead(Setting setting, int deviceIndex);

private:
    void HandleUnlisted(QStringView keyword, const QList<QStringView> &fields, int adapterIndex);
    void HandleListed(QStringView keyword, const QList<QStringView> &fields, int index);

    DeviceTable &m_devices;
    PendingChanges &m_changes;
    const DeviceLink &m_link;
    QString m_familyPrefix;
    bool m_fullTableReported = false;
};
