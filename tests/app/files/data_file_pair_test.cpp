// The captured-data file pair: saving a capture with its companion settings file and loading it
// back into a view's data slot, the load options, and the files a load must refuse.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/files/data_pair_check.h"
#include "app/model/memory_lists.h"
#include "app/model/repeat_save_names.h"
#include "app/routines/files/data_file_pair.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/files/settings_loader.h"
#include "app/routines/files/settings_writer.h"
#include "app/routines/model/time_base.h"
#include "settings_sample.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

namespace {

namespace fs = std::filesystem;
using files::testing::ReadAll;

constexpr std::uint8_t kUntouched = 0xEE;

std::uint8_t Pattern(int row, std::size_t i) {
    return static_cast<std::uint8_t>(row * 37 + static_cast<int>(i % 251) * 7 + 1);
}

// The first place where `bytes` and `expected` differ, -1 when they are equal.
std::int64_t FirstDifference(std::string_view bytes, const std::vector<std::uint8_t>& expected) {
    const std::size_t n = std::min(bytes.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<std::uint8_t>(bytes[i]) != expected[i]) {
            return static_cast<std::int64_t>(i);
        }
    }
    return bytes.size() == expected.size() ? -1 : static_cast<std::int64_t>(n);
}

// The first line where two settings files differ, with its number; empty when they are equal.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = files::testing::Lines(a);
    const std::vector<std::string> y = files::testing::Lines(b);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::string l = i < x.size() ? x[i] : "(none)";
        const std::string r = i < y.size() ? y[i] : "(none)";
        if (l != r) {
            return "line " + std::to_string(i + 1) + ": \"" + l + "\" / \"" + r + "\"";
        }
    }
    return {};
}

class DataFilePair : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        dir = fs::temp_directory_path() / ("data_file_pair_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        p.files.StartDir = dir.string();
        p.files.SettingsBase = "DsoW3xx";
        p.trigger.Combo7Sel = 1;
        Main().VScroll5.SetMax(500);
    }
    void TearDown() override {
        fs::remove_all(dir);
        WindowsTest::TearDown();
    }

    // A model with its capture buffer, at a depth step chosen as the Parameters window does,
    // slot 0 holding a capture and slot 1 a known fill. View 0 shows slot 1.
    void Prepare(std::uint8_t model, int analogCount, int oneChannel, int step) {
        p.model.ModelCode = model;
        p.model.AnalogCount = static_cast<std::uint8_t>(analogCount);
        p.acquisition.onechannel = oneChannel;
        ASSERT_TRUE(state::CreateDataBuffers(p.data, state::DataBufGeometryFor(model, 1), model));
        model::FillRateList(); // the rate list has a choice, as in a running program
        p.ui.BusyFlag = 0;
        p.acquisition.Depth = static_cast<std::uint8_t>(step + model::kFirstDepthCode);
        model::FillMemoryList();
        p.ui.BusyFlag = 0;
        model::ApplyBufDepth();
        ASSERT_EQ(p.acquisition.RecLen, model::DepthParamsFor(step, model, oneChannel == 1).RecLen);
        const state::DataBufGeometry& g = p.data.geometry;
        for (int r = 0; r < static_cast<int>(g.RowsPerSlot()); ++r) {
            std::uint8_t* row0 = state::RowAddress(p.data, r, 0);
            std::uint8_t* row1 = state::RowAddress(p.data, r, 1);
            for (std::size_t i = 0; i < g.SamplesPerRow(); ++i) {
                row0[i] = Pattern(r, i);
            }
            std::fill_n(row1, g.SamplesPerRow(), kUntouched);
        }
        p.data.DataSlot[0] = 1;
        p.views.WinIdx = 0;
        p.channels.VOffDex[3] = 77;
    }

    std::vector<std::uint8_t> Row(int row, int slot) {
        const std::uint8_t* a = state::RowAddress(p.data, row, slot);
        return {a, a + p.data.geometry.SamplesPerRow()};
    }
    std::vector<std::uint8_t> Slot(int slot) {
        std::vector<std::uint8_t> all;
        for (int r = 0; r < static_cast<int>(p.data.geometry.RowsPerSlot()); ++r) {
            const std::vector<std::uint8_t> row = Row(r, slot);
            all.insert(all.end(), row.begin(), row.end());
        }
        return all;
    }

    void SaveAs(const fs::path& name) {
        script.fileAnswers = {name.string()};
        files::mnuFileSaveAs_Click();
    }
    void Open(const fs::path& name) {
        script.fileAnswers = {name.string()};
        files::mnuFileOpen_Click();
    }

    fs::path dir;
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope{script};
};

struct RoundTripCase {
    std::uint8_t model;
    int analogCount;
    int oneChannel;
    int step;
};

class DataFileRoundTrip : public DataFilePair,
                          public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(DataFileRoundTrip, SavedAndLoadedTheRowsAndSettingsComeBack) {
    const RoundTripCase c = GetParam();
    Prepare(c.model, c.analogCount, c.oneChannel, c.step);
    // The settings as a loaded file leaves them (a load normalises a few values), so that the
    // companion written below must come back line for line.
    ASSERT_TRUE(files::SaveSettingFile((dir / "start.cfg").string()));
    ASSERT_EQ(files::LoadSettingFile((dir / "start.cfg").string()).result,
              files::LoadResult::Complete);
    const std::int32_t recLen = p.acquisition.RecLen;
    ASSERT_EQ(recLen, model::DepthParamsFor(c.step, c.model, c.oneChannel == 1).RecLen);
    const std::size_t rowsPerSlot = p.data.geometry.RowsPerSlot();
    const fs::path data = dir / "capture.dso";
    SaveAs(data);
    ASSERT_TRUE(script.msgBoxes.empty()) << script.msgBoxes[0].prompt;
    EXPECT_EQ(p.files.DataFileName, data.string());
    EXPECT_EQ(p.files.CfgFileName, (dir / "capture.cfg").string());

    // The file: rows 0..12 (0..16) of data slot 0, each RecLen bytes, though view 0 shows
    // slot 1; rows the slot does not have are zeros.
    const std::string bytes = ReadAll(data);
    const int fileRows = files::DataFileRows(c.model);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(fileRows) * recLen);
    for (int r = 0; r < fileRows; ++r) {
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(recLen), 0);
        if (static_cast<std::size_t>(r) < rowsPerSlot) {
            expected = Row(r, 0);
            expected.resize(static_cast<std::size_t>(recLen));
        }
        EXPECT_EQ(FirstDifference(bytes.substr(static_cast<std::size_t>(r) * recLen,
                                               static_cast<std::size_t>(recLen)),
                                  expected),
                  -1)
            << "row " << r;
    }
    const std::string companion = ReadAll(dir / "capture.cfg");

    // Loaded back: the companion's settings, and the rows of the options into view 0's slot.
    p.channels.VOffDex[3] = 12;
    const std::vector<std::uint8_t> slot0 = Slot(0);
    Open(data);
    ASSERT_TRUE(script.msgBoxes.empty()) << script.msgBoxes[0].prompt;
    EXPECT_EQ(p.acquisition.RecLen, recLen);
    EXPECT_EQ(p.channels.VOffDex[3], 77);
    ASSERT_TRUE(files::SaveSettingFile((dir / "after.cfg").string()));
    EXPECT_EQ(FirstDifferentLine(ReadAll(dir / "after.cfg"), companion), "");
    const std::vector<int> loaded = files::RowsToLoad(c.analogCount, [] {
        std::array<bool, files::kLoadItems> all{};
        all.fill(true);
        return all;
    }());
    for (int r = 0; r < static_cast<int>(rowsPerSlot); ++r) {
        const bool filled = std::find(loaded.begin(), loaded.end(), r) != loaded.end();
        std::vector<std::uint8_t> expected(p.data.geometry.SamplesPerRow(), kUntouched);
        if (filled) {
            const std::vector<std::uint8_t> source = Row(r, 0);
            std::copy_n(source.begin(), recLen, expected.begin());
        }
        const std::vector<std::uint8_t> row = Row(r, 1);
        EXPECT_EQ(
            FirstDifference({reinterpret_cast<const char*>(row.data()), row.size()}, expected), -1)
            << "row " << r;
    }
    EXPECT_EQ(Slot(0), slot0);
    EXPECT_GE(Redraws(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryModelClassAndChannelMode, DataFileRoundTrip,
    ::testing::Values(RoundTripCase{38, 2, 0, 1}, RoundTripCase{38, 2, 1, 1},
                      RoundTripCase{39, 4, 0, 2}, RoundTripCase{39, 4, 1, 2},
                      RoundTripCase{49, 8, 0, 1}, RoundTripCase{49, 8, 1, 1},
                      RoundTripCase{48, 2, 0, 1}, RoundTripCase{48, 2, 1, 1},
                      // The largest depth in one-channel mode: the longest record of the model.
                      RoundTripCase{38, 2, 1, 3}));

TEST(DataFileNames, TheCompanionReplacesTheLastThreeCharacters) {
    struct Case {
        const char* data;
        const char* companion;
    };
    for (const Case c : {Case{"/d/x.dso", "/d/x.cfg"}, Case{"/d/x.Dso", "/d/x.cfg"},
                         Case{"/d/run1", "/d/rcfg"}, Case{"ab", "cfg"}, Case{"", "cfg"}}) {
        EXPECT_EQ(files::CompanionName(c.data), c.companion) << c.data;
    }
}

TEST(DataFileLoadRows, TheOptionsFillTheirRowsInOrderByChannelCount) {
    std::array<bool, files::kLoadItems> all{};
    all.fill(true);
    struct Case {
        int analogCount;
        std::vector<int> rows;
    };
    const std::vector<Case> cases{
        {2, {5, 6, 0, 9, 10, 11, 12}},
        {4, {5, 6, 0, 7, 8, 1, 9, 10, 11, 12}},
        {7, {5, 6, 0, 7, 8, 1, 9, 10, 11, 12}},
        {8, {5, 6, 0, 7, 8, 1, 9, 10, 2, 11, 12, 3, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::RowsToLoad(c.analogCount, all), c.rows) << c.analogCount;
    }
    std::array<bool, files::kLoadItems> some{};
    some[1] = some[5] = some[12] = true;
    EXPECT_EQ(files::RowsToLoad(4, some), (std::vector<int>{6, 1, 9}));
    EXPECT_EQ(files::RowsToLoad(2, some), (std::vector<int>{6, 9}));
    EXPECT_EQ(files::RowsToLoad(8, {}), std::vector<int>{});
}

TEST_F(DataFilePair, WithEveryOptionUncheckedTheSettingsApplyAndNoRowChanges) {
    Prepare(38, 2, 0, 1);
    const fs::path data = dir / "none.dso";
    SaveAs(data);
    Main().mnuLoaddata.ForEach([](int i, tk::MenuItem&) { files::mnuLoaddata_Click(i); });
    Main().mnuLoaddata.ForEach([](int, tk::MenuItem& item) { EXPECT_FALSE(item.Checked()); });
    p.channels.VOffDex[3] = 5;
    const std::vector<std::uint8_t> before = Slot(1);
    const int redraws = Redraws();
    Open(data);
    EXPECT_TRUE(script.msgBoxes.empty());
    EXPECT_EQ(p.channels.VOffDex[3], 77);
    EXPECT_EQ(Slot(1), before);
    EXPECT_GT(Redraws(), redraws);
}

TEST_F(DataFilePair, SaveAsEndsTheRepeatSaveAndAsksOnlyForAnExistingCompanion) {
    Prepare(38, 2, 0, 1);
    Main().menutime[1].SetChecked(true);
    script.fileAnswers = {std::nullopt};
    files::mnuFileSaveAs_Click();
    Main().menutime.ForEach([](int, tk::MenuItem& item) { EXPECT_FALSE(item.Checked()); });
    ASSERT_EQ(script.saveDialogs.size(), 1U);
    EXPECT_EQ(script.saveDialogs[0].title, "Save Data As");
    EXPECT_EQ(script.saveDialogs[0].filter, "Dso File (*.Dso)|*.Dso");
    EXPECT_EQ(script.saveDialogs[0].initDir, dir.string());

    // A data file without its companion is replaced without a question.
    const fs::path data = dir / "old.dso";
    std::ofstream(data, std::ios::binary) << "old";
    SaveAs(data);
    EXPECT_TRUE(script.msgBoxes.empty());
    EXPECT_NE(ReadAll(data), "old");
    // With the companion there, No keeps both files as they are.
    std::ofstream(data, std::ios::binary) << "old";
    script.msgBoxAnswers = {tk::MsgBoxResult::No};
    SaveAs(data);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_EQ(script.msgBoxes[0].prompt, "This file already exists. Overwrite File?");
    EXPECT_EQ(ReadAll(data), "old");
}

TEST_F(DataFilePair, ANameThatIsItsOwnCompanionIsRefused) {
    Prepare(38, 2, 0, 1);
    SaveAs(dir / "runcfg");
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_NE(script.msgBoxes[0].prompt.find("runcfg"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "runcfg"));
}

TEST_F(DataFilePair, TheRepeatSaveWritesThePairOfTheSlotItIsGiven) {
    Prepare(38, 2, 0, 1);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const bool saved = files::SaveDataPair(model::RepeatSaveNamesFor(3).dataFile, 1);
    fs::current_path(cwd);
    ASSERT_TRUE(saved);
    EXPECT_EQ(p.files.DataFileName, "savedata 3.dso");
    EXPECT_EQ(p.files.CfgFileName, "savedata 3.cfg");
    EXPECT_TRUE(fs::exists(dir / "savedata 3.cfg"));
    const std::string bytes = ReadAll(dir / "savedata 3.dso");
    ASSERT_EQ(bytes.size(), 13U * static_cast<std::size_t>(p.acquisition.RecLen));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), kUntouched);
    // A slot the buffer does not have writes nothing.
    EXPECT_FALSE(files::SaveDataPair((dir / "far.dso").string(), 5));
    EXPECT_FALSE(fs::exists(dir / "far.dso"));
}

// A pair as the files stand: what a load takes from it and what it says.
struct PairCase {
    const char* what;
    std::function<void(const fs::path& data, const fs::path& cfg)> spoil;
    bool settingsApplied;
    const char* named; // a text the one message holds; nullptr: no message
};

// Rows are read by position, each only when the file holds it whole; the companion's faults
// are the settings reader's and stop no row.
TEST_F(DataFilePair, APairLoadsWhatItHoldsAndSaysWhatItLacks) {
    auto resize = [](const fs::path& f, std::intmax_t by) {
        fs::resize_file(
            f, static_cast<std::uintmax_t>(static_cast<std::intmax_t>(fs::file_size(f)) + by));
    };
    auto editLine = [](const fs::path& f, int line, const std::string& text) {
        std::vector<std::string> lines = files::testing::Lines(ReadAll(f));
        lines[static_cast<std::size_t>(line - 1)] = text;
        std::string out;
        for (const std::string& l : lines) {
            out += l + "\r\n";
        }
        std::ofstream(f, std::ios::binary | std::ios::trunc) << out;
    };
    const std::vector<PairCase> cases{
        {"whole pair", [](const fs::path&, const fs::path&) {}, true, nullptr},
        {"missing companion", [](const fs::path&, const fs::path& cfg) { fs::remove(cfg); },
         false, nullptr},
        {"one byte short: the last row is not whole",
         [&](const fs::path& data, const fs::path&) { resize(data, -1); }, true,
         "6 of the 7 rows"},
        {"one byte longer", [&](const fs::path& data, const fs::path&) { resize(data, 1); }, true,
         nullptr},
        {"another model's data file (17 rows)",
         [&](const fs::path& data, const fs::path&) {
             resize(data, 4 * static_cast<std::intmax_t>(fs::file_size(data) / 13));
         },
         true, nullptr},
        {"half the rows",
         [&](const fs::path& data, const fs::path&) {
             resize(data, -static_cast<std::intmax_t>(fs::file_size(data) / 2));
         },
         true, "6 whole rows"},
        {"empty data file", [&](const fs::path& data, const fs::path&) { fs::resize_file(data, 0); },
         true, "0 of the 7 rows"},
        {"companion of another model",
         [&](const fs::path&, const fs::path& cfg) { editLine(cfg, 1, "Model=DsoW3xx01"); }, false,
         "Model or Version not match!!"},
        {"companion cut short", [&](const fs::path&, const fs::path& cfg) { resize(cfg, -2000); },
         false, "pair.cfg"},
        {"companion that is a folder",
         [](const fs::path&, const fs::path& cfg) {
             fs::remove(cfg);
             fs::create_directory(cfg);
         },
         false, "pair.cfg"},
    };
    Prepare(38, 2, 0, 1);
    const fs::path data = dir / "pair.dso";
    const fs::path cfg = dir / "pair.cfg";
    const std::int32_t recLen = p.acquisition.RecLen;
    const std::vector<int> asked = {5, 6, 0, 9, 10, 11, 12};
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        p.channels.VOffDex[3] = 77;
        SaveAs(data);
        ASSERT_TRUE(script.msgBoxes.empty());
        c.spoil(data, cfg);
        const std::string bytes = ReadAll(data);
        p.channels.VOffDex[3] = 12;
        const std::vector<std::uint8_t> before = Slot(1);
        Open(data);
        if (c.named == nullptr) {
            EXPECT_TRUE(script.msgBoxes.empty()) << script.msgBoxes[0].prompt;
        } else {
            ASSERT_EQ(script.msgBoxes.size(), 1U);
            EXPECT_NE(script.msgBoxes[0].prompt.find(c.named), std::string::npos)
                << script.msgBoxes[0].prompt;
        }
        EXPECT_EQ(p.channels.VOffDex[3], c.settingsApplied ? 77 : 12);
        ASSERT_EQ(p.acquisition.RecLen, recLen);
        // Each asked row holds its place of the file when the file holds it whole, and stays
        // as it was otherwise; no other row and nothing past a record changes.
        std::vector<std::uint8_t> expected = before;
        const std::size_t rowLen = p.data.geometry.SamplesPerRow();
        for (const int r : asked) {
            const std::size_t from = static_cast<std::size_t>(r) * recLen;
            if (from + recLen <= bytes.size()) {
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), recLen,
                            expected.begin() + static_cast<std::ptrdiff_t>(r * rowLen));
            }
        }
        const std::vector<std::uint8_t> after = Slot(1);
        EXPECT_EQ(FirstDifference({reinterpret_cast<const char*>(after.data()), after.size()},
                                  expected),
                  -1);
        script.msgBoxes.clear();
        fs::remove_all(cfg);
        fs::remove_all(data);
        for (int r = 0; r < static_cast<int>(p.data.geometry.RowsPerSlot()); ++r) {
            std::fill_n(state::RowAddress(p.data, r, 1), rowLen, kUntouched);
        }
    }
}

// A data file that cannot be opened changes nothing, the companion's settings included.
TEST_F(DataFilePair, AMissingDataFileChangesNothing) {
    Prepare(38, 2, 0, 1);
    const fs::path data = dir / "gone.dso";
    SaveAs(data);
    fs::remove(data);
    p.channels.VOffDex[3] = 12;
    const std::vector<std::uint8_t> before = Slot(1);
    Open(data);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_NE(script.msgBoxes[0].prompt.find("gone.dso"), std::string::npos);
    EXPECT_EQ(p.channels.VOffDex[3], 12);
    EXPECT_EQ(Slot(1), before);
}

// An eight-channel model's file on a four-channel model: its rows 9..12 (A5..A8 there) fill the
// math rows M1..M4, and its rows 13..16 are never read.
TEST_F(DataFilePair, AnEightChannelFileOnAFourChannelModelFillsTheMathRowsWithA5ToA8) {
    Prepare(49, 8, 0, 1);
    const fs::path data = dir / "eight.dso";
    SaveAs(data);
    ASSERT_TRUE(script.msgBoxes.empty());
    const std::string bytes = ReadAll(data);
    const std::int32_t recLen = p.acquisition.RecLen;
    ASSERT_EQ(bytes.size(), 17U * static_cast<std::size_t>(recLen));
    Prepare(39, 4, 0, 1);
    ASSERT_EQ(p.acquisition.RecLen, recLen);
    Open(data); // the companion of the other model may stop early; the rows load all the same
    ASSERT_EQ(p.acquisition.RecLen, recLen);
    for (int r = 9; r <= 12; ++r) {
        const std::vector<std::uint8_t> row = Row(r, 1);
        EXPECT_EQ(FirstDifference(bytes.substr(static_cast<std::size_t>(r) * recLen,
                                               static_cast<std::size_t>(recLen)),
                                  {row.begin(), row.begin() + recLen}),
                  -1)
            << "row " << r;
    }
}

} // namespace

namespace {

// Writes a starting input for the data file fuzzer when DSO_FUZZ_SEED names a file: two bytes
// that choose the first depth step and two channels, then a 1024-sample capture of model 38
// saved through SaveDataFile.
TEST_F(DataFilePair, WritesTheFuzzSeedWhenAsked) {
    const char* seed = std::getenv("DSO_FUZZ_SEED");
    if (seed == nullptr) {
        GTEST_SKIP() << "DSO_FUZZ_SEED not set";
    }
    Prepare(38, 2, 0, 0);
    ASSERT_EQ(p.acquisition.RecLen, 1024);
    const fs::path data = dir / "seed.dso";
    ASSERT_TRUE(files::SaveDataFile(data.string()));
    const std::string choice(2, '\0');
    std::ofstream(seed, std::ios::binary) << choice << ReadAll(data);
}

} // namespace
