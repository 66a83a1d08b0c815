// The colour window's "OK": the edited table taken back, then every window that shows a colour
// redrawn with it (the views, the Parameters window's pair page, the V-bars, the trigger source).
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/views/color_scheme.h"
#include "app/views/pair_colors.h"

namespace mainwindow {

void Color::ColorOk_Click() {
    state::ColorTable& t = state::Program().colors;
    const int grid = Check[kDisplayGridBox].Value();
    t.Trans[state::kTransGrid] = static_cast<std::uint8_t>(grid);
    MainWindow().mnuGrid.SetChecked(grid == 1);
    for (int k = 0; k < state::kPaletteColors; ++k) {
        t.UserColor[static_cast<std::size_t>(k)] = CommandColor[k].BackColor();
    }
    for (int index : ColorOptionIndexes()) {
        const tk::OptionButton& o = ColorSys[index];
        t.Scolor[static_cast<std::size_t>(index)] =
            ShowsColorAsText(index) ? o.ForeColor() : o.BackColor();
    }
    views::ApplyColorScheme();
    Unload();
    setup::ShowChannelPairNames();
    views::ShowPairColors();
    model::ShowVbarReadouts();
    setup::ApplyTrigSourceColor();
}

} // namespace mainwindow
