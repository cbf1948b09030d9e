#include "ConsoleMessageBoxes.h"

#include "Console.h"
#include "protocol/Protocol.h"
#include "protocol/RequestSender.h"

#include <QRegularExpression>

QString ConsoleMessageBoxes::OneLine(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

void ConsoleMessageBoxes::Critical(const QString &text)
{
    const bool partly = text.startsWith(SomeAdaptersFailedMessage(Protocol::ToolPort, {}));
    m_linkFailed = m_linkFailed || !partly;
    m_console.Err(QStringLiteral("lumiscan-cli: ") + OneLine(text));
}

void ConsoleMessageBoxes::DeviceUnreachable(const QString &text)
{
    m_console.Err(QStringLiteral("lumiscan-cli: ") + OneLine(text));
}

void ConsoleMessageBoxes::Information(const QString &text)
{
    m_console.Err(OneLine(text));
}

void ConsoleMessageBoxes::Exclamation(const QString &text)
{
    m_console.Err(QStringLiteral("lumiscan-cli: ") + OneLine(text));
}

bool ConsoleMessageBoxes::Confirm(const QString &text)
{
    m_console.Err(OneLine(text));
    return true;
}
