#include "dsodriver/readback.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dsodriver/models.h"
#include "dsodriver/row_compose.h"
#include "dsodriver/smoothing.h"

namespace dsow3 {

namespace {

inline constexpr uint8_t kReadSelector = 0xA6;
inline constexpr std::size_t kLevelSumFirst = 40;
inline constexpr std::size_t kLevelSumTail = 41;
inline constexpr int kKindLogic = 2;
inline constexpr uint8_t kReadModeMask = 0x0F;
// Mode register: the read-back select bit, set while the bits below are kept.
inline constexpr uint8_t kModeReadback = 0x04;
inline constexpr uint8_t kModeKeepForRead = 0xF4;
inline constexpr uint8_t kModeKeepAtStart = 0xFD;
// The model code's low byte names the model.
inline constexpr int32_t kModelByte = 0xFF;
// Models whose logic stream is read in two passes, one per byte lane.
inline constexpr int kTwoPassLogicModels[] = {34, 45};
// Their read mode per pass and the read-mode bits each pass keeps.
inline constexpr uint8_t kLogicPassMode[] = {2, 3};
inline constexpr uint8_t kLogicPassKeep[] = {0xF2, 0xF3};
// Where their samples start in the scratch area: five places, twelve more below rate 19.
inline constexpr std::size_t kLogicLead = 5;
inline constexpr std::size_t kLogicSlowLead = 12;
inline constexpr int32_t kLogicSlowRatesEnd = 19;
// Bytes the logic alignment drops from the front: normal and one-channel mode.
inline constexpr std::size_t kLogicShift = 10;
inline constexpr std::size_t kLogicShiftOneChannel = 16;
inline constexpr std::size_t kCacheLine = 64;

// How many of the samples [0, n) from `base` the row holds; the rest read as 0.
std::size_t HeldSamples(const RowSpan& row, std::size_t base, std::size_t n) {
    if (row.data == nullptr || base >= row.size)
        return 0;
    return std::min(n, row.size - base);
}

// The row's samples from `base`, or nullptr when it holds none there.
const uint8_t* SamplesFrom(const RowSpan& row, std::size_t base) {
    return HeldSamples(row, base, 1) > 0 ? row.data + base : nullptr;
}

// The read-back of one capture: the call's context, arguments and scratch.
struct Reader {
    DsoContext& ctx;
    const CaptureArgs& args;
    const ReadbackTarget& target;
    int32_t length;
    Scratch& scratch;
    uint8_t* scratchBytes;
    bool calibrating;
    bool oneChannel;
    SmoothedPositions* smoothed;
    // Positions whose rows share no byte with another row this read-back writes: only such a
    // row can be smoothed as it is written, before the other reads.
    uint8_t ownRows = 0;
    bool complete = true; // every block read so far arrived whole
    // The first byte of the last block read into scratch.
    uint8_t lastReadLead = 0;
    void NoteLead(int32_t count, const uint8_t* into) {
        if (count > 0)
            lastReadLead = into[0];
    }
    // The channel's two half-blocks, each read into its own scratch area, before they are
    // written into the row together.
    std::array<HalfBlock, 2> halves{};

    // Half-blocks per area set: two, and in one-channel mode four, so that the first row's
    // halves stay while the second row's are read.
    std::size_t Quarter() const { return oneChannel && !calibrating ? 4 : 2; }
    // Each area starts at a cache line and holds the longest half-block.
    std::size_t AreaStride() const {
        return (static_cast<std::size_t>(length) / Quarter() + kCacheLine - 1) & ~(kCacheLine - 1);
    }
    uint8_t* HalfArea(int e, int half) const {
        const std::size_t area = static_cast<std::size_t>(half + (Quarter() == 4 ? 2 * e : 0));
        return scratchBytes + area * AreaStride();
    }

    void Strobe(int board, bool on) {
        uint8_t& s = ctx.Shadow(Reg::TrigControl, 0);
        s = on ? (s | kTrigStrobe) : static_cast<uint8_t>(s & ~kTrigStrobe);
        ctx.Usb().WriteRegisterProc(RegisterNumber(Reg::TrigControl, board), s);
    }

    void SetReadMode(uint8_t mode) {
        uint8_t& s = ctx.Shadow(Reg::PowerReadMode, 0);
        s = static_cast<uint8_t>((s & ~kReadModeMask) | mode);
        ctx.Write(Reg::PowerReadMode);
    }

    void SelectReadback() {
        ctx.Put(Reg::Mode, 0,
                static_cast<uint8_t>((ctx.Shadow(Reg::Mode) & kModeKeepForRead) | kModeReadback));
    }

    bool Needed(int board, int sub, int kind) const {
        if (calibrating)
            return true;
        if (args.chanChanged == nullptr)
            return false;
        const std::size_t flag = kind == kKindLogic
                                     ? (sub == 0 ? kRowLogic0 : kRowLogic1)
                                     : static_cast<std::size_t>(4 * board + 2 * sub + kind);
        return args.chanChanged[flag] == 1;
    }

    // Reads one block, noting a failed read; true when it arrived whole.
    bool ReadBlock(uint32_t count, uint8_t* into) {
        const bool read = ctx.Usb().UsbReadBlock(kReadSelector, count, into) != 0;
        complete = complete && read;
        return read;
    }

    // One block of one half; returns whether it was read whole. A failed read leaves the row
    // as it was: nothing is corrected from bytes this call did not receive.
    bool ReadChannelBlock(const RowSpan& row, int board, std::size_t offset, int kind, int half,
                          int sub) {
        if (!Needed(board, sub, kind))
            return false;
        ctx.ClearBits(Reg::Control, 0, kControlReadSetup);
        const int32_t q = (oneChannel && !calibrating) ? 4 : 2;
        if (board == 1)
            ctx.SelectBank(kBankSecond);
        ctx.Flush();
        const int32_t count = std::max<int32_t>(length / q - 1, 0);
        const std::size_t k = static_cast<std::size_t>(4 * board + 2 * sub + kind);
        bool read = false;
        if (kind == kKindLogic) {
            // Straight into the row, cut at its end.
            const std::size_t at = target.base + offset;
            if (row.data != nullptr && at < row.size) {
                const std::size_t room = row.size - at;
                if (static_cast<std::size_t>(count) <= room) {
                    read = ReadBlock(static_cast<uint32_t>(count), row.data + at);
                } else {
                    read = ReadBlock(static_cast<uint32_t>(count), scratchBytes);
                    NoteLead(count, scratchBytes);
                    if (read)
                        std::memcpy(row.data + at, scratchBytes, room);
                }
            }
            ctx.SelectBank(kBankIdle);
            return read;
        }
        uint8_t* const raw = calibrating ? scratchBytes : HalfArea(kind, half);
        read = ReadBlock(static_cast<uint32_t>(count), raw);
        NoteLead(count, raw);
        ctx.SelectBank(kBankIdle);
        if (!read)
            return false;
        const std::size_t sumElement =
            state::kLevelSums + state::kLevelSumStride * k + static_cast<std::size_t>(half);
        if (calibrating) {
            uint32_t sum = 0;
            const int32_t last = length / 2 - static_cast<int32_t>(kLevelSumTail);
            for (int32_t i = static_cast<int32_t>(kLevelSumFirst); i <= last && i < count; ++i)
                sum += raw[i];
            ctx.St(sumElement) = static_cast<int32_t>(sum);
            return true;
        }
        ctx.St(sumElement) = 0;
        const uint8_t* table = &ctx.Sh(shadow::kCorrectionTables + 512 * k + 256 * half);
        const std::size_t m = oneChannel ? static_cast<std::size_t>((length / 2 + 1) / 2)
                                         : static_cast<std::size_t>((length + 1) / 2);
        const std::size_t start = target.base + offset;
        if (row.data == nullptr || start >= row.size)
            return true;
        // Every second byte from the start, cut at the row's end. The read delivers one sample
        // less than the half covers: the samples past it take the fill 0.
        const std::size_t fits = std::min(m, (row.size - start + 1) / 2);
        const std::size_t delivered = std::min(fits, static_cast<std::size_t>(count));
        halves[static_cast<std::size_t>(half)] = {raw, table, start, delivered, fits};
        return true;
    }

    // Writes the halves read into the row, smoothing them on the way where the row's smoothing
    // is the final pass alone.
    void WriteHalves(const RowSpan& row, int position) {
        if (halves[0].fits == 0 && halves[1].fits == 0)
            return;
        ComposedSmoothing smoothing;
        if (smoothed != nullptr && !oneChannel && halves[0].fits > 0 && halves[1].fits > 0 &&
            ((ownRows >> position) & 1) != 0 &&
            PositionSmoothed(position, ctx.ChannelCount(), oneChannel) &&
            scopecore::OnlyFinalPass(kSmoothingStages, args.rateIdx)) {
            smoothing = {true, target.base, static_cast<std::size_t>(length),
                         kSmoothingStages.fastFinal.Contains(args.rateIdx)};
            smoothed->bits = static_cast<uint8_t>(smoothed->bits | (1u << position));
        }
        ComposeRow(row.data, row.size, halves[0], halves[1], smoothing);
    }

    // Level-sum averages after one channel's halves.
    void AverageLevelSums(int board, int sub) {
        auto avg2 = [&](std::size_t dst, std::size_t a) {
            ctx.St(dst) = static_cast<int32_t>(
                (static_cast<uint32_t>(ctx.St(a)) + static_cast<uint32_t>(ctx.St(a + 1))) / 2);
        };
        auto avg4 = [&](std::size_t dst1, std::size_t dst2, std::size_t a) {
            const uint32_t sum =
                static_cast<uint32_t>(ctx.St(a)) + static_cast<uint32_t>(ctx.St(a + 1)) +
                static_cast<uint32_t>(ctx.St(a + 3)) + static_cast<uint32_t>(ctx.St(a + 4));
            ctx.St(dst1) = static_cast<int32_t>(sum / 4);
            ctx.St(dst2) = static_cast<int32_t>(sum / 4);
        };
        // Pair group g covers board channels 2g and 2g + 1: sums at 166 + 6g.
        auto group = [&](int g) {
            const std::size_t first = state::kLevelSums + 6 * static_cast<std::size_t>(g);
            if (oneChannel) {
                avg4(first + 2, first + 5, first);
            } else {
                avg2(first + 2, first);
                avg2(first + 5, first + 3);
            }
        };
        group(sub);
        if (board == 1) {
            group(2);
            group(3);
        }
    }

    // Reads the two halves of member e of the pair; writes them into the row unless deferred.
    void ReadHalves(const RowSpan& row, int board, int e, int sub, int position, bool write) {
        halves = {};
        const int boardShift = (board == 1 && args.rateIdx < 11) ? 1 : 0;
        SelectReadback();
        uint8_t mode1;
        std::size_t o1;
        if (e == 0) {
            mode1 = sub == 0 ? 1 : 2;
            o1 = 3;
        } else {
            mode1 = sub == 1 ? 3 : 0;
            o1 = (args.rateIdx <= 8 && !oneChannel) ? 2 : 3;
        }
        SetReadMode(mode1);
        ctx.Flush();
        ReadChannelBlock(row, board, o1 + boardShift, e, 0, sub);

        std::size_t o2;
        if (oneChannel)
            o2 = args.rateIdx > 9 ? 4 : 6;
        else
            o2 = (e == 1 && args.rateIdx <= 8) ? 5 : 6;
        const uint8_t mode2 = e == 1 ? (sub == 0 ? 5 : 6) : (sub == 0 ? 4 : 7);
        SetReadMode(mode2);
        ReadChannelBlock(row, board, o2 + boardShift, e, 1, sub);
        AverageLevelSums(board, sub);
        if (write)
            WriteHalves(row, position);
    }

    // The pair's halves that were kept for the interleave, written as they are.
    void WriteDeferred(const RowSpan& rowA, const RowSpan& rowB, int position,
                       const std::array<HalfBlock, 2>& own,
                       const std::array<HalfBlock, 2>& theirs) {
        halves = theirs;
        WriteHalves(rowB, position + 1);
        halves = own;
        WriteHalves(rowA, position);
    }

    // One-channel mode: the pair's two rows laid alternately into the first, in place; `own`
    // and `theirs` hold the rows' halves when they are not written yet (the second row's are
    // then written in the same pass). The first row is smoothed on the way where its smoothing
    // is the final pass alone.
    void Interleave(const RowSpan& rowA, const RowSpan& rowB, int board, int sub, int position,
                    const std::array<HalfBlock, 2>& own, const std::array<HalfBlock, 2>& theirs) {
        const std::size_t n = static_cast<std::size_t>(length / 2);
        const std::size_t b = target.base;
        if (rowA.data == nullptr || rowB.data == nullptr || b >= rowA.size) {
            WriteDeferred(rowA, rowB, position, own, theirs);
            return;
        }
        SampleStream other{SamplesFrom(rowB, b), HeldSamples(rowB, b, n)};
        const auto at = [](const RowSpan& r) { return reinterpret_cast<std::uintptr_t>(r.data); };
        if (at(rowB) < at(rowA) + rowA.size && at(rowA) < at(rowB) + rowB.size && other.held > 0) {
            std::memcpy(scratchBytes, other.data, other.held);
            other.data = scratchBytes;
        }
        const HalvesRow composed{rowB.data, rowB.size, theirs[0], theirs[1]};
        if (theirs[0].fits > 0 || theirs[1].fits > 0)
            other.composed = &composed;
        PairLayout layout{static_cast<std::size_t>(length), 0, 0, n, false};
        if (args.rateIdx >= 8) {
            // Board 0's samples come one place later; the place before them takes the first
            // byte of the last block read.
            layout.lead = board == 0 ? 1 : 0;
            layout.leadByte = lastReadLead;
            layout.ownFirst = sub != 0;
        }
        ComposedSmoothing smoothing;
        if (smoothed != nullptr && ((ownRows >> position) & 1) != 0 &&
            PositionSmoothed(position, ctx.ChannelCount(), oneChannel) &&
            scopecore::OnlyFinalPass(kSmoothingStages, args.rateIdx)) {
            smoothing = {true, target.base, static_cast<std::size_t>(length),
                         kSmoothingStages.fastFinal.Contains(args.rateIdx)};
            smoothed->bits = static_cast<uint8_t>(smoothed->bits | (1u << position));
        }
        InterleavePairInPlace(rowA.data, rowA.size, b, own[0], own[1], other, layout, smoothing);
    }

    void CopyToRow(const RowSpan& row, std::size_t at, std::size_t count) {
        if (row.data == nullptr || at >= row.size)
            return;
        std::memcpy(row.data + at, scratchBytes, std::min(count, row.size - at));
    }

    void ReadLogic(const RowSpan& row) {
        const std::size_t n = static_cast<std::size_t>(length / 2);
        const std::size_t b = target.base;
        const int model = args.modelCode & kModelByte;
        auto rowAt = [&](std::size_t i) -> uint8_t {
            return row.Holds(b + i) ? row.data[b + i] : 0;
        };
        if (std::find(std::begin(kTwoPassLogicModels), std::end(kTwoPassLogicModels), model) !=
            std::end(kTwoPassLogicModels)) {
            const std::size_t lead =
                kLogicLead + (args.rateIdx < kLogicSlowRatesEnd ? kLogicSlowLead : 0);
            // The bytes before the first placed sample take the fill 0.
            std::memset(scratchBytes, 0, lead);
            for (std::size_t pass = 0; pass < 2; ++pass) {
                const uint8_t mode = kLogicPassMode[pass];
                const uint8_t keep = kLogicPassKeep[pass];
                uint8_t& s = ctx.Shadow(Reg::PowerReadMode, 0);
                s = static_cast<uint8_t>((s & keep) | mode);
                ctx.Write(Reg::PowerReadMode);
                if (!ReadChannelBlock(row, 0, 0, kKindLogic, 0, 0))
                    return;
                for (std::size_t i = 0; i < n; ++i)
                    scratchBytes[lead + pass + 2 * i] = rowAt(i);
            }
            CopyToRow(row, b, static_cast<std::size_t>(length));
            if (oneChannel && !calibrating) {
                for (std::size_t i = 0; i < n; ++i)
                    scratchBytes[2 * i] = scratchBytes[2 * i + 1] = rowAt(i);
                CopyToRow(row, b, 2 * n);
            }
            return;
        }
        ctx.SetBits(Reg::PowerReadMode, 0, kPowerLogicRead);
        const bool read = ReadChannelBlock(row, 0, 9, kKindLogic, 0, 0);
        if (calibrating || !read)
            return;
        if (b >= row.size)
            return;
        // The alignment shifts bytes in from past the samples placed: those take the fill 0.
        const std::size_t count = std::min(static_cast<std::size_t>(length), row.size - b);
        if (!oneChannel) {
            SpreadInPlace(row.data + b, count, HeldSamples(row, b, n), 2, kLogicShift, n);
        } else {
            const std::size_t quarter = static_cast<std::size_t>(length / 4);
            SpreadInPlace(row.data + b, count, HeldSamples(row, b, quarter), 4,
                          kLogicShiftOneChannel, quarter);
        }
    }

    void ReadChannelPair(const RowSpan& rowA, const RowSpan& rowB, const RowSpan& logic, int board,
                         int sub) {
        Strobe(board, false);
        const int position = 4 * board + 2 * sub;
        // In one-channel mode both rows' halves go straight into the pair's interleave, when
        // the two rows lie apart from each other and from every other row.
        const bool pairAlone = ((ownRows >> position) & 3) == 3;
        const bool defer = oneChannel && !calibrating && pairAlone;
        ReadHalves(rowA, board, 0, sub, position, !defer);
        const std::array<HalfBlock, 2> own = defer ? halves : std::array<HalfBlock, 2>{};
        Strobe(board, true);
        Strobe(board, false);
        ReadHalves(rowB, board, 1, sub, position + 1, !defer);
        const std::array<HalfBlock, 2> theirs = defer ? halves : std::array<HalfBlock, 2>{};
        Strobe(board, true);
        if (oneChannel && !calibrating && complete) {
            Interleave(rowA, rowB, board, sub, position, own, theirs);
        } else {
            WriteDeferred(rowA, rowB, position, own, theirs);
        }
        ctx.SetBits(Reg::Mode, board, kModeBlockRead);
        if (board == 0 && sub == 0) {
            Strobe(board, false);
            SelectReadback();
            ReadLogic(logic);
            Strobe(board, true);
        }
    }
};

// The positions 0..7 whose rows overlap neither another position's row nor the logic row.
template <typename RowOf> uint8_t RowsOnTheirOwn(const RowOf& rowOf, const RowSpan& logic) {
    auto overlap = [](const RowSpan& a, const RowSpan& b) {
        const auto a0 = reinterpret_cast<std::uintptr_t>(a.data);
        const auto b0 = reinterpret_cast<std::uintptr_t>(b.data);
        return a.data != nullptr && b.data != nullptr && a0 < b0 + b.size && b0 < a0 + a.size;
    };
    uint8_t own = 0;
    for (int p = 0; p < 8; ++p) {
        bool alone = !overlap(rowOf(p), logic);
        for (int q = 0; q < 8 && alone; ++q)
            alone = q == p || !overlap(rowOf(p), rowOf(q));
        if (alone)
            own = static_cast<uint8_t>(own | (1u << p));
    }
    return own;
}

} // namespace

std::size_t ReadbackBase(DsoContext& ctx, std::size_t bufferSize) {
    if (ctx.Sh(shadow::kEtCapture) != 1 || ctx.Calibrating())
        return 0;
    const int32_t base = ctx.St(state::kRawPassOffset);
    return (base >= 0 && static_cast<std::size_t>(base) < bufferSize)
               ? static_cast<std::size_t>(base)
               : 0;
}

bool ReadAllChannels(DsoContext& ctx, const CaptureArgs& args, const ReadbackTarget& target,
                     int32_t length, Scratch& scratch, SmoothedPositions* smoothed) {
    if (length < 0)
        length = 0;
    uint8_t* const scratchBytes = scratch.Reserve(static_cast<std::size_t>(length));
    if (scratchBytes == nullptr)
        return false;
    Reader r{
        ctx,     args, target, length, scratch, scratchBytes, ctx.Calibrating(), ctx.OneChannel(),
        smoothed};
    auto rowOf = [&](int position) -> const RowSpan& {
        return target.rows[r.calibrating ? ctx.MappedChannel(0) : ctx.MappedChannel(position)];
    };
    const RowSpan& logic = r.calibrating ? rowOf(0) : target.rows[kRowLogic0];
    r.ownRows = RowsOnTheirOwn(rowOf, logic);
    if (!r.calibrating && r.Quarter() * r.AreaStride() > scratch.size())
        return false;

    ctx.ClearBits(Reg::TrigControl, 0, kTrigArmed);
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
    ctx.SetBits(Reg::TrigControl, 0, kTrigClockPath);
    ctx.SetBits(Reg::Mode, 0, kModeBlockRead);
    ctx.ClearBits(Reg::Control, 0, kControlReadSetup);
    ctx.Put(Reg::Mode, 0,
            static_cast<uint8_t>((ctx.Shadow(Reg::Mode) & kModeKeepAtStart) | kModeReadback));
    ctx.ClearBits(Reg::Control, 0, kControlStart);
    ctx.Flush();

    const uint8_t channels = ctx.ChannelCount();
    r.ReadChannelPair(rowOf(0), rowOf(1), logic, 0, 0);
    if (channels > 3)
        r.ReadChannelPair(rowOf(2), rowOf(3), logic, 0, 1);
    if (channels > 5)
        r.ReadChannelPair(rowOf(4), rowOf(5), logic, 1, 0);
    if (channels > 7)
        r.ReadChannelPair(rowOf(6), rowOf(7), logic, 1, 1);
    return r.complete;
}

} // namespace dsow3
