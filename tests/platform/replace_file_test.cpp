#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include "tests/platform/other_user.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::ReplaceFault;
using test_users::AsOtherUser;
using test_users::CanActAsOtherUser;
using test_users::kNeedsRoot;
using test_users::kOtherGroup;
using test_users::kOtherUser;
using test_users::kSharedGroup;
using test_users::kThirdUser;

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
    // The temporaries in `folder` (the fixture's folder when empty).
    std::vector<fs::path> TemporariesIn(const fs::path& folder = {}) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder.empty() ? dir : folder)) {
            if (e.path().filename().string().starts_with(".dsosave-")) {
                found.push_back(e.path());
            }
        }
        return found;
    }
    int Temporaries() const { return static_cast<int>(TemporariesIn().size()); }
    // A file of `bytes` owned by `owner` and `group` with `mode`.
    static void MakeFile(const fs::path& path, const std::string& bytes, uid_t owner, gid_t group,
                         mode_t mode) {
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static void MakeFolder(const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
        fs::create_directories(path);
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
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

// While it is written, the temporary of a replaced file is this user's alone: the new content of
// a 0600 file is never open to others, not even for the span of the save. A new file's
// temporary has the new file's mode from the start.
TEST_F(ReplaceFile, TheTemporaryIsOpenToNoOneElseWhileItReplacesAFile) {
    const fs::path target = dir / "secret.ini";
    ASSERT_TRUE(Save(target, "old"));
    for (const mode_t mode : {0600u, 0640u, 0666u}) {
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        platform::FileReplacement file(target.string());
        file.Write("new", 3);
        ASSERT_EQ(Temporaries(), 1);
        EXPECT_EQ(ModeOf(TemporariesIn()[0]), 0600u) << std::oct << mode;
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf(target), mode);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    platform::FileReplacement file((dir / "new.ini").string());
    ASSERT_EQ(Temporaries(), 1);
    EXPECT_EQ(ModeOf(TemporariesIn()[0]), 0666u & ~mask);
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

    // A temporary of a killed copy found at start-up. Other hidden files stay, among them
    // names with numbers no save writes (a process id past the largest, a sign, no serial):
    // a name that does not parse is not a temporary's.
    std::ofstream(dir / (".dsosave-" + std::to_string(child) + "-7.tmp")) << "cut";
    const std::string others[] = {".dsosave-notes.tmp",
                                  ".dsosave-12.txt",
                                  ".dsosave-2147483648-0.tmp",
                                  ".dsosave-99999999999999999999-0.tmp",
                                  ".dsosave--1-0.tmp",
                                  ".dsosave-0-0.tmp",
                                  ".dsosave-12-x.tmp",
                                  ".dsosave-" + std::to_string(child) + "-.tmp",
                                  ".dsosave-" + std::to_string(child) + "-4294967296.tmp"};
    for (const std::string& name : others) {
        std::ofstream(dir / name) << "mine";
    }
    EXPECT_EQ(platform::RemoveSaveLeftovers(dir.string()), 1);
    EXPECT_TRUE(Save(target, "saved"));
    for (const std::string& name : others) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
}

// Another user's file that holds the name of this process's next temporary is passed over:
// the save takes the next serial, and the other user's files stay.
TEST_F(ReplaceFile, ANameAnotherUserHoldsIsPassedOver) {
    if (!CanActAsOtherUser()) {
        GTEST_SKIP() << kNeedsRoot;
    }
    const fs::path target = dir / "settings.ini";
    unsigned serial = 0;
    {
        platform::FileReplacement probe(target.string());
        ASSERT_EQ(Temporaries(), 1);
        const std::string name = TemporariesIn()[0].filename().string();
        serial = static_cast<unsigned>(std::stoul(name.substr(name.rfind('-') + 1)));
    }
    for (unsigned next = serial + 1; next <= serial + 4; ++next) {
        MakeFile(
            dir / (".dsosave-" + std::to_string(::getpid()) + "-" + std::to_string(next) + ".tmp"),
            "theirs", kOtherUser, kOtherGroup, 0600);
    }
    EXPECT_TRUE(Save(target, "saved"));
    EXPECT_EQ(Read(target), "saved");
    EXPECT_EQ(Temporaries(), 4);
}

// In a folder that is sticky and open to every user (/tmp), a link is followed only where the
// kernel's protected-symlinks rule follows it: the link is this user's or the folder owner's.
// Another user's link there, which could name any file this user may write, is refused, and
// the link and the file it names stay as they were.
TEST_F(ReplaceFile, ALinkInASharedFolderIsFollowedOnlyWhereTheKernelWould) {
    if (!CanActAsOtherUser()) {
        GTEST_SKIP() << kNeedsRoot;
    }
    const uid_t self = ::geteuid();
    const gid_t group = ::getegid();
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link, shared folder", 01777, self, kOtherUser, false},
        {"a third user's link, another user's shared folder", 01777, kOtherUser, kThirdUser, false},
        {"this user's link, another user's shared folder", 01777, kOtherUser, self, true},
        {"the folder owner's link, shared folder", 01777, kOtherUser, kOtherUser, true},
        {"another user's link, folder not sticky", 0777, self, kOtherUser, true},
        {"another user's link, sticky folder not open to all", 01775, self, kOtherUser, true},
    };
    MakeFolder(dir / "private", self, group, 0700);
    const fs::path mine = dir / "private" / "mine.ini";
    int i = 0;
    for (const Case& c : cases) {
        MakeFile(mine, "mine", self, group, 0600);
        const fs::path shared = dir / ("shared" + std::to_string(i++));
        MakeFolder(shared, c.folderOwner, group, c.folderMode);
        const fs::path link = shared / "DsoW3xx.ini";
        fs::create_symlink(mine, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);

        EXPECT_EQ(platform::ReplaceableFault(link.string()),
                  c.followed ? ReplaceFault::None : ReplaceFault::ForeignLink)
            << c.name;
        platform::FileReplacement file(link.string());
        file.Write("saved", 5);
        EXPECT_EQ(file.Commit(), c.followed) << c.name;
        EXPECT_EQ(Read(mine), c.followed ? "saved" : "mine") << c.name;
        EXPECT_EQ(ModeOf(mine), 0600u) << c.name;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_TRUE(TemporariesIn(shared).empty()) << c.name;
        EXPECT_TRUE(TemporariesIn(dir / "private").empty()) << c.name;
    }
}

// A save into a folder this user cannot write is refused before anything is made, even where
// the file itself is writable; the file stays as it was.
TEST_F(ReplaceFile, AFolderThisUserCannotWriteRefusesTheSave) {
    if (!CanActAsOtherUser()) {
        GTEST_SKIP() << kNeedsRoot;
    }
    const fs::path target = dir / "theirs.ini"; // the folder is this user's, mode 0755
    MakeFile(target, "old", kOtherUser, kOtherGroup, 0644);
    const int fault = AsOtherUser([&] {
        const ReplaceFault before = platform::ReplaceableFault(target.string());
        platform::FileReplacement file(target.string());
        file.Write("new", 3);
        return file.Commit() || file.Fault() != before ? 100 : static_cast<int>(before);
    });
    EXPECT_EQ(fault, static_cast<int>(ReplaceFault::FolderReadOnly));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Temporaries(), 0);
}

// Whether a file may be written is the system's answer: a file that the user may write only
// through one of its supplementary groups is saved, with its group and mode kept; without that
// group it is read-only and kept as it was.
TEST_F(ReplaceFile, AFileWritableThroughASupplementaryGroupIsSaved) {
    if (!CanActAsOtherUser()) {
        GTEST_SKIP() << kNeedsRoot;
    }
    const fs::path folder = dir / "team";
    MakeFolder(folder, kThirdUser, kSharedGroup, 0775);
    const fs::path target = folder / "shared.ini";
    MakeFile(target, "old", kThirdUser, kSharedGroup, 0660);
    const auto save = [&] {
        const ReplaceFault fault = platform::ReplaceableFault(target.string());
        if (fault != ReplaceFault::None) {
            return static_cast<int>(fault);
        }
        return Save(target, "new") ? 0 : 100;
    };
    EXPECT_EQ(AsOtherUser(save), static_cast<int>(ReplaceFault::ReadOnly));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(AsOtherUser(save, {kSharedGroup}), 0);
    EXPECT_EQ(Read(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, kSharedGroup);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(TemporariesIn(folder).size(), 0u);
}

} // namespace
