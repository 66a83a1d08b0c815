/*
 * Measures how the clock edges on A1 or A2 vary in time, writes the result into math rows and
 * prints the figures on the view. Choosing an item sets its on flag, refreshes the thresholds and,
 * for the time-interval items, asks for a reference period. The run then converts that reference
 * to sample units, fills the math rows and JitterBuf, and prints from the buffer. Both halves
 * share the measure state, so a time-interval run depends on the reference stored when its item
 * was chosen.
 */
#include "app/routines/tools/clock_jitter.h"

#include <cmath>

#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/views/form1.h"
#include "render/api/measure.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace tools {

namespace {

constexpr int kRecordTail = 82; // samples left out at the record's end
constexpr int kRowA1 = 5;
constexpr int kMathRowsLow = 9;
constexpr int kMathRowsHigh = 13;
// The last entry of the 51-number JitterBuf holds the item that ran, and PrintJitter gets it back
// as its mode.
constexpr int kModeEntry = 50;
constexpr int kReferenceEntry = 48;
constexpr int kPrintX = 100;
constexpr int kFirstTimeIntervalItem = 2;

struct ItemSource {
    int channel;   // A1 or A2: source row 5 + channel, threshold MeasLevel(channel)
    int firstMath; // M1 or M3
    const char* title;
};
// Items 0 and 1 both write M1 and M2, and items 2 and 3 both write M3 and M4, which is why the two
// items of a pair exclude each other. Only the last two have titles, because only they open the
// input box.
constexpr std::array<ItemSource, kJitterItems> kItems{{
    {0, 0, ""},
    {1, 0, ""},
    {0, 2, "A1 Time interval jitter"},
    {1, 2, "A2 Time interval jitter"},
}};

// A number as printed beside texts: a blank (or its minus sign) before it, a blank after it.
std::string Number(double v) {
    return tk::Str(v) + " ";
}

// The math rows follow the analog rows, which start at row 5. Four channels fill rows 5..8, so M1
// is row 9 and M3 row 11. Eight fill 5..12, so M1 is row 13 and M3 row 15.
int MathRow(int m) {
    return (state::Program().model.AnalogCount == 8 ? kMathRowsHigh : kMathRowsLow) + m;
}

// MeasLevel of A1..A4 from the word of the current sequencer level, when it has one.
void RefreshThresholds() {
    auto& p = state::Program();
    const auto& t = p.trigProgram;
    if (t.CurLevel < 0 || t.CurLevel >= static_cast<int>(t.trigseq.size())) {
        return;
    }
    // Sequencer entries count words from 1, so an entry of 0 becomes -1, meaning no word, and the
    // previous thresholds stay in use.
    const int w = t.trigseq[static_cast<std::size_t>(t.CurLevel)] - 1;
    if (w < 0 || w >= state::kLevelWords) {
        return;
    }
    for (std::size_t ch = 0; ch < 4; ++ch) {
        p.measure.MeasLevel[ch] = t.WordLevel[ch][static_cast<std::size_t>(w)];
    }
}

// Returns -1 when the view index is out of range, which SlotTimeOffset turns into an offset of 0.
int CurrentSlot() {
    const auto& p = state::Program();
    const int view = p.views.WinIdx;
    return view >= 0 && view < static_cast<int>(p.data.DataSlot.size())
               ? p.data.DataSlot[static_cast<std::size_t>(view)]
               : -1;
}

std::int32_t SlotTimeOffset(int slot) {
    return slot >= 0 && slot < state::kMaxDataSlots
               ? state::Program().data.Adjaddr[static_cast<std::size_t>(slot)][0]
               : 0;
}

views::form1* CurrentView() {
    const auto& v = state::Program().views;
    return v.WinIdx >= 0 && v.WinIdx < static_cast<int>(v.Wins.size())
               ? v.Wins[static_cast<std::size_t>(v.WinIdx)]
               : nullptr;
}

// Measures the present period of the item's channel, offers it in the prompt and stores the
// reference the user settles on. The thresholds must be fresh, because the measurement counts
// periods at MeasLevel.
void AskReference(int k) {
    auto& p = state::Program();
    auto& m = p.measure;
    const ItemSource& item = kItems[static_cast<std::size_t>(k)];
    const int slot = CurrentSlot();
    const std::int32_t length = p.acquisition.RecLen - kRecordTail;
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    outr5::TestFreq(state::RowForReading(p.data, kRowA1 + item.channel, slot), SlotTimeOffset(slot),
                    state::LevelByte(m.MeasLevel[static_cast<std::size_t>(item.channel)]),
                    m.MeasResult.data(), length, rowLen);
    // Picoseconds pass 32 bits at the slow rates (1 Sa/s: 10^11 for the period alone).
    m.JitterPeriodPs = static_cast<std::int64_t>(std::nearbyint(p.timebase.PeriodPs / 10));
    double& ref = m.JitterRef[static_cast<std::size_t>(item.channel)];
    // The count is the divisor, so without a single complete period the value set above stays in
    // the prompt. With a sample period of 1000 ps, 50 periods spanning 500 samples give 1000 x 500
    // / 50 = 10000 ps.
    if (m.MeasResult[outr5::meas::kPeriodCount] > 0) {
        m.JitterPeriodPs = static_cast<std::int64_t>(
            std::floor(p.timebase.PeriodPs * m.MeasResult[outr5::meas::kPeriodSpan] /
                       m.MeasResult[outr5::meas::kPeriodCount]));
        // A reference of 1 stands for one not chosen yet and is replaced by the measured period.
        if (ref == 1) {
            ref = m.JitterPeriodPs;
        }
    }
    const std::string prompt =
        "Current period :" + std::to_string(m.JitterPeriodPs) + "ps" + " ,  Reference period :";
    const double typed = tk::Val(tk::InputBox(prompt, item.title, tk::Str(ref)));
    // Input that reads as 0 keeps the previous reference.
    if (typed != 0) {
        ref = typed;
    }
    double& scale = m.JitterRefScale[static_cast<std::size_t>(k)];
    // The reference is kept per channel but the scale per item. A reference of 10000 ps gives a
    // scale of 100000, which jittertest turns into sample units.
    scale = ref * 10;
    if (scale == 0) {
        scale = 1;
    }
}

void SetMathTrace(views::form1* view, int box, bool on) {
    if (view != nullptr && view->Check2.Exists(box)) {
        view->Check2[box].SetValue(on ? 1 : 0);
    }
}

} // namespace

void ApplyJitterItem(int i, std::array<bool, kJitterItems>& checked) {
    auto& p = state::Program();
    auto& on = p.measure.JitterOn;
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3.
    const int partner = i ^ 1;
    if (checked[static_cast<std::size_t>(i)]) {
        checked[static_cast<std::size_t>(partner)] = false;
        on[static_cast<std::size_t>(partner)] = 0;
    }
    // Must be exactly -1 for on, since jittertest skips an item with any other value.
    on[static_cast<std::size_t>(i)] = checked[static_cast<std::size_t>(i)] ? -1 : 0;
    model::ShowVbarReadouts();
    // Has to precede AskReference, which measures against these thresholds.
    RefreshThresholds();
    views::form1* view = CurrentView();
    SetMathTrace(view, 0, checked[0] || checked[1]);
    SetMathTrace(view, 1, checked[0] || checked[1]);
    if (i >= kFirstTimeIntervalItem) {
        // The partner was cleared above, so switching an item on asks once, and switching it off
        // asks only if the partner is marked.
        for (int k = kFirstTimeIntervalItem; k < kJitterItems; ++k) {
            if (checked[static_cast<std::size_t>(k)]) {
                AskReference(k);
            }
        }
    }
    SetMathTrace(view, 2, checked[2] || checked[3]);
    views::RefreshAllViews();
}

void jittertest() {
    auto& p = state::Program();
    auto& m = p.measure;
    RefreshThresholds();
    const std::int32_t length = p.acquisition.RecLen - kRecordTail;
    const int slot = CurrentSlot();
    const std::int32_t offset = SlotTimeOffset(slot);
    const int view = p.views.WinIdx;
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    for (int i = 0; i < kJitterItems; ++i) {
        if (m.JitterOn[static_cast<std::size_t>(i)] != -1) {
            continue;
        }
        const ItemSource& item = kItems[static_cast<std::size_t>(i)];
        // Each item that runs overwrites the mode, so with one item of each pair on, the
        // time-interval item is the one printed.
        m.JitterBuf[kModeEntry] = i;
        // Gives the reference in thousandths of a sample. A scale of 100000 at 1000 ps per sample
        // gives 100000 x 100 / 1000 = 10000, which is 10 samples. A sample period of 0 gives 0
        // instead of a division by zero.
        const double r = p.timebase.PeriodPs != 0 ? m.JitterRefScale[static_cast<std::size_t>(i)] *
                                                        100 / p.timebase.PeriodPs
                                                  : 0;
        // The math rows are addressed by view, while the source row is read through the view's
        // data slot.
        outr5::TestJitter(state::RowAddress(p.data, MathRow(item.firstMath), view),
                          state::RowAddress(p.data, MathRow(item.firstMath + 1), view),
                          state::RowForReading(p.data, kRowA1 + item.channel, slot), offset,
                          state::LevelByte(m.MeasLevel[static_cast<std::size_t>(item.channel)]),
                          m.JitterBuf.data(), length, r, rowLen);
        if (i >= kFirstTimeIntervalItem) {
            // Stored after TestJitter, which is handed the same buffer to work in.
            m.JitterBuf[kReferenceEntry] = r;
        }
    }
    PrintJitter(m.JitterBuf[kModeEntry]);
}

std::vector<JitterLine> JitterLines(const std::array<double, 51>& b, double mode, double periodPs) {
    using namespace outr5::meas;
    const double p = periodPs;
    // Written as a negated "greater than" so that a NaN entry also ends in the dashes, as zero and
    // negative entries do.
    if (!(b[kLongestPeriod] > 0 && b[kShortestPeriod] > 0 && b[kMeanPeriod] > 0)) {
        return {{30, "- - - - -"}};
    }
    const bool interval = mode == 2 || mode == 3;
    std::vector<JitterLine> lines;
    if (interval) {
        lines.push_back({30, "interval :" + Number(p * b[kReferenceEntry] / 1000) + "pS"});
    }
    // The mean is held in thousandths of a sample, the longest and shortest period in tenths. At
    // 1000 ps per sample a mean of 10000 prints as 10000 pS, and a longest period of 101 as 10100
    // pS.
    lines.push_back({45, "mean :" + Number(p * b[kMeanPeriod] / 1000) + "pS"});
    lines.push_back({60, "max   :" + Number(p * b[kLongestPeriod] / 10) +
                             "pS, Position:" + Number(b[kLongestEnd])});
    lines.push_back({75, "min    :" + Number(p * b[kShortestPeriod] / 10) +
                             "pS, Position:" + Number(b[kShortestEnd])});
    if (interval) {
        lines.push_back({90, "long term jitter:  " + Number(std::floor(p * b[kTimeError])) +
                                 "pS, Position:" + Number(b[kFirstEdge]) + "to" +
                                 Number(b[kLastEdge])});
    }
    return lines;
}

void PrintJitter(double& mode) {
    views::form1* view = CurrentView();
    if (view == nullptr) {
        return;
    }
    tk::PictureBox& pic = view->Picture1;
    // The mode doubles as the index of the name box whose colour is used, so modes 0..3 print in
    // the colours of boxes 0..3.
    const int box = static_cast<int>(mode);
    if (view->Text17.Exists(box)) {
        pic.SetForeColor(view->Text17[box].ForeColor());
    }
    QFont font("Arial");
    font.setPointSize(8);
    pic.SetFont(font);
    const auto lines =
        JitterLines(state::Program().measure.JitterBuf, mode, state::Program().timebase.PeriodPs);
    for (const JitterLine& line : lines) {
        // The lone line of dashes keeps the picture's current x position. Only the full statistics
        // are moved to the fixed column.
        if (lines.size() > 1) {
            pic.SetCurrentX(kPrintX);
        }
        pic.SetCurrentY(line.y);
        pic.Print(line.text);
    }
    pic.SetCurrentY(0);
}

} // namespace tools
