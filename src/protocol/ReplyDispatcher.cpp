#include "ReplyDispatcher.h"
#include "core/PlainText.h"

#include "Protocol.h"
#include "core/AppState.h"
#include "core/MessageBoxes.h"
#include "validation/Validation.h"

#include <QStringList>

ReplyDispatcher::ReplyDispatcher(
    AppState &state, MessageBoxes &messages, PendingRequests &pending, PendingChanges &changes, Hooks hooks)
    : m_state(state), m_messages(messages), m_pending(pending), m_changes(changes), m_hooks(std::move(hooks))
{
}

void ReplyDispatcher::HandleFrame(const QString &frame, int adapterIndex)
{
    // Frames the layout does not cover are dropped silently: anyone on the LAN can send them.
    if (frame.size() < Protocol::StartMarker.size())
        return;
    const QStringView body = QStringView(frame).mid(Protocol::StartMarker.size());
    const qsizetype firstPercent = body.indexOf(QLatin1Char('%'));
    if (firstPercent < 0)
        return;
    const qsizetype secondPercent = body.indexOf(QLatin1Char('%'), firstPercent + 1);
    const QString head = body.left(firstPercent + 1).toString();
    const QStringView payload
        = secondPercent < 0 ? body.mid(firstPercent + 1) : body.mid(firstPercent + 1, secondPercent - firstPercent - 1);
    if (payload.isEmpty())
        return;

    const QStringList fields = payload.toString().split(QLatin1Char(','));
    const QString &mac = fields.first();
    // The same MAC on another adapter is another device: a host on the operator's other network
    // can answer with any MAC it likes, and must never speak for the device on this one.
    const int index = IsDottedAddress(mac, 6) ? m_state.Devices.FindDevice(mac, adapterIndex) : -1;
    if (index < 0)
        HandleUnlisted(head, fields, adapterIndex);
    else
        HandleListed(head, fields, index);
}

void ReplyDispatcher::HandleUnlisted(const QString &head, const QStringList &fields, int adapterIndex)
{
    if (head != m_state.FamilyPrefix + Protocol::IAm || fields.size() < 5)
        return;
    // An answer from an adapter the search never went out of (a tunnel, loopback) answers no
    // search of ours; its device's requests would leave by a network the operator never chose.
    if (m_searchScope && !m_searchScope().Admits(adapterIndex))
        return;
    if (m_state.Devices.IsFull()) {
        // Not listed, but not forgotten: a host that filled the table with the MACs of a network
        // must not thereby hide that the real device answers on another adapter.
        m_state.Devices.HeardUnlisted(
            fields.at(0), adapterIndex, m_adapterNames ? m_adapterNames(adapterIndex) : QString());
        // Once per search: more devices, or a flood of fake ones, must not bury the operator in boxes.
        if (!m_fullTableReported) {
            m_fullTableReported = true;
            m_messages.Exclamation(ReplyTexts::TableFull);
        }
        return;
    }
    DeviceRecord record;
    record.Mac = fields.at(0);
    record.IpAddress = fields.at(1);
    record.Firmware = fields.at(2);
    record.Software = fields.at(3);
    record.Name = fields.at(4);
    record.AdapterIndex = adapterIndex;
    if (m_adapterNames)
        record.AdapterName = m_adapterNames(adapterIndex);
    if (m_adapterSubnets)
        record.AdapterSubnets = m_adapterSubnets(adapterIndex);
    m_state.Devices.AddDevice(record);
}

namespace {

struct Acknowledgement
{
    const QString &keyword;
    ChangeKind kind;
    bool accepted;
};

const Acknowledgement Acknowledgements[] = {
    { Protocol::NameOk, ChangeKind::Name, true },
    { Protocol::NameRefused, ChangeKind::Name, false },
    { Protocol::IpOk, ChangeKind::Ip, true },
    { Protocol::IpRefused, ChangeKind::Ip, false },
    { Protocol::LoginOk, ChangeKind::Login, true },
    { Protocol::LoginRefused, ChangeKind::Login, false },
    { Protocol::MailOk, ChangeKind::Mail, true },
    { Protocol::MailRefused, ChangeKind::Mail, false },
    { Protocol::AlarmNameOk, ChangeKind::AlarmName, true },
    { Protocol::AlarmNameRefused, ChangeKind::AlarmName, false },
};

} // namespace

void ReplyDispatcher::HandleListed(const QString &head, const QStringList &fields, int index)
{
    const QString &prefix = m_state.FamilyPrefix;
    const auto is = [&](const QString &keyword) { return head == prefix + keyword; };
    DeviceRecord &record = *m_state.Devices.Record(index);
    const DeviceKey device = record.Key();

    if (is(Protocol::IAm))
        return; // listed already: the first answer stands

    for (const Acknowledgement &ack : Acknowledgements) {
        if (!is(ack.keyword))
            continue;
        // Only the answer to a change sent to this device counts, once: a spoofed or repeated
        // acknowledgement is dropped like any other frame the tool did not ask for.
        if (m_changes.Answer(ack.kind, device))
            Acknowledged(ack.kind, index, ack.accepted);
        return;
    }

    if (is(Protocol::MailSettingsReply)) {
        const std::optional<MailSettings> mail = MailSettings::FromReplyFields(fields);
        if (!mail)
            return;
        // Stored with the device that sent it, so its settings are never shown under another MAC.
        record.Mail = *mail;
        if (m_pending.MailRequestPending && m_pending.MailRequestDevice == device) {
            // A dialog already open stays on top alone: the answer opens once it has closed.
            if (ModalOpen())
                m_pending.MailAnswerWaiting = true;
            else
                OpenMailDialog(index);
        }
    } else if (is(Protocol::AlarmNameReply)) {
        if (fields.size() < 2)
            return;
        record.AlarmName = TrimSpaces(fields.at(1));
        // A dialog already open keeps its ChangeMode: the answer opens once it has closed.
        if (m_pending.AlarmNameRequestPending && m_pending.AlarmNameRequestDevice == device) {
            if (ModalOpen())
                m_pending.AlarmNameAnswerWaiting = true;
            else
                OpenAlarmNameDialog(index);
        }
    }
}

void ReplyDispatcher::OpenMailDialog(int index)
{
    m_pending.MailRequestPending = false;
    m_pending.MailAnswerWaiting = false;
    if (m_hooks.ShowMailDialog)
        m_hooks.ShowMailDialog(index);
}

void ReplyDispatcher::OpenAlarmNameDialog(int index)
{
    m_pending.AlarmNameRequestPending = false;
    m_pending.AlarmNameAnswerWaiting = false;
    m_state.ChangeMode = 4;
    if (m_hooks.ShowAlarmNameDialog)
        m_hooks.ShowAlarmNameDialog(index);
}

void ReplyDispatcher::OpenWaitingAnswers()
{
    if (ModalOpen())
        return;
    // A search since the answer came has taken the device's record, and the answer with it: the
    // request stays pending, as one that was never answered.
    if (m_pending.MailAnswerWaiting) {
        m_pending.MailAnswerWaiting = false;
        if (const int index = m_state.Devices.FindDevice(m_pending.MailRequestDevice); index >= 0)
            OpenMailDialog(index);
    }
    if (m_pending.AlarmNameAnswerWaiting && !ModalOpen()) {
        m_pending.AlarmNameAnswerWaiting = false;
        if (const int index = m_state.Devices.FindDevice(m_pending.AlarmNameRequestDevice); index >= 0)
            OpenAlarmNameDialog(index);
    }
}

void ReplyDispatcher::Acknowledged(ChangeKind kind, int index, bool accepted)
{
    if (m_hooks.ChangeAnswered) {
        m_hooks.ChangeAnswered(kind, index, accepted);
        return;
    }
    if (!accepted) {
        m_messages.Exclamation(ReplyTexts::ChangeFailed);
        return;
    }
    switch (kind) {
    case ChangeKind::Name:
    case ChangeKind::AlarmName:
        m_messages.Information(ReplyTexts::ChangeDone);
        m_state.RefreshPending = true;
        break;
    case ChangeKind::Ip:
    case ChangeKind::Mail:
        m_messages.Information(ReplyTexts::ChangeDoneRefresh);
        m_state.RefreshPending = true;
        break;
    case ChangeKind::Login:
        m_messages.Information(ReplyTexts::ChangeDone);
        break;
    }
}
