/*
 * Turns cursor positions into what the views show: the distances between cursors as time, samples
 * or frequency, the logic level of the shown tracks under each cursor, and the pixel shift of the
 * trigger inside a sample. Distances are refreshed for every open view, levels for the current
 * view WinIdx only. The trigger shift looks up the level of the current trigger word, then follows
 * a straight line through two neighbouring samples until it passes that level.
 */
#include "app/views/cursor_readouts.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/frequency_text.h"
#include "app/model/state/program_state.h"
#include "app/views/form1.h"
#include "app/views/view_tracks.h"
#include "render/api/drawing.h"
#include "toolkit/text/number_picture.h"

namespace views {

namespace {

constexpr double kDelayConstant = 256;
constexpr int kRisingSearch = 650;
constexpr int kEnlargedSteps = 5; // zoom items 0..4 show several pixels per sample
constexpr std::array<int, kEnlargedSteps> kPixelsPerSample = {50, 20, 10, 5, 2};
constexpr int kSecondBoardRows = 9;
constexpr std::uint8_t kLastAnalogTrigger = 3;

// A band applies below its limit and the first match wins, so the bands must stay in rising order.
struct TimeBand {
    double below; // picoseconds
    double divisor;
    const char* picture;
    const char* unit;
};

// Bands after the picosecond one; the last picture counts whole seconds.
constexpr std::array<TimeBand, 6> kTimeBands = {{{9.999e5, 1e3, "#####.##", "nS"},
                                                 {9.999e8, 1e6, "#####.##", "uS"},
                                                 {9.999e11, 1e9, "#####.##", "mS"},
                                                 {9.999e14, 1e12, "#####.##", "S"},
                                                 {9.999e17, 1e12, "########", "S"},
                                                 {9.999e20, 1e12, "##########", "S"}}};
constexpr double kPicoBand = 999.9;

// The distance is turned into picoseconds without its sign, which is put back before the digits:
// x1 = 2, x2 = 5 and a period of 500 give 1500, which falls in the nS band as 1.5 with a minus
// sign. A time of 9.999e20 or more has no text.
std::optional<std::string> TimeText(double x1, double x2, double periodPs) {
    const double d = x1 - x2;
    const bool positive = d > 0;
    const double t = positive ? d * periodPs : (x2 - x1) * periodPs;
    const std::string sign = positive ? "" : "-";
    if (t < kPicoBand) {
        return (positive ? "" : "-0") + tk::FormatNumber(t, "###.##") + "pS";
    }
    for (const TimeBand& b : kTimeBands) {
        if (t < b.below) {
            return sign + tk::FormatNumber(t / b.divisor, b.picture) + b.unit;
        }
    }
    return std::nullopt;
}

// A plain decimal number: no blank before it, no point for a whole number.
std::string PlainNumber(double v) {
    std::string text = tk::FormatNumber(v, "0.##########");
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Captions are rewritten on every repaint; most of them hold their text already.
void SetCaptionIfNew(tk::Label& label, const std::string& text) {
    if (label.Caption() != text) {
        label.SetCaption(text);
    }
}

void ReadoutsOf(int v, form1& w) {
    state::ProgramState& p = state::Program();
    const auto& c = p.cursors.Cursor[static_cast<std::size_t>(v)];
    const double a = c[state::kCursorA];
    const double b = c[state::kCursorB];
    CursorDeltaCaption(a, b, w.Label17);
    double t = c[state::kCursorT];
    if (p.acquisition.tridelay != 0) {
        // In trigger-delay mode the trigger lies before the record.
        t = static_cast<double>(c[state::kTrigDelay]) - w.HScroll7.Max() - kDelayConstant -
            p.acquisition.DelayBase;
    }
    CursorDeltaCaption(a, t, w.Label18);
    CursorDeltaCaption(b, t, w.Label19);
}

} // namespace

// The units are tried in turn and a later one replaces the text of an earlier one, so frequency
// wins over samples and samples over time. With no unit set, or with time alone beyond its last
// band, nothing is returned and the caller leaves its label as it is.
std::optional<std::string> CursorDeltaText(double x1, double x2, const DisplayUnits& units) {
    std::optional<std::string> caption;
    if (units.time) {
        if (auto text = TimeText(x1, x2, state::Program().timebase.PeriodPs)) {
            caption = std::move(text);
        }
    }
    if (units.samples) {
        caption = PlainNumber(x1 - x2);
    }
    if (units.frequency) {
        double f = std::fabs(x1 - x2);
        caption = f == 0 ? std::string("----") : model::FormatFreq(f);
    }
    return caption;
}

void CursorDeltaCaption(double x1, double x2, tk::Label& label) {
    const mainwindow::DsoQ7& main = mainwindow::MainWindow();
    const DisplayUnits units{main.displaytime.Checked(), main.displaysample.Checked(),
                             main.displayFrequency.Checked()};
    if (auto text = CursorDeltaText(x1, x2, units)) {
        SetCaptionIfNew(label, *text);
    }
}

void RefreshCursorReadouts() {
    model::ForEachOpenView(ReadoutsOf);
}

void UpdateCursorValues() {
    state::ProgramState& p = state::Program();
    const int v = p.views.WinIdx;
    if (v < 0 || v >= state::kMaxViews) {
        return;
    }
    const auto vi = static_cast<std::size_t>(v);
    const SlotRows rows = ViewSlot(v);
    if (rows.logic0 == nullptr) {
        return; // the slot has no logic rows to read
    }
    form1* w = model::ViewWindow(v);
    const bool open = w != nullptr && v < mainwindow::kTimingItems &&
                      mainwindow::MainWindow().munTiming[v].Checked();
    // The empty list of a closed view skips the labels below, while the level tables are still
    // filled.
    const std::vector<int> shown =
        open ? ShownTracks(v, w->VScroll1.Value(), w->VScroll4.Value()) : std::vector<int>{};

    struct Pass {
        int cursor;
        int table;
        tk::ControlArray<tk::Label> form1::*labels;
    };
    // The trigger cursor goes first but fills table 2; A and B fill 0 and 1. Cursor B runs last,
    // so LaStartPos and VbarRaw are left with its values.
    static constexpr std::array<Pass, 3> kPasses = {{{state::kCursorT, 2, &form1::LabelTrig},
                                                     {state::kCursorA, 0, &form1::LabelV1},
                                                     {state::kCursorB, 1, &form1::LabelV2}}};
    for (const Pass& pass : kPasses) {
        p.views.LaStartPos = p.cursors.Cursor[vi][static_cast<std::size_t>(pass.cursor)] +
                             rows.adjaddr[outr5::kSlotTimeOffset];
        outr5::GetVbarData(p.views.RowCode[vi].data(), static_cast<std::int32_t>(rows.rowLen),
                           p.driver.LaStatus, rows.logic0, rows.Row(1), rows.Row(2), rows.Row(3),
                           p.views.LaStartPos, p.cursors.VbarRaw.data(), 0);
        p.cursors.VbarData[static_cast<std::size_t>(pass.table)] = p.cursors.VbarRaw;
        int k = 0;
        for (int r : shown) {
            if (k >= kRowBoxes) {
                break;
            }
            // Only the first 70 tracks have a value; a label of a later track keeps its text.
            if (r < state::kVbarTracks) {
                const char level = p.cursors.VbarRaw[static_cast<std::size_t>(r)] != 0 ? '1' : '0';
                // RowLevelShown remembers the character each label holds, so an unchanged level
                // costs no caption write. Other code that changes these captions has to update it
                // too, or a needed write is skipped. Inside this block the name shown hides the
                // track list.
                char& shown = w->RowLevelShown[static_cast<std::size_t>(pass.table)]
                                              [static_cast<std::size_t>(k)];
                if (shown != level) {
                    (w->*pass.labels)[k].SetCaption(std::string(1, level));
                    shown = level;
                }
            }
            // Tracks without a value are counted as well, so label k stays beside the k-th shown
            // track.
            ++k;
        }
    }
}

std::optional<int> TriggerLevelRow() {
    const state::ProgramState& p = state::Program();
    const std::uint8_t ch = p.trigger.TrigCh;
    const bool qualifies = ch <= 1 || (ch <= kLastAnalogTrigger &&
                                       (p.model.AnalogCount == 4 || p.model.AnalogCount == 8));
    const int level = p.trigProgram.CurLevel;
    if (!qualifies || level < 0 || level >= state::kTrigTableLen) {
        return std::nullopt;
    }
    // The entries of trigseq count words from 1: an entry of 3 reads word 2, and 0 becomes -1,
    // which stands for no word.
    const int word = p.trigProgram.trigseq[static_cast<std::size_t>(level)] - 1;
    if (word < 0 || word >= state::kLevelWords) {
        return std::nullopt; // the current level has no trigger word
    }
    return p.trigProgram.WordLevel[ch][static_cast<std::size_t>(word)];
}

// Steps along the line through the two samples and returns the first step strictly past the level.
// With s0 = 100, s1 = 120, level 109, 10 pixels and a rising slope, step 4 gives 108 and step 5
// gives 110, so the result is 5. A rising search follows the line beyond the second sample, so its
// result can exceed pixelsPerSample. A level that is not passed gives 0, the same as one already
// passed at s0.
int TriggerFraction(int s0, int s1, int level, int pixelsPerSample, bool rising) {
    // v(i) = s0 + i (s1 - s0) / N, computed so that whole values stay exact.
    const double rise = static_cast<double>(s1 - s0);
    const int end = rising ? kRisingSearch : pixelsPerSample;
    for (int i = 0; i <= end; ++i) {
        const double v = s0 + i * rise / pixelsPerSample;
        if (rising ? v > level : v < level) {
            return i;
        }
    }
    return 0;
}

void FindTriggerFraction(int n) {
    state::ProgramState& p = state::Program();
    // Cleared first, so that every early return below leaves a shift of 0.
    p.views.TrigFraction = 0;
    const std::uint8_t ch = p.trigger.TrigCh;
    form1* w = model::ViewWindow(n);
    if (ch > kLastAnalogTrigger || w == nullptr) {
        return; // a logic trigger shifts nothing
    }
    const int z = w->Combo2.ListIndex();
    const std::optional<int> level = TriggerLevelRow();
    const SlotRows rows = ViewSlot(n);
    // The zoom index is checked before it selects from kPixelsPerSample, where item 2, for
    // example, means 10 pixels.
    if (z < 0 || z >= kEnlargedSteps || !level || rows.adjaddr == nullptr) {
        return;
    }
    // With trigboardsource set the rows start at 9, so channel 2 is read from row 11.
    const int rowIndex =
        (p.trigger.trigboardsource != 0 ? kSecondBoardRows : state::kRowAnalogA1) + ch;
    const std::uint8_t* row = rows.Row(rowIndex);
    // The sum is formed in 64 bits so that two large offsets cannot overflow. The position after
    // it must also lie in the row, because two neighbouring samples are read.
    const std::int64_t at = static_cast<std::int64_t>(rows.adjaddr[outr5::kSlotTimeOffset]) +
                            p.data.TrigPosAdj[static_cast<std::size_t>(rows.slot)];
    if (row == nullptr || at < 0 || at + 1 >= static_cast<std::int64_t>(rows.rowLen)) {
        return; // the trigger sample lies outside the row
    }
    const auto q = static_cast<std::size_t>(at);
    p.views.TrigFraction =
        TriggerFraction(row[q], row[q + 1], *level, kPixelsPerSample[static_cast<std::size_t>(z)],
                        p.channels.TrigSlop[ch] != 0);
}

} // namespace views
