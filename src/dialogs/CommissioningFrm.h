#pragma once

#include "DialogSupport.h"
#include "core/MailSettings.h"

#include <functional>

class CommissioningModel;
class DeviceSession;
class MessageBoxes;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

// "Messa in servizio": many devices of the list given a new address, name and alarm name, the
// same credentials and the mail defaults, checked as they are typed and sent together, each row
// telling what became of its changes. It never waits inside an event handler: the run goes on
// while the operator reads, scrolls or stops it.
class CommissioningFrm : public PlainDialog
{
    Q_OBJECT

public:
    // family and mailDefaults: config.ini's. The session's list gives the rows, as it is now, in
    // the order of rows (table indexes, as the window's list shows them; empty: the table's).
    CommissioningFrm(DeviceSession &session, MessageBoxes &messages, int family, const MailSettings &mailDefaults,
        QWidget *parent = nullptr, const QList<int> &rows = {});
    ~CommissioningFrm() override;

    // Where a file is chosen: a file dialog, unless a test puts something else in its place.
    // Given the caption and the name proposed, the chosen path; empty when cancelled.
    enum class FileUse { ImportPlan, ExportPlan, SaveReport };
    using FileChooser = std::function<QString(FileUse use, const QString &proposed)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // What refreshes the main list once a run has ended: the window's own search.
    void SetSearch(std::function<void()> search) { m_search = std::move(search); }

    CommissioningModel &Model() const { return *m_model; }
    QTableView *Table() const { return m_table; }
    QCheckBox *AllRows() const { return m_all; }
    QLineEdit *TxtFirstAddress() const { return m_firstAddress; }
    QPushButton *FillAddressesButton() const { return m_fillAddresses; }
    QLineEdit *TxtNamePattern() const { return m_namePattern; }
    QSpinBox *NameStart() const { return m_nameStart; }
    QPushButton *FillNamesButton() const { return m_fillNames; }
    QLineEdit *TxtCredential(int box) const { return m_credentials[box]; }
    QCheckBox *MailDefaults() const { return m_mail; }
    QLabel *Summary() const { return m_summary; }
    QProgressBar *Progress() const { return m_progress; }
    QPushButton *ImportButton() const { return m_import; }
    QPushButton *ExportButton() const { return m_export; }
    QPushButton *ApplyButton() const { return m_apply; }
    QPushButton *StopButton() const { return m_stop; }
    QPushButton *RetryButton() const { return m_retry; }
    QPushButton *SaveReportButton() const { return m_saveReport; }
    QPushButton *CloseButton() const { return m_close; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateButtons();
    // The values' columns as wide as what they hold.
    void FitColumns();
    void ShowChecks();
    void FillAddresses();
    void FillNames();
    void CredentialsTyped();
    void MailToggled(bool on);
    void ImportPlan();
    void ExportPlan();
    void SaveReport();
    void RunFinished();

    DeviceSession &m_session;
    MessageBoxes &m_messages;
    int m_family;
    MailSettings m_mailDefaults;
    CommissioningModel *m_model = nullptr;
    FileChooser m_chooseFile;
    std::function<void()> m_search;

    QTableView *m_table = nullptr;
    QCheckBox *m_all = nullptr;
    QLineEdit *m_firstAddress = nullptr;
    QPushButton *m_fillAddresses = nullptr;
    QLineEdit *m_namePattern = nullptr;
    QSpinBox *m_nameStart = nullptr;
    QPushButton *m_fillNames = nullptr;
    QLineEdit *m_credentials[4] = {};
    QCheckBox *m_mail = nullptr;
    QLabel *m_summary = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_saveReport = nullptr;
    QPushButton *m_close = nullptr;
    QString m_runText; // how the last run ended
};
