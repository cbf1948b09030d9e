#include "DeviceSession.h"

#include "DeviceLink.h"
#include "Protocol.h"
#include "core/AppState.h"

DeviceSession::DeviceSession(AppState &state, DeviceLink &link, MessageBoxes &messages)
    : m_state(state), m_sender(link, messages), m_dispatcher(state, messages, m_pending, m_sender.Changes())
{
    QObject::connect(&link, &DeviceLink::DatagramReceived, &link,
        [this](const QString &text, int adapterIndex) { m_receiveBuffer.Append(text, adapterIndex); });
    m_dispatcher.SetAdapterNames([&link](int adapterIndex) { return link.AdapterName(adapterIndex); });
    m_dispatcher.SetAdapterSubnets([&link](int adapterIndex) { return link.AdapterSubnets(adapterIndex); });
    m_dispatcher.SetSearchScope([&link] { return link.LastSendScope(); });
}

bool DeviceSession::Search()
{
    if (!m_sender.EnsureBound())
        return false;
    m_state.Devices.ClearDevices();
    m_receiveBuffer.Clear();
    m_state.SelectedDevice = -1;
    m_dispatcher.SearchStarted();
    m_sender.Send(Protocol::WhoAreYouRequest(), RequestSender::Binding::AsIs);
    return true;
}

void DeviceSession::HandleReceived()
{
    // An answer that waited for a dialog to close came before anything still in the buffer.
    m_dispatcher.OpenWaitingAnswers();
    int adapterIndex = 0;
    while (const std::optional<QString> frame = m_receiveBuffer.TakeFrame(&adapterIndex))
        m_dispatcher.HandleFrame(*frame, adapterIndex);
}

bool DeviceSession::AskMailSettings(int deviceIndex)
{
    const DeviceRecord *record = m_state.Devices.Record(deviceIndex);
    if (!record
        || !m_sender.SendToDevice(*record, Protocol::MailSettingsRequest(record->Mac), RequestSender::Binding::AsIs))
        return false;
    m_pending.AskedMailSettings(record->Key());
    return true;
}

bool DeviceSession::AskAlarmName(int deviceIndex)
{
    const DeviceRecord *record = m_state.Devices.Record(deviceIndex);
    if (!record
        || !m_sender.SendToDevice(*record, Protocol::AlarmNameRequest(record->Mac), RequestSender::Binding::AsIs))
        return false;
    m_pending.AskedAlarmName(record->Key());
    return true;
}
