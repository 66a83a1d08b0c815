// The capture buffer of the largest configurations costs address space, not resident memory:
// creating it touches no page, and (under the default overcommit) charges nothing against the
// system's commit limit. Prints the process's resident and peak resident memory after creating
// the buffers, per model and number of views.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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

// The "VmFlags:" of the mapping of /proc/self/smaps that holds `address`; empty when none does.
std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.substr(8) + " ";
        }
    }
    return {};
}

// /proc/sys/vm/overcommit_memory: 0 heuristic, 1 always, 2 strict.
int OvercommitMode() {
    std::ifstream mode("/proc/sys/vm/overcommit_memory");
    int m = -1;
    mode >> m;
    return m;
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

// Model 50 with ten views: 1.39 GB of buffer. Its mapping is not accountable ("ac") against the
// commit limit, and a row written anywhere in it holds its bytes while the rest still reads zero.
TEST(BufferMemoryLimit, TheBufferIsNotChargedAndATouchedRowWorks) {
    state::ResetProgram();
    state::ProgramState& p = state::Program();
    p.model.ModelCode = 50;
    p.views.WinLast = 9;
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    const std::string flags = MappingFlags(p.data.DataBuf.data());
    ASSERT_FALSE(flags.empty());
    if (OvercommitMode() == 2) {
        // Strict overcommit charges every writable private mapping; the allocation above fitted.
        EXPECT_NE(flags.find(" ac "), std::string::npos) << flags;
    } else {
        EXPECT_EQ(flags.find(" ac "), std::string::npos) << flags;
        EXPECT_NE(flags.find(" nr "), std::string::npos) << flags;
    }
    const state::DataBufGeometry& g = p.data.geometry;
    const long before = StatusKb("VmRSS");
    for (const auto& [row, slot] : {std::pair{g.lastRow, g.lastSlot}, std::pair{5, 4}}) {
        std::uint8_t* r = state::RowAddress(p.data, row, slot);
        ASSERT_NE(r, nullptr);
        r[0] = 0x5A;
        r[g.SamplesPerRow() - 1] = 0xA5;
        EXPECT_EQ(r[0], 0x5A);
        EXPECT_EQ(r[g.SamplesPerRow() - 1], 0xA5);
        EXPECT_EQ(r[1], 0);
    }
    EXPECT_EQ(state::RowAddress(p.data, 5, 3)[g.SamplesPerRow() - 1], 0);
    // Four pages written: a few pages resident, not rows.
    EXPECT_LT(StatusKb("VmRSS") - before, 1024) << "kB";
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
