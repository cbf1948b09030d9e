#include "MacText.h"

#include "protocol/ChangeSender.h"
#include "validation/Validation.h"

QString CanonicalMac(const QString &mac)
{
    return IsDottedAddress(mac, 6) ? NormalizeDotted(mac, 6) : mac;
}
