#pragma once

#include "devices/AdapterSubnet.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

// The Windows Firewall rules the installer adds, one per program (packaging/windows/lumiscan.nsi).
namespace FirewallRuleNames {
inline const QString Window = QStringLiteral("Lumiscan (UDP 65530)");
inline const QString Cli = QStringLiteral("Lumiscan CLI (UDP 65530)");
} // namespace FirewallRuleNames

// A line of config.ini the program never reads.
struct IgnoredKey
{
    // Why: in a section the program does not read; not a key of a section it reads; a key or a
    // whole section written a second time (only the first counts); before the first section; a
    // line without "=".
    enum class Reason { UnknownSection, UnknownKey, RepeatedKey, RepeatedSection, OutsideSection, NoEquals };

    QString Section;
    QString Key;
    int Line = 0;
    Reason Why = Reason::UnknownKey;
};

struct ConfigReport
{
    QString Path;
    bool Found = false;
    // "Type" as the file says it now; 0 when it cannot be read or names no family.
    int FileFamily = 0;
    // The message the program shows for the file (read or parameter error); empty when it starts.
    QString Error;
    // The family's mail section: keys missing or empty, and the message when it stops the program.
    QStringList MissingMailKeys;
    QString MailError;
    QList<IgnoredKey> Ignored;

    // The family the search counts answers of; 0 when none is known (no config.ini, no --family):
    // then the answers of both families count, each by its family.
    int Family = 0;
    enum class FamilySource { None, ConfigFile, Option, Running };
    FamilySource Source = FamilySource::None;
};

// The program that holds a UDP port, as far as the system tells.
struct PortHolder
{
    // A socket of this computer is bound to the port.
    bool Found = false;
    qint64 Pid = 0; // 0 when the system does not say
    QString Program; // its file name, empty when unknown
    QString User; // its owner, when known and not the same as ours
    QString Note; // why the program is unknown
};

struct PortReport
{
    quint16 Number = 0;
    // No other program held it: this diagnosis (or this program, see ThisProgram) could bind it.
    bool Free = false;
    // The program running the diagnosis holds it (the window, after its first search).
    bool ThisProgram = false;
    PortHolder Holder;
    QString Error; // the system's reason the bind failed
};

// A Windows Firewall rule of the installer's, as netsh shows it.
struct FirewallRule
{
    enum class State { Unknown, Yes, No };

    QString Name;
    bool ThisProgram = false; // the rule that lets this program's answers in
    State Present = State::Unknown;
    State Enabled = State::Unknown;
    QString Detail; // why it is unknown
};

// A system command run to read the firewall, and how it ended.
struct SystemCommand
{
    QString Program;
    QStringList Arguments;
    int ExitCode = -1; // -1: it did not run to its end
    QString Error; // it could not be started, or was stopped
};

// What a local firewall or the kernel might do to the devices' broadcasts, as far as it can be
// read without privileges. Each platform fills its own part.
struct SystemReport
{
    QString Platform; // "linux", "windows", or empty elsewhere

    // Windows
    QList<FirewallRule> Rules;
    QString ProfilesError; // why the network profiles are unknown
    // Windows Firewall on or off per profile ("Domain", "Private", "Public"), when known.
    QList<QPair<QString, bool>> FirewallProfiles;
    QList<SystemCommand> Commands;

    // Linux: a firewall known to be active ("ufw", "firewalld"); empty when none is known, and
    // then LocalFirewallNote says why nothing more can be told.
    QString LocalFirewall;
    QString LocalFirewallNote;
};

// One network adapter of the computer, searched or not, and what came back on it.
struct AdapterReport
{
    // Why the search does not go out of an adapter.
    enum class Skip { None, Loopback, Down, NotRunning, NoBroadcast };

    int Index = 0;
    QString Name;
    bool Up = false;
    bool Running = false;
    bool Loopback = false;
    bool PointToPoint = false;
    QList<AdapterSubnet> Addresses; // IPv4, each with its prefix length

    bool Searched = false; // the search goes out of it (up, running, broadcast, not loopback)
    Skip SkipReason = Skip::None;
    bool Sent = false; // this time it did leave by it
    QString SendError;

    int Datagrams = 0;
    int Answers = 0; // "I AM%" of the family in force (of both, when none is)
    int Devices = 0; // distinct MACs among them
    int Family1Answers = 0;
    int Family2Answers = 0;
    int OtherFamily = 0; // frames of the other family, whatever their keyword
    int OtherFamilyDevices = 0; // distinct MACs of its "I AM%"
    int NotReplies = 0; // frames, or datagrams without a frame, that no device's reply looks like

    int RpFilter = -1; // Linux: the filter in force on it (the higher of "all" and its own); -1 unknown
    QString NetworkProfile; // Windows: "Public", "Private", "DomainAuthenticated"; empty unknown
};

// How the search went as a whole.
struct SearchReport
{
    bool Attempted = false; // false when the port could not be had
    bool Sent = false; // it left by at least one adapter (or as the system routes it)
    bool Scoped = false; // it went out of chosen adapters; false: as the system routes it
    QString Error;
    int WaitMs = 0;
};

// One closing line: a problem and what to do, a note, or that all is well.
struct Verdict
{
    enum class Level { Problem, Note, Ok };

    Level Severity = Level::Note;
    QString Code; // stable, for scripts: "port_taken", "other_family" ...
    QString Text;
};

struct DiagnosisReport
{
    QString Program; // the program that ran it, and its version
    QString Version;
    QString ProgramPath; // its full path, as a firewall rule names it
    ConfigReport Config;
    PortReport Port;
    SearchReport Search;
    QList<AdapterReport> Adapters;
    // Answers on no adapter the system named (index 0), counted in the totals only.
    int UnattributedAnswers = 0;
    SystemReport System;
    QList<Verdict> Verdicts;

    int TotalAnswers() const;
    int TotalDevices() const;
    int TotalOtherFamily() const;
    bool HasProblems() const;
};

Q_DECLARE_METATYPE(DiagnosisReport)
