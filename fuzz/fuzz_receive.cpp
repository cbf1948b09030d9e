// The receive path: arbitrary datagrams go into the receive buffer, ticks cut frames out of it and
// hand them to the reply dispatcher with a real device table. Input layout: the first byte picks
// the device family; the rest is a sequence of datagrams (backslash + any other byte ends one,
// a doubled backslash stands for itself), each paired with a 16-bit operation word taken from the
// end of the input: bit 0 tick, bits 1-3 all set search, bit 4 mail request pending, bit 5 alarm
// name request pending (both asked of the last listed device), bit 6 change dialog open, bit 7 a
// change of kind bits 8-10 (mod 5) sent to the last listed device, bit 11 with a search: it went
// out of adapter 1 only (else it was unscoped, as on loopback), bit 14 the adapter the datagram
// arrives on (1 or 2), bit 15 set: the datagram arrives 1 + bits 8-13 times (so a short input can
// still reach the buffer's bounds).

#include "FakeMessageBoxes.h"
#include "FuzzCheck.h"
#include "core/AppState.h"
#include "core/Windows1252.h"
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

bool Allowed(const FakeMessageBoxes::Shown &message)
{
    using Icon = FakeMessageBoxes::Icon;
    switch (message.icon) {
    case Icon::Information:
        return message.text == ReplyTexts::ChangeDone || message.text == ReplyTexts::ChangeDoneRefresh;
    case Icon::Exclamation:
        return message.text == ReplyTexts::ChangeFailed || message.text == ReplyTexts::TableFull;
    default:
        return false; // nothing a device sends may raise an error box or ask a question
    }
}

class Rig
{
public:
    explicit Rig(int family) : m_dispatcher(m_state, m_messages, m_pending, m_changes)
    {
        m_state.ApplicationType = static_cast<qint16>(family);
        m_state.FamilyPrefix = Protocol::FamilyPrefixFor(family);
        m_dispatcher.SetAdapterNames(AdapterName);
        m_dispatcher.SetSearchScope([this] { return m_scope; });
        m_dispatcher.SetHooks({
            [this] { return m_dialogOpen; },
            [this](int index) {
                FUZZ_CHECK(!m_dialogOpen);
                FUZZ_CHECK(m_state.ChangeMode == 4);
                FUZZ_CHECK(!m_pending.AlarmNameRequestPending);
                // Only the device that was asked opens the dialog, and the dialog edits that device.
                FUZZ_CHECK(index >= 0 && index < m_state.Devices.DeviceCount());
                FUZZ_CHECK(m_state.Devices.Record(index)->Key() == m_pending.AlarmNameRequestDevice);
            },
            [this](int index) {
                FUZZ_CHECK(!m_dialogOpen);
                FUZZ_CHECK(index >= 0 && index < m_state.Devices.DeviceCount());
                FUZZ_CHECK(!m_pending.MailRequestPending);
                FUZZ_CHECK(m_state.Devices.Record(index)->Key() == m_pending.MailRequestDevice);
            },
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
        m_scope = scoped ? SearchScope { true, { 1 } } : SearchScope {};
        m_state.Devices.ClearDevices();
        m_cutter.Clear();
        m_reference.Clear();
        m_state.SelectedDevice = -1;
        m_dispatcher.SearchStarted();
        m_fullTableMessages = 0;
    }

    void Tick()
    {
        if (m_state.RefreshPending && !m_dialogOpen) {
            Search();
            m_state.RefreshPending = false;
        }
        // As the session does: an answer that waited for the dialog to close opens first.
        m_dispatcher.OpenWaitingAnswers();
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
        const int count = m_state.Devices.DeviceCount();
        const DeviceKey last = count > 0 ? m_state.Devices.Record(count - 1)->Key() : DeviceKey {};
        if (op & 0x10)
            m_pending.AskedMailSettings(last);
        if (op & 0x20)
            m_pending.AskedAlarmName(last);
        m_dialogOpen = (op & 0x40) != 0;
        if (op & 0x80)
            m_changes.Sent(static_cast<ChangeKind>(((op >> 8) & 7) % 5), last);
    }

    void CheckTable() const
    {
        const DeviceTable &table = m_state.Devices;
        FUZZ_CHECK(table.DeviceCount() <= DeviceTable::MaxDevices);
        FUZZ_CHECK(table.rowCount() == table.DeviceCount());
        // A device with a proper MAC is listed once per adapter, under its first answer there.
        QSet<DeviceKey> seen;
        for (int i = 0; i < table.DeviceCount(); ++i) {
            const DeviceKey key = table.Record(i)->Key();
            if (!IsDottedAddress(key.Mac, 6))
                continue;
            FUZZ_CHECK(!seen.contains(key));
            seen.insert(key);
            FUZZ_CHECK(table.FindDevice(key) == i);
        }
    }

private:
    void Handle(const QString &frame, int adapter)
    {
        const int devicesBefore = m_state.Devices.DeviceCount();
        const qsizetype messagesBefore = m_messages.shown.size();
        const qsizetype pendingBefore = m_changes.Count();
        m_dispatcher.HandleFrame(frame, adapter);

        const int devicesAfter = m_state.Devices.DeviceCount();
        FUZZ_CHECK(devicesAfter <= DeviceTable::MaxDevices);
        FUZZ_CHECK(devicesAfter == devicesBefore || devicesAfter == devicesBefore + 1);
        if (devicesAfter > devicesBefore) {
            FUZZ_CHECK(frame.mid(3).startsWith(m_state.FamilyPrefix + Protocol::IAm));
            // A device keeps the adapter its first answer came in on.
            const DeviceRecord &added = *m_state.Devices.Record(devicesAfter - 1);
            FUZZ_CHECK(added.AdapterIndex == adapter);
            // Only from an adapter the search went out of.
            FUZZ_CHECK(m_scope.Admits(adapter));
            FUZZ_CHECK(added.AdapterName == AdapterName(adapter));
        }
        // One frame says at most one thing to the operator, and an acknowledgement only answers a change sent.
        FUZZ_CHECK(m_messages.shown.size() - messagesBefore <= 1);
        for (qsizetype i = messagesBefore; i < m_messages.shown.size(); ++i) {
            FUZZ_CHECK(Allowed(m_messages.shown.at(i)));
            if (m_messages.shown.at(i).text == ReplyTexts::TableFull) {
                FUZZ_CHECK(devicesBefore == DeviceTable::MaxDevices);
                FUZZ_CHECK(++m_fullTableMessages == 1); // once per search, not once per device
            } else {
                FUZZ_CHECK(m_changes.Count() == pendingBefore - 1);
            }
        }
    }

    AppState m_state;
    FakeMessageBoxes m_messages;
    PendingRequests m_pending;
    PendingChanges m_changes;
    ReplyDispatcher m_dispatcher;
    FrameCutter m_cutter;
    ReferenceCutter m_reference;
    bool m_dialogOpen = false;
    SearchScope m_scope;
    int m_fullTableMessages = 0;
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
