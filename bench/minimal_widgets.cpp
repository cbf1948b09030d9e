// The yardsticks for the tool's peak memory (bench/peak-memory) and for its start-up under Wine
// (bench/wine-startup): the smallest Qt Widgets programs, one window of the main window's size.
// Without an argument it is empty and draws no text; with "hello" it is the classic button saying
// "Hello world!", which also loads the font machinery.

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool hello = QCoreApplication::arguments().contains(QStringLiteral("hello"));
    const std::unique_ptr<QWidget> window
        = hello ? std::make_unique<QPushButton>(QStringLiteral("Hello world!")) : std::make_unique<QWidget>();
    window->setFixedSize(708, 222);
    window->show();
    return QApplication::exec();
}
