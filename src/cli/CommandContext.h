#pragma once

#include "batch/ChangeBatch.h"
#include "batch/DeviceLookup.h"
#include "core/TextTable.h"

#include <QCommandLineParser>
#include <QStringList>

class Console;
struct Command;

// How long a command waits: --wait for the search, --settle once the devices named have answered,
// and for changes --timeout for each answer and --retries.
struct Waits
{
    int LookupMs = 2000;
    int SettleMs = DeviceLookup::DefaultSettleMs;
    int TimeoutMs = 2000;
    int Retries = 2;

    ChangeBatch::Settings Batch() const
    {
        ChangeBatch::Settings settings;
        settings.TimeoutMs = TimeoutMs;
        settings.Retries = Retries;
        settings.LookupMs = LookupMs;
        return settings;
    }
};

// What a command runs with: its parsed options and arguments, the console, and the readings of
// the shared options. Each Read... prints its own message when the value is bad (the caller then
// returns ExitUsage).
class CommandContext
{
public:
    CommandContext(const Command &command, const QCommandLineParser &parser, Console &console);

    Console &Io() { return m_console; }
    const QStringList &Arguments() const { return m_arguments; }
    // Options the command does not have are never set.
    bool IsSet(const QString &option) const;
    QString Value(const QString &option) const;

    // --family, else "Type" of config.ini in the working directory, as the window reads it.
    bool ReadFamily(qint16 &family);
    // Lookup and wait times: --wait (default 2 s), --settle (0.3 s) and, for changes, --timeout and
    // --retries.
    bool ReadWait(int &ms);
    bool ReadBatchSettings(Waits &settings);
    bool ReadFormat(OutputFormat &format);
    // A MAC given on the command line: six numbers from 0 to 255.
    bool CheckMac(const QString &mac);
    // --adapter: empty when not given; false (after the message) when no adapter of this computer
    // has that name.
    bool ReadAdapter(QString &adapter);
    // The adapters of this computer, by the names a device's record may carry.
    static QStringList AdapterNames();

    // "lumiscan-cli: message" and where to find help; ExitUsage.
    int UsageError(const QString &message);
    // A rule's message (the dialogs' texts may span lines); ExitUsage.
    int RuleError(const QString &message);

private:
    bool ReadSeconds(const QString &option, int &ms, bool allowZero);

    const Command &m_command;
    const QCommandLineParser &m_parser;
    Console &m_console;
    QStringList m_arguments;
};

// What is said of an adapter name that no adapter of this computer has.
QString UnknownAdapterText(const QString &adapter);
