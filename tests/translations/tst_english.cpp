#include "CliRunner.h"
#include "ConfigFixture.h"
#include "DevSim.h"
#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "TsFile.h"
#include "batch/CommissioningModel.h"
#include "config/Configuration.h"
#include "config/Translations.h"
#include "diagnosis/DiagnosisVerdicts.h"
#include "dialogs/Ch2Frm.h"
#include "dialogs/ChFrm.h"
#include "dialogs/CommissioningFrm.h"
#include "dialogs/DiagnosisDialog.h"
#include "dialogs/MailFrm.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

// Everything the programs show or print, in English: no Italian text of the source left, whole
// or in part. The Italian is what lumiscan_en.ts translates, and the Italian words of the glossary.

namespace {

QString SourcePath(const char *name)
{
    return QStringLiteral(LUMISCAN_SOURCE_DIR "/translations/") + QLatin1String(name);
}

// The words of a line: letters only, lower case.
QStringList Words(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (const QRegularExpressionMatch &match : word.globalMatch(text))
        words << match.captured(0).toLower();
    return words;
}

class ItalianTexts
{
public:
    ItalianTexts()
    {
        // Every line of a source that its English does not say too, with its placeholders
        // matching anything, found anywhere in a line: "Impossibile salvare l'elenco in \"%1\": %2"
        // however filled, "Modifica nome di MAC: " with the MAC after it.
        const TsFile ts = TsFile::Read(SourcePath("lumiscan_en.ts"));
        m_error = ts.Error;
        QSet<QString> englishLines;
        for (const TsMessage &message : ts.Messages) {
            for (const QString &translation : message.Translations) {
                for (const QString &line : translation.split(QLatin1Char('\n')))
                    englishLines.insert(line.trimmed());
            }
        }
        static const QRegularExpression placeholder(QStringLiteral("%L?([1-9][0-9]?|n)"));
        for (const TsMessage &message : ts.Messages) {
            for (const QString &sourceLine : message.Source.split(QLatin1Char('\n'))) {
                const QString line = sourceLine.trimmed();
                if (englishLines.contains(line) || Words(QString(line).remove(placeholder)).isEmpty())
                    continue;
                QStringList pieces;
                for (const QString &piece : line.split(placeholder))
                    pieces << QRegularExpression::escape(piece);
                // Whole words: "Nota" is not in "Notable".
                const QString edge = QStringLiteral("\\b");
                m_lines << QRegularExpression((line.front().isLetter() ? edge : QString())
                        + pieces.join(QStringLiteral(".*")) + (line.back().isLetter() ? edge : QString()),
                    QRegularExpression::UseUnicodePropertiesOption);
            }
        }

        // The glossary's Italian words of four letters or more that its English does not use,
        // and the words that join any Italian sentence.
        QFile glossary(SourcePath("GLOSSARY.md"));
        if (!glossary.open(QIODevice::ReadOnly)) {
            m_error = glossary.errorString();
            return;
        }
        QSet<QString> italian;
        QSet<QString> english;
        bool inTable = false;
        for (const QString &line : QString::fromUtf8(glossary.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("## ")))
                inTable = line == QLatin1String("## Words");
            const QStringList cells = line.split(QLatin1Char('|'));
            if (!inTable || cells.size() < 4 || line.startsWith(QLatin1String("|---"))
                || cells.at(1).trimmed() == QLatin1String("Italian"))
                continue;
            for (const QString &word : Words(cells.at(1))) {
                if (word.size() >= 4)
                    italian.insert(word);
            }
            for (const QString &word : Words(cells.at(2)))
                english.insert(word);
        }
        m_words = italian - english;
        for (const char *word : { "della", "delle", "dello", "degli", "nella", "sulla", "dalla", "sono", "questo",
                 "questa", "perché", "più", "già", "è", "oppure", "anche", "ogni", "nessun", "nessuna", "impossibile" })
            m_words.insert(QString::fromUtf8(word));
    }

    QString Error() const { return m_error; }
    int Size() const { return int(m_lines.size() + m_words.size()); }

    // The lines of texts that are Italian still, each with what gives it away.
    QStringList Find(const QStringList &texts) const
    {
        QStringList found;
        for (const QString &text : texts) {
            for (const QString &raw : text.split(QLatin1Char('\n'))) {
                const QString line = raw.trimmed();
                if (line.isEmpty())
                    continue;
                for (const QRegularExpression &source : m_lines) {
                    if (source.match(line).hasMatch()) {
                        found << QStringLiteral("\"%1\" is the source \"%2\"").arg(line, source.pattern());
                        break;
                    }
                }
                for (const QString &word : Words(line)) {
                    if (m_words.contains(word)) {
                        found << QStringLiteral("\"%1\" says \"%2\"").arg(line, word);
                        break;
                    }
                }
            }
        }
        return found;
    }

private:
    QString m_error;
    QList<QRegularExpression> m_lines;
    QSet<QString> m_words;
};

// What a window shows: its title, and every label, button, group, placeholder, tooltip, name read
// aloud, menu entry, report and table (headers and cells) in it. What the operator types is not
// the program's, and a line edit's text is left out.
QStringList VisibleTexts(QWidget *window)
{
    QStringList texts { window->windowTitle() };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        for (const QAction *action : widget->actions())
            texts << action->text() << action->toolTip();
        if (const auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *box = qobject_cast<QLineEdit *>(widget))
            texts << box->placeholderText();
        else if (const auto *report = qobject_cast<QPlainTextEdit *>(widget))
            texts << report->toPlainText();
        else if (const auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int column = 0; column < model->columnCount(); ++column) {
                for (const int role : { int(Qt::DisplayRole), int(Qt::ToolTipRole) })
                    texts << model->headerData(column, Qt::Horizontal, role).toString();
                for (int row = 0; row < model->rowCount(); ++row) {
                    for (const int role :
                        { int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole) })
                        texts << model->index(row, column).data(role).toString();
                }
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

QString Reply(const QString &prefix, const QString &keywordAndPayload)
{
    return QStringLiteral("[:]") + prefix + keywordAndPayload + QStringLiteral("[#]");
}

constexpr int Eth = 1;
constexpr int Wlan = 2;

// The main window with three devices listed, their names neutral data: one on an address outside
// eth0's network, two on one address, one MAC heard on both adapters.
struct Rig
{
    explicit Rig(int family = 1) : config(family)
    {
        state.ApplicationType = qint16(family);
        state.FamilyPrefix = Protocol::FamilyPrefixFor(family);
        link.adapterNames = { { Eth, QStringLiteral("eth0") }, { Wlan, QStringLiteral("wlan0") } };
        link.adapterSubnets = { { Eth, { { QHostAddress(QStringLiteral("192.168.1.1")), 24 } } },
            { Wlan, { { QHostAddress(QStringLiteral("10.77.0.1")), 16 } } } };
        window = std::make_unique<MainFrm>(state, link, messages, config.Path());
    }

    void ListDevices()
    {
        window->Search();
        const auto answer = [this](const char *payload, int adapter) {
            link.Deliver(Reply(state.FamilyPrefix, QStringLiteral("I AM%") + QLatin1String(payload)), adapter);
        };
        answer("10.0.0.1.2.3,192.168.1.50,FW1,SW1,Boiler", Eth);
        answer("10.0.0.1.2.4,192.168.1.50,FW1,SW1,Pump", Eth);
        answer("10.0.0.1.2.5,172.31.1.13,FW1,SW1,Gate", Eth);
        answer("10.0.0.1.2.5,10.77.1.13,FW1,SW1,Gate", Wlan);
        window->MainTimTick();
    }

    ConfigFixture config;
    Configuration state;
    FakeLink link;
    FakeMessageBoxes messages;
    std::unique_ptr<MainFrm> window;
};

DiagnosisReport ReportWithProblems()
{
    DiagnosisReport report;
    report.Program = QStringLiteral("lumiscan");
    report.Version = QStringLiteral("2.7.0");
    report.Config.Path = QStringLiteral("/home/tech/config.ini");
    report.Config.Found = true;
    report.Config.FileFamily = report.Config.Family = 1;
    report.Config.Source = ConfigReport::FamilySource::Running;
    report.Config.Ignored
        = { { QStringLiteral("application"), QStringLiteral("Typ"), 7, IgnoredKey::Reason::UnknownKey } };
    report.Port = { 65530, false, true, { true, 1234, QStringLiteral("lumiscan"), {}, {} }, {} };
    report.Search = { true, true, true, {}, 2500 };
    AdapterReport eth;
    eth.Index = Eth;
    eth.Name = QStringLiteral("eth0");
    eth.Up = eth.Running = eth.Searched = eth.Sent = true;
    eth.Addresses = { { QHostAddress(QStringLiteral("10.78.0.1")), 16 } };
    eth.OtherFamily = eth.OtherFamilyDevices = eth.Family2Answers = 2;
    eth.NotReplies = 3;
    AdapterReport wlan = eth;
    wlan.Index = Wlan;
    wlan.Name = QStringLiteral("wlan0");
    wlan.Running = wlan.Searched = wlan.Sent = false;
    wlan.SkipReason = AdapterReport::Skip::NotRunning;
    wlan.OtherFamily = wlan.OtherFamilyDevices = wlan.Family2Answers = wlan.NotReplies = 0;
    report.Adapters = { eth, wlan };
    report.Verdicts = DiagnosisVerdicts(report);
    return report;
}

using Walk = std::function<QStringList()>;

} // namespace

Q_DECLARE_METATYPE(Walk)

class TstEnglish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowsAndBoxes_data();
    void windowsAndBoxes();
    void commandLine_data();
    void commandLine();

private:
    ItalianTexts m_italian;
    Translations m_translations;
};

void TstEnglish::initTestCase()
{
    QVERIFY2(m_italian.Error().isEmpty(), qPrintable(m_italian.Error()));
    QVERIFY(m_italian.Size() > 100);
    m_translations.Install(Language::English);
    // The check finds Italian where there is some.
    QVERIFY(
        !m_italian.Find({ QStringLiteral("Impossibile salvare l'elenco in \"/tmp/x.csv\": disco pieno") }).isEmpty());
    QVERIFY(!m_italian.Find({ QStringLiteral("Lo stesso device is on più adapters") }).isEmpty());
    QVERIFY(m_italian.Find({ QStringLiteral("Cannot save the list in \"/tmp/x.csv\": disk full") }).isEmpty());
}

void TstEnglish::windowsAndBoxes_data()
{
    QTest::addColumn<Walk>("walk");

    QTest::newRow("main window, its list and its menu") << Walk([] {
        Rig rig;
        if (!rig.window->Load())
            return QStringList { QStringLiteral("no window") };
        rig.ListDevices();
        rig.window->Elenco()->setCurrentIndex(rig.window->ListIndex(0, 1));
        rig.window->Elenco()->selectionModel()->select(
            rig.window->ListIndex(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A change on its way marks its row.
        rig.window->Session().SendChange(Setting::Name, 0, { QStringLiteral("Tank") });
        return VisibleTexts(rig.window.get()) + VisibleTexts(rig.window->ListMenu());
    });
    QTest::newRow("name, address and alarm name dialogs, refusing") << Walk([] {
        Rig rig(2);
        rig.ListDevices();
        QStringList texts;
        const QList<QPair<Setting, QString>> refused { { Setting::Name, QStringLiteral("a|b") },
            { Setting::Ip, QStringLiteral("192.168.1.300") }, { Setting::AlarmName, QStringLiteral("x%y") } };
        for (const auto &[setting, value] : refused) {
            ChFrm dialog(setting, rig.window->Session(), rig.messages, 0, rig.window.get());
            dialog.TxtNew()->setText(value);
            dialog.OKButton()->click();
            texts << VisibleTexts(&dialog);
        }
        return texts + rig.messages.Texts();
    });
    QTest::newRow("credentials dialog, refusing") << Walk([] {
        Rig rig;
        rig.ListDevices();
        Ch2Frm dialog(rig.window->Session(), rig.messages, 0, rig.window.get());
        for (const char *name : { "TxtOld_0", "TxtOld_1", "TxtNew_0", "TxtNew_1" })
            dialog.findChild<QLineEdit *>(QLatin1String(name))->setText(QStringLiteral("ab"));
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        return VisibleTexts(&dialog) + rig.messages.Texts();
    });
    QTest::newRow("mail dialog, refusing") << Walk([] {
        Rig rig;
        rig.ListDevices();
        MailFrm dialog(rig.window->Session(), rig.state.MailDefaults, rig.messages, 0, rig.window.get());
        dialog.OptCheck()->click();
        dialog.TxtServer()->setText(QStringLiteral("mail:server"));
        dialog.OKButton()->click();
        return VisibleTexts(&dialog) + rig.messages.Texts();
    });
    QTest::newRow("network diagnosis") << Walk([] {
        FakeMessageBoxes messages;
        DiagnosisDialog dialog(messages);
        QStringList texts = VisibleTexts(&dialog);
        dialog.ShowReport(ReportWithProblems());
        return texts + VisibleTexts(&dialog);
    });
    QTest::newRow("commissioning, its checks and a run stopped") << Walk([] {
        Rig rig(2);
        rig.ListDevices();
        CommissioningFrm dialog(rig.window->Session(), rig.messages, 2, rig.state.MailDefaults, rig.window.get());
        CommissioningModel &model = dialog.Model();
        QStringList texts = VisibleTexts(&dialog);
        // Nothing checked: the helpers say why they did nothing.
        texts << model.FillAddresses(QStringLiteral("192.168.1.60")) << model.FillNames(QStringLiteral("N {n}"), 1);
        model.SetAllChecked(true);
        texts << model.FillAddresses(QStringLiteral("192.168.1.254")) << model.FillNames(QStringLiteral("N {x"), 1);
        model.SetValue(0, CommissioningModel::NewIpColumn, QStringLiteral("192.168.1.50"));
        model.SetValue(1, CommissioningModel::NewIpColumn, QStringLiteral("192.168.1.1"));
        model.SetValue(2, CommissioningModel::NewIpColumn, QStringLiteral("10.9.9.9"));
        model.SetValue(3, CommissioningModel::NewIpColumn, QStringLiteral("10.9.9.9"));
        model.SetValue(0, CommissioningModel::NewNameColumn, QStringLiteral("a|b"));
        model.SetCredentials({ QStringLiteral("ab"), {}, {}, {} });
        dialog.MailDefaults()->click();
        texts << VisibleTexts(&dialog);
        texts << model.ImportPlan("mac,colour\n10.0.0.1.2.3,x\n") << model.ImportPlan("mac,ip\n10.0.0.9.9.9,1.2.3.4\n");
        for (int state = int(CommissioningModel::RowState::Idle); state <= int(CommissioningModel::RowState::Unchanged);
             ++state)
            texts << CommissioningModel::StateText(CommissioningModel::RowState(state));

        model.SetValue(0, CommissioningModel::NewNameColumn, QStringLiteral("Tank"));
        for (int row = 1; row < model.rowCount(); ++row)
            model.SetChecked(row, false);
        model.SetCredentials({});
        dialog.MailDefaults()->click();
        model.Apply();
        model.Stop();
        if (!QTest::qWaitFor([&model] { return !model.IsRunning(); }, 10000))
            QTest::qFail("the stopped run never ended", __FILE__, __LINE__);
        texts << model.Summary() << VisibleTexts(&dialog);
        return texts + rig.messages.Texts();
    });
    QTest::newRow("the window's message boxes") << Walk([] {
        QStringList texts;
        {
            Rig rig;
            rig.window->Load();
            rig.ListDevices();
            rig.window->Elenco()->selectionModel()->select(
                rig.window->ListIndex(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // Answers, refusals and the family's limits.
            rig.window->Session().Changes().Sent(Setting::Ip, { QStringLiteral("10.0.0.1.2.3"), Eth });
            rig.link.Deliver(Reply(rig.state.FamilyPrefix, QStringLiteral("IPOK%10.0.0.1.2.3")), Eth);
            rig.window->Session().Changes().Sent(Setting::Name, { QStringLiteral("10.0.0.1.2.4"), Eth });
            rig.link.Deliver(Reply(rig.state.FamilyPrefix, QStringLiteral("NMNK%10.0.0.1.2.4")), Eth);
            rig.window->MainTimTick();
            rig.window->BtnIO()->click();
            rig.window->BtnMail()->click();
            // An export that cannot be written, and the port taken.
            rig.window->SetExportFileChooser(
                [](const QString &) { return QStringLiteral("/nonexistent/folder/devices.csv"); });
            rig.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"))->trigger();
            rig.link.Close();
            rig.link.failBind = true;
            rig.window->Search();
            // The fake link's reason stands in for the system's.
            texts << rig.messages.Texts().replaceInStrings(rig.link.ErrorString(), QStringLiteral("simulated"));
        }
        {
            // More devices than the list takes.
            Rig rig;
            rig.window->Load();
            rig.window->Search();
            for (int i = 0; i <= 255; ++i)
                rig.link.Deliver(Reply(rig.state.FamilyPrefix,
                    QStringLiteral("I AM%10.0.1.2.%1.%2,10.0.1.1,F,S,N").arg(i / 200).arg(i % 200)));
            rig.window->MainTimTick();
            texts << rig.messages.Texts();
        }
        // config.ini missing, then wrong.
        for (const QByteArray &config : { QByteArray(), QByteArray("[application]\nType=3\n") }) {
            QTemporaryDir directory;
            if (!config.isEmpty()) {
                QFile file(QDir(directory.path()).filePath(QStringLiteral("config.ini")));
                file.open(QIODevice::WriteOnly);
                file.write(config);
            }
            FakeMessageBoxes messages;
            Program program;
            Main(program, messages, directory.path());
            texts << messages.Texts();
        }
        return texts;
    });
}

void TstEnglish::windowsAndBoxes()
{
    QFETCH(Walk, walk);
    const QStringList texts = walk();
    QVERIFY2(texts.size() > 1, qPrintable(texts.join(QLatin1Char('\n'))));
    const QStringList italian = m_italian.Find(texts);
    QVERIFY2(italian.isEmpty(), qPrintable(italian.join(QLatin1Char('\n'))));
}

void TstEnglish::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE: a file holding file's text
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("devices"); // simulated, 0: none

    const auto words = [](const char *line) { return QString::fromLatin1(line).split(QLatin1Char(' ')); };
    QTest::newRow("help") << words("help") << QByteArray() << 0;
    for (const char *command :
        { "discover", "set-name", "set-ip", "set-alarm-name", "set-login", "mail", "apply", "diagnose" })
        QTest::addRow("help %s", command)
            << QStringList { QStringLiteral("help"), QLatin1String(command) } << QByteArray() << 0;
    QTest::newRow("no command") << QStringList() << QByteArray() << 0;
    QTest::newRow("unknown command") << words("frobnicate") << QByteArray() << 0;
    QTest::newRow("unknown option") << words("discover --frob") << QByteArray() << 0;
    QTest::newRow("option without its value") << words("discover --wait") << QByteArray() << 0;
    QTest::newRow("value where none is taken") << words("discover --help=1") << QByteArray() << 0;
    QTest::newRow("wrong seconds") << words("set-ip 10.20.30.40.0.1 10.0.0.5 --timeout 0") << QByteArray() << 0;
    QTest::newRow("too many arguments") << words("set-name 10.20.30.40.0.1 A B") << QByteArray() << 0;
    QTest::newRow("invalid name") << words("set-name 10.20.30.40.0.1 a|b") << QByteArray() << 0;
    QTest::newRow("no family") << words("discover --family 3") << QByteArray() << 0;
    QTest::newRow("unknown adapter") << words("discover --adapter nosuch0") << QByteArray() << 0;
    QTest::newRow("nobody answers") << words("discover --wait 0.2") << QByteArray() << 0;
    QTest::newRow("device not found") << words("set-name 10.20.30.40.0.9 Tank --wait 0.3") << QByteArray() << 0;
    QTest::newRow("plan with errors") << words("apply FILE --wait 0.3")
                                      << QByteArray("mac,name,colour\n10.20.30.40.0.1,a|b,x\n") << 0;
    QTest::newRow("plan cut in a character")
        << words("apply FILE") << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xC3") << 0;
    QTest::newRow("mail file with errors")
        << words("mail set 10.20.30.40.0.1 FILE") << QByteArray("Colour=1\nno equals\nSendYes=\n") << 0;
    QTest::newRow("apply, its table and summary")
        << words("apply FILE --wait 1 --retries 0 --timeout 0.5")
        << QByteArray("mac,name,ip\n10.20.30.40.0.1,Tank,\n10.20.30.40.0.2,Valve,192.168.1.12\n") << 2;
    QTest::newRow("apply's dry run") << words("apply FILE --wait 1 --dry-run")
                                     << QByteArray("mac,name\n10.20.30.40.0.1,Tank\n") << 1;
    QTest::newRow("a change") << words("set-name 10.20.30.40.0.1 Tank --wait 1") << QByteArray() << 1;
    QTest::newRow("the list") << words("discover --wait 0.5") << QByteArray() << 1;
    QTest::newRow("diagnosis") << words("diagnose --wait 0.5") << QByteArray() << 1;
}

void TstEnglish::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, devices);

    DevSim sim;
    QStringList simulated { QStringLiteral("--devices"), QString::number(devices) };
    if (devices > 1)
        simulated << QStringLiteral("--refuse") << QStringLiteral("2");
    if (devices > 0)
        QVERIFY(sim.Start(simulated));
    Cli cli;
    const QString path = cli.Write(QStringLiteral("file.txt"), file);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), path);
    const Outcome outcome
        = Cli::RunAsIs(cli.Directory(), QStringList { QStringLiteral("--lang"), QStringLiteral("en") } + arguments);
    QVERIFY2(outcome.status >= 0, qPrintable(outcome.err));
    QVERIFY2(!(outcome.out + outcome.err).trimmed().isEmpty(), "nothing said");
    // The simulated devices' own names are theirs, not the program's: "Dispositivo 1".
    static const QRegularExpression simulatedName(QStringLiteral("Dispositivo [0-9]+"));
    const QStringList italian
        = m_italian.Find({ QString(outcome.out).remove(simulatedName), QString(outcome.err).remove(simulatedName) });
    QVERIFY2(italian.isEmpty(),
        qPrintable(italian.join(QLatin1Char('\n')) + QStringLiteral("\n--- stdout:\n") + outcome.out
            + QStringLiteral("\n--- stderr:\n") + outcome.err));
}

QTEST_MAIN(TstEnglish)
#include "tst_english.moc"
