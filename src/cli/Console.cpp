#include "Console.h"

#include "core/TextEscaping.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <clocale>
#include <csignal>
#include <langinfo.h>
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

// What became of one write.
struct Written
{
    // Empty when every byte went out, the flush included; else the system's reason.
    QString Failure;
    // The failure is a reader that closed the pipe before the end.
    bool ReaderGone = false;
};

// Text on standard output or error. On Windows every line ends in CRLF, the console's convention:
// the ends are made here and the bytes go out in binary mode, since the C runtime's text mode would
// put a second CR before the LF of a CSV record's CRLF. A console itself is handed the text as
// UTF-16, which shows every character whatever its code page.
Written Write(FILE *stream, QString text)
{
#ifdef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const wchar_t *left = reinterpret_cast<const wchar_t *>(text.utf16());
        DWORD count = DWORD(text.size());
        while (count > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, left, count, &written, nullptr) || written == 0)
                return { qt_error_string(int(GetLastError())), false };
            left += written;
            count -= written;
        }
        return {};
    }
    _setmode(_fileno(stream), _O_BINARY);
#endif
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) != size_t(bytes.size())
        || std::fflush(stream) != 0) {
        const int failure = errno;
        return { QString::fromLocal8Bit(std::strerror(failure)), failure == EPIPE };
    }
    return {};
}

#ifdef Q_OS_WIN
// A code page through the system's own conversion, which refuses bytes that are no character.
TextEncoding CodePageEncoding(UINT codePage)
{
    if (codePage == CP_UTF8)
        return TextEncoding::Utf8();
    if (codePage == 1252)
        return TextEncoding::ForCodeset("CP1252");
    const QString name = QStringLiteral("code page %1").arg(codePage);
    const auto whole = [codePage](QByteArrayView bytes) -> std::optional<QString> {
        if (bytes.isEmpty())
            return QString();
        // A few code pages take no flags at all; they have no invalid bytes to report either.
        DWORD flags = MB_ERR_INVALID_CHARS;
        int size = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
        if (size <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
            flags = 0;
            size = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
        }
        if (size <= 0)
            return std::nullopt;
        QString text(size, Qt::Uninitialized);
        MultiByteToWideChar(
            codePage, flags, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), size);
        return text;
    };
    return { name, [name, whole](QByteArrayView bytes) { return DecodeWith(bytes, name, whole); } };
}

// A pipe or a file carries whatever its writer chose: UTF-8 from PowerShell 7, Git Bash, or a file
// Notepad saved; the ANSI code page from older programs. Read in the ANSI code page alone, UTF-8
// would never be refused but become other characters: in Windows-1252, where every byte is one,
// a password piped as UTF-8 "Segretè" would be set as "SegretÃ¨". So a line is read as the
// program's files are: UTF-8 when it is valid UTF-8, else in the ANSI code page. As in a file,
// bytes that end inside a UTF-8 character are refused when nothing followed them (a cut-off
// pipe), and are ANSI text ending in an accented letter when the line's end did.
TextEncoding PipeEncoding(bool lineEnded)
{
    const UINT codePage = GetACP();
    TextEncoding ansi = CodePageEncoding(codePage);
    if (codePage == CP_UTF8)
        return ansi;
    const auto ansiDecode = ansi.Decode;
    ansi.Decode = [ansiDecode, lineEnded](QByteArrayView bytes) {
        DecodedText utf8 = DecodeUtf8(bytes);
        if (utf8.IsWhole() || (utf8.Problem == DecodedText::Fault::Truncated && !lineEnded)) {
            utf8.Guessed = true;
            return utf8;
        }
        return ansiDecode(bytes);
    };
    return ansi;
}

QString EncodingSource(bool terminal)
{
    return terminal ? QCoreApplication::translate("Console", "la code page di input della console")
                    : QCoreApplication::translate("Console", "la code page ANSI di Windows");
}
#else
QString EncodingSource(bool)
{
    return QCoreApplication::translate("Console", "la codifica della localizzazione, da LC_ALL, LC_CTYPE o LANG");
}
#endif

// Standard input byte for byte: on Windows the C runtime's text mode would turn CRLF into LF and
// take a Ctrl-Z byte for the end. Set once, before the first read.
FILE *Stdin()
{
#ifdef Q_OS_WIN
    static const bool binary = _setmode(_fileno(stdin), _O_BINARY) != -1;
    Q_UNUSED(binary);
#endif
    return stdin;
}

enum class RawLine { Read, End, TooLong, Failed };

// One line of stdin as bytes, without "\n" or "\r\n"; ended tells whether a line end came after it
// rather than the end of input. The line is read to its end even when it is too long, so that what
// follows is not taken for the next line.
RawLine ReadRawLine(std::string &line, bool &ended)
{
    line.clear();
    ended = false;
    int c;
    bool any = false;
    bool tooLong = false;
    while ((c = std::fgetc(Stdin())) != EOF) {
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (line.size() < size_t(Console::MaxLineBytes) + 1) // room for the "\r" of a CRLF
            line.push_back(char(c));
        else
            tooLong = true;
    }
    // A line cut short by a failing read must not pass for the whole of it.
    if (std::ferror(Stdin()))
        return RawLine::Failed;
    if (!any)
        return RawLine::End;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return tooLong || line.size() > size_t(Console::MaxLineBytes) ? RawLine::TooLong : RawLine::Read;
}

// The line read, decoded whole, or why not.
std::optional<QString> TakeLine(
    RawLine read, const std::string &line, const TextEncoding &encoding, bool terminal, int failure, QString &problem)
{
    problem.clear();
    switch (read) {
    case RawLine::End:
        return std::nullopt;
    case RawLine::Failed:
        problem = QCoreApplication::translate("Console", "lettura di standard input non riuscita: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(failure)));
        return std::nullopt;
    case RawLine::TooLong:
        problem = QCoreApplication::translate("Console", "riga pi\u00f9 lunga di %1 byte").arg(Console::MaxLineBytes);
        return std::nullopt;
    case RawLine::Read:
        break;
    }
    if (!encoding.Decode) {
        problem = QCoreApplication::translate(
            "Console", "la codifica %1 (%2) non \u00e8 supportata: usare UTF-8 (per esempio LC_ALL=C.UTF-8)")
                      .arg(encoding.Name, EncodingSource(terminal));
        return std::nullopt;
    }
    const DecodedText decoded = encoding.Decode(QByteArrayView(line.data(), qsizetype(line.size())));
    if (!decoded.IsWhole()) {
        // The position only: the bytes themselves may be part of a password.
        const int character = decoded.FaultPosition();
        if (decoded.Problem == DecodedText::Fault::Truncated && decoded.Guessed) {
            problem = QCoreApplication::translate("Console",
                "carattere %1: il testo finisce a met\u00e0 di un carattere UTF-8: forse \u00e8 stato troncato; se "
                "\u00e8 scritto in %2 (%3), aggiungere un a capo alla fine")
                          .arg(character)
                          .arg(encoding.Name, EncodingSource(terminal));
            return std::nullopt;
        }
        problem = QCoreApplication::translate("Console", "carattere %1: byte che non formano un carattere %2 (%3)")
                      .arg(character)
                      .arg(encoding.Name, EncodingSource(terminal));
        return std::nullopt;
    }
    return decoded.Text;
}

} // namespace

Console::~Console()
{
    EndProgress();
}

void Console::Out(const QString &text)
{
    // After a failure nothing more: what followed a gap would pass for the whole.
    if (!m_outputFailure.isEmpty())
        return;
    const Written written = Write(stdout, text);
    m_outputFailure = written.Failure;
    m_outputReaderGone = written.ReaderGone;
}

QString Console::OutputFailure() const
{
    return m_outputFailure;
}

bool Console::OutputReaderGone() const
{
    return m_outputReaderGone;
}

void Console::Err(const QString &line)
{
    EndProgress();
    QStringList lines = line.split(QLatin1Char('\n'));
    for (QString &part : lines)
        part = EscapedText(part);
    Write(stderr, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

ReadResult Console::ReadAll(qint64 maxBytes, QByteArray &bytes)
{
    FILE *input = Stdin();
    bool ended = false;
    return ReadBounded(
        [&](char *buffer, qint64 size) -> qint64 {
            // fread waits for the pipe's next piece: short only at the end, or on a failure. A
            // terminal is not asked again after its end.
            if (ended)
                return 0;
            const size_t got = std::fread(buffer, 1, size_t(size), input);
            if (std::ferror(input))
                return -1;
            ended = got < size_t(size);
            return qint64(got);
        },
        maxBytes, bytes);
}

bool Console::StdinIsTerminal() const
{
    return IsTerminal(stdin);
}

bool Console::StderrIsTerminal() const
{
    return IsTerminal(stderr);
}

TextEncoding Console::InputEncoding(bool lineEnded) const
{
#ifdef Q_OS_WIN
    return StdinIsTerminal() ? CodePageEncoding(GetConsoleCP()) : PipeEncoding(lineEnded);
#else
    Q_UNUSED(lineEnded);
    std::setlocale(LC_CTYPE, "");
    return TextEncoding::ForCodeset(nl_langinfo(CODESET));
#endif
}

std::optional<QString> Console::ReadLine(QString &problem)
{
    std::string line;
    bool ended = false;
    const RawLine read = ReadRawLine(line, ended);
    const int failure = errno;
    return TakeLine(read, line, InputEncoding(ended), StdinIsTerminal(), failure, problem);
}

std::optional<QString> Console::ReadSecret(const QString &prompt, QString &problem)
{
    const QByteArray shown = prompt.toUtf8();
    std::fwrite(shown.constData(), 1, size_t(shown.size()), stderr);
    std::fflush(stderr);

    std::string line;
    bool ended = false;
    RawLine read = RawLine::End;
    int failure = 0;
#ifdef Q_OS_WIN
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode);
    if (console)
        SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
    read = ReadRawLine(line, ended);
    failure = errno;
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
    read = ReadRawLine(line, ended);
    failure = errno;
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
    return TakeLine(read, line, InputEncoding(ended), true, failure, problem);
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
