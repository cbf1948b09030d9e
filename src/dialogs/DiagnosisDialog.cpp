#include "DiagnosisDialog.h"

#include "core/MessageBoxes.h"
#include "core/WholeFile.h"
#include "diagnosis/DiagnosisFormat.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Text wider than this wraps: about 130 characters of the fixed-width face.
constexpr int MaxTextWidth = 1000;
} // namespace

DiagnosisDialog::DiagnosisDialog(MessageBoxes &messages, QWidget *parent) : PlainDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("DiagnosisDialog"));
    setWindowTitle(tr("Diagnosi di rete"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TxtReport"));
    m_text->setAccessibleName(tr("Diagnosi di rete"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The report's columns are aligned with spaces: they stay aligned only in a fixed-width face.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(tr("Diagnosi di rete in corso\u2026"));

    m_copy = MakePlainButton(tr("Copia"), QStringLiteral("CopyButton"), this);
    m_save = MakePlainButton(tr("Salva\u2026"), QStringLiteral("SaveButton"), this);
    m_close = MakePlainButton(tr("Chiudi"), QStringLiteral("CloseButton"), this);
    m_copy->setEnabled(false);
    m_save->setEnabled(false);
    connect(m_copy, &QPushButton::clicked, this, &DiagnosisDialog::Copy);
    connect(m_save, &QPushButton::clicked, this, &DiagnosisDialog::Save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    resize(760, 560);

    m_chooseFile = [this](const QString &proposed) {
        const QString textFilter = tr("Testo (*.txt)");
        const QString jsonFilter = QStringLiteral("JSON (*.json)");
        QString filter = textFilter;
        QString path = QFileDialog::getSaveFileName(this, tr("Salva la diagnosi"), QDir::current().filePath(proposed),
            textFilter + QStringLiteral(";;") + jsonFilter, &filter);
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!path.isEmpty() && suffix != QLatin1String("txt") && suffix != QLatin1String("json"))
            path += filter == jsonFilter ? QStringLiteral(".json") : QStringLiteral(".txt");
        return path;
    };
}

void DiagnosisDialog::ShowReport(const DiagnosisReport &report)
{
    m_report = report;
    m_done = true;
    const QString text = DiagnosisText(report);
    m_text->setPlainText(text);
    // Wide enough for the lines of the adapters' table, where the screen allows: a longer line (a
    // verdict) wraps, while a table that wrapped would lose its columns.
    const QFontMetrics metrics(m_text->font());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, qMin(metrics.horizontalAdvance(line), MaxTextWidth));
    const int margins = width() - m_text->viewport()->width() + metrics.averageCharWidth() * 2;
    const int available = screen() ? screen()->availableGeometry().width() - 40 : widest + margins;
    resize(qMax(width(), qMin(widest + margins, available)), height());
    m_copy->setEnabled(true);
    m_save->setEnabled(true);
}

void DiagnosisDialog::Copy()
{
    QGuiApplication::clipboard()->setText(DiagnosisText(m_report));
}

void DiagnosisDialog::Save()
{
    const QString path = m_chooseFile(QStringLiteral("diagnosi-lumiscan.txt"));
    if (path.isEmpty())
        return;
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const QString text = json ? DiagnosisJson(m_report) : DiagnosisText(m_report);
    // A failure leaves the old file, or none, never half a report.
    if (const QString reason = WriteWholeFile(path, text.toUtf8()); !reason.isEmpty())
        m_messages.Critical(
            tr("Impossibile salvare la diagnosi in \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}
