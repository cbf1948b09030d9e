#include "MainFrm.h"

#include "BundledFont.h"
#include "DeviceListModel.h"
#include "WrappingButton.h"
#include "batch/CommissioningModel.h"
#include "config/Startup.h"
#include "core/MessageBoxes.h"
#include "core/Version.h"
#include "core/WholeFile.h"
#include "devices/DeviceList.h"
#include "diagnosis/NetworkDiagnosis.h"
#include "dialogs/Ch2Frm.h"
#include "dialogs/ChFrm.h"
#include "dialogs/CommissioningFrm.h"
#include "dialogs/DiagnosisDialog.h"
#include "dialogs/MailFrm.h"
#include "protocol/DeviceLink.h"
#include "protocol/Protocol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

namespace {

constexpr int TickInterval = 1000;
// The list's columns, in pixels: "N." 500 twips, the others 1440; the adapter takes what is left.
constexpr int NumberColumnWidth = 33;
constexpr int ColumnWidth = 96;

// Keeps a press in the list outside every row from reaching the view, which would otherwise
// drop the highlight while the buttons still act on that device. The whole gesture is kept
// away, so that the view never sees a release or a drag without its press.
class EmptyAreaClickFilter : public QObject
{
public:
    explicit EmptyAreaClickFilter(QAbstractItemView *view)
        : QObject(view->viewport()), m_view(view), m_viewport(view->viewport())
    {
        m_viewport->installEventFilter(this);
    }

protected:
    // Only the mouse events are looked at: others come while the view is being destroyed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_viewport)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_view->indexAt(mouse->position().toPoint()).isValid())
                return false;
            m_swallowing = true;
            return true;
        }
        case QEvent::MouseMove:
            return m_swallowing && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
        case QEvent::MouseButtonRelease:
            if (!m_swallowing)
                return false;
            m_swallowing = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
            return true;
        default:
            return false;
        }
    }

private:
    QAbstractItemView *m_view;
    QObject *m_viewport;
    bool m_swallowing = false;
};

// A device's text as one cell of a pasted row: a TAB or a line break of its own would shift the
// columns after it, or start a row, in whatever the operator pastes into.
QString OnePastedCell(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

MainFrm::MainFrm(
    Configuration &configuration, DeviceLink &link, MessageBoxes &messages, const QString &configPath, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_config(configuration),
      m_link(link),
      m_messages(messages),
      m_configPath(configPath),
      m_session(link, configuration.FamilyPrefix),
      m_changeTimeoutMs(ChangeBatch::Settings().TimeoutMs)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Lumiscan"));
    BuildLayout();

    m_mainTim.setObjectName(QStringLiteral("MainTim"));
    m_mainTim.setInterval(TickInterval);
    connect(&m_mainTim, &QTimer::timeout, this, &MainFrm::MainTimTick);

    m_chooseExportFile = [this](const QString &proposed) {
        const QString csvFilter = QStringLiteral("CSV (*.csv)");
        const QString jsonFilter = QStringLiteral("JSON (*.json)");
        QString filter = csvFilter;
        QString path = QFileDialog::getSaveFileName(this, tr("Esporta elenco"), QDir::current().filePath(proposed),
            csvFilter + QStringLiteral(";;") + jsonFilter, &filter);
        // The suffix chooses; a name without either takes the format and suffix of the filter.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!path.isEmpty() && suffix != QLatin1String("csv") && suffix != QLatin1String("json"))
            path += filter == jsonFilter ? QStringLiteral(".json") : QStringLiteral(".csv");
        return path;
    };

    // The session tells; the window decides what the operator sees.
    connect(
        &m_session, &DeviceSession::TableFull, this, [this] { m_messages.Exclamation(DeviceTableTexts::TableFull()); });
    connect(&m_session, &DeviceSession::LinkFailed, this, [this](const LinkFailure &failure) {
        if (m_commissioning && m_commissioning->Model().IsRunning())
            return;
        m_messages.Critical(failure.Message);
    });
    connect(&m_session, &DeviceSession::ChangeSent, this, &MainFrm::ChangeSent);
    connect(&m_session, &DeviceSession::ChangeAnswered, this, &MainFrm::ChangeAnswered);
    // A search forgets what the rows said, and what they were waiting for.
    connect(&m_session.Devices(), &QAbstractItemModel::modelReset, this, [this] { m_inFlight.clear(); });
    connect(&m_session, &DeviceSession::SettingRead, this, &MainFrm::SettingRead);
}

void MainFrm::BuildLayout()
{
    // Pixel positions are the original twips divided by 15 (96 dots per inch).
    setFixedSize(708, 222);
    // The built-in Arial-width face at 8 points: the captions were drawn for a narrow dialog font,
    // and the wide default faces would not fit "Cerca Dispositivi" in its 98 pixels.
    setFont(BundledFont::Font(8));

    const auto button = [this](const QString &caption, const char *name, const QRect &geometry) {
        auto *b = new WrappingButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(caption);
        b->setGeometry(geometry);
        return b;
    };

    m_btnSearch = button(tr("Cerca Dispositivi"), "BtnSearch", QRect(602, 6, 98, 24));

    m_elenco = new QTreeView(this);
    m_elenco->setObjectName(QStringLiteral("Elenco"));
    m_elenco->setAccessibleName(tr("Elenco dispositivi"));
    m_elenco->setGeometry(7, 5, 590, 210);
    m_list = new DeviceListModel(&m_session.Devices(), m_elenco, this);
    m_elenco->setModel(m_list);
    m_elenco->setRootIsDecorated(false);
    m_elenco->setItemsExpandable(false);
    // A click on a header sorts by it, a second one the other way round; the order holds for the
    // rest of the run, rows of later searches taking their places as they arrive. Until then the
    // list is in order of arrival, without an indicator.
    m_elenco->setSortingEnabled(true);
    m_elenco->sortByColumn(DeviceTable::NumberColumn, Qt::AscendingOrder);
    m_elenco->header()->setSortIndicatorShown(false);
    connect(m_elenco->header(), &QHeaderView::sortIndicatorChanged, this, [this] {
        m_elenco->header()->setSortIndicatorShown(true);
        FitAdapterColumn();
    });
    m_elenco->setUniformRowHeights(true);
    m_elenco->setAllColumnsShowFocus(true);
    m_elenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_elenco->setSelectionMode(QAbstractItemView::SingleSelection);
    m_elenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_elenco->header()->setSectionsMovable(false);
    m_elenco->setColumnWidth(DeviceTable::NumberColumn, NumberColumnWidth);
    for (int column = DeviceTable::MacColumn; column <= DeviceTable::SoftwareColumn; ++column)
        m_elenco->setColumnWidth(column, ColumnWidth);
    // The adapter takes what is left of the list's width, less the vertical scroll bar when it
    // shows, so that the list never needs a horizontal one; its caption stays whole, and a longer
    // name is elided and shown whole in its tooltip.
    m_elenco->header()->setStretchLastSection(false);
    m_elenco->header()->setTextElideMode(Qt::ElideRight);
    m_elenco->setTextElideMode(Qt::ElideRight);
    m_elenco->viewport()->installEventFilter(this);
    FitAdapterColumn();
    // The highlighted row is the device the buttons act on, however it was reached: a click, the
    // arrow, Home, End and page keys, typing, Space. Enter on the current row selects it as well.
    connect(m_elenco->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainFrm::SelectionChanged);
    // Emptying the table clears the selection without a word: the buttons must learn it too.
    connect(&m_session.Devices(), &QAbstractItemModel::modelReset, this, &MainFrm::SelectionChanged);
    connect(m_elenco, &QTreeView::activated, this, &MainFrm::RowClicked);
    new EmptyAreaClickFilter(m_elenco);
    BuildListMenu();

    m_btnName = button(tr("Cambia Nome"), "BtnName", QRect(602, 32, 98, 24));
    m_btnIP = button(tr("Cambia IP"), "BtnIP", QRect(602, 58, 98, 24));
    m_btnLogin = button(tr("Cambia UserName e Password"), "BtnLogin", QRect(602, 84, 98, 36));

    m_label1 = new QLabel(tr("Rel %1").arg(QStringLiteral(LUMISCAN_RELEASE)), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(603, 197, 97, 22);
    QFont bold = m_label1->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_label1->setFont(bold);

    m_btnMail = button(tr("Gestione E-Mail"), "BtnMail", QRect(602, 157, 98, 36));
    m_btnIO = button(tr("Nome Allarme"), "BtnIO", QRect(602, 121, 98, 36));

    setTabOrder(m_btnSearch, m_elenco);
    setTabOrder(m_elenco, m_btnName);
    setTabOrder(m_btnName, m_btnIP);
    setTabOrder(m_btnIP, m_btnLogin);
    setTabOrder(m_btnLogin, m_btnMail);
    setTabOrder(m_btnMail, m_btnIO);

    OnClick(m_btnSearch, &MainFrm::Search);
    OnClick(m_btnName, &MainFrm::BtnNameClick);
    OnClick(m_btnIP, &MainFrm::BtnIPClick);
    OnClick(m_btnLogin, &MainFrm::BtnLoginClick);
    OnClick(m_btnMail, &MainFrm::BtnMailClick);
    OnClick(m_btnIO, &MainFrm::BtnIOClick);
}

void MainFrm::OnClick(QPushButton *button, void (MainFrm::*handler)())
{
    // Ticks go on while the handler waits in a dialog or a box: the refresh search and the dialogs
    // that answers open wait until it has returned.
    connect(button, &QPushButton::clicked, this, [this, handler] {
        QScopedValueRollback<bool> open(m_buttonModalOpen, true);
        (this->*handler)();
    });
}

bool MainFrm::Load()
{
    m_selectedDevice = -1;
    SetDeviceButtonsEnabled(false);
    m_awaited[Setting::AlarmName] = {};
    m_refreshPending = false;
    m_session.ReceiveBuffer().Clear();

    if (const ConfigError error = LoadMailDefaults(m_configPath, m_config.ApplicationType, m_config.MailDefaults);
        error.IsError()) {
        m_messages.Critical(error.Message());
        return false;
    }

    m_awaited[Setting::Mail] = {};
    m_mainTim.start();
    return true;
}

int MainFrm::CaptionWidth(int column) const
{
    // As QHeaderView sizes a section for its caption: the style's margins around it, measured in
    // bold, as some styles draw the section of the current column, and room for the sort indicator
    // where it shows. The bold measure also leaves the few pixels by which Windows' GDI, which
    // rounds every letter's width to whole pixels, draws a caption wider than it measures it.
    const QHeaderView *header = m_elenco->header();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = m_elenco->model()->headerData(column, Qt::Horizontal).toString();
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold, header);
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                  : QStyleOptionHeader::SortUp;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

void MainFrm::FitAdapterColumn()
{
    // Before the list is first laid out its viewport is not sized yet: reckon with the scroll bar.
    const int room = m_elenco->viewport()->width() > 0 && m_elenco->isVisible()
        ? m_elenco->viewport()->width()
        : m_elenco->width() - 2 * m_elenco->frameWidth()
            - m_elenco->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_elenco);
    int adapter = room - NumberColumnWidth - 5 * ColumnWidth;
    // The adapter's caption whole, in every style (the Windows one's wider margins and frame left
    // "Scheda di rete" clipped): the version columns, whose captions and values are short, give
    // up what it lacks, never more than leaves their own captions whole.
    int versionWidth[] = { ColumnWidth, ColumnWidth };
    const int versions[] = { DeviceTable::FirmwareColumn, DeviceTable::SoftwareColumn };
    for (int i = 0; i < 2; ++i) {
        const int lacking = CaptionWidth(DeviceTable::AdapterColumn) - adapter;
        const int spare = ColumnWidth - CaptionWidth(versions[i]);
        const int given = qBound(0, i == 0 ? (lacking + 1) / 2 : lacking, qMax(0, spare));
        versionWidth[i] -= given;
        adapter += given;
    }
    for (int i = 0; i < 2; ++i)
        m_elenco->setColumnWidth(versions[i], versionWidth[i]);
    m_elenco->setColumnWidth(DeviceTable::AdapterColumn, qMax(0, adapter));
}

bool MainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The vertical scroll bar comes and goes with the rows: the adapter column follows the room left.
    if (m_elenco && watched == m_elenco->viewport() && event->type() == QEvent::Resize)
        FitAdapterColumn();
    return QWidget::eventFilter(watched, event);
}

void MainFrm::SetDeviceButtonsEnabled(bool enabled)
{
    for (QPushButton *b : { m_btnName, m_btnIP, m_btnLogin, m_btnMail, m_btnIO })
        b->setEnabled(enabled);
}

void MainFrm::Search()
{
    // Without the port no reply can ever be heard: the operator is told, and the list stays as it was.
    if (!m_session.Search())
        return;
    m_selectedDevice = -1;
    SetDeviceButtonsEnabled(false);
}

void MainFrm::MainTimTick()
{
    m_mainTim.stop();

    // A refresh would empty the table under an open change dialog: it waits for the dialog to close.
    if (m_refreshPending && !m_buttonModalOpen) {
        Search();
        m_refreshPending = false;
    }

    // An answer that waited for a dialog to close came before anything still in the buffer.
    OpenWaitingAnswers();
    m_session.HandleReceived();

    // After the window has unloaded the timer stays off, even if a dialog of this tick outlived it.
    if (!m_closed)
        m_mainTim.start();
}

void MainFrm::ChangeSent(const PendingChange &change)
{
    // A batch of changes shows its own.
    if (change.Origin != ChangeOrigin::Operator)
        return;
    m_inFlight.insert(change.Ticket, change);
    ShowChangeInFlight(change.Device);
    QTimer::singleShot(m_changeTimeoutMs, this, [this, change] {
        if (!m_inFlight.remove(change.Ticket))
            return;
        m_list->MarkChange(change.Device, DeviceListModel::ChangeMark::NoAnswer,
            tr("%1: %2").arg(
                Settings::Noun(change.Kind), CommissioningModel::StateText(CommissioningModel::RowState::NoAnswer)));
    });
}

void MainFrm::ShowChangeInFlight(const DeviceKey &device)
{
    for (const PendingChange &change : std::as_const(m_inFlight)) {
        if (change.Device == device) {
            m_list->MarkChange(device, DeviceListModel::ChangeMark::InFlight,
                tr("%1: %2").arg(
                    Settings::Noun(change.Kind), CommissioningModel::StateText(CommissioningModel::RowState::Sent)));
            return;
        }
    }
    m_list->ClearChange(device);
}

void MainFrm::ChangeAnswered(const ChangeAnswer &answer)
{
    // A batch of changes follows its own answers.
    if (answer.Change.Origin != ChangeOrigin::Operator)
        return;
    // The seed's box tells the answer; the row says no more about it.
    m_inFlight.remove(answer.Change.Ticket);
    ShowChangeInFlight(answer.Change.Device);
    const Setting setting = answer.Change.Kind;
    if (!answer.Accepted) {
        m_messages.Exclamation(Settings::FailedText());
        return;
    }
    m_messages.Information(Settings::DoneText(setting));
    if (Settings::Row(setting).RefreshAfter)
        m_refreshPending = true;
}

bool MainFrm::ModalOpen() const
{
    return m_buttonModalOpen || QApplication::activeModalWidget() != nullptr;
}

void MainFrm::SettingRead(Setting setting, int deviceIndex)
{
    // Only the device that was asked, its MAC on the adapter the request left by, opens the dialog:
    // another device's answer is stored with it, and opens nothing.
    AwaitedRead &awaited = m_awaited[setting];
    const DeviceRecord *record = m_session.Devices().Record(deviceIndex);
    if (!awaited.Pending || !record || record->Key() != awaited.Device)
        return;
    // A dialog already open stays on top alone, and keeps its setting: the answer opens once it has closed.
    if (ModalOpen())
        awaited.AnswerWaiting = true;
    else
        OpenReadDialog(setting, deviceIndex);
}

void MainFrm::OpenReadDialog(Setting setting, int deviceIndex)
{
    m_awaited[setting] = {};
    if (setting == Setting::Mail) {
        MailFrm dialog(m_session, m_config.MailDefaults, m_messages, deviceIndex, this);
        dialog.exec();
    } else {
        // The device that answered: its MAC in the title, its alarm name in the box, its MAC in "IOCNG%".
        ChFrm dialog(setting, m_session, m_messages, deviceIndex, this);
        dialog.exec();
    }
}

void MainFrm::OpenWaitingAnswers()
{
    // A search since the answer came has taken the device's record, and the answer with it: the
    // request stays pending, as one that was never answered.
    for (const Setting setting : { Setting::Mail, Setting::AlarmName }) {
        AwaitedRead &awaited = m_awaited[setting];
        if (!awaited.AnswerWaiting || ModalOpen())
            continue;
        awaited.AnswerWaiting = false;
        if (const int index = m_session.Devices().FindDevice(awaited.Device); index >= 0)
            OpenReadDialog(setting, index);
    }
}

void MainFrm::RowClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_elenco->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex MainFrm::ListIndex(int deviceIndex, int column) const
{
    return m_list->mapFromSource(m_session.Devices().index(deviceIndex, column));
}

void MainFrm::SelectionChanged()
{
    const QModelIndexList rows = m_elenco->selectionModel()->selectedRows();
    if (rows.size() == 1) {
        m_selectedDevice = static_cast<qint16>(m_list->mapToSource(rows.first()).row() + 1);
        SetDeviceButtonsEnabled(true);
    } else {
        m_selectedDevice = -1;
        SetDeviceButtonsEnabled(false);
    }
}

void MainFrm::BtnNameClick()
{
    ShowChangeDialog(Setting::Name);
}

void MainFrm::BtnIPClick()
{
    ShowChangeDialog(Setting::Ip);
}

void MainFrm::BtnLoginClick()
{
    ShowChangeDialog(Setting::Login);
}

void MainFrm::ShowChangeDialog(Setting setting)
{
    const int deviceIndex = m_selectedDevice - 1;
    if (setting == Setting::Login) {
        Ch2Frm dialog(m_session, m_messages, deviceIndex, this);
        dialog.exec();
    } else {
        ChFrm dialog(setting, m_session, m_messages, deviceIndex, this);
        dialog.exec();
    }
}

void MainFrm::BtnMailClick()
{
    const QString question = m_config.QuestionBeforeReading(Setting::Mail);
    if (!question.isEmpty() && !m_messages.Confirm(question))
        return;
    AskToRead(Setting::Mail);
}

void MainFrm::BtnIOClick()
{
    if (!m_config.Offers(Setting::AlarmName)) {
        m_messages.Information(Settings::NotOfferedText());
        return;
    }
    AskToRead(Setting::AlarmName);
}

void MainFrm::AskToRead(Setting setting)
{
    const int deviceIndex = m_selectedDevice - 1;
    // Only a request that really left makes the device's answer open its dialog.
    if (m_session.AskToRead(setting, deviceIndex))
        m_awaited[setting] = { true, m_session.Devices().Record(deviceIndex)->Key(), false };
}

void MainFrm::BuildListMenu()
{
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("ListMenu"));
    m_copyMac = m_listMenu->addAction(tr("Copia MAC"), [this] { CopyCells({ DeviceTable::MacColumn }); });
    m_copyIp = m_listMenu->addAction(tr("Copia indirizzo IP"), [this] { CopyCells({ DeviceTable::IpColumn }); });
    m_copyRow = m_listMenu->addAction(tr("Copia riga"), [this] {
        QList<int> columns;
        for (int column = 0; column < DeviceTable::ColumnCount; ++column)
            columns.append(column);
        CopyCells(columns);
    });
    m_listMenu->addSeparator();
    m_export = m_listMenu->addAction(tr("Esporta elenco\u2026"), this, [this] {
        // Its file dialog is as modal as a button's: the answers and the refresh wait for it.
        QScopedValueRollback<bool> open(m_buttonModalOpen, true);
        ExportList();
    });
    m_commission = m_listMenu->addAction(tr("Messa in servizio\u2026"), this, [this] {
        QScopedValueRollback<bool> open(m_buttonModalOpen, true);
        Commission();
    });
    m_commission->setObjectName(QStringLiteral("Commission"));
    // Always there: an empty list is when it is needed most.
    QAction *diagnose = m_listMenu->addAction(tr("Diagnosi di rete\u2026"), this, [this] {
        QScopedValueRollback<bool> open(m_buttonModalOpen, true);
        DiagnoseNetwork();
    });
    diagnose->setObjectName(QStringLiteral("DiagnoseNetwork"));
    m_copyMac->setObjectName(QStringLiteral("CopyMac"));
    m_copyIp->setObjectName(QStringLiteral("CopyIp"));
    m_copyRow->setObjectName(QStringLiteral("CopyRow"));
    m_export->setObjectName(QStringLiteral("ExportList"));

    // Ctrl+C copies the highlighted row while the list has the focus.
    m_copyRow->setShortcut(QKeySequence::Copy);
    m_copyRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_elenco->addAction(m_copyRow);

    // The mouse's right button; the Menu key and Shift+F10 open it at the highlighted row.
    m_elenco->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_elenco, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &position) { ShowListMenu(m_elenco->viewport()->mapToGlobal(position)); });
    auto *byKeyboard = new QAction(m_elenco);
    byKeyboard->setShortcuts({ QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) });
    byKeyboard->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(byKeyboard, &QAction::triggered, this, [this] {
        const QRect row = m_elenco->visualRect(m_elenco->currentIndex());
        const QPoint at = row.isValid() ? row.bottomLeft() : m_elenco->viewport()->rect().center();
        ShowListMenu(m_elenco->viewport()->mapToGlobal(at));
    });
    m_elenco->addAction(byKeyboard);
}

void MainFrm::ShowListMenu(const QPoint &globalPosition)
{
    const bool selected = m_session.Devices().Record(m_selectedDevice - 1) != nullptr;
    for (QAction *copy : { m_copyMac, m_copyIp, m_copyRow })
        copy->setEnabled(selected);
    m_export->setEnabled(m_session.Devices().DeviceCount() > 0);
    m_commission->setEnabled(m_session.Devices().DeviceCount() > 0);
    m_listMenu->popup(globalPosition);
}

void MainFrm::CopyCells(const QList<int> &columns)
{
    const int device = m_selectedDevice - 1;
    if (!m_session.Devices().Record(device))
        return;
    QStringList cells;
    for (const int column : columns)
        cells.append(OnePastedCell(m_session.Devices().index(device, column).data().toString()));
    QGuiApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
}

QList<int> MainFrm::RowsInListOrder() const
{
    QList<int> rows;
    for (int row = 0; row < m_list->rowCount(); ++row)
        rows.append(m_list->mapToSource(m_list->index(row, 0)).row());
    return rows;
}

void MainFrm::ExportList()
{
    const QString path = m_chooseExportFile(QStringLiteral("dispositivi.csv"));
    if (path.isEmpty())
        return;
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const QString text
        = DeviceListTable(m_session.Devices(), RowsInListOrder()).ToText(json ? OutputFormat::Json : OutputFormat::Csv);

    // A failure leaves the old file, or none, never half a list.
    if (const QString reason = WriteWholeFile(path, text.toUtf8()); !reason.isEmpty())
        m_messages.Critical(
            tr("Impossibile salvare l'elenco in \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void MainFrm::DiagnoseNetwork()
{
    DiagnosisDialog dialog(m_messages, this);
    NetworkDiagnosis::Options options;
    options.ConfigPath = m_configPath;
    options.Family = m_config.ApplicationType;
    options.Source = ConfigReport::FamilySource::Running;
    options.FirewallRule = FirewallRuleNames::Window;
    NetworkDiagnosis diagnosis(m_link, options);
    // The port is the window's, and its search refreshes the list as "Cerca Dispositivi" does;
    // the ticks list the answers meanwhile.
    diagnosis.SetSearch([this] { Search(); });
    connect(&diagnosis, &NetworkDiagnosis::Finished, &dialog, &DiagnosisDialog::ShowReport);
    // Once the dialog is on screen: a message box of the search comes up on top of it.
    QTimer::singleShot(0, &diagnosis, &NetworkDiagnosis::Start);
    dialog.exec();
}

void MainFrm::Commission()
{
    CommissioningFrm dialog(
        m_session, m_messages, m_config.ApplicationType, m_config.MailDefaults, this, RowsInListOrder());
    dialog.SetSearch([this] { Search(); });
    m_commissioning = &dialog;
    dialog.exec();
}

void MainFrm::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    m_mainTim.stop();
    if (!m_link.IsClosed())
        m_link.Close();
    event->accept();
}
