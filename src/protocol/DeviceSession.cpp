#include "DeviceSession.h"

#include "ChangeSender.h"
#include "DeviceLink.h"
#include "Protocol.h"

DeviceSession::DeviceSession(DeviceLink &link, const QString &familyPrefix, QObject *parent)
    : QObject(parent), m_link(link), m_sender(link), m_dispatcher(m_devices, m_sender.Changes(), link, familyPrefix)
{
    qRegisterMetaType<ChangeAnswer>();
    qRegisterMetaType<LinkFailure>();
    connect(&link, &DeviceLink::DatagramReceived, this,
        [this](const QString &text, int adapterIndex) { m_receiveBuffer.Append(text, adapterIndex); });
    connect(&m_dispatcher, &ReplyDispatcher::TableFull, this, &DeviceSession::TableFull);
    connect(&m_dispatcher, &ReplyDispatcher::ChangeAnswered, this, &DeviceSession::ChangeAnswered);
    connect(&m_dispatcher, &ReplyDispatcher::SettingRead, this, &DeviceSession::SettingRead);
    connect(&m_sender, &RequestSender::LinkFailed, this, &DeviceSession::LinkFailed);
}

bool DeviceSession::Search()
{
    if (!m_sender.EnsureBound())
        return false;
    m_devices.ClearDevices();
    m_receiveBuffer.Clear();
    m_dispatcher.SearchStarted();
    m_sender.Send(Protocol::WhoAreYouRequest(), RequestSender::Binding::AsIs);
    return true;
}

void DeviceSession::HandleReceived()
{
    int adapterIndex = 0;
    while (const std::optional<QString> frame = m_receiveBuffer.TakeFrame(&adapterIndex))
        m_dispatcher.HandleFrame(*frame, adapterIndex);
}

bool DeviceSession::AskToRead(Setting setting, int deviceIndex)
{
    const DeviceRecord *record = m_devices.Record(deviceIndex);
    return record
        && m_sender.SendToDevice(*record, BuildReadRequest(setting, record->Mac), RequestSender::Binding::AsIs);
}

std::optional<quint64> DeviceSession::SendChange(
    Setting setting, int deviceIndex, const QStringList &values, ChangeOrigin origin)
{
    const DeviceRecord *record = m_devices.Record(deviceIndex);
    if (!record)
        return std::nullopt;
    // Taken before it leaves: what is told while it leaves may change the table.
    const DeviceKey device = record->Key();
    return Sent(setting, device,
        m_sender.SendChange(setting, *record, BuildChangeRequest(setting, *record, values), origin), origin);
}

std::optional<quint64> DeviceSession::SendMailSettings(
    int deviceIndex, const MailSettingsTexts &texts, ChangeOrigin origin)
{
    const DeviceRecord *record = m_devices.Record(deviceIndex);
    if (!record)
        return std::nullopt;
    const DeviceKey device = record->Key();
    return Sent(Setting::Mail, device,
        m_sender.SendChange(Setting::Mail, *record, BuildMailChangeRequest(record->Mac, texts), origin), origin);
}

std::optional<quint64> DeviceSession::Sent(
    Setting setting, const DeviceKey &device, std::optional<quint64> ticket, ChangeOrigin origin)
{
    if (ticket)
        Q_EMIT ChangeSent({ *ticket, setting, device, origin });
    return ticket;
}
