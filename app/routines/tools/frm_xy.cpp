/*
 * Draws one analog channel against another in a small window and ties that window to its menu
 * item. ApplyXyPlotItem opens or unloads it, the two lists write the chosen sources to
 * math.XySource, and XYplot reads them at the next redraw. Repainting goes through
 * views::RefreshAllViews, which ends by calling XYplot while the menu item is checked.
 */
#include "app/tools/frm_xy.h"

#include <array>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "render/api/drawing.h"

namespace tools {

namespace {

constexpr int kPlotSize = 250;
constexpr int kCentre = 128;
constexpr int kAxisEnd = 255;
constexpr int kTickHalf = 5;
constexpr int kTicks = 9;
constexpr int kTickStep = 25;
// Ticks fall at 25 * i + 3, from 28 to 228; the fifth gives 128, exactly kCentre.
constexpr int kTickFirst = 3;
constexpr int kListTop = 260;
constexpr double kFormWidth = 4500; // twips
constexpr double kFormHeight = 5000;
constexpr int kLeftPixels = 120;
constexpr int kTopPixels = 200;
// Colour-table entries: view background, grid, A1's line and A1's dots.
constexpr int kBackColor = 542;
constexpr int kGridColor = 541;
constexpr int kLineColor = 423;
constexpr int kDotColor = 404;

std::uint32_t Scolor(int i) {
    return state::Program().colors.Scolor[static_cast<std::size_t>(i)];
}

} // namespace

frmXY::frmXY()
    : tk::Form(tk::FormKind::Dialog), PicXY(*this), Label1(*this, "X Axis"),
      Label2(*this, "Y Axis") {
    SetScaleMode(tk::ScaleMode::Pixels);
    PicXY.SetScaleMode(tk::ScaleMode::Pixels);
    SetCaption("XY Plot");
    for (int i = 0; i < 2; ++i) {
        cmbXYsrc.Load(i, *this);
        cmbXYsrc[i].Click = [this, i] { cmbXYsrc_Click(i); };
    }
    Label1.Move(8, kListTop, 50, 18);
    cmbXYsrc[0].Move(60, kListTop, 60, 22);
    Label2.Move(140, kListTop, 50, 18);
    cmbXYsrc[1].Move(190, kListTop, 60, 22);
}

void frmXY::Form_Load() {
    PicXY.Move(8, 4, kPlotSize, kPlotSize);
}

// Clears the menu mark however the window is closed, which also stops RefreshXyPlot from drawing
// to it. Cancel is left as passed, so the unload is not held back here.
void frmXY::Form_Unload(int& Cancel) {
    (void)Cancel;
    mainwindow::MainWindow().mnuXYplot.SetChecked(false);
}

// Stores the choice without redrawing. A negative index, meaning no selection, becomes 0, the
// first source A1.
void frmXY::cmbXYsrc_Click(int index) {
    state::Program().math.XySource[static_cast<std::size_t>(index)] =
        static_cast<std::uint8_t>(std::max(cmbXYsrc[index].ListIndex(), 0));
}

// Paints in layers: the background is cleared first, then the grid, and the trace last so that it
// lies over the grid.
void frmXY::XYplot() {
    auto& p = state::Program();
    PicXY.SetBackColor(Scolor(kBackColor));
    PicXY.Cls();
    const std::uint32_t grid = Scolor(kGridColor);
    PicXY.Line(0, kCentre, kAxisEnd, kCentre, grid);
    PicXY.Line(kCentre, 0, kCentre, kAxisEnd, grid);
    for (int i = 1; i <= kTicks; ++i) {
        const int t = kTickStep * i + kTickFirst;
        PicXY.Line(t, kCentre - kTickHalf, t, kCentre + kTickHalf, grid);
        PicXY.Line(kCentre - kTickHalf, t, kCentre + kTickHalf, t, grid);
    }
    // The line colour travels through the picture's foreground colour, while the dot colour is
    // passed as an argument, so this must come before DrawXY.
    PicXY.SetForeColor(Scolor(kLineColor));
    outr5::DrawXY(&PicXY.hDC(), p.math.XySource.data(), p.data.DrawWork, p.channels.VOffDex.data(),
                  Scolor(kDotColor));
}

// Expects the menu item to carry its new mark already, because the redraw at the end plots only
// while it is checked.
void ApplyXyPlotItem(bool checked) {
    if (!checked) {
        // Asks only for a window that is already loaded, so switching the item off does not create
        // one just to close it.
        if (frmXY* w = XyWindowIfLoaded()) {
            w->Unload();
        }
        return;
    }
    auto& p = state::Program();
    frmXY& w = XyWindow();
    const bool fourSources = !model::IsSmallModel(p.model.ModelCode);
    for (int i = 0; i < 2; ++i) {
        tk::ComboBox& list = w.cmbXYsrc[i];
        list.Clear();
        list.AddItem("A1");
        list.AddItem("A2");
        if (fourSources) {
            list.AddItem("A3");
            list.AddItem("A4");
        }
    }
    // The stored sources are selected after the lists are filled, as Clear has removed the earlier
    // items.
    w.cmbXYsrc[0].SetListIndex(p.math.XySource[0]);
    w.cmbXYsrc[1].SetListIndex(p.math.XySource[1]);
    w.PicXY.Move(8, 4, kPlotSize, kPlotSize);
    w.Move(w.Left(), w.Top(), kFormWidth, kFormHeight);
    views::ShowOnTop(w, kLeftPixels, kTopPixels, true);
    w.Show();
    views::RefreshAllViews();
}

} // namespace tools
