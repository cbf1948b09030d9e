#pragma once

#include "core/MessageBoxes.h"

class Console;

// What the core would show the operator in a box, written to standard error on one line each.
// The only critical texts the core produces are the link's failures (the port held by another
// program, a send the network refused, a device's adapter gone): after one, the command stops
// with exit status 3. A search that left by some adapters but not by others is only a warning:
// the devices behind the others still answer.
class ConsoleMessageBoxes : public MessageBoxes
{
public:
    explicit ConsoleMessageBoxes(Console &console) : m_console(console) { }

    void Critical(const QString &text) override;
    void Information(const QString &text) override;
    void Exclamation(const QString &text) override;
    // No one to ask: the question is shown as a notice and taken as answered OK.
    bool Confirm(const QString &text) override;

    bool LinkFailed() const { return m_linkFailed; }
    // A failure that concerns one device only, told the same way but leaving the others to go on.
    void DeviceUnreachable(const QString &text);

    // A message box text as one line: its line breaks become spaces.
    static QString OneLine(const QString &text);

private:
    Console &m_console;
    bool m_linkFailed = false;
};
