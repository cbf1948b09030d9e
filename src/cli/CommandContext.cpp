#include "CommandContext.h"

#include "Command.h"
#include "Console.h"
#include "ExitStatus.h"
#include "config/Startup.h"
#include "core/MacAddress.h"
#include "core/PlainText.h"
#include "core/TextEscaping.h"
#include "validation/Validation.h"

#include <QDir>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

struct ContextText
{
    Q_DECLARE_TR_FUNCTIONS(CommandContext)
};

constexpr int DefaultSeconds = 2;
constexpr double MaxSeconds = 3600;
constexpr int MaxRetries = 10;
} // namespace

CommandContext::CommandContext(const Command &command, const QCommandLineParser &parser, Console &console)
    : m_command(command), m_parser(parser), m_console(console), m_arguments(parser.positionalArguments())
{
}

bool CommandContext::IsSet(const QString &option) const
{
    for (const QCommandLineOption &declared : m_command.Options) {
        if (declared.names().contains(option))
            return m_parser.isSet(option);
    }
    return false;
}

QString CommandContext::Value(const QString &option) const
{
    return IsSet(option) ? m_parser.value(option) : QString();
}

int CommandContext::UsageError(const QString &message)
{
    m_console.Err(QStringLiteral("lumiscan-cli: ") + message);
    m_console.Err(ContextText::tr("Aiuto: lumiscan-cli help %1").arg(m_command.Name));
    return ExitUsage;
}

int CommandContext::RuleError(const QString &message)
{
    m_console.Err(
        QStringLiteral("lumiscan-cli: ") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return ExitUsage;
}

bool CommandContext::ReadFamily(qint16 &family)
{
    if (IsSet(QStringLiteral("family"))) {
        const QString text = Value(QStringLiteral("family"));
        if (text != QLatin1String("1") && text != QLatin1String("2")) {
            UsageError(ContextText::tr("--family vuole 1 o 2, non \"%1\"").arg(EscapedText(text)));
            return false;
        }
        family = qint16(text.toInt());
        return true;
    }
    const QString path = ConfigPath(QDir::currentPath());
    Configuration settings;
    if (const ConfigError error = ::ReadFamily(path, settings); error.IsError()) {
        m_console.Err(QStringLiteral("lumiscan-cli: ") + error.Message());
        m_console.Err(ContextText::tr("La famiglia dei dispositivi viene da config.ini nella cartella corrente; senza, "
                                      "indicarla con --family 1|2."));
        return false;
    }
    family = settings.ApplicationType;
    return true;
}

bool CommandContext::ReadSeconds(const QString &option, int &ms, bool allowZero)
{
    if (!IsSet(option))
        return true;
    const QString text = Value(option);
    // A decimal comma too, as Italian keyboards and habits have it.
    static const QRegularExpression number(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    bool ok = number.match(text).hasMatch();
    const double seconds = ok ? QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : 0;
    if (!ok || seconds > MaxSeconds || (!allowZero && seconds <= 0)) {
        UsageError(ContextText::tr("--%1 vuole un numero di secondi da %2 a %3, non \"%4\"")
                       .arg(option, allowZero ? QStringLiteral("0") : SecondsText(1))
                       .arg(MaxSeconds)
                       .arg(EscapedText(text)));
        return false;
    }
    ms = qRound(seconds * 1000);
    return true;
}

bool CommandContext::ReadWait(int &ms)
{
    ms = DefaultSeconds * 1000;
    return ReadSeconds(QStringLiteral("wait"), ms, true);
}

bool CommandContext::ReadBatchSettings(Waits &settings)
{
    settings.TimeoutMs = DefaultSeconds * 1000;
    if (!ReadWait(settings.LookupMs) || !ReadSeconds(QStringLiteral("timeout"), settings.TimeoutMs, false)
        || !ReadSeconds(QStringLiteral("settle"), settings.SettleMs, true))
        return false;
    if (IsSet(QStringLiteral("retries"))) {
        bool ok = false;
        const QString text = Value(QStringLiteral("retries"));
        const int retries = text.toInt(&ok);
        if (!ok || retries < 0 || retries > MaxRetries) {
            UsageError(ContextText::tr("--retries vuole un numero da 0 a %1, non \"%2\"")
                           .arg(MaxRetries)
                           .arg(EscapedText(text)));
            return false;
        }
        settings.Retries = retries;
    }
    return true;
}

bool CommandContext::ReadFormat(OutputFormat &format)
{
    format = OutputFormat::Table;
    if (!IsSet(QStringLiteral("format")) || ParseOutputFormat(Value(QStringLiteral("format")), format))
        return true;
    UsageError(ContextText::tr("--format vuole table, csv o json, non \"%1\"")
                   .arg(EscapedText(Value(QStringLiteral("format")))));
    return false;
}

bool CommandContext::CheckMac(const QString &mac)
{
    if (MacAddress::IsValid(mac))
        return true;
    UsageError(InvalidMacMessage(EscapedText(mac)));
    return false;
}

QStringList CommandContext::AdapterNames()
{
    QStringList names;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &adapter : interfaces) {
        names.append(adapter.name());
        if (adapter.humanReadableName() != adapter.name())
            names.append(adapter.humanReadableName());
    }
    return names;
}

bool CommandContext::ReadAdapter(QString &adapter)
{
    adapter = Value(QStringLiteral("adapter"));
    if (!IsSet(QStringLiteral("adapter")) || AdapterNames().contains(adapter))
        return true;
    UsageError(UnknownAdapterText(adapter));
    return false;
}

QString UnknownAdapterText(const QString &adapter)
{
    return ContextText::tr("scheda di rete sconosciuta: \"%1\" (schede di rete di questo computer: %2)")
        .arg(EscapedText(adapter), CommandContext::AdapterNames().join(QStringLiteral(", ")));
}
