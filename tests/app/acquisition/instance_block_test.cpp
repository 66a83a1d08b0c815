// Slots, hardware token and start-up wait of the instance block, with copies in this process
// and in real child processes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>

#include "app/acquisition/hardware_token.h"
#include "tests/app/acquisition/block_fixture.h"

namespace acquisition_test {
namespace {

using acquisition::SharedInstanceBlock;
using namespace acquisition::block;

TEST_F(BlockTest, FirstCopyInitialisesBlockAndTakesSlotZero) {
    SharedInstanceBlock& first = Copy();
    ASSERT_TRUE(first.MemMapHandle->startedFresh());
    const acquisition::ClaimResult claim = first.ClaimInstanceSlot();
    EXPECT_TRUE(claim.alone);
    EXPECT_TRUE(claim.claimed);
    EXPECT_EQ(first.InstanceSlot, 0);
    EXPECT_EQ(first.Read(kInitMark, 6), "INITIA");
    EXPECT_EQ(Marker(first, 0), "EXSIST");
    EXPECT_EQ(Status(first, 0), "NOO");
    for (int i = 1; i < kSlotCount; ++i) {
        EXPECT_EQ(Marker(first, i), "      ") << i;
        EXPECT_EQ(Status(first, i), "   ") << i;
    }
}

TEST_F(BlockTest, EachClaimWritesOnlyTheSlotItTakes) {
    SharedInstanceBlock& first = Copy();
    first.ClaimInstanceSlot();
    ASSERT_TRUE(first.TryTakeToken()); // status "YES" in slot 0
    SharedInstanceBlock& second = Copy();
    const std::string before = Bytes(second);
    const acquisition::ClaimResult claim = second.ClaimInstanceSlot();
    EXPECT_FALSE(claim.alone);
    EXPECT_EQ(second.InstanceSlot, 1);
    std::string expected = before;
    expected.replace(MarkerOffset(1), 6, "EXSIST");
    expected.replace(StatusOffset(1), 3, "NOO");
    EXPECT_EQ(Bytes(second), expected);
}

TEST_F(BlockTest, ReleaseFreesSlotForTheNextCopy) {
    SharedInstanceBlock& first = Copy();
    SharedInstanceBlock& second = Copy();
    first.ClaimInstanceSlot();
    second.ClaimInstanceSlot();
    first.ReleaseInstanceSlot();
    EXPECT_EQ(Marker(second, 0), "      ");
    EXPECT_EQ(Status(second, 0), "   ");
    SharedInstanceBlock& third = Copy();
    EXPECT_TRUE(third.ClaimInstanceSlot().claimed);
    EXPECT_EQ(third.InstanceSlot, 0);
}

TEST_F(BlockTest, ResetReclaimsOwnSlotOrMovesToAFreedLowerOne) {
    SharedInstanceBlock& a = Copy();
    SharedInstanceBlock& b = Copy();
    SharedInstanceBlock& c = Copy();
    a.ClaimInstanceSlot();
    b.ClaimInstanceSlot();
    c.ClaimInstanceSlot();

    // Blanked marker: the slot stays this copy's, no other copy takes it meanwhile.
    c.ForgetMarker();
    SharedInstanceBlock& d = Copy();
    EXPECT_TRUE(d.ClaimInstanceSlot().claimed);
    EXPECT_EQ(d.InstanceSlot, 3);
    EXPECT_TRUE(c.ClaimInstanceSlot().claimed);
    EXPECT_EQ(c.InstanceSlot, 2);

    // A lower slot freed meanwhile: the reset copy moves there and frees its old one.
    a.ReleaseInstanceSlot();
    c.ForgetMarker();
    c.ClaimInstanceSlot();
    EXPECT_EQ(c.InstanceSlot, 0);
    EXPECT_EQ(Marker(c, 2), "      ");
    EXPECT_EQ(Status(c, 2), "   ");
    SharedInstanceBlock& e = Copy();
    e.ClaimInstanceSlot();
    EXPECT_EQ(e.InstanceSlot, 2);
}

TEST_F(BlockTest, TenCopiesGetTenSlotsAndTheEleventhNone) {
    SharedInstanceBlock& parent = Copy(); // keeps the block alive for the whole test
    Pipe taken, release;
    std::vector<pid_t> children;
    for (int i = 0; i < kSlotCount; ++i) {
        children.push_back(Fork([&](SharedInstanceBlock& block) {
            if (!block.ClaimInstanceSlot().claimed)
                return 1;
            taken.Send(static_cast<char>('0' + block.InstanceSlot));
            release.Receive(); // hold the slot until the parent lets go
            block.ReleaseInstanceSlot();
            return 0;
        }));
    }
    std::set<char> slotDigits;
    for (int i = 0; i < kSlotCount; ++i)
        slotDigits.insert(taken.Receive());
    EXPECT_EQ(slotDigits, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));

    // The eleventh copy takes no slot, writes into nobody's and frees nothing at exit.
    const std::string before = Bytes(parent);
    const acquisition::ClaimResult claim = parent.ClaimInstanceSlot();
    EXPECT_FALSE(claim.claimed);
    EXPECT_FALSE(claim.alone);
    EXPECT_FALSE(parent.HoldsSlot());
    EXPECT_EQ(parent.InstanceSlot, 0);
    ASSERT_TRUE(parent.TryTakeToken());
    parent.GiveBackToken();
    parent.ReleaseInstanceSlot();
    EXPECT_EQ(Bytes(parent), before);

    for (std::size_t i = 0; i < children.size(); ++i)
        release.Send('x');
    for (pid_t child : children)
        EXPECT_EQ(ExitCode(child), 0);
    for (int i = 0; i < kSlotCount; ++i)
        EXPECT_EQ(Marker(parent, i), "      ") << i;
}

TEST_F(BlockTest, SlotOfAKilledCopyIsFreedAtTheNextClaim) {
    SharedInstanceBlock& first = Copy();
    first.ClaimInstanceSlot();
    Pipe ready;
    const pid_t child = Fork([&](SharedInstanceBlock& block) {
        block.ClaimInstanceSlot();
        block.TryTakeToken();
        ready.Send(static_cast<char>('0' + block.InstanceSlot));
        pause();
        return 0;
    });
    ASSERT_EQ(ready.Receive(), '1');
    EXPECT_EQ(Status(first, 1), "YES");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    SharedInstanceBlock& next = Copy();
    EXPECT_TRUE(next.ClaimInstanceSlot().claimed);
    EXPECT_EQ(next.InstanceSlot, 1);
    EXPECT_EQ(Status(next, 1), "NOO");
}

// Many copies, many passes: a pass checks that it is alone inside and adds to a total with a
// read, a pause and a write, which loses counts whenever two passes overlap.
TEST_F(BlockTest, TokenExcludesUnderContention) {
    constexpr int kCopies = 6;
    constexpr int kPasses = 200;
    constexpr std::size_t kInside = 1200; // bytes no field uses
    constexpr std::size_t kTotal = 1204;
    constexpr std::size_t kOverlaps = 1208;
    SharedInstanceBlock& parent = Copy();
    auto word = [](SharedInstanceBlock& b, std::size_t offset) {
        return std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(b.MemMapView + offset));
    };
    word(parent, kInside).store(0);
    word(parent, kTotal).store(0);
    word(parent, kOverlaps).store(0);

    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        children.push_back(Fork([&](SharedInstanceBlock& block) {
            block.ClaimInstanceSlot();
            const std::uint8_t stop = 0;
            for (int pass = 0; pass < kPasses; ++pass) {
                if (!acquisition::AcquireHardwareToken(block, stop))
                    return 2;
                if (word(block, kInside).fetch_add(1) != 0)
                    word(block, kOverlaps).fetch_add(1);
                if (block.Read(StatusOffset(block.InstanceSlot), 3) != "YES")
                    word(block, kOverlaps).fetch_add(1);
                const int32_t total = word(block, kTotal).load(std::memory_order_relaxed);
                sched_yield();
                word(block, kTotal).store(total + 1, std::memory_order_relaxed);
                word(block, kInside).fetch_sub(1);
                acquisition::ReleaseHardwareToken(block);
            }
            block.ReleaseInstanceSlot();
            return 0;
        }));
    }
    for (pid_t child : children)
        EXPECT_EQ(ExitCode(child), 0);
    EXPECT_EQ(word(parent, kOverlaps).load(), 0);
    EXPECT_EQ(word(parent, kTotal).load(), kCopies * kPasses);
}

TEST_F(BlockTest, KilledHolderFreesTheHardware) {
    SharedInstanceBlock& parent = Copy();
    parent.ClaimInstanceSlot();
    Pipe ready;
    const pid_t child = Fork([&](SharedInstanceBlock& block) {
        block.ClaimInstanceSlot();
        if (!acquisition::AcquireHardwareToken(block, 0))
            return 1;
        ready.Send('h');
        pause();
        return 0;
    });
    ASSERT_EQ(ready.Receive(), 'h');

    // While the holder lives: the wait goes on until this copy's own stop request.
    tk::testing::ScriptedServices services;
    std::uint8_t stop = 0;
    services.onDoEvents = [&](int call) {
        if (call == 50)
            stop = 1;
    };
    tk::testing::ScopedServices scoped(services);
    EXPECT_FALSE(acquisition::AcquireHardwareToken(parent, stop));
    EXPECT_FALSE(acquisition::WaitHardwareFree(parent, stop));
    EXPECT_EQ(Status(parent, 0), "NOO");

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    stop = 0;
    services.onDoEvents = nullptr;
    EXPECT_TRUE(acquisition::AcquireHardwareToken(parent, stop));
    EXPECT_EQ(Status(parent, 0), "YES");
    EXPECT_EQ(parent.Read(kOwnerDigit, 1), "0");
}

TEST_F(BlockTest, TokenTakenAgainInsideAPassIsKeptUntilThePassGivesItBack) {
    SharedInstanceBlock& a = Copy();
    SharedInstanceBlock& b = Copy();
    a.ClaimInstanceSlot();
    b.ClaimInstanceSlot();
    tk::testing::ScriptedServices services;
    tk::testing::ScopedServices scoped(services);
    const std::uint8_t running = 0, stopped = 1;

    ASSERT_TRUE(acquisition::AcquireHardwareToken(a, running)); // the pass
    ASSERT_TRUE(acquisition::WaitHardwareFree(a, stopped));     // a key inside the pass
    acquisition::ReleaseHardwareToken(a);                       // the key is done
    EXPECT_EQ(Status(a, 0), "YES");
    EXPECT_FALSE(acquisition::WaitHardwareFree(b, stopped));
    EXPECT_EQ(Status(b, 1), "NOO");
    acquisition::ReleaseHardwareToken(a); // the pass ends
    EXPECT_EQ(Status(a, 0), "NOO");
    EXPECT_TRUE(acquisition::WaitHardwareFree(b, stopped));
    EXPECT_EQ(Status(b, 1), "YES");
    EXPECT_EQ(b.Read(kOwnerDigit, 1), "1");
}

TEST_F(BlockTest, StartupWaitTellsTheUserUntilTheOtherCopyIsDone) {
    SharedInstanceBlock& capturing = Copy();
    SharedInstanceBlock& starting = Copy();
    capturing.ClaimInstanceSlot();
    starting.ClaimInstanceSlot();
    ASSERT_TRUE(capturing.TryTakeToken());

    tk::testing::ScriptedServices services;
    services.onDoEvents = [&](int) {
        if (services.msgBoxes.size() == 2)
            capturing.GiveBackToken();
    };
    tk::testing::ScopedServices scoped(services);
    acquisition::WaitStartupTurn(starting);

    ASSERT_EQ(services.msgBoxes.size(), 2u);
    for (const tk::testing::MsgBoxCall& box : services.msgBoxes) {
        EXPECT_EQ(box.prompt, "Another application is running,stop it please.");
        EXPECT_EQ(box.buttons, tk::MsgBoxStyle::OkOnly);
        EXPECT_EQ(box.title, "");
    }
    EXPECT_TRUE(starting.HoldsToken());
    EXPECT_EQ(Status(starting, 1), "YES");
    EXPECT_EQ(Status(capturing, 0), "NOO");
}

// Another local user made the block's name first. Copies run without a slot, and still never
// reach the hardware together: the token lives in this user's private lock file as well.
class SquattedBlock : public BlockTest {
  protected:
    static constexpr uid_t kNobody = 65534;

    void ExpectTheTokenStillExcludes() {
        SharedInstanceBlock a(name_), b(name_);
        EXPECT_FALSE(a.Open());
        EXPECT_FALSE(a.ClaimInstanceSlot().claimed);
        EXPECT_FALSE(a.HoldsSlot());
        EXPECT_TRUE(a.HasHardwareLock());
        ASSERT_TRUE(a.TryTakeToken());
        EXPECT_FALSE(b.TryTakeToken());
        EXPECT_EQ(TakenInAChild(), 0); // nor a copy in another process
        a.GiveBackToken();
        ASSERT_TRUE(b.TryTakeToken());
        EXPECT_FALSE(a.TryTakeToken());
        b.GiveBackToken();

        // A holder that is killed frees the hardware.
        Pipe ready;
        const pid_t child = fork();
        if (child == 0) {
            SharedInstanceBlock c(name_);
            if (!c.TryTakeToken())
                _exit(1);
            ready.Send('h');
            pause();
            _exit(0);
        }
        ASSERT_EQ(ready.Receive(), 'h');
        EXPECT_FALSE(a.TryTakeToken());
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_TRUE(a.TryTakeToken());
        a.GiveBackToken();

        // The lock file is this user's alone; the other user's object is left as it was.
        struct stat info {};
        ASSERT_EQ(stat(acquisition::BlockLocks::PrivateFilePath(name_).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 077, 0u);
    }

    // 1 when a copy in a child process could take the token, 0 when it could not.
    int TakenInAChild() {
        const pid_t child = fork();
        if (child == 0) {
            SharedInstanceBlock c(name_);
            _exit(c.TryTakeToken() ? 1 : 0);
        }
        return ExitCode(child);
    }
};

TEST_F(SquattedBlock, OpenToEveryUser) {
    Squat(0666, geteuid());
    ExpectTheTokenStillExcludes();
    struct stat info {};
    const int fd = shm_open(ObjectName().c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &info), 0);
    close(fd);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
    EXPECT_EQ(info.st_size, 0); // never written
}

// The lock file's place follows from the account, not from the environment: copies whose
// XDG_RUNTIME_DIR differ (a private folder of their own, or none) and whose HOME points
// elsewhere still meet in one lock file, so with the block squatted only one holds the
// hardware at a time.
TEST_F(SquattedBlock, CopiesWithDifferentEnvironmentsMeetInOneLockFile) {
    Squat(0666, geteuid());
    const std::string lockFile = acquisition::BlockLocks::PrivateFilePath(name_);
    ASSERT_FALSE(lockFile.empty());
    char privateFolder[] = "/tmp/dso_runtime_XXXXXX";
    ASSERT_NE(mkdtemp(privateFolder), nullptr);
    // Each copy: its own environment, then the token, held until the parent says so.
    const auto copy = [&](const char* runtime, const Pipe& held, const Pipe& release) {
        const pid_t child = fork();
        if (child == 0) {
            if (runtime != nullptr)
                setenv("XDG_RUNTIME_DIR", runtime, 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            setenv("HOME", privateFolder, 1);
            SharedInstanceBlock block(name_);
            if (acquisition::BlockLocks::PrivateFilePath(name_) != lockFile)
                _exit(3);
            if (block.Open() || !block.HasHardwareLock())
                _exit(4);
            if (!block.TryTakeToken())
                _exit(1);
            held.Send('h');
            release.Receive();
            block.GiveBackToken();
            _exit(0);
        }
        return child;
    };
    Pipe firstHeld, firstRelease, secondHeld, secondRelease;
    const pid_t first = copy(privateFolder, firstHeld, firstRelease);
    ASSERT_EQ(firstHeld.Receive(), 'h');
    EXPECT_EQ(ExitCode(copy(nullptr, secondHeld, secondRelease)), 1); // refused while held
    firstRelease.Send('r');
    EXPECT_EQ(ExitCode(first), 0);
    const pid_t second = copy(nullptr, secondHeld, secondRelease);
    EXPECT_EQ(secondHeld.Receive(), 'h');
    secondRelease.Send('r');
    EXPECT_EQ(ExitCode(second), 0);
    rmdir(privateFolder);
}

// With the block and the lock file both squatted, no copy has a lock that keeps the others
// off the hardware: each copy, in its own process, knows it has none (and so runs in demo
// mode), and none makes or changes the other user's file.
TEST_F(SquattedBlock, WithTheLockFileSquattedTooNoCopyHasTheHardwareLock) {
    Squat(0666, geteuid());
    const std::string lockFile = SquatLockFile();
    std::vector<pid_t> copies;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            SharedInstanceBlock block(name_);
            _exit(!block.Open() && !block.HasHardwareLock() ? 0 : 1);
        }
        copies.push_back(child);
    }
    for (const pid_t child : copies)
        EXPECT_EQ(ExitCode(child), 0);
    std::ifstream in(lockFile);
    std::string bytes;
    in >> bytes;
    EXPECT_EQ(bytes, kSquatterBytes);
}

TEST_F(SquattedBlock, OwnedByAnotherUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making another user's object needs root";
    Squat(0600, kNobody);
    ExpectTheTokenStillExcludes();
}

} // namespace
} // namespace acquisition_test
