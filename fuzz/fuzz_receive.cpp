// The receive path: arbitrary datagrams go into the receive buffer, ticks cut frames out of it and
// hand them to the reply dispatcher with a real device table. Input layout: the first byte picks
// the device family; the rest is a sequence of datagrams (backslash + any other byte ends one,
// a doubled backslash stands for itself), each paired with a 16-bit operation word taken from the
// end of the input: bit 0 tick, bits 1-3 all set search, bits 4-6 unused, bit 7 a change of the
// setting bits 8-10 (mod 5) sent to the last listed device, bit 11 with a search: it went
// out of adapter 1 only (else it was unscoped, as on loopback), bit 14 the adapter the datagram
// arrives on (1 or 2), bit 15 set: the datagram arrives 1 + bits 8-13 times (so a short input can
// still reach the buffer's bounds).

#include "FakeLink.h"
#include "FuzzCheck.h"
#include "core/MacAddress.h"
#include "core/Windows1252.h"
#include "devices/DeviceTable.h"
#include "protocol/FrameCutter.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"
#include "validation/Validation.h"

#include <QSet>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

namespace {

constexpr qsizetype MaxDatagram = 65507;

// The receive buffer's contract written out the plain way; the fuzzer compares the real one to it.
class ReferenceCutter
{
public:
    void Append(const QString &text, int tag)
    {
        if (text.isEmpty() || Size() + text.size() > FrameCutter::TotalBound)
            return;
        const qsizetype seam = std::max(m_tailStart, m_text.size() - 2);
        m_text += text;
        m_tags.insert(m_tags.size(), text.size(), tag);
        const qsizetype end = QStringView(m_text).mid(seam).lastIndexOf(Protocol::EndMarker);
        if (end >= 0)
            m_tailStart = seam + end + 3;
        const qsizetype tail = m_text.size() - m_tailStart;
        if (tail > FrameCutter::IncompleteBound) {
            // Only the start of the last frame is kept, and only when it fits.
            const qsizetype start = QStringView(m_text).mid(m_tailStart).lastIndexOf(Protocol::StartMarker);
            const bool keep = start >= 0 && tail - start <= FrameCutter::IncompleteBound;
            m_text.remove(m_tailStart, keep ? start : tail);
            m_tags.remove(m_tailStart, keep ? start : tail);
        }
    }

    // A frame's tag is the tag of the character its start marker begins with.
    std::optional<QString> TakeFrame(int *tag)
    {
        const qsizetype end = m_text.indexOf(Protocol::EndMarker, m_pos);
        if (end < 0) {
            const qsizetype start = m_text.indexOf(Protocol::StartMarker, m_pos);
            if (start > m_pos)
                m_pos = m_tailStart = start;
            return std::nullopt;
        }
        const QString piece = m_text.mid(m_pos, end - m_pos);
        const qsizetype start = piece.lastIndexOf(Protocol::StartMarker);
        *tag = m_tags.at(m_pos + std::max<qsizetype>(start, 0));
        m_pos = end + 3;
        if (m_pos > 4096 && m_pos > m_text.size() / 2) {
            m_text.remove(0, m_pos);
            m_tags.remove(0, m_pos);
            m_tailStart -= m_pos;
            m_pos = 0;
        }
        return start >= 0 ? piece.mid(start) : piece;
    }

    void Clear()
    {
        m_text.clear();
        m_tags.clear();
        m_pos = m_tailStart = 0;
    }

    qsizetype Size() const { return m_text.size() - m_pos; }
    qsizetype IncompleteSize() const { return m_text.size() - m_tailStart; }
    QString Pending() const { return m_text.mid(m_pos); }

private:
    QString m_text;
    QList<int> m_tags; // one per character of m_text
    qsizetype m_pos = 0;
    qsizetype m_tailStart = 0;
};

QString AdapterName(int index)
{
    return QStringLiteral("eth") + QString::number(index);
}

class Rig
{
public:
    explicit Rig(int family)
        : m_familyPrefix(Protocol::FamilyPrefixFor(family)), m_dispatcher(m_devices, m_changes, m_link, m_familyPrefix)
    {
        m_link.adapterNames = { { 1, AdapterName(1) }, { 2, AdapterName(2) } };
        QObject::connect(&m_dispatcher, &ReplyDispatcher::TableFull, [this] { m_told << Told { Told::Full, -1 }; });
        QObject::connect(&m_dispatcher, &ReplyDispatcher::ChangeAnswered, [this](const ChangeAnswer &answer) {
            m_told << Told { Told::Answer, answer.DeviceIndex, answer.Change };
        });
        QObject::connect(&m_dispatcher, &ReplyDispatcher::SettingRead, [this](Setting setting, int index) {
            m_told << Told { Told::Read, index, { 0, setting, {} } };
        });
    }

    void Receive(const QString &datagram, int adapter)
    {
        m_cutter.Append(datagram, adapter);
        m_reference.Append(datagram, adapter);
        FUZZ_CHECK(m_cutter.IncompleteSize() <= FrameCutter::IncompleteBound);
        FUZZ_CHECK(m_cutter.Size() <= FrameCutter::TotalBound);
        FUZZ_CHECK(m_cutter.Size() == m_reference.Size());
        FUZZ_CHECK(m_cutter.IncompleteSize() == m_reference.IncompleteSize());
    }

    void Search(bool scoped = false)
    {
        m_link.scope = scoped ? SearchScope { true, { 1 } } : SearchScope {};
        m_devices.ClearDevices();
        m_cutter.Clear();
        m_reference.Clear();
        m_dispatcher.SearchStarted();
        m_fullTableTold = 0;
    }

    void Tick()
    {
        int adapter = 0;
        int expectedAdapter = 0;
        while (const std::optional<QString> frame = m_cutter.TakeFrame(&adapter)) {
            const std::optional<QString> expected = m_reference.TakeFrame(&expectedAdapter);
            FUZZ_CHECK(expected && *expected == *frame);
            FUZZ_CHECK(adapter == expectedAdapter);
            FUZZ_CHECK(!frame->contains(Protocol::EndMarker));
            // A start marker, if any, only at the very beginning.
            FUZZ_CHECK(frame->lastIndexOf(Protocol::StartMarker) <= 0);
            Handle(*frame, adapter);
        }
        FUZZ_CHECK(!m_reference.TakeFrame(&expectedAdapter));
        FUZZ_CHECK(m_cutter.Pending() == m_reference.Pending());
    }

    void SetFlags(uint16_t op)
    {
        const int count = m_devices.DeviceCount();
        const DeviceKey last = count > 0 ? m_devices.Record(count - 1)->Key() : DeviceKey {};
        if (op & 0x80)
            m_changes.Sent(Settings::All().at(((op >> 8) & 7) % 5), last);
    }

    void CheckTable() const
    {
        FUZZ_CHECK(m_devices.DeviceCount() <= DeviceTable::MaxDevices);
        FUZZ_CHECK(m_devices.rowCount() == m_devices.DeviceCount());
        // A device with a proper MAC is listed once per adapter, under its first answer there.
        QSet<DeviceKey> seen;
        for (int i = 0; i < m_devices.DeviceCount(); ++i) {
            const DeviceKey key = m_devices.Record(i)->Key();
            if (!MacAddress::IsValid(key.Mac))
                continue;
            FUZZ_CHECK(!seen.contains(key));
            seen.insert(key);
            FUZZ_CHECK(m_devices.FindDevice(key) == i);
        }
    }

private:
    // What the dispatcher said of one frame.
    struct Told
    {
        enum Kind { Full, Answer, Read } kind;
        int index;
        PendingChange change {};
    };

    void Handle(const QString &frame, int adapter)
    {
        const int devicesBefore = m_devices.DeviceCount();
        const qsizetype pendingBefore = m_changes.Count();
        m_told.clear();
        m_dispatcher.HandleFrame(frame, adapter);

        const int devicesAfter = m_devices.DeviceCount();
        FUZZ_CHECK(devicesAfter <= DeviceTable::MaxDevices);
        FUZZ_CHECK(devicesAfter == devicesBefore || devicesAfter == devicesBefore + 1);
        if (devicesAfter > devicesBefore) {
            FUZZ_CHECK(frame.mid(3).startsWith(m_familyPrefix + Protocol::IAm));
            // A device keeps the adapter its first answer came in on.
            const DeviceRecord &added = *m_devices.Record(devicesAfter - 1);
            FUZZ_CHECK(added.AdapterIndex == adapter);
            // Only from an adapter the search went out of.
            FUZZ_CHECK(m_link.scope.Admits(adapter));
            FUZZ_CHECK(added.AdapterName == AdapterName(adapter));
        }
        // One frame says at most one thing, and only of a device it names on the adapter it came in by.
        FUZZ_CHECK(m_told.size() <= 1);
        for (const Told &told : std::as_const(m_told)) {
            if (told.kind == Told::Full) {
                FUZZ_CHECK(devicesBefore == DeviceTable::MaxDevices);
                FUZZ_CHECK(++m_fullTableTold == 1); // once per search, not once per device
                continue;
            }
            FUZZ_CHECK(told.index >= 0 && told.index < m_devices.DeviceCount());
            const DeviceRecord &device = *m_devices.Record(told.index);
            FUZZ_CHECK(device.AdapterIndex == adapter);
            FUZZ_CHECK(frame.mid(3).startsWith(m_familyPrefix));
            if (told.kind == Told::Answer) {
                // An acknowledgement only answers a change sent, to this device, of its setting.
                FUZZ_CHECK(m_changes.Count() == pendingBefore - 1);
                FUZZ_CHECK(told.change.Device == device.Key());
            }
        }
    }

    QString m_familyPrefix;
    FakeLink m_link;
    DeviceTable m_devices;
    PendingChanges m_changes;
    ReplyDispatcher m_dispatcher;
    FrameCutter m_cutter;
    ReferenceCutter m_reference;
    QList<Told> m_told;
    int m_fullTableTold = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Rig rig((data[0] & 1) ? 2 : 1);
    FuzzedDataProvider input(data + 1, size - 1);

    while (input.remaining_bytes() > 0) {
        const std::string bytes = input.ConsumeRandomLengthString(MaxDatagram);
        const auto op = input.ConsumeIntegral<uint16_t>();
        // As the link hands it over: one character per byte, in the devices' code page.
        const QString datagram
            = Windows1252::Decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        const int times = (op & 0x8000) ? 1 + ((op >> 8) & 0x3f) : 1;
        const int adapter = (op & 0x4000) ? 2 : 1;
        for (int i = 0; i < times; ++i)
            rig.Receive(datagram, adapter);
        rig.SetFlags(op);
        if ((op & 0x0e) == 0x0e)
            rig.Search((op & 0x800) != 0);
        if (op & 0x01)
            rig.Tick();
    }
    rig.Tick();
    rig.CheckTable();
    return 0;
}
