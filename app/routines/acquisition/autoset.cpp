/*
 * Finds a volts/div step, a sample rate and a vertical position for the triggering analog channel
 * by repeated trial captures. Autoset0 writes fixed start settings, then RunAutosetLadders changes
 * volts/div and rate and calls DoAutosetTrial after the changes. Each completed trial captures a
 * record, measures it into MeasResult and ends in CentreTrace, which moves the position. The
 * ladders decide from MeasResult alone, so a new setting can be judged only after another trial.
 * The steps share the program records, and Autoset0 passes the final rate and depth on at the end.
 */
#include "app/routines/acquisition/autoset.h"

#include <array>
#include <cmath>

#include "app/acquisition/capture_rules.h"
#include "app/acquisition/driver_calls.h"
#include "app/acquisition/toolbar_ui.h"
#include "app/acquisition/trigger_levels.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/channel_scale.h"
#include "app/model/model_table.h"
#include "app/routines/files/apply_setting.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/model/time_base.h"
#include "app/setup/form2.h"
#include "dsodriver/api/dsow3.h"
#include "platform/clock.h"
#include "render/api/measure.h"

namespace acquisition {

namespace {

// The trial index i is the volts/div index plus 3.
constexpr int kDivOffset = 3;
// Volts/div index 4. The limits 3 and 10 below stand for volts/div 0 and 7, the latter equal to
// kTrialDivMax.
constexpr int kFirstIndex = 7;
constexpr int kSmallSignalIndex = 4;
constexpr int kHighestIndex = 10;
constexpr int kLowestIndex = 3;
constexpr std::uint8_t kTrialDivMax = 7;

// Start items of both rate lists; the models in kSlowModels start one item later.
constexpr std::uint8_t kDefaultRate = 5;
constexpr std::uint8_t kDefaultRateSlowModels = 6;
constexpr std::array<std::uint8_t, 4> kSlowModels{38, 39, 44, 46};

// Screen rows of a trace and the positions at the screen's edges.
constexpr int kTopPosition = 250;
constexpr int kBottomPosition = 3;
constexpr int kCentreRow = 128;

// Rate ladders: the step for a period above each bound, first match counts; 0 (no period)
// takes the first step.
struct RateStep {
    // Exclusive: a period equal to the bound falls through to the next entry.
    double above;
    std::uint8_t step;
};
// The bounds must fall from entry to entry, because StepFor stops at the first one exceeded. The
// first entry also serves a period of 0, so its step is the largest.
constexpr std::array<RateStep, 4> kFirstRateSteps{{{100000, 9}, {5000, 8}, {1000, 3}, {200, 2}}};
constexpr std::array<RateStep, 5> kSecondRateSteps{
    {{10000, 6}, {5000, 5}, {1000, 4}, {500, 3}, {200, 2}}};
constexpr std::uint8_t kNoPeriodStep1 = 5;
constexpr std::uint8_t kNoPeriodStep2 = 3;

constexpr std::uint8_t kDeepRateFrom = 15;  // a faster first step keeps a 16 K record
constexpr std::uint8_t kShortRateFrom = 17; // above: the shortest record
constexpr std::uint8_t kHighestRate = 20;   // above 19 the rate is set to 20
constexpr std::uint8_t kHighestRateFrom = 19;
constexpr std::uint8_t kDepthDeep = 8;
constexpr std::int32_t kRecLenDeep = 131072;
constexpr std::uint8_t kDepthMiddle = 7;
constexpr std::int32_t kRecLenMiddle = 16384;
constexpr std::uint8_t kDepthShort = 6;
constexpr std::int32_t kRecLenShort = 1024;
constexpr std::int32_t kBlockLen = 1024;
constexpr std::int32_t kTrialTrigPos = 10;
constexpr std::uint8_t kTrialZoom = 5;

constexpr std::uint32_t kTrialTimeoutMs = 4000;
constexpr int kMarkerMs = 5000; // Timer1 after a trial: the level marker stays 5 s
constexpr std::int32_t kMeasureLead = 50;
constexpr std::int32_t kShortRecord = 2000;
constexpr std::int32_t kShortTail = 200;
constexpr std::int32_t kLongTail = 1000;

double Meas(const state::ProgramState& p, int k) {
    return p.measure.MeasResult[static_cast<std::size_t>(k)];
}

// A period of 3000 gives 3 from kFirstRateSteps and 4 from kSecondRateSteps. At 200 or less,
// except 0, both ladders give 0 and the rate stays.
std::uint8_t StepFor(double period, const auto& ladder) {
    if (period == 0) {
        return ladder[0].step;
    }
    for (const RateStep& r : ladder) {
        if (period > r.above) {
            return r.step;
        }
    }
    return 0;
}

// Both list items move together, so the result does not depend on which list TakeRateItem reads.
// The sums stay small: 6 + 5 + 3 + 9 is 23 before ClampRate cuts it to 20, well inside a byte.
void AddRate(state::ProgramState& p, std::uint8_t step) {
    p.timebase.Rate = static_cast<std::uint8_t>(p.timebase.Rate + step);
    p.timebase.Rate1ch = static_cast<std::uint8_t>(p.timebase.Rate1ch + step);
}

void SetDefaultRate(state::ProgramState& p) {
    std::uint8_t rate = kDefaultRate;
    for (std::uint8_t m : kSlowModels) {
        if (p.model.ModelCode == m) {
            rate = kDefaultRateSlowModels;
        }
    }
    p.timebase.Rate = rate;
    p.timebase.Rate1ch = rate;
}

// Items 18 and 19 keep their value but get the 1024-sample record; 20 and above get that record
// too and become 20. The memory combo is set along with the depth so that the two agree.
void ClampRate(state::ProgramState& p) {
    if (p.timebase.Rate > kShortRateFrom) {
        p.acquisition.Depth = kDepthShort;
        p.acquisition.RecLen = kRecLenShort;
        tk::ControlArray<tk::ComboBox>& memory = setup::Form2Window().Combo3;
        if (memory.Exists(0)) {
            memory[0].SetListIndex(0);
        }
    }
    if (p.timebase.Rate > kHighestRateFrom) {
        p.timebase.Rate = kHighestRate;
        p.timebase.Rate1ch = kHighestRate;
    }
}

// The signal does not sit clipped at a screen edge with a small amplitude.
bool Measurable(const state::ProgramState& p, int ch) {
    const std::int32_t pos = p.channels.VOffDex[static_cast<std::size_t>(ch)];
    // At position 250 an amplitude of 60 is rejected and one of 100 accepted; at position 128 both
    // pass. A rejected trace skips the volts/div steps but not the rate steps.
    return (pos != kTopPosition && pos != kBottomPosition) || Meas(p, kMeasAmplitude) >= 100;
}

// The maximum and minimum tests catch a trace that touches an edge of the 0..255 range even when
// its amplitude is below the caller's limit.
bool Clipped(const state::ProgramState& p, double amplitudeAbove) {
    return Meas(p, kMeasAmplitude) > amplitudeAbove || Meas(p, kMeasMaximum) > 249 ||
           Meas(p, kMeasMinimum) < 4;
}

// The word of the current sequencer level; none when the level names no word.
std::optional<int> CurrentWord(const state::TriggerProgram& t) {
    if (t.CurLevel < 0 || t.CurLevel >= state::kTrigWords) {
        return std::nullopt;
    }
    const int w = LevelWord(t, t.CurLevel);
    // A negative word becomes nullopt, so callers cannot use it as an index into WordLevel.
    return w >= 0 ? std::optional<int>(w) : std::nullopt;
}

// ClockCode and RateIdx of the rate list's item, as the rate list would set them.
void TakeRateItem(state::ProgramState& p) {
    const bool one = p.acquisition.onechannel == 1;
    const auto list = model::RateListOf(p.model.ModelCode, one);
    if (!list) {
        return;
    }
    const auto k = static_cast<std::size_t>(*list);
    const std::uint8_t item = one ? p.timebase.Rate1ch : p.timebase.Rate;
    // RateListCount holds the highest item index, not the number of items, so an item equal to it
    // is still valid. On return the earlier ClockCode and RateIdx stay in force.
    if (item > p.rateLists.RateListCount[k]) {
        return; // an item past the list names no clock
    }
    // The ladders change only the list items. Here the new item becomes the RateIdx that Capture1
    // and PollCapture are given.
    p.timebase.ClockCode = p.rateLists.RateListClock[k][item];
    p.timebase.RateIdx = p.rateLists.RateListIdx[k][item];
}

int TrialSlot(const state::ProgramState& p) {
    return p.data.DataSlot[0];
}

} // namespace

std::optional<int> AutosetChannel(const state::ProgramState& p) {
    // Four channels per board: board 1 with TrigCh 2 is channel 6. The logic source's
    // kTrigChLogic, 8, lies past the highest AnalogCount and gives none.
    const int ch = p.trigger.trigboardsource * 4 + p.trigger.TrigCh;
    if (ch < 0 || ch >= p.model.AnalogCount || ch >= state::kAnalogChannels) {
        return std::nullopt;
    }
    return ch;
}

// Works in three stages: a rough volts/div, then the rate in two ladders, then a fine volts/div
// search. The trial must work on the same records as p, since div refers into them and each
// decision reads the MeasResult it leaves. The caller must pass a valid channel, as ch is used as
// an index unchecked.
void RunAutosetLadders(state::ProgramState& p, int ch, const std::function<void()>& trial) {
    auto& div = p.channels.Div[static_cast<std::size_t>(ch)];
    int i = kFirstIndex;
    auto setIndex = [&](int index) {
        i = index;
        div = static_cast<std::uint8_t>(i - kDivOffset);
    };
    // A trial ends by moving the trace, and the move shows only in the next capture. That is why
    // most changes are followed by two trials: the second measures the recentred trace.
    auto trials = [&](int n) {
        for (int k = 0; k < n; ++k) {
            trial();
        }
    };
    setIndex(kFirstIndex);
    SetDefaultRate(p);
    trials(2);

    if (Measurable(p, ch)) {
        const std::int32_t pos = p.channels.VOffDex[static_cast<std::size_t>(ch)];
        if (Clipped(p, 210) || pos == kTopPosition || pos == kBottomPosition) {
            // One step coarser, volts/div index 5, for a trace that is too tall or was pushed to
            // an edge by centring.
            setIndex(i + 1);
            trials(1);
        } else if (Meas(p, kMeasAmplitude) < 25 &&
                   (Meas(p, kMeasMaximum) < 249 || Meas(p, kMeasMinimum) > 4)) {
            // Jumps three steps finer, to volts/div index 1. The fine search at the end can still
            // correct this in either direction.
            setIndex(kSmallSignalIndex);
            trials(2);
        }
    }

    // Without a period the record may span too little of the signal, so the rate item moves on by
    // 5 and, if that does not help, by 3 more.
    if (Meas(p, kMeasPeriod) == 0) {
        AddRate(p, kNoPeriodStep1);
        trials(1);
        if (Meas(p, kMeasPeriod) == 0) {
            AddRate(p, kNoPeriodStep2);
            trials(1);
        }
    }
    double period = Meas(p, kMeasPeriod);
    // With no period found at all, a start item of 5 has become 13 and now 22. That is above 15
    // and above 17, so the 16384 record is replaced by the 1024 one and ClampRate makes the item
    // 20.
    AddRate(p, StepFor(period, kFirstRateSteps));
    // The same cases in which StepFor gave a nonzero step; otherwise the rate is unchanged and the
    // last measurements still hold.
    if (period == 0 || period > 200) {
        if (p.timebase.Rate > kDeepRateFrom) {
            p.acquisition.Depth = kDepthMiddle;
            p.acquisition.RecLen = kRecLenMiddle;
        }
        // Must follow the middle depth above, which would otherwise overwrite the short record
        // chosen for items over 17.
        ClampRate(p);
        trials(2);
    }
    period = Meas(p, kMeasPeriod);
    AddRate(p, StepFor(period, kSecondRateSteps));
    if (p.timebase.Rate <= kDefaultRate) {
        SetDefaultRate(p);
    }
    ClampRate(p);
    period = Meas(p, kMeasPeriod);
    // The second ladder also steps only for 0 or above 200, so a trial is spent only when the rate
    // moved. The fine search below then reads a measurement taken at the final rate.
    if (period > 200 || period == 0) {
        trials(1);
    }

    if (Measurable(p, ch)) {
        if (Clipped(p, 200)) {
            // Tries coarser steps until the amplitude falls below 200. If none does, the last one
            // tried, index 10, stays.
            for (int k = i + 1; k <= kHighestIndex; ++k) {
                setIndex(k);
                trials(2);
                if (Meas(p, kMeasAmplitude) < 200) {
                    break;
                }
            }
        } else if (Meas(p, kMeasAmplitude) < 40) {
            // Tries finer steps, from index 7 down through 6, 5, 4 and 3, and stops once the
            // amplitude exceeds 70. A trace of 40 or more is left alone, but a search once begun
            // aims higher than that, so it does not stop just over the limit.
            for (int k = i - 1; k >= kLowestIndex; --k) {
                setIndex(k);
                trials(2);
                if (Meas(p, kMeasAmplitude) > 70) {
                    break;
                }
            }
        }
    }
}

// Shifts the position by the distance of the measured midpoint from row 128, ignoring offsets of
// up to one row. A midpoint of 100 at position 128 gives position 156 and a shift of 28.
void CentreTrace(state::ProgramState& p, int ch) {
    auto& r = p.measure.MeasResult;
    const double m = r[kMeasMidpoint];
    double v = p.channels.VOffDex[static_cast<std::size_t>(ch)];
    if (m < kCentreRow - 1) {
        v = kCentreRow - m + v;
        r[kMeasShift] = kCentreRow - m;
    } else if (m > kCentreRow + 1) {
        v = v - (m - kCentreRow);
        r[kMeasShift] = m - kCentreRow;
    }
    v = std::nearbyint(v); // halves to even
    if (v > kTopPosition - 1) {
        // Takes the part beyond the edge off the shift. Midpoint 28 at position 200 asks for 300:
        // the shift drops from 100 to 50, the midpoint becomes 78 and the position 250.
        r[kMeasShift] = r[kMeasShift] - (v - kTopPosition);
        r[kMeasMidpoint] = r[kMeasMidpoint] + r[kMeasShift];
        v = kTopPosition;
    }
    if (v <= kBottomPosition) {
        // The edge values must be stored exactly, because Measurable and RunAutosetLadders compare
        // the position with them for equality.
        v = kBottomPosition;
    }
    // Only a position strictly between the edges counts as centred; at an edge the midpoint is not
    // set to row 128.
    if (v > kBottomPosition && v < kTopPosition) {
        r[kMeasMidpoint] = kCentreRow;
    }
    p.channels.VOffDex[static_cast<std::size_t>(ch)] = static_cast<std::int32_t>(v);
}

// Runs one trial from start to end on the calling thread. If the slot has no rows or the device is
// gone it returns before measuring, so MeasResult keeps the previous trial's values and the
// ladders go on with those.
void DoAutosetTrial(int ch) {
    state::ProgramState& p = state::Program();
    const auto c = static_cast<std::size_t>(ch);
    MarkChannelsChanged(p.driver);
    bool forced = false;
    TakeRateItem(p);
    if (p.channels.Div[c] >= kTrialDivMax) {
        p.channels.Div[c] = kTrialDivMax;
    }
    // The pair values go to SetVdivCaption before VdivCode is read into S_val, and the trigger
    // levels are prepared after that; keep this order.
    p.channels.PairDiv[0] = p.channels.Div[c];
    p.channels.PairAttn[0] = p.channels.P_attn[c];
    model::SetVdivCaption(p.channels.PairAttn[0], p.channels.PairDiv[0]);
    p.channels.S_val[c] = static_cast<std::uint8_t>(p.channels.VdivCode);
    PrepareTriggerLevels();
    // One slot throughout: the trial captures, reads back and measures view 0's data slot.
    const int slot = TrialSlot(p);
    const auto rows = SlotRows(p, slot);
    if (!rows) {
        return;
    }
    Capture1(p, *rows, slot, p.timebase.RateIdx);
    tk::Timer& marker = mainwindow::MainWindow().Timer1;
    marker.SetEnabled(false);
    marker.SetInterval(kMarkerMs);
    marker.SetEnabled(true);

    // The trial waits without letting events run, at most 4 s.
    const std::uint32_t start = platform::GetTickCount();
    std::uint8_t status = 0;
    do {
        // The poll is asked twice and the second answer counts, unless the first already said
        // complete: an equivalent-time record finished by the first poll is not thrown away.
        status = PollCapture(p, *rows, slot, p.timebase.RateIdx);
        if (status != kPollComplete) {
            status = PollCapture(p, *rows, slot, p.timebase.RateIdx);
        }
        if (status == dsow3::kPollDeviceGone) {
            return;
        }
        // A capture still waiting is forced at once, and only once per trial, so a signal that
        // does not cross the trigger level need not use up the whole timeout.
        if (status == kPollWaiting && !forced) {
            ForceTrigger1(p);
            forced = true;
        }
        // Running out of time only leaves the loop: unlike the device-gone return, the capture is
        // still ended and measured.
        if (platform::GetTickCount() - start > kTrialTimeoutMs) {
            break;
        }
    } while (status != kPollComplete);
    EndCapture11(p, *rows, slot, p.timebase.RateIdx);

    const std::int32_t recLen = p.acquisition.RecLen;
    p.views.LaStartPos = p.data.Adjaddr[static_cast<std::size_t>(slot)][0] + kMeasureLead;
    // Leaves out the end of the record: 1024 samples are measured with a limit of 824, 16384 with
    // 15384.
    const std::int32_t n = recLen <= kShortRecord ? kShortTail : kLongTail;
    const auto word = CurrentWord(p.trigProgram);
    // Without a word for the current level the centre row serves as level; a stored level is held
    // to 0..255 by LevelByte.
    const std::uint8_t level =
        word ? state::LevelByte(p.trigProgram.WordLevel[c][static_cast<std::size_t>(*word)])
             : static_cast<std::uint8_t>(kCentreRow);
    outr5::TestAd(state::RowForReading(p.data, state::kRowAnalogA1 + ch, slot), p.views.LaStartPos,
                  static_cast<std::int16_t>(p.channels.VOffDex[0]), level,
                  p.measure.MeasResult.data(), recLen - n,
                  static_cast<std::int32_t>(p.data.geometry.SamplesPerRow()));
    CentreTrace(p, ch);
}

void Autoset0() {
    state::ProgramState& p = state::Program();
    // Settled before anything is written, so a source that names no analog channel leaves the
    // settings untouched.
    const auto channel = AutosetChannel(p);
    if (!channel) {
        return;
    }
    const int ch = *channel;
    const auto c = static_cast<std::size_t>(ch);
    p.views.WinIdx = 0;
    p.acquisition.ClockSrc = 0;
    setup::Form2Window().Combo2.SetListIndex(0);
    p.acquisition.onechannel = 0;
    p.acquisition.tridelay = 0;
    p.driver.DsoShadow[dsow3::shadow::kTrigPosFull] = 0;
    p.channels.Cp_val[c] = 1;
    p.channels.Div[c] = 10;
    p.channels.VOffDex[c] = kCentreRow;
    p.channels.TrigSlop[c] = 0;
    p.acquisition.Capture = 2;
    // Starts with the long record, which the ladders only shorten: to 16384 if the first rate step
    // ends above item 15, and to 1024 above item 17.
    p.acquisition.Depth = kDepthDeep;
    p.acquisition.BlockLen = kBlockLen;
    p.acquisition.RecLen = kRecLenDeep;
    // The trials arm with this trigger position in the slot they capture into (a slot past
    // the buffer's takes no trial).
    if (const int slot = TrialSlot(p); slot >= 0 && slot < state::kMaxDataSlots) {
        p.data.TrigPosAdj[static_cast<std::size_t>(slot)] = kTrialTrigPos;
    }
    p.views.Zoom[0] = kTrialZoom;
    if (const auto word = CurrentWord(p.trigProgram)) {
        for (std::size_t col = 0; col < 4; ++col) {
            p.trigProgram.WordLevel[col][static_cast<std::size_t>(*word)] = kCentreRow;
        }
    }
    // The start settings above must be complete here, since the first trials capture with them.
    RunAutosetLadders(p, ch, [ch] { DoAutosetTrial(ch); });
    // The ladders wrote the rate and depth straight into the records, so the scroll bar and the
    // apply routines follow once the values are final.
    mainwindow::MainWindow().VScroll8.SetValue(p.timebase.Rate);
    model::ApplySampleRate();
    model::ApplyBufDepth();
    files::ApplySetting();
    SetStopPressed(true);
}

} // namespace acquisition
