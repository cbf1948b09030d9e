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

} // namespace Protocol
