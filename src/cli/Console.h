#pragma once

#include "core/BoundedRead.h"
#include "core/TextDecoding.h"
#include "core/TextFile.h"

#include <QString>
#include <optional>

// The program's standard streams: data on standard output, messages on standard error, answers
// read from standard input or, for secrets, from the terminal with echo off. Output is UTF-8
// (on Windows with CRLF line ends, and UTF-16 to a console); input is read in the encoding of the
// locale (see InputEncoding), and taken only when it is whole text there.
class Console
{
public:
    Console() = default;
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;
    ~Console();

    // Text on standard output. Every write is checked, its flush included; after the first that
    // fails nothing more is written there.
    void Out(const QString &text);
    // Empty while everything sent to standard output was written; else the system's reason.
    QString OutputFailure() const;
    // The failure is a reader that closed the pipe before the end (`| head -1` on Windows, or where
    // SIGPIPE is ignored; elsewhere the signal ends the program there): it wants no more, and there
    // is nothing to tell.
    bool OutputReaderGone() const;
    // One message; a line end is added. Control characters in it are shown escaped: whatever text
    // of the operator's or of a device's a message quotes, it cannot steer the terminal.
    void Err(const QString &line);

    // All of standard input, byte for byte, read to its end however a pipe hands it over; as
    // ReadWhole, refused whole when larger than maxBytes.
    ReadResult ReadAll(qint64 maxBytes, QByteArray &bytes);

    bool StdinIsTerminal() const;
    bool StderrIsTerminal() const;

    // One line of standard input without its line end (LF or CRLF); nullopt at the end of input.
    // Also nullopt, with problem saying why, when the line is not whole text in InputEncoding,
    // is longer than MaxLineBytes or cannot be read: problem never quotes the line, which may be
    // a secret, but gives the character's position.
    std::optional<QString> ReadLine(QString &problem);
    // The prompt on standard error, then one line typed at the terminal without echo; as ReadLine.
    std::optional<QString> ReadSecret(const QString &prompt, QString &problem);

    // On Unix the locale's (LC_ALL, LC_CTYPE, LANG; the C locale reads UTF-8). On Windows the
    // console's input code page for a terminal; for a pipe or a file, whose writer chose, UTF-8 when
    // the bytes are valid UTF-8 and else the ANSI code page, as for files, bytes that end inside a
    // UTF-8 character being refused unless a line end followed them (lineEnded).
    TextEncoding InputEncoding(bool lineEnded) const;

    static constexpr int MaxLineBytes = 4096;

    // A line on standard error that the next one overwrites; only on a terminal.
    void Progress(const QString &line);
    void EndProgress();

private:
    bool m_progressShown = false;
    QString m_outputFailure;
    bool m_outputReaderGone = false;
};
