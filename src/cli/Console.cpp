#include "Console.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
bool IsTerminal(FILE *stream)
{
    return _isatty(_fileno(stream));
}
#else
bool IsTerminal(FILE *stream)
{
    return isatty(fileno(stream));
}

// The terminal settings to put back if Ctrl-C comes while echo is off: a signal handler can only
// reach them through file scope.
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreEchoAndStop(int signal)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// Text on standard output or error. On Windows every line ends in CRLF, the console's convention:
// the ends are made here and the bytes go out in binary mode, since the C runtime's text mode would
// put a second CR before the LF of a CSV record's CRLF. A console itself is handed the text as
// UTF-16, which shows every character whatever its code page.
void Write(FILE *stream, QString text)
{
#ifdef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written, nullptr);
        return;
    }
    _setmode(_fileno(stream), _O_BINARY);
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

std::optional<QString> DecodeLine(const std::string &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArray::fromStdString(bytes));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// One line of stdin as bytes, without "\n" or "\r\n"; false at the end of input with nothing read.
bool ReadRawLine(std::string &line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

} // namespace

Console::~Console()
{
    EndProgress();
}

void Console::Out(const QString &text)
{
    Write(stdout, text);
}

void Console::Err(const QString &line)
{
    EndProgress();
    Write(stderr, line + QLatin1Char('\n'));
}

bool Console::StdinIsTerminal() const
{
    return IsTerminal(stdin);
}

bool Console::StderrIsTerminal() const
{
    return IsTerminal(stderr);
}

std::optional<QString> Console::ReadLine()
{
    std::string line;
    if (!ReadRawLine(line))
        return std::nullopt;
    return DecodeLine(line);
}

std::optional<QString> Console::ReadSecret(const QString &prompt)
{
    const QByteArray shown = prompt.toUtf8();
    std::fwrite(shown.constData(), 1, size_t(shown.size()), stderr);
    std::fflush(stderr);

    std::string line;
    bool read = false;
#ifdef Q_OS_WIN
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode);
    if (console)
        SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
    read = ReadRawLine(line);
    if (console)
        SetConsoleMode(input, mode);
#else
    const bool terminal = tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0;
    if (terminal) {
        struct termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        g_echoOff = 1;
        std::signal(SIGINT, RestoreEchoAndStop);
        std::signal(SIGTERM, RestoreEchoAndStop);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    read = ReadRawLine(line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
#endif
    // The Enter that ended the line was not echoed either.
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (!read)
        return std::nullopt;
    return DecodeLine(line);
}

void Console::Progress(const QString &line)
{
    if (!StderrIsTerminal())
        return;
    // Carriage return, the line, then erase what a longer previous line left.
    const QByteArray bytes = "\r" + line.toUtf8() + "\x1b[K";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_progressShown = true;
}

void Console::EndProgress()
{
    if (!m_progressShown)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    m_progressShown = false;
}
