/*
 * Lets the user combine two analog channels by sum or difference into one of the math rows M1 to
 * M4 of a view. The window is filled from the stored math settings when it opens, and its handlers
 * keep the volts/div and offset of each view up to date as they are changed. OK computes the row
 * and redraws the views, while unloading stores the chosen channels and the operator. Lists 1 and
 * 2 serve two-channel models and lists 4 and 5 wider ones. The same list numbers index FuncSource,
 * so the two must stay aligned.
 */
#include "app/tools/frm_function.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/model/channel_scale.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/tools/math_channels.h"

namespace tools {

namespace {

// Lists 1 and 2 are the two-channel pair, 4 and 5 the wide pair. Index 3 is missing because that
// list holds the volts/div.
constexpr std::array<int, 4> kSourceLists{1, 2, 4, 5};
constexpr int kMathList = 0;
constexpr int kVdivList = 3;
constexpr int kTwoChannelFirst = 1;
constexpr int kWideFirst = 4;
constexpr std::array<const char*, 4> kMathChannelItems{"M1", "M2", "M3", "M4"};
constexpr std::array<const char*, 3> kTwoChannelSources{"None", "A1", "A2"};
constexpr std::array<const char*, 5> kFourChannelSources{"None", "A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kSecondBoardSources{"B1A1", "B1A2", "B1A3", "B1A4"};
constexpr std::array<const char*, 2> kOperators{"+", "-"};
constexpr int kOffsetMin = 3;
constexpr int kOffsetMax = 253;
constexpr double kOpenTop = 2500;  // twips
constexpr int kFirstSourceRow = 4; // source list index k reads row 4 + k
constexpr int kMathRowsLow = 9;    // M1..M4 on two- and four-channel models
constexpr int kMathRowsHigh = 13;  // ... on eight-channel models
// UvPerPixel of a math volts/div item: 400 x its volts per division in units of 10 mV.
constexpr double kUvPerItemUnit = 400.0 * 100000;

// Appends without clearing, so that a second call can extend a list. A list that is refilled must
// be cleared by the caller.
template <std::size_t N> void Fill(tk::ComboBox& list, const std::array<const char*, N>& items) {
    for (const char* item : items) {
        list.AddItem(item);
    }
}

state::MathState& Math() {
    return state::Program().math;
}

} // namespace

frmFunction::frmFunction()
    : tk::Form(tk::FormKind::Dialog), cmbOperate(*this), VScroll1(*this, Qt::Vertical),
      VScroll2(*this, Qt::Vertical), Label6(*this), Label8(*this), exit(*this, "EXIT"),
      Command1(*this, "Result") {
    SetScaleMode(tk::ScaleMode::Pixels);
    SetCaption("Function setup");
    Frame1.Load(0, *this, "Backup  and  Function");
    Frame1[0].Move(8, 8, 420, 150);
    for (int i = 0; i < 6; ++i) {
        cmbSource.Load(i, *this);
    }
    // Lists 4 and 5 stay empty here, since their contents depend on the channel count, and
    // OpenFunctionWindow fills them.
    Fill(cmbSource[kMathList], kMathChannelItems);
    Fill(cmbSource[1], kTwoChannelSources);
    Fill(cmbSource[2], kTwoChannelSources);
    for (const auto& item : kMathVdivItems) {
        cmbSource[kVdivList].AddItem(item.caption);
    }
    Fill(cmbOperate, kOperators);
    Ok.Load(0, *this, "OK");

    // Row of the equation: M = Source1 op Source2, at volts/div.
    struct Place {
        tk::Control* control;
        int left;
        const char* caption;
    };
    // The two source pairs lie on the same spots, as only one pair is visible at a time. An entry
    // without a caption leaves the caption beside it to its twin.
    const std::array<Place, 7> row{{{&cmbSource[kMathList], 16, "Backup channel"},
                                    {&cmbSource[1], 140, "Source1"},
                                    {&cmbSource[4], 140, nullptr},
                                    {&cmbOperate, 220, "Operator"},
                                    {&cmbSource[2], 290, "Source2"},
                                    {&cmbSource[5], 290, nullptr},
                                    {&cmbSource[kVdivList], 16, nullptr}}};
    int c = 0;
    for (const Place& place : row) {
        const int top = place.control == &cmbSource[kVdivList] ? 100 : 50;
        place.control->Move(place.left, top, place.control == &cmbSource[kMathList] ? 100 : 70, 22);
        if (place.caption != nullptr) {
            Caption.Load(c, *this, place.caption).Move(place.left, top - 18, 100, 16);
            // Counts only the captions really loaded, so they get consecutive indexes. The row
            // takes 0..3 and the three below 4..6.
            ++c;
        }
    }
    Caption.Load(c++, *this, "=").Move(122, 53, 14, 16);
    Caption.Load(c++, *this, "Offset").Move(440, 8, 50, 16);
    Caption.Load(c, *this, "Timing view").Move(500, 8, 80, 16);
    VScroll1.Move(450, 28, 18, 110);
    VScroll1.SetMin(kOffsetMin);
    VScroll1.SetMax(kOffsetMax);
    Label6.Move(430, 142, 70, 16);
    VScroll2.Move(520, 28, 18, 110);
    Label8.Move(520, 142, 40, 16);
    Ok[0].Move(16, 170, 80, 26);
    exit.Move(110, 170, 80, 26);
    Command1.Move(210, 170, 120, 26);
    Move(0, kOpenTop, 600 * tk::kTwipsPerPixel, 240 * tk::kTwipsPerPixel);

    // The handlers are attached after the lists are filled and the offset range is set, so none of
    // that can run them.
    for (int i = 0; i < 6; ++i) {
        cmbSource[i].Click = [this, i] { cmbSource_Change(i); };
    }
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll2.Change = [this] { VScroll2_Change(); };
    Ok.Wire(&tk::CommandButton::Click, [this](int) { Ok_Click(); });
    exit.Click = [this] { exit_Click(); };
}

// Gives the first list of the visible pair. The second source is always the next index, which
// Ok_Click and Form_Unload rely on.
int frmFunction::FirstSourceList() const {
    return state::Program().model.AnalogCount > 2 ? kWideFirst : kTwoChannelFirst;
}

// Brings the window in line with the present model and the stored settings, then shows it. The
// state is read on each call, so changes made while it was closed appear.
void OpenFunctionWindow() {
    auto& p = state::Program();
    auto& m = p.math;
    frmFunction& w = FunctionWindow();
    const bool wide = p.model.AnalogCount > 2;
    if (wide) {
        for (int i : {4, 5}) {
            // Cleared first because the window may have been opened before. With eight channels
            // the list runs None, A1..A4, B1A1..B1A4, so entry k stands for channel k - 1.
            w.cmbSource[i].Clear();
            Fill(w.cmbSource[i], kFourChannelSources);
            if (p.model.AnalogCount == 8) {
                Fill(w.cmbSource[i], kSecondBoardSources);
            }
        }
    }
    w.Command1.SetCaption("Result");
    w.SetTop(kOpenTop);
    for (int i : kSourceLists) {
        // Shows a list exactly when it belongs to the pair in use: 4 and 5 on a wide model, 1 and
        // 2 otherwise.
        w.cmbSource[i].SetVisible((i >= kWideFirst) == wide);
    }
    const int view = std::clamp<int>(m.FuncView, 0, state::kMathViews - 1);
    // The maximum follows the last open view but never exceeds the math table's last view. It is
    // set before the value so that the bar can take the stored view.
    w.VScroll2.SetMax(std::clamp(p.views.WinLast, 0, state::kMathViews - 1));
    w.VScroll2.SetValue(view);
    w.VScroll1.SetValue(m.FuncOffset[static_cast<std::size_t>(view)]);
    w.Label8.SetCaption(std::to_string(view + 1));
    // Holds the stored channel within the table, since it serves as an index for the volts/div
    // below.
    const auto mathChannel = std::min<std::size_t>(m.FuncSource[0], state::kMathChannels - 1);
    w.cmbSource[kMathList].SetListIndex(m.FuncSource[0]);
    w.cmbSource[1].SetListIndex(m.FuncSource[1]);
    w.cmbSource[2].SetListIndex(m.FuncSource[2]);
    w.cmbSource[kVdivList].SetListIndex(
        m.FuncVdiv[mathChannel][static_cast<std::size_t>(w.VScroll2.Value())]);
    w.cmbSource[4].SetListIndex(m.FuncSource[4]);
    w.cmbSource[5].SetListIndex(m.FuncSource[5]);
    w.cmbOperate.SetListIndex(m.FuncOperator);
    w.Show();
}

// The volts/div belongs to a math channel and a view together. Picking another math channel loads
// its stored entry, and picking a volts/div stores it and refreshes the offset readout. Changes in
// the source lists need nothing here, as those are read by OK and on unload.
void frmFunction::cmbSource_Change(int index) {
    const int m = cmbSource[kMathList].ListIndex();
    const int v = VScroll2.Value();
    // Without a selected math channel, or with a view outside the table, there is no entry to load
    // or store.
    if (m < 0 || v < 0 || v >= state::kMathViews) {
        return;
    }
    auto& vdiv = Math().FuncVdiv[static_cast<std::size_t>(m)][static_cast<std::size_t>(v)];
    if (index == kMathList) {
        cmbSource[kVdivList].SetListIndex(vdiv);
    } else if (index == kVdivList) {
        // An empty selection of -1 is stored as entry 0, because the table holds unsigned bytes.
        vdiv = static_cast<std::uint8_t>(std::max(cmbSource[kVdivList].ListIndex(), 0));
        VScroll1_Change();
    }
}

// Stores the offset for the view on the second bar and writes it as a voltage. It does nothing
// while the busy flag is up, so neither the table nor the label changes then.
void frmFunction::VScroll1_Change() {
    auto& p = state::Program();
    if (p.ui.BusyFlag == state::kBusy) {
        return;
    }
    const int v = VScroll2.Value();
    if (v >= 0 && v < state::kMathViews) {
        Math().FuncOffset[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(VScroll1.Value());
    }
    const int item = cmbSource[kVdivList].ListIndex();
    if (item >= 0) {
        // This is the same shared scale the analog channels use, so code that needs a channel's
        // scale must calculate it again. A data value of 1000 gives 40000000 / 1000 = 40000
        // microvolts per pixel.
        p.channels.UvPerPixel =
            kUvPerItemUnit / kMathVdivItems[static_cast<std::size_t>(item)].data;
    }
    if (auto text = model::PosVoltText(VScroll1.Value(), p.channels.UvPerPixel)) {
        Label6.SetCaption(*text); // beyond the unit ladder the caption stays
    }
}

// Switches the window to another view by loading that view's offset and volts/div for the selected
// math channel. The label counts views from 1, the tables from 0.
void frmFunction::VScroll2_Change() {
    const int m = cmbSource[kMathList].ListIndex();
    if (m < 0) {
        return;
    }
    const int v = VScroll2.Value();
    Label8.SetCaption(std::to_string(v + 1));
    Math().FuncView = static_cast<std::uint8_t>(v);
    VScroll1.SetValue(Math().FuncOffset[static_cast<std::size_t>(v)]);
    cmbSource[kVdivList].SetListIndex(
        Math().FuncVdiv[static_cast<std::size_t>(m)][static_cast<std::size_t>(v)]);
}

// Collects both sources with their scale and offset, computes the math row for the view on the
// second bar, and redraws. The volts/div and offset come from the controls, not from the stored
// tables.
void frmFunction::Ok_Click() {
    auto& p = state::Program();
    Command1.SetCaption("Working....");
    const int v = VScroll2.Value();
    const int slot = (v >= 0 && v < static_cast<int>(p.data.DataSlot.size()))
                         ? p.data.DataSlot[static_cast<std::size_t>(v)]
                         : -1;
    const int first = FirstSourceList();
    // A source left at None, or with nothing selected, keeps this empty value.
    std::array<MathSource, 2> sources{};
    for (int s = 0; s < 2; ++s) {
        const int k = cmbSource[first + s].ListIndex();
        if (k >= 1) {
            int code = k - 1;
            // Each call overwrites the shared UvPerPixel, so the scale is copied into the source
            // before the loop reaches the next one. A value of 40000 becomes 40000 x 25 / 1000000
            // = 1 volt.
            model::CalUvPerPixel(code);
            sources[static_cast<std::size_t>(s)] = {
                state::RowForReading(p.data, kFirstSourceRow + k, slot),
                p.channels.UvPerPixel * 25 / 1000000,
                p.channels.VOffDex[static_cast<std::size_t>(k - 1)]};
        }
    }
    const int m = cmbSource[kMathList].ListIndex();
    const int item = cmbSource[kVdivList].ListIndex();
    if (m >= 0 && item >= 0) {
        const int row = (p.model.AnalogCount == 8 ? kMathRowsHigh : kMathRowsLow) + m;
        // RecLen + 1 samples, never past the row.
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(p.acquisition.RecLen, 0)) + 1,
                                  p.data.geometry.SamplesPerRow());
        ComputeMathRow(
            state::RowAddress(p.data, row, v), sources[0], sources[1], cmbOperate.ListIndex() == 1,
            kMathVdivItems[static_cast<std::size_t>(item)].data, VScroll1.Value(), count);
    }
    Command1.SetCaption("Completed");
    if (slot >= 0 && slot < state::kMaxDataSlots) {
        // The math row takes over the time offset of the record it was computed from, so both use
        // the same time adjustment.
        p.data.MAdjaddr[static_cast<std::size_t>(slot)][0] =
            p.data.Adjaddr[static_cast<std::size_t>(slot)][0];
    }
    views::RefreshAllViews();
}

void frmFunction::exit_Click() {
    Unload();
}

// Writes the window's choices back for the next OpenFunctionWindow. Only the visible source pair
// is stored, so the entries of the other pair keep their values. Empty selections become 0, which
// for a source means None.
void frmFunction::Form_Unload(int& Cancel) {
    (void)Cancel;
    auto& m = Math();
    const int channel = cmbSource[kMathList].ListIndex();
    m.FuncSource[0] = static_cast<std::uint8_t>(std::max(channel, 0));
    const int first = FirstSourceList();
    for (int s = 0; s < 2; ++s) {
        m.FuncSource[static_cast<std::size_t>(first + s)] =
            static_cast<std::uint8_t>(std::max(cmbSource[first + s].ListIndex(), 0));
    }
    const int v = VScroll2.Value();
    // Tests the raw list index, not the value raised to 0 above, so with no math channel selected
    // M1's volts/div is not overwritten.
    if (channel >= 0 && v >= 0 && v < state::kMathViews) {
        m.FuncVdiv[static_cast<std::size_t>(channel)][static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(std::max(cmbSource[kVdivList].ListIndex(), 0));
    }
    m.FuncOperator = static_cast<std::int16_t>(std::max(cmbOperate.ListIndex(), 0));
}

} // namespace tools
