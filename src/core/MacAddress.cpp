/*
 * Checks MACs and writes them plainly through the six-field dotted-address helpers; MacKey
 * compares by numeric value.
 */
#include "MacAddress.h"

#include "DottedAddress.h"

namespace MacAddress {

bool IsValid(QStringView text)
{
    return IsDottedAddress(text, 6);
}

QString Canonical(const QString &text)
{
    return IsValid(text) ? NormalizeDotted(text, 6) : text;
}

} // namespace MacAddress

MacKey::MacKey(QStringView text)
{
    // A MAC keys as its value plus one with an empty text, while any other text keeps m_value 0,
    // so the two kinds never compare equal.
    if (const std::optional<quint64> value = DottedValue(text, 6))
        m_value = *value + 1;
    else
        m_text = text.toString();
}
