// The analysis tools reached through the main window's menu items and the views' painting.
#include <gtest/gtest.h>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_xy.h"

namespace {

// Drives the main window by clicking its items and reads back both the marks and the program's
// records. The state and the windows are global, so SetUp resets the one and TearDown destroys the
// other; without that, marks and open windows would carry over into the next test.
class ToolMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        p.model.ModelCode = 40;
        p.model.AnalogCount = 4;
        p.acquisition.Depth = 7;
        p.acquisition.RecLen = 16384;
        p.acquisition.FftLen = 16384;
        // Model code 40 goes to the geometry and to the buffers as well as to ModelCode above, so
        // a change of model has to be made in all three places.
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(40, 1), 40);
    }
    void TearDown() override {
        mainwindow::DestroyWindows();
    }
    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
};

// The two items are alternatives: choosing [0] takes the mark from [1] without a second click on
// [1]. Unloading the window has to undo the menu's side too, the mark as well as FftOn.
TEST_F(ToolMenus, FftItemsCheckTheirModeAndClosingUnchecksBoth) {
    Main().mnuFFTopt[1].Click();
    EXPECT_TRUE(Main().mnuFFTopt[1].Checked());
    EXPECT_FALSE(Main().mnuFFTopt[0].Checked());
    EXPECT_EQ(state::Program().fft.FftSweep, 1);
    Main().mnuFFTopt[0].Click();
    EXPECT_TRUE(Main().mnuFFTopt[0].Checked());
    EXPECT_FALSE(Main().mnuFFTopt[1].Checked());
    tools::FftWindow().Unload();
    EXPECT_FALSE(Main().mnuFFTopt[0].Checked());
    EXPECT_EQ(state::Program().fft.FftOn, 0);
}

TEST_F(ToolMenus, MeasureBoxAndXyPlotToggleWithTheirItems) {
    Main().mnuMeasure.Click();
    EXPECT_TRUE(Main().mnuMeasure.Checked());
    // Asserted rather than expected, because the next line follows the pointer.
    ASSERT_NE(tools::MeasureWindowIfLoaded(), nullptr);
    EXPECT_TRUE(tools::MeasureWindowIfLoaded()->Visible());
    tools::MeasureWindow().Unload(); // closed by the user: only "&Measure Box" loses its mark
    EXPECT_FALSE(Main().mnuMeasure.Checked());

    Main().mnuXYplot.Click();
    EXPECT_TRUE(Main().mnuXYplot.Checked());
    EXPECT_TRUE(tools::XyWindow().Visible());
    Main().mnuXYplot.Click(); // choosing it twice closes the window
    EXPECT_FALSE(Main().mnuXYplot.Checked());
}

// The counter and jitter records store on as -1 and off as 0, while the ppm choice is stored as
// the item's index.
TEST_F(ToolMenus, CounterJitterAndPpmItemsKeepTheirMarksAndRecords) {
    auto& p = state::Program();
    Main().mnuCount[2].Click();
    EXPECT_TRUE(Main().mnuCount[2].Checked());
    EXPECT_EQ(p.counter.CountOn[2], -1);
    Main().mnuCountppm[10].Click();
    EXPECT_TRUE(Main().mnuCountppm[10].Checked());
    EXPECT_EQ(p.counter.PpmIdx, 10);
    // Nothing is switched off between the clicks, so the second one has to clear the first item's
    // mark and record.
    Main().mnuPjitter[0].Click();
    Main().mnuPjitter[1].Click();
    EXPECT_FALSE(Main().mnuPjitter[0].Checked());
    EXPECT_TRUE(Main().mnuPjitter[1].Checked());
    EXPECT_EQ(p.measure.JitterOn[0], 0);
    EXPECT_EQ(p.measure.JitterOn[1], -1);
}

} // namespace
