// Loading settings files into the program's records and windows: the round trip through the
// windows, the start-up short cut, refusals and early stops, and the conversions on reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/routines/model/record_depth.h"
#include "app/routines/files/settings_loader.h"
#include "app/routines/files/settings_windows.h"
#include "app/routines/files/settings_writer.h"
#include "app/routines/model/time_base.h"
#include "settings_sample.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

namespace {

namespace fs = std::filesystem;
using files::LoadResult;
using files::testing::ReadAll;

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\r\n";
    }
    return out;
}

class SettingsLoad : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        dir = fs::temp_directory_path() / ("settings_load_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "saved.ini").string();
        p.model.ModelCode = 44;
        p.model.AnalogCount = 4;
        p.trigger.Combo7Sel = 1;
        p.files.SettingsBase = "DsoW3xx";
        Main().VScroll5.SetMax(500);
    }

    void TearDown() override {
        fs::remove_all(dir);
        WindowsTest::TearDown();
    }

    // The sample state in the records, and in the windows for the values they hold.
    void PutSample() {
        files::SettingsControls c;
        files::testing::FillSample(p, c);
        p.trigger.TrigCh = 1;
        p.trigger.Trigsource = 1;
        for (int v = 0; v < 2; ++v) {
            for (int i = 0; i < 8; ++i) {
                View(v).Text17[i].SetText(
                    c.NameA[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)]);
                View(v).Check2[i].SetValue(
                    c.BackCha[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)]);
            }
        }
        files::ApplyMarks(c.menus, c.Option1);
        Main().VScroll5.SetValue(c.trigvoltage);
        Main().Parameter_window[0].SetChecked(c.menus.ParaTall);
        p.model.laJ313mode = c.laJ313mode;
        model::FillRateList(); // the rate list has a choice, as in a running program
        p.ui.BusyFlag = 0;
    }

    // Zeroed records with the fixture's tables, views and model; empty boxes.
    void ResetRecords() {
        const auto wins = p.views.Wins;
        state::ResetProgram();
        model::FillDefaultTables(p.rateLists, p.memLists);
        p.views.Wins = wins;
        p.views.WinLast = 1;
        p.model.ModelCode = 44;
        p.model.AnalogCount = 4;
        p.model.laJ313mode = 1;
        p.trigger.Combo7Sel = 1;
        p.files.SettingsBase = "DsoW3xx";
        for (int v = 0; v < 2; ++v) {
            for (int i = 0; i < 8; ++i) {
                View(v).Text17[i].SetText("");
                View(v).Check2[i].SetValue(0);
            }
        }
        files::ApplyMarks({}, {});
    }

    std::string Saved() {
        EXPECT_TRUE(files::SaveSettingFile(path));
        return ReadAll(path);
    }

    fs::path dir;
    std::string path;
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope{script};
};

TEST_F(SettingsLoad, SavedResetAndLoadedTheFileComesBackTheSame) {
    PutSample();
    Saved();
    // The sample loaded once gives the state the program holds after a load: the load ends by
    // rebuilding the tracks, deriving the scale codes and the trigger channel and arranging the
    // windows from what it read. A file of that state comes back the same.
    ResetRecords();
    ASSERT_EQ(files::LoadSettingFile(path).result, LoadResult::Complete);
    const std::string first = Saved();
    ResetRecords();
    const files::LoadOutcome outcome = files::LoadSettingFile(path);
    ASSERT_EQ(outcome.result, LoadResult::Complete) << outcome.message << " " << outcome.line;
    EXPECT_TRUE(script.msgBoxes.empty());
    const std::vector<std::string> a = files::testing::Lines(first);
    const std::vector<std::string> b = files::testing::Lines(Saved());
    ASSERT_EQ(a.size(), b.size());
    std::vector<int> differing;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            differing.push_back(static_cast<int>(i + 1));
        }
    }
    EXPECT_EQ(differing, std::vector<int>{})
        << "first differing line " << (differing.empty() ? 0 : differing[0]) << ": \""
        << (differing.empty() ? "" : a[static_cast<std::size_t>(differing[0] - 1)]) << "\" / \""
        << (differing.empty() ? "" : b[static_cast<std::size_t>(differing[0] - 1)]) << "\"";
    EXPECT_EQ(p.pattern.PodFlags[0], 1);
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_EQ(View(1).Tag(), "1");
}

// The sample file with some lines replaced (line numbers from 1).
std::string Edited(const std::string& bytes,
                   const std::vector<std::pair<int, std::string>>& edits) {
    std::vector<std::string> lines = files::testing::Lines(bytes);
    for (const auto& [line, text] : edits) {
        lines[static_cast<std::size_t>(line - 1)] = text;
    }
    return JoinLines(lines);
}

TEST_F(SettingsLoad, TheStartUpFileWithAutoSaveOffGivesOnlyItsFlags) {
    PutSample();
    const std::string sample = Saved();
    const fs::path bare = dir / "DsoW3xx.ini";
    WriteAll(bare, Edited(sample, {{2, "AutoSavesetting= 0 "}, {3, "AutoLoadsetting= 9 "}}));
    ResetRecords();
    p.files.AutoSavesetting = 1;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const files::LoadOutcome bareOutcome = files::LoadSettingFile("DsoW3xx.ini");
    fs::current_path(cwd);
    EXPECT_EQ(bareOutcome.result, LoadResult::FlagsOnly);
    EXPECT_EQ(p.files.AutoSavesetting, 0);
    EXPECT_EQ(p.files.AutoLoadsetting, 9);
    EXPECT_EQ(p.channels.VOffDex[0], 0); // nothing past the flags
    EXPECT_EQ(p.ui.SettingsChanged, 0);
    // The same file through its full path is applied whole.
    EXPECT_EQ(files::LoadSettingFile(bare.string()).result, LoadResult::Complete);
    EXPECT_EQ(p.channels.VOffDex[0], 100);
    EXPECT_TRUE(script.msgBoxes.empty());
}

TEST_F(SettingsLoad, MissingFilesChangeNothingAndOnlyAChosenOneIsTold) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(files::LoadSettingFile("DsoW3xx.ini").result, LoadResult::Missing);
    fs::current_path(cwd);
    EXPECT_TRUE(script.msgBoxes.empty());
    EXPECT_EQ(files::LoadSettingFile((dir / "gone.ini").string()).result, LoadResult::Missing);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_NE(script.msgBoxes[0].prompt.find("gone.ini"), std::string::npos);
}

// Files that must change nothing at all: the records and the windows stay as they were.
struct Untouched {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    int keepLines; // 0: the whole file
    LoadResult result;
    const char* message; // a part of the message shown
};

TEST_F(SettingsLoad, RefusedFilesChangeNothing) {
    PutSample();
    const std::string sample = Saved();
    const Untouched cases[] = {
        {"another model",
         {{1, "Model=DsoW3xx01"}},
         0,
         LoadResult::WrongModel,
         "Model or Version not match!!"},
        {"cut after the colours", {}, 2024, LoadResult::Refused, "line 2025"},
        {"cut in the trigger words", {}, 50000, LoadResult::Refused, "line 50001"},
        {"empty", {}, -1, LoadResult::Refused, "empty"},
        {"binary", {{40, std::string("\0\x01", 2)}}, 0, LoadResult::Refused, "not a text file"},
    };
    for (const Untouched& c : cases) {
        ResetRecords();
        Main().VScroll5.SetValue(7);
        p.ui.SettingsChanged = 0; // the bar's own handler marked its change
        std::vector<std::string> lines = files::testing::Lines(Edited(sample, c.edits));
        if (c.keepLines != 0) {
            lines.resize(static_cast<std::size_t>(std::max(c.keepLines, 0)));
        }
        WriteAll(path, JoinLines(lines));
        const std::string before = ReadAll(path);
        script.msgBoxes.clear();
        const files::LoadOutcome outcome = files::LoadSettingFile(path);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        ASSERT_EQ(script.msgBoxes.size(), 1U) << c.what;
        EXPECT_NE(script.msgBoxes[0].prompt.find(c.message), std::string::npos)
            << c.what << ": " << script.msgBoxes[0].prompt;
        EXPECT_EQ(p.files.AutoSavesetting, 0) << c.what;
        EXPECT_EQ(p.channels.VOffDex[0], 0) << c.what;
        EXPECT_EQ(p.colors.Scolor[1], 0U) << c.what;
        EXPECT_EQ(Main().VScroll5.Value(), 7) << c.what;
        EXPECT_EQ(View(0).Text17[0].Text(), "") << c.what;
        EXPECT_EQ(p.ui.SettingsChanged, 0) << c.what;
        EXPECT_EQ(ReadAll(path), before) << c.what;
    }
}

TEST_F(SettingsLoad, AValueOutOfRangeKeepsTheSectionsBeforeItAndSkipsTheFinish) {
    PutSample();
    const std::string sample = Saved();
    ResetRecords();
    p.trigProgram.trigseq[0] = 42;
    p.ui.BusyFlag = state::kBusy;
    // The first sequencer entry beyond the word table, in the trigger-program section.
    WriteAll(path, Edited(sample, {{42539, " 513 "}}));
    const files::LoadOutcome outcome = files::LoadSettingFile(path);
    EXPECT_EQ(outcome.result, LoadResult::Stopped);
    EXPECT_EQ(outcome.line, 42539);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_NE(script.msgBoxes[0].prompt.find("line 42539"), std::string::npos);
    // The sections before it are in place, with what follows them.
    EXPECT_EQ(p.channels.VOffDex[7], 107);
    EXPECT_EQ(p.colors.Scolor[1], 16411U);
    EXPECT_EQ(p.laGroups.LaChanName[159], "LA159");
    // The whole trigger-program section and the finish are not.
    EXPECT_EQ(p.trigProgram.trigseq[0], 42);
    EXPECT_EQ(p.serialTrigger.trigpulseno, 0.0);
    EXPECT_EQ(p.pattern.PodFlags[0], 0);
    // The Parameters window arranged by the menus section set its trigger source, which marks
    // the settings for the next capture pass.
    EXPECT_EQ(p.ui.SettingsChanged, 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

// A record-depth choice beyond the depth list is refused where it is read: the acquisition
// settings stay as they were, depth and record length together, and the line is named.
TEST_F(SettingsLoad, ARecordDepthBeyondTheListChangesNoAcquisitionSetting) {
    PutSample();
    const std::string sample = Saved();
    const std::vector<std::string> lines = files::testing::Lines(sample);
    ASSERT_EQ(lines[167], "BufLen");
    for (const char* bufLen : {" 4 ", "-1 ", "-6 ", " 100 "}) {
        SCOPED_TRACE(bufLen);
        ResetRecords();
        p.acquisition.Depth = 7;
        p.acquisition.RecLen = 16384;
        model::FillMemoryList();
        model::ApplyBufDepth();
        p.ui.BusyFlag = 0;
        const std::int32_t recLen = p.acquisition.RecLen;
        script.msgBoxes.clear();
        WriteAll(path, Edited(sample, {{169, bufLen}}));
        const files::LoadOutcome outcome = files::LoadSettingFile(path);
        EXPECT_EQ(outcome.result, LoadResult::Stopped);
        EXPECT_EQ(outcome.line, 169);
        ASSERT_EQ(script.msgBoxes.size(), 1U);
        EXPECT_NE(script.msgBoxes[0].prompt.find("\"BufLen\" out of range (line 169)"),
                  std::string::npos)
            << script.msgBoxes[0].prompt;
        EXPECT_NE(script.msgBoxes[0].prompt.find(path), std::string::npos);
        EXPECT_EQ(p.acquisition.Depth, 7);
        EXPECT_EQ(p.acquisition.RecLen, recLen);
        EXPECT_EQ(F2().Combo3[0].ListIndex(), 1);
    }
}

TEST_F(SettingsLoad, ReadingConvertsWhatTheCurrentModelNeeds) {
    PutSample();
    p.trigProgram.WordSrc[3] = 4;
    p.views.TimingMenuState[1] = "";
    p.cursors.Cursor[0][state::kTrigDelay] = 1234;
    p.acquisition.tridelay = 1;
    p.search.SearchEdit[0] = "5A";
    const std::string sample = Saved();
    ResetRecords();
    p.model.AnalogCount = 2;
    p.model.laJ313mode = 0;
    Main().munTiming[1].SetChecked(true);
    ASSERT_EQ(files::LoadSettingFile(path).result, LoadResult::Complete);
    EXPECT_EQ(p.trigProgram.WordSrc[3], 2); // the logic source of a two-channel model
    EXPECT_EQ(p.trigProgram.WordSrc[5], 5); // only 4 is moved
    EXPECT_EQ(p.views.TimingMenuState[1], "False");
    EXPECT_FALSE(Main().munTiming[1].Checked());
    EXPECT_EQ(p.search.SearchEdit[0], "XX"); // written with the expansion, read without it:
                                              // the present hardware's formats
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(p.cursors.Cursor[static_cast<std::size_t>(v)][state::kTrigDelay], 8000);
    }
    EXPECT_EQ(p.acquisition.tridelay, 1);

    ResetRecords();
    p.model.ModelCode = 28;
    ASSERT_EQ(files::LoadSettingFile(path).result, LoadResult::Complete);
    EXPECT_EQ(p.acquisition.tridelay, 0);
    EXPECT_EQ(p.search.SearchEdit[0], "5A"); // same expansion mode: the groups stay as read
}

} // namespace
