/*
 * Measures signal frequency on the checked channels of the current view and prints a line for
 * each. One ChFrequency call is one run: it adds the cycle count and span found by TestFreq to
 * running sums and, once enough runs are in, turns the sums into a period. PrintFreq shows the
 * totals of the last finished average, so a reading stays up while the next one builds. Both work
 * on the counter record in the program state, where CountAvg[1] is the run target and the entries
 * from 2 on count the runs done.
 */
#include "app/tools/frequency_counter.h"

#include <cmath>
#include <string>

#include <QFont>

#include "app/model/frequency_text.h"
#include "app/model/state/program_state.h"
#include "app/views/form1.h"
#include "render/api/measure.h"

namespace tools {

namespace {

constexpr int kChannels = 4;
constexpr int kRowA1 = 5;
constexpr int kShortDepth = 6;
constexpr int kShortTail = 82;   // samples left out at depth code 6
constexpr int kLongTail = 400;   // ... at the others
constexpr int kRunsDone = 2;     // CountAvg(2 + ch)
constexpr int kCyclesTotal = 52; // CountSums(52 + ch)
constexpr int kSpanTotal = 56;   // CountSums(56 + ch)
constexpr int kFirstLineY = 30;
constexpr int kLineStep = 15;
// Indexed by CountAvg[0], which ChFrequency lets through as 1 or 2, giving 2 or 10 runs.
constexpr std::array<std::int16_t, 3> kRunsOfResolution{1, 2, 10};

views::form1* CurrentView() {
    const auto& v = state::Program().views;
    return v.WinIdx >= 0 && v.WinIdx < static_cast<int>(v.Wins.size())
               ? v.Wins[static_cast<std::size_t>(v.WinIdx)]
               : nullptr;
}

} // namespace

void ChFrequency(const CounterMenu& menu) {
    auto& p = state::Program();
    auto& c = p.counter;
    auto& m = p.measure;
    const auto& t = p.trigProgram;
    if (t.CurLevel >= 0 && t.CurLevel < static_cast<int>(t.trigseq.size())) {
        // trigseq numbers the level words from 1, so 3 means index 2; an entry of 0 becomes -1 and
        // leaves the thresholds as they were.
        const int w = t.trigseq[static_cast<std::size_t>(t.CurLevel)] - 1;
        if (w >= 0 && w < state::kLevelWords) {
            for (std::size_t ch = 0; ch < kChannels; ++ch) {
                m.MeasLevel[ch] = t.WordLevel[ch][static_cast<std::size_t>(w)];
            }
        }
    }
    if (c.CountAvg[0] == 1 || c.CountAvg[0] == 2) {
        c.CountAvg[1] = kRunsOfResolution[static_cast<std::size_t>(c.CountAvg[0])];
    }
    // Must follow the table lookup, so that an unchecked menu overrides the target chosen there.
    if (!menu.anyResolution) {
        c.CountAvg[1] = 1;
    }
    const std::int32_t length =
        p.acquisition.RecLen - (p.acquisition.Depth == kShortDepth ? kShortTail : kLongTail);
    const int view = p.views.WinIdx;
    const int slot = view >= 0 && view < static_cast<int>(p.data.DataSlot.size())
                         ? p.data.DataSlot[static_cast<std::size_t>(view)]
                         : -1;
    const std::int32_t offset = slot >= 0 && slot < state::kMaxDataSlots
                                    ? p.data.Adjaddr[static_cast<std::size_t>(slot)][0]
                                    : 0;
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!menu.channels[static_cast<std::size_t>(ch)]) {
            continue;
        }
        const auto i = static_cast<std::size_t>(ch);
        outr5::TestFreq(state::RowForReading(p.data, kRowA1 + ch, slot), offset,
                        state::LevelByte(m.MeasLevel[i]), m.MeasResult.data(), length, rowLen);
        auto& runs = c.CountAvg[kRunsDone + i];
        ++runs;
        c.CountRunSums[2 * i] += m.MeasResult[outr5::meas::kPeriodCount];
        c.CountRunSums[2 * i + 1] += m.MeasResult[outr5::meas::kPeriodSpan];
        // The >= also ends an average whose target was lowered midway: with 5 runs done and the
        // target cut from 10 to 2, the next pass closes it at 6.
        if (runs >= c.CountAvg[1]) {
            auto& cycles = c.CountSums[kCyclesTotal + i];
            auto& span = c.CountSums[kSpanTotal + i];
            cycles = static_cast<std::int32_t>(std::nearbyint(c.CountRunSums[2 * i]));
            span = static_cast<std::int32_t>(std::nearbyint(c.CountRunSums[2 * i + 1]));
            runs = 0;
            c.CountRunSums[2 * i] = 0;
            c.CountRunSums[2 * i + 1] = 0;
            // The period is total span over total cycles, so runs with more cycles weigh more:
            // 1000 over 10 and 1320 over 12 give 2320 / 22, about 105.5. Without cycles the old
            // period stays stored, but PrintFreq sees the zero total and prints dashes.
            if (cycles != 0) {
                c.CountPeriod[i] = static_cast<double>(span) / cycles;
            }
        }
    }
    for (std::int16_t ch = 0; ch < kChannels; ++ch) {
        if (menu.channels[static_cast<std::size_t>(ch)]) {
            PrintFreq(ch);
        }
    }
}

void PrintFreq(std::int16_t& ch) {
    views::form1* view = CurrentView();
    if (view == nullptr || ch < 0 || ch >= kChannels) {
        return;
    }
    auto& c = state::Program().counter;
    const auto i = static_cast<std::size_t>(ch);
    tk::PictureBox& pic = view->Picture1;
    if (view->Text17.Exists(ch)) {
        pic.SetForeColor(view->Text17[ch].ForeColor());
    }
    QFont font("Arial");
    font.setPointSize(8);
    pic.SetFont(font);
    pic.SetCurrentX(0);
    pic.SetCurrentY(kFirstLineY + kLineStep * ch);
    std::string text = "- - - - -";
    if (c.CountSums[kSpanTotal + i] > 0 && c.CountSums[kCyclesTotal + i] > 0) {
        double period = c.CountPeriod[i];
        text = model::FormatFreqCal(period);
    }
    pic.Print(text);
}

void RestartCounterRuns() {
    // Entries 0 and 1, the resolution choice and the run target, are left alone.
    auto& avg = state::Program().counter.CountAvg;
    std::fill(avg.begin() + kRunsDone, avg.end(), 0);
}

} // namespace tools
