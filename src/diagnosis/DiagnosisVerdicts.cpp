/*
 * Turns a filled DiagnosisReport into its ordered closing verdicts. DiagnosisVerdicts runs the
 * config checks, then the port check, then the adapter and firewall checks only when a search was
 * attempted, all appending to one Verdicts collector, so the list keeps that order. Later steps
 * read what earlier ones found: AdapterVerdicts scans the collector for "other_family" before
 * adding "no_answers", and the closing "ok" line needs no Problem anywhere and at least one
 * answer. Each text goes through QCoreApplication::translate in the "DiagnosisVerdicts" context
 * and carries a stable code. IgnoredKeyText and DiagnosisVerdicts are the two functions outside
 * the anonymous namespace.
 */
#include "DiagnosisVerdicts.h"

#include "WindowsFirewallText.h"
#include "core/PlainText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Collects verdicts in the order they are added; codes come in as C strings and are stored as
// Latin-1 QStrings, so callers pass plain literals.
class Verdicts
{
public:
    void Problem(const char *code, const QString &text) { Add(Verdict::Level::Problem, code, text); }
    void Note(const char *code, const QString &text) { Add(Verdict::Level::Note, code, text); }
    void Ok(const char *code, const QString &text) { Add(Verdict::Level::Ok, code, text); }
    void Add(Verdict::Level level, const char *code, const QString &text)
    {
        m_list.append({ level, QLatin1String(code), text });
    }
    bool AnyProblem() const
    {
        for (const Verdict &verdict : m_list) {
            if (verdict.Severity == Verdict::Level::Problem)
                return true;
        }
        return false;
    }
    // Returned by value: the scan at the end of AdapterVerdicts sees every verdict added up to
    // that moment, and later additions do not touch that list.
    QList<Verdict> List() const { return m_list; }

private:
    QList<Verdict> m_list;
};

// Reads only report.Config. A missing file is a Note when the family came from --family, because
// lumiscan-cli can run then, and a Problem otherwise; a file that was found but gave an error is
// always a Problem.
void ConfigVerdicts(const DiagnosisReport &report, Verdicts &verdicts)
{
    const ConfigReport &config = report.Config;
    // The folder is derived from the path even when the file is absent, so the message says where
    // to copy the example.
    const QString folder = QFileInfo(config.Path).absolutePath();
    if (!config.Found) {
        if (config.Source == ConfigReport::FamilySource::Option)
            verdicts.Note("config_missing",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "config.ini non c'\u00e8 in %1: lumiscan-cli funziona con --family, ma Lumiscan (la finestra) non "
                    "parte senza. Copiarvi il config.ini di esempio.")
                    .arg(folder));
        else
            verdicts.Problem("config_missing",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "config.ini non c'\u00e8 in %1: Lumiscan non parte senza. Copiarvi il config.ini di esempio e "
                    "scrivere nella sezione [application] Type=1 o Type=2, secondo la famiglia dei dispositivi.")
                    .arg(folder));
    } else if (!config.Error.isEmpty()) {
        verdicts.Problem("config_error",
            QCoreApplication::translate("DiagnosisVerdicts",
                "config.ini non \u00e8 valido (\u00ab%1\u00bb): Lumiscan non parte cos\u00ec. Nella sezione "
                "[application] scrivere Type=1 o Type=2, secondo la famiglia dei dispositivi.")
                .arg(config.Error));
    }
    // The message names [mail_N] with N taken from the option when --family set the family,
    // otherwise from the file's Type: a file with Type=1 run with --family 2 gives "[mail_2]".
    const int mailFamily = config.Source == ConfigReport::FamilySource::Option ? config.Family : config.FileFamily;
    // At most one config_mail verdict: MailError is looked at only when no key is missing, and
    // neither is looked at when the file was not found.
    if (config.Found && !config.MissingMailKeys.isEmpty()) {
        verdicts.Problem("config_mail",
            QCoreApplication::translate("DiagnosisVerdicts",
                "In config.ini la sezione [mail_%1] non ha %2: Lumiscan non parte. Aggiungere le chiavi mancanti "
                "come nel config.ini di esempio.")
                .arg(mailFamily)
                .arg(config.MissingMailKeys.join(QStringLiteral(", "))));
    } else if (config.Found && !config.MailError.isEmpty()) {
        verdicts.Problem("config_mail",
            QCoreApplication::translate("DiagnosisVerdicts",
                "In config.ini un valore della sezione [mail_%1] non \u00e8 accettato (\u00ab%2\u00bb): Lumiscan non "
                "parte. Correggerlo come spiega il config.ini di esempio.")
                .arg(mailFamily)
                .arg(config.MailError));
    }
    // All ignored lines go into a single Note, each formatted by IgnoredKeyText and joined with ";
    // ", in the order they are stored.
    if (!config.Ignored.isEmpty()) {
        QStringList lines;
        for (const IgnoredKey &ignored : config.Ignored)
            lines.append(IgnoredKeyText(ignored));
        verdicts.Note("config_ignored",
            QCoreApplication::translate("DiagnosisVerdicts",
                "config.ini ha righe che Lumiscan non legge: %1. Controllare che non siano errori di battitura.")
                .arg(lines.join(QStringLiteral("; "))));
    }
    // Judged only when both families are known (non-zero) and differ. Running gives the restart
    // note, Option gives the note that the window keeps the file's family, and ConfigFile or None
    // add nothing here.
    if (config.FileFamily != 0 && config.Family != 0 && config.FileFamily != config.Family) {
        if (config.Source == ConfigReport::FamilySource::Running)
            verdicts.Note("config_changed",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "config.ini ora dice Type=%1, ma Lumiscan \u00e8 partito con la famiglia %2: riavviare Lumiscan "
                    "per usare la famiglia %1.")
                    .arg(config.FileFamily)
                    .arg(config.Family));
        else if (config.Source == ConfigReport::FamilySource::Option)
            verdicts.Note("family_option",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "--family %1 prevale su config.ini, che dice Type=%2: Lumiscan (la finestra) cerca la famiglia %2.")
                    .arg(config.Family)
                    .arg(config.FileFamily));
    }
}

// Adds nothing when the port was free or held by this same program. Otherwise exactly one
// port_taken Problem, whose wording follows what is known of the holder: its program name with
// PID, else a non-zero PID with the Note, else the Note, or the bind error when the Note is empty.
void PortVerdict(const DiagnosisReport &report, Verdicts &verdicts)
{
    const PortReport &port = report.Port;
    if (port.Free || port.ThisProgram)
        return;
    const PortHolder &holder = port.Holder;
    if (!holder.Program.isEmpty())
        verdicts.Problem("port_taken",
            QCoreApplication::translate("DiagnosisVerdicts",
                "La porta UDP %1 \u00e8 occupata da %2 (PID %3): chiudere quel programma (un'altra copia di Lumiscan o "
                "di lumiscan-cli?) e ripetere la diagnosi.")
                .arg(port.Number)
                .arg(holder.Program)
                .arg(holder.Pid));
    else if (holder.Pid != 0)
        verdicts.Problem("port_taken",
            QCoreApplication::translate("DiagnosisVerdicts",
                "La porta UDP %1 \u00e8 occupata dal processo con PID %2 (%3): chiuderlo e ripetere la diagnosi.")
                .arg(port.Number)
                .arg(holder.Pid)
                .arg(holder.Note));
    else
        verdicts.Problem("port_taken",
            QCoreApplication::translate("DiagnosisVerdicts",
                "La porta UDP %1 \u00e8 occupata da un altro programma (%2): chiudere le altre copie di Lumiscan e di "
                "lumiscan-cli e ripetere la diagnosi.")
                .arg(port.Number)
                .arg(holder.Note.isEmpty() ? port.Error : holder.Note));
}

// The remedy phrase for switching to a family: the command-line option when --family chose it,
// otherwise editing Type in the config file at config.Path and restarting.
QString FamilyFix(const ConfigReport &config, int family)
{
    if (config.Source == ConfigReport::FamilySource::Option)
        return QCoreApplication::translate("DiagnosisVerdicts", "usare --family %1").arg(family);
    return QCoreApplication::translate(
        "DiagnosisVerdicts", "scrivere Type=%1 nella sezione [application] di %2 e riavviare Lumiscan")
        .arg(family)
        .arg(config.Path);
}

// One pass over the adapters adds the per-adapter checks in a fixed order, and hints about the
// whole search follow. total includes UnattributedAnswers, so answers that no adapter was named
// for still count as "something answered".
void AdapterVerdicts(const DiagnosisReport &report, Verdicts &verdicts)
{
    const ConfigReport &config = report.Config;
    const int total = report.TotalAnswers();
    // Names of the adapters the search left by. It is empty for a search routed by the system, and
    // then the no_answers message says so instead.
    QStringList sentBy;
    for (const AdapterReport &adapter : report.Adapters) {
        if (adapter.Sent)
            sentBy.append(adapter.Name);
    }
    // In an unscoped search there is either no sending at all (search_failed, a Problem with the
    // search's error) or no usable adapter, so the system routed it (no_adapter, a Note).
    if (!report.Search.Scoped) {
        if (!report.Search.Sent)
            verdicts.Problem("search_failed",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "La ricerca non \u00e8 partita: %1. Controllare che una scheda di rete sia attiva e ripetere la "
                    "diagnosi.")
                    .arg(report.Search.Error));
        else
            verdicts.Note("no_adapter",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Nessuna scheda di rete \u00e8 attiva (a parte loopback): la ricerca \u00e8 partita come la "
                    "instrada il sistema. Se i dispositivi non rispondono, collegare il loro cavo o attivare la scheda "
                    "di rete."));
    }

    for (const AdapterReport &adapter : report.Adapters) {
        // send_failed applies only to scoped searches, to an adapter that was chosen but that the
        // search did not leave by; the two-argument arg fills %1 and %2 together.
        if (adapter.Searched && report.Search.Scoped && !adapter.Sent)
            verdicts.Problem("send_failed",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "La ricerca non \u00e8 partita da %1: %2. Controllare la scheda di rete e ripetere la diagnosi.")
                    .arg(adapter.Name, adapter.SendError));

        // Families are 1 and 2, so 3 - Family gives the other one (1 gives 2, 2 gives 1). count
        // prefers distinct MACs and falls back to the frame count when no MAC was counted: 4
        // frames and 0 devices shows 4. It is a Problem when nothing of the family in force
        // answered on that adapter, a Note otherwise.
        if (adapter.OtherFamily > 0 && config.Family != 0) {
            const int other = 3 - config.Family;
            const int count = adapter.OtherFamilyDevices > 0 ? adapter.OtherFamilyDevices : adapter.OtherFamily;
            if (adapter.Answers == 0)
                verdicts.Problem("other_family",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "Su %1 hanno risposto dispositivi della famiglia %2 (%3), ma si cercano quelli della famiglia "
                        "%4: \u00e8 l'errore pi\u00f9 comune. Se sono i dispositivi da configurare, %5.")
                        .arg(adapter.Name)
                        .arg(other)
                        .arg(count)
                        .arg(config.Family)
                        .arg(FamilyFix(config, other)));
            else
                verdicts.Note("other_family",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "Su %1 rispondono anche dispositivi della famiglia %2 (%3), che con la famiglia %4 non vengono "
                        "elencati; per vederli, %5.")
                        .arg(adapter.Name)
                        .arg(other)
                        .arg(count)
                        .arg(config.Family)
                        .arg(FamilyFix(config, other)));
        }

        // A searched adapter with no IPv4 address is read three ways: answers still came on it
        // (Note), nothing answered anywhere (Problem), or other adapters got answers but this one
        // did not (Note).
        if (adapter.Searched && adapter.Addresses.isEmpty()) {
            if (adapter.Answers > 0)
                verdicts.Note("no_address",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "%1 non ha un indirizzo IPv4 (una rete senza DHCP): i dispositivi hanno risposto lo stesso, "
                        "ma la ricerca \u00e8 partita con l'indirizzo di un'altra scheda di rete. Conviene dare a %1 "
                        "un indirizzo fisso nella rete dei dispositivi.")
                        .arg(adapter.Name));
            else if (total == 0)
                verdicts.Problem("no_address",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "%1 non ha un indirizzo IPv4 (una rete senza DHCP) e nessun dispositivo ha risposto: dare a "
                        "%1 un indirizzo fisso nella rete dei dispositivi (per esempio 192.168.1.200, maschera "
                        "255.255.255.0) e ripetere la diagnosi.")
                        .arg(adapter.Name));
            else
                verdicts.Note("no_address",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "%1 non ha un indirizzo IPv4 e nessun dispositivo vi ha risposto: se i dispositivi sono "
                        "collegati l\u00ec, darle un indirizzo fisso nella loro rete.")
                        .arg(adapter.Name));
        }

        // Checked on every adapter, searched or not, as long as it is up, running, point-to-point
        // and not loopback.
        if (adapter.Up && adapter.Running && adapter.PointToPoint && !adapter.Loopback)
            verdicts.Note("vpn",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "%1 \u00e8 un collegamento punto-punto (una VPN?): la ricerca non passa di l\u00ec. Se i "
                    "dispositivi non rispondono, provare a scollegare la VPN: alcune bloccano la rete locale.")
                    .arg(adapter.Name));

        // Adapters that are down or not connected are mentioned only when nothing answered at all;
        // each adapter has one SkipReason, so it gets at most one adapter_down note.
        if (total == 0 && adapter.SkipReason == AdapterReport::Skip::Down)
            verdicts.Note("adapter_down",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "%1 \u00e8 disattivata: la ricerca non vi \u00e8 partita. Se i dispositivi sono collegati l\u00ec, "
                    "attivarla.")
                    .arg(adapter.Name));
        else if (total == 0 && adapter.SkipReason == AdapterReport::Skip::NotRunning)
            verdicts.Note("adapter_down",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "%1 non \u00e8 collegata (cavo staccato o rete assente): la ricerca non vi \u00e8 partita. Se i "
                    "dispositivi sono l\u00ec, collegare il cavo.")
                    .arg(adapter.Name));

        // Any count above zero adds a note with the count and the port number; the counted
        // datagrams do not change the answer totals.
        if (adapter.NotReplies > 0)
            verdicts.Note("not_replies",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Su %1 sono arrivati datagrammi che non sono risposte di alcun dispositivo (%2): un altro "
                    "programma manda dati alla porta UDP %3 da quella rete.")
                    .arg(adapter.Name)
                    .arg(adapter.NotReplies)
                    .arg(report.Port.Number));

        // Only the strict value 1 on a searched adapter gets a note; 0, 2 and the unknown -1 add
        // nothing. RpFilter already holds the higher of "all" and the adapter's own setting.
        if (adapter.Searched && adapter.RpFilter == 1)
            verdicts.Note("rp_filter",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Su %1 rp_filter vale 1 (rigoroso): le risposte dei dispositivi con un indirizzo fuori dalla rete "
                    "della scheda (proprio quelli da reindirizzare) vengono scartate. Per vederle: sudo sysctl -w "
                    "net.ipv4.conf.all.rp_filter=2 net.ipv4.conf.%1.rp_filter=2")
                    .arg(adapter.Name));
    }

    // With no family in force, each adapter's answers of both families count, so the per-family
    // fields are summed to suggest a Type: family1 = 0 and family2 = 4 gives "famiglia 2", and
    // both above zero gives the note about choosing between them.
    if (config.Family == 0) {
        int family1 = 0;
        int family2 = 0;
        for (const AdapterReport &adapter : report.Adapters) {
            family1 += adapter.Family1Answers;
            family2 += adapter.Family2Answers;
        }
        if (family1 > 0 && family2 > 0)
            verdicts.Note("family_hint",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Hanno risposto dispositivi della famiglia 1 e della famiglia 2: Type nella sezione [application] "
                    "di config.ini sceglie quale famiglia cercare."));
        else if (family1 > 0 || family2 > 0)
            verdicts.Note("family_hint",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Hanno risposto dispositivi della famiglia %1: in config.ini scrivere Type=%1 nella sezione "
                    "[application].")
                    .arg(family1 > 0 ? 1 : 2));
    }

    // Set when any adapter produced an other_family verdict, whether Problem or Note. With total
    // at zero only the Problem form is possible, since the Note needs Answers above zero on that
    // adapter; in that case the other_family line stands in place of no_answers.
    bool otherFamilyOnly = false;
    for (const Verdict &verdict : verdicts.List())
        otherFamilyOnly = otherFamilyOnly || verdict.Code == QLatin1String("other_family");
    // no_answers needs the search to have actually gone out. When it did not, search_failed has
    // already been added.
    if (total == 0 && report.Search.Sent && !otherFamilyOnly) {
        const QString where = sentBy.isEmpty()
            ? QCoreApplication::translate("DiagnosisVerdicts", "come la instrada il sistema")
            : sentBy.join(QStringLiteral(", "));
        verdicts.Problem("no_answers",
            QCoreApplication::translate("DiagnosisVerdicts",
                "Nessun dispositivo ha risposto entro %1 s. Controllare che i dispositivi siano accesi e collegati "
                "alla "
                "rete di una delle schede cercate (%2); se lo sono, il firewall di questo computer pu\u00f2 scartare "
                "le risposte (UDP in arrivo sulla porta %3).")
                .arg(SecondsText(report.Search.WaitMs), where)
                .arg(report.Port.Number));
    }
}

// nothing means the search went out and no answer came back. Firewall findings are Problems then
// and Notes when some answers arrived, so a missing rule is reported either way but blocks "ok"
// only when it could explain the silence.
void FirewallVerdicts(const DiagnosisReport &report, Verdicts &verdicts)
{
    const SystemReport &system = report.System;
    const bool nothing = report.Search.Sent && report.TotalAnswers() == 0;
    const Verdict::Level level = nothing ? Verdict::Level::Problem : Verdict::Level::Note;

    // Counted as on unless every known profile says off. No profiles known counts as on, and
    // Domain on with Private and Public off is on as well.
    bool firewallOn = system.FirewallProfiles.isEmpty();
    for (const auto &profile : system.FirewallProfiles)
        firewallOn = firewallOn || profile.second;
    // Only the rule for this program is judged. Missing outranks disabled, and an unreadable rule
    // is reported only when nothing answered, with its Detail as the reason.
    for (const FirewallRule &rule : system.Rules) {
        if (!rule.ThisProgram || !firewallOn)
            continue;
        if (rule.Present == FirewallRule::State::No)
            verdicts.Add(level, "firewall_rule_missing",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "La regola del firewall \u00ab%1\u00bb manca: Windows Firewall scarta le risposte dei dispositivi. "
                    "Reinstallare Lumiscan, oppure in un prompt dei comandi aperto come amministratore: %2")
                    .arg(rule.Name, WindowsFirewallText::AddRuleCommand(rule.Name, report.ProgramPath)));
        else if (rule.Enabled == FirewallRule::State::No)
            verdicts.Add(level, "firewall_rule_disabled",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "La regola del firewall \u00ab%1\u00bb \u00e8 disattivata: Windows Firewall scarta le risposte dei "
                    "dispositivi. Per attivarla, in un prompt dei comandi aperto come amministratore: netsh "
                    "advfirewall firewall set rule name=\"%1\" new enable=yes")
                    .arg(rule.Name));
        else if (nothing
            && (rule.Present == FirewallRule::State::Unknown || rule.Enabled == FirewallRule::State::Unknown))
            verdicts.Note("firewall_unknown",
                QCoreApplication::translate("DiagnosisVerdicts",
                    "Non \u00e8 stato possibile leggere la regola del firewall \u00ab%1\u00bb (%2): controllare in "
                    "Windows Defender Firewall, Impostazioni avanzate, Regole connessioni in entrata, che ci sia e "
                    "sia attiva.")
                    .arg(rule.Name, rule.Detail));
    }
    // One network_public note for each adapter the search left by whose profile is "Public", only
    // when nothing answered and the firewall may be on.
    if (nothing && firewallOn) {
        for (const AdapterReport &adapter : report.Adapters) {
            if (adapter.Sent && adapter.NetworkProfile == QLatin1String("Public"))
                verdicts.Note("network_public",
                    QCoreApplication::translate("DiagnosisVerdicts",
                        "La rete di %1 \u00e8 classificata Pubblica: se la regola del firewall vale solo per le reti "
                        "private, le risposte vengono scartate. Classificarla come Privata (Impostazioni, Rete e "
                        "Internet) o lasciare la regola su tutti i profili.")
                        .arg(adapter.Name));
        }
    }

    // The Linux firewalls do not depend on firewallOn, which comes from the Windows profiles. Only
    // "ufw" and "firewalld" are named, each as a Problem only when nothing answered; any other
    // value adds nothing.
    if (nothing && system.LocalFirewall == QLatin1String("ufw"))
        verdicts.Problem("local_firewall",
            QCoreApplication::translate("DiagnosisVerdicts",
                "Il firewall ufw \u00e8 attivo: deve lasciar entrare UDP sulla porta %1 (sudo ufw allow %1/udp).")
                .arg(report.Port.Number));
    else if (nothing && system.LocalFirewall == QLatin1String("firewalld"))
        verdicts.Problem("local_firewall",
            QCoreApplication::translate("DiagnosisVerdicts",
                "Il firewall firewalld \u00e8 attivo: deve lasciar entrare UDP sulla porta %1 (sudo firewall-cmd "
                "--permanent --add-port=%1/udp, poi sudo firewall-cmd --reload).")
                .arg(report.Port.Number));
}

} // namespace

// Builds one fragment for each ignored line: line number, "[Section]" and key, then the reason.
// OutsideSection leaves out the section because the line comes before any section, and NoEquals
// quotes the whole text kept in Key. A Reason outside the enum gives an empty string.
QString IgnoredKeyText(const IgnoredKey &ignored)
{
    const QString section = QLatin1Char('[') + ignored.Section + QLatin1Char(']');
    switch (ignored.Why) {
    case IgnoredKey::Reason::UnknownSection:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 %3 (sezione sconosciuta)")
            .arg(ignored.Line)
            .arg(section, ignored.Key);
    case IgnoredKey::Reason::UnknownKey:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 %3 (chiave sconosciuta)")
            .arg(ignored.Line)
            .arg(section, ignored.Key);
    case IgnoredKey::Reason::RepeatedKey:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 %3 (ripetuta: vale la prima)")
            .arg(ignored.Line)
            .arg(section, ignored.Key);
    case IgnoredKey::Reason::RepeatedSection:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 %3 (sezione ripetuta: vale la prima)")
            .arg(ignored.Line)
            .arg(section, ignored.Key);
    case IgnoredKey::Reason::OutsideSection:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 (prima di ogni sezione)")
            .arg(ignored.Line)
            .arg(ignored.Key);
    case IgnoredKey::Reason::NoEquals:
        return QCoreApplication::translate("DiagnosisVerdicts", "riga %1, %2 \u00ab%3\u00bb (manca \u00ab=\u00bb)")
            .arg(ignored.Line)
            .arg(section, ignored.Key);
    }
    return QString();
}

// Adapter and firewall checks run only when a search was attempted, which is false when the port
// could not be had; that case is left to the port verdict.
QList<Verdict> DiagnosisVerdicts(const DiagnosisReport &report)
{
    Verdicts verdicts;
    ConfigVerdicts(report, verdicts);
    PortVerdict(report, verdicts);
    if (report.Search.Attempted) {
        AdapterVerdicts(report, verdicts);
        FirewallVerdicts(report, verdicts);
    }
    // Notes do not block the closing line, but any Problem does, as does a total of zero answers.
    // Then the list ends without "ok": for example notes only, after a search that found nothing
    // and had its no_answers suppressed. With 3 answers from 2 devices and only notes, the line
    // reads "...: 2."
    if (!verdicts.AnyProblem() && report.TotalAnswers() > 0)
        verdicts.Ok("ok",
            QCoreApplication::translate(
                "DiagnosisVerdicts", "Nessun problema trovato. Dispositivi che hanno risposto: %1.")
                .arg(report.TotalDevices()));
    return verdicts.List();
}
