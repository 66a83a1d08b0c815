// The FFT window on a known signal: opening, the spectrum's peak, settings, zoom, cursors and
// their mouse handling, the sweep's peak record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/fft_readouts.h"
#include "app/tools/frm_fft.h"
#include "fft/api/fft0.h"
#include "tests/app/screenshot.h"

namespace {

constexpr std::uint8_t kFourChannelModel = 40;
constexpr int kRecord = 16384;
constexpr int kPeriod = 64; // samples per sine period: display bin 2 x 16384 / 64 = 512
constexpr int kPeakBin = 2 * kRecord / kPeriod;

class FftWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        model::FillDefaultTables(p.rateLists, p.memLists);
        p.model.ModelCode = kFourChannelModel;
        p.model.AnalogCount = 4;
        p.acquisition.Depth = 7;
        p.acquisition.RecLen = kRecord;
        p.acquisition.FftLen = kRecord;
        p.timebase.RateIdx = 10;
        p.timebase.SmpRate = 100; // MHz
        p.fft.FftPoints = 6;      // 16384 points: two display bins per FFT bin
        for (std::size_t i = 0; i < 16; ++i) {
            p.colors.Scolor[i] = 0x00FFFFFF - static_cast<std::uint32_t>(i) * 0x0F0F0F;
        }
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(kFourChannelModel, 1),
                                 kFourChannelModel);
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        for (int i = 0; i < kRecord; ++i) {
            a1[i] = static_cast<std::uint8_t>(
                std::lround(128 + 100 * std::sin(2 * std::numbers::pi * i / kPeriod)));
        }
    }
    void TearDown() override { mainwindow::DestroyWindows(); }

    static const std::vector<std::uint8_t>& Buf() { return state::Program().fft.FftBuf; }
    // The display bin drawn highest (smallest row) in bins 1..FftLen.
    static int PeakBin() {
        const auto first = Buf().begin() + 1;
        return static_cast<int>(std::min_element(first, first + kRecord) - Buf().begin());
    }
};

TEST_F(FftWindowTest, OpeningRestoresTheRecordAndComputesTheSpectrum) {
    tools::OpenFftWindow(0);
    const auto& f = state::Program().fft;
    tools::frmFFT& w = tools::FftWindow();
    EXPECT_EQ(f.FftOn, 1);
    EXPECT_EQ(w.Caption(), "FFT");
    EXPECT_EQ(w.cmbSource.ListCount(), 4);
    EXPECT_EQ(w.cmbSource.List(3), "A4");
    EXPECT_EQ(w.cmbVdiv.ListIndex(), 2);
    EXPECT_EQ(w.cmbGain.ListIndex(), 2);
    EXPECT_EQ(w.cmbWindow.ListIndex(), 1);
    EXPECT_EQ(w.cmbPoint.ListIndex(), 6);
    EXPECT_EQ(w.cmbZoom.ListIndex(), 2);
    EXPECT_DOUBLE_EQ(f.FftDbPerPixel, 0.8);
    EXPECT_DOUBLE_EQ(f.FftZoom, 5);
    EXPECT_NEAR(PeakBin(), kPeakBin, 2);
    // The peak record was restarted before the library ran in Normal mode.
    EXPECT_TRUE(std::all_of(Buf().begin() + fft::kPeakRecordOffset,
                            Buf().begin() + fft::kPeakRecordOffset + fft::kPeakRecordSize,
                            [](std::uint8_t b) { return b == 255; }));
    // V1 at bin 500: 500 x 100 MHz / 16384 / 2 = 1.526 MHz.
    EXPECT_EQ(w.lbVbar[0].Caption(), "1.526MHz");
    EXPECT_EQ(w.lbTdiv[0].Caption(), "762.939KHz"); // bin 250 at "/5"

    tools::OpenFftWindow(1);
    EXPECT_EQ(w.Caption(), "FFT sweep (peak record)");
    EXPECT_EQ(f.FftSweep, 1);
}

TEST_F(FftWindowTest, PeakSitsAtTheSineBinForEveryWindowAndGain) {
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    for (int gain = 0; gain < 3; ++gain) {
        w.cmbGain.SetListIndex(gain);
        for (int window = 0; window < 7; ++window) {
            w.cmbWindow.SetListIndex(window);
            EXPECT_NEAR(PeakBin(), kPeakBin, 2) << "gain " << gain << " window " << window;
        }
    }
}

TEST_F(FftWindowTest, GainTypeShowsTheOffsetControlsOnlyForThePowerSpectrum) {
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    w.cmbGain.SetListIndex(0);
    EXPECT_FALSE(w.scrlOffset.Visible());
    EXPECT_FALSE(w.cmbVdiv.Visible());
    EXPECT_FALSE(w.Label5.Visible());
    w.cmbGain.SetListIndex(2);
    EXPECT_TRUE(w.scrlOffset.Visible());
    EXPECT_TRUE(w.cmbVdiv.Visible());
    EXPECT_TRUE(w.Label5.Visible());
}

TEST_F(FftWindowTest, ShortestDepthCapsPointsAndZoom) {
    auto& p = state::Program();
    p.acquisition.Depth = 6;
    p.acquisition.RecLen = 1024;
    p.acquisition.FftLen = 1024;
    p.fft.FftPoints = 8;
    p.fft.FftZoomIdx = 7;
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    EXPECT_EQ(p.fft.FftPoints, 3); // "65536" falls back to "2048"
    EXPECT_EQ(w.cmbPoint.ListIndex(), 3);
    EXPECT_EQ(p.fft.FftZoomIdx, 3); // "/10" at the most
    EXPECT_EQ(w.cmbZoom.ListIndex(), 3);
    EXPECT_EQ(p.fft.FftStart, 0);
    EXPECT_EQ(p.fft.FftFreqPos[1], 1024); // cursors clamped to FftLen
}

TEST_F(FftWindowTest, ShortRecordIsRefusedAndLeavesTheSpectrum) {
    auto& p = state::Program();
    tools::OpenFftWindow(0);
    const std::vector<std::uint8_t> before = Buf();
    p.acquisition.RecLen = 200; // shorter than the smallest FFT
    tools::FftWindow().FFtRefresh0();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + fft::kSpectrumSize, Buf().begin()));
}

TEST_F(FftWindowTest, SweepKeepsItsPeakRecordOnZoomAndRestartsOnWindowChange) {
    tools::OpenFftWindow(1);
    tools::frmFFT& w = tools::FftWindow();
    auto& buf = state::Program().fft.FftBuf;
    const auto peak = buf.begin() + fft::kPeakRecordOffset;
    w.FFtRefresh0(); // opening restarted the record after its first spectra
    ASSERT_LT(*std::min_element(peak, peak + kRecord), 255); // the library recorded peaks
    const std::vector<std::uint8_t> record(peak, peak + fft::kPeakRecordSize);
    w.cmbZoom.SetListIndex(0);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), peak));

    // Silence the source: after a window change the record holds only the new, flat spectrum.
    std::fill_n(state::RowAddress(state::Program().data, state::kRowAnalogA1, 0), kRecord, 128);
    w.cmbWindow.SetListIndex(0);
    EXPECT_GT(peak[kPeakBin], record[static_cast<std::size_t>(kPeakBin)]);
}

TEST_F(FftWindowTest, CursorsAndScreenFollowTheMouse) {
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    auto& f = state::Program().fft;
    w.cmbZoom.SetListIndex(0); // one bin per pixel
    QWidget* spectrum = w.Picture1.Widget();

    // A press on V1's column takes V1; dragging moves it bin for pixel.
    const int v1 = tools::SpectrumColumn(f.FftFreqPos[0], f);
    QTest::mousePress(spectrum, Qt::LeftButton, {}, QPoint(v1, 150));
    EXPECT_EQ(f.FftGrab[0], 0);
    QTest::mouseMove(spectrum, QPoint(v1 + 40, 150));
    EXPECT_EQ(f.FftFreqPos[0], 540);
    QTest::mouseRelease(spectrum, Qt::LeftButton, {}, QPoint(v1 + 40, 150));
    EXPECT_EQ(f.FftGrab[0], 3);

    // Near V2's column and H2's row at once: the level cursor, tested last, wins.
    const int v2 = tools::SpectrumColumn(f.FftFreqPos[1], f);
    QTest::mousePress(spectrum, Qt::LeftButton, {}, QPoint(v2 + 2, 229));
    EXPECT_EQ(f.FftGrab[0], 5);
    QTest::mouseMove(spectrum, QPoint(v2 + 2, 300)); // rows are limited to 0..255
    EXPECT_EQ(f.FftLevelPos[1], 255);
    QTest::mouseRelease(spectrum, Qt::LeftButton, {}, QPoint(v2 + 2, 300));

    // Dragging the screen by 10 pixels moves the start by 10 bins.
    w.scrlScr.SetValue(1000);
    QTest::mousePress(spectrum, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseMove(spectrum, QPoint(290, 100));
    EXPECT_EQ(f.FftStart, 1010);
    QTest::mouseRelease(spectrum, Qt::LeftButton, {}, QPoint(290, 100));
    EXPECT_EQ(state::Program().views.MouseDownX, 0);
}

TEST_F(FftWindowTest, OverviewStripMovesCursorsAndScreen) {
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    auto& f = state::Program().fft;
    QWidget* strip = w.Picture2.Widget();
    const int mark = tools::StripColumn(f.FftFreqPos[0], kRecord); // 500 x 250 / 16384 = 7
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(mark, 10));
    EXPECT_EQ(f.FftGrab[1], 0);
    QTest::mouseMove(strip, QPoint(125, 10));
    EXPECT_EQ(f.FftFreqPos[0], kRecord / 2);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(125, 10));

    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(f.FftGrab[1], 3);
    QTest::mouseMove(strip, QPoint(0, 10)); // before the strip's start: the screen stops at 0
    EXPECT_EQ(f.FftStart, 0);
}

TEST_F(FftWindowTest, SpectrumIsPaintedWithGridAndCursors) {
    auto& p = state::Program();
    tools::OpenFftWindow(0);
    tools::frmFFT& w = tools::FftWindow();
    w.cmbZoom.SetListIndex(1); // two bins per pixel: V1 at column 250
    const auto& f = p.fft;
    // V1's line in colour 10, H1's in colour 10, the spectrum in the source's colour.
    const int x = tools::SpectrumColumn(f.FftFreqPos[0], f);
    EXPECT_EQ(w.Picture1.Point(x, 100), p.colors.Scolor[10]);
    EXPECT_EQ(w.Picture1.Point(300, f.FftLevelPos[0]), p.colors.Scolor[10]);
    const int peakColumn = tools::SpectrumColumn(kPeakBin, f);
    bool traced = false;
    for (int y = 0; y < 250 && !traced; ++y) {
        traced = w.Picture1.Point(peakColumn, y) == p.colors.Scolor[0];
    }
    EXPECT_TRUE(traced);
    // Closing keeps the settings for the next opening.
    w.Unload();
    EXPECT_EQ(p.fft.FftOn, 0);
    EXPECT_EQ(p.fft.FftZoomIdx, 1);
}

// Shown in a real window when a display is there (the Xvfb run); the picture is kept.
TEST_F(FftWindowTest, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    tools::OpenFftWindow(0);
    SaveScreenshot(tools::FftWindow().Outer(), "fft_window");
}

} // namespace
