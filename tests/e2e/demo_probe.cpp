// Stands in for the tool when tst_demo runs scripts/demo: the same start-up as the tool's main,
// its language chosen the same way (config.ini, then LANG),
// then it presses "Cerca Dispositivi" as the operator would, prints the listed rows on stdout,
// one a line with tab-separated cells, and closes the window.
// LUMISCAN_PROBE_DEVICES: the rows to wait for.

#include "config/Language.h"
#include "config/Translations.h"
#include "core/MessageBoxes.h"
#include "mainwindow/Main.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

// Anything the tool would tell the operator fails the probe, and says why.
class PrintedMessages : public MessageBoxes
{
public:
    void Critical(const QString &text) override { Print(text); }
    void Information(const QString &text) override { Print(text); }
    void Exclamation(const QString &text) override { Print(text); }
    bool Confirm(const QString &text) override
    {
        Print(text);
        return false;
    }

    int count = 0;

private:
    void Print(const QString &text)
    {
        ++count;
        std::fprintf(stderr, "demo_probe: message box: %s\n", qPrintable(text));
    }
};

constexpr int ListTimeoutMs = 10000;
// Longer than one tick of the tool: a surplus row would have been listed by then.
constexpr int SettleMs = 1500;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Translations translations;
    translations.Install(WindowLanguage(QDir::currentPath()));
    PrintedMessages messages;
    Program program;
    if (!Main(program, messages, QDir::currentPath()))
        return 1;

    const int expected = qEnvironmentVariableIntValue("LUMISCAN_PROBE_DEVICES");
    const DeviceTable &devices = program.Window->Session().Devices();
    program.Window->BtnSearch()->click();
    if (!QTest::qWaitFor([&] { return devices.rowCount() >= expected; }, ListTimeoutMs)) {
        std::fprintf(stderr, "demo_probe: %d of %d devices listed\n", devices.rowCount(), expected);
        return 2;
    }
    QTest::qWait(SettleMs);

    for (int row = 0; row < devices.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < devices.columnCount(); ++column)
            cells << devices.index(row, column).data().toString();
        std::printf("%s\n", qPrintable(cells.join(QLatin1Char('\t'))));
    }
    std::fflush(stdout);

    program.Window->close();
    return messages.count == 0 ? 0 : 3;
}
