// Copies of the program, each a process with its own simulated board, on one instance block,
// capture in Normal mode at once: they take turns on the hardware, none starves, and a copy that
// closes, or is killed while it holds the hardware, lets the others go on.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "tests/app/acquisition/capture_fixture.h"

namespace capture_test {
namespace {

constexpr const char* kBlockEnv = "DSO_COPY_BLOCK";
constexpr const char* kLogEnv = "DSO_COPY_LOG";
constexpr const char* kRoleEnv = "DSO_COPY_ROLE";
constexpr const char* kGoEnv = "DSO_COPY_GO";
constexpr const char* kReadySuffix = ".ready";
constexpr int kPasses = 12;
constexpr int kClosingPasses = 3;      // a closing copy ends after these passes
constexpr std::size_t kHangAfter = 20; // requests before a hanging copy stops in one
constexpr int kStartWaitMs = 60000;
constexpr auto kHangHeld = std::chrono::milliseconds(300); // the others wait this long on it
constexpr auto kRunLimit = std::chrono::seconds(300);

// What a copy does: captures all its passes, closes part-way, or stops inside a hardware
// request (holding the hardware) until it is killed.
enum class Role : char { Finish = 'f', Close = 'c', Hang = 'h' };

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The board's bridge with the span of every request logged while `logging` is on.
class TimedDevice : public platform::usb::Device {
  public:
    explicit TimedDevice(std::shared_ptr<sim::SimBridge> inner) : inner_(std::move(inner)) {}
    bool ControlIn(std::uint8_t r, std::uint16_t i, std::uint8_t* d, std::uint16_t n) override {
        return Timed([&] { return inner_->ControlIn(r, i, d, n); });
    }
    bool ControlOut(std::uint8_t r, std::uint16_t i, const std::uint8_t* d,
                    std::uint16_t n) override {
        return Timed([&] { return inner_->ControlOut(r, i, d, n); });
    }
    bool BulkIn(std::uint8_t* d, std::uint32_t n) override {
        return Timed([&] { return inner_->BulkIn(d, n); });
    }
    bool BulkOut(const std::uint8_t* d, std::uint32_t n) override {
        return Timed([&] { return inner_->BulkOut(d, n); });
    }
    bool GetDeviceDescriptor(std::uint8_t (&d)[18]) override {
        return inner_->GetDeviceDescriptor(d);
    }
    bool Gone() const override { return inner_->Gone(); }

    bool logging = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    // With `hangLog` set, the kHangAfter-th logged request writes the spans so far and
    // "hang <start>" there, and never returns.
    std::string hangLog;

  private:
    template <class F> bool Timed(F&& request) {
        const std::int64_t start = NowNs();
        if (logging && !hangLog.empty() && spans.size() == kHangAfter) {
            std::ofstream log(hangLog);
            for (const auto& [from, to] : spans)
                log << from << ' ' << to << '\n';
            log << "hang " << start << std::endl;
            for (;;)
                pause();
        }
        const bool ok = request();
        if (logging)
            spans.emplace_back(start, NowNs());
        return ok;
    }
    std::shared_ptr<sim::SimBridge> inner_;
};

// One copy: runs only when started by the test below, on the block and log it names.
TEST_F(CaptureTest, CopyCapturesInNormalMode) {
    const char* blockName = std::getenv(kBlockEnv);
    const char* logPath = std::getenv(kLogEnv);
    if (blockName == nullptr || logPath == nullptr)
        GTEST_SKIP() << "runs as a copy started by CopiesTakeTurnsOnTheHardware";
    const auto role = static_cast<Role>(std::getenv(kRoleEnv)[0]);
    acquisition::SharedInstanceBlock shared(blockName);
    ASSERT_TRUE(shared.Open());
    ASSERT_TRUE(shared.ClaimInstanceSlot().claimed);
    acquisition::ReplaceInstanceBlock(&shared);
    std::shared_ptr<TimedDevice> timed;
    wrapBridge = [&](std::shared_ptr<sim::SimBridge> b) {
        timed = std::make_shared<TimedDevice>(std::move(b));
        return timed;
    };
    AttachInstrument();
    LoadLevels();
    board->SetTriggerAfterReads(3);
    board->SetFillReads(3);
    p.acquisition.Capture = acquisition::kModeNormal;
    if (role == Role::Hang)
        timed->hangLog = logPath;
    const int passes = role == Role::Close ? kClosingPasses : kPasses;
    onRedraw = [passes](int n) {
        if (n == passes)
            acquisition::StopKey();
    };
    // Ready; the copies start capturing together when the test says go.
    std::ofstream(std::string(logPath) + kReadySuffix) << "ready\n";
    for (int waited = 0; waited < kStartWaitMs && !Exists(std::getenv(kGoEnv)); ++waited)
        usleep(1000);
    timed->logging = true;
    Go();
    timed->logging = false;
    EXPECT_EQ(Differing(0, 0, kLevels[0]), 0);
    acquisition::ReplaceInstanceBlock(block_.get());
    shared.ReleaseInstanceSlot();
    std::ofstream log(logPath);
    for (const auto& [start, end] : timed->spans)
        log << start << ' ' << end << '\n';
    log << "passes " << redraws << '\n';
    log << "closed " << NowNs() << '\n';
}

struct CopyLog {
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    int passes = -1;
    std::int64_t closed = 0;
    std::int64_t hang = 0;
};

CopyLog ReadLog(const std::string& path) {
    CopyLog log;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        if (line.rfind("passes ", 0) == 0) {
            fields >> word >> log.passes;
        } else if (line.rfind("closed ", 0) == 0) {
            fields >> word >> log.closed;
        } else if (line.rfind("hang ", 0) == 0) {
            fields >> word >> log.hang;
        } else {
            std::int64_t a = 0, b = 0;
            fields >> a >> b;
            log.spans.emplace_back(a, b);
        }
    }
    return log;
}

struct CopiesCase {
    const char* name;
    std::vector<Role> roles;
};

class CopiesTest : public CaptureTest, public ::testing::WithParamInterface<CopiesCase> {
  protected:
    pid_t Start(int c, Role role) {
        logs.push_back(::testing::TempDir() + "capture_copy_" + std::to_string(getpid()) + "_" +
                       std::to_string(c) + ".log");
        const pid_t pid = fork();
        if (pid == 0) {
            const char roleText[] = {static_cast<char>(role), '\0'};
            setenv(kBlockEnv, blockName_.c_str(), 1);
            setenv(kLogEnv, logs.back().c_str(), 1);
            setenv(kRoleEnv, roleText, 1);
            setenv(kGoEnv, go.c_str(), 1);
            freopen("/dev/null", "w", stdout);
            execl("/proc/self/exe", "capture_copy", "--gtest_filter=*CopyCapturesInNormalMode",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    std::vector<std::string> logs;
    const std::string go = ::testing::TempDir() + "capture_copies_go_" + std::to_string(getpid());
};

// The exit status of `pid`, waiting at most until `deadline`; -1 when it has not ended by then.
int WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

TEST_P(CopiesTest, CopiesTakeTurnsOnTheHardware) {
    if (std::getenv(kBlockEnv) != nullptr)
        GTEST_SKIP();
    const std::vector<Role>& roles = GetParam().roles;
    const int copies = static_cast<int>(roles.size());
    block_->ReleaseInstanceSlot(); // every slot is the copies'
    std::vector<pid_t> pids;
    for (int c = 0; c < copies; ++c) {
        pids.push_back(Start(c, roles[static_cast<std::size_t>(c)]));
        ASSERT_GT(pids.back(), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    // All start capturing at once, when every copy has found its board.
    for (const std::string& log : logs)
        while (!Exists(log + kReadySuffix) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ofstream(go) << "go\n";
    // The hanging copy holds the hardware a while, then is killed.
    std::int64_t killed = 0;
    for (int c = 0; c < copies; ++c) {
        if (roles[static_cast<std::size_t>(c)] != Role::Hang)
            continue;
        while (ReadLog(logs[static_cast<std::size_t>(c)]).hang == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(ReadLog(logs[static_cast<std::size_t>(c)]).hang, 0) << "copy " << c;
        std::this_thread::sleep_for(kHangHeld);
        killed = NowNs();
        kill(pids[static_cast<std::size_t>(c)], SIGKILL);
    }
    for (int c = 0; c < copies; ++c) {
        const int status = WaitUntil(pids[static_cast<std::size_t>(c)], deadline);
        if (roles[static_cast<std::size_t>(c)] == Role::Hang)
            EXPECT_TRUE(WIFSIGNALED(status)) << "copy " << c;
        else
            EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "copy " << c << " did not end well or in time";
    }

    // Every request of every copy, in time order: none starts before the one before it ended,
    // and none runs while the hanging copy held the hardware.
    std::vector<std::pair<std::int64_t, std::int64_t>> all;
    std::vector<CopyLog> read;
    std::int64_t closed = 0;
    for (int c = 0; c < copies; ++c) {
        read.push_back(ReadLog(logs[static_cast<std::size_t>(c)]));
        const CopyLog& log = read.back();
        all.insert(all.end(), log.spans.begin(), log.spans.end());
        if (roles[static_cast<std::size_t>(c)] == Role::Close)
            closed = log.closed;
        if (roles[static_cast<std::size_t>(c)] == Role::Hang)
            all.emplace_back(log.hang, killed);
    }
    std::sort(all.begin(), all.end());
    int overlaps = 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        overlaps += all[i].first < all[i - 1].second ? 1 : 0;
    EXPECT_EQ(overlaps, 0);

    // None starves: each copy made all its passes within the limit. The copies still capturing
    // when one closed or was killed went on after it (the token has no queue, so which copies
    // those are depends on the turns they won).
    int afterKill = 0;
    int afterClose = 0;
    for (int c = 0; c < copies; ++c) {
        const Role role = roles[static_cast<std::size_t>(c)];
        const CopyLog& log = read[static_cast<std::size_t>(c)];
        if (role == Role::Hang)
            continue;
        EXPECT_EQ(log.passes, role == Role::Close ? kClosingPasses : kPasses) << "copy " << c;
        ASSERT_FALSE(log.spans.empty()) << "copy " << c;
        afterKill += log.spans.back().first > killed ? 1 : 0;
        afterClose += role != Role::Close && log.spans.back().first > closed ? 1 : 0;
    }
    if (killed != 0) {
        EXPECT_GT(afterKill, 0) << "no copy captured after the kill";
    }
    if (closed != 0) {
        EXPECT_GT(afterClose, 0) << "no copy captured after the close";
    }
    for (const std::string& path : logs) {
        std::remove(path.c_str());
        std::remove((path + kReadySuffix).c_str());
    }
    std::remove(go.c_str());
}

constexpr Role F = Role::Finish;
INSTANTIATE_TEST_SUITE_P(Copies, CopiesTest,
                         ::testing::Values(CopiesCase{"Two", {F, F}},
                                           CopiesCase{
                                               "TenOneClosingOneKilled",
                                               {F, F, F, F, F, F, F, F, Role::Close, Role::Hang}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace capture_test
