// Frame cutting and dispatch over 1, 8 and 64 MB of mixed traffic, appended datagram by datagram
// and cut as a tick would, beside a plain memchr over the same bytes as the floor, and the link's
// decoding of those bytes into text. The time must grow linearly with the size: the "BigO" line
// fits it, and MB/s stays flat across sizes.

#include "FakeLink.h"
#include "core/Windows1252.h"
#include "devices/DeviceTable.h"
#include "protocol/FrameCutter.h"
#include "protocol/Protocol.h"
#include "protocol/ReplyDispatcher.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int DatagramsPerTick = 256;
constexpr qsizetype BlockBytes = 1 << 20;

// One megabyte of what a busy network sends: announcements of 200 devices (listed once, then
// repeated), change replies, frames of the other family, junk, frames split over two datagrams
// and several frames packed into one.
const QStringList &Block()
{
    static const QStringList block = [] {
        QStringList datagrams;
        qsizetype bytes = 0;
        const QString own = Protocol::Family1Prefix;
        const QString other = Protocol::Family2Prefix;
        for (int i = 0; bytes < BlockBytes; ++i) {
            const QString mac = QStringLiteral("10.0.0.1.%1.%2").arg(i % 200 / 100).arg(i % 100 + 1);
            const QString iAm = Protocol::StartMarker + own + Protocol::IAm + mac
                + QStringLiteral(",192.168.1.%1,FW 1.4.2,SW 2.6.0,Nodo %2").arg(i % 250 + 1).arg(i % 200)
                + Protocol::EndMarker;
            QStringList next;
            switch (i % 8) {
            case 0:
            case 1:
                next << iAm;
                break;
            case 2:
                next << Protocol::StartMarker + own + QStringLiteral("NMNK%") + mac + Protocol::EndMarker;
                break;
            case 3:
                next << Protocol::StartMarker + other + Protocol::IAm + mac + QStringLiteral(",1.2.3.4,F,S,N")
                        + Protocol::EndMarker;
                break;
            case 4:
                next << QStringLiteral("junk without any marker in it, %1 bytes or so").arg(i).repeated(3);
                break;
            case 5:
                next << iAm.left(20) << iAm.mid(20);
                break;
            default:
                next << iAm + iAm + Protocol::StartMarker + own + QStringLiteral("LGNK%") + mac + Protocol::EndMarker;
                break;
            }
            for (const QString &datagram : std::as_const(next))
                bytes += datagram.size();
            datagrams << next;
        }
        return datagrams;
    }();
    return block;
}

qsizetype BlockSize()
{
    qsizetype bytes = 0;
    for (const QString &datagram : Block())
        bytes += datagram.size();
    return bytes;
}

template<bool Dispatch> void Run(benchmark::State &state)
{
    const qint64 blocks = state.range(0) / BlockBytes;
    qint64 frames = 0;
    for (auto _ : state) {
        FakeLink link;
        DeviceTable devices;
        PendingChanges changes;
        ReplyDispatcher dispatcher(devices, changes, link, Protocol::Family1Prefix);
        FrameCutter buffer;
        int sinceTick = 0;
        const auto tick = [&] {
            while (const std::optional<QString> frame = buffer.TakeFrame()) {
                ++frames;
                if (Dispatch)
                    dispatcher.HandleFrame(*frame);
                else
                    benchmark::DoNotOptimize(frame->size());
            }
        };
        for (qint64 block = 0; block < blocks; ++block) {
            for (const QString &datagram : Block()) {
                buffer.Append(datagram);
                if (++sinceTick == DatagramsPerTick) {
                    tick();
                    sinceTick = 0;
                }
            }
        }
        tick();
        if (buffer.DroppedDatagrams() != 0)
            state.SkipWithError("datagrams dropped");
    }
    state.SetBytesProcessed(state.iterations() * blocks * BlockSize());
    state.SetComplexityN(blocks * BlockSize());
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
}

void BM_Cut(benchmark::State &state)
{
    Run<false>(state);
}

void BM_CutAndDispatch(benchmark::State &state)
{
    Run<true>(state);
}

// The block's datagrams as they come off the wire: one byte per character.
QByteArrayList Wire()
{
    QByteArrayList wire;
    for (const QString &datagram : Block())
        wire << Windows1252::Encode(datagram);
    return wire;
}

// The floor: the same bytes, scanned once for "[".
void BM_MemchrFloor(benchmark::State &state)
{
    const qint64 blocks = state.range(0) / BlockBytes;
    const QByteArrayList wire = Wire();
    for (auto _ : state) {
        qint64 brackets = 0;
        for (qint64 block = 0; block < blocks; ++block) {
            for (const QByteArray &datagram : std::as_const(wire)) {
                const char *p = datagram.constData();
                const char *end = p + datagram.size();
                while ((p = static_cast<const char *>(std::memchr(p, '[', end - p))) != nullptr) {
                    ++brackets;
                    ++p;
                }
            }
        }
        benchmark::DoNotOptimize(brackets);
    }
    state.SetBytesProcessed(state.iterations() * blocks * BlockSize());
    state.SetComplexityN(blocks * BlockSize());
}

// What the link does to every datagram before the buffer sees it: bytes to text, one table look-up
// per byte. Qt's own Latin-1 conversion of the same bytes is the yardstick beside it.
template<bool CodePage> void Decode(benchmark::State &state)
{
    const qint64 blocks = state.range(0) / BlockBytes;
    const QByteArrayList wire = Wire();
    for (auto _ : state) {
        for (qint64 block = 0; block < blocks; ++block) {
            for (const QByteArray &datagram : std::as_const(wire)) {
                const QString text = CodePage ? Windows1252::Decode(datagram) : QString::fromLatin1(datagram);
                benchmark::DoNotOptimize(text.constData());
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * blocks * BlockSize());
    state.SetComplexityN(blocks * BlockSize());
}

void BM_DecodeWindows1252(benchmark::State &state)
{
    Decode<true>(state);
}

void BM_DecodeLatin1Yardstick(benchmark::State &state)
{
    Decode<false>(state);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1 << 20)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_MemchrFloor)->Apply(Sizes);
BENCHMARK(BM_DecodeWindows1252)->Apply(Sizes);
BENCHMARK(BM_DecodeLatin1Yardstick)->Apply(Sizes);
BENCHMARK(BM_Cut)->Apply(Sizes);
BENCHMARK(BM_CutAndDispatch)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
