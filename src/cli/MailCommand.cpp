#include "MailCommand.h"

#include "CliSession.h"
#include "CommandContext.h"
#include "Console.h"
#include "ExitStatus.h"
#include "MailFile.h"
#include "SingleChange.h"
#include "config/Startup.h"
#include "core/BoundedRead.h"
#include "core/TextEscaping.h"
#include "core/TextFile.h"
#include "core/TextTable.h"
#include "validation/Validation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

struct MailText
{
    Q_DECLARE_TR_FUNCTIONS(MailCommand)
};

// "?WSMTP" to the device, and its "SMTP%" answer, asked again when it does not come. The settings
// are those the dispatcher stored in the device's record, which is what the mail dialog shows.
std::optional<MailSettings> ReadMail(CliSession &loop, int deviceIndex, const Waits &settings)
{
    const DeviceKey device = loop.Devices().Record(deviceIndex)->Key();
    bool answered = false;
    // Only the device asked, on its own adapter, answers for itself.
    const QMetaObject::Connection heard = QObject::connect(
        &loop.Session(), &DeviceSession::SettingRead, &loop.Session(), [&](Setting setting, int index) {
            answered = answered || (setting == Setting::Mail && loop.Devices().Record(index)->Key() == device);
        });
    for (int attempt = 0; attempt <= settings.Retries && !answered && !loop.LinkFailed(); ++attempt) {
        if (!loop.Session().AskToRead(Setting::Mail, deviceIndex))
            break;
        loop.RunUntil([&] { return answered; }, settings.TimeoutMs);
    }
    QObject::disconnect(heard);
    if (!answered)
        return std::nullopt;
    return loop.Devices().Record(deviceIndex)->Mail;
}

// The device's settings, or false with the exit status and, when it stayed silent, a line saying so.
bool ReadMailOrTell(CommandContext &context, CliSession &loop, int deviceIndex, const Waits &settings,
    MailSettings &mail, int &exitStatus)
{
    const std::optional<MailSettings> read = ReadMail(loop, deviceIndex, settings);
    if (loop.LinkFailed()) {
        exitStatus = ExitNetwork;
        return false;
    }
    if (!read) {
        const DeviceRecord &device = *loop.Devices().Record(deviceIndex);
        context.Io().Err(NoAnswerText(device.Mac, device.AdapterName));
        exitStatus = ExitFailed;
        return false;
    }
    mail = *read;
    return true;
}

int ShowSettings(CommandContext &context, const DeviceRecord &device, const MailSettings &mail, const QString &format)
{
    const QStringList values = MailValues(mail);
    if (format == QLatin1String("ini")) {
        // Read back by mail set, which skips the comment.
        context.Io().Out(WriteMailFile(values, DeviceLabel(device.Mac, device.AdapterName)));
        return ExitDone;
    }
    OutputFormat output = OutputFormat::Table;
    ParseOutputFormat(format, output);
    if (output == OutputFormat::Table) {
        // For people, the password is hidden as the mail dialog hides it.
        TextTable table(
            { QStringLiteral("key"), QStringLiteral("value") }, { MailText::tr("Chiave"), MailText::tr("Valore") });
        table.AddRow({ QStringLiteral("MAC"), device.Mac });
        table.AddRow({ MailText::tr("Scheda di rete"), device.AdapterName });
        for (int i = 0; i < MailKeys().size(); ++i) {
            const bool password = MailKeys().at(i) == QLatin1String("Password");
            table.AddRow(
                { MailKeys().at(i), password ? QString(values.at(i).size(), QLatin1Char('*')) : values.at(i) });
        }
        context.Io().Out(table.ToTable());
        return ExitDone;
    }
    TextTable table(QStringList { QStringLiteral("mac"), QStringLiteral("adapter") } + MailKeys(),
        QStringList { QStringLiteral("MAC"), MailText::tr("Scheda di rete") } + MailKeys());
    table.AddRow(QStringList { device.Mac, device.AdapterName } + values);
    // One device: one JSON object, not an array of one.
    context.Io().Out(output == OutputFormat::Json ? table.JsonObject(0) + QLatin1Char('\n') : table.ToCsv());
    return ExitDone;
}

int RunShow(CommandContext &context)
{
    qint16 family = 0;
    Waits settings;
    const QString format
        = context.IsSet(QStringLiteral("format")) ? context.Value(QStringLiteral("format")) : QStringLiteral("table");
    OutputFormat unused;
    if (format != QLatin1String("ini") && !ParseOutputFormat(format, unused))
        return context.UsageError(
            MailText::tr("--format vuole table, csv, json o ini, non \"%1\"").arg(EscapedText(format)));
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    const QString mac = context.Arguments().at(0);
    if (!context.CheckMac(mac))
        return ExitUsage;

    CliSession loop(family, context.Io());
    int status = ExitDone;
    int index = -1;
    if (!LookUpDevice(context, loop, { mac, adapter }, settings, index, status))
        return status;
    if (const QString question = Settings::QuestionBeforeReading(Setting::Mail, family); !question.isEmpty())
        loop.Notice(question);
    MailSettings mail;
    if (!ReadMailOrTell(context, loop, index, settings, mail, status))
        return status;
    return ShowSettings(context, *loop.Devices().Record(index), mail, format);
}

int RunSet(CommandContext &context)
{
    qint16 family = 0;
    Waits settings;
    QString adapter;
    if (!context.ReadBatchSettings(settings) || !context.ReadAdapter(adapter) || !context.ReadFamily(family))
        return ExitUsage;
    const QString mac = context.Arguments().at(0);
    const bool defaults = context.IsSet(QStringLiteral("defaults"));
    if (defaults == (context.Arguments().size() == 2))
        return context.UsageError(MailText::tr("indicare un FILE di impostazioni oppure --defaults, non entrambi"));
    if (!context.CheckMac(mac))
        return ExitUsage;

    MailFile file;
    if (defaults) {
        // The same defaults the mail dialog's Reset shows, read and checked the same way.
        MailSettings mailDefaults;
        const ConfigError error = LoadMailDefaults(ConfigPath(QDir::currentPath()), family, mailDefaults);
        if (error.IsError())
            return context.RuleError(error.Message());
        const QStringList values = MailValues(mailDefaults);
        for (int i = 0; i < MailKeys().size(); ++i)
            file.Values.insert(MailKeys().at(i), values.at(i));
    } else {
        const QString path = context.Arguments().at(1);
        const QString shownPath = EscapedText(path);
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return context.UsageError(MailText::tr("impossibile leggere %1: %2").arg(shownPath, input.errorString()));
        // Eleven short keys: anything this large is no settings file.
        constexpr qint64 MaxMailFileBytes = 1024 * 1024;
        QByteArray bytes;
        switch (ReadWhole(input, MaxMailFileBytes, bytes)) {
        case ReadResult::TooLarge:
            return context.UsageError(
                MailText::tr("%1 \u00e8 troppo grande per un file di impostazioni").arg(shownPath));
        case ReadResult::Failed:
            return context.UsageError(MailText::tr("impossibile leggere %1: %2").arg(shownPath, input.errorString()));
        case ReadResult::Whole:
            break;
        }
        file = ReadMailFile(bytes);
        if (!file.Errors.isEmpty()) {
            context.Io().Err(QStringLiteral("lumiscan-cli: ") + MailText::tr("%1 non \u00e8 valido:").arg(shownPath));
            for (const QString &error : std::as_const(file.Errors))
                context.Io().Err(QStringLiteral("  ") + error);
            return ExitUsage;
        }
    }
    // Complete settings are checked before anything is sent or even searched.
    if (file.IsComplete()) {
        if (const QString message = CheckMailControlCharacters(file.MergedOver({})); !message.isEmpty())
            return context.RuleError(message);
        if (const std::optional<ValueProblem> problem = CheckMailTexts(MailTextsOf(file.MergedOver({}))))
            return context.RuleError(MailProblemText(*problem));
    }

    CliSession loop(family, context.Io());
    int status = ExitDone;
    int index = -1;
    // The settings carry the mail account's password.
    if (!LookUpDevice(context, loop, { mac, adapter }, settings, index, status, Carries::Secret))
        return status;
    if (const QString question = Settings::QuestionBeforeReading(Setting::Mail, family); !question.isEmpty())
        loop.Notice(question);

    MailSettings current;
    // The keys the file leaves out keep the device's own values, read first as the dialog does.
    if (!file.IsComplete() && !ReadMailOrTell(context, loop, index, settings, current, status))
        return status;
    // The device's own values too: whatever goes out passes the same rules.
    if (const QString message = CheckMailControlCharacters(file.MergedOver(current)); !message.isEmpty())
        return context.RuleError(message);
    const MailSettingsTexts texts = MailTextsOf(file.MergedOver(current));
    if (const std::optional<ValueProblem> problem = CheckMailTexts(texts))
        return context.RuleError(MailProblemText(*problem));

    const DeviceRecord &device = *loop.Devices().Record(index);
    ChangeJob job;
    job.Mac = device.Mac;
    job.AdapterIndex = device.AdapterIndex;
    job.AdapterName = device.AdapterName;
    job.Kind = Setting::Mail;
    job.Mail = texts;
    return RunSingleChange(context, loop, job, settings);
}

// mail set carries the account's password: it hears the whole wait out, and so has nothing to settle.
QList<QCommandLineOption> MailOptions(bool secret)
{
    if (secret)
        return { CommonOptions::Adapter(), CommonOptions::Wait(true), CommonOptions::Timeout(),
            CommonOptions::Retries(), CommonOptions::Family() };
    return { CommonOptions::Adapter(), CommonOptions::Wait(false), CommonOptions::Settle(), CommonOptions::Timeout(),
        CommonOptions::Retries(), CommonOptions::Family() };
}

} // namespace

Command MailShowCommand()
{
    Command command;
    command.Name = QStringLiteral("mail show");
    command.Arguments = QStringLiteral("MAC");
    command.Summary = MailText::tr("mostra le impostazioni e-mail (SMTP) di un dispositivo");
    command.Details = MailText::tr(
        "Chiede al dispositivo le sue impostazioni (\"?WSMTP\") e le scrive con i nomi delle chiavi di config.ini:\n"
        "ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask, SendYes,\n"
        "Authentication, nametoview. Il formato table nasconde la Password, come la finestra; table, csv e json\n"
        "(un oggetto) aggiungono il MAC e la scheda di rete (mac, adapter); ini scrive righe chiave=valore che\n"
        "mail set rilegge identiche, dopo un commento che nomina il dispositivo: un valore che inizia o finisce\n"
        "con spazi o virgolette vi \u00e8 scritto tra virgolette doppie.");
    command.Options = QList<QCommandLineOption> { CommonOptions::Format(QStringLiteral("table|csv|json|ini")) }
        + MailOptions(false);
    command.MinArguments = 1;
    command.MaxArguments = 1;
    command.Run = RunShow;
    return command;
}

Command MailSetCommand()
{
    Command command;
    command.Name = QStringLiteral("mail set");
    command.Arguments = QStringLiteral("MAC [FILE]");
    command.Summary = MailText::tr("invia le impostazioni e-mail (SMTP) a un dispositivo");
    command.Details = MailText::tr(
        "FILE: righe chiave=valore (UTF-8, UTF-16 con BOM o Windows-1252; a capo LF, CRLF o CR) con i nomi delle\n"
        "chiavi di config.ini (vedere mail show); righe vuote, commenti (; o #) e intestazioni [sezione] sono\n"
        "ignorati; un valore non pu\u00f2 contenere caratteri di controllo. Gli spazi attorno a chiavi e valori\n"
        "sono tolti, e cos\u00ec una coppia di virgolette (doppie o semplici) che racchiude il valore: un valore\n"
        "che inizia o finisce con spazi o virgolette va scritto tra virgolette doppie (\"'acc'\" \u00e8 'acc'),\n"
        "come lo scrive mail show --format ini. Le chiavi che il file non indica mantengono i valori del\n"
        "dispositivo, letti prima con \"?WSMTP\"; un valore vuoto svuota l'impostazione. SendYes e\n"
        "Authentication sono attivi quando valgono 1. Con --defaults si inviano i valori predefiniti della\n"
        "famiglia in config.ini (quelli del pulsante Reset). Le impostazioni sono controllate come nella finestra.\n"
        "Contengono la password dell'account: prima di inviare si ascoltano tutte le risposte alla ricerca\n"
        "(--wait), e se la ricerca parte da pi\u00f9 schede di rete si invia solo con --adapter, sulla scheda\n"
        "indicata (senza, stato 1).");
    command.Options = QList<QCommandLineOption> { QCommandLineOption(QStringLiteral("defaults"),
                          MailText::tr("invia i valori predefiniti di config.ini ([mail_1] o [mail_2])")) }
        + MailOptions(true);
    command.MinArguments = 1;
    command.MaxArguments = 2;
    command.Run = RunSet;
    return command;
}
