/*
 * Builds each simulated device's starting state from its number and the options, and applies the
 * reads and changes that DeviceBank forwards to it. Make derives the MAC, IP address, version
 * strings, names and mail settings from the number. It also sets the Silent, RefusesChanges and
 * IgnoresChanges flags, which the bank checks before calling Read or Change. Read renders a
 * setting as the payload that follows the MAC. Change checks the current values the tool sends
 * before replacing any of them.
 */
#include "SimDevice.h"

#include "SimOptions.h"

#include <algorithm>

namespace {

constexpr int LongNameLength = 41;

// The k-th address (from 0) after "A.B.C": A.B.C.10 to A.B.C.249, then A.B.(C+1).10 and on.
QString AddressAfter(const QString &prefix, int k)
{
    const QStringList fields = prefix.split(QLatin1Char('.'));
    // The quotient of k by AddressesPerPrefix advances the third field, and the remainder plus 10
    // gives the last field.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(fields.at(0), fields.at(1))
        .arg(fields.at(2).toInt() + k / SimOptions::AddressesPerPrefix)
        .arg(10 + k % SimOptions::AddressesPerPrefix);
}

} // namespace

QString SimDevice::MacFor(int number, bool otherFamily)
{
    // Only the low 16 bits of the number are kept, as two decimal bytes. For example, 300 gives
    // 10.20.30.40.1.44.
    return QStringLiteral("10.20.%1.40.%2.%3").arg(otherFamily ? 31 : 30).arg((number >> 8) & 0xFF).arg(number & 0xFF);
}

SimDevice SimDevice::Make(int number, const SimOptions &options)
{
    const QString n = QString::number(number);
    SimDevice device;
    device.Number = number;
    device.Mac = MacFor(number);
    // Devices sharing an address take the one the lowest of them would have.
    const int addressOf
        = options.SameIp.contains(number) ? *std::min_element(options.SameIp.cbegin(), options.SameIp.cend()) : number;
    // Foreign numbers always count from 1 inside 172.31.1, whatever IpPrefix is. With a prefix the
    // count starts at First; otherwise it starts at 1 inside 192.168.1.
    if (options.Foreign.contains(addressOf))
        device.IpAddress = AddressAfter(QStringLiteral("172.31.1"), addressOf - 1);
    else if (!options.IpPrefix.isEmpty())
        device.IpAddress = AddressAfter(options.IpPrefix, addressOf - options.First);
    else
        device.IpAddress = AddressAfter(QStringLiteral("192.168.1"), addressOf - 1);
    device.Firmware = QStringLiteral("3.2.") + n;
    device.Software = QStringLiteral("1.7.") + n;
    device.Name = QStringLiteral("Dispositivo ") + n;
    device.AlarmName = QStringLiteral("Allarme ") + n;
    device.User = options.User;
    device.Password = options.Password;
    device.Silent = options.Silent.contains(number);
    // FailChanges makes every device refuse changes; Refuse selects devices by number.
    device.RefusesChanges = options.FailChanges || options.Refuse.contains(number);
    device.IgnoresChanges = options.Ignore.contains(number);

    // With EmptyMail set, Mail keeps its default-constructed values.
    if (!options.EmptyMail) {
        MailSettings &mail = device.Mail;
        mail.ServerAddress = QStringLiteral("192.168.1.20");
        mail.Account = QStringLiteral("allarmi");
        mail.Domain = QStringLiteral("esempio.it");
        mail.Password = QStringLiteral("segreta");
        mail.SenderAddress = QStringLiteral("dispositivo") + n + QStringLiteral("@esempio.it");
        mail.ReceiverAddress = QStringLiteral("operatore@esempio.it");
        mail.GatewayAddress = QStringLiteral("192.168.1.1");
        mail.Mask = QStringLiteral("255.255.255.0");
        mail.SendYes = true;
        mail.Authentication = false;
        mail.NameToView = QStringLiteral("Impianto-") + n; // the tool refuses spaces here
    }
    // The seed text is 30 characters plus the digits, padded with 'x' or truncated to exactly 41.
    // Number 5 gives 31 characters, so 10 'x' are appended.
    if (options.LongNameToView) {
        device.Mail.NameToView = QStringLiteral("Nome visualizzato dispositivo ")
                                     .append(n)
                                     .leftJustified(LongNameLength, QLatin1Char('x'), true);
    }
    return device;
}

QString SimDevice::Read(Setting setting) const
{
    switch (setting) {
    case Setting::AlarmName:
        return AlarmName;
    case Setting::Mail:
        // Settings other than these two read as an empty payload.
        return Mail.ToWireFields().join(QLatin1Char(','));
    default:
        return QString();
    }
}

bool SimDevice::Change(Setting setting, const QStringList &fields)
{
    // The device keeps what it was told to compare against; an empty new name would leave it nameless.
    const auto replace = [&](QString &value) {
        // For example, with Name "Dispositivo 4", the fields {"Dispositivo 4","Sala"} rename the
        // device to "Sala", while {"Altro","Sala"} return false and change nothing.
        const bool ok = fields.size() >= 2 && fields.at(0) == value && !fields.at(1).isEmpty();
        if (ok)
            value = fields.at(1);
        return ok;
    };
    switch (setting) {
    case Setting::Name:
        return replace(Name);
    case Setting::Ip:
        return replace(IpAddress);
    case Setting::Login:
        // The current user and password come first and the new pair follows; any further fields
        // are ignored.
        if (fields.size() < 4 || fields.at(0) != User || fields.at(1) != Password)
            return false;
        User = fields.at(2);
        Password = fields.at(3);
        return true;
    case Setting::AlarmName:
        // Unlike the other settings, the old value is not checked, and even an empty new name is
        // accepted.
        if (fields.isEmpty())
            return false;
        AlarmName = fields.at(0);
        return true;
    case Setting::Mail:
        // The MAC is prepended to match the reply layout that FromReplyFields parses. When parsing
        // fails, Mail stays unchanged.
        if (const std::optional<MailSettings> mail = MailSettings::FromReplyFields(QStringList { Mac } + fields)) {
            Mail = *mail;
            return true;
        }
        return false;
    }
    // This is reached only for a setting not handled by the switch.
    return false;
}
