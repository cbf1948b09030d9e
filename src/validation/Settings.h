#pragma once

#include <QList>
#include <QString>
#include <optional>

// The vocabulary of device settings: what each setting is called on the wire, in the dialogs, on
// the command line and in a plan, which values it carries and the rules they pass. Everything
// that speaks of "a setting" reads it here; adding one is a row of each table below (see
// docs/adding-a-setting.md).

// The settings the tools change.
enum class Setting { Name, Ip, Login, AlarmName, Mail };

// The values the settings carry: the dialogs' boxes.
enum class ValueField {
    DeviceName, // the single-value dialog for the name
    IpAddress, // ... for the IP address
    AlarmName, // ... for the alarm name
    OldUserName, // the credentials dialog, TxtOld 0
    OldPassword, // TxtOld 1
    NewUserName, // TxtNew 0
    NewPassword, // TxtNew 1
    MailServer, // the mail dialog, TxtServer
    MailAccount,
    MailDomain,
    MailPassword,
    MailGateway,
    MailMask,
    MailSender,
    MailReceiver,
    MailNameToView,
};

// What the rules look at in a value.
enum class ValueRule {
    Text, // its length, then its characters: none of the forbidden set, and only what the code page carries
    Address, // four numbers 0 to 255 joined by dots (IsDottedAddress)
};

struct FieldRow
{
    ValueField Field;
    ValueRule Rule;
    // The most characters its box takes; a value read elsewhere (a plan, a file, a device) that
    // is longer than its box would take is refused too.
    int InputLimit;
    // Inclusive limits the rule checks, 0 for none; and the texts of their messages (the
    // message is the prefix, the limit and "caratteri").
    int MinLength;
    int MaxLength;
    const char *MinPrefix;
    const char *MaxPrefix;
    // The characters a text may not hold (one of the three sets below); null for an address.
    const QString *Forbidden;
    // No message ever shows one of its characters.
    bool Secret;
    // What people call it: on the command line and in messages that name the value; and over its
    // box in a dialog that has one per value (null where the setting's labels serve).
    const char *Label;
    const char *DialogLabel;
    // Its key in config.ini and in mail files; null for what is not a mail setting.
    const char *MailKey;
};

// How a new value is made ready for the device, past the rules.
enum class Preparation {
    AsTyped, // sent exactly as typed
    TrimAndCut, // spaces at either end trimmed, then cut to CutTo characters
    TrimAndNormalize, // spaces trimmed, then written as four plain numbers (NormalizeDotted)
};

// Which of the device's listed values a change carries as its current one, and shows it once done.
enum class CurrentValue { None, Name, IpAddress };

struct SettingRow
{
    Setting Id;
    // The wire: the change request's keyword, the replies that accept and refuse it, and for a
    // setting the tool reads before changing, the read request and its reply.
    const char *ChangeKeyword;
    const char *AcceptedReply;
    const char *RefusedReply;
    const char *ReadRequest;
    const char *ReadReply;
    // The values it carries, in the order they travel (after the MAC).
    QList<ValueField> Fields;
    CurrentValue Current;
    Preparation Prepare;
    int CutTo;
    // Only family 2 devices have it ("Opzione non prevista" otherwise); and for family 2 the
    // question asked before it is read (null for none).
    bool Family2Only;
    const char *Family2Question;
    // It carries a password: looked up with more care on the command line.
    bool CarriesSecret;
    // An unanswered change may be sent again. Not the credentials: had the device made the change
    // and only its answer been lost, the retry with the old credentials would be refused, and no
    // request reads them back to tell.
    bool MayRepeat;
    // After the device accepts it: the longer notice that asks for a few seconds' patience, and
    // whether the list is searched again to show it.
    bool NoticeAsksToWait;
    bool RefreshAfter;
    // The dialog's caption, before the MAC, and the labels over the current and the new value
    // (the single-value dialog's).
    const char *DialogCaption;
    const char *CurrentLabel;
    const char *NewLabel;
    // The command line's command with its one-line summary, and the plan's column (null where a
    // plan cannot change it).
    const char *Command;
    const char *CommandSummary;
    const char *PlanColumn;
    // What the change is called where a row tells its outcome ("nome: Eseguito").
    const char *Noun;
};

namespace Settings {

const SettingRow &Row(Setting setting);
const FieldRow &Field(ValueField field);
const QList<Setting> &All();

// By the reply that accepts or refuses it: the setting, and whether it was accepted.
std::optional<std::pair<Setting, bool>> ByAnswer(QStringView keyword);
// By the change request's keyword ("NMCNG%" ...).
std::optional<Setting> ByChangeKeyword(QStringView keyword);
// By the plan column's name ("name", "ip", "alarm_name"), or the command's ("set-name" ...).
std::optional<Setting> ByPlanColumn(const QString &column);
std::optional<Setting> ByCommand(const QString &command);
// The settings a plan can change, in the order a row's changes go out: the address last, since a
// device may be hard to reach for a moment once its address changes.
QList<Setting> PlanSettings();

// The texts, in the program's language.
QString DialogCaption(Setting setting);
QString CurrentLabel(Setting setting);
QString NewLabel(Setting setting);
QString Label(ValueField field);
QString DialogLabel(ValueField field);
// "Variazione eseguita", or the notice that asks to wait and search again.
QString DoneText(Setting setting);
QString FailedText();
// What is said of a setting the family's devices do not have.
QString NotOfferedText();
// Whether devices of this family (1 or 2) have the setting: the alarm name is family 2's only.
bool OfferedTo(Setting setting, int family);
// The question asked before the setting is read from a device of this family; empty for none.
QString QuestionBeforeReading(Setting setting, int family);
QString PlanColumn(Setting setting);
QString Noun(Setting setting);
QString Command(Setting setting);
QString CommandSummary(Setting setting);

// A new value as it goes to the device: prepared as the row says.
QString Prepared(Setting setting, const QString &typed);

// The forbidden characters of a field spaced out for people: "| ? * # % @ < > [ ] . , ; :".
QString ForbiddenForPeople(ValueField field);

} // namespace Settings

extern const QString NameForbiddenChars;
extern const QString LoginForbiddenChars;
extern const QString MailForbiddenChars;
