// The rate list, the sample-rate application and the record depth it ends in, on the windows.

#include <string>
#include <vector>

#include "app/routines/model/record_depth.h"
#include "app/routines/model/time_base.h"
#include "app/routines/model/time_div.h"
#include "tests/app/windows_fixture.h"

namespace {

using TimeBase = WindowsTest;

// One-channel mode uses Rate1ch. The list for this model has 13 items, so the stored 20 is out of
// range and must drop to the last index, 12, in the list, the bar and the stored rate alike.
TEST_F(TimeBase, FillRateListLowersTheItemToTheListEnd) {
    p.model.ModelCode = 35; // class A
    p.acquisition.onechannel = 1;
    p.timebase.Rate1ch = 20;
    int clicks = 0;
    std::vector<int> selectionAtClick;
    // Stands in for the list's handler and records the selection it sees, so the test can tell one
    // final selection from intermediate ones made while the list is filled.
    F2().Combo1[0].Click = [&] {
        ++clicks;
        selectionAtClick.push_back(F2().Combo1[0].ListIndex());
        EXPECT_EQ(p.ui.BusyFlag, state::kBusy); // so the list's handler returns at once
    };
    int barChanges = 0;
    Main().VScroll8.Change = [&] {
        ++barChanges;
        EXPECT_EQ(p.ui.BusyFlag, state::kBusy);
    };
    model::FillRateList();
    tk::ComboBox& combo = F2().Combo1[0];
    EXPECT_EQ(combo.ListCount(), 13);
    EXPECT_EQ(combo.List(4), "1GSa(1ns)");
    EXPECT_EQ(p.timebase.Rate1ch, 12);
    EXPECT_EQ(combo.ListIndex(), 12);
    EXPECT_EQ(combo.Text(), "2MSa(500ns)");
    EXPECT_EQ(Main().VScroll8.Max(), 12);
    EXPECT_EQ(Main().VScroll8.Value(), 12);
    EXPECT_EQ(clicks, 1);     // filling selected nothing; only the final selection ran the handler
    EXPECT_EQ(barChanges, 1); // the bar moved from 0 to 12 once
    EXPECT_EQ(selectionAtClick, std::vector<int>{12});
    EXPECT_EQ(p.ui.BusyFlag, state::kBusy); // left raised for the caller
}

// Model 48 has no rate class, so the list ends empty with nothing selected, while the bar's range
// and the stored rate keep their old values; 31 and 8 are set beforehand to make that visible.
TEST_F(TimeBase, FillRateListOfAClasslessModelOffersNothing) {
    Main().VScroll8.SetMax(31);
    p.model.ModelCode = 48;
    p.timebase.Rate = 8;
    model::FillRateList();
    EXPECT_EQ(F2().Combo1[0].ListCount(), 0);
    EXPECT_EQ(F2().Combo1[0].ListIndex(), -1);
    EXPECT_EQ(Main().VScroll8.Max(), 31);
    EXPECT_EQ(p.timebase.Rate, 8);
}

// Each case goes from a list item to the clock and its displayed forms. The period is scaled to a
// fitting unit and the rate is 1000 divided by it: 5e5 ps become 500 ns, giving 2 and "2 Mhz"; 2e9
// ps become 2 ms, giving 500 and "500 Hz".
TEST_F(TimeBase, ApplySampleRatePerClassAndMode) {
    struct Case {
        std::uint8_t code;
        int oneChannel;
        int item;
        bool secondBank;
        int clock;
        int rateIdx;
        double ps;
        double period;
        double rate;
        const char* caption;
    };
    // The two model 35 rows differ just in the second bank flag, which decides whether the caption
    // carries "(rep)". The row with item 60 must give the same results as the one with item 31.
    const Case cases[] = {
        {47, 0, 31, false, 0, 41, 1e12, 1000, 1, "1 Hz"},
        {35, 1, 4, true, 0, 6, 1000, 1, 1000, "1 Ghz"},
        {35, 1, 4, false, 0, 6, 1000, 1, 1000, "1 Ghz(rep)"},
        {46, 1, 4, false, 1, 6, 1000, 1, 1000, "1 Ghz(rep)"},
        {39, 0, 5, false, 1, 8, 2000, 2, 500, "500 Mhz"},
        {44, 0, 6, false, 0, 10, 4000, 4, 250, "250 Mhz"},
        {38, 0, 14, false, 0, 19, 2e6, 2, 500, "500 Khz"},
        {34, 0, 23, false, 0, 33, 2e9, 2, 500, "500 Hz"},
        {47, 0, 60, false, 0, 41, 1e12, 1000, 1, "1 Hz"}, // beyond the list: its last item
        {45, 1, 20, false, 0, 17, 5e5, 500, 2, "2 Mhz"},
    };
    for (const Case& c : cases) {
        // The reset keeps one case from leaking into the next, and the lists are filled after it
        // so that the lookup has its tables.
        state::ResetProgram();
        model::FillDefaultTables(p.rateLists, p.memLists);
        p.model.ModelCode = c.code;
        p.acquisition.onechannel = c.oneChannel;
        (c.oneChannel ? p.timebase.Rate1ch : p.timebase.Rate) = static_cast<std::uint8_t>(c.item);
        // The flag is read from the driver's shadow, so it has to be set before ApplySampleRate
        // builds the caption.
        p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] = c.secondBank ? 1 : 0;
        model::ApplySampleRate();
        const std::string at = std::to_string(c.code) + "/" + std::to_string(c.item);
        EXPECT_EQ(p.timebase.ClockCode, c.clock) << at;
        EXPECT_EQ(p.timebase.RateIdx, c.rateIdx) << at;
        EXPECT_EQ(p.timebase.PeriodPs, c.ps) << at;
        EXPECT_EQ(p.timebase.SmpPeriod, c.period) << at;
        EXPECT_EQ(p.timebase.SmpRate, c.rate) << at;
        EXPECT_EQ(p.timebase.RateCaption, c.caption) << at;
    }
}

// Without a class the stored index is not derived from the list item but used as it stands: index
// 23 gives 1e7 ps, which is 10 microseconds or 100 kHz.
TEST_F(TimeBase, ApplySampleRateWithoutAClassKeepsTheClock) {
    p.model.ModelCode = 48;
    p.timebase.RateIdx = 23;
    p.timebase.ClockCode = 0;
    p.timebase.Rate = 0;
    model::ApplySampleRate();
    EXPECT_EQ(p.timebase.RateIdx, 23);
    EXPECT_EQ(p.timebase.PeriodPs, 1e7);
    EXPECT_EQ(p.timebase.RateCaption, "100 Khz");

    // The period from the first call must survive, which shows that an index without a clock row
    // leaves the earlier result in place.
    p.timebase.RateIdx = 20; // no clock row: nothing is set
    model::ApplySampleRate();
    EXPECT_EQ(p.timebase.PeriodPs, 1e7);
}

// The chain from a rate change to the views: ApplySampleRate runs ApplyBufDepth, which fits
// every open view's cursors and bars and ends in the cursor readouts.
TEST_F(TimeBase, RateChangeReachesTheViewsThroughTheRecordDepth) {
    p.model.ModelCode = 50;
    p.acquisition.onechannel = 1;
    p.acquisition.Depth = 9;
    p.acquisition.DelayScale = 1024;
    p.acquisition.DelayBase = 60;
    p.timebase.Rate1ch = 7;
    auto& cursor = p.cursors.Cursor[0];
    // The order is cursor A, cursor B, cursor T and screen start, followed by the other places;
    // the readouts below must come out as the first three.
    cursor = {80, 560, 320, 0, 10, 242, 0, 8000, 13};
    // The view's cursor bar stores its value back, as its change handler does.
    std::vector<int> storedA;
    View(0).HScroll3.Change = [&] {
        cursor[state::kCursorA] = View(0).HScroll3.Value();
        storedA.push_back(View(0).HScroll3.Value());
    };
    // The range is widened first because the bar's new minimum, 626688, is far up and needs a
    // maximum above it.
    View(0).HScroll7.SetMax(16777216);

    // The memory list must be filled before the rate is applied, since ApplyBufDepth takes the
    // depth from the list's selection. Depth 9 selects item 3, that is, the depth code less 6.
    model::FillMemoryList();
    EXPECT_EQ(F2().Combo3[0].List(3), "8 mega");
    EXPECT_EQ(F2().Combo3[0].ListIndex(), 3);
    // Filling the list leaves the busy flag raised, so it is lowered here to let the rate change
    // run as in normal use.
    p.ui.BusyFlag = 0;
    model::ApplySampleRate();

    EXPECT_EQ(p.timebase.RateIdx, 12);
    EXPECT_EQ(p.acquisition.RecLen, 8388608);
    EXPECT_EQ(p.acquisition.FftLen, 131072);
    EXPECT_EQ(p.acquisition.MemSel, 14);
    EXPECT_EQ(p.acquisition.DepthStep, 512);
    EXPECT_EQ(p.acquisition.Depth, 9);
    EXPECT_EQ(p.acquisition.BlockLen, 1024);
    views::form1& v0 = View(0);
    for (tk::ScrollBar* bar : {&v0.HScroll1, &v0.HScroll3, &v0.HScroll5, &v0.HScroll6}) {
        // The bars stop 33 samples short of the record's end; the short record of 1024 samples
        // accordingly gives 991 in the next test.
        EXPECT_EQ(bar->Max(), 8388608 - 33);
        EXPECT_EQ(bar->LargeChange(), 4096);
    }
    EXPECT_EQ(v0.HScroll7.LargeChange(), 20480);
    EXPECT_EQ(v0.HScroll7.Min(), (512 + 100) * 1024);
    EXPECT_EQ(v0.HScroll3.Value(), 80);
    EXPECT_EQ(v0.HScroll5.Value(), 560);
    EXPECT_EQ(v0.HScroll6.Value(), 320);
    EXPECT_EQ(v0.Label6.Caption(), "80");
    EXPECT_EQ(v0.Label7.Caption(), "560");
    EXPECT_EQ(v0.Label8.Caption(), "320");
    EXPECT_EQ(storedA, std::vector<int>{80}); // the nested handler ran once, with the new value
    EXPECT_EQ(View(1).HScroll3.Max(), 20000); // a closed view keeps its designed range
    EXPECT_EQ(p.views.WinIdx, 0);
}

TEST_F(TimeBase, ShortRecordFitsTheCursors) {
    p.model.ModelCode = 47;
    p.acquisition.Depth = 6; // the first depth step, 1024 samples
    p.views.WinIdx = 1;
    auto& cursor = p.cursors.Cursor[0];
    // Values on either side of the limit: 1025 lies beyond the 1024 samples and is sent back to
    // its start place, while 1024 equals the length and is only held at the bars' end.
    cursor = {1025, 90, 1024, 2000, 10, 242, 0, 0, 13};
    model::FillMemoryList();
    model::ApplyBufDepth();
    EXPECT_EQ(p.acquisition.RecLen, 1024);
    EXPECT_EQ(View(0).HScroll1.Max(), 991);
    EXPECT_EQ(cursor[state::kCursorA], 30);    // beyond the record: back to its start place
    EXPECT_EQ(cursor[state::kCursorB], 90);    // inside: kept
    EXPECT_EQ(cursor[state::kCursorT], 991);   // at the record's end: held at the bars' end
    EXPECT_EQ(cursor[state::kScreenStart], 0); // beyond: back to 0
    EXPECT_EQ(View(0).HScroll6.Value(), 991);
    EXPECT_EQ(View(0).Label6.Caption(), "30");
    EXPECT_EQ(p.views.WinIdx, 1); // restored
}

// With tridelay set, Label8 shows the trigger delay instead of cursor T. Both expected texts equal
// minus half the scale less the base: 256 + 28 gives "-284" and 512 + 60 gives "-572".
TEST_F(TimeBase, TriggerDelayReadoutFollowsViewZero) {
    struct Case {
        int oneChannel;
        int scale;
        int base;
        const char* label;
    };
    const Case cases[] = {{0, 512, 28, "-284"}, {1, 1024, 60, "-572"}};
    for (const Case& c : cases) {
        p.model.ModelCode = 47;
        p.acquisition.Depth = 7;
        p.acquisition.onechannel = c.oneChannel;
        p.acquisition.tridelay = 1;
        p.acquisition.DelayScale = c.scale;
        p.acquisition.DelayBase = c.base;
        // The maximum is raised before the delay is applied so that the bar can hold 16777216
        // without being cut back.
        View(0).HScroll7.SetMax(16777216);
        p.cursors.Cursor[0][state::kTrigDelay] = 16777216;
        model::FillMemoryList();
        model::ApplyBufDepth();
        EXPECT_EQ(View(0).Label8.Caption(), c.label);
        EXPECT_EQ(View(0).HScroll7.Value(), 16777216);
        // The minimum grows with the scale: (16 + 100) * 512 is 59392 in the first case and 118784
        // in the second.
        EXPECT_EQ(View(0).HScroll7.Min(), (16 + 100) * c.scale);
    }
}

// Depth codes 6 to 9 map to items 0 to 3, so 12 selects nothing. The 777 is a value no depth would
// produce, which makes an unwanted update easy to see.
TEST_F(TimeBase, NoDepthSelectedChangesNothing) {
    p.model.ModelCode = 47;
    p.acquisition.Depth = 12; // not a depth code: the list selects nothing
    p.acquisition.RecLen = 8192;
    p.acquisition.FftLen = 777;
    model::FillMemoryList();
    EXPECT_EQ(F2().Combo3[0].ListIndex(), -1);
    model::ApplyBufDepth();
    EXPECT_EQ(p.acquisition.RecLen, 8192);
    EXPECT_EQ(p.acquisition.FftLen, 777);
}

// item3 is the text of the fourth item, whichever item is selected. The record length cannot be
// read off the text: model 48 shows "4 mega" for depth 9 but ends with 262144 samples.
TEST_F(TimeBase, MemoryListOfModelAndMode) {
    struct Case {
        std::uint8_t code;
        int oneChannel;
        int depth;
        const char* item3;
        int recLen;
    };
    const Case cases[] = {{38, 0, 9, "512k", 524288},
                          {48, 0, 9, "4 mega", 262144},
                          {39, 1, 9, "1 mega", 1048576},
                          {49, 0, 8, "1 mega", 131072}};
    for (const Case& c : cases) {
        p.model.ModelCode = c.code;
        p.acquisition.onechannel = c.oneChannel;
        p.acquisition.Depth = static_cast<std::uint8_t>(c.depth);
        model::FillMemoryList();
        EXPECT_EQ(F2().Combo3[0].ListCount(), 4);
        EXPECT_EQ(F2().Combo3[0].List(3), c.item3) << int(c.code);
        EXPECT_EQ(F2().Combo3[0].ListIndex(), c.depth - 6);
        EXPECT_EQ(p.ui.BusyFlag, state::kBusy);
        model::ApplyBufDepth();
        EXPECT_EQ(p.acquisition.RecLen, c.recLen) << int(c.code);
    }
}

// At 50000 samples per division and 1e6 ps per sample a division lasts 5e10 ps, or 50 ms, hence
// "50.mS". A division is 50 pixels wide, which gives 1000 samples per pixel.
TEST_F(TimeBase, ZoomAndTimeDivOfOpenViews) {
    p.timebase.PeriodPs = 1e6; // index 18
    View(0).Combo2.SetListIndex(14);
    p.views.WinIdx = 0;
    model::SetZoomFactor();
    EXPECT_EQ(p.views.Zoom[0], 14);
    EXPECT_EQ(p.views.SaPerDiv[0], 50000);
    EXPECT_EQ(p.views.SaPerPixel[0], 1000);

    View(1).Label27.SetCaption("old");
    // A value that would yield a valid caption is given to the closed view, so the old text stays
    // because the view is skipped and not for want of a scale.
    p.views.SaPerDiv[1] = 1;
    p.views.WinIdx = 1;
    model::SetTimeDivCaptions();
    EXPECT_EQ(View(0).Label27.Caption(), "50.mS");
    EXPECT_EQ(p.views.TimeDivText[0], "50.mS/div");
    EXPECT_EQ(View(1).Label27.Caption(), "old"); // closed
    EXPECT_EQ(p.timebase.TimeDiv, 5e10);
    EXPECT_EQ(p.views.WinIdx, 1);
}

// With no selection the stored factor 7 is kept, but the scale is still set to 50 samples per
// division, which is one sample per pixel.
TEST_F(TimeBase, ZoomWithoutALadderStep) {
    p.views.WinIdx = 0;
    p.views.Zoom[0] = 7;
    model::SetZoomFactor();        // no selection in the zoom list
    EXPECT_EQ(p.views.Zoom[0], 7); // only ladder steps are stored
    EXPECT_EQ(p.views.SaPerDiv[0], 50);
    EXPECT_EQ(p.views.SaPerPixel[0], 1);

    p.views.WinIdx = 12; // no such view: nothing happens
    model::SetZoomFactor();
}

// When no unit on the ladder fits the time per division, both the label and the stored text keep
// what they had; neither is blanked.
TEST_F(TimeBase, TimeDivKeepsItsTextBeyondTheLadder) {
    View(0).Label27.SetCaption("kept");
    p.views.TimeDivText[0] = "kept/div";
    p.timebase.PeriodPs = 1e14;
    p.views.SaPerDiv[0] = 50000; // 5e18 ps per division
    model::SetTimeDivCaptions();
    EXPECT_EQ(View(0).Label27.Caption(), "kept");
    EXPECT_EQ(p.views.TimeDivText[0], "kept/div");
}

} // namespace
