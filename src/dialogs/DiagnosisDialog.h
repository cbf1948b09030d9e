#pragma once

#include "DialogSupport.h"
#include "diagnosis/DiagnosisReport.h"

#include <functional>

class MessageBoxes;
class QPlainTextEdit;
class QPushButton;

// "Diagnosi di rete…": the report of a network diagnosis, read-only, to read on screen, copy or
// save whole for support. It says "in corso…" until the report comes.
class DiagnosisDialog : public PlainDialog
{
    Q_OBJECT

public:
    explicit DiagnosisDialog(MessageBoxes &messages, QWidget *parent = nullptr);

    // Where "Salva…" asks for the file: a save dialog, unless a test puts something else in its
    // place. Given the name it proposes, it returns the chosen path (.json writes the report as
    // JSON, anything else as text); empty when cancelled.
    using SaveFileChooser = std::function<QString(const QString &proposed)>;
    void SetSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }

    void ShowReport(const DiagnosisReport &report);
    bool HasReport() const { return m_done; }

    QPlainTextEdit *TxtReport() const { return m_text; }
    QPushButton *CopyButton() const { return m_copy; }
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *CloseButton() const { return m_close; }

private:
    void Copy();
    void Save();

    MessageBoxes &m_messages;
    SaveFileChooser m_chooseFile;
    DiagnosisReport m_report;
    bool m_done = false;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
