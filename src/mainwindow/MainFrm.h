#pragma once

#include "protocol/DeviceSession.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

struct Configuration;
class DeviceLink;
class MessageBoxes;
class DeviceListModel;
class CommissioningFrm;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

// The tool's only top-level window: the device list, the search, the five device buttons and
// the one-second tick that handles everything the devices send.
class MainFrm : public QWidget
{
    Q_OBJECT

public:
    // configuration: the family, read by Main; the load handler adds the mail defaults.
    MainFrm(Configuration &configuration, DeviceLink &link, MessageBoxes &messages, const QString &configPath,
        QWidget *parent = nullptr);

    // The load handler. False when config.ini stopped it: the message has been shown, and the
    // window must not be.
    bool Load();

    // "Cerca Dispositivi": bind if needed, empty list and table, broadcast "?WHORU".
    void Search();
    // One tick of MainTim: a pending refresh search, then every complete frame.
    void MainTimTick();

    QPushButton *BtnSearch() const { return m_btnSearch; }
    QPushButton *BtnName() const { return m_btnName; }
    QPushButton *BtnIP() const { return m_btnIP; }
    QPushButton *BtnLogin() const { return m_btnLogin; }
    QPushButton *BtnMail() const { return m_btnMail; }
    QPushButton *BtnIO() const { return m_btnIO; }
    QLabel *Label1() const { return m_label1; }
    QTreeView *Elenco() const { return m_elenco; }
    // The list's row of the device at this table index, in the order the list shows.
    QModelIndex ListIndex(int deviceIndex, int column = 0) const;
    // The list's menu: "Copia MAC", "Copia indirizzo IP", "Copia riga", "Esporta elenco…",
    // "Messa in servizio…", "Diagnosi di rete…".
    QMenu *ListMenu() const { return m_listMenu; }
    // Where "Esporta elenco…" asks for the file to write: a save dialog, unless a test puts
    // something else in its place. Given the name it proposes, it returns the chosen path, whose
    // suffix (.json, else .csv) chooses the format; empty when cancelled.
    using ExportFileChooser = std::function<QString(const QString &proposed)>;
    void SetExportFileChooser(ExportFileChooser chooser) { m_chooseExportFile = std::move(chooser); }
    QTimer &MainTim() { return m_mainTim; }
    FrameCutter &ReceiveBuffer() { return m_session.ReceiveBuffer(); }
    DeviceSession &Session() { return m_session; }
    // The device the buttons act on: the 1-based row number of the table, -1 for none.
    qint16 SelectedDevice() const { return m_selectedDevice; }
    // A change succeeded: the next tick searches again so the list shows it.
    bool RefreshPending() const { return m_refreshPending; }
    // A read request went out and its answer is to open the dialog.
    bool MailRequestPending() const { return m_awaited.value(Setting::Mail).Pending; }
    bool AlarmNameRequestPending() const { return m_awaited.value(Setting::AlarmName).Pending; }
    // True while a dialog or message box opened by a button, or the export's file dialog, is on screen.
    bool ButtonModalOpen() const { return m_buttonModalOpen; }
    // How long a change sent from a dialog waits for its answer before its row says "Nessuna
    // risposta": the batch engine's time-out.
    void SetChangeTimeout(int ms) { m_changeTimeoutMs = ms; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    // Connects a button to its handler, which may open a dialog or a message box.
    void OnClick(QPushButton *button, void (MainFrm::*handler)());
    // The adapter takes the list's width left beside the other columns, and at least the width
    // its caption needs.
    void FitAdapterColumn();
    // The width a column's header needs for its whole caption, in the list's style.
    int CaptionWidth(int column) const;
    void SetDeviceButtonsEnabled(bool enabled);
    // Enter (or a platform's activation) on a row selects it.
    void RowClicked(const QModelIndex &index);
    // SelectedDevice and the five buttons follow the list's highlighted row.
    void SelectionChanged();
    void BtnNameClick();
    void BtnIPClick();
    void BtnLoginClick();
    void BtnMailClick();
    void BtnIOClick();
    void ShowChangeDialog(Setting setting);
    // "?WSMTP" / "?WIONM" to the selected device; its answer opens the dialog.
    void AskToRead(Setting setting);
    // What the session tells.
    void ChangeSent(const PendingChange &change);
    void ChangeAnswered(const ChangeAnswer &answer);
    // The row of this device shows the change still on its way, if one is; else nothing.
    void ShowChangeInFlight(const DeviceKey &device);
    void SettingRead(Setting setting, int deviceIndex);
    // A modal window of the program is on screen: a button's dialog or box, the export's file
    // dialog, any other. The answers awaited wait for it, and so does the refresh.
    bool ModalOpen() const;
    void OpenReadDialog(Setting setting, int deviceIndex);
    // The answers that came while a modal window was open, once none is.
    void OpenWaitingAnswers();
    void BuildListMenu();
    void ShowListMenu(const QPoint &globalPosition);
    // The highlighted device's cells, or nothing when no row is highlighted.
    void CopyCells(const QList<int> &columns);
    // The table's indexes of the devices, in the order the list shows them.
    QList<int> RowsInListOrder() const;
    // "Esporta elenco…": the list as CSV or JSON, as lumiscan-cli discover writes it.
    void ExportList();
    // "Diagnosi di rete…": the report in a dialog, its search the window's own.
    void DiagnoseNetwork();
    // "Messa in servizio…": many devices of the list at once; the window's search refreshes the
    // list after every run.
    void Commission();

    // A read request sent: which device's answer is to open its dialog, and whether it came while a
    // modal window was open.
    struct AwaitedRead
    {
        bool Pending = false;
        DeviceKey Device;
        bool AnswerWaiting = false;
    };

    Configuration &m_config;
    DeviceLink &m_link;
    MessageBoxes &m_messages;
    QString m_configPath;
    DeviceSession m_session;
    QTimer m_mainTim;
    qint16 m_selectedDevice = -1;
    bool m_refreshPending = false;
    QHash<Setting, AwaitedRead> m_awaited;
    bool m_buttonModalOpen = false;
    // The changes sent from the dialogs and not yet answered, by ticket.
    QHash<quint64, PendingChange> m_inFlight;
    int m_changeTimeoutMs;
    bool m_closed = false;

    QPushButton *m_btnSearch = nullptr;
    QTreeView *m_elenco = nullptr;
    DeviceListModel *m_list = nullptr;
    QMenu *m_listMenu = nullptr;
    QAction *m_copyMac = nullptr;
    QAction *m_copyIp = nullptr;
    QAction *m_copyRow = nullptr;
    QAction *m_export = nullptr;
    QAction *m_commission = nullptr;
    // While open, its runs tell what the network does to them, once per run, instead of the window.
    QPointer<CommissioningFrm> m_commissioning;
    ExportFileChooser m_chooseExportFile;
    QPushButton *m_btnName = nullptr;
    QPushButton *m_btnIP = nullptr;
    QPushButton *m_btnLogin = nullptr;
    QLabel *m_label1 = nullptr;
    QPushButton *m_btnMail = nullptr;
    QPushButton *m_btnIO = nullptr;
};
