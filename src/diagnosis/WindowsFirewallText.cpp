/*
 * Builds the netsh and PowerShell command texts the firewall diagnosis runs, and reads their
 * output into a FirewallRule or a Profiles record, without running anything itself. ReadShowRule
 * expects rule.Name to be set before the call, and fills in Present, Enabled and Detail from the
 * netsh text and exit status. ReadProfiles reads the pipe-separated lines that ProfilesScript's
 * command prints. The only shared state is the pair of word lists inside YesOrNo, built on first
 * use and read afterwards.
 */
#include "WindowsFirewallText.h"

#include <QCoreApplication>

namespace WindowsFirewallText {

QStringList ShowRuleArguments(const QString &rule)
{
    // "name=" and the rule are joined into one element, so a rule name with spaces stays a single
    // argument in the list.
    return { QStringLiteral("advfirewall"), QStringLiteral("firewall"), QStringLiteral("show"), QStringLiteral("rule"),
        QStringLiteral("name=") + rule };
}

namespace {

// "Yes" and "No" as netsh writes them in the languages Windows ships in.
FirewallRule::State YesOrNo(const QString &word)
{
    // Function-local statics, so the lists are built once on first call. Both "si" and the
    // accented forms are listed because the word is compared exactly after lowering.
    static const QStringList yes = { QStringLiteral("yes"), QStringLiteral("s\u00ec"), QStringLiteral("si"),
        QStringLiteral("s\u00ed"), QStringLiteral("ja"), QStringLiteral("oui"), QStringLiteral("sim"),
        QStringLiteral("tak"), QStringLiteral("ano"), QStringLiteral("igen"), QStringLiteral("da"),
        QStringLiteral("evet"), QStringLiteral("kyll\u00e4") };
    static const QStringList no = { QStringLiteral("no"), QStringLiteral("nein"), QStringLiteral("non"),
        QStringLiteral("n\u00e3o"), QStringLiteral("nie"), QStringLiteral("ne"), QStringLiteral("nem"),
        QStringLiteral("nej"), QStringLiteral("nee"), QStringLiteral("hay\u0131r"), QStringLiteral("ei") };
    // For example, " Ja " becomes "ja" and gives Yes.
    const QString lower = word.trimmed().toLower();
    if (yes.contains(lower))
        return FirewallRule::State::Yes;
    if (no.contains(lower))
        return FirewallRule::State::No;
    // Empty text, or a word in neither list, gives Unknown.
    return FirewallRule::State::Unknown;
}

} // namespace

void ReadShowRule(const QString &output, int exitCode, FirewallRule &rule)
{
    // Works on a copy because replace changes its string in place. Turning CRLF into LF lets one
    // split on '\n' serve both line endings.
    const QStringList lines
        = QString(output).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    bool named = false;
    bool anyEnabled = false;
    bool anyDisabled = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // "Rule Name:   Lumiscan (UDP 65530)" then a line of dashes, then "Enabled:   Yes".
        if (line.section(QLatin1Char(':'), 1).trimmed() != rule.Name)
            continue;
        named = true;
        // The i + 2 bound keeps a name on one of the last two lines from reading past the end.
        if (i + 2 < lines.size() && lines.at(i + 1).trimmed().startsWith(QLatin1String("---"))) {
            const FirewallRule::State enabled = YesOrNo(lines.at(i + 2).section(QLatin1Char(':'), 1));
            // Accumulated over every matching block, so one enabled rule among several of the same
            // name is enough for Yes.
            anyEnabled = anyEnabled || enabled == FirewallRule::State::Yes;
            anyDisabled = anyDisabled || enabled == FirewallRule::State::No;
        }
    }
    if (exitCode == 0 && named) {
        rule.Present = FirewallRule::State::Yes;
        // Several rules of one name: one that is on lets the answers in.
        rule.Enabled = anyEnabled ? FirewallRule::State::Yes
            : anyDisabled         ? FirewallRule::State::No
                                  : FirewallRule::State::Unknown;
        // Detail is written only when no block said Yes or No; otherwise it keeps whatever it held
        // before the call.
        if (rule.Enabled == FirewallRule::State::Unknown)
            rule.Detail = QCoreApplication::translate("Diagnosis", "netsh non dice se la regola \u00e8 attiva");
        return;
    }
    // Exit 1 together with a missing name is the only case treated as "no such rule".
    if (exitCode == 1 && !named) {
        rule.Present = FirewallRule::State::No;
        return;
    }
    // Every other combination reaches here, such as exit 0 without the name, exit 1 with it, or
    // any other exit code. Present and Enabled are left unchanged. simplified() folds the output
    // onto one line, and left(200) caps how much of it Detail shows.
    const QString said = output.simplified();
    rule.Detail = said.isEmpty()
        ? QCoreApplication::translate("Diagnosis", "netsh non ha detto nulla della regola (stato di uscita %1)")
              .arg(exitCode)
        : QCoreApplication::translate("Diagnosis", "netsh ha risposto: %1").arg(said.left(200));
}

QString ProfilesScript()
{
    // UTF-8 whatever the console's code page, so that an adapter's name arrives whole.
    return QStringLiteral("[Console]::OutputEncoding = [System.Text.Encoding]::UTF8; "
                          "Get-NetConnectionProfile | ForEach-Object { 'profile|{0}|{1}|{2}' -f $_.InterfaceIndex, "
                          "$_.NetworkCategory, $_.InterfaceAlias }; "
                          "Get-NetFirewallProfile | ForEach-Object { 'firewall|{0}|{1}' -f $_.Name, $_.Enabled }");
}

Profiles ReadProfiles(const QString &output)
{
    Profiles profiles;
    // Splitting on '\n' alone works because trimmed() below removes a trailing '\r'.
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() >= 4 && fields.at(0) == QLatin1String("profile")) {
            const QString category = fields.at(2).trimmed();
            // The alias may hold "|" itself: it is the rest of the line.
            const QString alias = line.section(QLatin1Char('|'), 3);
            bool ok = false;
            // A non-numeric index skips ByIndex, but the alias is still recorded in ByName. For a
            // repeated index or alias, insert keeps the last line.
            const int index = fields.at(1).toInt(&ok);
            if (ok)
                profiles.ByIndex.insert(index, category);
            profiles.ByName.insert(alias, category);
        } else if (fields.size() == 3 && fields.at(0) == QLatin1String("firewall")) {
            // Only the exact text "True" counts as on; anything else is recorded as off.
            profiles.Firewall.append({ fields.at(1).trimmed(), fields.at(2).trimmed() == QLatin1String("True") });
        }
    }
    return profiles;
}

QString AddRuleCommand(const QString &rule, const QString &programPath)
{
    // Both values go through a single arg() call, so a '%' inside the rule name is not replaced
    // again by the program path. The port and direction are fixed.
    return QStringLiteral("netsh advfirewall firewall add rule name=\"%1\" dir=in action=allow program=\"%2\" "
                          "protocol=UDP localport=65530 profile=any")
        .arg(rule, programPath);
}

} // namespace WindowsFirewallText
