#include "SimOptions.h"

#include "protocol/Protocol.h"

#include <QCommandLineParser>
#include <algorithm>

namespace {

bool ReadInt(const QCommandLineParser &parser, const QString &name, int low, int high, int *out, QString *error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        *error = QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
                     .arg(name)
                     .arg(low)
                     .arg(high)
                     .arg(parser.value(name));
        return false;
    }
    *out = value;
    return true;
}

// A comma list of device numbers, each within the simulator's range.
bool ReadNumbers(
    const QCommandLineParser &parser, const QString &name, const SimOptions &options, QSet<int> *out, QString *error)
{
    if (!parser.isSet(name))
        return true;
    const QStringList items = parser.value(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        bool ok = false;
        const int number = item.trimmed().toInt(&ok);
        if (!ok || number < options.First || number > options.Last()) {
            *error = QStringLiteral("--%1: \"%2\" is not a device number from %3 to %4")
                         .arg(name, item)
                         .arg(options.First)
                         .arg(options.Last());
            return false;
        }
        out->insert(number);
    }
    return true;
}

// "A.B.C", three numbers from 0 to 255, with room for every device: 240 addresses from .10 on
// each, then the next C.
bool ReadIpPrefix(const QCommandLineParser &parser, SimOptions *options, QString *error)
{
    const QString name = QStringLiteral("ip-prefix");
    if (!parser.isSet(name))
        return true;
    const QString value = parser.value(name);
    const QStringList fields = value.split(QLatin1Char('.'));
    bool ok = fields.size() == 3;
    for (const QString &field : fields) {
        const bool digits = !field.isEmpty() && field.size() <= 3
            && std::all_of(field.cbegin(), field.cend(), [](QChar c) { return c.isDigit(); });
        ok = ok && digits && field.toInt() <= 255;
    }
    if (!ok) {
        *error
            = QStringLiteral("--ip-prefix must be three numbers from 0 to 255 joined by dots, not \"%1\"").arg(value);
        return false;
    }
    const int third = fields.at(2).toInt();
    if (options->Devices > 0 && third + (options->Devices - 1) / SimOptions::AddressesPerPrefix > 255) {
        *error = QStringLiteral("--ip-prefix %1 leaves no room for %2 devices (%3 addresses from .10 for each "
                                "third number up to 255)")
                     .arg(value)
                     .arg(options->Devices)
                     .arg(SimOptions::AddressesPerPrefix);
        return false;
    }
    options->IpPrefix = value;
    return true;
}

} // namespace

std::optional<SimOptions> SimOptions::Parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated devices that answer the tool's requests. Runs only inside scripts/isolated-net, "
                       "or in a segment of the test LAN made there by scripts/lan-segment."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("devices"), QStringLiteral("Number of devices (0 to 1000, default 3)."), QStringLiteral("N") },
        { QStringLiteral("first"),
            QStringLiteral("Number of the first device (default 1); the others follow. The number makes the MAC, "
                           "name and versions: simulators in different segments of a test LAN take distinct ranges. "
                           "The last number may be at most 60000."),
            QStringLiteral("N") },
        { QStringLiteral("ip-prefix"),
            QStringLiteral("Device k of this simulator (from 1) claims the address A.B.C.(9+k); after 240 devices "
                           "it goes on with A.B.(C+1).10 (default: 192.168.x.y by device number)."),
            QStringLiteral("A.B.C") },
        { QStringLiteral("foreign"),
            QStringLiteral("Comma list of device numbers that claim an address on a foreign subnet (172.31.x.y)."),
            QStringLiteral("LIST") },
        { QStringLiteral("same-ip"),
            QStringLiteral("Comma list of device numbers that all claim one address, the one the lowest of them "
                           "would have (as devices fresh from the factory do)."),
            QStringLiteral("LIST") },
        { QStringLiteral("family"), QStringLiteral("Device family, 1 or 2 (default 1)."), QStringLiteral("F") },
        { QStringLiteral("delay"), QStringLiteral("Wait before replying, in milliseconds (default 0)."),
            QStringLiteral("MS") },
        { QStringLiteral("pack"),
            QStringLiteral("Frames packed into one datagram (default 1). Refused at start when K of the longest "
                           "frame the devices can send (with the junk and the other family's frames) would not fit "
                           "into one UDP datagram of 65507 bytes."),
            QStringLiteral("K") },
        { QStringLiteral("split"), QStringLiteral("Cut every frame over two datagrams.") },
        { QStringLiteral("junk"), QStringLiteral("Put stray text before and between frames.") },
        { QStringLiteral("mix-other-family"),
            QStringLiteral("Send a reply of the other family before every reply (announcing separate devices).") },
        { QStringLiteral("fail-changes"), QStringLiteral("Every device refuses every change command.") },
        { QStringLiteral("refuse"), QStringLiteral("Comma list of device numbers that refuse every change command."),
            QStringLiteral("LIST") },
        { QStringLiteral("ignore"),
            QStringLiteral("Comma list of device numbers that answer searches and read requests but never a change "
                           "command: no answer at all, and no change made."),
            QStringLiteral("LIST") },
        { QStringLiteral("silent"), QStringLiteral("Comma list of device numbers that never answer anything."),
            QStringLiteral("LIST") },
        { QStringLiteral("reply-to-sender"),
            QStringLiteral("Reply to the requester's address and port instead of 255.255.255.255.") },
        { QStringLiteral("empty-mail"), QStringLiteral("Devices start with empty mail settings.") },
        { QStringLiteral("long-name-to-view"), QStringLiteral("Devices start with a 41-character mail display name.") },
        { QStringLiteral("user"), QStringLiteral("Login user name of every device (default admin)."),
            QStringLiteral("NAME") },
        { QStringLiteral("password"), QStringLiteral("Login password of every device (default admin123)."),
            QStringLiteral("PWD") },
        { QStringLiteral("send"),
            QStringLiteral("A datagram of its own (the whole text, \"[:]K7341|NMOK%...[#]\"), broadcast to the "
                           "tool's port every --send-every milliseconds from the start, as a hostile host would; may "
                           "be given more than once."),
            QStringLiteral("TEXT") },
        { QStringLiteral("send-every"), QStringLiteral("Interval of --send, in milliseconds (default 200)."),
            QStringLiteral("MS") },
        { QStringLiteral("port"), QStringLiteral("Port the devices listen on (default 65531)."), QStringLiteral("P") },
        { QStringLiteral("tool-port"), QStringLiteral("Port replies are broadcast to (default 65530)."),
            QStringLiteral("P") },
        { QStringLiteral("verbose"), QStringLiteral("Log every datagram received and sent to stderr.") },
    });
    parser.process(arguments);

    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        return std::nullopt;
    }

    SimOptions options;
    int port = options.Port;
    int toolPort = options.ToolPort;
    if (!ReadInt(parser, QStringLiteral("devices"), 0, MaxDevices, &options.Devices, error)
        || !ReadInt(parser, QStringLiteral("first"), 1, MaxNumber, &options.First, error)
        || !ReadInt(parser, QStringLiteral("family"), 1, 2, &options.Family, error)
        || !ReadInt(parser, QStringLiteral("delay"), 0, 600000, &options.DelayMs, error)
        || !ReadInt(parser, QStringLiteral("pack"), 1, MaxDevices * 2, &options.Pack, error)
        || !ReadInt(parser, QStringLiteral("send-every"), 10, 600000, &options.SendEveryMs, error)
        || !ReadInt(parser, QStringLiteral("port"), 1, 65535, &port, error)
        || !ReadInt(parser, QStringLiteral("tool-port"), 1, 65535, &toolPort, error))
        return std::nullopt;
    options.Port = quint16(port);
    options.ToolPort = quint16(toolPort);

    if (options.Last() > MaxNumber) {
        *error = QStringLiteral("--first %1 with %2 devices goes past device number %3")
                     .arg(options.First)
                     .arg(options.Devices)
                     .arg(MaxNumber);
        return std::nullopt;
    }
    if (!ReadIpPrefix(parser, &options, error)
        || !ReadNumbers(parser, QStringLiteral("silent"), options, &options.Silent, error)
        || !ReadNumbers(parser, QStringLiteral("foreign"), options, &options.Foreign, error)
        || !ReadNumbers(parser, QStringLiteral("same-ip"), options, &options.SameIp, error)
        || !ReadNumbers(parser, QStringLiteral("refuse"), options, &options.Refuse, error)
        || !ReadNumbers(parser, QStringLiteral("ignore"), options, &options.Ignore, error))
        return std::nullopt;

    // The wire has no escaping: a separator in a credential would make it unreachable.
    for (const QString &name : { QStringLiteral("user"), QStringLiteral("password") }) {
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('%'))
            || value.contains(Protocol::EndMarker)) {
            *error = QStringLiteral("--%1 must not contain \",\", \"%\" or \"[#]\"").arg(name);
            return std::nullopt;
        }
        (name == QLatin1String("user") ? options.User : options.Password) = value;
    }

    options.Split = parser.isSet(QStringLiteral("split"));
    options.Junk = parser.isSet(QStringLiteral("junk"));
    options.MixOtherFamily = parser.isSet(QStringLiteral("mix-other-family"));
    options.FailChanges = parser.isSet(QStringLiteral("fail-changes"));
    options.ReplyToSender = parser.isSet(QStringLiteral("reply-to-sender"));
    options.EmptyMail = parser.isSet(QStringLiteral("empty-mail"));
    options.LongNameToView = parser.isSet(QStringLiteral("long-name-to-view"));
    options.Verbose = parser.isSet(QStringLiteral("verbose"));
    options.Send = parser.values(QStringLiteral("send"));
    return options;
}
