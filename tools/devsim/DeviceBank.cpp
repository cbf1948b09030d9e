/*
 * Turns one request frame from the tool into the reply frames the simulated devices would send,
 * with no sockets of its own. Answer strips the start marker and tool tag, then handles one of
 * three requests: the exact who-are-you broadcast, a change request whose keyword ends in '%'
 * (passed to AnswerChange), or a read request matched against each setting's read keyword.
 * FindDevice hides silent devices, so requests addressed to them get no reply. LongestFrame
 * replays every possible request on a copy of the bank to measure the replies.
 */
#include "DeviceBank.h"

#include "protocol/Protocol.h"
#include "validation/Settings.h"

namespace {

QString IAmPayload(
    const QString &mac, const QString &ip, const QString &firmware, const QString &software, const QString &name)
{
    // Fields are joined with bare commas, and no field is escaped.
    return QStringList { mac, ip, firmware, software, name }.join(QLatin1Char(','));
}

} // namespace

DeviceBank::DeviceBank(const SimOptions &options) : m_options(options)
{
    m_devices.reserve(options.Devices);
    // Numbers run from First through Last() inclusive, one device per number.
    for (int number = options.First; number <= options.Last(); ++number)
        m_devices.append(SimDevice::Make(number, options));
}

SimDevice *DeviceBank::FindDevice(const QString &mac)
{
    for (SimDevice &device : m_devices) {
        // The first device with a matching MAC decides. A silent one is reported as absent, and
        // later devices with the same MAC are never tried.
        if (device.Mac == mac)
            return device.Silent ? nullptr : &device;
    }
    return nullptr;
}

QString DeviceBank::Reply(const QString &keyword, const QString &payload, bool otherFamily) const
{
    // With Family 1 the other family is 2, and with 2 it is 1.
    const int family = otherFamily ? 3 - m_options.Family : m_options.Family;
    return Protocol::StartMarker + Protocol::FamilyPrefixFor(family) + keyword + payload + Protocol::EndMarker;
}

QString DeviceBank::Acknowledge(const SimDevice &device, Setting setting, bool accepted) const
{
    const SettingRow &row = Settings::Row(setting);
    // Only the keyword depends on the outcome. The payload is just the device's MAC.
    return Reply(QLatin1String(accepted ? row.AcceptedReply : row.RefusedReply), device.Mac);
}

QStringList DeviceBank::Answer(const QString &frame)
{
    const QString head = Protocol::StartMarker + Protocol::ToolTag;
    // Frames that do not come from the tool get no reply at all.
    if (!frame.startsWith(head))
        return {};
    const QString request = frame.mid(head.size());

    QStringList replies;
    // Only an exact match is the broadcast; anything after the keyword makes this a read or change
    // request.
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

    const qsizetype percent = request.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        // The keyword runs up to and including the first '%', and the rest is split on commas. For
        // example "K%m,a,b" gives keyword "K%" and fields m, a and b.
        replies = AnswerChange(request.left(percent + 1), request.mid(percent + 1).split(QLatin1Char(',')));
    } else {
        // A read request: the keyword, then the MAC.
        for (const Setting setting : Settings::All()) {
            const SettingRow &row = Settings::Row(setting);
            // Rows without a read keyword are skipped. The first row in Settings::All order whose
            // keyword prefixes the request wins.
            if (!row.ReadRequest || !request.startsWith(QLatin1String(row.ReadRequest)))
                continue;
            if (const SimDevice *device = FindDevice(request.mid(qstrlen(row.ReadRequest))))
                replies.append(
                    Reply(QLatin1String(row.ReadReply), device->Mac + QLatin1Char(',') + device->Read(setting)));
            // The loop stops at the first matching keyword even when the MAC is unknown or silent,
            // so that request gets no reply.
            break;
        }
    }

    if (m_options.MixOtherFamily) {
        // The same answer in the other family's words goes first: the tool must ignore it.
        QStringList mixed;
        // Each reply is preceded by a copy in the other family.
        for (const QString &reply : std::as_const(replies)) {
            const QString prefix = Protocol::FamilyPrefixFor(m_options.Family);
            // The original prefix is cut off by length (start marker plus this family's prefix),
            // and the other family's prefix is put in its place.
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
    // The broadcast pass includes any mixed-in foreign devices. Then every device, silent ones
    // too, is read for each setting that has a read keyword; silent devices simply produce
    // nothing.
    QStringList frames = bank.Answer(head + Protocol::WhoAreYou);
    for (const SimDevice &device : std::as_const(m_devices)) {
        for (const Setting setting : Settings::All()) {
            if (const char *read = Settings::Row(setting).ReadRequest)
                frames += bank.Answer(head + QLatin1String(read) + device.Mac);
        }
    }
    // This stays 0 when nothing answers, for example when every device is silent.
    qsizetype longest = 0;
    for (const QString &frame : std::as_const(frames))
        longest = qMax(longest, frame.size());
    return longest;
}

QStringList DeviceBank::AnswerChange(const QString &keyword, const QStringList &fields)
{
    const std::optional<Setting> setting = Settings::ByChangeKeyword(keyword);
    // split always yields at least one field, so a MAC, possibly empty, is always present.
    SimDevice *device = FindDevice(fields.constFirst());
    // An unknown keyword, an unknown or silent MAC, or an ignoring device gets no reply at all,
    // unlike a refusal.
    if (!setting || !device || device->IgnoresChanges)
        return {};
    // A refusing device answers with the refused reply without applying anything. Change sees only
    // the fields after the MAC.
    const bool ok = !device->RefusesChanges && device->Change(*setting, fields.mid(1));
    return { Acknowledge(*device, *setting, ok) };
}
