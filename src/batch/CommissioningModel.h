#pragma once

#include "ChangeBatch.h"
#include "ChangeReport.h"
#include "DeviceLookup.h"
#include "devices/AdapterSubnet.h"
#include "devices/DeviceKey.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>

class DeviceSession;

// Commissioning many devices at once: one row per device of the list, a check box, the new address,
// name and alarm name typed or filled in, checked as they are typed, then sent through the batch
// engine, each row telling what became of its changes. Everything but the widgets: the dialog
// shows it in a table and wires its buttons to it.
class CommissioningModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        MacColumn, // with the row's check box
        AdapterColumn,
        IpColumn,
        NameColumn,
        NewIpColumn,
        NewNameColumn,
        NewAlarmNameColumn, // family 2 only: the dialog hides it otherwise
        StateColumn,
        ColumnCount
    };

    // What became of a row: its changes waiting, one on its way, or all of them answered.
    enum class RowState { Idle, Waiting, Sent, Done, Refused, NoAnswer, NotSent, Unchanged };

    enum Role {
        // Of a cell: 0 nothing to say, 1 a warning, 2 an error; its texts are the tooltip.
        SeverityRole = Qt::UserRole + 1,
        // Of the MAC and the current address: the list's marks (DeviceTable::Mark flags).
        MarkRole,
        // Of the state cell: the RowState, as an int.
        StateRole,
    };
    enum Severity { NoProblem = 0, Warning = 1, Error = 2 };

    // The credentials given to every checked row: none when all four are empty.
    struct Credentials
    {
        QString OldUser, OldPassword, NewUser, NewPassword;
        bool IsEmpty() const
        {
            return OldUser.isEmpty() && OldPassword.isEmpty() && NewUser.isEmpty() && NewPassword.isEmpty();
        }
        QStringList Values() const { return { OldUser, OldPassword, NewUser, NewPassword }; }
    };

    // How long a run waits: for the devices to answer the lookup, and for the engine's answers.
    struct Waits
    {
        int LookupMs = 2000;
        int SettleMs = DeviceLookup::DefaultSettleMs;
        ChangeBatch::Settings Batch;
    };

    CommissioningModel(DeviceSession &session, int family, QObject *parent = nullptr);
    ~CommissioningModel() override;

    int Family() const { return m_family; }
    void SetWaits(const Waits &waits) { m_waits = waits; }

    // One row per device of the session's list, as it is now, none checked: in the order of
    // order (table indexes, as the list shows them), or the table's when it is empty.
    void Load(const QList<int> &order = {});

    QList<int> CheckedRows() const;
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);
    // A new value as if typed in its cell.
    void SetValue(int row, Column column, const QString &value);
    QString Value(int row, Column column) const;

    // The first free address of the first subnet of the first checked row's adapter; empty when it
    // has none.
    QString ProposedFirstAddress() const;
    // Consecutive addresses from first for the checked rows, in their order (see AddressFill). An
    // empty text when done; otherwise why not, and nothing is changed.
    QString FillAddresses(const QString &first);
    // Names from a pattern (see NamePattern) for the checked rows, counting from start. Empty when
    // done; otherwise why not, and nothing is changed.
    QString FillNames(const QString &pattern, int start);

    // A plan read as lumiscan-cli apply reads it, its rows matched to the list's: every error, or
    // none and its rows filled in and checked, the others unchecked.
    QStringList ImportPlan(const QByteArray &bytes);
    // The checked rows as a plan: mac, adapter, ip, name (and alarm_name for family 2).
    QString ExportPlan() const;

    // The credentials to send to every checked row; never kept past the dialog, never written.
    void SetCredentials(const Credentials &credentials);
    // What is wrong with them; empty when nothing is (or none were given).
    QString CredentialsProblem() const { return m_credentialsProblem; }
    // The mail settings sent to every checked row when set: config.ini's defaults.
    void SetMail(const std::optional<MailSettings> &mail);
    QString MailProblem() const { return m_mailProblem; }

    int ErrorCount() const;
    int WarningCount() const;
    // Something to send, nothing in the way, and no run going on.
    bool CanApply() const;

    // A fresh look at the checked rows' devices, then their changes (the address last in each
    // row), without waiting for anything: progress and outcomes come by the signals.
    void Apply();
    // What has not left does not leave; what has left keeps its time for an answer.
    void Stop();
    // The failed changes of the rows that have them, again, after a fresh look for their current
    // values; with the values as they are typed now.
    void Retry();
    bool CanRetry() const;
    bool IsRunning() const { return m_running; }
    bool HasRun() const { return !m_changes.isEmpty(); }
    // The changes of the run going on or last ended: all of them, and those with their outcome.
    int RunTotal() const { return int(m_run.size()); }
    int RunDone() const;
    // How the last run ended, changes counted by outcome, in a sentence.
    QString Summary() const;

    // Every change of the runs so far, with its last outcome and every attempt counted.
    ChangeReport Report() const;

    RowState State(int row) const { return m_rows.at(row).State; }
    static QString StateText(RowState state);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The checks changed: the dialog enables "Applica" and says how many problems there are.
    void ChecksChanged();
    void RunStarted();
    // Changes with their outcome, of the run's total.
    void Progressed(int done, int total);
    void RunFinished();
    // Something the network said that concerns the whole run, once per run.
    void LinkProblem(const QString &message);

private:
    static constexpr int ValueCount = 3; // new address, name, alarm name

    struct Cell
    {
        int Severity = NoProblem;
        QStringList Texts;
    };

    struct Row
    {
        DeviceKey Device;
        QString AdapterName;
        QList<AdapterSubnet> Subnets;
        QString CurrentIp;
        QString CurrentName;
        QString CurrentAlarmName;
        int Marks = 0;
        QStringList AddressMarkTexts;
        QStringList Twins; // the adapters its MAC answers on, when more than one
        bool Checked = false;
        QString Values[ValueCount];
        Cell Cells[ValueCount];
        RowState State = RowState::Idle;
        QStringList Outcomes; // of its changes in the last run, for the state's tooltip
    };

    // A change of the runs so far: its row, setting and value before the first run that sent it,
    // and its last outcome with every attempt counted.
    struct Change
    {
        int Row = 0;
        Setting Kind = Setting::Name;
        QString Before;
        ChangeJob Job;
        int EarlierAttempts = 0; // of the runs before the last that sent it
    };

    static int ValueIndex(int column);
    static Setting SettingOf(int valueIndex);
    bool Offers(Setting setting) const;
    QList<Setting> ChangesOf(const Row &row) const;
    void Check();
    void StartRun(const QList<std::pair<int, QList<Setting>>> &plan);
    void Send();
    void JobChanged(int job);
    void BatchFinished(bool linkOk);
    void EndRun();
    void UpdateState(int row);
    void EmitRowChanged(int row);
    void RefreshCurrentValues();
    int ChangeIndex(int row, Setting kind) const;

    DeviceSession &m_session;
    int m_family;
    Waits m_waits;
    QList<Row> m_rows;
    Credentials m_credentials;
    QString m_credentialsProblem;
    std::optional<MailSettings> m_mail;
    QString m_mailProblem;

    // The run: what each of its rows sends, the lookup before it and the engine.
    bool m_running = false;
    bool m_stopping = false;
    QList<std::pair<int, QList<Setting>>> m_plan;
    QList<int> m_run; // the run's changes, in m_changes, in the engine's order
    std::unique_ptr<DeviceLookup> m_lookup;
    std::unique_ptr<ChangeBatch> m_batch;
    QList<Change> m_changes;
    QDateTime m_began;
    QStringList m_linkProblems;
};
