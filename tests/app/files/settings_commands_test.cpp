// The settings commands of the File menu with scripted dialogs, and the atomic write beneath
// "Save Set&ting As...".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/files/atomic_file.h"
#include "app/routines/files/settings_commands.h"
#include "app/routines/files/settings_writer.h"
#include "settings_sample.h"
#include "tests/app/windows_fixture.h"
#include "tests/platform/other_user.h"
#include "tests/toolkit/scripted_services.h"

namespace {

namespace fs = std::filesystem;
using files::testing::ReadAll;

class SettingsCommands : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        dir = fs::temp_directory_path() / ("settings_commands_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        p.files.StartDir = dir.string();
        p.files.SettingsBase = "DsoW3xx";
    }
    void TearDown() override {
        fs::remove_all(dir);
        WindowsTest::TearDown();
    }
    // Files in the directory other than `keep`.
    int OtherFiles(const fs::path& keep) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            n += e.path() != keep ? 1 : 0;
        }
        return n;
    }
    fs::path dir;
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope{script};
};

TEST_F(SettingsCommands, DialogsAskAsTheMenuItemsSay) {
    script.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    files::mnuLoadSetting_Click();
    files::mnuLoaddefaultSetting_Click();
    files::mnuSaveSetting_Click();
    ASSERT_EQ(script.openDialogs.size(), 2U);
    ASSERT_EQ(script.saveDialogs.size(), 1U);
    const tk::FileDialogRequest& load = script.openDialogs[0];
    EXPECT_EQ(load.title, "Load Setting");
    EXPECT_EQ(load.filter, "Cfg File (*.ini)|*.ini");
    EXPECT_EQ(load.initDir, dir.string());
    EXPECT_EQ(load.fileName, "");
    const tk::FileDialogRequest& byDefault = script.openDialogs[1];
    EXPECT_EQ(byDefault.title, "Load Setting");
    EXPECT_EQ(byDefault.filter, "Cfg File (*.INI)|*.INI");
    EXPECT_EQ(byDefault.fileName, "Default");
    EXPECT_EQ(script.saveDialogs[0].title, "Save Setting As");
    EXPECT_EQ(script.saveDialogs[0].filter, "Cfg File (*.ini)|*.ini");
    // Cancelled: nothing written, nothing named, nothing asked.
    EXPECT_EQ(OtherFiles({}), 0);
    EXPECT_EQ(p.files.DataFileName, "");
    EXPECT_TRUE(script.msgBoxes.empty());
}

TEST_F(SettingsCommands, AnEmptyChoiceDoesNothing) {
    script.fileAnswers = {std::string{}, std::string{}};
    files::mnuLoadSetting_Click();
    files::mnuSaveSetting_Click();
    EXPECT_EQ(p.files.DataFileName, "");
    EXPECT_EQ(OtherFiles({}), 0);
    EXPECT_TRUE(script.msgBoxes.empty());
}

TEST_F(SettingsCommands, SaveAsOverAnExistingFileAsksFirst) {
    const fs::path target = dir / "mine.ini";
    std::ofstream(target, std::ios::binary) << "old";
    struct Case {
        tk::MsgBoxResult answer;
        bool replaced;
    };
    for (const Case c : {Case{tk::MsgBoxResult::No, false}, Case{tk::MsgBoxResult::Yes, true}}) {
        script.fileAnswers = {target.string()};
        script.msgBoxAnswers = {c.answer};
        script.msgBoxes.clear();
        files::mnuSaveSetting_Click();
        ASSERT_EQ(script.msgBoxes.size(), 1U);
        EXPECT_EQ(script.msgBoxes[0].prompt, "This file already exists. Overwrite File?");
        EXPECT_EQ(script.msgBoxes[0].buttons, tk::MsgBoxStyle::YesNo);
        const std::string bytes = ReadAll(target);
        EXPECT_EQ(bytes != "old", c.replaced);
        EXPECT_EQ(OtherFiles(target), 0); // no temporary file left beside it
    }
    EXPECT_EQ(ReadAll(target).substr(0, 17), "Model=DsoW3xx00\r\n");
    EXPECT_EQ(p.files.DataFileName, target.string());
}

// A file the user made read-only is never replaced: the save says so, and the file keeps its
// bytes and its mode. A save through a link writes the link's file.
TEST_F(SettingsCommands, SaveAsRefusesAReadOnlyFileAndWritesThroughALink) {
    const fs::path target = dir / "kept.ini";
    std::ofstream(target, std::ios::binary) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    script.fileAnswers = {target.string()};
    script.msgBoxAnswers = {tk::MsgBoxResult::Yes};
    files::mnuSaveSetting_Click();
    ASSERT_EQ(script.msgBoxes.size(), 2U);
    EXPECT_EQ(script.msgBoxes[1].prompt,
              "The settings file \"" + target.string() + "\" is read-only; it was not replaced.");
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::group_read);

    const fs::path link = dir / "link.ini";
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    fs::create_symlink("kept.ini", link);
    script.fileAnswers = {link.string()};
    script.msgBoxAnswers = {tk::MsgBoxResult::Yes};
    script.msgBoxes.clear();
    files::mnuSaveSetting_Click();
    ASSERT_EQ(script.msgBoxes.size(), 1U); // the overwrite question only
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target).substr(0, 17), "Model=DsoW3xx00\r\n");
}

// Another user's link in a folder open to every user (the program started in /tmp) is not
// followed: the save says so and the user's file stays as it was. A folder the user cannot
// write refuses the save of a file the user may write, and the message says that the file was
// kept.
TEST_F(SettingsCommands, SaveAsSaysWhyAnotherUsersLinkOrAClosedFolderRefusesIt) {
    if (!test_users::CanActAsOtherUser()) {
        GTEST_SKIP() << test_users::kNeedsRoot;
    }
    const fs::path mine = dir / "mine.ini";
    std::ofstream(mine, std::ios::binary) << "mine";
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path link = shared / "DsoW3xx.ini";
    fs::create_symlink(mine, link);
    ASSERT_EQ(::lchown(link.c_str(), test_users::kOtherUser, test_users::kOtherGroup), 0);
    script.fileAnswers = {link.string()};
    script.msgBoxAnswers = {tk::MsgBoxResult::Yes};
    files::mnuSaveSetting_Click();
    ASSERT_EQ(script.msgBoxes.size(), 2U);
    EXPECT_EQ(script.msgBoxes[1].prompt,
              "The settings file \"" + link.string() +
                  "\" is a link another user made in a folder open to every user; it was not "
                  "followed, and no file was replaced.");
    EXPECT_EQ(ReadAll(mine), "mine");
    EXPECT_TRUE(fs::is_symlink(link));

    // The other user's file in this user's folder (mode 0755), as that user sees it.
    const fs::path theirs = dir / "theirs.ini";
    std::ofstream(theirs, std::ios::binary) << "theirs";
    ASSERT_EQ(::chown(theirs.c_str(), test_users::kOtherUser, test_users::kOtherGroup), 0);
    const std::string expected = "The settings file \"" + theirs.string() +
                                 "\" is in a folder this user cannot write; the file was kept "
                                 "as it was.";
    EXPECT_EQ(test_users::AsOtherUser([&] {
                  return files::SaveFailureText("The settings file", theirs.string()) == expected
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(ReadAll(theirs), "theirs");
}

// The start-up removes the temporaries that killed saves left in the start folder.
TEST_F(SettingsCommands, StartUpRemovesTheLeftoversOfKilledSaves) {
    // A process id that no process has: the child is gone once waited for.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const fs::path leftover = dir / (".dsosave-" + std::to_string(child) + "-0.tmp");
    std::ofstream(leftover) << "cut";
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    files::LoadDefaultSettingsAtStart();
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(SettingsCommands, AutoSaveTogglesTheFlag) {
    EXPECT_TRUE(files::mnuAutoSaveSetting_Click(false));
    EXPECT_EQ(p.files.AutoSavesetting, 1);
    EXPECT_FALSE(files::mnuAutoSaveSetting_Click(true));
    EXPECT_EQ(p.files.AutoSavesetting, 0);
}

TEST_F(SettingsCommands, ExitWritesTheDefaultFileWhateverAutoSaveHoldsAndStartUpReadsIt) {
    p.files.AutoSavesetting = 1;
    p.channels.VOffDex[3] = 77;
    files::SaveDefaultSettingsAtExit();
    EXPECT_EQ(p.files.DataFileName, (dir / "DsoW3xx.ini").string());
    ASSERT_TRUE(fs::exists(dir / "DsoW3xx.ini"));
    p.channels.VOffDex[3] = 0;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    files::LoadDefaultSettingsAtStart();
    fs::current_path(cwd);
    EXPECT_EQ(p.files.DataFileName, "DsoW3xx.ini");
    EXPECT_EQ(p.channels.VOffDex[3], 77);
}

TEST(SettingsWrite, AFailedWriteLeavesTheTargetAsItWas) {
    const fs::path dir =
        fs::temp_directory_path() / ("settings_write_" + std::to_string(::getpid()));
    fs::create_directories(dir / "occupied");
    // A directory where the file should go: the rename fails after the bytes were written.
    EXPECT_FALSE(files::WriteFileAtomically((dir / "occupied").string(), "new"));
    EXPECT_TRUE(fs::is_directory(dir / "occupied"));
    EXPECT_FALSE(files::WriteFileAtomically((dir / "missing" / "x.ini").string(), "new"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1); // no temporary file left behind
    EXPECT_TRUE(files::WriteFileAtomically((dir / "ok.ini").string(), "bytes"));
    EXPECT_EQ(ReadAll(dir / "ok.ini"), "bytes");
    fs::remove_all(dir);
}

TEST(SettingsWrite, StoredPathsUseSlashes) {
    EXPECT_EQ(files::PortablePath("C:\\dso\\DsoW3xx.ini"), "C:/dso/DsoW3xx.ini");
    EXPECT_EQ(files::PortablePath("/home/u/a.ini"), "/home/u/a.ini");
}

} // namespace
