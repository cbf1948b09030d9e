#include "SimOptions.h"

#include "protocol/Protocol.h"

#include <QCommandLineParser>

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

} // namespace

std::optional<SimOptions> SimOptions::Parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated devices that answer the tool's requests. Runs only inside scripts/isolated-net."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("devices"), QStringLiteral("Number of devices (0 to 1000, default 3)."), QStringLiteral("N") },
        { QStringLiteral("family"), QStringLiteral("Device family, 1 or 2 (default 1)."), QStringLiteral("F") },
        { QStringLiteral("delay"), QStringLiteral("Wait before replying, in milliseconds (default 0)."),
            QStringLiteral("MS") },
        { QStringLiteral("pack"), QStringLiteral("Frames packed into one datagram (default 1)."), QStringLiteral("K") },
        { QStringLiteral("split"), QStringLiteral("Cut every frame over two datagrams.") },
        { QStringLiteral("junk"), QStringLiteral("Put stray text before and between frames.") },
        { QStringLiteral("mix-other-family"),
            QStringLiteral("Send a reply of the other family before every reply (announcing separate devices).") },
        { QStringLiteral("fail-changes"), QStringLiteral("Refuse every change command.") },
        { QStringLiteral("silent"), QStringLiteral("Comma list of device numbers (from 1) that never answer."),
            QStringLiteral("LIST") },
        { QStringLiteral("reply-to-sender"),
            QStringLiteral("Reply to the requester's address and port instead of 255.255.255.255.") },
        { QStringLiteral("empty-mail"), QStringLiteral("Devices start with empty mail settings.") },
        { QStringLiteral("long-name-to-view"), QStringLiteral("Devices start with a 41-character mail display name.") },
        { QStringLiteral("user"), QStringLiteral("Login user name of every device (default admin)."),
            QStringLiteral("NAME") },
        { QStringLiteral("password"), QStringLiteral("Login password of every device (default admin123)."),
            QStringLiteral("PWD") },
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
        || !ReadInt(parser, QStringLiteral("family"), 1, 2, &options.Family, error)
        || !ReadInt(parser, QStringLiteral("delay"), 0, 600000, &options.DelayMs, error)
        || !ReadInt(parser, QStringLiteral("pack"), 1, MaxDevices * 2, &options.Pack, error)
        || !ReadInt(parser, QStringLiteral("port"), 1, 65535, &port, error)
        || !ReadInt(parser, QStringLiteral("tool-port"), 1, 65535, &toolPort, error))
        return std::nullopt;
    options.Port = quint16(port);
    options.ToolPort = quint16(toolPort);

    if (parser.isSet(QStringLiteral("silent"))) {
        const QStringList items = parser.value(QStringLiteral("silent")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &item : items) {
            bool ok = false;
            const int number = item.trimmed().toInt(&ok);
            if (!ok || number < 1 || number > options.Devices) {
                *error = QStringLiteral("--silent: \"%1\" is not a device number from 1 to %2")
                             .arg(item)
                             .arg(options.Devices);
                return std::nullopt;
            }
            options.Silent.insert(number);
        }
    }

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
    return options;
}
