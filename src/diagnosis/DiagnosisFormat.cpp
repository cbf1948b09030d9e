/*
 * Renders a DiagnosisReport two ways. DiagnosisText builds translatable plain text in blocks:
 * config.ini, UDP port, search, adapter table, firewall and verdicts. DiagnosisJson builds an
 * indented JSON document from the same report. The text side turns enums into phrases through the
 * *Text helpers and lays out label/value blocks with Section and the adapter grid with TextTable.
 * The JSON side uses the *Key helpers for untranslated snake_case codes, and TextOrNull or
 * StateValue so that absent values become null. Both only read the report, and a new report field
 * appears in an output only where a line for it is added.
 */
#include "DiagnosisFormat.h"

#include "DiagnosisVerdicts.h"
#include "core/PlainText.h"
#include "core/TextTable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Label and value pairs under a heading, the values in one column.
class Section
{
public:
    explicit Section(const QString &title) : m_title(title) { }
    void Add(const QString &label, const QString &value) { m_rows.append({ label, value }); }
    // The label column is as wide as the longest label plus two spaces, and every line starts with
    // two more. With labels "File" and "Errori" the width is 6, so each value begins after ten
    // characters.
    QString Text() const
    {
        qsizetype width = 0;
        for (const auto &row : m_rows)
            width = qMax(width, row.first.size());
        QString text = m_title + QLatin1Char('\n');
        for (const auto &row : m_rows) {
            // A value of several lines keeps its column; a control character of a name is shown as "?".
            const QStringList parts = row.second.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < parts.size(); ++i) {
                const QString label = i == 0 ? row.first : QString();
                text += QStringLiteral("  ") + label.leftJustified(width + 2) + TextTable::Printable(parts.at(i));
                // Trims the padding left when a value, or one of its lines, is empty, and any
                // trailing spaces of the value itself, so no line ends in blanks.
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

private:
    QString m_title;
    // Rows keep the order Add was called in; a label may repeat.
    QList<QPair<QString, QString>> m_rows;
};

// The phrase shown after the family number; None and any value outside the enum yield an empty
// string.
QString SourceText(ConfigReport::FamilySource source)
{
    switch (source) {
    case ConfigReport::FamilySource::ConfigFile:
        return QCoreApplication::translate("DiagnosisFormat", "da config.ini");
    case ConfigReport::FamilySource::Option:
        return QCoreApplication::translate("DiagnosisFormat", "da --family");
    case ConfigReport::FamilySource::Running:
        return QCoreApplication::translate("DiagnosisFormat", "letta da config.ini all'avvio");
    case ConfigReport::FamilySource::None:
        break;
    }
    return QString();
}

// Untranslated codes for the JSON field family_source; the empty string for None becomes null
// through TextOrNull.
QString SourceKey(ConfigReport::FamilySource source)
{
    switch (source) {
    case ConfigReport::FamilySource::ConfigFile:
        return QStringLiteral("config.ini");
    case ConfigReport::FamilySource::Option:
        return QStringLiteral("--family");
    case ConfigReport::FamilySource::Running:
        return QStringLiteral("start-up");
    case ConfigReport::FamilySource::None:
        break;
    }
    return QString();
}

// The untranslated reason code written for each ignored line in JSON; a value outside the enum
// gives an empty string.
QString ReasonKey(IgnoredKey::Reason reason)
{
    switch (reason) {
    case IgnoredKey::Reason::UnknownSection:
        return QStringLiteral("unknown_section");
    case IgnoredKey::Reason::UnknownKey:
        return QStringLiteral("unknown_key");
    case IgnoredKey::Reason::RepeatedKey:
        return QStringLiteral("repeated_key");
    case IgnoredKey::Reason::RepeatedSection:
        return QStringLiteral("repeated_section");
    case IgnoredKey::Reason::OutsideSection:
        return QStringLiteral("outside_section");
    case IgnoredKey::Reason::NoEquals:
        return QStringLiteral("no_equals");
    }
    return QString();
}

// Code for not_searched_reason; None gives an empty string, which TextOrNull turns into null.
QString SkipKey(AdapterReport::Skip skip)
{
    switch (skip) {
    case AdapterReport::Skip::Loopback:
        return QStringLiteral("loopback");
    case AdapterReport::Skip::Down:
        return QStringLiteral("down");
    case AdapterReport::Skip::NotRunning:
        return QStringLiteral("not_running");
    case AdapterReport::Skip::NoBroadcast:
        return QStringLiteral("no_broadcast");
    case AdapterReport::Skip::None:
        break;
    }
    return QString();
}

// The first matching condition wins, in this order. An adapter that is loopback and down reads as
// loopback, and point-to-point is shown only for one that is up and running.
QString StateText(const AdapterReport &adapter)
{
    if (adapter.Loopback)
        return QCoreApplication::translate("DiagnosisFormat", "loopback");
    if (!adapter.Up)
        return QCoreApplication::translate("DiagnosisFormat", "disattivata");
    if (!adapter.Running)
        return QCoreApplication::translate("DiagnosisFormat", "non collegata");
    if (adapter.PointToPoint)
        return QCoreApplication::translate("DiagnosisFormat", "attiva, punto-punto");
    return QCoreApplication::translate("DiagnosisFormat", "attiva");
}

// The adapter's own skip reason comes first. After that the search as a whole decides: when it was
// not attempted every remaining adapter reads as not sent for the busy port, and an unscoped send
// reads as routed by the system. Only a scoped search reports each adapter's own Sent or
// SendError.
QString SearchText(const DiagnosisReport &report, const AdapterReport &adapter)
{
    switch (adapter.SkipReason) {
    case AdapterReport::Skip::Loopback:
        return QCoreApplication::translate("DiagnosisFormat", "non cercata: loopback");
    case AdapterReport::Skip::Down:
        return QCoreApplication::translate("DiagnosisFormat", "non cercata: disattivata");
    case AdapterReport::Skip::NotRunning:
        return QCoreApplication::translate("DiagnosisFormat", "non cercata: non collegata");
    case AdapterReport::Skip::NoBroadcast:
        return QCoreApplication::translate("DiagnosisFormat", "non cercata: non trasmette broadcast");
    case AdapterReport::Skip::None:
        break;
    }
    if (!report.Search.Attempted)
        return QCoreApplication::translate("DiagnosisFormat", "non inviata: porta occupata");
    if (!report.Search.Scoped)
        return QCoreApplication::translate("DiagnosisFormat", "instradata dal sistema");
    if (adapter.Sent)
        return QCoreApplication::translate("DiagnosisFormat", "partita");
    return QCoreApplication::translate("DiagnosisFormat", "non partita: %1").arg(adapter.SendError);
}

// Translates the three profile names known here; any other name is shown as it is, and an empty
// one as "-".
QString ProfileText(const QString &profile)
{
    if (profile == QLatin1String("Public"))
        return QCoreApplication::translate("DiagnosisFormat", "Pubblica");
    if (profile == QLatin1String("Private"))
        return QCoreApplication::translate("DiagnosisFormat", "Privata");
    if (profile == QLatin1String("DomainAuthenticated"))
        return QCoreApplication::translate("DiagnosisFormat", "Dominio");
    return profile.isEmpty() ? QStringLiteral("-") : profile;
}

// Builds the text in layers: program with PID when the program is known, PID alone when only a
// non-zero PID is known, otherwise unknown. Then the user and the note, each only when non-empty,
// wrap what came before. Example: program known, PID 42, user set, no note gives "program (PID
// 42), dell'utente user".
QString HolderText(const DiagnosisReport &report)
{
    const PortHolder &holder = report.Port.Holder;
    QString text;
    if (!holder.Program.isEmpty())
        text = QCoreApplication::translate("DiagnosisFormat", "%1 (PID %2)").arg(holder.Program).arg(holder.Pid);
    else if (holder.Pid != 0)
        text = QCoreApplication::translate("DiagnosisFormat", "PID %1").arg(holder.Pid);
    else
        text = QCoreApplication::translate("DiagnosisFormat", "sconosciuto");
    if (!holder.User.isEmpty())
        text = QCoreApplication::translate("DiagnosisFormat", "%1, dell'utente %2").arg(text, holder.User);
    if (!holder.Note.isEmpty())
        text = QCoreApplication::translate("DiagnosisFormat", "%1: %2").arg(text, holder.Note);
    return text;
}

// Presence is judged before the enabled state. A missing or unknown rule never shows whether it is
// enabled, and Detail is shown when presence is unknown or when Enabled is neither Yes nor No.
QString RuleStateText(const FirewallRule &rule)
{
    QString text;
    if (rule.Present == FirewallRule::State::No)
        text = QCoreApplication::translate("DiagnosisFormat", "mancante");
    else if (rule.Present == FirewallRule::State::Unknown)
        text = QCoreApplication::translate("DiagnosisFormat", "sconosciuta: %1").arg(rule.Detail);
    else if (rule.Enabled == FirewallRule::State::Yes)
        text = QCoreApplication::translate("DiagnosisFormat", "presente, attiva");
    else if (rule.Enabled == FirewallRule::State::No)
        text = QCoreApplication::translate("DiagnosisFormat", "presente, disattivata");
    else
        text = QCoreApplication::translate("DiagnosisFormat", "presente: %1").arg(rule.Detail);
    // Wraps whichever state text was chosen, so the rule of this program is marked in every state.
    if (rule.ThisProgram)
        text = QCoreApplication::translate("DiagnosisFormat", "%1 (la regola di questo programma)").arg(text);
    return text;
}

// Shows the command line, quoting only the arguments that contain a space. A non-empty Error
// replaces the exit status, so the exit code is not shown then.
QString CommandText(const SystemCommand &command)
{
    QStringList words { command.Program };
    for (const QString &argument : command.Arguments)
        words.append(argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    const QString line = words.join(QLatin1Char(' '));
    if (!command.Error.isEmpty())
        return QCoreApplication::translate("DiagnosisFormat", "%1: %2").arg(line, command.Error);
    return QCoreApplication::translate("DiagnosisFormat", "%1: stato di uscita %2").arg(line).arg(command.ExitCode);
}

QString LevelText(Verdict::Level level)
{
    switch (level) {
    case Verdict::Level::Problem:
        return QCoreApplication::translate("DiagnosisFormat", "PROBLEMA");
    case Verdict::Level::Note:
        return QCoreApplication::translate("DiagnosisFormat", "Nota");
    case Verdict::Level::Ok:
        return QCoreApplication::translate("DiagnosisFormat", "OK");
    }
    return QString();
}

// The untranslated counterpart of LevelText, written as each verdict's level in JSON.
QString LevelKey(Verdict::Level level)
{
    switch (level) {
    case Verdict::Level::Problem:
        return QStringLiteral("problem");
    case Verdict::Level::Note:
        return QStringLiteral("note");
    case Verdict::Level::Ok:
        return QStringLiteral("ok");
    }
    return QString();
}

// Empty text becomes JSON null, so every optional string in the JSON is either null or non-empty.
QJsonValue TextOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Unknown becomes null; Yes and No become true and false.
QJsonValue StateValue(FirewallRule::State state)
{
    return state == FirewallRule::State::Unknown ? QJsonValue() : QJsonValue(state == FirewallRule::State::Yes);
}

} // namespace

QString AddressText(const AdapterSubnet &address)
{
    return address.Address.toString() + QLatin1Char('/') + QString::number(address.PrefixLength);
}

// The blocks come in a fixed order, each followed by a blank line. The adapter table and the
// verdicts are written directly rather than through Section.
QString DiagnosisText(const DiagnosisReport &report)
{
    QString text = QCoreApplication::translate("DiagnosisFormat", "Diagnosi di rete di %1 %2")
                       .arg(report.Program, report.Version)
        + QStringLiteral("\n\n");

    const ConfigReport &config = report.Config;
    Section configSection(QStringLiteral("config.ini"));
    configSection.Add(QCoreApplication::translate("DiagnosisFormat", "File"),
        config.Found ? config.Path
                     : QCoreApplication::translate("DiagnosisFormat", "%1 (non trovato)").arg(config.Path));
    // Family 0 is shown as none; otherwise the number is followed by where it came from, through
    // SourceText.
    configSection.Add(QCoreApplication::translate("DiagnosisFormat", "Famiglia in uso"),
        config.Family == 0
            ? QCoreApplication::translate("DiagnosisFormat", "nessuna: si contano le risposte di entrambe")
            : QCoreApplication::translate("DiagnosisFormat", "%1, %2")
                  .arg(config.Family)
                  .arg(SourceText(config.Source)));
    // The file's own Type is added only when the file exists, names a family, and the family in
    // force came from elsewhere, so an override is shown next to what the file says.
    if (config.Found && config.FileFamily != 0 && config.Source != ConfigReport::FamilySource::ConfigFile)
        configSection.Add(
            QCoreApplication::translate("DiagnosisFormat", "Type nel file"), QString::number(config.FileFamily));
    QStringList errors;
    if (config.Found && !config.Error.isEmpty())
        errors.append(config.Error);
    // Only one mail problem is listed: missing keys take precedence, and MailError is shown only
    // when no key is missing.
    if (config.Found && !config.MissingMailKeys.isEmpty())
        errors.append(QCoreApplication::translate("DiagnosisFormat", "chiavi mancanti: %1")
                          .arg(config.MissingMailKeys.join(QStringLiteral(", "))));
    else if (config.Found && !config.MailError.isEmpty())
        errors.append(config.MailError);
    // The error and ignored-line rows appear only when the file was found; for a missing file the
    // block holds just the path and the family.
    if (config.Found)
        configSection.Add(QCoreApplication::translate("DiagnosisFormat", "Errori"),
            errors.isEmpty() ? QCoreApplication::translate("DiagnosisFormat", "nessuno")
                             : errors.join(QLatin1Char('\n')));
    QStringList ignored;
    for (const IgnoredKey &key : config.Ignored)
        ignored.append(IgnoredKeyText(key));
    if (config.Found)
        configSection.Add(QCoreApplication::translate("DiagnosisFormat", "Righe ignorate"),
            ignored.isEmpty() ? QCoreApplication::translate("DiagnosisFormat", "nessuna")
                              : ignored.join(QLatin1Char('\n')));
    text += configSection.Text() + QLatin1Char('\n');

    const PortReport &port = report.Port;
    Section portSection(QCoreApplication::translate("DiagnosisFormat", "Porta UDP %1").arg(port.Number));
    // ThisProgram is checked before Free. A port held by another program gets two rows, the bind
    // error and the holder, while this program's own use shows the holder inline.
    if (port.ThisProgram)
        portSection.Add(QCoreApplication::translate("DiagnosisFormat", "Stato"),
            QCoreApplication::translate("DiagnosisFormat", "usata da questo programma, %1").arg(HolderText(report)));
    else if (port.Free)
        portSection.Add(QCoreApplication::translate("DiagnosisFormat", "Stato"),
            QCoreApplication::translate("DiagnosisFormat", "libera"));
    else {
        portSection.Add(QCoreApplication::translate("DiagnosisFormat", "Stato"),
            QCoreApplication::translate("DiagnosisFormat", "occupata: %1").arg(port.Error));
        portSection.Add(QCoreApplication::translate("DiagnosisFormat", "Programma"), HolderText(report));
    }
    text += portSection.Text() + QLatin1Char('\n');

    const SearchReport &search = report.Search;
    Section searchSection(QCoreApplication::translate("DiagnosisFormat", "Ricerca"));
    // Three exclusive states: not attempted, attempted but not sent with its error, and sent,
    // either from each searched adapter or as the system routes it.
    if (!search.Attempted)
        searchSection.Add(QCoreApplication::translate("DiagnosisFormat", "Inviata"),
            QCoreApplication::translate("DiagnosisFormat", "no: senza la porta nessuna risposta pu\u00f2 arrivare"));
    else if (!search.Sent)
        searchSection.Add(QCoreApplication::translate("DiagnosisFormat", "Inviata"),
            QCoreApplication::translate("DiagnosisFormat", "no: %1").arg(search.Error));
    else
        searchSection.Add(QCoreApplication::translate("DiagnosisFormat", "Inviata"),
            search.Scoped ? QCoreApplication::translate("DiagnosisFormat", "s\u00ec, da ogni scheda cercata")
                          : QCoreApplication::translate("DiagnosisFormat", "s\u00ec, come la instrada il sistema"));
    // Wait time and answer counts are shown for every attempted search, even one whose send
    // failed.
    if (search.Attempted) {
        searchSection.Add(QCoreApplication::translate("DiagnosisFormat", "Attesa"),
            QCoreApplication::translate("DiagnosisFormat", "%1 s").arg(SecondsText(search.WaitMs)));
        searchSection.Add(QCoreApplication::translate("DiagnosisFormat", "Risposte"),
            QCoreApplication::translate("DiagnosisFormat", "%1 (dispositivi diversi: %2)")
                .arg(report.TotalAnswers())
                .arg(report.TotalDevices()));
    }
    text += searchSection.Text() + QLatin1Char('\n');

    const bool bothFamilies = config.Family == 0;
    const bool linux = report.System.Platform == QLatin1String("linux");
    const bool windows = report.System.Platform == QLatin1String("windows");
    // keys and headers are parallel lists. Every column added to one must be added to the other at
    // the same place, and each row's cells below must be appended in the same order, or values
    // land under the wrong header.
    QStringList keys = { QStringLiteral("name"), QStringLiteral("state"), QStringLiteral("addresses"),
        QStringLiteral("search"), QStringLiteral("answers"), QStringLiteral("devices") };
    QStringList headers = { QCoreApplication::translate("DiagnosisFormat", "Scheda"),
        QCoreApplication::translate("DiagnosisFormat", "Stato"),
        QCoreApplication::translate("DiagnosisFormat", "Indirizzi IPv4"),
        QCoreApplication::translate("DiagnosisFormat", "Ricerca"),
        QCoreApplication::translate("DiagnosisFormat", "Risposte"),
        QCoreApplication::translate("DiagnosisFormat", "Dispositivi") };
    // With no family in force, answers get one column per family; with one in force, a single
    // column counts the answers of the other family.
    if (bothFamilies) {
        keys << QStringLiteral("family1") << QStringLiteral("family2");
        headers << QCoreApplication::translate("DiagnosisFormat", "Famiglia 1")
                << QCoreApplication::translate("DiagnosisFormat", "Famiglia 2");
    } else {
        keys << QStringLiteral("other_family");
        headers << QCoreApplication::translate("DiagnosisFormat", "Altra famiglia");
    }
    keys << QStringLiteral("not_replies");
    headers << QCoreApplication::translate("DiagnosisFormat", "Non risposte");
    if (linux) {
        keys << QStringLiteral("rp_filter");
        headers << QStringLiteral("rp_filter");
    }
    if (windows) {
        keys << QStringLiteral("profile");
        headers << QCoreApplication::translate("DiagnosisFormat", "Profilo di rete");
    }
    TextTable table(keys, headers);
    for (const AdapterReport &adapter : report.Adapters) {
        QStringList addresses;
        for (const AdapterSubnet &address : adapter.Addresses)
            addresses.append(AddressText(address));
        QStringList cells = { adapter.Name, StateText(adapter),
            addresses.isEmpty() ? QCoreApplication::translate("DiagnosisFormat", "nessuno")
                                : addresses.join(QStringLiteral(", ")),
            SearchText(report, adapter), QString::number(adapter.Answers), QString::number(adapter.Devices) };
        if (bothFamilies)
            cells << QString::number(adapter.Family1Answers) << QString::number(adapter.Family2Answers);
        else
            cells << QString::number(adapter.OtherFamily);
        cells << QString::number(adapter.NotReplies);
        // A negative RpFilter is shown as "-", in step with the null written in JSON.
        if (linux)
            cells << (adapter.RpFilter < 0 ? QStringLiteral("-") : QString::number(adapter.RpFilter));
        if (windows)
            cells << ProfileText(adapter.NetworkProfile);
        table.AddRow(cells);
    }
    text += QCoreApplication::translate("DiagnosisFormat", "Schede di rete") + QLatin1Char('\n');
    // Each table line is indented by two spaces to sit under the heading; SkipEmptyParts drops
    // empty lines, such as one after a final newline.
    const QStringList tableLines = table.ToTable().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : tableLines)
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    // Written only when some answers could not be tied to any adapter.
    if (report.UnattributedAnswers > 0)
        text += QStringLiteral("  ")
            + QCoreApplication::translate(
                "DiagnosisFormat", "Risposte arrivate su una scheda che il sistema non ha indicato: %1")
                  .arg(report.UnattributedAnswers)
            + QLatin1Char('\n');
    text += QLatin1Char('\n');

    const SystemReport &system = report.System;
    // Windows gets the rules, the firewall state per profile, any profile error and the commands
    // run. Linux gets only the local firewall, or the note on why it is unknown. Other platforms
    // get no firewall block.
    if (windows) {
        Section firewall(QCoreApplication::translate("DiagnosisFormat", "Windows Firewall"));
        for (const FirewallRule &rule : system.Rules)
            firewall.Add(QCoreApplication::translate("DiagnosisFormat", "Regola \u00ab%1\u00bb").arg(rule.Name),
                RuleStateText(rule));
        QStringList profiles;
        for (const auto &profile : system.FirewallProfiles)
            profiles.append(QCoreApplication::translate("DiagnosisFormat", "%1: %2")
                                .arg(profile.first,
                                    profile.second ? QCoreApplication::translate("DiagnosisFormat", "attivo")
                                                   : QCoreApplication::translate("DiagnosisFormat", "spento")));
        if (!profiles.isEmpty())
            firewall.Add(QCoreApplication::translate("DiagnosisFormat", "Firewall per profilo"),
                profiles.join(QStringLiteral(", ")));
        if (!system.ProfilesError.isEmpty())
            firewall.Add(QCoreApplication::translate("DiagnosisFormat", "Profili di rete"),
                QCoreApplication::translate("DiagnosisFormat", "sconosciuti: %1").arg(system.ProfilesError));
        QStringList commands;
        for (const SystemCommand &command : system.Commands)
            commands.append(CommandText(command));
        if (!commands.isEmpty())
            firewall.Add(QCoreApplication::translate("DiagnosisFormat", "Comandi"), commands.join(QLatin1Char('\n')));
        text += firewall.Text() + QLatin1Char('\n');
    } else if (linux) {
        Section firewall(QCoreApplication::translate("DiagnosisFormat", "Firewall"));
        firewall.Add(QCoreApplication::translate("DiagnosisFormat", "Firewall locale"),
            system.LocalFirewall.isEmpty()
                ? QCoreApplication::translate("DiagnosisFormat", "sconosciuto: %1").arg(system.LocalFirewallNote)
                : QCoreApplication::translate("DiagnosisFormat", "%1 attivo").arg(system.LocalFirewall));
        text += firewall.Text() + QLatin1Char('\n');
    }

    text += QCoreApplication::translate("DiagnosisFormat", "Esito") + QLatin1Char('\n');
    for (const Verdict &verdict : report.Verdicts)
        text += QStringLiteral("  ")
            + QCoreApplication::translate("DiagnosisFormat", "%1: %2").arg(LevelText(verdict.Severity), verdict.Text)
            + QLatin1Char('\n');
    // An empty verdict list still prints a line, so the heading is never left bare.
    if (report.Verdicts.isEmpty())
        text += QStringLiteral("  ") + QCoreApplication::translate("DiagnosisFormat", "Nessun problema trovato.")
            + QLatin1Char('\n');
    return text;
}

// Unlike the text, every part is written whatever the platform and whether or not the file was
// found. Values that the text hides or replaces with words are written raw or as null.
QString DiagnosisJson(const DiagnosisReport &report)
{
    const ConfigReport &config = report.Config;
    QJsonArray ignored;
    for (const IgnoredKey &key : config.Ignored)
        ignored.append(QJsonObject { { QStringLiteral("line"), key.Line }, { QStringLiteral("section"), key.Section },
            { QStringLiteral("key"), key.Key }, { QStringLiteral("reason"), ReasonKey(key.Why) } });
    const QJsonObject configObject {
        { QStringLiteral("path"), config.Path },
        { QStringLiteral("found"), config.Found },
        { QStringLiteral("family"), config.Family == 0 ? QJsonValue() : QJsonValue(config.Family) },
        { QStringLiteral("family_source"), TextOrNull(SourceKey(config.Source)) },
        { QStringLiteral("file_family"), config.FileFamily == 0 ? QJsonValue() : QJsonValue(config.FileFamily) },
        { QStringLiteral("error"), TextOrNull(config.Error) },
        { QStringLiteral("mail_error"), TextOrNull(config.MailError) },
        { QStringLiteral("missing_mail_keys"), QJsonArray::fromStringList(config.MissingMailKeys) },
        { QStringLiteral("ignored"), ignored },
    };

    const PortReport &port = report.Port;
    QJsonValue holder;
    // holder stays null when the port is free; otherwise it is an object whose absent parts, a PID
    // of 0 or empty strings, are null.
    if (!port.Free)
        holder = QJsonObject {
            { QStringLiteral("pid"), port.Holder.Pid == 0 ? QJsonValue() : QJsonValue(port.Holder.Pid) },
            { QStringLiteral("program"), TextOrNull(port.Holder.Program) },
            { QStringLiteral("user"), TextOrNull(port.Holder.User) },
            { QStringLiteral("note"), TextOrNull(port.Holder.Note) },
        };
    const QJsonObject portObject {
        { QStringLiteral("number"), port.Number },
        { QStringLiteral("free"), port.Free },
        { QStringLiteral("this_program"), port.ThisProgram },
        { QStringLiteral("holder"), holder },
        { QStringLiteral("error"), TextOrNull(port.Error) },
    };

    const SearchReport &search = report.Search;
    const QJsonObject searchObject {
        { QStringLiteral("attempted"), search.Attempted },
        { QStringLiteral("sent"), search.Sent },
        { QStringLiteral("scoped"), search.Scoped },
        { QStringLiteral("error"), TextOrNull(search.Error) },
        { QStringLiteral("wait_ms"), search.WaitMs },
        { QStringLiteral("answers"), report.TotalAnswers() },
        { QStringLiteral("devices"), report.TotalDevices() },
    };

    QJsonArray adapters;
    for (const AdapterReport &adapter : report.Adapters) {
        QJsonArray addresses;
        for (const AdapterSubnet &address : adapter.Addresses)
            addresses.append(AddressText(address));
        // Each adapter's object carries every field of its report, including Index, Datagrams and
        // OtherFamilyDevices, which the text table leaves out.
        adapters.append(QJsonObject {
            { QStringLiteral("name"), adapter.Name },
            { QStringLiteral("index"), adapter.Index },
            { QStringLiteral("up"), adapter.Up },
            { QStringLiteral("running"), adapter.Running },
            { QStringLiteral("loopback"), adapter.Loopback },
            { QStringLiteral("point_to_point"), adapter.PointToPoint },
            { QStringLiteral("addresses"), addresses },
            { QStringLiteral("searched"), adapter.Searched },
            { QStringLiteral("not_searched_reason"), TextOrNull(SkipKey(adapter.SkipReason)) },
            { QStringLiteral("sent"), adapter.Sent },
            { QStringLiteral("send_error"), TextOrNull(adapter.SendError) },
            { QStringLiteral("datagrams"), adapter.Datagrams },
            { QStringLiteral("answers"), adapter.Answers },
            { QStringLiteral("devices"), adapter.Devices },
            { QStringLiteral("answers_by_family"),
                QJsonObject { { QStringLiteral("1"), adapter.Family1Answers },
                    { QStringLiteral("2"), adapter.Family2Answers } } },
            { QStringLiteral("other_family"), adapter.OtherFamily },
            { QStringLiteral("other_family_devices"), adapter.OtherFamilyDevices },
            { QStringLiteral("not_replies"), adapter.NotReplies },
            { QStringLiteral("rp_filter"), adapter.RpFilter < 0 ? QJsonValue() : QJsonValue(adapter.RpFilter) },
            { QStringLiteral("network_profile"), TextOrNull(adapter.NetworkProfile) },
        });
    }

    const SystemReport &system = report.System;
    QJsonArray rules;
    // Present and Enabled go through StateValue, so an unknown state is null rather than false.
    for (const FirewallRule &rule : system.Rules)
        rules.append(
            QJsonObject { { QStringLiteral("name"), rule.Name }, { QStringLiteral("this_program"), rule.ThisProgram },
                { QStringLiteral("present"), StateValue(rule.Present) },
                { QStringLiteral("enabled"), StateValue(rule.Enabled) },
                { QStringLiteral("detail"), TextOrNull(rule.Detail) } });
    QJsonArray profiles;
    for (const auto &profile : system.FirewallProfiles)
        profiles.append(
            QJsonObject { { QStringLiteral("name"), profile.first }, { QStringLiteral("enabled"), profile.second } });
    QJsonArray commands;
    // exit_code is written only when Error is empty and error only when it is not, so exactly one
    // of the two is non-null.
    for (const SystemCommand &command : system.Commands)
        commands.append(QJsonObject { { QStringLiteral("program"), command.Program },
            { QStringLiteral("arguments"), QJsonArray::fromStringList(command.Arguments) },
            { QStringLiteral("exit_code"), command.Error.isEmpty() ? QJsonValue(command.ExitCode) : QJsonValue() },
            { QStringLiteral("error"), TextOrNull(command.Error) } });
    const QJsonObject firewallObject {
        { QStringLiteral("platform"), TextOrNull(system.Platform) },
        { QStringLiteral("rules"), rules },
        { QStringLiteral("profiles"), profiles },
        { QStringLiteral("profiles_error"), TextOrNull(system.ProfilesError) },
        { QStringLiteral("local_firewall"), TextOrNull(system.LocalFirewall) },
        { QStringLiteral("local_firewall_note"), TextOrNull(system.LocalFirewallNote) },
        { QStringLiteral("commands"), commands },
    };

    QJsonArray verdicts;
    for (const Verdict &verdict : report.Verdicts)
        verdicts.append(QJsonObject { { QStringLiteral("level"), LevelKey(verdict.Severity) },
            { QStringLiteral("code"), verdict.Code }, { QStringLiteral("text"), verdict.Text } });

    const QJsonObject root {
        { QStringLiteral("program"), report.Program },
        { QStringLiteral("version"), report.Version },
        { QStringLiteral("config"), configObject },
        { QStringLiteral("port"), portObject },
        { QStringLiteral("search"), searchObject },
        { QStringLiteral("adapters"), adapters },
        { QStringLiteral("unattributed_answers"), report.UnattributedAnswers },
        { QStringLiteral("firewall"), firewallObject },
        { QStringLiteral("verdicts"), verdicts },
    };
    // toJson yields UTF-8 bytes, which are decoded back into a QString for the caller.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
