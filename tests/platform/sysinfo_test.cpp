/*
 * Checks the reported memory figures against sysconf and against one another, and pins the
 * platform id.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(SysInfo, MemoryStatusMatchesTheKernelsFigures) {
    platform::MemoryStatus status = platform::GlobalMemoryStatus();
    auto pages = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES));
    auto pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // The kernel's two summaries differ by its reserved memory; they agree within a few percent.
    EXPECT_NEAR(static_cast<double>(status.totalPhysical), static_cast<double>(pages * pageSize),
                0.05 * static_cast<double>(pages * pageSize));
    EXPECT_GT(status.availablePhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    uint64_t used = status.totalPhysical - status.availablePhysical;
    // The load is a whole percentage rounded down: 665 used out of 1000 must give 66, so rounding
    // to the nearest percent would fail here.
    EXPECT_EQ(status.memoryLoad, used * 100 / status.totalPhysical);
}

TEST(SysInfo, ThePlatformIsTheNtFamily) {
    EXPECT_EQ(platform::GetPlatformId(), 2);
}

} // namespace
