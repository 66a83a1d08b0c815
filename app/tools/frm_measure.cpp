/*
 * Runs the measurements box and the window that picks its items, both working on the measure
 * record of the program state. The item window writes the ticks and the view number into that
 * record. TestCh reads them, measures A1 and then A2 over one screen of samples, and fills one
 * label pair per ticked item. Other code opens, closes and refreshes the box through free
 * functions, and a refresh does nothing unless the box is loaded and visible.
 */
#include "app/tools/frm_measure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/channel_scale.h"
#include "app/model/state/program_state.h"
#include "app/tools/measure_items.h"
#include "app/views/form1.h"
#include "render/api/measure.h"

namespace tools {

namespace {

constexpr double kRowTwips = 240;
// In twips. A name ends 10 before its value (60 + 650 = 710 against 720), and the first value ends
// at 1670, just before the second name at 1680, so a wider label needs these places moved too.
constexpr std::array<double, 2> kNameLeft{60, 1680};
constexpr std::array<double, 2> kValueLeft{720, 2340};
constexpr double kNameWidth = 650;
constexpr double kValueWidth = 950;
constexpr double kBoxWidth = 3400;
constexpr int kBoxLeftPixels = 400;
constexpr int kViewBackColor = 542;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kScreenStart = 3;
constexpr std::array<int, 2> kSourceRows{5, 6};
constexpr int kLastAnalogTrigger = 3;

// Saturates instead of wrapping, so a result past 32 bits stays at the limit on its own side.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

frmMeasure::frmMeasure() : tk::Form(tk::FormKind::Tool) {
    SetCaption("Measurements");
    SetBackColor(0);
    for (int k = 0; k < kMeasPairs; ++k) {
        // Even pairs go left and odd pairs right: pair 5 stands in column 1 of row 2, at 480
        // twips.
        const auto column = static_cast<std::size_t>(k % 2);
        const double top = (k / 2) * kRowTwips;
        tk::Label& name = LbItem.Load(k, *this, "Period");
        tk::Label& value = LbTest.Load(k, *this, "12.45mv");
        name.Move(kNameLeft[column], top, kNameWidth, kRowTwips);
        value.Move(kValueLeft[column], top, kValueWidth, kRowTwips);
        for (tk::Label* l : {&name, &value}) {
            l->SetForeColor(kWhite);
            l->SetBackColor(0);
        }
    }
    Move(0, 0, kBoxWidth, MeasRowsHeight(kMeasPairs));
}

void frmMeasure::TestCh() {
    auto& p = state::Program();
    auto& m = p.measure;
    const auto& t = p.trigProgram;
    const int trigCh = p.trigger.TrigCh;
    // The level is refreshed only when the trigger channel has one and the current level lies
    // inside trigseq; otherwise MeasLevel keeps its earlier value. Entries of trigseq count words
    // from 1, hence the minus 1, and an entry of 0 gives -1 and is passed over.
    if (trigCh <= kLastAnalogTrigger && t.CurLevel >= 0 &&
        t.CurLevel < static_cast<int>(t.trigseq.size())) {
        const int w = t.trigseq[static_cast<std::size_t>(t.CurLevel)] - 1;
        if (w >= 0 && w < state::kLevelWords) {
            m.MeasLevel[static_cast<std::size_t>(trigCh)] =
                t.WordLevel[static_cast<std::size_t>(trigCh)][static_cast<std::size_t>(w)];
        }
    }

    const int v = std::clamp<int>(m.MeasView, 0, state::kMaxViews - 1);
    const int s = p.data.DataSlot[static_cast<std::size_t>(v)];
    const std::int32_t o =
        (s >= 0 && s < state::kMaxDataSlots) ? p.data.Adjaddr[static_cast<std::size_t>(s)][0] : 0;
    const std::int32_t screenStart = p.cursors.Cursor[static_cast<std::size_t>(v)][kScreenStart];
    // The start and the number of samples left are worked out in 64 bits, because adding or
    // subtracting two 32-bit positions can overflow.
    const std::int32_t start = Clamp32(std::int64_t{screenStart} + o);
    std::int64_t count = std::int64_t{p.acquisition.RecLen} - screenStart - o;
    double pxPerSample = p.views.PxPerSample[static_cast<std::size_t>(v)];
    // A zero scale would divide by zero below, so one pixel per sample takes its place.
    if (pxPerSample == 0) {
        pxPerSample = 1;
    }
    const double screen = p.views.VisW / pxPerSample;
    // Measures a screen's worth if the record still holds that many samples, else what is left:
    // 1000 pixels at 2 per sample ask for 500, but with 300 remaining count stays 300.
    if (screen <= static_cast<double>(count)) {
        count = static_cast<std::int64_t>(std::nearbyint(screen));
    }
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    const views::form1* view = p.views.Wins[static_cast<std::size_t>(v)];

    // Runs on across both channels, so A2's items follow A1's without a gap. Twelve items for two
    // channels fit the 24 pairs exactly.
    int k = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        // Both channels share MeasResult, so A1's texts must be made before A2 is measured.
        // MeasItemText also shifts results 0 to 2 in place, so each of them may be formatted only
        // once per TestAd call.
        outr5::TestAd(state::RowForReading(p.data, kSourceRows[c], s), start,
                      static_cast<std::int16_t>(p.channels.VOffDex[c]),
                      state::LevelByte(m.MeasLevel[c]), m.MeasResult.data(), Clamp32(count),
                      rowLen);
        const auto& checks = ch == 0 ? m.CheckA1 : m.CheckA2;
        // The channel's name box in the measured view lends its colour; white serves when the view
        // has no window or no such box.
        const std::uint32_t color =
            view != nullptr && view->Text17.Exists(ch) ? view->Text17[ch].ForeColor() : kWhite;
        for (int i = 0; i < kMeasItemCount && k < kMeasPairs; ++i) {
            if (checks[static_cast<std::size_t>(i)] != 1) {
                continue;
            }
            // A copy is passed, so the loop's channel stays the same whatever the call does with
            // its argument. The call comes before UvPerPixel is read for the text.
            int code = ch;
            model::CalUvPerPixel(code);
            LbItem[k].SetCaption(m.MeasName[static_cast<std::size_t>(i)]);
            LbItem[k].SetForeColor(color);
            LbTest[k].SetForeColor(color);
            LbTest[k].SetCaption(
                MeasItemText(i, m.MeasResult, p.channels.VOffDex[c], p.channels.UvPerPixel));
            ++k;
        }
    }
    // Five filled pairs need three rows, (5 + 1) x 120 = 720 twips, plus the frame. With nothing
    // ticked only the frame's height remains.
    SetHeight(MeasRowsHeight(k) + FrameHeight());
}

void frmMeasure::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Keeps the menu mark in step when the box goes away by a route other than the menu. Cancel is
    // left as it came, so this handler does not stop the unload.
    mainwindow::MainWindow().mnuMeasure.SetChecked(false);
}

void OpenMeasureBox(bool viewColors) {
    frmMeasure& w = MeasureWindow();
    if (viewColors) {
        const std::uint32_t back = state::Program().colors.Scolor[kViewBackColor];
        w.SetBackColor(back);
        // Text and background get the same colour, which hides every pair. TestCh then recolours
        // the text of the pairs it fills, so this has to come before it.
        for (int k = 0; k < kMeasPairs; ++k) {
            for (tk::Label* l : {&w.LbItem[k], &w.LbTest[k]}) {
                l->SetForeColor(back);
                l->SetBackColor(back);
            }
        }
    }
    // Placed and sized before it is shown, so it never appears first at another place or size.
    views::KeepOnTop(w, kBoxLeftPixels, 0, true);
    // Called directly, since RefreshMeasureBox passes over a box that is not visible yet.
    w.TestCh();
    w.Show();
}

void CloseMeasureBox() {
    // Asks for the window only if it is loaded, so that closing does not create one.
    if (frmMeasure* w = MeasureWindowIfLoaded()) {
        w->Unload();
    }
}

void RefreshMeasureBox() {
    if (frmMeasure* w = MeasureWindowIfLoaded(); w != nullptr && w->Visible()) {
        w->TestCh();
    }
}

// ---- The item window ----------------------------------------------------------------------------

frmTestItem::frmTestItem()
    : tk::Form(tk::FormKind::Tool), LabelA1(*this, "A1"), Label2(*this, "A2"),
      Frame1(*this, "Rising / Falling Test area"), Frame2(*this, "Test Length"),
      Label1(Frame2, "Screen"), Label7(*this, "Timing view"), Label8(*this, "0"),
      VScroll2(*this, Qt::Vertical), Command1(*this, "OK") {
    SetScaleMode(tk::ScaleMode::Pixels);
    Frame1.SetScaleMode(tk::ScaleMode::Pixels);
    Frame2.SetScaleMode(tk::ScaleMode::Pixels);
    constexpr int kRow = 20;
    LabelA1.Move(130, 4, 30, 16);
    Label2.Move(170, 4, 30, 16);
    for (int i = 0; i < kMeasItemCount; ++i) {
        const int top = 24 + kRow * i;
        TsItem.Load(i, *this, kMeasItemLabels[static_cast<std::size_t>(i)]).Move(8, top, 110, 16);
        CheckA1.Load(i, *this).Move(135, top, 20, 16);
        CheckA2.Load(i, *this).Move(175, top, 20, 16);
        // A click stores the tick at once, so the next TestCh uses it without waiting for OK. The
        // index is captured by value, which ties each handler to its own row.
        CheckA1[i].Click = [this, i] {
            state::Program().measure.CheckA1[static_cast<std::size_t>(i)] =
                static_cast<std::int16_t>(CheckA1[i].Value());
        };
        CheckA2[i].Click = [this, i] {
            state::Program().measure.CheckA2[static_cast<std::size_t>(i)] =
                static_cast<std::int16_t>(CheckA2[i].Value());
        };
    }
    Frame1.Move(220, 20, 170, 70);
    Option1.Load(0, Frame1, "10%-90%").Move(10, 20, 140, 18);
    Option1.Load(1, Frame1, "20%-80%").Move(10, 42, 140, 18);
    Option1[0].SetValue(true);
    Frame2.Move(220, 100, 170, 50);
    Label1.Move(10, 22, 100, 18);
    Option1.Load(2, Frame2, "Full memory").SetVisible(false);
    Option1.Load(3, Frame2, "Screen").SetVisible(false);
    Option1[3].SetValue(true);
    Label7.Move(220, 165, 90, 16);
    VScroll2.Move(320, 160, 18, 60);
    Label8.Move(345, 180, 30, 16);
    VScroll2.Change = [this] { Label8.SetCaption(std::to_string(VScroll2.Value())); };
    Command1.Move(220, 240, 80, 26);
    Command1.Click = [this] { Command1_Click(); };
    Move(0, 0, 410 * tk::kTwipsPerPixel, 310 * tk::kTwipsPerPixel);
}

// OK takes over the view number, which scrolling by itself only shows in Label8. It also writes
// all ticks again as plain 0 or 1, since TestCh accepts nothing but 1 as ticked.
void frmTestItem::Command1_Click() {
    auto& m = state::Program().measure;
    m.MeasView = static_cast<std::uint8_t>(VScroll2.Value());
    for (int i = 0; i < kMeasItemCount; ++i) {
        m.CheckA1[static_cast<std::size_t>(i)] = CheckA1[i].Value() == 1 ? 1 : 0;
        m.CheckA2[static_cast<std::size_t>(i)] = CheckA2[i].Value() == 1 ? 1 : 0;
    }
    Unload();
}

void OpenMeasureItems() {
    const auto& p = state::Program();
    const auto& m = p.measure;
    frmTestItem& w = TestItemWindow();
    // The maximum is set before the value, so that the value meets the range of the views now in
    // use.
    w.VScroll2.SetMax(std::clamp(p.views.WinLast, 0, state::kMaxViews - 1));
    w.VScroll2.SetValue(m.MeasView);
    // Set here as well, so the caption does not depend on the Change handler having run.
    w.Label8.SetCaption(std::to_string(m.MeasView));
    for (int i = 0; i < kMeasItemCount; ++i) {
        w.CheckA1[i].SetValue(m.CheckA1[static_cast<std::size_t>(i)] == 1 ? 1 : 0);
        w.CheckA2[i].SetValue(m.CheckA2[static_cast<std::size_t>(i)] == 1 ? 1 : 0);
    }
    w.Show();
}

} // namespace tools
