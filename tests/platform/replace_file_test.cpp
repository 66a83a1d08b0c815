#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ReplaceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("replace_file_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    static bool Save(const fs::path& path, const std::string& bytes) {
        platform::FileReplacement file(path.string());
        file.Write(bytes.data(), bytes.size());
        return file.Commit();
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static mode_t ModeOf(const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Names in the folder other than `keep`.
    int Temporaries() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            n += e.path().filename().string().starts_with(".dsosave-") ? 1 : 0;
        }
        return n;
    }

    fs::path dir;
};

TEST_F(ReplaceFile, AReadOnlyFileIsRefusedAndKeptAsItWas) {
    const fs::path target = dir / "settings.ini";
    ASSERT_TRUE(Save(target, "old"));
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(platform::ReplaceableFault(target.string()), platform::ReplaceFault::ReadOnly);
    platform::FileReplacement file(target.string());
    EXPECT_EQ(file.Fault(), platform::ReplaceFault::ReadOnly);
    file.Write("new", 3);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(Temporaries(), 0);
}

TEST_F(ReplaceFile, AReplacedFileKeepsItsModeAndANewOneTakesTheUmask) {
    const fs::path target = dir / "data.dso";
    ASSERT_TRUE(Save(target, "first"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(target), 0666u & ~mask);
    for (const mode_t mode : {0600u, 0640u, 0664u, 0200u}) {
        ::chmod(target.c_str(), mode);
        ASSERT_TRUE(Save(target, "next")) << std::oct << mode;
        EXPECT_EQ(ModeOf(target), mode);
    }
    EXPECT_EQ(Read(target), "next");
}

TEST_F(ReplaceFile, ASaveThroughALinkWritesTheLinksTarget) {
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "x.cfg";
    ASSERT_TRUE(Save(target, "old"));
    // A relative link to a relative link.
    fs::create_symlink("real/x.cfg", dir / "hop.cfg");
    fs::create_symlink("hop.cfg", dir / "link.cfg");
    ASSERT_TRUE(Save(dir / "link.cfg", "through"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_TRUE(fs::is_symlink(dir / "hop.cfg"));
    EXPECT_EQ(Read(target), "through");
    // A dangling link creates its target.
    fs::create_symlink(dir / "real" / "new.cfg", dir / "dangling.cfg");
    ASSERT_TRUE(Save(dir / "dangling.cfg", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.cfg"));
    EXPECT_EQ(Read(dir / "real" / "new.cfg"), "made");
    // A link loop and a folder are no files to replace.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    EXPECT_FALSE(Save(dir / "loop1", "x"));
    EXPECT_FALSE(Save(dir / "real", "x"));
    EXPECT_EQ(Temporaries(), 0);
}

TEST_F(ReplaceFile, NamesUpToTheLongestAFolderTakesSave) {
    for (const std::size_t length : {std::size_t{241}, std::size_t{250}, std::size_t{255}}) {
        const fs::path target = dir / std::string(length, 'n');
        EXPECT_TRUE(Save(target, "long")) << length;
        EXPECT_TRUE(Save(target, "longer")) << length;
        EXPECT_EQ(Read(target), "longer");
    }
    EXPECT_EQ(Temporaries(), 0);
}

// A save killed between writing and renaming leaves its temporary; the next save into the
// folder, or a start-up sweep, removes it. A save in progress is never touched.
TEST_F(ReplaceFile, TheNextSaveRemovesTheLeftoversOfKilledSaves) {
    const fs::path target = dir / "settings.ini";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileReplacement file(target.string());
        file.Write("cut", 3);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Temporaries(), 1);
    EXPECT_FALSE(fs::exists(target));

    // A save that is running in this process holds its temporary: the sweep leaves it.
    platform::FileReplacement running((dir / "other.dso").string());
    EXPECT_EQ(Temporaries(), 1); // the killed one went when this save started
    EXPECT_EQ(platform::RemoveSaveLeftovers(dir.string()), 0);
    EXPECT_EQ(Temporaries(), 1);
    running.Write("x", 1);
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(Temporaries(), 0);

    // A temporary of a killed copy found at start-up; other hidden files stay.
    std::ofstream(dir / (".dsosave-" + std::to_string(child) + "-7.tmp")) << "cut";
    std::ofstream(dir / ".dsosave-notes.tmp") << "mine";
    std::ofstream(dir / ".dsosave-12.txt") << "mine";
    EXPECT_EQ(platform::RemoveSaveLeftovers(dir.string()), 1);
    EXPECT_TRUE(fs::exists(dir / ".dsosave-notes.tmp"));
    EXPECT_TRUE(fs::exists(dir / ".dsosave-12.txt"));
}

} // namespace
