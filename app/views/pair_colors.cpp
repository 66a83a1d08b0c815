/*
 * Copies the captions and text colours of two neighbouring Text17 boxes of the current view into
 * Form2, the left box colouring one group of combos and the right box another. ChPair and WinIdx
 * are read on each call, so both must be set before it.
 */
#include "app/views/pair_colors.h"

#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

namespace views {

namespace {
constexpr int kPairs = 4;
constexpr int kProbes = 4;
} // namespace

void ShowPairColors() {
    setup::Form2& f = setup::Form2Window();
    const int pair = state::Program().channels.ChPair;
    form1* view = model::ViewWindow(state::Program().views.WinIdx);
    if (pair >= 0 && pair < kPairs && view != nullptr) {
        // Pair p takes boxes 2p and 2p + 1, so pair 3 reads Text17[6] and Text17[7].
        const tk::TextBox& left = view->Text17[2 * pair];
        const tk::TextBox& right = view->Text17[2 * pair + 1];
        f.Label3[0].SetCaption(left.Text());
        f.Label3[1].SetCaption(right.Text());
        f.Label9.SetForeColor(left.ForeColor());
        f.Combo8.SetForeColor(left.ForeColor());
        f.Combo2.SetForeColor(left.ForeColor());
        for (int i = 0; i < kProbes; ++i) {
            f.Combo10[i].SetForeColor(left.ForeColor());
        }
        f.Combo11.SetForeColor(left.ForeColor());
        f.Label17.SetForeColor(right.ForeColor());
        f.Combo13.SetForeColor(right.ForeColor());
        f.Combo15.SetForeColor(right.ForeColor());
        for (int i = 0; i < kProbes; ++i) {
            f.Combo16[i].SetForeColor(right.ForeColor());
        }
    }
    // The bar follows ChPair even when the test above fails and the names and colours stay as they
    // were.
    f.HScroll1.SetValue(pair);
}

} // namespace views
