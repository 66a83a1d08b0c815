/*
 * Takes the stored rate item into the time base and fills the two controls that show it, the
 * Parameters window's list and the main window's bar. ApplySampleRate goes from item to clock code
 * and rate index, from that index to a clock row, and ends by reapplying the record depth.
 * One-channel mode has its own stored item, Rate1ch, and both functions choose between the two in
 * the same way.
 */
#include "app/routines/model/time_base.h"

#include <algorithm>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/model_table.h"
#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/model/record_depth.h"
#include "app/setup/form2.h"

namespace model {

namespace {

bool OneChannel() {
    return state::Program().acquisition.onechannel == 1;
}

bool SecondBank() {
    return state::Program().driver.DsoShadow[dsow3::shadow::kSecondBankFlag] == 1;
}

} // namespace

void ApplySampleRate() {
    state::ProgramState& p = state::Program();
    const bool one = OneChannel();
    if (const auto list = RateListOf(p.model.ModelCode, one)) {
        const auto k = static_cast<std::size_t>(*list);
        // A stored item beyond the list (a settings file's) is read as the list's last item.
        const int item =
            std::min<int>(one ? p.timebase.Rate1ch : p.timebase.Rate, p.rateLists.RateListCount[k]);
        // RateListCount is the last valid index, so a stored item 12 with a count of 9 reads entry
        // 9. The stored item itself stays 12 here; FillRateList is what lowers it.
        p.timebase.ClockCode = p.rateLists.RateListClock[k][static_cast<std::size_t>(item)];
        p.timebase.RateIdx = p.rateLists.RateListIdx[k][static_cast<std::size_t>(item)];
    }
    // Must follow the block above, which sets RateIdx. Without a matching row the period, rate and
    // caption keep their previous values.
    if (const auto row = FindClockRow(p.timebase.RateIdx, one, SecondBank())) {
        p.timebase.PeriodPs = row->periodPs;
        p.timebase.SmpPeriod = row->smpPeriod;
        p.timebase.SmpRate = row->smpRate;
        p.timebase.RateCaption = std::string(row->caption);
    }
    ApplyBufDepth();
}

void FillRateList() {
    state::ProgramState& p = state::Program();
    p.ui.BusyFlag = state::kBusy;
    tk::ComboBox& combo = setup::Form2Window().Combo1[0];
    tk::ScrollBar& bar = mainwindow::MainWindow().VScroll8;
    combo.Clear();
    const bool one = OneChannel();
    if (const auto list = RateListOf(p.model.ModelCode, one)) {
        const auto k = static_cast<std::size_t>(*list);
        const int count = p.rateLists.RateListCount[k];
        // The bar's maximum is the last list index, so bar values and list positions are the same
        // numbers.
        bar.SetMax(count);
        for (int i = 0; i <= count; ++i) {
            combo.AddItem(std::string(p.rateLists.RateListText[k][static_cast<std::size_t>(i)]));
        }
    }
    // A reference, so the lowering below changes the stored setting itself. The max with 0 keeps a
    // negative bar end from wrapping to a large value in the 8-bit item.
    std::uint8_t& item = one ? p.timebase.Rate1ch : p.timebase.Rate;
    if (bar.Max() < item) {
        item = static_cast<std::uint8_t>(std::max(bar.Max(), 0));
    }
    // With a classless model the list is empty: nothing is selected and the bar keeps its value.
    combo.SetListIndex(item);
    bar.SetValue(item);
}

} // namespace model
