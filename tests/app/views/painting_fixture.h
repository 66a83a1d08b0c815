#pragma once
// A view over a known capture: a ramp on A1, a square wave on logic channel 0 and a constant
// bus value on channels 1..3, in a small capture buffer, with the painting installed.

#include <cstdint>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/routines/views/view_overlays.h"
#include "tests/app/views/views_fixture.h"

class PaintingTest : public ViewsTest {
  protected:
    static constexpr std::uint32_t kRampColor = 0x0000FF;   // Scolor(404), A1's dots
    static constexpr std::uint32_t kTrackColor0 = 0x00FF00; // Scolor(6), track 0
    static constexpr std::uint32_t kTrackColor1 = 0xFFFF00; // Scolor(7), track 1
    static constexpr int kRecLen = 2048;
    static constexpr int kBusRun = 100; // the bus on channels 1..3 holds 5, then 2, in turn
    static constexpr int kHalfPeriod = 10;

    static int Ramp(int i) { return 20 + i % 100; } // above the logic tracks
    static int Square(int i) { return (i / kHalfPeriod) % 2; }
    static int Bus(int i) { return (i / kBusRun) % 2 == 0 ? 5 : 2; }

    void SetUp() override {
        ViewsTest::SetUp();
        MakeViews(1, 1, 1);
        p.model.AnalogCount = 4;
        p.model.ModelCode = 34;
        p.acquisition.RecLen = kRecLen;
        p.acquisition.Depth = 7;
        p.acquisition.CapDone = 1;
        state::CreateDataBuffers(p.data, {1, 12, 1}, p.model.ModelCode);
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, 0);
        for (int i = 0; i < kRecLen; ++i) {
            a1[i] = static_cast<std::uint8_t>(Ramp(i));
            logic[i] = static_cast<std::uint8_t>(Square(i) | Bus(i) << 1);
        }
        p.colors.Scolor[404] = kRampColor;
        p.colors.Scolor[6] = kTrackColor0;
        p.colors.Scolor[7] = kTrackColor1;
        p.views.LineStyle = 1; // dots: every sample is one pixel
        p.views.RowTop = 150;
        // Track 0: channel D0; track 1: group 0 over channels 1..3 in HEX.
        p.views.RowCount = 1;
        p.views.RowCode[0][0] = 30;
        p.views.RowCode[0][1] = 0;
        p.laGroups.ChanEnable[0] = 1;
        p.laGroups.GrpWidth[0] = 2;
        for (int b = 0; b < 3; ++b) {
            p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b + 1;
        }
        View(0).VScroll4.SetMax(10);
        View(0).VScroll4.SetValue(1);
        View(0).Check1[0].SetValue(1);
        View(0).Text17[0].SetForeColor(kRampColor); // decimated columns stroke in the pen
        View(0).Picture1.TextDrawn = [this](int x, int y, const std::string& t) {
            texts.push_back({x, y, t});
        };
    }

    void ShowAt(int zoom, double pxPerSample, int screenStart) {
        p.views.Zoom[0] = static_cast<std::uint8_t>(zoom);
        p.views.PxPerSample[0] = static_cast<float>(pxPerSample);
        p.cursors.Cursor[0][state::kScreenStart] = screenStart;
    }

    std::uint32_t Pixel(int x, int y) { return View(0).Picture1.Point(x, y); }

    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;
};
