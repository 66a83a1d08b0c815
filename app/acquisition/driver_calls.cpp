/*
 * Passes the program state to the two hardware libraries, spreading its records over the long
 * argument lists of their calls. SlotRows and RawRows produce the ten row pointers that Capture1,
 * PollCapture and EndCapture11 take; the range checks happen there, and the capture calls pass the
 * pointers on as they are. Trigger level counts are limited on the way out, in a copy, so the
 * stored trigger program is not altered. The logic-analyzer calls take their options from the
 * driver record instead.
 */
#include "app/acquisition/driver_calls.h"

#include <algorithm>

#include "app/acquisition/la_arming.h"
#include "dsodriver/api/dsow3.h"
#include "ladriver/api/laj818.h"

namespace acquisition {

namespace {

// DataBuf rows in the order of the oscilloscope calls' ten row arguments.
constexpr std::array<int, kDsoRowCount> kSlotRowOrder{5, 6, 7, 8, 9, 10, 11, 12, 0, 1};
// RawBuf rows in that order.
constexpr std::array<int, kDsoRowCount> kRawRowOrder{4, 5, 6, 7, 8, 9, 10, 11, 0, 1};
constexpr int kLaRows = 4;           // logic rows 0..3 of a slot
constexpr int kFirstLogicGroup = 36; // ChanChanged of the logic groups 36..39
constexpr int kLastLogicGroup = 39;

// Neither this nor TrigPos checks the slot, so it must lie in 0..kMaxDataSlots - 1 even when the
// rows come from RawRows, which knows no slot.
std::int32_t* SlotRecord(state::ProgramState& p, int slot) {
    return p.data.Adjaddr[static_cast<std::size_t>(slot)].data();
}

std::int32_t TrigPos(const state::ProgramState& p, int slot) {
    return p.data.TrigPosAdj[static_cast<std::size_t>(slot)];
}

const char* Chars(const std::uint8_t* bytes) {
    return reinterpret_cast<const char*>(bytes);
}

} // namespace

// Hands out all ten pointers or none, so a caller never holds a partly filled set. The position in
// the set is the library's argument order, not the row number: rows[0] is DataBuf row 5 and
// rows[8] is row 0.
std::optional<DsoRows> SlotRows(state::ProgramState& p, int slot) {
    const std::int32_t recLen = p.acquisition.RecLen;
    // RecLen goes to the library together with these pointers, so a record longer than one row
    // must be refused here.
    if (slot < 0 || slot >= state::kMaxDataSlots || recLen <= 0 ||
        static_cast<std::size_t>(recLen) > p.data.geometry.SamplesPerRow()) {
        return std::nullopt;
    }
    DsoRows rows{};
    for (int k = 0; k < kDsoRowCount; ++k) {
        rows[static_cast<std::size_t>(k)] =
            state::RowAddress(p.data, kSlotRowOrder[static_cast<std::size_t>(k)], slot);
        if (rows[static_cast<std::size_t>(k)] == nullptr) {
            return std::nullopt;
        }
    }
    return rows;
}

// The raw counterpart of SlotRows: rows[0] is RawBuf row 4, and RecLen plays no part. The pointers
// lead straight into RawBuf's storage, so fetch them again after the buffers have been created
// anew.
std::optional<DsoRows> RawRows(state::ProgramState& p) {
    DsoRows rows{};
    for (int k = 0; k < kDsoRowCount; ++k) {
        const int row = kRawRowOrder[static_cast<std::size_t>(k)];
        // The first test bounds the row number, the second makes sure the memory reaches the end
        // of that row: row 4 needs five times kRawBufSamples.
        if (row > p.data.RawBufLastRow ||
            p.data.RawBuf.size() < static_cast<std::size_t>(row + 1) *
                                       static_cast<std::size_t>(state::kRawBufSamples)) {
            return std::nullopt;
        }
        rows[static_cast<std::size_t>(k)] =
            p.data.RawBuf.data() + static_cast<std::size_t>(row) * state::kRawBufSamples;
    }
    return rows;
}

// Sets the flags of the analog channels and of groups 36 to 39; the other entries keep what they
// held.
void MarkChannelsChanged(state::DriverParams& d) {
    for (int c = 0; c < state::kAnalogChannels; ++c) {
        d.ChanChanged[static_cast<std::size_t>(c)] = 1;
    }
    for (int c = kFirstLogicGroup; c <= kLastLogicGroup; ++c) {
        d.ChanChanged[static_cast<std::size_t>(c)] = 1;
    }
}

// Callers keep the returned array in a named local, because the library gets a pointer into it
// that must stay valid during the call.
std::array<std::int32_t, state::kTrigTableLen> BoardLevelCounts(const state::TriggerProgram& t) {
    std::array<std::int32_t, state::kTrigTableLen> counts{};
    std::transform(t.LvCount.begin(), t.LvCount.end(), counts.begin(),
                   [](std::int32_t c) { return std::clamp(c, kLevelCountMin, kLevelCountMax); });
    return counts;
}

// The rows and `slot` are separate arguments: the trigger position and the adjustment record
// follow `slot`, so rows from SlotRows must have been fetched for the same one.
void Capture1(state::ProgramState& p, const DsoRows& r, int slot, int rateIdx) {
    state::ChannelSettings& c = p.channels;
    state::TriggerSetup& t = p.trigger;
    state::TriggerProgram& g = p.trigProgram;
    const auto counts = BoardLevelCounts(g);
    dsow3::capture1(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9],
                    p.acquisition.RecLen, p.acquisition.Depth, p.model.ModelCode, p.driver.DsoState,
                    p.driver.DsoShadow, c.S_val.data(), rateIdx, t.TrigLogic, t.v_tshd[0],
                    t.v_tshd[1], t.v_tshd[2], t.v_tshd[3], c.Cp_val.data(), c.P_attn.data(),
                    TrigPos(p, slot), c.VOffDex.data(), p.acquisition.ClockSrc,
                    p.driver.ChanChanged.data(), SlotRecord(p, slot), Chars(g.TrigBits.data()),
                    g.trigseq.data(), g.LvMode.data(), counts.data(), g.LvUnit.data(),
                    g.LvElse.data(), g.LvEdgeEff.data(), g.WordSrc.data(), g.LvVolt.data(), t.bnc,
                    t.trigboardsource);
}

// Returns the library's status byte unchanged. The argument list differs from Capture1's: it adds
// TrigSlop and the trigger words, and it passes LvBits where Capture1 and EndCapture11 pass
// TrigBits. The level counts are limited afresh on each poll, so a changed LvCount reaches the
// library with the next one.
std::uint8_t PollCapture(state::ProgramState& p, const DsoRows& r, int slot, int rateIdx) {
    state::ChannelSettings& c = p.channels;
    state::TriggerSetup& t = p.trigger;
    state::TriggerProgram& g = p.trigProgram;
    const auto counts = BoardLevelCounts(g);
    // The eight trigger-word bytes travel with the poll but the library does not use them.
    return dsow3::GetTrigStat1_W3(
        r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], p.acquisition.RecLen,
        p.acquisition.Depth, p.model.ModelCode, p.driver.DsoState, p.driver.DsoShadow,
        c.S_val.data(), rateIdx, t.TrigLogic, c.TrigSlop.data(), t.TrigWdExtra[0], t.TrigWdExtra[1],
        0, 0, t.TrigWd3A, t.TrigWd3B, t.TrigWd4A, t.TrigWd4B, t.v_tshd[0], t.v_tshd[1], t.v_tshd[2],
        t.v_tshd[3], c.Cp_val.data(), c.P_attn.data(), TrigPos(p, slot), c.VOffDex.data(),
        p.acquisition.ClockSrc, p.driver.ChanChanged.data(), SlotRecord(p, slot),
        Chars(g.LvBits.data()), g.trigseq.data(), g.LvMode.data(), counts.data(), g.LvUnit.data(),
        g.LvElse.data(), g.LvEdgeEff.data(), g.WordSrc.data(), g.LvVolt.data(), t.bnc,
        t.trigboardsource);
}

// Takes the arguments of Capture1 except bnc. Keep their order when editing: neighbours such as
// the four v_tshd values share a type, so a swap would still compile.
void EndCapture11(state::ProgramState& p, const DsoRows& r, int slot, int rateIdx) {
    state::ChannelSettings& c = p.channels;
    state::TriggerSetup& t = p.trigger;
    state::TriggerProgram& g = p.trigProgram;
    const auto counts = BoardLevelCounts(g);
    dsow3::EndCapture11(
        r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], p.acquisition.RecLen,
        p.acquisition.Depth, p.model.ModelCode, p.driver.DsoState, p.driver.DsoShadow,
        c.S_val.data(), rateIdx, t.TrigLogic, t.v_tshd[0], t.v_tshd[1], t.v_tshd[2], t.v_tshd[3],
        c.Cp_val.data(), c.P_attn.data(), TrigPos(p, slot), c.VOffDex.data(),
        p.acquisition.ClockSrc, p.driver.ChanChanged.data(), SlotRecord(p, slot),
        Chars(g.TrigBits.data()), g.trigseq.data(), g.LvMode.data(), counts.data(), g.LvUnit.data(),
        g.LvElse.data(), g.LvEdgeEff.data(), g.WordSrc.data(), g.LvVolt.data(), t.trigboardsource);
}

void ForceTrigger1(state::ProgramState& p) {
    dsow3::ForceTrigger1(p.driver.DsoState, p.driver.DsoShadow);
}

void ForceComplete1(state::ProgramState& p) {
    dsow3::forcecomplete1(p.driver.DsoState, p.driver.DsoShadow);
}

// Returns no status, unlike PollCapture, and needs neither rows nor a slot.
void PollLaCapture(state::ProgramState& p) {
    state::DriverParams& d = p.driver;
    laj818::GetTrigStat1(d.LaPresent.data(), d.pPodMode.data(),
                         static_cast<std::uint16_t>(d.LaPort[0]), d.LaSettings, d.LaStatus);
}

// Looks up all four logic rows before the library is called; if one has no address, nothing is
// fetched and the caller gets no sign of it.
void EndLaCapture(state::ProgramState& p, int slot) {
    std::array<std::uint8_t*, kLaRows> rows{};
    for (int r = 0; r < kLaRows; ++r) {
        rows[static_cast<std::size_t>(r)] = state::RowAddress(p.data, state::kRowLogic0 + r, slot);
        if (rows[static_cast<std::size_t>(r)] == nullptr) {
            return;
        }
    }
    state::DriverParams& d = p.driver;
    const auto& f = d.LaCapFlags;
    // The trigger position is this slot's single entry, while SlotTimeAdj is passed as the whole
    // table.
    laj818::EndCapture1(d.LaPresent.data(), rows[0], rows[1], rows[2], rows[3], 0,
                        f[state::kCapDeepRecord], static_cast<std::uint16_t>(d.LaPort[0]),
                        d.LaSettings, d.LaStatus, 0, d.pPodMode.data(), f[state::kCapTimeAdjCount],
                        f[state::kCapOptionA], f[state::kCapClockSource], f[state::kCapClockCode],
                        f[state::kCapOptionB], 0, d.LaRecLen.data(), p.trigProgram.trigseq.data(),
                        p.trigProgram.LvBits.data(), TrigPos(p, slot), 0, 0, f[state::kCapEdgeFlag],
                        p.data.SlotTimeAdj.data(), 0);
}

} // namespace acquisition
