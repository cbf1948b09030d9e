#pragma once

#include "DiagnosisReport.h"

#include <QHash>
#include <QPair>
#include <QStringList>

// The texts of the Windows commands the diagnosis runs and of what they answer, kept apart from
// running them so that they are tested on every platform.
namespace WindowsFirewallText {

// netsh advfirewall firewall show rule name=RULE
QStringList ShowRuleArguments(const QString &rule);

// Present and enabled as netsh showed the rule: exit status 0 and the rule's name in its text,
// then the "Enabled" line of each rule of that name (the line after the dashes, in whatever
// language Windows speaks); exit status 1 and no name: no such rule. Anything else (a stub that
// says nothing, a refusal) leaves both unknown, with the reason in Detail.
void ReadShowRule(const QString &output, int exitCode, FirewallRule &rule);

// The PowerShell command that lists each connection's network profile and whether the firewall
// is on in each profile, one line each: "profile|INDEX|CATEGORY|ALIAS", "firewall|NAME|True".
QString ProfilesScript();

struct Profiles
{
    QHash<int, QString> ByIndex;
    QHash<QString, QString> ByName;
    QList<QPair<QString, bool>> Firewall;
};
Profiles ReadProfiles(const QString &output);

// The command that adds the installer's rule by hand, for an administrator's prompt.
QString AddRuleCommand(const QString &rule, const QString &programPath);

} // namespace WindowsFirewallText
