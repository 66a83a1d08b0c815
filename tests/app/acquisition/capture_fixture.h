// A whole copy of the program around the capture loop: a four-channel instrument on the
// simulated oscilloscope board (optionally with the logic-analyzer boards), found by the
// libraries' own detection, two timing views painting through the drawing library, the toolbar
// keys on the main window, and an instance block of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/acquisition/capture_buffers.h"
#include "app/acquisition/instance_block.h"
#include "app/acquisition/instance_block_layout.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/acquisition/capture_loop.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/acquisition/toolbar_keys.h"
#include "app/routines/mainwindow/windows.h"
#include "app/views/form1.h"
#include "dsodriver/api/dsow3.h"
#include "dsodriver/device_ids.h"
#include "ladriver/api/laj818.h"
#include "ladriver/usb_id_table.h"
#include "platform/clock.h"
#include "platform/usb_device.h"
#include "tests/sim/dso_board.h"
#include "tests/sim/la_board.h"
#include "tests/sim/sim_bridge.h"

namespace capture_test {

inline constexpr std::uint8_t kModel = 35;         // four channels, family A
inline constexpr std::uint8_t kRealTimeRate = 12;  // a real-time sample clock of the model
inline constexpr std::uint8_t kEquivalentRate = 6; // merged from 20 equivalent-time passes
inline constexpr std::int32_t kRecLen = 4096;
inline constexpr std::array<std::uint8_t, 4> kLevels{60, 90, 170, 200}; // A1..A4 rows
inline constexpr std::uint8_t kSentinel = 5; // below every level and wave the board serves
inline constexpr std::uint32_t kA1Color = 0x0000FF;
inline constexpr int kEdge = 40; // samples at each end that the read-back's smoothing shapes

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        blockName_ = BlockName();
        block_ = std::make_unique<acquisition::SharedInstanceBlock>(blockName_);
        ASSERT_TRUE(block_->Open());
        block_->ClaimInstanceSlot();
        acquisition::ReplaceInstanceBlock(block_.get());
        Main().Text21.Change = [this] {
            statuses.push_back(Main().Text21.Text());
            if (onStatus) {
                onStatus(Main().Text21.Text());
            }
        };
    }

    void TearDown() override {
        Main().Text21.Change = nullptr;
        p.views.Wins = {};
        views_.clear();
        mainwindow::DestroyWindows();
        acquisition::ReplaceInstanceBlock(nullptr);
        block_.reset();
        shm_unlink(("/" + blockName_ + "." + std::to_string(geteuid())).c_str());
        unlink(acquisition::BlockLocks::PrivateFilePath(blockName_).c_str());
        platform::usb::DetachSimulatedDevices();
        state::ResetProgram();
    }

    static std::string BlockName() {
        static int number = 0;
        return "dsoMemMapCapture." + std::to_string(getpid()) + "." + std::to_string(number++);
    }

    // The oscilloscope board, and with `logicAnalyzer` the analyzer's boards with the
    // expansion, detected by the libraries; then the program's records for that instrument.
    void AttachInstrument(bool logicAnalyzer = false) {
        board = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(kModel));
        if (wrapBridge) {
            bridge = std::make_shared<sim::SimBridge>(dsow3::kBoardIds[0].vendor,
                                                      dsow3::kBoardIds[0].product);
            bridge->SetBoard(board);
            platform::usb::AttachSimulatedDevice(0, wrapBridge(bridge));
        } else {
            bridge = sim::AttachDsoBoard(board);
        }
        state::DriverParams& d = p.driver;
        d.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        dsow3::FindHardware1(d.FoundModel.data(), d.DsoState, d.DsoShadow, 2);
        ASSERT_EQ(d.FoundModel[0], kModel);
        p.model.HardwareFound = kModel;
        if (logicAnalyzer) {
            la = std::make_shared<sim::LaBoard>();
            la->SetSlot(0, {laj818::kKind256K, 0, true});
            la->SetExpansion(sim::LaSlotBoard{laj818::kKind256K, 1, false});
            laBridge = sim::AttachBridge(1, laj818::kDetectionIds[0].vendor,
                                         laj818::kDetectionIds[0].product);
            laBridge->SetBoard(la);
            d.LaSettings[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
            laj818::FindBoard1(956, d.LaPresent.data(), d.LaSlotKind.data(), d.LaSlotInfo.data(),
                               &d.LaProbeByte, d.LaSettings, d.LaStatus, 0, d.LaAux.data(), 0, 2);
            ASSERT_NE(d.LaStatus[laj818::kStaExpansionKind], 0);
            p.model.laJ313mode = 1;
            d.LaStatus[laj818::kStaChannelMode] = laj818::kMode16Channels;
            dsow3::changeto8la(d.DsoState, d.DsoShadow, 1);
            d.pPodMode.fill(1);
        }
        Prepare(kModel);
        SkipCalibration(kRealTimeRate);
    }

    // The records of a program that runs `model`, two views, view 0 open and painting.
    void Prepare(std::uint8_t model) {
        p.model.ModelCode = model;
        p.model.AnalogCount = 4;
        acquisition::SetAcquisitionDefaults(p);
        model::FillDefaultTables(p.rateLists, p.memLists);
        p.views.WinLast = 1;
        p.views.OneMonitor = 255;
        ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
        p.acquisition.RecLen = kRecLen;
        p.acquisition.Depth = 7;
        p.timebase.RateIdx = kRealTimeRate;
        p.timebase.ClockCode = 0;
        p.acquisition.Capture = 0;
        for (int c = 0; c < state::kAnalogChannels; ++c) {
            p.channels.VOffDex[static_cast<std::size_t>(c)] = 128;
            p.channels.Cp_val[static_cast<std::size_t>(c)] = 1;
            p.channels.S_val[static_cast<std::size_t>(c)] = 4;
        }
        p.trigger.v_tshd.fill(83);
        p.trigProgram.LvCount.fill(1);
        p.ui.SettingsChanged = 1; // the first pass publishes this copy's settings
        FillSlots(kSentinel);
        Main().Move(0, 0, 15000, 9000);
        for (int v = 0; v < 2; ++v) {
            views_.push_back(views::MakeTimingView(true));
            p.views.Wins[static_cast<std::size_t>(v)] = views_.back().get();
            Main().munTiming[v].SetChecked(v == 0);
            View(v).SetCaption("timing view  " + std::to_string(v) + " ");
        }
        // A redraw of the views is counted once, at the first view it paints.
        for (int v = 0; v < 2; ++v) {
            View(v).Painted = [this] {
                if (views::RedrawCount() == lastRedraw_) {
                    return;
                }
                lastRedraw_ = views::RedrawCount();
                ++redraws;
                if (onRedraw) {
                    onRedraw(redraws);
                }
            };
        }
        p.colors.Scolor[404] = kA1Color;
        p.views.LineStyle = 1; // dots: one pixel per sample
        p.views.RowTop = 150;
        p.views.Zoom[0] = 5;
        p.views.PxPerSample[0] = 1;
        p.cursors.Cursor[0][state::kScreenStart] = 1000;
        p.acquisition.CapDone = 1;
        View(0).VScroll4.SetMax(10);
        View(0).VScroll4.SetValue(1);
        View(0).Check1[0].SetValue(1);
        View(0).Text17[0].SetForeColor(kA1Color);
    }

    // Marks the calibration as done for the channels' scale codes at `rateIdx`, with identity
    // correction tables, so that the rows read back hold the bytes the board's memory holds.
    void SkipCalibration(std::uint8_t rateIdx) {
        namespace shadow = dsow3::shadow;
        namespace dso = dsow3::state;
        dsow3::DsoShadow& sh = p.driver.DsoShadow;
        dsow3::DsoState& st = p.driver.DsoState;
        sh[shadow::kCalReferenceStored] = shadow::kCalReferenceMark;
        for (std::size_t k = 0; k < 8; ++k)
            sh[shadow::kCalScaleCodes + k] = p.channels.S_val[k];
        sh[shadow::kCalRateIdx] = rateIdx;
        sh[shadow::kInterleaveLast] = sh[shadow::kInterleave];
        st[dso::kLastCalCheckTick] = static_cast<std::int32_t>(platform::GetTickCount());
        for (std::size_t s = 0; s < 16; ++s)
            for (std::size_t v = 0; v < 256; ++v)
                sh[shadow::kCorrectionTables + 256 * s + v] = static_cast<std::uint8_t>(v);
        for (std::size_t k = 0; k < 8; ++k) {
            st[dso::kLowGainCorrection + k] = 1000;
            st[dso::kHighGainCorrection + k] = 1000;
        }
    }

    // Each analog channel of the board's memory at its own level.
    void LoadLevels(std::uint8_t rateIdx = kRealTimeRate) {
        const sim::RecordLayout layout{rateIdx, false, kRecLen};
        for (int k = 0; k < 4; ++k)
            board->LoadRecord(layout, k, std::vector<std::uint8_t>(kRecLen, kLevels[k]));
    }

    void FillSlots(std::uint8_t value) {
        for (int s = 0; s <= p.views.WinLast; ++s)
            for (int r = state::kRowLogic0; r <= state::kRowAnalogA1 + 3; ++r)
                std::fill_n(state::RowAddress(p.data, r, s), kRecLen, value);
    }

    // Samples of analog row `channel` of `slot` away from the record's ends that differ from
    // `value`.
    int Differing(int slot, int channel, std::uint8_t value) {
        const std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + channel, slot);
        int n = 0;
        for (int i = kEdge; i < kRecLen - kEdge; ++i)
            n += row[i] != value ? 1 : 0;
        return n;
    }
    // Columns 0..199 of view 0 with an A1 dot in row `y`, or in any row.
    int PaintedA1(std::optional<int> y = std::nullopt) {
        int n = 0;
        for (int x = 0; x < 200; ++x) {
            bool dot = false;
            for (int r = y.value_or(0); r <= y.value_or(255); ++r)
                dot = dot || View(0).Picture1.Point(x, r) == kA1Color;
            n += dot ? 1 : 0;
        }
        return n;
    }
    // Level 0 of the trigger program: word 0 on A1 at the centre row, rising.
    void RisingTriggerOnA1() {
        state::TriggerProgram& t = p.trigProgram;
        t.trigseq[0] = 1;
        t.WordSrc[0] = 0;
        t.WordLevel[0][0] = 128;
        t.LvEdge[0] = 1;
        t.TrigBits.fill('X');
    }

    void Go() { acquisition::Toolbar1_ButtonClick("go"); }
    std::string Status() { return Main().Text21.Text(); }
    std::string Count() { return Main().Text22.Text(); }
    std::string OwnStatus() {
        return block_->Read(acquisition::block::StatusOffset(block_->InstanceSlot), 3);
    }

    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
    views::form1& View(int v) { return *views_[static_cast<std::size_t>(v)]; }

    state::ProgramState& p = state::Program();
    std::shared_ptr<sim::DsoBoard> board;
    std::shared_ptr<sim::SimBridge> bridge;
    std::shared_ptr<sim::LaBoard> la;
    std::shared_ptr<sim::SimBridge> laBridge;
    std::string blockName_;
    std::unique_ptr<acquisition::SharedInstanceBlock> block_;
    int redraws = 0;
    std::function<void(int)> onRedraw;
    // When set, the oscilloscope's bridge is reached through the device it returns.
    std::function<std::shared_ptr<platform::usb::Device>(std::shared_ptr<sim::SimBridge>)>
        wrapBridge;
    std::function<void(const std::string&)> onStatus;
    std::vector<std::string> statuses;

  private:
    int lastRedraw_ = views::RedrawCount();
    std::vector<std::unique_ptr<views::form1>> views_;
};

} // namespace capture_test
