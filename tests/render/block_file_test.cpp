// The captured-data block file written and read back byte for byte, and its refusals.
#include "render/api/measure.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace outr5 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A capture buffer: slots of rows of rowLen bytes, filled with a seeded pattern.
struct CaptureBuffer {
    CaptureBuffer(std::int32_t rowLen, int rowsPerSlot, int slots)
        : rowLen(rowLen), rowsPerSlot(rowsPerSlot),
          bytes(static_cast<std::size_t>(rowLen) * static_cast<std::size_t>(rowsPerSlot * slots)) {
        std::mt19937 random(7);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
    }

    std::uint8_t* Row(int slot, int row) {
        return bytes.data() + (static_cast<std::ptrdiff_t>(slot) * rowsPerSlot + row) * rowLen;
    }
    Bytes RowBytes(int slot, int row, std::int32_t count) {
        return {Row(slot, row), Row(slot, row) + count};
    }
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes.size()); }

    std::int32_t rowLen;
    int rowsPerSlot;
    Bytes bytes;
};

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class BlockFile : public ::testing::Test {
  protected:
    // A folder of the case's own, made by mkdtemp: one level only, so that removing it leaves
    // nothing behind (a parameterised case's name holds a "/" and would nest two).
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "block_file_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (dir_.empty())
            return;
        std::error_code error;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
        EXPECT_FALSE(fs::exists(dir_)) << dir_ << " is left behind";
    }
    std::string PathOf(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

constexpr std::int32_t kRecLen = 8192;
// Row lengths of the capture buffer: 1024 samples times (blocks + 1).
constexpr std::int32_t kRowLen1025 = 1025 * 1024;
constexpr std::int32_t kRowLen257 = 257 * 1024;

TEST_F(BlockFile, ModelWithThirteenRowsWritesThirteenBlocks) {
    CaptureBuffer buffer(kRowLen1025, 13, 2);
    const std::string path = PathOf("capture.dso");
    ASSERT_EQ(
        vc_savedata(34, buffer.Row(0, 0), kRecLen, path.c_str(), buffer.rowLen, buffer.Size()), 0);
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 13u * kRecLen);
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(Bytes(file.begin() + k * kRecLen, file.begin() + (k + 1) * kRecLen),
                  buffer.RowBytes(0, k, kRecLen))
            << "block " << k;
    }
}

TEST_F(BlockFile, EightChannelModelsWriteSeventeenBlocks) {
    CaptureBuffer buffer(kRowLen257, 13, 2); // model 48 keeps 13 rows per slot
    const std::string path = PathOf("m48.dso");
    ASSERT_EQ(
        vc_savedata(48, buffer.Row(0, 0), kRecLen, path.c_str(), buffer.rowLen, buffer.Size()), 0);
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 17u * kRecLen);
    // Blocks 13..16 are rows 0..3 of the next slot.
    for (int k = 13; k < 17; ++k) {
        EXPECT_EQ(Bytes(file.begin() + k * kRecLen, file.begin() + (k + 1) * kRecLen),
                  buffer.RowBytes(1, k - 13, kRecLen));
    }
}

TEST_F(BlockFile, SavedBlocksLoadBackByteForByte) {
    CaptureBuffer source(kRowLen1025, 17, 2);
    const std::string path = PathOf("m49.dso");
    ASSERT_EQ(
        vc_savedata(49, source.Row(0, 0), kRecLen, path.c_str(), source.rowLen, source.Size()), 0);
    ASSERT_EQ(ReadFile(path).size(), 17u * kRecLen);
    CaptureBuffer target(kRowLen1025, 17, 4);
    const Bytes before = target.bytes;
    for (int k = 0; k < 17; ++k) {
        ASSERT_EQ(vc_loaddata(target.Row(3, k), kRecLen, path.c_str(), k, target.rowLen), 0);
        EXPECT_EQ(target.RowBytes(3, k, kRecLen), source.RowBytes(0, k, kRecLen));
    }
    // Exactly the first kRecLen bytes of each row of slot 3 changed.
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto offset = static_cast<std::int64_t>(i) - (target.Row(3, 0) - target.bytes.data());
        const bool loaded = offset >= 0 && offset % target.rowLen < kRecLen;
        if (!loaded && target.bytes[i] != before[i]) {
            FAIL() << "byte " << i << " changed";
        }
    }
}

TEST_F(BlockFile, LargerBlockSizeReadsAcrossBlocks) {
    const std::string path = PathOf("small.dso");
    Bytes content(3 * 100);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i);
    }
    WriteFile(path, content);
    Bytes row(200, 0xEE);
    ASSERT_EQ(vc_loaddata(row.data(), 150, path.c_str(), 1, 200), 0);
    EXPECT_EQ(Bytes(row.begin(), row.begin() + 150),
              Bytes(content.begin() + 150, content.begin() + 300));
    EXPECT_EQ(row[150], 0xEE);
}

TEST_F(BlockFile, ReadOnlyFileLoads) {
    const std::string path = PathOf("readonly.dso");
    WriteFile(path, Bytes(64, 0x42));
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
    Bytes row(64, 0);
    EXPECT_EQ(vc_loaddata(row.data(), 64, path.c_str(), 0, 64), 0);
    EXPECT_EQ(row, Bytes(64, 0x42));
}

struct LoadRefusal {
    const char* name;
    std::int32_t blockSize;
    std::int32_t block;
    std::int32_t rowLen;
    const char* file; // created with fileBytes bytes unless null
    std::size_t fileBytes;
    const char* path; // relative to the test directory; "" for an empty path
};

class BlockFileLoadRefusals : public BlockFile,
                              public ::testing::WithParamInterface<LoadRefusal> {};

TEST_P(BlockFileLoadRefusals, LeavesTheRowAsItWasAndFails) {
    const LoadRefusal& c = GetParam();
    if (c.file != nullptr) {
        WriteFile(PathOf(c.file), Bytes(c.fileBytes, 0x11));
    }
    const std::string path = *c.path == '\0' ? std::string() : PathOf(c.path);
    Bytes row(static_cast<std::size_t>(std::max(c.rowLen, 1)), 0xEE);
    const Bytes before = row;
    EXPECT_EQ(vc_loaddata(row.data(), c.blockSize, path.c_str(), c.block, c.rowLen), -1);
    EXPECT_EQ(row, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlockFileLoadRefusals,
    ::testing::Values(LoadRefusal{"Missing", 100, 0, 100, nullptr, 0, "none.dso"},
                      LoadRefusal{"Empty", 100, 0, 100, "a.dso", 0, "a.dso"},
                      LoadRefusal{"Short", 100, 0, 100, "a.dso", 99, "a.dso"},
                      LoadRefusal{"BlockPastEnd", 100, 3, 100, "a.dso", 300, "a.dso"},
                      LoadRefusal{"BlockPartlyPastEnd", 100, 2, 100, "a.dso", 250, "a.dso"},
                      // A block longer than the row would write past it.
                      LoadRefusal{"BlockLongerThanRow", 200, 0, 100, "a.dso", 1000, "a.dso"},
                      LoadRefusal{"NegativeBlock", 100, -1, 100, "a.dso", 1000, "a.dso"},
                      LoadRefusal{"ZeroBlockSize", 0, 0, 100, "a.dso", 1000, "a.dso"},
                      LoadRefusal{"NegativeBlockSize", -5, 0, 100, "a.dso", 1000, "a.dso"},
                      LoadRefusal{"Directory", 100, 0, 100, nullptr, 0, "."},
                      LoadRefusal{"EmptyPath", 100, 0, 100, nullptr, 0, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlockFile, LoadRefusesNullAndOverlongPaths) {
    Bytes row(10, 0xEE);
    EXPECT_EQ(vc_loaddata(row.data(), 10, nullptr, 0, 10), -1);
    const std::string longPath(5000, 'a');
    EXPECT_EQ(vc_loaddata(row.data(), 10, longPath.c_str(), 0, 10), -1);
    EXPECT_EQ(vc_loaddata(nullptr, 10, PathOf("x").c_str(), 0, 10), -1);
    EXPECT_EQ(row, Bytes(10, 0xEE));
}

TEST_F(BlockFile, UnreadableFileFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::string path = PathOf("locked.dso");
    WriteFile(path, Bytes(100, 0x11));
    fs::permissions(path, fs::perms::none, fs::perm_options::replace);
    Bytes row(100, 0xEE);
    EXPECT_EQ(vc_loaddata(row.data(), 100, path.c_str(), 0, 100), -1);
    EXPECT_EQ(row, Bytes(100, 0xEE));
}

TEST_F(BlockFile, SaveRefusesBlocksPastTheBufferWithoutCreatingAFile) {
    CaptureBuffer buffer(1000, 13, 1);
    const std::string path = PathOf("over.dso");
    // Block 12 would end 1 byte past the buffer.
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 1001, path.c_str(), 1000, buffer.Size()), -1);
    // Seventeen blocks do not fit one slot of 13 rows.
    EXPECT_EQ(vc_savedata(50, buffer.Row(0, 0), 1000, path.c_str(), 1000, buffer.Size()), -1);
    EXPECT_FALSE(fs::exists(path));
    // The last block may end exactly at the buffer's end, and a record may run on into the
    // next row, as in one-channel mode.
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 1000, path.c_str(), 1000, buffer.Size()), 0);
    CaptureBuffer longer(1000, 14, 1);
    EXPECT_EQ(vc_savedata(34, longer.Row(0, 0), 1500, path.c_str(), 1000, longer.Size()), 0);
    EXPECT_EQ(ReadFile(path).size(), 13u * 1500);
}

TEST_F(BlockFile, SaveFailsWhereTheFileCannotBeCreated) {
    CaptureBuffer buffer(100, 13, 1);
    const std::string missingDir = PathOf("no/such/dir.dso");
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 100, missingDir.c_str(), 100, buffer.Size()), -1);
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 100, PathOf("").c_str(), 100, buffer.Size()),
              -1); // the directory itself
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 100, nullptr, 100, buffer.Size()), -1);
    EXPECT_EQ(vc_savedata(34, nullptr, 100, PathOf("n.dso").c_str(), 100, buffer.Size()), -1);
    EXPECT_FALSE(fs::exists(PathOf("n.dso")));
}

TEST_F(BlockFile, SaveReplacesAnExistingFileWhole) {
    const std::string path = PathOf("again.dso");
    WriteFile(path, Bytes(100000, 0x33));
    CaptureBuffer buffer(100, 13, 1);
    ASSERT_EQ(vc_savedata(34, buffer.Row(0, 0), 10, path.c_str(), 100, buffer.Size()), 0);
    EXPECT_EQ(ReadFile(path).size(), 130u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file is left beside the target";
}

// The data file saves by the platform's rules: a read-only file is kept as it was, a link is
// written through.
TEST_F(BlockFile, SaveKeepsAReadOnlyFileAndWritesThroughALink) {
    const std::string path = PathOf("locked.dso");
    WriteFile(path, Bytes(10, 0x33));
    fs::permissions(path, fs::perms::owner_read);
    CaptureBuffer buffer(100, 13, 1);
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 10, path.c_str(), 100, buffer.Size()), -1);
    EXPECT_EQ(ReadFile(path), Bytes(10, 0x33));
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    const std::string link = PathOf("link.dso");
    fs::create_symlink(path, link);
    ASSERT_EQ(vc_savedata(34, buffer.Row(0, 0), 10, link.c_str(), 100, buffer.Size()), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path).size(), 130u);
}

// A write that fails part-way (here the file size limit) keeps the previous capture whole and
// leaves no temporary file behind.
TEST_F(BlockFile, FailedSaveKeepsThePreviousFile) {
    const std::string path = PathOf("kept.dso");
    const Bytes previous(1000, 0x33);
    WriteFile(path, previous);
    CaptureBuffer buffer(1000, 13, 1);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::int32_t result =
        vc_savedata(34, buffer.Row(0, 0), 1000, path.c_str(), 1000, buffer.Size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A FIFO is no block file: both calls refuse it at once instead of waiting for a peer, and the
// save does not replace it.
TEST_F(BlockFile, FifoIsRefusedWithoutBlocking) {
    const std::string path = PathOf("pipe.dso");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Bytes row(100, 0x5A);
    EXPECT_EQ(vc_loaddata(row.data(), 10, path.c_str(), 0, 100), -1);
    CaptureBuffer buffer(100, 13, 1);
    EXPECT_EQ(vc_savedata(34, buffer.Row(0, 0), 10, path.c_str(), 100, buffer.Size()), -1);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(row, Bytes(100, 0x5A));
}

// A file whose reported size exceeds what it holds (as kernel attribute files do) gives up
// before the block ends: the row keeps every byte it had.
TEST_F(BlockFile, FileShorterThanItSaysLeavesTheRow) {
    const char* shortFile = "/sys/devices/system/cpu/online";
    struct stat info {};
    if (::stat(shortFile, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1000) {
        GTEST_SKIP() << "no kernel attribute file on this host";
    }
    Bytes row(1000, 0x5A);
    EXPECT_EQ(vc_loaddata(row.data(), 1000, shortFile, 0, 1000), -1);
    EXPECT_EQ(row, Bytes(1000, 0x5A));
}

} // namespace
} // namespace outr5
