#include "DeviceBank.h"

#include "protocol/Protocol.h"

namespace {

QString IAmPayload(
    const QString &mac, const QString &ip, const QString &firmware, const QString &software, const QString &name)
{
    return QStringList { mac, ip, firmware, software, name }.join(QLatin1Char(','));
}

} // namespace

DeviceBank::DeviceBank(const SimOptions &options) : m_options(options)
{
    m_devices.reserve(options.Devices);
    for (int number = options.First; number <= options.Last(); ++number)
        m_devices.append(SimDevice::Make(number, options));
}

SimDevice *DeviceBank::FindDevice(const QString &mac)
{
    for (SimDevice &device : m_devices) {
        if (device.Mac == mac)
            return device.Silent ? nullptr : &device;
    }
    return nullptr;
}

QString DeviceBank::Reply(const QString &keyword, const QString &payload, bool otherFamily) const
{
    const int family = otherFamily ? 3 - m_options.Family : m_options.Family;
    return Protocol::StartMarker + Protocol::FamilyPrefixFor(family) + keyword + payload + Protocol::EndMarker;
}

QString DeviceBank::Acknowledge(
    const SimDevice &device, bool accepted, const QString &okKeyword, const QString &refusedKeyword) const
{
    return Reply(accepted ? okKeyword : refusedKeyword, device.Mac);
}

QStringList DeviceBank::Answer(const QString &frame)
{
    const QString head = Protocol::StartMarker + Protocol::ToolTag;
    if (!frame.startsWith(head))
        return {};
    const QString request = frame.mid(head.size());

    QStringList replies;
    if (request == Protocol::WhoAreYou) {
        for (const SimDevice &device : std::as_const(m_devices)) {
            if (device.Silent)
                continue;
            if (m_options.MixOtherFamily) {
                // A device of the other family, never the same MAC: a tool that wrongly accepted it shows an extra row.
                replies.append(Reply(Protocol::IAm,
                    IAmPayload(SimDevice::MacFor(device.Number, true), device.IpAddress, device.Firmware,
                        device.Software, QStringLiteral("Estraneo ") + QString::number(device.Number)),
                    true));
            }
            replies.append(Reply(Protocol::IAm,
                IAmPayload(device.Mac, device.IpAddress, device.Firmware, device.Software, device.Name)));
        }
        return replies;
    }

    if (request.startsWith(Protocol::AskAlarmName)) {
        if (const SimDevice *device = FindDevice(request.mid(Protocol::AskAlarmName.size())))
            replies.append(Reply(Protocol::AlarmNameReply, device->Mac + QLatin1Char(',') + device->AlarmName));
    } else if (request.startsWith(Protocol::AskMailSettings)) {
        if (const SimDevice *device = FindDevice(request.mid(Protocol::AskMailSettings.size()))) {
            replies.append(Reply(Protocol::MailSettingsReply,
                device->Mac + QLatin1Char(',') + device->Mail.ToWireFields().join(QLatin1Char(','))));
        }
    } else {
        const qsizetype percent = request.indexOf(QLatin1Char('%'));
        if (percent < 0)
            return {};
        replies = AnswerChange(request.left(percent + 1), request.mid(percent + 1).split(QLatin1Char(',')));
    }

    if (m_options.MixOtherFamily) {
        // The same answer in the other family's words goes first: the tool must ignore it.
        QStringList mixed;
        for (const QString &reply : std::as_const(replies)) {
            const QString prefix = Protocol::FamilyPrefixFor(m_options.Family);
            mixed.append(Protocol::StartMarker + Protocol::FamilyPrefixFor(3 - m_options.Family)
                + reply.mid(Protocol::StartMarker.size() + prefix.size()));
            mixed.append(reply);
        }
        return mixed;
    }
    return replies;
}

qsizetype DeviceBank::LongestFrame() const
{
    // Read requests change nothing, but Answer may: ask a copy.
    DeviceBank bank(*this);
    const QString head = Protocol::StartMarker + Protocol::ToolTag;
    QStringList frames = bank.Answer(head + Protocol::WhoAreYou);
    for (const SimDevice &device : std::as_const(m_devices)) {
        frames += bank.Answer(head + Protocol::AskMailSettings + device.Mac);
        frames += bank.Answer(head + Protocol::AskAlarmName + device.Mac);
    }
    qsizetype longest = 0;
    for (const QString &frame : std::as_const(frames))
        longest = qMax(longest, frame.size());
    return longest;
}

QStringList DeviceBank::AnswerChange(const QString &keyword, const QStringList &fields)
{
    SimDevice *device = FindDevice(fields.constFirst());
    if (!device || device->IgnoresChanges)
        return {};
    const bool allowed = !device->RefusesChanges;

    if (keyword == Protocol::ChangeName) {
        // The device keeps what it was told to compare against; an empty new name would leave it nameless.
        const bool ok = allowed && fields.size() >= 3 && fields.at(1) == device->Name && !fields.at(2).isEmpty();
        if (ok)
            device->Name = fields.at(2);
        return { Acknowledge(*device, ok, Protocol::NameOk, Protocol::NameRefused) };
    }
    if (keyword == Protocol::ChangeIp) {
        const bool ok = allowed && fields.size() >= 3 && fields.at(1) == device->IpAddress && !fields.at(2).isEmpty();
        if (ok)
            device->IpAddress = fields.at(2);
        return { Acknowledge(*device, ok, Protocol::IpOk, Protocol::IpRefused) };
    }
    if (keyword == Protocol::ChangeLogin) {
        const bool ok
            = allowed && fields.size() >= 5 && fields.at(1) == device->User && fields.at(2) == device->Password;
        if (ok) {
            device->User = fields.at(3);
            device->Password = fields.at(4);
        }
        return { Acknowledge(*device, ok, Protocol::LoginOk, Protocol::LoginRefused) };
    }
    if (keyword == Protocol::ChangeAlarmName) {
        const bool ok = allowed && fields.size() >= 2;
        if (ok)
            device->AlarmName = fields.at(1);
        return { Acknowledge(*device, ok, Protocol::AlarmNameOk, Protocol::AlarmNameRefused) };
    }
    if (keyword == Protocol::ChangeMail) {
        const std::optional<MailSettings> mail = MailSettings::FromReplyFields(fields);
        const bool ok = allowed && mail.has_value();
        if (ok)
            device->Mail = *mail;
        return { Acknowledge(*device, ok, Protocol::MailOk, Protocol::MailRefused) };
    }
    return {};
}
