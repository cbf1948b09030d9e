/*
 * Holds one row per device found by the session, with the new IP, name and alarm name the operator
 * types, a check mark that chooses the row, validation cells and the row's run state. Check
 * validates the typed values and the address conflicts across rows after every edit. Apply and
 * Retry build a plan of rows and settings, and StartRun turns it into jobs in m_changes, one per
 * row and setting, kept across runs. The m_run list holds the indexes of the jobs in the current
 * run. A DeviceLookup first finds the devices; Send then feeds the jobs to a ChangeBatch, whose
 * job indexes follow m_run's order. The batch's signals copy outcomes back until EndRun. While a
 * run is going, no check mark or value can be changed.
 */
#include "CommissioningModel.h"

#include "AddressChecks.h"
#include "AddressFill.h"
#include "NamePattern.h"
#include "Plan.h"
#include "core/MacAddress.h"
#include "core/TextTable.h"
#include "devices/DeviceMarks.h"
#include "devices/DeviceTable.h"
#include "protocol/DeviceSession.h"
#include "validation/Validation.h"

#include <QHostAddress>
#include <QSet>
#include <QSysInfo>
#include <algorithm>

namespace {

// Packs the adapter index into the high 32 bits and the address into the low ones. The same IPv4
// address behind two different adapters therefore gives two keys, so conflicts are only found
// within one adapter.
quint64 AddressKey(int adapterIndex, quint32 address)
{
    return quint64(quint32(adapterIndex)) << 32 | address;
}

// Only these three outcomes can be retried; Ok, Unchanged and Pending are not failures.
bool Failed(ChangeJob::Outcome outcome)
{
    return outcome == ChangeJob::Outcome::Refused || outcome == ChangeJob::Outcome::NoAnswer
        || outcome == ChangeJob::Outcome::NotSent;
}

} // namespace

CommissioningModel::CommissioningModel(DeviceSession &session, int family, QObject *parent)
    : QAbstractTableModel(parent), m_session(session), m_family(family)
{
    // The devices answer again after every lookup: the rows show what they say now.
    const DeviceTable &devices = m_session.Devices();
    connect(&devices, &QAbstractItemModel::rowsInserted, this, &CommissioningModel::RefreshCurrentValues);
    connect(&devices, &QAbstractItemModel::dataChanged, this, &CommissioningModel::RefreshCurrentValues);
    // A link failure is reported only during a run, and each distinct message only once per run,
    // because StartRun clears m_linkProblems.
    connect(&m_session, &DeviceSession::LinkFailed, this, [this](const LinkFailure &failure) {
        if (!m_running || m_linkProblems.contains(failure.Message))
            return;
        m_linkProblems.append(failure.Message);
        Q_EMIT LinkProblem(failure.Message);
    });
}

CommissioningModel::~CommissioningModel() = default;

// Maps a column to its slot in Values and Cells; -1 marks the columns that cannot be edited.
int CommissioningModel::ValueIndex(int column)
{
    switch (column) {
    case NewIpColumn:
        return 0;
    case NewNameColumn:
        return 1;
    case NewAlarmNameColumn:
        return 2;
    default:
        return -1;
    }
}

// Inverse of ValueIndex for slots 0 to ValueCount-1; any other index reads outside the array.
Setting CommissioningModel::SettingOf(int valueIndex)
{
    static constexpr Setting settings[ValueCount] = { Setting::Ip, Setting::Name, Setting::AlarmName };
    return settings[valueIndex];
}

bool CommissioningModel::Offers(Setting setting) const
{
    return Settings::OfferedTo(setting, m_family);
}

// An empty order loads every device in the table's order; indexes without a record are skipped.
// The rows are rebuilt from scratch, then checked.
void CommissioningModel::Load(const QList<int> &order)
{
    beginResetModel();
    m_rows.clear();
    const DeviceTable &devices = m_session.Devices();
    QList<int> indexes = order;
    if (indexes.isEmpty()) {
        for (int i = 0; i < devices.DeviceCount(); ++i)
            indexes.append(i);
    }
    for (const int i : std::as_const(indexes)) {
        if (!devices.Record(i))
            continue;
        const DeviceRecord &record = *devices.Record(i);
        Row row;
        row.Device = record.Key();
        row.AdapterName = record.AdapterName;
        row.Subnets = record.AdapterSubnets;
        row.CurrentIp = record.IpAddress;
        row.CurrentName = record.Name;
        row.CurrentAlarmName = record.AlarmName;
        row.Marks = devices.Marks(i);
        row.AddressMarkTexts = devices.AddressMarkTexts(i);
        row.Twins = devices.SeveralAdapters(i);
        m_rows.append(row);
    }
    endResetModel();
    Check();
}

QList<int> CommissioningModel::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).Checked)
            rows.append(row);
    }
    return rows;
}

void CommissioningModel::SetChecked(int row, bool checked)
{
    setData(index(row, MacColumn), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CommissioningModel::SetAllChecked(bool checked)
{
    // Ignored during a run, as setData is, so the set of chosen rows cannot move under a batch.
    if (m_running)
        return;
    for (Row &row : m_rows)
        row.Checked = checked;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, MacColumn), index(int(m_rows.size()) - 1, MacColumn), { Qt::CheckStateRole });
    Check();
}

void CommissioningModel::SetValue(int row, Column column, const QString &value)
{
    setData(index(row, column), value, Qt::EditRole);
}

QString CommissioningModel::Value(int row, Column column) const
{
    const int valueIndex = ValueIndex(column);
    return valueIndex < 0 ? QString() : m_rows.at(row).Values[valueIndex];
}

// Works only from the first checked row: its adapter and that adapter's first subnet. It returns
// the first address there that neither a listed device on the same adapter nor the adapter itself
// holds, or an empty string when none is free or no row is checked.
QString CommissioningModel::ProposedFirstAddress() const
{
    const QList<int> checked = CheckedRows();
    if (checked.isEmpty() || m_rows.at(checked.first()).Subnets.isEmpty())
        return QString();
    const Row &first = m_rows.at(checked.first());
    QSet<quint32> held;
    for (const Row &row : m_rows) {
        if (row.Device.AdapterIndex != first.Device.AdapterIndex)
            continue;
        if (const std::optional<quint32> address = AddressValue(row.CurrentIp))
            held.insert(*address);
    }
    for (const AdapterSubnet &subnet : first.Subnets)
        held.insert(subnet.Address.toIPv4Address());
    const std::optional<quint32> free = AddressFill::FirstFree(first.Subnets.first(), held);
    return free ? QHostAddress(*free).toString() : QString();
}

// Returns an empty string on success, else the reason, and then no row is changed.
QString CommissioningModel::FillAddresses(const QString &first)
{
    const QList<int> checked = CheckedRows();
    if (checked.isEmpty())
        return tr("Nessun dispositivo scelto: spuntare le righe a cui dare un indirizzo.");
    if (!IsDottedAddress(first.trimmed(), 4))
        return tr("Primo indirizzo non valido: ") + AddressMessage();
    const quint32 start = QHostAddress(NormalizeDotted(first.trimmed(), 4)).toIPv4Address();

    // Held: what the list's devices keep behind the adapters of the chosen rows, what the adapters
    // themselves have, and the new addresses the other rows were given there.
    QSet<int> adapters;
    for (const int row : checked)
        adapters.insert(m_rows.at(row).Device.AdapterIndex);
    QSet<quint32> held;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        if (!adapters.contains(row.Device.AdapterIndex))
            continue;
        if (const std::optional<quint32> address = AddressValue(row.CurrentIp))
            held.insert(*address);
        for (const AdapterSubnet &subnet : row.Subnets)
            held.insert(subnet.Address.toIPv4Address());
        if (!row.Checked) {
            if (const std::optional<quint32> address = AddressValue(Settings::Prepared(Setting::Ip, row.Values[0])))
                held.insert(*address);
        }
    }
    // The range is searched within the first checked row's subnets, even when the checked rows sit
    // behind several adapters.
    const QList<AdapterSubnet> &subnets = m_rows.at(checked.first()).Subnets;
    const QList<quint32> addresses = AddressFill::Consecutive(start, int(checked.size()), subnets, held);
    // All or nothing: if only 2 free addresses follow the start and 3 rows are checked, no row
    // gets one.
    if (addresses.size() < checked.size()) {
        const auto within = std::find_if(subnets.cbegin(), subnets.cend(),
            [&](const AdapterSubnet &subnet) { return subnet.Contains(QHostAddress(start)); });
        return tr("Da %1 restano %2 indirizzi liberi%3, ma i dispositivi scelti sono %4: nessun indirizzo "
                  "\u00e8 stato assegnato.")
            .arg(QHostAddress(start).toString())
            .arg(addresses.size())
            .arg(within == subnets.cend() ? QString() : tr(" nella rete %1").arg(within->Text()))
            .arg(checked.size());
    }
    // Addresses go to the checked rows in table order, the first checked row getting the lowest.
    for (int i = 0; i < checked.size(); ++i)
        m_rows[checked.at(i)].Values[0] = QHostAddress(addresses.at(i)).toString();
    Q_EMIT dataChanged(index(0, NewIpColumn), index(int(m_rows.size()) - 1, NewIpColumn));
    Check();
    return QString();
}

// Every name is expanded before any is stored, so a pattern error on the third of five rows leaves
// all five untouched. The checked rows are numbered start, start+1, and so on, in table order.
QString CommissioningModel::FillNames(const QString &pattern, int start)
{
    const QList<int> checked = CheckedRows();
    if (checked.isEmpty())
        return tr("Nessun dispositivo scelto: spuntare le righe a cui dare un nome.");
    QStringList names;
    for (int i = 0; i < checked.size(); ++i) {
        QString error;
        const std::optional<QString> name = NamePattern::Expand(pattern, start + i, &error);
        if (!name)
            return error;
        names.append(*name);
    }
    for (int i = 0; i < checked.size(); ++i)
        m_rows[checked.at(i)].Values[1] = names.at(i);
    Q_EMIT dataChanged(index(0, NewNameColumn), index(int(m_rows.size()) - 1, NewNameColumn));
    Check();
    return QString();
}

QStringList CommissioningModel::ImportPlan(const QByteArray &bytes)
{
    // A plan row matches only when exactly one listed row has its MAC and, if the plan names an
    // adapter, that adapter too. Otherwise one of three errors explains why: the MAC is not listed
    // at all, it is listed only on other adapters, or it is on several adapters and the plan names
    // none.
    Plan plan = ReadPlan(bytes, qint16(m_family));
    // Matched to the list's rows by the six numbers of the MAC and, when the plan names one, the adapter.
    QHash<int, const PlanRow *> rowOfPlan;
    for (const PlanRow &planRow : std::as_const(plan.Rows)) {
        const MacKey mac(planRow.Mac);
        QList<int> matches;
        QStringList adapters;
        for (int row = 0; row < m_rows.size(); ++row) {
            if (MacKey(m_rows.at(row).Device.Mac) != mac)
                continue;
            adapters.append(m_rows.at(row).AdapterName);
            if (planRow.Adapter.isEmpty() || planRow.Adapter == m_rows.at(row).AdapterName)
                matches.append(row);
        }
        if (matches.size() == 1)
            rowOfPlan.insert(matches.first(), &planRow);
        else if (adapters.isEmpty())
            plan.Errors.append({ planRow.Row, QStringLiteral("mac"),
                tr("il dispositivo non \u00e8 nell'elenco: cercare i dispositivi, poi importare il piano") });
        else if (matches.isEmpty())
            plan.Errors.append({ planRow.Row, QStringLiteral("adapter"),
                tr("il dispositivo non \u00e8 elencato su questa scheda di rete (lo \u00e8 su %1)")
                    .arg(adapters.join(QStringLiteral(", "))) });
        else
            plan.Errors.append({ planRow.Row, QStringLiteral("mac"),
                tr("il dispositivo risponde su pi\u00f9 schede di rete (%1): indicare quale nella colonna adapter")
                    .arg(adapters.join(QStringLiteral(", "))) });
    }
    // Any error rejects the whole plan and leaves the table as it was. The stable sort orders the
    // errors by plan row while keeping the order of those on the same row.
    if (!plan.Errors.isEmpty()) {
        std::stable_sort(plan.Errors.begin(), plan.Errors.end(),
            [](const PlanError &a, const PlanError &b) { return a.Row < b.Row; });
        QStringList texts;
        for (const PlanError &error : std::as_const(plan.Errors))
            texts.append(error.Text());
        return texts;
    }
    // During a run, a valid plan is accepted but not applied, and no error is returned.
    if (m_running)
        return {};

    // The table shows the plan and nothing else.
    for (int row = 0; row < m_rows.size(); ++row) {
        Row &target = m_rows[row];
        const PlanRow *planRow = rowOfPlan.value(row);
        target.Checked = planRow != nullptr;
        for (QString &value : target.Values)
            value.clear();
        if (!planRow)
            continue;
        // Only the settings that have a column here are copied; other changes in the plan row are
        // not shown in the table.
        for (const PlanChange &change : planRow->Changes) {
            for (int v = 0; v < ValueCount; ++v) {
                if (SettingOf(v) == change.setting)
                    target.Values[v] = change.value;
            }
        }
    }
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    Check();
    return {};
}

QString CommissioningModel::ExportPlan() const
{
    // Only checked rows are exported, with their typed new values, so an exported plan can be
    // imported again with the same MAC and adapter columns.
    QStringList keys { QStringLiteral("mac"), QStringLiteral("adapter"), Settings::PlanColumn(Setting::Ip),
        Settings::PlanColumn(Setting::Name) };
    if (Offers(Setting::AlarmName))
        keys.append(Settings::PlanColumn(Setting::AlarmName));
    TextTable table(keys, keys);
    for (const int row : CheckedRows()) {
        const Row &r = m_rows.at(row);
        table.AddRow({ r.Device.Mac, r.AdapterName, r.Values[0], r.Values[1], r.Values[2] });
    }
    return table.ToText(OutputFormat::Csv);
}

void CommissioningModel::SetCredentials(const Credentials &credentials)
{
    m_credentials = credentials;
    // Empty credentials mean no login change and no problem; any other set is validated, and a
    // problem counts as one error in ErrorCount.
    m_credentialsProblem
        = credentials.IsEmpty() ? QString() : DialogMessage(CheckValues(Setting::Login, credentials.Values()));
    Q_EMIT ChecksChanged();
}

void CommissioningModel::SetMail(const std::optional<MailSettings> &mail)
{
    m_mail = mail;
    m_mailProblem = mail ? DialogMessage(CheckMailTexts(mail->Texts())) : QString();
    Q_EMIT ChecksChanged();
}

// The same credentials and mail settings go to every row whenever they are set. The alarm name is
// sent only when the family offers it.
QList<Setting> CommissioningModel::ChangesOf(const Row &row) const
{
    // The address last: a device may be out of reach for a moment once it changes.
    QList<Setting> changes;
    if (!row.Values[1].isEmpty())
        changes.append(Setting::Name);
    if (!row.Values[2].isEmpty() && Offers(Setting::AlarmName))
        changes.append(Setting::AlarmName);
    if (!m_credentials.IsEmpty())
        changes.append(Setting::Login);
    if (m_mail)
        changes.append(Setting::Mail);
    if (!row.Values[0].isEmpty())
        changes.append(Setting::Ip);
    return changes;
}

// Rebuilds every cell from scratch. Format errors are reported on any row, but conflicts are
// checked only for the new IP of checked rows. Any conflict is an error; an address outside the
// adapter's subnets with no conflict is a warning.
void CommissioningModel::Check()
{
    // The addresses that stay where they are: of every device whose address no checked row changes.
    QHash<quint64, int> staying;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // A device whose own checked row gives it a new address frees its current one, so another
        // row may take it.
        if (row.Checked && !row.Values[0].isEmpty())
            continue;
        if (const std::optional<quint32> address = AddressValue(row.CurrentIp))
            staying.insert(AddressKey(row.Device.AdapterIndex, *address), i);
    }
    QHash<quint64, int> given; // new addresses of the checked rows, behind each adapter

    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        for (int v = 0; v < ValueCount; ++v) {
            Cell &cell = row.Cells[v];
            cell = Cell();
            const QString &value = row.Values[v];
            if (value.isEmpty() || !Offers(SettingOf(v)))
                continue;
            if (const QString message = CheckTypedValue(SettingOf(v), value); !message.isEmpty()) {
                cell = { Error, { message } };
                continue;
            }
            if (SettingOf(v) != Setting::Ip || !row.Checked)
                continue;
            const QString address = Settings::Prepared(Setting::Ip, value);
            // The dereference relies on CheckTypedValue having accepted the value as an address
            // just above.
            const quint32 number = *AddressValue(address);
            const quint64 key = AddressKey(row.Device.AdapterIndex, number);
            // The first checked row to claim an address keeps it silently; each later row claiming
            // it gets an error naming that first row, 1-based, with its MAC.
            if (const auto other = given.constFind(key); other != given.cend()) {
                cell.Texts.append(tr("l'indirizzo %1 \u00e8 gi\u00e0 il nuovo indirizzo della riga %2 (%3)")
                                      .arg(address)
                                      .arg(*other + 1)
                                      .arg(m_rows.at(*other).Device.Mac));
            } else {
                given.insert(key, i);
            }
            // A device may keep its own current address as its new one: only a holder on another
            // row is a conflict.
            if (const auto holder = staying.constFind(key); holder != staying.cend() && *holder != i)
                cell.Texts.append(
                    AddressChecks::HeldText(address, m_rows.at(*holder).Device.Mac, m_rows.at(*holder).AdapterName));
            if (AddressChecks::AdapterHolds(address, row.Subnets))
                cell.Texts.append(AddressChecks::AdapterHoldsText(address, row.AdapterName));
            if (!cell.Texts.isEmpty()) {
                cell.Severity = Error;
            } else if (DeviceMarks::OutsideSubnets(address, row.Subnets)) {
                cell = { Warning, { AddressChecks::OutsideText(address, row.AdapterName, row.Subnets) } };
            }
        }
    }
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, NewIpColumn), index(int(m_rows.size()) - 1, NewAlarmNameColumn));
    Q_EMIT ChecksChanged();
}

// Only checked rows count, since the loop condition stops at once for an unchecked row.
// Credentials and mail add at most one error each.
int CommissioningModel::ErrorCount() const
{
    int errors = 0;
    for (const Row &row : m_rows) {
        for (int v = 0; v < ValueCount && row.Checked; ++v)
            errors += row.Cells[v].Severity == Error ? 1 : 0;
    }
    return errors + (m_credentialsProblem.isEmpty() ? 0 : 1) + (m_mailProblem.isEmpty() ? 0 : 1);
}

int CommissioningModel::WarningCount() const
{
    int warnings = 0;
    for (const Row &row : m_rows) {
        for (int v = 0; v < ValueCount && row.Checked; ++v)
            warnings += row.Cells[v].Severity == Warning ? 1 : 0;
    }
    return warnings;
}

// Warnings do not block; at least one checked row must have something to send.
bool CommissioningModel::CanApply() const
{
    if (m_running || ErrorCount() > 0)
        return false;
    return std::any_of(
        m_rows.cbegin(), m_rows.cend(), [&](const Row &row) { return row.Checked && !ChangesOf(row).isEmpty(); });
}

void CommissioningModel::Apply()
{
    if (!CanApply())
        return;
    QList<std::pair<int, QList<Setting>>> plan;
    for (const int row : CheckedRows()) {
        if (const QList<Setting> changes = ChangesOf(m_rows.at(row)); !changes.isEmpty())
            plan.append({ row, changes });
    }
    StartRun(plan);
}

bool CommissioningModel::CanRetry() const
{
    if (m_running || ErrorCount() > 0)
        return false;
    return std::any_of(
        m_changes.cbegin(), m_changes.cend(), [](const Change &change) { return Failed(change.Job.Result); });
}

// The plan is rebuilt from what ChangesOf wants now, so a failed change whose value has since been
// cleared is dropped, and one that succeeded is not sent again. Rows are taken whether checked or
// not.
void CommissioningModel::Retry()
{
    if (!CanRetry())
        return;
    // The failed changes that are still wanted, each row's in the order they go out.
    QList<std::pair<int, QList<Setting>>> plan;
    for (int row = 0; row < m_rows.size(); ++row) {
        QList<Setting> again;
        for (const Setting setting : ChangesOf(m_rows.at(row))) {
            const int change = ChangeIndex(row, setting);
            if (change >= 0 && Failed(m_changes.at(change).Job.Result))
                again.append(setting);
        }
        if (!again.isEmpty())
            plan.append({ row, again });
    }
    if (!plan.isEmpty())
        StartRun(plan);
}

// Linear search; at most one Change exists per row and setting, since StartRun reuses the existing
// one.
int CommissioningModel::ChangeIndex(int row, Setting kind) const
{
    for (int i = 0; i < m_changes.size(); ++i) {
        if (m_changes.at(i).Row == row && m_changes.at(i).Kind == kind)
            return i;
    }
    return -1;
}

void CommissioningModel::StartRun(const QList<std::pair<int, QList<Setting>>> &plan)
{
    // The engines of the last run may be the ones telling that it ended: they go once they are done.
    if (m_lookup)
        m_lookup.release()->deleteLater();
    if (m_batch)
        m_batch.release()->deleteLater();
    m_plan = plan;
    m_run.clear();
    m_running = true;
    m_stopping = false;
    m_linkProblems.clear();
    // Set only on the first run, so the report carries the time the first run began.
    if (!m_began.isValid())
        m_began = QDateTime::currentDateTime();

    QList<WantedDevice> wanted;
    for (const auto &[row, settings] : plan) {
        Row &r = m_rows[row];
        wanted.append({ r.Device.Mac, r.AdapterName });
        for (const Setting setting : settings) {
            int change = ChangeIndex(row, setting);
            if (change < 0) {
                Change fresh;
                fresh.Row = row;
                fresh.Kind = setting;
                m_changes.append(fresh);
                change = int(m_changes.size()) - 1;
            } else {
                // A reused change keeps the attempts of its earlier runs before its job is reset.
                // A change tried twice before and once now reports 3 attempts.
                m_changes[change].EarlierAttempts += m_changes.at(change).Job.Attempts;
            }
            ChangeJob &job = m_changes[change].Job;
            job = ChangeJob();
            // Jobs carry 1-based row numbers, as reports and plans show them.
            job.Row = row + 1;
            job.Mac = r.Device.Mac;
            job.AdapterIndex = r.Device.AdapterIndex;
            job.AdapterName = r.AdapterName;
            job.Kind = setting;
            m_run.append(change);
        }
        UpdateState(row);
    }
    Q_EMIT RunStarted();
    Q_EMIT Progressed(0, RunTotal());
    Q_EMIT ChecksChanged();

    m_lookup = std::make_unique<DeviceLookup>(m_session);
    connect(m_lookup.get(), &DeviceLookup::Finished, this, &CommissioningModel::Send);
    // If the lookup cannot start, every change of this run ends as NotSent and the run ends at
    // once, without a batch.
    if (!m_lookup->Start(wanted, m_waits.LookupMs, m_waits.SettleMs)) {
        // The port or the network failed: the session has said why, and nothing left.
        for (const int change : std::as_const(m_run))
            m_changes[change].Job.Result = ChangeJob::Outcome::NotSent;
        EndRun();
    }
}

void CommissioningModel::Send()
{
    // A Stop during the lookup lands here once the lookup finishes: nothing has left, so
    // everything is NotSent.
    if (m_stopping) {
        for (const int change : std::as_const(m_run))
            m_changes[change].Job.Result = ChangeJob::Outcome::NotSent;
        EndRun();
        return;
    }
    m_batch = std::make_unique<ChangeBatch>(m_session, m_waits.Batch);
    const DeviceTable &devices = m_session.Devices();
    QHash<int, QList<int>> jobsOfRow;
    for (const int index : std::as_const(m_run)) {
        Change &change = m_changes[index];
        ChangeJob job = change.Job;
        const Row &row = m_rows.at(change.Row);
        const DeviceRecord *record = devices.Record(DeviceIndexOf(devices, job.Mac, job.AdapterIndex));
        // The value before: what the device says now, the first time the change is sent.
        if (change.EarlierAttempts == 0 && change.Before.isEmpty()) {
            change.Before = record ? ValueOf(*record, change.Kind) : QString();
            if (change.Before.isEmpty())
                change.Before = change.Kind == Setting::Ip ? row.CurrentIp
                    : change.Kind == Setting::Name         ? row.CurrentName
                    : change.Kind == Setting::AlarmName    ? row.CurrentAlarmName
                                                           : QString();
        }
        switch (change.Kind) {
        case Setting::Login:
            job.Values = m_credentials.Values();
            break;
        case Setting::Mail:
            job.Mail = m_mail ? m_mail->Texts() : MailSettingsTexts();
            break;
        default:
            for (int v = 0; v < ValueCount; ++v) {
                if (SettingOf(v) == change.Kind)
                    job.Values = { row.Values[v] };
            }
            break;
        }
        // A job that changes the IP address waits for every job of the same row added before it.
        // Since ChangesOf puts the IP last, the name, alarm name, login and mail go first, while
        // the device is still reachable at its old address.
        if (Settings::Row(change.Kind).Current == CurrentValue::IpAddress)
            job.After = jobsOfRow.value(change.Row);
        // The batch index returned by Add equals this job's position in m_run, which JobChanged
        // and BatchFinished rely on.
        jobsOfRow[change.Row].append(m_batch->Add(job));
    }
    connect(m_batch.get(), &ChangeBatch::JobChanged, this, &CommissioningModel::JobChanged);
    connect(m_batch.get(), &ChangeBatch::Finished, this, &CommissioningModel::BatchFinished);
    m_batch->Start();
}

void CommissioningModel::JobChanged(int job)
{
    // The batch index maps back through m_run to the Change it came from.
    Change &change = m_changes[m_run.at(job)];
    change.Job = m_batch->Jobs().at(job);
    UpdateState(change.Row);
    Q_EMIT Progressed(RunDone(), RunTotal());
}

// The link flag is ignored: link problems have already been told through LinkFailed during the
// run.
void CommissioningModel::BatchFinished(bool)
{
    for (int job = 0; job < m_run.size(); ++job)
        m_changes[m_run.at(job)].Job = m_batch->Jobs().at(job);
    EndRun();
}

void CommissioningModel::Stop()
{
    if (!m_running || m_stopping)
        return;
    // Only the engine that is running is stopped. A stopped lookup still finishes, and Send turns
    // that into NotSent. A stopped batch lets what has left keep its time for an answer.
    m_stopping = true;
    if (m_batch && m_batch->IsRunning())
        m_batch->Stop();
    else if (m_lookup && m_lookup->IsRunning())
        m_lookup->Stop();
}

void CommissioningModel::EndRun()
{
    m_running = false;
    m_stopping = false;
    for (const auto &entry : std::as_const(m_plan))
        UpdateState(entry.first);
    Q_EMIT Progressed(RunDone(), RunTotal());
    Q_EMIT RunFinished();
    // Check runs here because RefreshCurrentValues skips it during a run.
    Check();
}

int CommissioningModel::RunDone() const
{
    return int(std::count_if(m_run.cbegin(), m_run.cend(),
        [&](int change) { return m_changes.at(change).Job.Result != ChangeJob::Outcome::Pending; }));
}

// Pending changes are counted in the total but not in any category; the NotSent count appears only
// when it is above zero.
QString CommissioningModel::Summary() const
{
    QHash<ChangeJob::Outcome, int> counts;
    for (const int change : m_run)
        ++counts[m_changes.at(change).Job.Result];
    using Outcome = ChangeJob::Outcome;
    QString summary = tr("Variazioni: %1; eseguite: %2, invariate: %3, rifiutate: %4, senza risposta: %5")
                          .arg(m_run.size())
                          .arg(counts.value(Outcome::Ok))
                          .arg(counts.value(Outcome::Unchanged))
                          .arg(counts.value(Outcome::Refused))
                          .arg(counts.value(Outcome::NoAnswer));
    if (counts.value(Outcome::NotSent) > 0)
        summary += tr(", non inviate: %1").arg(counts.value(Outcome::NotSent));
    return summary + QLatin1Char('.');
}

// Priority: anything pending gives Sent if any pending job has been attempted, else Waiting. Then
// Refused beats NoAnswer, which beats NotSent. All Unchanged gives Unchanged. A mix of Ok and
// Unchanged is Done.
void CommissioningModel::UpdateState(int row)
{
    Row &r = m_rows[row];
    QList<const Change *> changes;
    for (const int change : std::as_const(m_run)) {
        if (m_changes.at(change).Row == row)
            changes.append(&m_changes.at(change));
    }
    const auto any = [&](auto test) { return std::any_of(changes.cbegin(), changes.cend(), test); };
    using Outcome = ChangeJob::Outcome;
    const auto has = [&](Outcome outcome) { return any([&](const Change *c) { return c->Job.Result == outcome; }); };

    if (has(Outcome::Pending))
        r.State = any([](const Change *c) { return c->Job.Result == Outcome::Pending && c->Job.Attempts > 0; })
            ? RowState::Sent
            : RowState::Waiting;
    else if (has(Outcome::Refused))
        r.State = RowState::Refused;
    else if (has(Outcome::NoAnswer))
        r.State = RowState::NoAnswer;
    else if (has(Outcome::NotSent))
        r.State = RowState::NotSent;
    else if (!has(Outcome::Ok))
        r.State = RowState::Unchanged;
    else
        r.State = RowState::Done;

    r.Outcomes.clear();
    for (const Change *change : std::as_const(changes)) {
        const ChangeJob &job = change->Job;
        QString outcome;
        switch (job.Result) {
        case Outcome::Pending:
            outcome = StateText(job.Attempts > 0 ? RowState::Sent : RowState::Waiting);
            break;
        case Outcome::Ok:
            outcome = StateText(RowState::Done);
            break;
        case Outcome::Refused:
            outcome = StateText(RowState::Refused);
            break;
        case Outcome::Unchanged:
            outcome = tr("Invariato: il dispositivo ha gi\u00e0 questo valore");
            break;
        case Outcome::NotSent:
            outcome = StateText(RowState::NotSent);
            break;
        case Outcome::NoAnswer:
            // NoAnswer with no attempts means the device was not found again when looked up, so
            // nothing left.
            outcome = job.Attempts == 0 ? tr("Nessuna risposta alla ricerca: nulla \u00e8 stato inviato")
                                        : StateText(RowState::NoAnswer);
            break;
        }
        // Attempts of earlier runs count too, and the number is shown only above one.
        const int attempts = change->EarlierAttempts + job.Attempts;
        if (attempts > 1)
            outcome += tr(" (%1 tentativi)").arg(attempts);
        r.Outcomes.append(Settings::Noun(change->Kind) + QStringLiteral(": ") + outcome);
    }
    EmitRowChanged(row);
}

void CommissioningModel::EmitRowChanged(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Rows are matched to the session's records by device key; a row whose device is no longer found
// keeps its last values. Only the IP, name, marks and address notes are refreshed here.
void CommissioningModel::RefreshCurrentValues()
{
    const DeviceTable &devices = m_session.Devices();
    QHash<DeviceKey, int> found;
    for (int i = 0; i < devices.DeviceCount(); ++i)
        found.insert(devices.Record(i)->Key(), i);
    bool changed = false;
    for (int row = 0; row < m_rows.size(); ++row) {
        Row &r = m_rows[row];
        const auto at = found.constFind(r.Device);
        if (at == found.cend())
            continue;
        const DeviceRecord &record = *devices.Record(*at);
        const int marks = devices.Marks(*at);
        const QStringList texts = devices.AddressMarkTexts(*at);
        const QStringList twins = devices.SeveralAdapters(*at);
        if (record.IpAddress == r.CurrentIp && record.Name == r.CurrentName && marks == r.Marks
            && texts == r.AddressMarkTexts && twins == r.Twins)
            continue;
        r.CurrentIp = record.IpAddress;
        r.CurrentName = record.Name;
        r.Marks = marks;
        r.AddressMarkTexts = texts;
        r.Twins = twins;
        EmitRowChanged(row);
        changed = true;
    }
    if (changed && !m_running)
        Check();
}

// Includes every change of every run since the first, with the attempts of all its runs summed.
ChangeReport CommissioningModel::Report() const
{
    ChangeReport report(
        m_began.isValid() ? m_began : QDateTime::currentDateTime(), QSysInfo::machineHostName(), m_family);
    for (const Change &change : m_changes) {
        ChangeJob job = change.Job;
        job.Attempts += change.EarlierAttempts;
        report.Add(job, change.Before);
    }
    return report;
}

QString CommissioningModel::StateText(RowState state)
{
    switch (state) {
    case RowState::Idle:
        break;
    case RowState::Waiting:
        return tr("In attesa");
    case RowState::Sent:
        return tr("Inviato");
    case RowState::Done:
        return tr("Eseguito");
    case RowState::Refused:
        return tr("Rifiutato");
    case RowState::NoAnswer:
        return tr("Nessuna risposta");
    case RowState::NotSent:
        return tr("Non inviato");
    case RowState::Unchanged:
        return tr("Invariato");
    }
    return QString();
}

int CommissioningModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CommissioningModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommissioningModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    const int valueIndex = ValueIndex(column);

    if (role == Qt::CheckStateRole)
        return column == MacColumn ? QVariant(row.Checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    // Returns the row's mark bits that belong to the column: several adapters on the MAC, address
    // clash or foreign subnet on the IP, none elsewhere.
    if (role == MarkRole) {
        if (column == MacColumn)
            return row.Marks & DeviceTable::MarkSeveralAdapters;
        if (column == IpColumn)
            return row.Marks & (DeviceTable::MarkAddressClash | DeviceTable::MarkForeignSubnet);
        return {};
    }
    // Columns without a value slot report severity 0.
    if (role == SeverityRole)
        return valueIndex >= 0 ? row.Cells[valueIndex].Severity : 0;
    if (role == StateRole)
        return column == StateColumn ? int(row.State) : QVariant();
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        QStringList texts;
        if (column == MacColumn && !row.Twins.isEmpty())
            texts << DeviceTableTexts::SeveralAdapters(row.Twins)
                  << tr("Le variazioni di questa riga vanno solo al dispositivo che risponde su %1.")
                         .arg(row.AdapterName);
        else if (column == IpColumn)
            texts = row.AddressMarkTexts;
        else if (valueIndex >= 0)
            texts = row.Cells[valueIndex].Texts;
        else if (column == StateColumn)
            texts = row.Outcomes;
        return texts.isEmpty() ? QVariant() : QVariant(texts.join(QLatin1Char('\n')));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case MacColumn:
        return row.Device.Mac;
    case AdapterColumn:
        return row.AdapterName;
    case IpColumn:
        return row.CurrentIp;
    case NameColumn:
        return row.CurrentName;
    case StateColumn:
        return StateText(row.State);
    default:
        return row.Values[valueIndex];
    }
}

bool CommissioningModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Nothing can be edited during a run, so the values a batch reads stay fixed.
    if (!index.isValid() || index.row() >= m_rows.size() || m_running)
        return false;
    Row &row = m_rows[index.row()];
    if (role == Qt::CheckStateRole && index.column() == MacColumn) {
        row.Checked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index, { Qt::CheckStateRole });
        Check();
        return true;
    }
    const int valueIndex = ValueIndex(index.column());
    if (role != Qt::EditRole || valueIndex < 0)
        return false;
    row.Values[valueIndex] = value.toString();
    // A value typed in a row chooses it.
    if (!row.Checked && !row.Values[valueIndex].isEmpty()) {
        row.Checked = true;
        Q_EMIT dataChanged(this->index(index.row(), MacColumn), this->index(index.row(), MacColumn));
    }
    Q_EMIT dataChanged(index, index);
    Check();
    return true;
}

QVariant CommissioningModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case MacColumn:
        return tr("MAC");
    case AdapterColumn:
        return tr("Scheda di rete");
    case IpColumn:
        return tr("IP");
    case NameColumn:
        return tr("Nome");
    case NewIpColumn:
        return tr("Nuovo IP");
    case NewNameColumn:
        return tr("Nuovo nome");
    case NewAlarmNameColumn:
        return tr("Nuovo nome allarme");
    case StateColumn:
        return tr("Stato");
    default:
        return {};
    }
}

Qt::ItemFlags CommissioningModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // During a run, cells are neither checkable nor editable, matching the guard in setData.
    if (m_running)
        return flags;
    if (index.column() == MacColumn)
        flags |= Qt::ItemIsUserCheckable;
    const int valueIndex = ValueIndex(index.column());
    // A value column the family does not offer stays read-only; Check also ignores whatever it
    // holds.
    if (valueIndex >= 0 && Offers(SettingOf(valueIndex)))
        flags |= Qt::ItemIsEditable;
    return flags;
}
