// The views painted side by side against the views painted one after the other, straight into
// their boxes (the plain drawing): the same pictures pixel for pixel at every zoom step, the same
// texts in the same order, the same drawing work area, and nothing kept from one refresh to the
// next, so that a new capture, a new record or new math rows show at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "app/mainwindow/open_views.h"
#include "app/model/rate_lists.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/views/view_overlays.h"
#include "app/tools/frm_fft.h"
#include "app/views/row_summaries.h"
#include "render/api/drawing.h"
#include "tests/app/views/views_fixture.h"

namespace {

constexpr int kViews = 10;
constexpr int kSlots = 3;
constexpr int kTracks = 9; // eight channels and one bus
constexpr int kMathRow = state::kRowSecondBoard;

struct Text {
    int x, y;
    std::string text;
    bool operator==(const Text&) const = default;
};

// What a refresh leaves: every open view's picture and texts, and the drawing work area.
struct Painted {
    std::vector<QImage> pictures;
    std::vector<std::vector<Text>> texts;
    std::array<std::uint8_t, state::kDrawWorkBytes> work{};
};

class SideBySideTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        MakeViews(kViews, kViews - 1, kViews);
        p.model.AnalogCount = 4;
        p.model.ModelCode = 34;
        p.acquisition.Depth = 7;
        p.acquisition.CapDone = 1;
        p.views.LineStyle = 0;
        p.views.RowTop = 150;
        p.views.RowCount = kTracks - 1;
        p.colors.Trans[32] = 1; // the grid
        p.colors.Scolor[541] = 0x808080;
        for (int c = 0; c < 8; ++c) {
            p.laGroups.ChanEnable[static_cast<std::size_t>(c)] = 1;
        }
        p.laGroups.GrpWidth[0] = 2; // the bus: channels 1..3 in HEX, its values printed
        for (int b = 0; b < 3; ++b) {
            p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b + 1;
        }
        for (int i = 0; i < 4; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            p.channels.VdivText[ii] = std::to_string(50 * (i + 1)) + "mV";
            p.channels.PosText[ii] = "+" + std::to_string(i) + ".00";
        }
        p.trigger.LevelText = "1.25V";
        p.trigger.SrcName = "CH1";
        p.timebase.RateCaption = "100MS/s";
        p.trigger.ModeText = "Auto";
        p.trigger.SlopeText = "Rise";
        for (int v = 0; v < kViews; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            views::form1& w = View(v);
            w.Move(0, 0, 9000 + 180 * v, 7200); // views of different widths
            for (int t = 0; t < kTracks; ++t) {
                p.views.RowCode[vi][static_cast<std::size_t>(t)] =
                    static_cast<std::uint8_t>(t < 8 ? 30 + t : 0);
                p.colors.Scolor[static_cast<std::size_t>(6 + t)] = 0x00FF00u + 0x1F00u * t;
            }
            w.VScroll4.SetMax(kTracks + 1);
            w.VScroll4.SetValue(kTracks - 1);
            for (int i = 0; i < 4; ++i) {
                w.Check1[i].SetValue(1);
                w.Text17[i].SetForeColor(0x0000FFu + 0x3300u * i);
            }
            w.Check2[0].SetValue(1);
            w.Text18[0].SetForeColor(0xFF00FF);
            p.views.TimeDivText[vi] = std::to_string(v + 1) + "us";
            p.data.DataSlot[vi] = v % kSlots;
        }
        NewRecord(15, 0);
    }

    void TearDown() override {
        for (int v = 0; v < kViews; ++v) {
            View(v).Picture1.TextDrawn = nullptr;
        }
        ViewsTest::TearDown();
    }

    // A new capture buffer of depthK + 1 blocks per row, filled with waves that differ by
    // slot and by `seed`: four analog rows, eight logic channels, math row 0.
    void NewRecord(int depthK, int seed) {
        ASSERT_TRUE(state::CreateDataBuffers(p.data, {depthK, 12, kSlots - 1}, p.model.ModelCode));
        p.acquisition.RecLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
        for (int slot = 0; slot < kSlots; ++slot) {
            Fill(slot, seed);
            const auto si = static_cast<std::size_t>(slot);
            p.data.Adjaddr[si][outr5::kSlotTimeOffset] = 3 * slot;
            p.data.MAdjaddr[si][outr5::kSlotTimeOffset] = slot;
        }
    }

    void Fill(int slot, int seed) {
        const int n = p.acquisition.RecLen;
        for (int t = 0; t < 4; ++t) {
            std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + t, slot);
            const double period = 37.0 * (t + 1) + 11 * slot + 5 * seed;
            for (int i = 0; i < n; ++i) {
                // A sine with a little deterministic noise: columns of every width differ.
                const double noise = ((i * 2654435761u + t + seed) >> 27) & 7;
                row[i] = static_cast<std::uint8_t>(120 + 90 * std::sin(i / period) + noise);
            }
        }
        std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, slot);
        for (int i = 0; i < n; ++i) {
            std::uint8_t bits = 0;
            for (int c = 0; c < 8; ++c) {
                bits |= static_cast<std::uint8_t>(((i / (3 + c * (7 + slot + seed))) & 1) << c);
            }
            logic[i] = bits;
        }
        MathStep(slot, seed);
    }

    void MathStep(int slot, int seed) {
        std::uint8_t* math = state::RowAddress(p.data, kMathRow, slot);
        for (int i = 0; i < p.acquisition.RecLen; ++i) {
            math[i] = static_cast<std::uint8_t>((i * (3 + seed)) / 7 % 200 + 20);
        }
    }

    // Every open view at `step`, its screen starting at `start` and its cursors inside it.
    void ShowAll(int step, std::int32_t start) {
        for (int v = 0; v < kViews; ++v) {
            Show(v, step, start);
        }
    }

    void Show(int v, int step, std::int32_t start) {
        const auto vi = static_cast<std::size_t>(v);
        const float factor = static_cast<float>(outr5::kZoomFactor[static_cast<std::size_t>(step)]);
        p.views.Zoom[vi] = static_cast<std::uint8_t>(step);
        p.views.PxPerSample[vi] = step <= outr5::kOneToOneStep ? factor : 1 / factor;
        const std::int32_t span = static_cast<std::int32_t>(200 / p.views.PxPerSample[vi]);
        p.cursors.Cursor[vi] = {start + span / 4, start + span / 2, start + span, start};
    }

    // How much of each slice every view at `step` from `start` draws, up to the 512 values the
    // XY plot reads: at a decimating step a short record ends the columns before the width does.
    std::size_t DrawnByAll(int step, std::int32_t start) const {
        if (step <= outr5::kOneToOneStep) {
            return 512;
        }
        const int f = outr5::kZoomFactor[static_cast<std::size_t>(step)];
        const int columns = (p.acquisition.RecLen - start - 3 * (kSlots - 1)) / f - 1;
        return static_cast<std::size_t>(std::clamp(columns, 0, 512));
    }

    Painted Take() {
        Painted out;
        model::ForEachOpenView([&](int v, views::form1& w) {
            out.pictures.push_back(w.Picture1.Snapshot());
            out.texts.push_back(texts_[static_cast<std::size_t>(v)]);
        });
        std::copy(p.data.DrawWork.begin(), p.data.DrawWork.end(), out.work.begin());
        return out;
    }

    void Listen() {
        for (int v = 0; v < kViews; ++v) {
            texts_[static_cast<std::size_t>(v)].clear();
            View(v).Picture1.TextDrawn = [this, v](int x, int y, const std::string& t) {
                texts_[static_cast<std::size_t>(v)].push_back({x, y, t});
            };
        }
    }

    // Each picture scribbled over and the work area filled, so that a painting that leaves
    // anything out shows.
    void Scribble() {
        for (int v = 0; v < kViews; ++v) {
            View(v).Picture1.Line(0, 0, 400, 300, 0x123456);
        }
        p.data.DrawWork.fill(0xA5);
    }

    // The plain drawing: the open views painted in turn, straight into their boxes.
    Painted OneAfterTheOther() {
        const auto work = p.data.DrawWork;
        Scribble();
        p.data.DrawWork = work;
        Listen();
        model::ForEachOpenView([](int, views::form1&) { views::RefreshTimingWindow(); });
        return Take();
    }

    Painted SideBySide() {
        const auto work = p.data.DrawWork;
        Scribble();
        p.data.DrawWork = work;
        Listen();
        views::RefreshAllViews();
        return Take();
    }

    static void ExpectSame(const Painted& plain, const Painted& side, std::size_t workBytes) {
        ASSERT_EQ(plain.pictures.size(), side.pictures.size());
        for (std::size_t v = 0; v < plain.pictures.size(); ++v) {
            EXPECT_TRUE(plain.pictures[v] == side.pictures[v]) << "open view " << v;
            EXPECT_EQ(plain.texts[v], side.texts[v]) << "open view " << v;
        }
        for (int k = 0; k <= outr5::kMaximaSlice; ++k) {
            const auto from = static_cast<std::ptrdiff_t>(outr5::kSliceBytes) * k;
            EXPECT_TRUE(
                std::equal(plain.work.begin() + from,
                           plain.work.begin() + from + static_cast<std::ptrdiff_t>(workBytes),
                           side.work.begin() + from))
                << "work slice " << k;
        }
    }

    std::array<std::vector<Text>, kViews> texts_;
};

struct StepCase {
    int step;
    int views;
};

class EveryStep : public SideBySideTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EveryStep, SideBySideEqualsThePlainDrawing) {
    const StepCase c = GetParam();
    for (int v = 0; v < kViews; ++v) {
        Open(v, v < c.views);
    }
    ShowAll(c.step, 700);
    const Painted plain = OneAfterTheOther();
    ASSERT_FALSE(plain.texts[0].empty());
    const Painted side = SideBySide();
    // Views of different widths draw slices of different lengths: the part every one of them
    // draws, which the XY plot reads, is the same; past it a serial painting leaves a wider
    // earlier view's values where the side-by-side one keeps the area's older ones.
    ExpectSame(plain, side, DrawnByAll(c.step, 700));
    // The pictures differ from one step to the next: the test sees the zoom.
    if (c.step > 0) {
        ShowAll(c.step - 1, 700);
        EXPECT_FALSE(OneAfterTheOther().pictures[0] == plain.pictures[0]);
    }
}

std::vector<StepCase> Steps() {
    std::vector<StepCase> cases;
    for (int views : {1, kViews}) {
        for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
            cases.push_back({step, views});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Zoom, EveryStep, ::testing::ValuesIn(Steps()),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return "step" + std::to_string(info.param.step) + "_views" +
                                    std::to_string(info.param.views);
                         });

// Views at different steps, over different slots, in dots; each view's slot record carries its
// own trigger shift while the pixel work of all of them runs later.
TEST_F(SideBySideTest, ViewsAtDifferentStepsAndSlotsEqualThePlainDrawing) {
    p.views.LineStyle = 1;
    constexpr std::array<int, kViews> kSteps{15, 0, 7, 12, 3, 10, 5, 14, 1, 8};
    for (int v = 0; v < kViews; ++v) {
        Show(v, kSteps[static_cast<std::size_t>(v)], 300 + 97 * v);
    }
    // The last view draws every slice last, and the maxima last, at step 8.
    ExpectSame(OneAfterTheOther(), SideBySide(), DrawnByAll(8, 300 + 97 * 9));
}

// Views of one width over one slot draw slices of one length: the whole work area is the same.
TEST_F(SideBySideTest, ViewsOfOneWidthLeaveTheWholeWorkAreaAsThePlainDrawing) {
    for (int v = 0; v < kViews; ++v) {
        View(v).Move(0, 0, 9000, 7200);
        p.data.DataSlot[static_cast<std::size_t>(v)] = 1;
    }
    for (int step : {2, 5, 9, 15}) {
        ShowAll(step, 1234);
        ExpectSame(OneAfterTheOther(), SideBySide(), outr5::kSliceBytes);
    }
}

// Nothing is kept between refreshes: what changed in the capture buffer shows at the next one,
// as a fresh plain drawing shows it.
TEST_F(SideBySideTest, ANewCaptureANewRecordAndNewMathRowsShowAtOnce) {
    ShowAll(9, 0);
    const std::size_t drawn = DrawnByAll(9, 0);
    const Painted before = SideBySide();
    Fill(0, 1); // a new capture into slot 0
    Fill(1, 1);
    Fill(2, 1);
    const Painted captured = SideBySide();
    EXPECT_FALSE(captured.pictures[0] == before.pictures[0]);
    ExpectSame(OneAfterTheOther(), captured, drawn);

    NewRecord(31, 2); // a data file of another depth
    ShowAll(12, 5000);
    const Painted loaded = SideBySide();
    ExpectSame(OneAfterTheOther(), loaded, DrawnByAll(12, 5000));

    for (int slot = 0; slot < kSlots; ++slot) {
        MathStep(slot, 5); // the math window's step rewrites the math rows
    }
    const Painted math = SideBySide();
    EXPECT_FALSE(math.pictures[0] == loaded.pictures[0]);
    ExpectSame(OneAfterTheOther(), math, DrawnByAll(12, 5000));
}

// The wide steps read row summaries kept between refreshes. The first view painted after new
// data reads the samples alone (a summary pays from the second reader on), the nine others the
// summary: ten views of one width over one slot show one picture. A capture, a loaded record
// or a math step drops the kept summaries, so the next refresh shows the new rows everywhere.
class SummarizedViews : public SideBySideTest {
  protected:
    void SetUp() override {
        SideBySideTest::SetUp();
        NewRecord(255, 0); // 256 Ki samples a row: 128 columns at the widest step
        for (int v = 0; v < kViews; ++v) {
            const auto vi = static_cast<std::size_t>(v);
            View(v).Move(0, 0, 9000, 7200);
            View(v).Check2[0].SetValue(0); // a view's math rows are those of its own slot
            p.data.DataSlot[vi] = 1;
            p.views.TimeDivText[vi] = "1ms";
        }
    }

    // Rows that change slowly enough to show at the wide steps, different by `seed`: a
    // capture's analog and logic rows, or (math) the math row a math step writes.
    void SlowRows(int slot, int seed, bool math = false) {
        const int n = p.acquisition.RecLen;
        const auto saw = [&](int i, int t) {
            return static_cast<std::uint8_t>(i / (900 * (t + 1) + 400 * seed) % 200 + 20);
        };
        if (math) {
            std::uint8_t* row = state::RowAddress(p.data, kMathRow, slot);
            for (int i = 0; i < n; ++i) {
                row[i] = saw(i, 5);
            }
            return;
        }
        for (int t = 0; t < 4; ++t) {
            std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + t, slot);
            for (int i = 0; i < n; ++i) {
                row[i] = saw(i, t);
            }
        }
        std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, slot);
        for (int i = 0; i < n; ++i) {
            std::uint8_t bits = 0;
            for (int c = 0; c < 8; ++c) {
                bits |= static_cast<std::uint8_t>(((i / (3000 + 700 * c + 900 * seed)) & 1) << c);
            }
            logic[i] = bits;
        }
    }

    // Every view's picture is the first one's, which read no summary.
    static void ExpectAllAsThePlainFirst(const Painted& painted) {
        for (std::size_t v = 1; v < painted.pictures.size(); ++v) {
            EXPECT_TRUE(painted.pictures[v] == painted.pictures[0]) << "open view " << v;
        }
    }

    // Every view over `slot`; the slots' records alike, so that slots of equal rows show one
    // picture.
    void ShowSlot(int slot) {
        for (int v = 0; v < kViews; ++v) {
            p.data.DataSlot[static_cast<std::size_t>(v)] = slot;
        }
        for (int k = 0; k < kSlots; ++k) {
            p.data.Adjaddr[static_cast<std::size_t>(k)][outr5::kSlotTimeOffset] = 0;
            p.data.MAdjaddr[static_cast<std::size_t>(k)][outr5::kSlotTimeOffset] = 0;
        }
    }

    // The rows of slot `from` rewritten with `seed`, shown beside a slot `fresh` whose rows no
    // view has read before, written alike: the same pictures, twice (the second refresh reads
    // only summaries), and not those shown before.
    void ExpectNewRowsShown(int slot, int fresh, int seed) {
        ShowSlot(slot);
        SideBySide();
        const Painted before = SideBySide(); // every view from the kept summaries
        SlowRows(slot, seed);
        SlowRows(fresh, seed);
        const Painted after = SideBySide();
        EXPECT_FALSE(after.pictures == before.pictures);
        ExpectAllAsThePlainFirst(after);
        ShowSlot(fresh);
        EXPECT_EQ(SideBySide().pictures, after.pictures);
        ShowSlot(slot);
        EXPECT_EQ(SideBySide().pictures, after.pictures);
    }
};

TEST_F(SummarizedViews, ReadAtTheWideStepsGiveThePlainDrawingsPixels) {
    for (int step = 0; step <= outr5::kLastZoomStep; ++step) {
        if (outr5::kZoomFactor[static_cast<std::size_t>(step)] < outr5::kSummaryMinFactor) {
            continue;
        }
        SCOPED_TRACE(step);
        ShowAll(step, 1000 + 333 * step);
        Fill(1, 0); // the same samples written again: the kept summaries are dropped
        const std::int64_t before = views::SummarizedBlocks(1);
        const Painted first = SideBySide();
        EXPECT_GT(views::SummarizedBlocks(1), before);
        ExpectAllAsThePlainFirst(first);
        // A drag's next refresh: every view, the first too, reads the kept summary.
        const std::int64_t kept = views::SummarizedBlocks(1);
        ExpectSame(first, SideBySide(), outr5::kSliceBytes);
        EXPECT_EQ(views::SummarizedBlocks(1), kept);
    }
}

TEST_F(SummarizedViews, ACaptureALoadAndAMathStepDropWhatWasKept) {
    ShowAll(15, 700);
    SlowRows(1, 0);
    ExpectNewRowsShown(1, 2, 1); // a new capture into the slot the views show
    NewRecord(255, 6);           // a data file of the same depth
    SlowRows(1, 0);
    ExpectNewRowsShown(1, 0, 2);

    // A view's math rows are those of its own slot: the first view's, kept, against the third
    // view's, not read before, after the math window's step wrote both alike.
    for (int v : {0, 2}) {
        View(v).Text18[0].SetForeColor(0xFF00FF);
    }
    View(0).Check2[0].SetValue(1);
    SlowRows(0, 0, true);
    SideBySide();
    const Painted shown = SideBySide();
    SlowRows(0, 3, true);
    SlowRows(2, 3, true);
    View(2).Check2[0].SetValue(1);
    const Painted math = SideBySide();
    EXPECT_FALSE(math.pictures[0] == shown.pictures[0]);
    EXPECT_TRUE(math.pictures[0] == math.pictures[2]);
    EXPECT_TRUE(SideBySide().pictures[0] == math.pictures[2]);
}

// The FFT window, fed by the painting of every view, only reads the rows: the views keep their
// summaries from one refresh to the next, and the rows their versions.
TEST_F(SummarizedViews, AnOpenFftWindowLeavesTheKeptSummaries) {
    model::FillDefaultTables(p.rateLists, p.memLists);
    p.acquisition.FftLen = 16384;
    p.fft.FftPoints = 6;
    ShowAll(15, 700);
    SlowRows(1, 0);
    tools::OpenFftWindow(0);
    ASSERT_EQ(p.fft.FftOn, 1);
    const auto versions = p.data.rowVersions;
    const std::int64_t before = views::SummarizedBlocks(1);
    const Painted first = SideBySide();
    ExpectAllAsThePlainFirst(first);
    EXPECT_GT(views::SummarizedBlocks(1), before); // the views after the first read summaries
    const std::int64_t kept = views::SummarizedBlocks(1);
    EXPECT_EQ(SideBySide().pictures, first.pictures);
    EXPECT_EQ(views::SummarizedBlocks(1), kept);
    EXPECT_EQ(p.data.rowVersions, versions);
}

// With the FFT window fed by the painting, the views are painted one after the other: the
// pictures are the plain drawing's all the same.
TEST_F(SideBySideTest, WithTheFftOnTheViewsArePaintedInTurn) {
    p.fft.FftOn = 1;
    ShowAll(10, 100);
    ExpectSame(OneAfterTheOther(), SideBySide(), outr5::kSliceBytes);
}

} // namespace
