/*
 * Answers, before new addresses are sent, whether each one clashes. The constructor builds one map
 * from adapter and address to a device that keeps its address, leaving out the moving devices, and
 * HeldBy looks addresses up in it. The static checks test an address against an adapter's subnets
 * and build the translated warnings. Device and adapter names are escaped before they go into a
 * message.
 */
#include "AddressChecks.h"

#include "core/DottedAddress.h"
#include "core/MacAddress.h"
#include "core/TextEscaping.h"
#include "devices/DeviceMarks.h"
#include "devices/DeviceTable.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace {

// The adapter index goes in the high 32 bits and the address in the low 32, so equal addresses
// behind two adapters stay apart. A negative index is taken as unsigned, so -1 fills the high
// half.
quint64 Key(int adapterIndex, quint32 address)
{
    return quint64(quint32(adapterIndex)) << 32 | address;
}

} // namespace

std::optional<quint32> AddressValue(const QString &address)
{
    return DeviceMarks::Address(address);
}

AddressChecks::AddressChecks(const DeviceTable &devices, const QList<DeviceKey> &moving)
{
    QSet<QPair<MacKey, int>> leaving;
    for (const DeviceKey &device : moving)
        leaving.insert({ MacKey(device.Mac), device.AdapterIndex });
    // Records with no valid address are skipped, and so are moving devices, whose addresses are
    // given up. For each key the first record wins, and later ones sharing its address are not
    // kept as holders.
    for (int i = 0; i < devices.DeviceCount(); ++i) {
        const DeviceRecord *record = devices.Record(i);
        const std::optional<quint32> address = AddressValue(record->IpAddress);
        if (!address || leaving.contains({ MacKey(record->Mac), record->AdapterIndex }))
            continue;
        if (!m_staying.contains(Key(record->AdapterIndex, *address)))
            m_staying.insert(Key(record->AdapterIndex, *address), record);
    }
}

const DeviceRecord *AddressChecks::HeldBy(int adapterIndex, const QString &address) const
{
    const std::optional<quint32> value = AddressValue(address);
    // A text that is no address has no holder.
    return value ? m_staying.value(Key(adapterIndex, *value)) : nullptr;
}

bool AddressChecks::Outside(const QString &address, const DeviceRecord &device)
{
    return DeviceMarks::OutsideSubnets(address, device.AdapterSubnets);
}

QString AddressChecks::HeldText(const QString &address, const QString &holderMac, const QString &holderAdapter)
{
    return QCoreApplication::translate("AddressChecks",
        "l'indirizzo %1 \u00e8 gi\u00e0 del dispositivo %2: ci sarebbero due dispositivi con lo stesso indirizzo")
        .arg(address,
            EscapedText(QCoreApplication::translate("AddressChecks", "%1 su %2").arg(holderMac, holderAdapter)));
}

QString AddressChecks::OutsideText(const QString &address, const QString &adapter, const QList<AdapterSubnet> &subnets)
{
    return QCoreApplication::translate("AddressChecks",
        "l'indirizzo %1 \u00e8 fuori dalla rete della scheda %2 (%3): da questo computer il dispositivo non "
        "sar\u00e0 pi\u00f9 raggiungibile")
        .arg(address, EscapedText(adapter), SubnetsText(subnets));
}

bool AddressChecks::AdapterHolds(const QString &address, const QList<AdapterSubnet> &subnets)
{
    const std::optional<quint32> value = AddressValue(address);
    // Compares the exact value with each subnet's own adapter address, not its range; an empty
    // list gives false.
    return value && std::any_of(subnets.cbegin(), subnets.cend(), [&](const AdapterSubnet &subnet) {
        return subnet.Address.toIPv4Address() == *value;
    });
}

QString AddressChecks::AdapterHoldsText(const QString &address, const QString &adapter)
{
    return QCoreApplication::translate(
        "AddressChecks", "l'indirizzo %1 \u00e8 della scheda di rete %2 di questo computer")
        .arg(address, EscapedText(adapter));
}
