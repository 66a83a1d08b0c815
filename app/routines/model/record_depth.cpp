/*
 * Fills the memory-depth list and carries the chosen step into the acquisition settings and the
 * open timing views. ApplyBufDepth reads the selected item, has DepthParamsFor turn it into
 * lengths and codes, stores these, and then lets ApplyDepthToView refit each view's cursors and
 * scroll bars. The list selection is therefore the input: FillMemoryList has to set it from the
 * stored depth before ApplyBufDepth can act on that depth.
 */
#include "app/routines/model/record_depth.h"

#include <algorithm>
#include <string>

#include "app/mainwindow/open_views.h"
#include "app/model/cursor_fit.h"
#include "app/model/memory_lists.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"

namespace model {

namespace {

void ApplyDepthToView(int v, views::form1& view, const DepthParams& d) {
    state::ProgramState& p = state::Program();
    const state::AcquisitionSettings& acq = p.acquisition;
    auto& cursor = p.cursors.Cursor[static_cast<std::size_t>(v)];
    const auto& view0 = p.cursors.Cursor[0];
    // The cursors are fitted to the new record length first, because the captions and bar values
    // below are taken from them. The bars likewise get their new range before their values.
    FitCursors(cursor, acq.RecLen);
    for (tk::ScrollBar* bar : {&view.HScroll1, &view.HScroll3, &view.HScroll5, &view.HScroll6}) {
        bar->SetMax(acq.RecLen - kBarTail);
        bar->SetLargeChange(d.page);
    }
    view.HScroll7.SetLargeChange(d.delayPage);
    // With DepthStep 2 and DelayScale 10 the lower end is 1020.
    view.HScroll7.SetMin((acq.DepthStep + 100) * acq.DelayScale);
    view.Label6.SetCaption(std::to_string(cursor[state::kCursorA]));
    view.Label7.SetCaption(std::to_string(cursor[state::kCursorB]));
    // The trigger readout follows view 0, whose trigger cursors the views share.
    if (acq.tridelay != 0) {
        // Example: Max 5000, delay cursor 3000, DelayScale 10 and DelayBase 7 give 5000 - 3000 +
        // (5 + 7) = 2012, shown as "-2012". The cast makes the subtraction run in 64 bits.
        const std::int64_t delay = static_cast<std::int64_t>(view.HScroll7.Max()) -
                                   view0[state::kTrigDelay] + (acq.DelayScale / 2 + acq.DelayBase);
        view.Label8.SetCaption("-" + std::to_string(delay));
        view.HScroll7.SetValue(view0[state::kTrigDelay]);
    } else {
        view.Label8.SetCaption(std::to_string(view0[state::kCursorT]));
        view.HScroll6.SetValue(view0[state::kCursorT]);
    }
    view.HScroll3.SetValue(cursor[state::kCursorA]);
    view.HScroll5.SetValue(cursor[state::kCursorB]);
    view.HScroll6.SetValue(cursor[state::kCursorT]);
    view.HScroll1.SetValue(cursor[state::kScreenStart]);
}

} // namespace

void FillMemoryList() {
    state::ProgramState& p = state::Program();
    tk::ComboBox& combo = setup::Form2Window().Combo3[0];
    combo.Clear();
    const bool one = p.acquisition.onechannel != 0;
    const auto base = static_cast<std::size_t>(MemListOf(0, one));
    // MemListCount holds the last index and not the number of items, hence `<=`: a count of 3 adds
    // four items.
    for (int i = 0; i <= p.memLists.MemListCount[base]; ++i) {
        combo.AddItem(std::string(p.memLists.MemListText[base][static_cast<std::size_t>(i)]));
    }
    const auto own = static_cast<std::size_t>(MemListOf(p.model.ModelCode, one));
    // The list for model code 0 is laid down first, and the model's own texts then replace it
    // position by position. Items past the end of the own list keep the base text.
    if (own != base) {
        for (int i = 0; i <= p.memLists.MemListCount[own]; ++i) {
            combo.SetList(i, std::string(p.memLists.MemListText[own][static_cast<std::size_t>(i)]));
        }
    }
    // Raised before the selection, so a handler that tests the flag can tell this change from a
    // user's choice.
    p.ui.BusyFlag = state::kBusy;
    // A depth code outside 6..9 (from a settings file) selects nothing.
    combo.SetListIndex(p.acquisition.Depth - kFirstDepthCode);
}

void ApplyBufDepth() {
    const int step = setup::Form2Window().Combo3[0].ListIndex();
    if (step < 0) {
        return;
    }
    state::ProgramState& p = state::Program();
    const DepthParams d = DepthParamsFor(step, p.model.ModelCode, p.acquisition.onechannel == 1);
    state::AcquisitionSettings& acq = p.acquisition;
    acq.BlockLen = kBlockLen;
    acq.RecLen = d.RecLen;
    acq.Depth = d.Depth;
    acq.DepthStep = d.DepthStep;
    acq.MemSel = d.MemSel;
    acq.FftLen = d.FftLen;
    // The fields above must be stored first: ApplyDepthToView reads RecLen and DepthStep from the
    // settings and takes only the page sizes from `d`.
    ForEachOpenView([&](int v, views::form1& view) { ApplyDepthToView(v, view, d); });
    views::RefreshCursorReadouts();
}

} // namespace model
