/*
 * Translates the program's timebase, trigger and pod settings into the arguments of the logic
 * analyzer's arming call. StartLaCapture first has PrepareLaCapture fill the driver record, then
 * looks up the four logic rows and passes everything to the library. The channel mode and the edge
 * flag carry over between captures: each is worked out from its previous value, which stays when
 * no rule replaces it.
 */
#include "app/acquisition/la_arming.h"

#include <algorithm>
#include <array>

#include "app/acquisition/driver_calls.h"
#include "app/acquisition/trigger_levels.h"
#include "ladriver/api/laj818.h"

namespace acquisition {

namespace {

constexpr std::uint8_t kFirstLaRateIdx = 7; // rates above it give the analyzer clock codes
constexpr std::uint8_t kSkippedClockCode = 2;
constexpr std::uint8_t kRateIdx32ch3 = 8;
constexpr std::uint8_t kRateIdx32ch6 = 12;
constexpr std::uint8_t kClockCode32chAt8 = 3;
constexpr std::uint8_t kClockCode32chAt12 = 6;
constexpr std::uint8_t kCapOptionAValue = 1;
constexpr std::uint8_t kCapOptionBValue = 4;
constexpr std::uint8_t kCapTimeAdjEntries = 4;
constexpr std::uint8_t kDeepDepth = 7; // depth codes above it are deep records
constexpr int kRecLenBoards = 4;       // LaRecLen elements 0..3
constexpr int kPodSlots = 8;
constexpr std::uint8_t kPodAnalyzer = 1;
constexpr std::int32_t kLvModeEvent = 0;

// Clamping happens before the narrowing to 16 bits, so a large level ends at kPodLevelMax instead
// of wrapping, and a negative one becomes 0.
std::int16_t PodLevelOf(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, 0, kPodLevelMax));
}

} // namespace

// The rules run in order and later ones win. Rate index 9 gives code 9 - 7 = 2, which becomes 1
// unless onechannel is set; with onechannel at 1 it stays 2 and the mode is 8 channels. Indexes up
// to 7 give code 0. The previous mode survives only at such an index, with mode32ch neither 0 nor
// 1 and onechannel not 1.
LaClock LaClockFor(std::uint8_t rateIdx, std::uint8_t mode32ch, std::int32_t onechannel,
                   std::uint8_t previousMode) {
    LaClock r{0, previousMode};
    if (rateIdx > kFirstLaRateIdx) {
        // An index past the rate table would name a code the analyzer does not have.
        r.clockCode =
            static_cast<std::uint8_t>(std::min(rateIdx - kFirstLaRateIdx, int{kLaClockCodeMax}));
        r.channelMode = laj818::kMode16Channels;
    }
    if (mode32ch == 0) {
        r.channelMode = laj818::kMode16Channels;
    } else if (mode32ch == 1) {
        r.channelMode = laj818::kMode32Channels;
    }
    if (onechannel == 1) {
        r.channelMode = laj818::kMode8Channels;
    }
    if (r.clockCode == kSkippedClockCode && onechannel == 0) {
        r.clockCode = 1;
    }
    // In 32-channel mode two rate indexes have fixed codes that replace the subtraction's result:
    // index 8 gives 3 instead of 1, and index 12 gives 6.
    if (mode32ch == 1 && rateIdx == kRateIdx32ch3) {
        r.clockCode = kClockCode32chAt8;
    }
    if (mode32ch == 1 && rateIdx == kRateIdx32ch6) {
        r.clockCode = kClockCode32chAt12;
    }
    return r;
}

std::uint8_t LaEdgeFlag(const state::TriggerProgram& program, std::uint8_t previous) {
    std::uint8_t flag = previous;
    for (int i = 0; i < state::kTrigWords; ++i) {
        // Levels with a zero trigseq entry or another mode are skipped, and the last level that
        // qualifies decides. If levels 0 and 2 qualify with LvEdge 0 and 1, the flag goes to 1 and
        // then to 0.
        if (program.trigseq[i] != 0 && program.LvMode[i] == kLvModeEvent) {
            flag = program.LvEdge[i] == 0 ? 1 : 0;
        }
    }
    return flag;
}

void PrepareLaCapture(state::ProgramState& p) {
    state::DriverParams& d = p.driver;
    const LaClock clock = LaClockFor(p.timebase.RateIdx, p.model.Mode32ch, p.acquisition.onechannel,
                                     d.LaStatus[laj818::kStaChannelMode]);
    d.LaStatus[laj818::kStaChannelMode] = clock.channelMode;
    d.LaCapFlags[state::kCapClockCode] = clock.clockCode;
    d.LaCapFlags[state::kCapClockSource] = p.acquisition.ClockSrc;
    // Only the first four elements are set; any further ones keep their values.
    std::fill_n(d.LaRecLen.begin(), kRecLenBoards, p.acquisition.RecLen);
    d.LaCapFlags[state::kCapOptionA] = kCapOptionAValue;
    d.LaCapFlags[state::kCapOptionB] = kCapOptionBValue;
    d.LaCapFlags[state::kCapTimeAdjCount] = kCapTimeAdjEntries;
    d.LaCapFlags[state::kCapEdgeFlag] =
        LaEdgeFlag(p.trigProgram, d.LaCapFlags[state::kCapEdgeFlag]);
    // Every level's effective edge is rebuilt, not only those with a NOT flag, so an edge changed
    // since the last trigger-level preparation reaches the analyzer with this capture.
    for (int i = 0; i < state::kTrigWords; ++i) {
        BuildLevelRow(p.trigProgram, i, true);
    }
    // Depth code 7 still gives 0; 8 is the first to give 1.
    d.LaCapFlags[state::kCapDeepRecord] = p.acquisition.Depth > kDeepDepth ? 1 : 0;
    for (int k = 0; k < laj818::kPodLevelCount; ++k) {
        d.PodLevel[k] = PodLevelOf(p.trigger.v_tshd[k]);
    }
    // This follows the v_tshd copy so that the fixed level wins for a pod in analyzer mode
    // wherever both loops write the same element.
    for (int s = 0; s < kPodSlots; ++s) {
        if (d.pPodMode[s] == kPodAnalyzer) {
            d.PodLevel[laj818::kPodLevelFourthDac + s] = kAnalyzerPodLevel;
        }
    }
}

void StartLaCapture(state::ProgramState& p) {
    PrepareLaCapture(p);
    std::array<std::uint8_t*, 4> rows{};
    for (int r = 0; r < 4; ++r) {
        rows[r] = state::RowAddress(p.data, state::kRowLogic0 + r, 0);
        // A missing row ends the call before the library is reached, so nothing is armed, though
        // the driver record has already been updated.
        if (rows[r] == nullptr) {
            return;
        }
    }
    state::DriverParams& d = p.driver;
    state::TriggerProgram& t = p.trigProgram;
    const auto counts = BoardLevelCounts(t);
    // The library takes these two by address; their values are not read afterwards.
    std::uint8_t byteRef1 = 0;
    std::uint8_t byteRef2 = 0;
    const auto& f = d.LaCapFlags;
    laj818::StartCapture1(
        d.LaPresent.data(), rows[0], rows[1], rows[2], rows[3], 0,
        static_cast<std::uint16_t>(d.LaPort[0]), d.LaSettings, d.LaStatus, f[state::kCapOptionA],
        f[state::kCapDeepRecord], 0, d.pPodMode.data(), f[state::kCapTimeAdjCount],
        p.pattern.PodFlags.data(), &byteRef1, p.data.TrigPosAdj[0], 0, 0, f[state::kCapClockSource],
        f[state::kCapClockCode], 0, f[state::kCapOptionB], d.LaRecLen.data(), t.LvBits.data(), 0,
        t.trigseq.data(), 0, d.LaOption, &byteRef2, f[state::kCapEdgeFlag], d.PodLevel.data(), 0,
        t.LvMode.data(), counts.data(), t.LvUnit.data(), t.LvElse.data(), t.LvEdgeEff.data());
}

void StartLaCapture() {
    StartLaCapture(state::Program());
}

} // namespace acquisition
