// The instrument tables: model classes and rows, rate and memory lists, sample clocks, depth
// steps, zoom and volts/div ladders, and the capture-buffer sizing.

#include <gtest/gtest.h>

#include <string>

#include "app/model/memory_lists.h"
#include "app/model/model_table.h"
#include "app/model/rate_lists.h"
#include "app/model/state/data_buffer.h"
#include "app/model/state/list_tables.h"
#include "app/model/vdiv_ladder.h"
#include "app/model/zoom_steps.h"

namespace {

using model::ModelClass;

// Sweeps all 256 values a byte can hold instead of sampling a few, so a code that gains, loses or
// changes its class fails here with its number printed.
TEST(ModelTable, ClassOfEveryCode) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end; the cast to the byte type happens only at the call.
    for (int code = 0; code < 256; ++code) {
        ModelClass expected = ModelClass::None;
        switch (code) {
        case 35:
        case 47:
        case 49:
        case 50:
            expected = ModelClass::A;
            break;
        case 39:
        case 46:
            expected = ModelClass::B;
            break;
        case 34:
        case 45:
            expected = ModelClass::C;
            break;
        case 38:
        case 44:
            expected = ModelClass::D;
            break;
        // Codes not listed keep the None set above, so 0 and 48, which other tests use as models
        // without a class, are checked here too.
        default:
            break;
        }
        EXPECT_EQ(model::ClassOf(static_cast<std::uint8_t>(code)), expected) << code;
    }
}

// Both list numbers come in pairs: the even one for normal mode and the odd one after it for
// one-channel mode. Code 39, for example, gives rate list 2 and memory list 4, and with one
// channel rate list 3 and memory list 5.
TEST(ModelTable, RateAndMemoryListOfModel) {
    struct Case {
        std::uint8_t code;
        bool oneChannel;
        int rateList; // -1 none
        int memList;
    };
    // The last two rows hold codes without a class. They have no rate list, yet still get a memory
    // list, 0 or 1 by channel mode, so a caller must handle a missing rate list separately.
    const Case cases[] = {
        {47, false, 0, 0},  {35, false, 0, 2}, {35, true, 1, 3}, {49, false, 0, 2},
        {46, true, 3, 1},   {39, false, 2, 4}, {39, true, 3, 5}, {34, false, 4, 6},
        {45, true, 5, 1},   {38, false, 6, 8}, {38, true, 7, 9}, {44, true, 7, 1},
        {48, false, -1, 0}, {0, true, -1, 1},
    };
    for (const Case& c : cases) {
        const auto rate = model::RateListOf(c.code, c.oneChannel);
        // An empty result is folded into -1 so that "none" fits the same int column as a list
        // number; real lists start at 0, so the two cannot be confused.
        EXPECT_EQ(rate.value_or(-1), c.rateList) << int(c.code);
        EXPECT_EQ(model::MemListOf(c.code, c.oneChannel), c.memList) << int(c.code);
    }
}

// Looks up each model's row and builds its caption from that row plus a trigger level count. Code
// 38 appears twice because the count selects the text: 512 gives the A512 caption and 2 gives the
// M2 one. The count does not always show up in the text: code 47 is passed 2 and still expects a
// caption naming 512 levels.
TEST(ModelTable, RowsCountsAndCaptions) {
    struct Case {
        std::uint8_t code;
        std::int32_t levels;
        int analog;
        const char* mode;
        const char* caption;
        const char* res1;
        model::Arrangement arrangement;
    };
    using model::Arrangement;
    const Case cases[] = {
        {38, 512, 2, "1 CH", "DAZI702Z_A512 , 512 trigger levels ,  1 mega memory",
         "&6 Digital resolution (512k)", Arrangement::TwoChannel},
        {38, 2, 2, "1 CH", "DSOQ702A_M2 , 2 trigger levels ,  1 mega memory",
         "&6 Digital resolution (512k)", Arrangement::TwoChannel},
        {34, 2, 2, "1 CH", "DSOQ702A_G2 , 2 trigger levels ,  2mega memory",
         "&6 Digital resolution (1 mega)", Arrangement::TwoChannel},
        {39, 512, 4, "2 CH", "DSOQ704A_M512 , 512 trigger levels ,  1 mega memory",
         "&6 Digital resolution (512k)", Arrangement::FourChannel},
        {35, 2, 4, "2 CH", "DSOQ704A_G2 , 2 trigger levels ,  2mega memory",
         "&6 Digital resolution (1 mega)", Arrangement::FourChannel},
        {47, 2, 4, "2 CH", "DSO-Q704B_G512 , 512 trigger levels ,  8mega memory",
         "&6 Digital resolution (4 mega)", Arrangement::FourChannel},
        {46, 512, 4, "2 CH", "DSO-Q704B_m512 , 512 trigger levels ,  8mega memory",
         "&6 Digital resolution (4 mega)", Arrangement::FourChannel},
        {45, 2, 2, "1 CH", "DSO-Q702B_G512 , 512 trigger levels ,  8mega memory",
         "&6 Digital resolution (4 mega)", Arrangement::FourChannel},
        {44, 512, 2, "1 CH", "DSO-Q702B_m512 , 512 trigger levels ,  8mega memory",
         "&6 Digital resolution (4 mega)", Arrangement::FourChannel},
        {49, 2, 8, "4 CH", "DSOQ708A_G512 , 512 trigger levels ,  2mega memory",
         "&6 Digital resolution (1 mega)", Arrangement::EightChannel},
        {50, 512, 8, "4 CH", "DSO-Q708B_G512 , 512 trigger levels ,  8mega memory",
         "&6 Digital resolution (4 mega)", Arrangement::EightChannel},
    };
    for (const Case& c : cases) {
        const model::ModelRow* row = model::FindModelRow(c.code);
        // Has to be an ASSERT: the lines below dereference the row, and an EXPECT would carry on
        // with a null pointer.
        ASSERT_NE(row, nullptr) << int(c.code);
        EXPECT_EQ(row->analogCount, c.analog);
        EXPECT_EQ(row->channelModeText, c.mode);
        EXPECT_EQ(model::ModelCaption(*row, c.levels), c.caption);
        EXPECT_EQ(row->countRes1, c.res1);
        // The second resolution text must equal the first except for its leading "&6", which
        // becomes "&7". substr(2) drops those two characters, so "&6 Digital resolution (512k)"
        // becomes "&7 Digital resolution (512k)".
        EXPECT_EQ(std::string(row->countRes2), "&7" + std::string(c.res1).substr(2));
        EXPECT_EQ(row->arrangement, c.arrangement);
    }
    // Codes without a row must give null rather than a default row. Codes 27, 28 and 42 are among
    // them although SmallModels expects them to count as small, so being small does not imply
    // having a row.
    for (std::uint8_t code : {0, 27, 28, 29, 42, 43, 48, 51}) {
        EXPECT_EQ(model::FindModelRow(code), nullptr) << int(code);
    }
}

// Follows the two-step lookup from model to memory code and from memory code to length. The
// lengths listed equal 2 to the power of code + 1: code 17 gives 2^18 = 262144 and code 21 gives
// 2^22 = 4194304.
TEST(ModelTable, MemoryCodesAndLengths) {
    struct Case {
        std::uint8_t model;
        int memCode;
        int memLen;
    };
    const Case cases[] = {{38, 17, 262144},  {0, 17, 262144},  {34, 18, 524288},
                          {48, 18, 524288},  {49, 18, 524288}, {44, 21, 4194304},
                          {47, 21, 4194304}, {50, 21, 4194304}};
    for (const Case& c : cases) {
        const std::uint8_t memCode = model::MemCodeOf(c.model);
        EXPECT_EQ(memCode, c.memCode) << int(c.model);
        EXPECT_EQ(model::MemLenOf(memCode).value_or(-1), c.memLen) << int(c.model);
    }
    // Code 19 has a length although no model in the table above yields it. Code 20 lies between
    // valid codes and still has none, so the length cannot simply be computed from the code.
    EXPECT_EQ(model::MemLenOf(19).value_or(-1), 1048576);
    EXPECT_FALSE(model::MemLenOf(20).has_value());
    EXPECT_FALSE(model::MemLenOf(0).has_value());
}

TEST(ModelTable, SmallModels) {
    for (int code = 0; code < 256; ++code) {
        // Smallness does not follow the model class: 34 is small while 45, also class C, is not,
        // and 38 is small while 44, also class D, is not.
        const bool small = code == 27 || code == 28 || code == 34 || code == 38 || code == 42;
        EXPECT_EQ(model::IsSmallModel(static_cast<std::uint8_t>(code)), small) << code;
    }
}

TEST(RateLists, CountsAndEquivalentTimeMarks) {
    // These are last item indices, not item counts: 31 stands for a list of 32 items. The tables
    // in the state structures use the same convention.
    const int counts[] = {31, 12, 31, 8, 31, 12, 31, 8};
    for (int k = 0; k < state::kRateListCount; ++k) {
        const auto items = model::RateListItems(k);
        // The size is cast to int before 1 is subtracted, so an empty list gives -1 and a readable
        // failure instead of a huge wrapped unsigned number. The ASSERT also protects the back()
        // calls below, which need a non-empty list.
        ASSERT_EQ(static_cast<int>(items.size()) - 1, counts[k]) << k;
        for (const model::RateItem& item : items) {
            // The mark in the text and the clock value must agree in both directions. Searching
            // for "Rep" without a full stop matches both spellings in use, "Rep" in list 3 and
            // "Rep." in list 7.
            const bool rep = std::string(item.text).find("Rep") != std::string::npos;
            EXPECT_EQ(item.clock == 1, rep) << k << " " << item.text;
            EXPECT_LE(item.clockIdx, model::kLastClockIdx);
        }
        // Only the even, normal-mode lists run down to one sample a second; the odd ones are
        // shorter, so their last item is not checked here.
        if (k % 2 == 0) {
            EXPECT_EQ(items.back().text, "1Sa(1s)");
            EXPECT_EQ(items.back().clockIdx, 41);
        }
    }
    // One past the last list and one before the first both give an empty list, so a caller can
    // pass an unchecked number but must not index the result blindly.
    EXPECT_TRUE(model::RateListItems(8).empty());
    EXPECT_TRUE(model::RateListItems(-1).empty());
}

TEST(RateLists, ItemsThatDifferBetweenClasses) {
    struct Case {
        int list;
        int item;
        int clock;
        int idx;
        const char* text;
    };
    // Rows that are easy to mix up. Item 5 has clock index 8 in lists 0, 2 and 6, but clock 0 in
    // the first and 1 in the others, and lists 2 and 6 differ only in the final full stop. Item 6
    // is 200MSa in lists 0 and 4 but 250MSa in 2 and 6.
    const Case cases[] = {
        {0, 5, 0, 8, "500MSa(2ns)"},     {0, 6, 0, 11, "200MSa(5ns)"},
        {4, 6, 0, 11, "200MSa(5ns)"},    {2, 5, 1, 8, "500MSa(2ns)Rep"},
        {6, 5, 1, 8, "500MSa(2ns)Rep."}, {2, 6, 0, 10, "250MSa(4ns)"},
        {6, 6, 0, 10, "250MSa(4ns)"},    {1, 4, 0, 6, "1GSa(1ns)"},
        {1, 5, 0, 9, "400MSa(2.5ns)"},   {1, 12, 0, 17, "2MSa(500ns)"},
        {3, 4, 1, 6, "1GSa(1ns)Rep"},    {7, 4, 1, 6, "1GSa(1ns)Rep."},
        {3, 8, 0, 13, "50MSa(20ns)"},    {0, 13, 0, 18, "1MSa(1us)"},
        {0, 14, 0, 19, "500KSa(2us)"},   {0, 23, 0, 33, "500Sa(2ms)"},
    };
    for (const Case& c : cases) {
        const auto items = model::RateListItems(c.list);
        // The index is not checked, so an item added to the cases must not exceed the list's last
        // index. Item 12 of list 1 and item 8 of list 3 already sit on that limit.
        const model::RateItem& item = items[static_cast<std::size_t>(c.item)];
        EXPECT_EQ(item.clock, c.clock) << c.list << "/" << c.item;
        EXPECT_EQ(item.clockIdx, c.idx) << c.list << "/" << c.item;
        EXPECT_EQ(item.text, c.text) << c.list << "/" << c.item;
    }
}

TEST(RateLists, SampleClockRows) {
    struct Case {
        int idx;
        bool oneChannel;
        bool secondBank;
        double ps;
        double period;
        double rate;
        const char* caption; // nullptr: no row
    };
    // Clock 6 loses its "(rep)" only when one-channel mode and the second bank are both set;
    // either alone keeps it. The rows around 18/19 and 32/33 pin the unit changes: 1e6 ps is
    // written as period 1000, while 2e6 ps is written as 2 in the next unit. Indices 20 to 28 have
    // gaps at the even numbers.
    const Case cases[] = {
        {0, false, false, 50, 0.05, 20000, "20 Ghz(rep)"},
        {6, false, true, 1000, 1, 1000, "1 Ghz(rep)"},
        {6, true, false, 1000, 1, 1000, "1 Ghz(rep)"},
        {6, true, true, 1000, 1, 1000, "1 Ghz"},
        {7, false, false, 1250, 1.25, 800, "800 Mhz"},
        {18, false, false, 1e6, 1000, 1, "1 Mhz"},
        {19, false, false, 2e6, 2, 500, "500 Khz"},
        {32, false, false, 1e9, 1000, 1, "1 Khz"},
        {33, false, false, 2e9, 2, 500, "500 Hz"},
        {41, false, false, 1e12, 1000, 1, "1 Hz"},
        {20, false, false, 0, 0, 0, nullptr},
        {22, false, false, 0, 0, 0, nullptr},
        {24, false, false, 0, 0, 0, nullptr},
        {26, false, false, 0, 0, 0, nullptr},
        {28, false, false, 0, 0, 0, nullptr},
        {42, false, false, 0, 0, 0, nullptr},
        {-1, false, false, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto row = model::FindClockRow(c.idx, c.oneChannel, c.secondBank);
        if (c.caption == nullptr) {
            EXPECT_FALSE(row.has_value()) << c.idx;
            // Skips the checks below, which would dereference an empty optional.
            continue;
        }
        ASSERT_TRUE(row.has_value()) << c.idx;
        EXPECT_EQ(row->periodPs, c.ps) << c.idx;
        EXPECT_EQ(row->smpPeriod, c.period) << c.idx;
        EXPECT_EQ(row->smpRate, c.rate) << c.idx;
        EXPECT_EQ(row->caption, c.caption) << c.idx;
    }
}

TEST(RateLists, PeriodAgreesWithUnitBands) {
    // ps = period x 1000 (ns), x 1e6 (us), x 1e9 (ms); rate x period = 1000 in every band.
    for (int idx = 0; idx <= model::kLastClockIdx; ++idx) {
        const auto row = model::FindClockRow(idx, false, false);
        // The index range has gaps, so a missing row is skipped here; SampleClockRows checks which
        // indices must be missing.
        if (!row) {
            continue;
        }
        // The band edges are inclusive. Index 18 is still in ns, 1000 x 1e3 = 1e6 ps, and index 19
        // is the first in us, 2 x 1e6 = 2e6 ps. Likewise 32 is the last in us and 33 the first in
        // ms.
        const double unitPs = idx <= 18 ? 1e3 : idx <= 32 ? 1e6 : 1e9;
        // Compared with a small rounding tolerance, since periods such as 0.05 have no exact
        // binary form and the product may differ in its last bits.
        EXPECT_DOUBLE_EQ(row->smpPeriod * unitPs, row->periodPs) << idx;
        EXPECT_DOUBLE_EQ(row->smpPeriod * row->smpRate, 1000) << idx;
    }
}

TEST(DefaultTables, FilledFromTheLiteralLists) {
    state::RateListTable rates;
    state::MemListTable memories;
    model::FillDefaultTables(rates, memories);
    const int rateCounts[] = {31, 12, 31, 8, 31, 12, 31, 8};
    for (int k = 0; k < state::kRateListCount; ++k) {
        // The stored count is the last used index, so entries 0 to count are filled and count + 1
        // is the first that must be empty.
        EXPECT_EQ(rates.RateListCount[k], rateCounts[k]);
        // Entries beyond the count stay empty.
        EXPECT_EQ(rates.RateListText[k][rateCounts[k] + 1], "");
        EXPECT_EQ(rates.RateListIdx[k][50], 0);
    }
    EXPECT_EQ(rates.RateListText[3][4], "1GSa(1ns)Rep");
    EXPECT_EQ(rates.RateListClock[3][4], 1);
    EXPECT_EQ(rates.RateListIdx[1][5], 9);
    for (int k = 0; k < state::kMemListCount; ++k) {
        // Again a last index: 3 means four memory depths per list.
        EXPECT_EQ(memories.MemListCount[k], 3);
    }
    EXPECT_EQ(memories.MemListText[4][3], "512k");
    EXPECT_EQ(memories.MemListText[1][3], "8 mega");
}

// Goes from model code through MemListOf to the texts. In one-channel mode each depth doubles:
// code 39 goes from 1 k, 16 k, 128 k and 512k to 2 k, 32 k, 256 k and 1 mega.
TEST(MemoryLists, TextsPerModelAndMode) {
    struct Case {
        std::uint8_t code;
        bool oneChannel;
        const char* items[4];
    };
    const Case cases[] = {
        {47, false, {"1 k", "16 k", "128 k", "4 mega"}},
        {50, true, {"2 k", "32 k", "256 k", "8 mega"}},
        {35, false, {"1 k", "16 k", "128 k", "1 mega"}},
        {49, true, {"2 k", "32 k", "256 k", "2 mega"}},
        {39, false, {"1 k", "16 k", "128 k", "512k"}},
        {39, true, {"2 k", "32 k", "256 k", "1 mega"}},
        {34, true, {"2 k", "32 k", "256 k", "2 mega"}},
        {38, false, {"1 k", "16 k", "128 k", "512k"}},
        {38, true, {"2 k", "32 k", "256 k", "1 mega"}},
        {48, false, {"1 k", "16 k", "128 k", "4 mega"}},
    };
    for (const Case& c : cases) {
        const auto items = model::MemListItems(model::MemListOf(c.code, c.oneChannel));
        ASSERT_EQ(items.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(items[i], c.items[i]) << int(c.code) << " item " << i;
        }
    }
}

TEST(MemoryLists, DepthStepsPerModelAndMode) {
    struct Case {
        int step;
        std::uint8_t code;
        bool oneChannel;
        model::DepthParams want;
    };
    // One-channel mode doubles the record and delayPage, from 10240 to 20480. FftLen follows the
    // record up to 131072 and stops there, so a record of 16384 keeps 16384 and one of 262144 gets
    // 131072. Step 3 is the one that varies by model here. Steps 4 and -1 lie outside the four
    // list items and fall back to a record of 8192, or 16384 with one channel.
    const Case cases[] = {
        {0, 47, false, {1024, 6, 5, 2, 8, 10240, 1024}},
        {1, 47, false, {16384, 7, 7, 16, 32, 10240, 16384}},
        {2, 47, true, {262144, 8, 11, 256, 64, 20480, 131072}},
        {3, 38, false, {524288, 9, 13, 1024, 2048, 10240, 131072}},
        {3, 39, true, {1048576, 9, 13, 1024, 2048, 20480, 131072}},
        {3, 34, false, {1048576, 9, 14, 2048, 2048, 10240, 131072}},
        {3, 49, false, {1048576, 9, 14, 2048, 2048, 10240, 131072}},
        {3, 44, false, {4194304, 9, 14, 512, 4096, 10240, 131072}},
        {3, 50, true, {8388608, 9, 14, 512, 4096, 20480, 131072}},
        {3, 48, false, {262144, 9, 12, 512, 32, 10240, 131072}},
        {3, 0, true, {524288, 9, 12, 512, 32, 20480, 131072}},
        {4, 50, false, {8192, 7, 7, 2, 4, 10240, 8192}},
        {-1, 50, true, {16384, 7, 7, 2, 4, 20480, 16384}},
    };
    for (const Case& c : cases) {
        const model::DepthParams p = model::DepthParamsFor(c.step, c.code, c.oneChannel);
        const std::string at = std::to_string(c.step) + "/" + std::to_string(c.code);
        EXPECT_EQ(p.RecLen, c.want.RecLen) << at;
        EXPECT_EQ(p.Depth, c.want.Depth) << at;
        EXPECT_EQ(p.MemSel, c.want.MemSel) << at;
        EXPECT_EQ(p.DepthStep, c.want.DepthStep) << at;
        EXPECT_EQ(p.page, c.want.page) << at;
        EXPECT_EQ(p.delayPage, c.want.delayPage) << at;
        EXPECT_EQ(p.FftLen, c.want.FftLen) << at;
    }
}

// Ties two separately kept tables together: a record longer than its row would run into the next
// row of the buffer. Raising a record length therefore requires the geometry to grow with it.
TEST(DataBufGeometry, EveryRecordFitsItsRow) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const state::DataBufGeometry g = state::DataBufGeometryFor(c, 9);
        // Step 4 is included on purpose, so that the fallback for an unknown step is checked for
        // fit as well.
        for (int step = 0; step <= 4; ++step) {
            for (bool one : {false, true}) {
                const auto rec = model::DepthParamsFor(step, c, one).RecLen;
                EXPECT_LE(static_cast<std::size_t>(rec), g.SamplesPerRow()) << code;
            }
        }
    }
}

TEST(DataBufGeometry, SizesAndRowOffsets) {
    struct Case {
        std::uint8_t code;
        int depthK;
        int lastRow;
    };
    const Case cases[] = {{38, 1024, 12}, {39, 1024, 12}, {34, 2048, 12}, {49, 2048, 16},
                          {44, 8192, 12}, {50, 8192, 16}, {48, 2048, 16}, {0, 512, 12}};
    for (const Case& c : cases) {
        const state::DataBufGeometry g = state::DataBufGeometryFor(c.code, 3);
        EXPECT_EQ(g.depthK, c.depthK) << int(c.code);
        EXPECT_EQ(g.lastRow, c.lastRow) << int(c.code);
    }
    const state::DataBufGeometry g = state::DataBufGeometryFor(38, 1);
    // lastRow and the second argument are both inclusive, so lastRow 12 means 13 rows and 1 means
    // two slots. A row takes 1025 x 1024 = 1049600 bytes, slightly more than the 1048576 samples
    // of this model's longest record.
    EXPECT_EQ(g.TotalBytes(), 1024u * 1025u * 13u * 2u);
    // All rows of one slot lie together: row 5 of slot 1 comes after the 13 rows of slot 0 and
    // five of its own, 18 x 1049600 = 18892800 bytes in.
    EXPECT_EQ(g.RowOffset(5, 1), (13u + 5u) * 1025u * 1024u);
    EXPECT_FALSE(g.HasRow(13, 0));
    EXPECT_FALSE(g.HasRow(0, 2));
    EXPECT_FALSE(g.HasRow(-1, 0));
}

TEST(DataBuffer, RowAddressesStayInsideTheBuffer) {
    state::DataBuffer buffer;
    EXPECT_EQ(state::RowAddress(buffer, 0, 0), nullptr); // not created yet
    state::CreateDataBuffers(buffer, state::DataBufGeometryFor(49, 1), 49);
    EXPECT_EQ(buffer.RawBufLastRow, 20);
    std::uint8_t* last = state::RowAddress(buffer, 16, 1);
    ASSERT_NE(last, nullptr);
    // The final row of the final slot must end exactly at the end of the buffer, which shows that
    // the allocated size and the row offsets come from the same geometry, with no overrun and
    // nothing left over.
    EXPECT_EQ(last + buffer.geometry.SamplesPerRow(),
              buffer.DataBuf.data() + buffer.DataBuf.size());
    // The first row and the first slot past the end both give null, so callers get no pointer
    // outside the buffer.
    EXPECT_EQ(state::RowAddress(buffer, 17, 1), nullptr);
    EXPECT_EQ(state::RowAddress(buffer, 0, 2), nullptr);
}

TEST(ZoomSteps, LadderAndFallback) {
    const double want[] = {1,   2.5,  5,    10,   25,    50,    100,  250,
                           500, 1000, 2500, 5000, 10000, 25000, 50000};
    // The expected array has 15 entries, so raising kLastZoomStep needs a matching entry, or this
    // loop reads past the array.
    for (int i = 0; i <= model::kLastZoomStep; ++i) {
        EXPECT_EQ(model::SaPerDivOf(i), want[i]);
    }
    // A step outside the ladder gives 50, the value of step 5, rather than the nearest end.
    EXPECT_EQ(model::SaPerDivOf(15), 50);
    EXPECT_EQ(model::SaPerDivOf(-1), 50);
}

// Each probe step multiplies the base value by ten, and the code is then the position of the
// result on one shared ladder. Base 50 mV at probe 1 is 500 mV, code 6. Base values skip that
// rung, so at probe 0 the codes go from 5 (400 mV) straight to 7 (1 V). Captions depend on the
// probe as well as the code: code 8 reads "2 V/div" at probe 0 and "2V/div" at probe 1.
TEST(VdivLadder, CaptionsAndCodesPerProbeAndIndex) {
    const char* captions[4][9] = {
        {"10mV/div", "20mV/div", "50mV/div", "100mV/div", "200mV/div", "400mV/div", "1 V/div",
         "2 V/div", "4 V/div"},
        {"100mV/div", "200mV/div", "500mV/div", "1 V/div", "2V/div", "4V/div", "10V/div", "20V/div",
         "40V/div"},
        {"1 V/div", "2V/div", "5V/div", "10V/div", "20V/div", "40V/div", "100V/div", "200V/div",
         "400V/div"},
        {"10V/div", "20V/div", "50V/div", "100V/div", "200V/div", "400V/div", "1000V/div",
         "2000V/div", "4000V/div"},
    };
    const int codes[4][9] = {{0, 1, 2, 3, 4, 5, 7, 8, 9},
                             {3, 4, 6, 7, 8, 9, 11, 12, 13},
                             {7, 8, 10, 11, 12, 13, 15, 16, 17},
                             {11, 12, 14, 15, 16, 17, 19, 20, 21}};
    const double baseMv[9] = {10, 20, 50, 100, 200, 400, 1000, 2000, 4000};
    for (int p = 0; p < 4; ++p) {
        for (int d = 0; d < 9; ++d) {
            const auto choice = model::VdivChoiceOf(p, d);
            ASSERT_TRUE(choice.has_value());
            EXPECT_EQ(choice->caption, captions[p][d]) << p << "/" << d;
            EXPECT_EQ(choice->code, codes[p][d]) << p << "/" << d;
            // The code is the value's place on the ladder.
            double mv = baseMv[d];
            // Repeated multiplication of whole numbers stays exact in a double, which the exact
            // comparison below relies on. For p = 3 and d = 8, 4000 becomes 4000000 mV, code 21.
            for (int i = 0; i < p; ++i) {
                mv *= 10;
            }
            EXPECT_EQ(model::MvPerDivOf(choice->code).value(), mv) << p << "/" << d;
        }
    }
    EXPECT_FALSE(model::VdivChoiceOf(4, 0).has_value());
    EXPECT_FALSE(model::VdivChoiceOf(0, 9).has_value());
    EXPECT_FALSE(model::VdivChoiceOf(-1, 0).has_value());
}

// A factor counts units of 10 mV: code 6 has factor 50 and stands for 500 mV. Code 21 is the last
// rung, so 22 must give no value, just as a negative code does.
TEST(VdivLadder, FactorsAndRange) {
    EXPECT_EQ(model::LadderFactorOf(0).value(), 1);
    EXPECT_EQ(model::LadderFactorOf(6).value(), 50);
    EXPECT_EQ(model::LadderFactorOf(18).value(), 50000);
    EXPECT_EQ(model::LadderFactorOf(21).value(), 400000);
    EXPECT_FALSE(model::LadderFactorOf(22).has_value());
    EXPECT_FALSE(model::MvPerDivOf(-1).has_value());
}

} // namespace
