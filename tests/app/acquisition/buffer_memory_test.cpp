// The capture buffer of the largest configurations costs address space, not resident memory:
// creating it touches no page. Prints the process's resident and peak resident memory after
// creating the buffers, per model and number of views.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/acquisition/capture_buffers.h"
#include "app/model/state/program_state.h"

namespace {

// A "Vm..:  <n> kB" line of /proc/self/status, in kB; -1 when missing.
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return -1;
}

struct MemoryCase {
    std::uint8_t model;
    std::int32_t winLast;
};

class BufferMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(BufferMemory, CreatingTheBuffersTouchesNoPage) {
    const MemoryCase& c = GetParam();
    state::ResetProgram();
    state::ProgramState& p = state::Program();
    p.model.ModelCode = c.model;
    p.views.WinLast = c.winLast;
    const long before = StatusKb("VmRSS");
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    const long after = StatusKb("VmRSS");
    const long peak = StatusKb("VmHWM");
    std::printf("model %d, %d views: buffer %zu MiB, resident %ld -> %ld kB, peak %ld kB\n",
                c.model, c.winLast + 1, p.data.DataBuf.size() >> 20, before, after, peak);
    // Only the raw buffer (at most 22 kB) and bookkeeping may become resident.
    EXPECT_LT(after - before, 4096) << "kB";
    state::ResetProgram();
}

INSTANTIATE_TEST_SUITE_P(LargestModels, BufferMemory,
                         ::testing::Values(MemoryCase{35, 1}, MemoryCase{35, 9}, MemoryCase{50, 1},
                                           MemoryCase{50, 9}),
                         [](const auto& info) {
                             return "Model" + std::to_string(info.param.model) + "Views" +
                                    std::to_string(info.param.winLast + 1);
                         });

} // namespace
