/*
 * Saves one report holding a mix of jobs, once as CSV and once as JSON, in a temporary directory,
 * then reads the file back and compares every change line, the date, the computer and the family
 * with what went in. Both formats are checked against the same expected lines, so they must agree
 * cell for cell. The raw bytes are also searched for the credentials and the mail password, which
 * must never be written. A second test saves into a folder that does not exist and expects a
 * reason back and no file.
 */
#include "Texts.h"
#include "batch/ChangeReport.h"
#include "core/CsvReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Outcome = ChangeJob::Outcome;

// Every job gets adapter index 2 named eth0, so the adapter column reads eth0 on every expected
// line.
ChangeJob Job(int row, const char *mac, Setting kind, const QStringList &values, Outcome result, int attempts)
{
    ChangeJob job;
    job.Row = row;
    job.Mac = QString::fromLatin1(mac);
    job.AdapterIndex = 2;
    job.AdapterName = QStringLiteral("eth0");
    job.Kind = kind;
    job.Values = values;
    job.Result = result;
    job.Attempts = attempts;
    return job;
}

// The report's lines as read back: "row mac adapter change before>after result attempts".
QString Line(const QStringList &cells)
{
    // Joining a record into one string lets a whole line compare at once, so a mismatch prints the
    // full line.
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestChangeReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackAsWritten_data();
    void readsBackAsWritten();
    void unwritableSaysWhy();
};

void TestChangeReport::readsBackAsWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("CSV") << QStringLiteral("rapporto.csv");
    // The upper-case extension must still give JSON, since the read-back below parses any file not
    // ending in lower-case ".csv" as JSON.
    QTest::newRow("JSON") << QStringLiteral("rapporto.JSON");
}

void TestChangeReport::readsBackAsWritten()
{
    QFETCH(QString, file);

    const QDateTime when(QDate(2026, 12, 13), QTime(9, 30, 5));
    // The computer name carries a comma and quotes, so the CSV writer has to quote it for the
    // header column to read back whole.
    ChangeReport report(when, QStringLiteral("PC-Cantiere, \"Nord\""), 2);
    // A name a spreadsheet would take for a formula, one with the delimiter and quotes; an address
    // written with leading zeros, as it goes out; a refusal, a silence, what was there already; and
    // the credentials and the mail settings, named and never shown.
    report.Add(Job(1, "10.20.30.40.0.1", Setting::Name, { QStringLiteral("=Sala, \"A\"") }, Outcome::Ok, 1),
        QStringLiteral("Dispositivo 1"));
    report.Add(Job(1, "10.20.30.40.0.1", Setting::Ip, { QStringLiteral(" 010.1.1.7") }, Outcome::Ok, 2),
        QStringLiteral("192.168.1.10"));
    // For a refusal, a silence or an unchanged value, the expected after cell repeats the before
    // value: only a job that ended Ok reports its new value.
    report.Add(Job(2, "10.20.30.40.0.2", Setting::AlarmName, { QStringLiteral("Porta") }, Outcome::Refused, 1),
        QStringLiteral("Allarme 2"));
    report.Add(Job(3, "10.20.30.40.0.3", Setting::Name, { QStringLiteral("Cucina") }, Outcome::NoAnswer, 3),
        QStringLiteral("Dispositivo 3"));
    report.Add(Job(4, "10.20.30.40.0.4", Setting::Name, { QStringLiteral("Garage") }, Outcome::Unchanged, 0),
        QStringLiteral("Garage"));
    // The four credential values never reach the report: change reads "set-login", and before and
    // after stay empty.
    report.Add(Job(4, "10.20.30.40.0.4", Setting::Login,
                   { QStringLiteral("admin"), QStringLiteral("vecchia-segreta"), QStringLiteral("tecnico"),
                       QStringLiteral("nuova-segreta") },
                   Outcome::Ok, 1),
        QString());
    MailSettings mail;
    mail.Password = QStringLiteral("posta-segreta");
    // A mail job carries no Values; its texts, password included, travel in Mail, and the report
    // only names the change as "mail set".
    ChangeJob mailJob = Job(5, "10.20.30.40.0.5", Setting::Mail, {}, Outcome::NotSent, 0);
    mailJob.Mail = mail.Texts();
    report.Add(mailJob, QString());

    const QStringList expected {
        Line(Texts({ "1", "10.20.30.40.0.1", "eth0", "name", "Dispositivo 1", "=Sala, \"A\"", "ok", "1" })),
        Line(Texts({ "1", "10.20.30.40.0.1", "eth0", "ip", "192.168.1.10", "10.1.1.7", "ok", "2" })),
        Line(Texts({ "2", "10.20.30.40.0.2", "eth0", "alarm_name", "Allarme 2", "Allarme 2", "refused", "1" })),
        Line(Texts({ "3", "10.20.30.40.0.3", "eth0", "name", "Dispositivo 3", "Dispositivo 3", "no_answer", "3" })),
        Line(Texts({ "4", "10.20.30.40.0.4", "eth0", "name", "Garage", "Garage", "unchanged", "0" })),
        Line(Texts({ "4", "10.20.30.40.0.4", "eth0", "set-login", "", "", "ok", "1" })),
        Line(Texts({ "5", "10.20.30.40.0.5", "eth0", "mail set", "", "", "not_sent", "0" })),
    };

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Save returns an empty string on success and the reason otherwise.
    QCOMPARE(report.Save(path), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Checking the raw bytes covers both formats, whatever quoting or escaping they use.
    for (const char *secret : { "segreta", "admin", "tecnico" })
        QVERIFY2(!bytes.contains(secret), secret);

    QStringList lines;
    QString computer;
    QString date;
    QString family;
    if (file.endsWith(QLatin1String(".csv"))) {
        const CsvDocument csv = ReadCsv(bytes);
        QCOMPARE(csv.Error, QString());
        // The first CSV record is the header; date, computer and family are repeated in the first
        // three columns of every later record, and the loop keeps the last one's.
        QCOMPARE(csv.Records.value(0),
            Texts({ "date", "computer", "family", "row", "mac", "adapter", "change", "before", "after", "result",
                "attempts" }));
        for (const QStringList &record : csv.Records.mid(1)) {
            date = record.at(0);
            computer = record.at(1);
            family = record.at(2);
            QStringList cells;
            for (const QString &field : record.mid(3))
                cells << TextTable::UnguardedCsvField(field);
            lines << Line(cells);
        }
    } else {
        const QJsonObject object = QJsonDocument::fromJson(bytes).object();
        date = object[QStringLiteral("date")].toString();
        computer = object[QStringLiteral("computer")].toString();
        // In JSON the family is a number, turned to text here to compare with "2".
        family = QString::number(object[QStringLiteral("family")].toInt());
        for (const QJsonValue &change : object[QStringLiteral("changes")].toArray()) {
            lines << Line({ QString::number(change[QStringLiteral("row")].toInt()),
                change[QStringLiteral("mac")].toString(), change[QStringLiteral("adapter")].toString(),
                change[QStringLiteral("change")].toString(), change[QStringLiteral("before")].toString(),
                change[QStringLiteral("after")].toString(), change[QStringLiteral("result")].toString(),
                QString::number(change[QStringLiteral("attempts")].toInt()) });
        }
    }
    QCOMPARE(lines, expected);
    // The date must round-trip through ISO text down to the second.
    QCOMPARE(QDateTime::fromString(date, Qt::ISODate), when);
    QCOMPARE(computer, QStringLiteral("PC-Cantiere, \"Nord\""));
    QCOMPARE(family, QStringLiteral("2"));
}

void TestChangeReport::unwritableSaysWhy()
{
    QTemporaryDir dir;
    ChangeReport report(QDateTime::currentDateTime(), QStringLiteral("pc"), 1);
    // The subfolder "manca" is never created, so Save has to fail rather than make it.
    const QString path = dir.filePath(QStringLiteral("manca/rapporto.csv"));
    QVERIFY(!report.Save(path).isEmpty());
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_APPLESS_MAIN(TestChangeReport)
#include "tst_changereport.moc"
