// Two copies of the program, each a process with its own simulated board, on one instance
// block, capture in Normal mode at once: they take turns on the hardware and both keep capturing.

#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "tests/app/acquisition/capture_fixture.h"

namespace capture_test {
namespace {

constexpr const char* kBlockEnv = "DSO_COPY_BLOCK";
constexpr const char* kLogEnv = "DSO_COPY_LOG";
constexpr int kPasses = 30;
constexpr int kStartWaitMs = 20000;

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

  private:
    template <class F> bool Timed(F&& request) {
        const std::int64_t start = NowNs();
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
        GTEST_SKIP() << "runs as a copy started by TwoCopiesTakeTurnsOnTheHardware";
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
    onRedraw = [](int n) {
        if (n == kPasses)
            acquisition::StopKey();
    };
    // Both copies start capturing once both hold a slot.
    for (int waited = 0; waited < kStartWaitMs; ++waited) {
        int taken = 0;
        for (int slot = 0; slot < acquisition::block::kSlotCount; ++slot)
            taken += shared.Holds(acquisition::block::MarkerOffset(slot),
                                  acquisition::block::kMarkerTaken)
                         ? 1
                         : 0;
        if (taken >= 2)
            break;
        usleep(1000);
    }
    timed->logging = true;
    Go();
    timed->logging = false;
    std::ofstream log(logPath);
    for (const auto& [start, end] : timed->spans)
        log << start << ' ' << end << '\n';
    log << "passes " << redraws << '\n';
    EXPECT_EQ(Differing(0, 0, kLevels[0]), 0);
    acquisition::ReplaceInstanceBlock(block_.get());
    shared.ReleaseInstanceSlot();
}

struct CopyLog {
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    int passes = -1;
};

CopyLog ReadLog(const std::string& path) {
    CopyLog log;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("passes ", 0) == 0) {
            std::string word;
            fields >> word >> log.passes;
        } else {
            std::int64_t a = 0, b = 0;
            fields >> a >> b;
            log.spans.emplace_back(a, b);
        }
    }
    return log;
}

TEST_F(CaptureTest, TwoCopiesTakeTurnsOnTheHardware) {
    if (std::getenv(kBlockEnv) != nullptr)
        GTEST_SKIP();
    std::vector<std::string> logs;
    std::vector<pid_t> copies;
    for (int c = 0; c < 2; ++c) {
        logs.push_back(::testing::TempDir() + "capture_copy_" + std::to_string(getpid()) + "_" +
                       std::to_string(c) + ".log");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv(kBlockEnv, blockName_.c_str(), 1);
            setenv(kLogEnv, logs.back().c_str(), 1);
            freopen("/dev/null", "w", stdout);
            execl("/proc/self/exe", "capture_copy", "--gtest_filter=*CopyCapturesInNormalMode",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const CopyLog a = ReadLog(logs[0]);
    const CopyLog b = ReadLog(logs[1]);
    EXPECT_EQ(a.passes, kPasses);
    EXPECT_EQ(b.passes, kPasses);
    ASSERT_FALSE(a.spans.empty());
    ASSERT_FALSE(b.spans.empty());
    // No request of one copy overlaps a request of the other.
    std::size_t j = 0;
    int overlaps = 0;
    for (const auto& [start, end] : a.spans) {
        while (j < b.spans.size() && b.spans[j].second < start)
            ++j;
        for (std::size_t k = j; k < b.spans.size() && b.spans[k].first <= end; ++k)
            ++overlaps;
    }
    EXPECT_EQ(overlaps, 0);
    for (const std::string& path : logs)
        std::remove(path.c_str());
}

} // namespace
} // namespace capture_test
