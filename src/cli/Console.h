#pragma once

#include <QString>
#include <optional>

// The program's standard streams: data on standard output, messages on standard error, answers
// read from standard input or, for secrets, from the terminal with echo off. Text is UTF-8 both
// ways, as the terminal's locale has it.
class Console
{
public:
    Console() = default;
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;
    ~Console();

    void Out(const QString &text);
    // One message; a line end is added.
    void Err(const QString &line);

    bool StdinIsTerminal() const;
    bool StderrIsTerminal() const;

    // One line of standard input without its line end; nullopt at the end of input or when it is
    // not UTF-8.
    std::optional<QString> ReadLine();
    // The prompt on standard error, then one line typed at the terminal without echo.
    std::optional<QString> ReadSecret(const QString &prompt);

    // A line on standard error that the next one overwrites; only on a terminal.
    void Progress(const QString &line);
    void EndProgress();

private:
    bool m_progressShown = false;
};
