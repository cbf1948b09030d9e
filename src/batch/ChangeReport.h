#pragma once

#include "ChangeBatch.h"
#include "core/TextTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What a batch of changes did, device by device, for the record: written by the commissioning
// dialog's "Salva rapporto…" and by lumiscan-cli apply --report, as CSV or JSON. It holds the
// date and time, the computer and the family, and for every change the device (MAC and adapter),
// the value before and after, the outcome and the attempts. Never a password: a change of the
// credentials or of the mail settings is named, its values are not.
class ChangeReport
{
public:
    struct Line
    {
        int Row = 0; // the plan's or the dialog's row
        QString Mac;
        QString Adapter;
        Setting Kind = Setting::Name;
        QString Before; // the value the device had when the run began
        QString After; // the value it has now, as far as the tools know
        ChangeJob::Outcome Result = ChangeJob::Outcome::Pending;
        int Attempts = 0;
    };

    ChangeReport(const QDateTime &when, const QString &computer, int family);

    // A finished job, with the value its device had before; its value after follows from its outcome.
    void Add(const ChangeJob &job, const QString &before);
    void Add(const Line &line) { m_lines.append(line); }
    const QList<Line> &Lines() const { return m_lines; }

    // CSV: one record per change, every one with the date, the computer and the family, so that
    // a spreadsheet keeps them together. JSON: one object, the date, computer and family once,
    // then "changes".
    QString ToText(OutputFormat format) const;
    // Written whole or not at all, as its suffix says (.json, else CSV); the reason when it fails.
    QString Save(const QString &path) const;

    // The word scripts read for an outcome: ok, refused, no_answer, unchanged, not_sent.
    static QString OutcomeKey(ChangeJob::Outcome outcome);
    // The change's name in the report: the plan's column, or the command's ("set-login", "mail set").
    static QString ChangeName(Setting setting);

private:
    TextTable Table(bool withHeader) const;

    QDateTime m_when;
    QString m_computer;
    int m_family = 0;
    QList<Line> m_lines;
};
