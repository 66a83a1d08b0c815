// The painting of a view over a known capture, its overlays, the channel-name rows and the
// trigger shift and level mark, checked on the painted image and the controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/routines/files/channel_text_export.h"
#include "app/routines/views/view_overlays.h"
#include "app/views/channel_rows.h"
#include "app/views/cursor_readouts.h"
#include "render/api/drawing.h"
#include "tests/app/views/painting_fixture.h"

namespace {

struct ZoomCase {
    int zoom;
    double pxPerSample;
    int screenStart;
    // Column of the n-th checked sample and that sample's index.
    int (*column)(int n);
    int (*sample)(int start, int n);
};

const ZoomCase kZoomCases[] = {
    // 20 pixels per sample: sample start + n begins at column 20 n.
    {1, 20, 190, [](int n) { return 20 * n; }, [](int s, int n) { return s + n; }},
    // One sample per pixel.
    {5, 1, 300, [](int n) { return 7 * n; }, [](int s, int n) { return s + 7 * n; }},
    // Five samples per column: a rising ramp shows its column's first sample as the dot.
    {7, 0.2, 40, [](int n) { return 3 * n; }, [](int s, int n) { return s + 15 * n; }},
};

class ZoomPainting : public PaintingTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomPainting, RampSquareWaveAndBusAtComputedPlaces) {
    const ZoomCase& c = GetParam();
    ShowAt(c.zoom, c.pxPerSample, c.screenStart);
    views::RefreshTimingWindow();
    ASSERT_GT(p.views.VisW, 100);
    for (int n = 0; n < 12; ++n) {
        const int x = c.column(n);
        EXPECT_EQ(Pixel(x, Ramp(c.sample(c.screenStart, n))), kRampColor) << "column " << x;
    }
    // Track 0 at RowTop - 5, height code 0: high at top + 6, low at top + 18. At one sample per
    // pixel, columns in the middle of each half period show the level.
    if (c.zoom == 5) {
        const int top = p.views.RowTop - 5;
        for (int x = 5; x < 200; x += kHalfPeriod) {
            const int y = Square(c.screenStart + x) ? top + 6 : top + 18;
            EXPECT_EQ(Pixel(x, y), kTrackColor0) << "column " << x;
        }
    }
    // The bus track lies below track 0 (18 pixels) and prints the value of the segment that
    // ends at its first change, 2 pixels after the segment's start.
    const int busTop = p.views.RowTop - 5 + 18;
    const auto bus = std::find_if(texts.begin(), texts.end(),
                                  [&](const Text& t) { return t.y == busTop + 2 * 6 - 6; });
    ASSERT_NE(bus, texts.end());
    EXPECT_EQ(bus->x, 2);
    EXPECT_EQ(bus->text, std::to_string(Bus(c.screenStart)));
    EXPECT_EQ(p.views.RowY, p.views.RowTop - 5 + 18 + 18 + 18);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomPainting, ::testing::ValuesIn(kZoomCases));

TEST_F(PaintingTest, ARecordShorterThanTheWindowPaintsOnlyItsData) {
    // 300 samples left after the start, less the 100-sample margin: 198 columns hold data.
    ShowAt(5, 1, 0);
    Quietly([&] {
        View(0).HScroll1.SetMax(kRecLen);
        View(0).HScroll1.SetValue(kRecLen - 300);
    });
    p.cursors.Cursor[0][state::kScreenStart] = kRecLen - 300;
    views::RefreshTimingWindow();
    EXPECT_EQ(Pixel(197, Ramp(kRecLen - 300 + 197)), kRampColor);
    EXPECT_NE(Pixel(198, Ramp(kRecLen - 300 + 198)), kRampColor);
    EXPECT_NE(Pixel(250, Ramp(kRecLen - 300 + 250)), kRampColor);
}

TEST_F(PaintingTest, HiddenTracksAndEightChannelModelsTakeNoRoom) {
    ShowAt(5, 1, 0);
    p.views.RowHidden[0][0] = 1;
    views::RefreshTimingWindow();
    EXPECT_EQ(p.views.RowY, p.views.RowTop - 5 + 18 + 18); // only the bus
    p.model.AnalogCount = 8;
    views::RefreshTimingWindow();
    EXPECT_EQ(p.views.RowY, p.views.RowTop - 5 + 18); // no logic tracks
}

TEST_F(PaintingTest, PersistKeepsTheOldPictureUnderTheNewOne) {
    ShowAt(5, 1, 0);
    views::RefreshTimingWindow();
    p.views.Persist = 255;
    ShowAt(5, 1, 1);
    views::RefreshTimingWindow();
    EXPECT_EQ(Pixel(10, Ramp(10)), kRampColor);
    EXPECT_EQ(Pixel(10, Ramp(11)), kRampColor);
}

// ---- Overlays ----------------------------------------------------------------------------------

TEST_F(PaintingTest, CursorLinesOnlyInsideTheScreenOverviewMarksAlways) {
    ShowAt(5, 1, 100);
    View(0).Label1.SetForeColor(0x0000AA);
    View(0).Label2.SetForeColor(0x00AA00);
    views::RefreshTimingWindow();
    const int visW = p.views.VisW;
    struct Case {
        int position;
        bool drawn;
    };
    const Case cases[] = {
        {100, true}, {100 + visW, true}, {99, false}, {101 + visW, false}, {150, true}};
    for (const Case& c : cases) {
        p.cursors.Cursor[0][state::kCursorA] = c.position;
        View(0).Picture1.Cls();
        p.views.RowY = 50;
        views::DrawCursorA(0);
        const int x = c.position - 100;
        // The dash-dot line starts with a dash at its top.
        EXPECT_EQ(Pixel(x, 0) == 0x0000AA, c.drawn) << c.position;
        const double expected =
            View(0).HScroll1.Left() + 25 + c.position * (View(0).HScroll1.Width() - 50) / kRecLen;
        EXPECT_DOUBLE_EQ(View(0).Line2.X1(), expected);
        EXPECT_DOUBLE_EQ(View(0).Line2.X2(), expected);
    }
    // During a drag the line is drawn but the overview mark stays.
    p.views.DragBusy = 1;
    const double before = View(0).Line2.X1();
    p.cursors.Cursor[0][state::kCursorA] = 120;
    views::DrawCursorA(0);
    EXPECT_EQ(View(0).Line2.X1(), before);
    EXPECT_EQ(Pixel(20, 0), 0x0000AAu);
}

TEST_F(PaintingTest, DragThrottleAndSoftCapturePhases) {
    int paints = 0;
    ShowAt(5, 1, 0);
    p.channels.VdivText[0] = "1V";
    View(0).Picture1.TextDrawn = [&](int, int, const std::string&) { ++paints; };
    struct Case {
        int dragBusy, moves, softRunning, phase;
        bool painted;
        int movesAfter;
    };
    const Case cases[] = {{1, 20, 0, 0, false, 20}, {1, 21, 0, 0, true, 0},
                          {2, 50, 0, 0, false, 50}, {0, 5, 0, 0, true, 0},
                          {0, 0, 1, 2, true, 0},    {0, 0, 1, 3, false, 0},
                          {0, 7, 1, 1, false, 0}};
    for (const Case& c : cases) {
        paints = 0;
        p.views.DragBusy = c.dragBusy;
        p.views.DragMoves = c.moves;
        p.acquisition.SoftCaptureRunning = c.softRunning;
        p.acquisition.SoftPhase = c.phase;
        views::RefreshTimingWindow();
        EXPECT_EQ(paints > 0, c.painted) << c.dragBusy << " " << c.moves << " " << c.phase;
        EXPECT_EQ(p.views.DragMoves, c.movesAfter);
    }
}

TEST_F(PaintingTest, ScreenMarkBarsAndChannelMarkers) {
    ShowAt(5, 1, 0);
    views::RefreshTimingWindow();
    // A long record: the screen covers under 3 overview pixels, the mark is 3 long.
    p.acquisition.RecLen = 100000000;
    views::DrawScreenMark(0);
    EXPECT_DOUBLE_EQ(View(0).Line1.X2() - View(0).Line1.X1(), 3);

    View(0).Label4.SetForeColor(0x000077);
    Quietly([&] {
        View(0).VScroll2.SetMax(255);
        View(0).VScroll2.SetValue(60);
    });
    View(0).Picture1.Cls();
    views::DrawV1Bar(0);
    EXPECT_NE(Pixel(0, 60), 0x000077u); // bars hidden
    p.views.VbarMarkerOn = 1;
    views::DrawV1Bar(0);
    EXPECT_EQ(Pixel(0, 60), 0x000077u);

    // A two-channel model with channel 3 selected: markers of 0, 1 and 3.
    p.model.AnalogCount = 2;
    p.channels.SelChan = 3;
    for (int k = 0; k < 4; ++k) {
        View(0).Text17[k].SetForeColor(0x000010u + static_cast<std::uint32_t>(k));
        p.channels.VOffDex[static_cast<std::size_t>(k)] = 40 + 30 * k;
    }
    View(0).Picture1.Cls();
    views::DrawChannelMarkers(0);
    for (int k = 0; k < 4; ++k) {
        const bool drawn = k != 2;
        EXPECT_EQ(Pixel(5 * k + 1, 40 + 30 * k) == 0x000010u + static_cast<std::uint32_t>(k), drawn)
            << k;
    }
}

// ---- Trigger shift and level mark
// ----------------------------------------------------------------

TEST(TriggerFraction, InterpolatedCrossing) {
    struct Case {
        int s0, s1, level, n;
        bool rising;
        int expected;
    };
    const Case cases[] = {
        {140, 100, 120, 50, false, 26}, // v(25) = 120 is not below the level
        {100, 140, 120, 50, true, 26},  {100, 100, 120, 50, true, 0}, // never crosses
        {130, 128, 120, 2, false, 0}, // the falling search stops at N
        {100, 101, 110, 2, true, 21}, // the rising search runs past N, up to 650
    };
    for (const Case& c : cases) {
        EXPECT_EQ(views::TriggerFraction(c.s0, c.s1, c.level, c.n, c.rising), c.expected)
            << c.s0 << " " << c.s1 << " " << c.level;
    }
}

TEST_F(PaintingTest, TriggerShiftFollowsTheZoomTheLevelAndTheSource) {
    std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    a1[500] = 140;
    a1[501] = 100;
    p.data.Adjaddr[0][0] = 500;
    p.trigProgram.CurLevel = 2;
    p.trigProgram.trigseq[2] = 4;
    p.trigProgram.WordLevel[0][3] = 120;
    View(0).Combo2.SetListIndex(0);
    views::FindTriggerFraction(0);
    EXPECT_EQ(p.views.TrigFraction, 26);
    // A logic trigger leaves no stale shift.
    p.trigger.TrigCh = state::kTrigChLogic;
    views::FindTriggerFraction(0);
    EXPECT_EQ(p.views.TrigFraction, 0);
    p.trigger.TrigCh = 0;
    // A level without a trigger word reads no level and shifts nothing.
    p.trigProgram.trigseq[2] = 0;
    views::FindTriggerFraction(0);
    EXPECT_EQ(p.views.TrigFraction, 0);
    p.trigProgram.trigseq[2] = 4;
    View(0).Combo2.SetListIndex(5);
    views::FindTriggerFraction(0);
    EXPECT_EQ(p.views.TrigFraction, 0);
    // A trigger sample at the row's end reads nothing past it.
    View(0).Combo2.SetListIndex(0);
    p.data.Adjaddr[0][0] = 2047;
    views::FindTriggerFraction(0);
    EXPECT_EQ(p.views.TrigFraction, 0);
}

// With point routing a view shows an older capture: its slot keeps the logic time offset its
// own read-back gave it, however often it is repainted, and the export reads from there.
TEST_F(PaintingTest, RepaintsKeepTheLogicOffsetOfTheSlotShown) {
    for (const bool byAuto : {false, true}) {
        SCOPED_TRACE(byAuto ? "automatic routing" : "point routing");
        SetPointRouting(!byAuto);
        SetAutoRouting(byAuto);
        p.trigger.Trigsource = 4; // the expansion board triggers
        p.model.laJ313mode = 1;
        p.data.DataSlot[0] = 0;
        p.data.Adjaddr[0][outr5::kSlotTimeOffset] = 17; // the older capture, shown by view 0
        p.data.SlotTimeAdj[0] = 29;                     // the newest read-back, into slot 1
        p.data.Adjaddr[1][outr5::kSlotTimeOffset] = 29;
        ShowAt(5, 1, 0);
        views::RefreshTimingWindow();
        views::RefreshTimingWindow();
        EXPECT_EQ(p.data.Adjaddr[0][outr5::kSlotTimeOffset], 17);
        EXPECT_EQ(p.data.Adjaddr[1][outr5::kSlotTimeOffset], 29);

        // The logic export of the view starts at sample 17: channel 0 high, bus 5 (0x0B);
        // at 29 it would read channel 0 low (0x0A).
        const std::string file = ::testing::TempDir() + "offset_export.txt";
        p.views.WinIdx = 0;
        ASSERT_TRUE(files::Savetxt(file, 4));
        std::ifstream in(file, std::ios::binary);
        std::string heading, first;
        std::getline(in, heading);
        std::getline(in, first);
        EXPECT_EQ(first.substr(first.size() - 2), "B\r");
        std::remove(file.c_str());
    }
}

TEST_F(PaintingTest, TrigLevelArrowForQualifyingChannelsOnly) {
    const std::uint32_t mark = 0x00CC00;
    View(0).Label3.SetForeColor(mark);
    p.views.VisW = 300;
    p.trigProgram.CurLevel = 1;
    p.trigProgram.trigseq[1] = 2;
    struct Case {
        int analogCount, trigCh, trigseq, markerOn;
        bool arrow, line;
    };
    const Case cases[] = {{2, 0, 2, 0, true, false},  {2, 1, 2, 1, true, true},
                          {2, 2, 2, 1, false, false}, {4, 2, 2, 0, true, false},
                          {4, 8, 2, 1, false, false}, {4, 0, 0, 1, false, false}};
    for (const Case& c : cases) {
        p.model.AnalogCount = static_cast<std::uint8_t>(c.analogCount);
        p.trigger.TrigCh = static_cast<std::uint8_t>(c.trigCh);
        p.trigProgram.trigseq[1] = c.trigseq;
        p.trigger.TrigMarkerOn = static_cast<std::uint8_t>(c.markerOn);
        for (auto& column : p.trigProgram.WordLevel) {
            column[1] = 90;
        }
        View(0).Picture1.Cls();
        views::DrawTrigLevelMark(0);
        EXPECT_EQ(Pixel(9, 90) == mark, c.arrow) << c.analogCount << " " << c.trigCh;
        EXPECT_EQ(Pixel(6, 86) == mark, c.arrow); // the upper stroke of the arrow
        EXPECT_EQ(Pixel(200, 90) == mark, c.line);
    }
}

// ---- Channel-name rows
// ---------------------------------------------------------------------------

class ChannelRowsTest : public PaintingTest {
  protected:
    void SetUp() override {
        PaintingTest::SetUp();
        p.views.RowCount = 9;
        for (int t = 0; t < 10; ++t) {
            p.views.RowCode[0][static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(30 + t);
            p.views.Ch_D[0][static_cast<std::size_t>(t)] = "D" + std::to_string(t);
            p.views.RowHeight[0][static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(t % 3);
            p.laGroups.ChanEnable[static_cast<std::size_t>(t)] = 1;
            p.colors.Scolor[static_cast<std::size_t>(6 + t)] =
                0x100 + static_cast<std::uint32_t>(t);
        }
        p.views.RowCode[0][5] = 3; // group 3 at position 5
        p.views.Ch_D[0][5] = "G3";
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (int b = 0; b < views::kRowBoxes && View(0).Text1[b].Visible(); ++b) {
            names.push_back(View(0).Text1[b].Text());
        }
        return names;
    }
};

TEST_F(ChannelRowsTest, ScrolledAndHiddenLayouts) {
    View(0).VScroll4.SetValue(10);
    View(0).VScroll1.SetMax(9);
    struct Case {
        int first;
        std::vector<int> hidden;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {3, {}, {"D3", "D4", "G3", "D6", "D7", "D8", "D9"}}, // the range ends at RowCount
        {0, {1, 6}, {"D0", "D2", "D3", "D4", "G3", "D7", "D8", "D9"}},
        {4, {4, 5, 6, 7, 8, 9}, {}},
    };
    for (const Case& c : cases) {
        p.views.RowHidden[0] = {};
        for (int t : c.hidden) {
            p.views.RowHidden[0][static_cast<std::size_t>(t)] = 1;
        }
        View(0).VScroll1.SetValue(c.first);
        views::LayoutChannelRows();
        EXPECT_EQ(Shown(), c.names) << c.first;
        int y = 0;
        for (std::size_t b = 0; b < c.names.size(); ++b) {
            const int t = c.names[b] == "G3" ? 5 : c.names[b][1] - '0';
            EXPECT_EQ(View(0).Text1[static_cast<int>(b)].ForeColor(),
                      0x100u + static_cast<std::uint32_t>(t));
            EXPECT_DOUBLE_EQ(View(0).LabelV1[static_cast<int>(b)].Top(),
                             View(0).Picture1.Top() + p.views.RowTop + y);
            y += 4 * (t % 3) + 18;
        }
        EXPECT_EQ(p.views.RowY, y);
        EXPECT_EQ(p.ui.BusyFlag, 0);
    }
    p.views.RowHidden[0] = {};
    View(0).VScroll1.SetValue(5);
    views::LayoutChannelRows();
    EXPECT_EQ(View(0).Text1[0].ToolTipText(), "Group 3 name");
    EXPECT_EQ(View(0).Text1[1].ToolTipText(), "Edit channel D 6 name");
}

TEST_F(ChannelRowsTest, RowsLineUpWithThePaintedTracks) {
    // The painting and the rows use one selection: each box's label holds its track's level.
    View(0).VScroll4.SetValue(10);
    p.views.RowHidden[0][1] = 1;
    p.cursors.Cursor[0][state::kCursorA] = 15; // channel D0 high
    ShowAt(5, 1, 0);
    views::LayoutChannelRows();
    views::RefreshTimingWindow();
    EXPECT_EQ(View(0).LabelV1[0].Caption(), "1");
    EXPECT_EQ(View(0).LabelV1[1].Caption(), "0"); // D2: bit 2 of the constant 0b1010
    EXPECT_EQ(View(0).LabelV1[2].Caption(), "1"); // D3
    EXPECT_EQ(p.cursors.VbarData[0][0], 1);
}

// The value labels start from their designed captions and follow each cursor from one repaint
// to the next, each label at its own cursor (D0 is high at 10..19 and 30..39).
TEST_F(ChannelRowsTest, RowValuesFollowTheCursorsFromOneRepaintToTheNext) {
    ShowAt(5, 1, 0);
    views::LayoutChannelRows();
    struct Step {
        std::int32_t a, b, t;
        const char* atA;
        const char* atB;
        const char* atT;
    };
    const Step steps[] = {
        {15, 5, 35, "1", "0", "1"}, // the designed captions already
        {5, 15, 25, "0", "1", "0"}, {5, 15, 25, "0", "1", "0"},
        {35, 36, 4, "1", "1", "0"}, {15, 5, 35, "1", "0", "1"},
    };
    for (const Step& s : steps) {
        p.cursors.Cursor[0][state::kCursorA] = s.a;
        p.cursors.Cursor[0][state::kCursorB] = s.b;
        p.cursors.Cursor[0][state::kCursorT] = s.t;
        views::RefreshTimingWindow();
        EXPECT_EQ(View(0).LabelV1[0].Caption(), s.atA) << s.a;
        EXPECT_EQ(View(0).LabelV2[0].Caption(), s.atB) << s.b;
        EXPECT_EQ(View(0).LabelTrig[0].Caption(), s.atT) << s.t;
    }
}

} // namespace
