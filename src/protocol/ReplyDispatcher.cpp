#include "ReplyDispatcher.h"

#include "Protocol.h"
#include "core/MacAddress.h"
#include "core/MailSettings.h"
#include "core/PlainText.h"
#include "devices/DeviceTable.h"

ReplyDispatcher::ReplyDispatcher(
    DeviceTable &devices, PendingChanges &changes, const DeviceLink &link, const QString &familyPrefix, QObject *parent)
    : QObject(parent), m_devices(devices), m_changes(changes), m_link(link), m_familyPrefix(familyPrefix)
{
}

void ReplyDispatcher::HandleFrame(QStringView frame, int adapterIndex)
{
    // Frames the layout does not cover are dropped silently: anyone on the LAN can send them.
    if (frame.size() < Protocol::StartMarker.size())
        return;
    const QStringView body = frame.mid(Protocol::StartMarker.size());
    const qsizetype firstPercent = body.indexOf(QLatin1Char('%'));
    if (firstPercent < 0)
        return;
    // Only the family in force speaks to the tool: its prefix, then the keyword with its "%".
    const QStringView head = body.left(firstPercent + 1);
    if (!head.startsWith(m_familyPrefix))
        return;
    const QStringView keyword = head.mid(m_familyPrefix.size());
    const qsizetype secondPercent = body.indexOf(QLatin1Char('%'), firstPercent + 1);
    const QStringView payload
        = secondPercent < 0 ? body.mid(firstPercent + 1) : body.mid(firstPercent + 1, secondPercent - firstPercent - 1);
    if (payload.isEmpty())
        return;

    const QList<QStringView> fields = payload.split(QLatin1Char(','));
    const QStringView mac = fields.first();
    // The same MAC on another adapter is another device: a host on the operator's other network
    // can answer with any MAC it likes, and must never speak for the device on this one.
    const int index = MacAddress::IsValid(mac) ? m_devices.FindDevice(mac, adapterIndex) : -1;
    if (index < 0)
        HandleUnlisted(keyword, fields, adapterIndex);
    else
        HandleListed(keyword, fields, index);
}

void ReplyDispatcher::HandleUnlisted(QStringView keyword, const QList<QStringView> &fields, int adapterIndex)
{
    if (keyword != Protocol::IAm || fields.size() < 5)
        return;
    // An answer from an adapter the search never went out of (a tunnel, loopback) answers no
    // search of ours; its device's requests would leave by a network the operator never chose.
    if (!m_link.LastSendScope().Admits(adapterIndex))
        return;
    if (m_devices.IsFull()) {
        // Not listed, but not forgotten: a host that filled the table with the MACs of a network
        // must not thereby hide that the real device answers on another adapter.
        m_devices.HeardUnlisted(fields.at(0).toString(), adapterIndex, m_link.AdapterName(adapterIndex));
        // Once per search: more devices, or a flood of fake ones, must not bury the operator in boxes.
        if (!m_fullTableReported) {
            m_fullTableReported = true;
            Q_EMIT TableFull();
        }
        return;
    }
    DeviceRecord record;
    record.Mac = fields.at(0).toString();
    record.IpAddress = fields.at(1).toString();
    record.Firmware = fields.at(2).toString();
    record.Software = fields.at(3).toString();
    record.Name = fields.at(4).toString();
    record.AdapterIndex = adapterIndex;
    record.AdapterName = m_link.AdapterName(adapterIndex);
    record.AdapterSubnets = m_link.AdapterSubnets(adapterIndex);
    m_devices.AddDevice(record);
}

void ReplyDispatcher::HandleListed(QStringView keyword, const QList<QStringView> &fields, int index)
{
    if (keyword == Protocol::IAm)
        return; // listed already: the first answer stands

    DeviceRecord &record = *m_devices.Record(index);
    if (const std::optional<std::pair<Setting, bool>> answer = Settings::ByAnswer(keyword)) {
        // Only the answer to a change sent to this device counts, once: a spoofed or repeated
        // acknowledgement is dropped like any other frame the tool did not ask for.
        if (const std::optional<PendingChange> change = m_changes.Answer(answer->first, record.Key()))
            Q_EMIT ChangeAnswered(ChangeAnswer { *change, index, answer->second });
        return;
    }

    if (keyword == QLatin1String(Settings::Row(Setting::Mail).ReadReply)) {
        QStringList texts;
        for (const QStringView field : fields)
            texts.append(field.toString());
        const std::optional<MailSettings> mail = MailSettings::FromReplyFields(texts);
        if (!mail)
            return;
        // Stored with the device that sent it, so its settings are never shown under another MAC.
        record.Mail = *mail;
        Q_EMIT SettingRead(Setting::Mail, index);
    } else if (keyword == QLatin1String(Settings::Row(Setting::AlarmName).ReadReply)) {
        if (fields.size() < 2)
            return;
        record.AlarmName = TrimSpaces(fields.at(1).toString());
        Q_EMIT SettingRead(Setting::AlarmName, index);
    }
}
