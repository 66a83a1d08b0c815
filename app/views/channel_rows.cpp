/*
 * Places one row of controls, a name box and three value labels, beside each shown track of every
 * open view. The layout hides all rows, walks the shown tracks while RowY adds up their heights,
 * and then shows the rows it filled. Eight-channel models are left untouched.
 */
#include "app/views/channel_rows.h"

#include <string>

#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/views/form1.h"
#include "app/views/view_tracks.h"
#include "render/api/drawing.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

// Both offsets are counted from the right edge of the name box, where the first value label
// begins.
constexpr int kSecondValue = 10;
constexpr int kThirdValue = 20;
constexpr int kBarGap = 2;

// Codes below kFirstChannelCode are shown as they are, as group numbers; channel codes count from
// it, so that code itself gives channel 0.
std::string NameTip(int code) {
    if (code < outr5::kFirstChannelCode) {
        return "Group" + tk::Str(code) + " name";
    }
    return "Edit channel D" + tk::Str(code - outr5::kFirstChannelCode) + " name";
}

void ShowBox(form1& w, int b, bool visible) {
    w.Text1[b].SetVisible(visible);
    w.LabelV1[b].SetVisible(visible);
    w.LabelV2[b].SetVisible(visible);
    w.LabelTrig[b].SetVisible(visible);
}

void LayoutView(int v, form1& w) {
    state::ProgramState& p = state::Program();
    const auto vi = static_cast<std::size_t>(v);
    // Hiding everything first keeps rows of a longer earlier list from staying on screen.
    for (int b = 0; b < kRowBoxes; ++b) {
        ShowBox(w, b, false);
    }
    p.views.RowY = 0;
    int b = 0;
    for (int t : ShownTracks(v, w.VScroll1.Value(), w.VScroll4.Value())) {
        if (b >= kRowBoxes) {
            break;
        }
        const auto ti = static_cast<std::size_t>(t);
        tk::TextBox& box = w.Text1[b];
        box.SetText(p.views.Ch_D[vi][ti]);
        box.SetToolTipText(NameTip(p.views.RowCode[vi][ti]));
        box.SetLeft(0);
        box.SetForeColor(p.colors.Scolor[ti + kTrackColor]);
        const double top = w.Picture1.Top() + p.views.RowTop + p.views.RowY;
        const double height = TrackHeight(p.views.RowHeight[vi][ti]);
        const double width = box.Width();
        const std::array<std::pair<tk::Control*, double>, 4> row = {
            {{&box, 0},
             {&w.LabelV1[b], width},
             {&w.LabelV2[b], width + kSecondValue},
             {&w.LabelTrig[b], width + kThirdValue}}};
        for (const auto& [control, left] : row) {
            control->SetTop(top);
            control->SetHeight(height);
            if (control != &box) {
                control->SetLeft(left);
            }
        }
        w.VScroll1.SetLeft(w.LabelTrig[0].Left() + w.LabelTrig[0].Width() + kBarGap);
        // Only the whole part of a height is carried on: after heights 20 and 30, the third row
        // starts at RowY 50.
        p.views.RowY += static_cast<std::int32_t>(height);
        ++b;
    }
    for (int k = 0; k < b; ++k) {
        ShowBox(w, k, true);
    }
}

} // namespace

void LayoutChannelRows() {
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    if (state::Program().model.AnalogCount == kEightChannels) {
        return;
    }
    model::ForEachOpenView(LayoutView);
}

} // namespace views
