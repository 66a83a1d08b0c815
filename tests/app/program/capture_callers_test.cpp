// The capture loop through the controls that drive it in the running program, against the
// simulated boards: "Data1-10 to timing by &auto" routes pass after pass into data slots 0, 1,
// 2, ... and "stop" starts the routing again at 0; "&Filter" smooths each new capture once; the
// hardware-debug test mode rearranges the captured rows after the read-back; a capture drops
// the views' row summaries of the slot it wrote and of no other.
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/acquisition/test_mode_swap.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/open_views.h"
#include "app/routines/views/central_redraw.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"
#include "app/views/row_summaries.h"
#include "render/api/measure.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

constexpr int kAnalogRows = 4;
constexpr std::uint8_t kBlank = 0;
constexpr std::uint8_t kLevel = 120;
constexpr std::uint8_t kZigLow = 96, kZigHigh = 160;
constexpr int kWidestListedZoom = 14; // 1000 samples a pixel: the views read row summaries

class CaptureCallers : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartWithTheSimulatedBoards();
        ASSERT_EQ(p.views.WinLast, kFourViews);
    }

    // Every arm loads the board's four records with `row`.
    void BoardRecords(std::function<std::vector<std::uint8_t>(std::int32_t length)> row) {
        scope_->SetOnArm([this, row](sim::DsoBoard& b) {
            const std::int32_t n = p.acquisition.RecLen;
            const std::vector<std::uint8_t> r = row(n);
            for (int k = 0; k < kAnalogRows; ++k) {
                b.LoadRecord({p.timebase.RateIdx, false, n}, k, r);
            }
        });
    }

    void ChooseMode(std::uint8_t mode) {
        setup::Form2Window().Combo4.SetListIndex(mode);
        ASSERT_EQ(p.acquisition.Capture, mode);
    }

    // "go" on the toolbar; the run ends by itself (Single) or by "stop" after `passes` passes.
    void Capture(int passes) {
        stopAfterPasses_ = passes;
        Main().Text22.SetText("");
        PressKey(acquisition::kKeyGo);
        RunEventsUntil([this] { return PassesShown() >= 1 && !CaptureRunning(); });
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }

    std::uint8_t* Row(int row, int slot) { return state::RowAddress(p.data, row, slot); }
    std::vector<std::uint8_t> RowCopy(int row, int slot) {
        const std::uint8_t* r = Row(row, slot);
        return {r, r + p.data.geometry.SamplesPerRow()};
    }
    void BlankSlots() {
        for (int s = 0; s <= p.views.WinLast; ++s) {
            std::fill_n(Row(state::kRowAnalogA1, s), p.acquisition.RecLen, kBlank);
        }
    }
    // The slots whose A1 row holds a capture.
    std::vector<int> FilledSlots() {
        std::vector<int> filled;
        for (int s = 0; s <= p.views.WinLast; ++s) {
            const std::uint8_t* r = Row(state::kRowAnalogA1, s);
            if (std::count(r, r + p.acquisition.RecLen, kBlank) < p.acquisition.RecLen) {
                filled.push_back(s);
            }
        }
        return filled;
    }

};

std::vector<std::uint8_t> Level(std::int32_t n) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(n), kLevel);
}

std::vector<std::uint8_t> Zigzag(std::int32_t n) {
    std::vector<std::uint8_t> r(static_cast<std::size_t>(n));
    for (std::size_t j = 0; j < r.size(); ++j) {
        r[j] = (j / 3) % 2 == 0 ? kZigLow : kZigHigh;
    }
    return r;
}

// One "go" in Single mode is one pass; with four views the rotation fills slots 1, 2, 3, 0 after
// the counter's first value 0, and "stop" starts it again.
TEST_F(CaptureCallers, AutomaticRoutingFillsTheSlotsPassByPassAndStopStartsAgainAtZero) {
    BoardRecords(Level);
    Main().data2timingbyauto.Action()->trigger();
    ASSERT_TRUE(Main().data2timingbyauto.Checked());
    ChooseMode(acquisition::kModeSingle);
    EXPECT_EQ(p.data.AutoSlot, 0);
    for (const int slot : {1, 2, 3, 0, 1}) {
        BlankSlots();
        Capture(1);
        EXPECT_EQ(FilledSlots(), std::vector<int>{slot});
        EXPECT_EQ(p.data.AutoSlot, slot);
    }
    PressKey(acquisition::kKeyStop);
    EXPECT_EQ(p.data.AutoSlot, 0) << "\"stop\" starts the rotation again";
    BlankSlots();
    Capture(1);
    EXPECT_EQ(FilledSlots(), std::vector<int>{1});

    // Without the routing the capture stays in the current view's slot.
    Main().data2timingbyauto.Action()->trigger();
    ASSERT_FALSE(Main().data2timingbyauto.Checked());
    BlankSlots();
    Capture(1);
    EXPECT_EQ(FilledSlots(), std::vector<int>{p.data.DataSlot[static_cast<std::size_t>(p.views.WinIdx)]});
}

TEST_F(CaptureCallers, FilterSmoothsTheNewCaptureOnce) {
    BoardRecords(Zigzag);
    ChooseMode(acquisition::kModeSingle);
    Capture(1);
    const int slot = p.data.DataSlot[0];
    std::array<std::vector<std::uint8_t>, kAnalogRows> raw;
    for (int k = 0; k < kAnalogRows; ++k) {
        raw[static_cast<std::size_t>(k)] = RowCopy(state::kRowAnalogA1 + k, slot);
    }

    // The smoothing the capture must apply: the library's, once, to the raw record.
    auto once = raw;
    const auto filter = [this](std::array<std::vector<std::uint8_t>, kAnalogRows>& rows) {
        outr5::Filter(rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(),
                      p.acquisition.RecLen, p.model.ModelCode,
                      static_cast<std::int32_t>(p.data.geometry.SamplesPerRow()));
    };
    filter(once);
    auto twice = once;
    filter(twice);
    ASSERT_NE(once[0], raw[0]) << "the record must be one the smoothing changes";
    ASSERT_NE(twice[0], once[0]);

    Main().interpolatefilter.Action()->trigger();
    ASSERT_TRUE(Main().interpolatefilter.Checked());
    Capture(1);
    for (int k = 0; k < kAnalogRows; ++k) {
        const auto at = static_cast<std::size_t>(k);
        EXPECT_EQ(RowCopy(state::kRowAnalogA1 + k, slot), once[at]) << "row A" << k + 1;
    }
}

TEST_F(CaptureCallers, TheHardwareDebugTestModeRearrangesTheCapturedRows) {
    BoardRecords(Zigzag);
    ChooseMode(acquisition::kModeSingle);
    Capture(1);
    const int slot = p.data.DataSlot[0];
    const int rows = state::kRowAnalogA1 + kAnalogRows;
    std::vector<std::vector<std::uint8_t>> raw;
    for (int r = 0; r < rows; ++r) {
        raw.push_back(RowCopy(r, slot));
    }

    // The access code typed into the hardware-debug window, the even-phase test chosen.
    mainwindow::testhardware& w = mainwindow::HardwareDebugWindow();
    w.Show();
    QLineEdit* code = w.Text1.Edit();
    code->selectAll();
    QTest::keyClicks(code, state::kTestAccessCode);
    ASSERT_TRUE(state::TestCodeAccepted(p.hardwareTest.TestCodeText));
    w.Combo1.SetListIndex(acquisition::kTestEvenPhase);
    ASSERT_EQ(p.hardwareTest.TestMode, acquisition::kTestEvenPhase);

    // What the test makes of this capture: the swap run on it, then the capture put back.
    acquisition::ApplyTestModeSwap(p.data, p.hardwareTest, p.driver.DsoShadow, slot);
    std::vector<std::vector<std::uint8_t>> expected;
    for (int r = 0; r < rows; ++r) {
        expected.push_back(RowCopy(r, slot));
        std::copy(raw[static_cast<std::size_t>(r)].begin(), raw[static_cast<std::size_t>(r)].end(),
                  Row(r, slot));
    }
    ASSERT_NE(expected, raw) << "the record must be one the test mode changes";

    Capture(1);
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(RowCopy(r, slot), expected[static_cast<std::size_t>(r)]) << "row " << r;
    }
}

// Four views, each over a slot of its own, at a step that reads row summaries: a capture into
// one slot makes the views' next refreshes summarize that slot's rows again and leaves the
// summaries of the slots it did not write as they were (slot 0's logic rows, which arming the
// analyzer hands to its driver, aside); the view of the new capture shows from its new
// summaries what it shows from the samples themselves.
TEST_F(CaptureCallers, ACaptureRebuildsTheRowSummariesOfItsSlotAlone) {
    BoardRecords(Zigzag);
    Main().data2timingbyauto.Action()->trigger();
    ChooseMode(acquisition::kModeSingle);
    for (int v = 0; v <= p.views.WinLast; ++v) {
        if (!Main().munTiming[v].Checked()) {
            Main().munTiming[v].Action()->trigger(); // the view opened from the Timing menu
        }
        ASSERT_NE(model::ViewWindow(v), nullptr);
        model::ViewWindow(v)->Combo2.SetListIndex(kWidestListedZoom);
        ASSERT_EQ(p.views.Zoom[static_cast<std::size_t>(v)], kWidestListedZoom);
    }
    const auto summarized = [this] {
        std::vector<std::int64_t> blocks;
        for (int s = 0; s <= p.views.WinLast; ++s) {
            blocks.push_back(views::SummarizedBlocks(s));
        }
        return blocks;
    };
    // The view that shows `slot`, painted again.
    const auto refreshedPicture = [this](int slot) {
        views::RefreshAllViews();
        for (int v = 0; v <= p.views.WinLast; ++v) {
            if (p.data.DataSlot[static_cast<std::size_t>(v)] == slot) {
                return model::ViewWindow(v)->Picture1.Snapshot();
            }
        }
        ADD_FAILURE() << "no view shows slot " << slot;
        return QImage();
    };
    refreshedPicture(0);
    refreshedPicture(0); // every slot's rows summarized
    const std::vector<std::int64_t> before = summarized();
    ASSERT_GT(before[1], 0);

    Capture(1); // into slot 1, the first of the rotation
    ASSERT_EQ(p.data.AutoSlot, 1);
    const QImage fromSummaries = refreshedPicture(1);
    const std::vector<std::int64_t> after = summarized();
    EXPECT_GT(after[1], before[1]) << "the captured slot's rows summarized again";
    EXPECT_EQ(after[2], before[2]) << "the summaries of a slot left alone kept";
    EXPECT_EQ(after[3], before[3]) << "the summaries of a slot left alone kept";

    // The same samples handed out for writing again: the next painting reads them one by one.
    for (int r = 0; r <= p.data.geometry.lastRow; ++r) {
        Row(r, 1);
    }
    EXPECT_TRUE(refreshedPicture(1) == fromSummaries);

    // The captured analog rows blanked: the next paintings, from the samples and then from the
    // summaries, show the blank rows.
    for (int k = 0; k < kAnalogRows; ++k) {
        std::fill_n(Row(state::kRowAnalogA1 + k, 1), p.data.geometry.SamplesPerRow(), kBlank);
    }
    const QImage blanked = refreshedPicture(1);
    EXPECT_FALSE(blanked == fromSummaries);
    EXPECT_TRUE(refreshedPicture(1) == blanked);
}

} // namespace
} // namespace program_test
