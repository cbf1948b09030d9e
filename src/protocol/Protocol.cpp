#include "Protocol.h"

namespace Protocol {

QString FamilyPrefixFor(int applicationType)
{
    switch (applicationType) {
    case 1:
        return Family1Prefix;
    case 2:
        return Family2Prefix;
    default:
        return QString();
    }
}

QString BuildRequest(const QString &keyword, const QString &body)
{
    return StartMarker + ToolTag + keyword + body + EndMarker;
}

QString WhoAreYouRequest()
{
    return BuildRequest(WhoAreYou);
}

QString MailSettingsRequest(const QString &mac)
{
    return BuildRequest(AskMailSettings, mac);
}

QString AlarmNameRequest(const QString &mac)
{
    return BuildRequest(AskAlarmName, mac);
}

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace Protocol
