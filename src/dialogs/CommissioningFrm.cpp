/*
 * A dialog for commissioning many devices at once. It shows a table over a CommissioningModel with
 * findings as icons, has helpers that fill addresses and names into the checked rows, takes shared
 * credentials and optional mail defaults, imports and exports a plan as CSV, runs, stops or
 * retries the changes, and saves a report. The model does the work: the dialog forwards edits and
 * button presses to it, then reacts to its ChecksChanged, RunStarted, Progressed, RunFinished and
 * LinkProblem signals by refreshing the summary, progress bar and button states. While a run is in
 * progress, every editing control is disabled and closing the window is refused. File choice goes
 * through the m_chooseFile callback.
 */
#include "CommissioningFrm.h"

#include "batch/CommissioningModel.h"
#include "core/BoundedRead.h"
#include "core/MessageBoxes.h"
#include "core/TextEscaping.h"
#include "core/WholeFile.h"
#include "devices/DeviceTable.h"
#include "validation/Settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A plan file larger than this 16 MiB cap is refused before it is parsed.
constexpr qint64 MaxPlanBytes = 16 * 1024 * 1024;
// A plan with more errors than this shows the first of them and how many more there are.
constexpr int ErrorsShown = 20;

// The model's findings as the icons the list uses: an error, a warning, a mark.
class IconsModel : public QIdentityProxyModel
{
public:
    // m_iconsFrom is the widget whose style supplies the icons; the constructor passes the dialog
    // itself.
    IconsModel(QWidget *iconsFrom, QObject *parent) : QIdentityProxyModel(parent), m_iconsFrom(iconsFrom) { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only DecorationRole is changed; text, edit and check roles pass through to the model
        // unchanged.
        if (role != Qt::DecorationRole)
            return QIdentityProxyModel::data(index, role);
        switch (index.column()) {
        case CommissioningModel::MacColumn:
            // Any nonzero mark on the MAC column shows a warning.
            return index.data(CommissioningModel::MarkRole).toInt() ? Icon(QStyle::SP_MessageBoxWarning) : QVariant();
        case CommissioningModel::IpColumn: {
            // An address clash outranks a foreign subnet. With both bits set, the cell shows the
            // warning, not the information icon.
            const int marks = index.data(CommissioningModel::MarkRole).toInt();
            if (marks & DeviceTable::MarkAddressClash)
                return Icon(QStyle::SP_MessageBoxWarning);
            return marks & DeviceTable::MarkForeignSubnet ? Icon(QStyle::SP_MessageBoxInformation) : QVariant();
        }
        case CommissioningModel::StateColumn: {
            using State = CommissioningModel::RowState;
            // Only Refused, NoAnswer and NotSent rows get an icon; other states show none.
            const auto state = State(index.data(CommissioningModel::StateRole).toInt());
            return state == State::Refused || state == State::NoAnswer || state == State::NotSent
                ? Icon(QStyle::SP_MessageBoxWarning)
                : QVariant();
        }
        // All other columns take their icon from the row's severity, and no severity means no
        // icon.
        default:
            switch (index.data(CommissioningModel::SeverityRole).toInt()) {
            case CommissioningModel::Error:
                return Icon(QStyle::SP_MessageBoxCritical);
            case CommissioningModel::Warning:
                return Icon(QStyle::SP_MessageBoxWarning);
            default:
                return {};
            }
        }
    }

private:
    QIcon Icon(QStyle::StandardPixmap which) const
    {
        // Passing the widget lets a style that depends on the widget choose the icon.
        return m_iconsFrom->style()->standardIcon(which, nullptr, m_iconsFrom);
    }

    QWidget *m_iconsFrom;
};

// A cell's box takes what the single-value dialog's box takes.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives the editor of each new-value column the same length limit as that setting's
    // single-value dialog. Other columns, and editors that are not line edits, are returned
    // unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = qobject_cast<QLineEdit *>(editor);
        const std::optional<Setting> setting = SettingOf(index.column());
        if (box && setting)
            box->setMaxLength(Settings::Field(Settings::Row(*setting).Fields.constFirst()).InputLimit);
        return editor;
    }

private:
    // Maps each new-value column to its setting; any other column has none.
    static std::optional<Setting> SettingOf(int column)
    {
        switch (column) {
        case CommissioningModel::NewIpColumn:
            return Setting::Ip;
        case CommissioningModel::NewNameColumn:
            return Setting::Name;
        case CommissioningModel::NewAlarmNameColumn:
            return Setting::AlarmName;
        default:
            return std::nullopt;
        }
    }
};

// The label's text also becomes the buddy's accessible name.
QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

CommissioningFrm::CommissioningFrm(DeviceSession &session, MessageBoxes &messages, int family,
    const MailSettings &mailDefaults, QWidget *parent, const QList<int> &rows)
    : PlainDialog(parent),
      m_session(session),
      m_messages(messages),
      m_family(family),
      m_mailDefaults(mailDefaults),
      m_model(new CommissioningModel(session, family, this))
{
    setObjectName(QStringLiteral("CommissioningFrm"));
    setWindowTitle(tr("Messa in servizio"));
    setSizeGripEnabled(true);

    // The devices, each with its check box, its new values and its state.
    m_all = new QCheckBox(tr("Tutti i dispositivi"), this);
    m_all->setObjectName(QStringLiteral("AllRows"));
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Table"));
    m_table->setAccessibleName(tr("Dispositivi da mettere in servizio"));
    m_table->setModel(new IconsModel(this, this));
    // model() returns the IconsModel installed just above, which is why the cast to its base is
    // sound.
    static_cast<QIdentityProxyModel *>(m_table->model())->setSourceModel(m_model);
    m_table->setItemDelegate(new ValueDelegate(m_table));
    // Selecting single cells, together with AnyKeyPressed, lets typing into a cell start editing
    // that cell.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_table->verticalHeader()->setVisible(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The alarm-name column is hidden for families that are not offered that setting.
    m_table->setColumnHidden(CommissioningModel::NewAlarmNameColumn, !Settings::OfferedTo(Setting::AlarmName, family));

    // Filling the checked rows.
    m_firstAddress = new QLineEdit(this);
    m_firstAddress->setObjectName(QStringLiteral("TxtFirstAddress"));
    m_firstAddress->setMaxLength(Settings::Field(ValueField::IpAddress).InputLimit);
    m_fillAddresses = MakePlainButton(tr("Assegna indirizzi"), QStringLiteral("FillAddressesButton"), this);
    m_namePattern = new QLineEdit(this);
    m_namePattern->setObjectName(QStringLiteral("TxtNamePattern"));
    m_namePattern->setPlaceholderText(tr("Sensore {n}"));
    m_namePattern->setToolTip(tr("{n} \u00e8 il numero del dispositivo, {n:03} lo stesso con almeno tre cifre "
                                 "(001, 002 \u2026); {{ e }} sono le parentesi stesse"));
    m_nameStart = new QSpinBox(this);
    m_nameStart->setObjectName(QStringLiteral("NameStart"));
    // The range is 0 to 99999, and numbering starts at 1.
    m_nameStart->setRange(0, 99999);
    m_nameStart->setValue(1);
    m_fillNames = MakePlainButton(tr("Assegna nomi"), QStringLiteral("FillNamesButton"), this);

    // Labels above their boxes, as in every dialog of the tool.
    auto *fill = new QGroupBox(tr("Alle righe spuntate"), this);
    auto *fillGrid = new QGridLayout(fill);
    // Row 0 is the address label, row 1 the address box (two columns wide) and its button. Rows
    // 2–3 are the pattern and start number with their labels, then the names button.
    fillGrid->addWidget(BuddyLabel(tr("Primo indirizzo IP"), m_firstAddress, fill), 0, 0);
    fillGrid->addWidget(m_firstAddress, 1, 0, 1, 2);
    fillGrid->addWidget(m_fillAddresses, 1, 2);
    fillGrid->addWidget(BuddyLabel(tr("Nomi, da uno schema"), m_namePattern, fill), 2, 0);
    fillGrid->addWidget(BuddyLabel(tr("dal numero"), m_nameStart, fill), 2, 1);
    fillGrid->addWidget(m_namePattern, 3, 0);
    fillGrid->addWidget(m_nameStart, 3, 1);
    fillGrid->addWidget(m_fillNames, 3, 2);
    fillGrid->setColumnStretch(0, 1);

    // The same credentials and mail settings for every checked row: typed here, kept nowhere.
    auto *same = new QGroupBox(tr("Uguali per tutte le righe spuntate (facoltativi)"), this);
    auto *sameGrid = new QGridLayout(same);
    const ValueField fields[4]
        = { ValueField::OldUserName, ValueField::OldPassword, ValueField::NewUserName, ValueField::NewPassword };
    for (int i = 0; i < 4; ++i) {
        m_credentials[i] = new QLineEdit(same);
        m_credentials[i]->setObjectName(QStringLiteral("TxtCredential_%1").arg(i));
        // All four boxes hide their text, the user names as well.
        m_credentials[i]->setEchoMode(QLineEdit::Password);
        m_credentials[i]->setMaxLength(Settings::Field(fields[i]).InputLimit);
        // i / 2 * 2 puts labels on rows 0 and 2 with their boxes one row below, and i % 2 picks
        // the column. For example, i = 3 (new password) has its label at row 2, column 1 and its
        // box at row 3, column 1.
        sameGrid->addWidget(BuddyLabel(Settings::DialogLabel(fields[i]), m_credentials[i], same), i / 2 * 2, i % 2);
        sameGrid->addWidget(m_credentials[i], i / 2 * 2 + 1, i % 2);
        // Every keystroke in any of the four boxes hands all four values to the model again.
        connect(m_credentials[i], &QLineEdit::textChanged, this, &CommissioningFrm::CredentialsTyped);
    }
    m_mail = new QCheckBox(tr("Invia anche le impostazioni e-mail predefinite (config.ini)"), same);
    m_mail->setObjectName(QStringLiteral("MailDefaults"));
    sameGrid->addWidget(m_mail, 4, 0, 1, 2);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setAccessibleName(tr("Avanzamento"));
    // A range of 0 to 1 at 0 shows an empty bar before any run.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    m_import = MakePlainButton(tr("Importa piano\u2026"), QStringLiteral("ImportButton"), this);
    m_export = MakePlainButton(tr("Esporta piano\u2026"), QStringLiteral("ExportButton"), this);
    m_apply = MakePlainButton(tr("Applica"), QStringLiteral("ApplyButton"), this);
    m_stop = MakePlainButton(tr("Interrompi"), QStringLiteral("StopButton"), this);
    m_retry = MakePlainButton(tr("Riprova"), QStringLiteral("RetryButton"), this);
    m_saveReport = MakePlainButton(tr("Salva rapporto\u2026"), QStringLiteral("SaveReportButton"), this);
    m_close = MakePlainButton(tr("Chiudi"), QStringLiteral("CloseButton"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_import);
    buttons->addWidget(m_export);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_saveReport);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_all);
    layout->addWidget(m_table, 1);
    auto *helpers = new QHBoxLayout;
    helpers->addWidget(fill, 3);
    helpers->addWidget(same, 2);
    layout->addLayout(helpers);
    layout->addWidget(m_summary);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) { m_model->SetAllChecked(checked); });
    connect(m_fillAddresses, &QPushButton::clicked, this, &CommissioningFrm::FillAddresses);
    connect(m_fillNames, &QPushButton::clicked, this, &CommissioningFrm::FillNames);
    connect(m_mail, &QCheckBox::toggled, this, &CommissioningFrm::MailToggled);
    connect(m_import, &QPushButton::clicked, this, &CommissioningFrm::ImportPlan);
    connect(m_export, &QPushButton::clicked, this, &CommissioningFrm::ExportPlan);
    // Apply, Stop and Retry go straight to the model. The dialog learns their results only through
    // the model's signals.
    connect(m_apply, &QPushButton::clicked, m_model, &CommissioningModel::Apply);
    connect(m_stop, &QPushButton::clicked, m_model, &CommissioningModel::Stop);
    connect(m_retry, &QPushButton::clicked, m_model, &CommissioningModel::Retry);
    connect(m_saveReport, &QPushButton::clicked, this, &CommissioningFrm::SaveReport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_model, &CommissioningModel::ChecksChanged, this, &CommissioningFrm::ShowChecks);
    connect(m_model, &CommissioningModel::RunStarted, this, [this] {
        // Clears the previous run's text so ShowChecks no longer puts it first.
        m_runText.clear();
        UpdateButtons();
    });
    connect(m_model, &CommissioningModel::Progressed, this, [this](int done, int total) {
        // qMax keeps the range non-empty when total is 0.
        m_progress->setRange(0, qMax(total, 1));
        m_progress->setValue(done);
        // The summary is rewritten only during a run; otherwise ShowChecks owns that text.
        if (m_model->IsRunning())
            m_summary->setText(tr("Messa in servizio in corso: %1 variazioni concluse su %2.").arg(done).arg(total));
    });
    connect(m_model, &CommissioningModel::RunFinished, this, &CommissioningFrm::RunFinished);
    // Told once per run, in a box of its own: a row's state says which devices it kept from.
    connect(m_model, &CommissioningModel::LinkProblem, this,
        [this](const QString &message) { m_messages.Critical(message); });

    // Import ignores the proposed name and opens in the current directory. Export adds ".csv" when
    // the chosen name has no suffix.
    m_chooseFile = [this](FileUse use, const QString &proposed) {
        const QString csv = tr("CSV (*.csv)");
        const QString json = QStringLiteral("JSON (*.json)");
        const QString start = QDir::current().filePath(proposed);
        switch (use) {
        case FileUse::ImportPlan:
            return QFileDialog::getOpenFileName(
                this, tr("Importa piano"), QDir::currentPath(), csv + QStringLiteral(";;") + tr("Tutti i file (*)"));
        case FileUse::ExportPlan: {
            QString path = QFileDialog::getSaveFileName(this, tr("Esporta piano"), start, csv);
            if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".csv");
            return path;
        }
        case FileUse::SaveReport:
            // Breaks out to the report code below the switch.
            break;
        }
        QString filter = csv;
        QString path = QFileDialog::getSaveFileName(
            this, tr("Salva rapporto"), start, csv + QStringLiteral(";;") + json, &filter);
        const QString suffix = QFileInfo(path).suffix().toLower();
        // For the report, a suffix other than csv or json gets the one matching the chosen filter.
        // For example, "rapporto" saved with the JSON filter becomes "rapporto.json", and "x.txt"
        // becomes "x.txt.csv".
        if (!path.isEmpty() && suffix != QLatin1String("csv") && suffix != QLatin1String("json"))
            path += filter == json ? QStringLiteral(".json") : QStringLiteral(".csv");
        return path;
    };

    // Rows are loaded before the columns are sized, so the widths fit their contents.
    m_model->Load(rows);
    m_table->resizeColumnsToContents();
    resize(980, 620);
}

CommissioningFrm::~CommissioningFrm() = default;

void CommissioningFrm::closeEvent(QCloseEvent *event)
{
    // A run ends before its window: "Interrompi" first.
    if (m_model->IsRunning()) {
        // Ignoring the event keeps the window open until Stop has ended the run.
        event->ignore();
        return;
    }
    PlainDialog::closeEvent(event);
}

// Called whenever a run starts and whenever checks change, so every control's state follows
// IsRunning.
void CommissioningFrm::UpdateButtons()
{
    const bool running = m_model->IsRunning();
    m_apply->setEnabled(m_model->CanApply());
    m_retry->setEnabled(m_model->CanRetry());
    m_stop->setEnabled(running);
    m_saveReport->setEnabled(!running && m_model->HasRun());
    m_close->setEnabled(!running);
    for (QWidget *widget : std::initializer_list<QWidget *> { m_import, m_export, m_all, m_firstAddress,
             m_fillAddresses, m_namePattern, m_nameStart, m_fillNames, m_mail })
        widget->setEnabled(!running);
    for (QLineEdit *box : m_credentials)
        box->setEnabled(!running);
    // Set after the loop, on purpose, so Export additionally needs at least one checked row.
    m_export->setEnabled(!running && !m_model->CheckedRows().isEmpty());
}

void CommissioningFrm::ShowChecks()
{
    UpdateButtons();
    // During a run, the summary keeps the progress text that the Progressed handler writes.
    if (m_model->IsRunning())
        return;
    const QList<int> checked = m_model->CheckedRows();
    // The proposed first address replaces the box's text only when the box is empty or the user
    // has not typed in it.
    if (m_firstAddress->text().isEmpty() || !m_firstAddress->isModified())
        m_firstAddress->setText(m_model->ProposedFirstAddress());
    QStringList lines;
    if (!m_runText.isEmpty())
        lines << m_runText;
    lines << tr("Dispositivi spuntati: %1 di %2. Errori: %3, avvisi: %4.")
                 .arg(checked.size())
                 .arg(m_model->rowCount())
                 .arg(m_model->ErrorCount())
                 .arg(m_model->WarningCount());
    if (!m_model->CredentialsProblem().isEmpty())
        lines << tr("Credenziali: %1").arg(OneLine(m_model->CredentialsProblem()));
    if (!m_model->MailProblem().isEmpty())
        lines << tr("Impostazioni e-mail di config.ini: %1").arg(OneLine(m_model->MailProblem()));
    m_summary->setText(lines.join(QLatin1Char('\n')));
    // setChecked does not emit clicked, so this does not call SetAllChecked back. The box shows
    // checked only when there is at least one row and every row is checked.
    m_all->setChecked(!checked.isEmpty() && checked.size() == m_model->rowCount());
}

void CommissioningFrm::FitColumns()
{
    // Only the columns whose text can change are resized after a fill or import.
    for (const int column :
        { CommissioningModel::IpColumn, CommissioningModel::NameColumn, CommissioningModel::NewIpColumn,
            CommissioningModel::NewNameColumn, CommissioningModel::NewAlarmNameColumn })
        m_table->resizeColumnToContents(column);
}

void CommissioningFrm::FillAddresses()
{
    // A problem is reported, but the columns are fitted either way.
    if (const QString problem = m_model->FillAddresses(m_firstAddress->text()); !problem.isEmpty())
        m_messages.Exclamation(problem);
    FitColumns();
}

void CommissioningFrm::FillNames()
{
    if (const QString problem = m_model->FillNames(m_namePattern->text(), m_nameStart->value()); !problem.isEmpty())
        m_messages.Exclamation(problem);
    FitColumns();
}

void CommissioningFrm::CredentialsTyped()
{
    // The values are passed in the same order as the fields array in the constructor.
    m_model->SetCredentials(
        { m_credentials[0]->text(), m_credentials[1]->text(), m_credentials[2]->text(), m_credentials[3]->text() });
}

void CommissioningFrm::MailToggled(bool on)
{
    // The same question the window asks before the mail dialog of this family.
    if (on) {
        const QString question = Settings::QuestionBeforeReading(Setting::Mail, m_family);
        // If the user declines, the box is unchecked with its signals blocked. MailToggled is
        // therefore not entered again, and the model's mail setting stays as it was.
        if (!question.isEmpty() && !m_messages.Confirm(question)) {
            const QSignalBlocker quiet(m_mail);
            m_mail->setChecked(false);
            return;
        }
    }
    // Turning the box on hands the model the config.ini defaults given at construction; turning it
    // off clears them.
    m_model->SetMail(on ? std::optional<MailSettings>(m_mailDefaults) : std::nullopt);
}

void CommissioningFrm::ImportPlan()
{
    const QString path = m_chooseFile(FileUse::ImportPlan, QString());
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    QByteArray bytes;
    // Starting from Failed means an open failure reports file.errorString() through the "cannot
    // read" message.
    ReadResult read = ReadResult::Failed;
    if (file.open(QIODevice::ReadOnly))
        read = ReadWhole(file, MaxPlanBytes, bytes);
    if (read == ReadResult::TooLarge) {
        m_messages.Critical(tr("\"%1\" \u00e8 troppo grande per un piano.").arg(EscapedText(shown)));
        return;
    }
    if (read != ReadResult::Whole) {
        m_messages.Critical(tr("Impossibile leggere \"%1\": %2").arg(EscapedText(shown), file.errorString()));
        return;
    }
    const QStringList errors = m_model->ImportPlan(bytes);
    if (errors.isEmpty()) {
        FitColumns();
        return;
    }
    // For example, 27 errors show the first 20 lines followed by a line counting the other 7.
    QStringList lines = errors.mid(0, ErrorsShown);
    if (errors.size() > ErrorsShown)
        lines << tr("\u2026 e altri %1").arg(errors.size() - ErrorsShown);
    m_messages.Critical(tr("Il piano \"%1\" non \u00e8 valido (errori: %2); la tabella non \u00e8 stata cambiata:")
                            .arg(EscapedText(shown))
                            .arg(errors.size())
        + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
}

void CommissioningFrm::ExportPlan()
{
    const QString path = m_chooseFile(FileUse::ExportPlan, QStringLiteral("piano.csv"));
    if (path.isEmpty())
        return;
    // WriteWholeFile returns an empty reason on success.
    if (const QString reason = WriteWholeFile(path, m_model->ExportPlan().toUtf8()); !reason.isEmpty())
        m_messages.Critical(
            tr("Impossibile salvare il piano in \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void CommissioningFrm::SaveReport()
{
    // The proposed name carries the current date and time down to the minute.
    const QString proposed
        = QStringLiteral("rapporto-%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
    const QString path = m_chooseFile(FileUse::SaveReport, proposed);
    if (path.isEmpty())
        return;
    // Save returns an empty reason on success.
    if (const QString reason = m_model->Report().Save(path); !reason.isEmpty())
        m_messages.Critical(
            tr("Impossibile salvare il rapporto in \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void CommissioningFrm::RunFinished()
{
    // Stored before ShowChecks, so the run's summary becomes the first line, and it stays there
    // until the next RunStarted.
    m_runText = m_model->Summary();
    ShowChecks();
    FitColumns();
    // The list shows the devices as they are now: new addresses and names included.
    if (m_search)
        m_search();
}
