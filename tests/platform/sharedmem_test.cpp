#include "platform/sharedmem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::SharedMemory;

constexpr std::size_t kSize = platform::kInstanceBlockSize;
constexpr char kAlive[] = "YES";

// A pipe whose read end blocks until the write end writes or closes.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void Signal() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
    // One byte, or 0 at end of file.
    int Wait() {
        char c;
        return static_cast<int>(read(fds[0], &c, 1));
    }
    void CloseRead() { CloseEnd(0); }
    void CloseWrite() { CloseEnd(1); }
    void CloseEnd(int end) {
        if (fds[end] >= 0)
            close(fds[end]);
        fds[end] = -1;
    }
    int fds[2] = {-1, -1};
};

// Runs `body` in a child process, which exits with its result without running the parent's
// destructors or test machinery.
pid_t Spawn(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharedMemoryTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The object outlives every copy on purpose; tests remove theirs.
        shm_unlink(("/" + name_ + "." + std::to_string(geteuid())).c_str());
    }

    // A child that opens the block, writes "YES" into it, tells the parent, and holds the block
    // until the parent lets it go or kills it.
    pid_t SpawnHolder(Pipe& ready, Pipe& release) {
        return Spawn([&] {
            ready.CloseRead();
            release.CloseWrite();
            auto block = SharedMemory::Open(name_, kSize);
            if (!block)
                return 1;
            std::memcpy(block->data(), kAlive, sizeof kAlive);
            ready.Signal();
            release.Wait();
            return 0;
        });
    }

    const std::string name_ = "dsoTestBlock" + std::to_string(getpid());
};

bool IsZero(SharedMemory& block) {
    return std::all_of(block.data(), block.data() + block.size(), [](uint8_t b) { return b == 0; });
}

TEST_F(SharedMemoryTest, ALiveCopysBytesAreSeenAndItsBlockIsNotFresh) {
    Pipe ready, release;
    pid_t child = SpawnHolder(ready, release);
    ready.CloseWrite();
    ASSERT_EQ(ready.Wait(), 1);

    auto block = SharedMemory::Open(name_, kSize);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->startedFresh());
    EXPECT_STREQ(reinterpret_cast<const char*>(block->data()), kAlive);

    release.CloseWrite();
    EXPECT_EQ(ExitCode(child), 0);
}

TEST_F(SharedMemoryTest, ABlockLeftByAKilledCopyStartsFresh) {
    Pipe ready, release;
    pid_t child = SpawnHolder(ready, release);
    ready.CloseWrite();
    ASSERT_EQ(ready.Wait(), 1);
    kill(child, SIGKILL);
    ExitCode(child);

    auto block = SharedMemory::Open(name_, kSize);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->startedFresh());
    EXPECT_TRUE(IsZero(*block)) << "no stale \"YES\" survives the crash";
}

TEST_F(SharedMemoryTest, TwoOpensInOneProcessShareTheBlock) {
    auto first = SharedMemory::Open(name_, kSize);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->startedFresh());
    first->data()[kSize - 1] = 0x5A;
    auto second = SharedMemory::Open(name_, kSize);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->startedFresh());
    EXPECT_EQ(second->data()[kSize - 1], 0x5A);
}

TEST_F(SharedMemoryTest, CopiesStartingAtOnceHaveExactlyOneFreshStart) {
    constexpr int kCopies = 8;
    Pipe go, results, release;
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        children.push_back(Spawn([&] {
            go.CloseWrite();
            release.CloseWrite();
            go.Wait();
            auto block = SharedMemory::Open(name_, kSize);
            if (!block)
                return 1;
            char answer = block->startedFresh() ? 'F' : 'J';
            if (write(results.fds[1], &answer, 1) != 1)
                return 1;
            release.Wait(); // hold the block until every copy has opened it
            return 0;
        }));
    }
    go.CloseWrite(); // every child wakes at once
    results.CloseWrite();
    int fresh = 0;
    for (int i = 0; i < kCopies; ++i) {
        char answer = 0;
        ASSERT_EQ(read(results.fds[0], &answer, 1), 1);
        fresh += answer == 'F';
    }
    release.CloseWrite();
    for (pid_t child : children)
        EXPECT_EQ(ExitCode(child), 0);
    EXPECT_EQ(fresh, 1);
}

TEST_F(SharedMemoryTest, TheBlockIsOwnerOnlyAndNamedWithTheUserId) {
    auto block = SharedMemory::Open(name_, kSize);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->objectName(), "/" + name_ + "." + std::to_string(geteuid()));
    struct stat info {};
    ASSERT_EQ(stat(("/dev/shm" + block->objectName()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(kSize));
}

TEST_F(SharedMemoryTest, AnObjectOthersCanReachIsRefused) {
    std::string objectName = "/" + name_ + "." + std::to_string(geteuid());
    int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    close(fd);
    EXPECT_EQ(SharedMemory::Open(name_, kSize), nullptr);
}

// A copy stuck while holding the opening gate: a later open gives up after its bounded wait
// instead of waiting for ever, and opens normally once the gate is free.
TEST_F(SharedMemoryTest, AGateHeldForEverEndsTheOpenAfterItsWait) {
    const std::string object = "/" + name_ + "." + std::to_string(geteuid());
    const int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    struct flock gate {};
    gate.l_type = F_WRLCK;
    gate.l_whence = SEEK_SET;
    gate.l_start = 0;
    gate.l_len = 1;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &gate), 0);
    EXPECT_EQ(SharedMemory::Open(name_, kSize, std::chrono::milliseconds(30)), nullptr);
    gate.l_type = F_UNLCK;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &gate), 0);
    close(fd);
    EXPECT_NE(SharedMemory::Open(name_, kSize, std::chrono::milliseconds(30)), nullptr);
}

TEST_F(SharedMemoryTest, UnusableNamesAndSizesAreRefused) {
    EXPECT_EQ(SharedMemory::Open("", kSize), nullptr);
    EXPECT_EQ(SharedMemory::Open("a/b", kSize), nullptr);
    EXPECT_EQ(SharedMemory::Open(name_, 0), nullptr);
}

} // namespace
