// Instance blocks of a test's own name, and real processes that open them as further copies.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/acquisition/instance_block.h"
#include "app/acquisition/instance_block_layout.h"
#include "tests/platform/other_user.h"
#include "tests/toolkit/scripted_services.h"

namespace acquisition_test {

class BlockTest : public ::testing::Test {
  protected:
    BlockTest() : name_("dsoMemMapTest." + std::to_string(getpid()) + "." + NextNumber()) {}
    ~BlockTest() override {
        blocks_.clear();
        shm_unlink(ObjectName().c_str());
        unlink(acquisition::BlockLocks::PrivateFilePath(name_).c_str());
    }

    // The shared-memory object of the test's block.
    std::string ObjectName() const { return "/" + name_ + "." + std::to_string(geteuid()); }

    // Another local user's object in the block's place, made before any copy started: open to
    // every user (mode 0666), or owned by `owner`.
    void Squat(mode_t mode, uid_t owner) {
        const int fd = shm_open(ObjectName().c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fchmod(fd, mode), 0);
        if (owner != geteuid()) {
            EXPECT_EQ(fchown(fd, owner, static_cast<gid_t>(-1)), 0);
        }
        close(fd);
    }

    // Another user's file in the place of this user's lock file for the test's block (owned by
    // that user), or, without root to make one, this user's file there open to others. Returns
    // the lock file's path.
    std::string SquatLockFile() {
        const std::string path = acquisition::BlockLocks::PrivateFilePath(name_);
        EXPECT_FALSE(path.empty());
        const bool asRoot = test_users::CanActAsOtherUser();
        std::ofstream(path) << kSquatterBytes;
        if (asRoot) {
            EXPECT_EQ(chown(path.c_str(), test_users::kOtherUser, test_users::kOtherGroup), 0);
        }
        EXPECT_EQ(chmod(path.c_str(), asRoot ? 0600 : 0644), 0);
        return path;
    }
    static constexpr char kSquatterBytes[] = "theirs";

    // A further copy of the program in this process, on the test's block.
    acquisition::SharedInstanceBlock& Copy() {
        blocks_.push_back(std::make_unique<acquisition::SharedInstanceBlock>(name_));
        EXPECT_TRUE(blocks_.back()->Open());
        return *blocks_.back();
    }

    // The whole block as text.
    static std::string Bytes(const acquisition::SharedInstanceBlock& block) {
        return block.Read(0, platform::kInstanceBlockSize);
    }
    static std::string Status(const acquisition::SharedInstanceBlock& block, int slot) {
        return block.Read(acquisition::block::StatusOffset(slot), 3);
    }
    static std::string Marker(const acquisition::SharedInstanceBlock& block, int slot) {
        return block.Read(acquisition::block::MarkerOffset(slot), 6);
    }

    // Runs `body` in a child process on its own block object; its result is the exit code.
    pid_t Fork(const std::function<int(acquisition::SharedInstanceBlock&)>& body) {
        const pid_t pid = fork();
        if (pid == 0) {
            tk::testing::ScriptedServices services;
            services.onDoEvents = [](int) { usleep(20); };
            tk::testing::ScopedServices scoped(services);
            acquisition::SharedInstanceBlock block(name_);
            const int code = block.Open() ? body(block) : 100;
            _exit(code);
        }
        return pid;
    }
    static int ExitCode(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    std::string name_;

  private:
    static std::string NextNumber() {
        static int number = 0;
        return std::to_string(number++);
    }
    std::vector<std::unique_ptr<acquisition::SharedInstanceBlock>> blocks_;
};

// A one-way pipe between a parent and its children.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        close(fd[0]);
        close(fd[1]);
    }
    void Send(char c) const { (void)!write(fd[1], &c, 1); }
    char Receive() const {
        char c = 0;
        return read(fd[0], &c, 1) == 1 ? c : '\0';
    }
    int fd[2];
};

} // namespace acquisition_test
