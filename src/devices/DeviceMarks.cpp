/*
 * Keeps for every row, in the order rows are added, the MACs it clashes with and whether its
 * address is foreign. m_rows, m_macs and m_devices grow together, so one index reaches all three.
 * m_rowsOfAddress groups rows by adapter and parsed address, so each Add compares only rows with
 * the same key. Clear empties all four together.
 */
#include "DeviceMarks.h"

#include "core/DottedAddress.h"

#include <QCoreApplication>
#include <algorithm>

std::optional<quint32> DeviceMarks::Address(const QString &ip)
{
    // DottedValue parses four dotted fields; the value is narrowed to 32 bits.
    const std::optional<quint64> value = DottedValue(ip, 4);
    return value ? std::optional<quint32>(quint32(*value)) : std::nullopt;
}

namespace {

bool Outside(std::optional<quint32> address, const QList<AdapterSubnet> &subnets)
{
    // With no parsed address or no subnets, a row is never foreign. This covers loopback and
    // adapters without an address.
    if (!address || subnets.isEmpty())
        return false;
    const QHostAddress host(*address);
    return std::none_of(
        subnets.cbegin(), subnets.cend(), [&](const AdapterSubnet &subnet) { return subnet.Contains(host); });
}

} // namespace

bool DeviceMarks::OutsideSubnets(const QString &ip, const QList<AdapterSubnet> &subnets)
{
    return Outside(Address(ip), subnets);
}

QList<int> DeviceMarks::Add(const DeviceRecord &record)
{
    const int row = int(m_rows.size());
    const std::optional<quint32> address = Address(record.IpAddress);
    Row marks;
    marks.Foreign = Outside(address, record.AdapterSubnets);
    const MacKey device(record.Mac);

    QList<int> changed;
    if (address) {
        QList<int> &sharing = m_rowsOfAddress[quint64(quint32(record.AdapterIndex)) << 32 | *address];
        // A row of the same MacKey is the same device and is skipped. Each side gains the other's
        // MAC once, and an earlier row is reported only when its list actually grows.
        for (const int other : std::as_const(sharing)) {
            if (m_devices.at(other) == device)
                continue;
            if (!marks.ClashingMacs.contains(m_macs.at(other)))
                marks.ClashingMacs.append(m_macs.at(other));
            if (!m_rows[other].ClashingMacs.contains(record.Mac)) {
                m_rows[other].ClashingMacs.append(record.Mac);
                changed.append(other);
            }
        }
        // The row joins its group only after the loop, so it is never compared with itself.
        sharing.append(row);
    }
    m_rows.append(marks);
    m_macs.append(record.Mac);
    m_devices.append(device);
    return changed;
}

void DeviceMarks::Clear()
{
    m_rows.clear();
    m_macs.clear();
    m_devices.clear();
    m_rowsOfAddress.clear();
}

namespace DeviceMarkTexts {

QString Clash(const QStringList &otherMacs)
{
    return QCoreApplication::translate("DeviceMarks", "Indirizzo IP duplicato: anche %1")
        .arg(otherMacs.join(QStringLiteral(", ")));
}

QString Foreign(const QString &adapter, const QList<AdapterSubnet> &subnets)
{
    return QCoreApplication::translate("DeviceMarks",
        "Indirizzo fuori dalla rete della scheda %1 (%2): il dispositivo non \u00e8 raggiungibile finch\u00e9 non "
        "cambia indirizzo")
        .arg(adapter, SubnetsText(subnets));
}

} // namespace DeviceMarkTexts
