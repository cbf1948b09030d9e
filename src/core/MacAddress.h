#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

// A device's MAC as the devices write it: six decimal numbers 0 to 255 joined by dots. Two texts
// are the same MAC when they name the same six numbers ("10.20.30.40.0.07" and "10.20.30.40.0.7");
// the text a device sent is still what every request to it carries.
namespace MacAddress {

// Six numbers, as IsDottedAddress with six fields.
bool IsValid(QStringView text);

// The six numbers written plainly: "10.20.30.40.0.7" for "010.20.30.40.0.07". A text that is no
// MAC comes back as it is.
QString Canonical(const QString &text);

} // namespace MacAddress

// What a MAC is compared by: its six numbers, or, for a text that is no MAC, the text itself (a
// host may announce anything; such texts are only ever equal to themselves).
class MacKey
{
public:
    MacKey() = default;
    explicit MacKey(QStringView text);

    friend bool operator==(const MacKey &a, const MacKey &b) { return a.m_value == b.m_value && a.m_text == b.m_text; }
    friend bool operator!=(const MacKey &a, const MacKey &b) { return !(a == b); }
    friend size_t qHash(const MacKey &key, size_t seed = 0) { return qHashMulti(seed, key.m_value, key.m_text); }

private:
    quint64 m_value = 0; // the numbers, one more than their value so that 0 means "no MAC"
    QString m_text; // only for a text that is no MAC
};
