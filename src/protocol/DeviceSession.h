#pragma once

#include "FrameCutter.h"
#include "ReplyDispatcher.h"
#include "RequestSender.h"
#include "devices/DeviceTable.h"

#include <QObject>
#include <QStringList>
#include <optional>

class DeviceLink;
struct MailSettingsTexts;

// The tool's side of the conversation with the devices, without any window: the device table, the
// search, the receive buffer and what its frames cause, the read requests and the changes awaiting
// their answers. It tells what happened by its signals and decides nothing for the operator: the
// main window drives it from its buttons and its tick, the command line and the batch engine from
// their own timers.
class DeviceSession : public QObject
{
    Q_OBJECT

public:
    DeviceSession(DeviceLink &link, const QString &familyPrefix, QObject *parent = nullptr);

    DeviceTable &Devices() { return m_devices; }
    const DeviceTable &Devices() const { return m_devices; }
    DeviceLink &Link() { return m_sender.Link(); }
    const DeviceLink &Link() const { return m_link; }
    FrameCutter &ReceiveBuffer() { return m_receiveBuffer; }
    PendingChanges &Changes() { return m_sender.Changes(); }
    RequestSender &Sender() { return m_sender; }

    // Binds the port if it is still closed, empties the table and the receive buffer, and
    // broadcasts "?WHORU". False, with nothing emptied, when the port could not be bound: without
    // it no reply can ever be heard.
    bool Search();

    // Cuts every complete frame out of the receive buffer and handles it, in order. The buffer is
    // re-read after every frame: text arriving while a listener of a frame waits in a dialog is kept.
    void HandleReceived();

    // The read request of a setting read before it is changed ("?WSMTP", "?WIONM") to the device at
    // deviceIndex, by its adapter; true when it left.
    bool AskToRead(Setting setting, int deviceIndex);

    // A change to the device at deviceIndex, with its values as typed (see BuildChangeRequest);
    // its ticket when it left. Nothing leaves when the index names no device (a search may have
    // emptied the table).
    std::optional<quint64> SendChange(
        Setting setting, int deviceIndex, const QStringList &values, ChangeOrigin origin = ChangeOrigin::Operator);
    // "SMTCG%" with the eleven texts to the device at deviceIndex.
    std::optional<quint64> SendMailSettings(
        int deviceIndex, const MailSettingsTexts &texts, ChangeOrigin origin = ChangeOrigin::Operator);

Q_SIGNALS:
    void TableFull();
    // A change left for a device; its answer, if any comes, is ChangeAnswered with its ticket.
    void ChangeSent(const PendingChange &change);
    void ChangeAnswered(const ChangeAnswer &answer);
    void SettingRead(Setting setting, int deviceIndex);
    void LinkFailed(const LinkFailure &failure);

private:
    // Tells that a change left, when it did.
    std::optional<quint64> Sent(
        Setting setting, const DeviceKey &device, std::optional<quint64> ticket, ChangeOrigin origin);

    DeviceLink &m_link;
    DeviceTable m_devices;
    RequestSender m_sender;
    FrameCutter m_receiveBuffer;
    ReplyDispatcher m_dispatcher;
};
