#include "platform/sysinfo.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr uint64_t kBytesPerKibibyte = 1024;
constexpr uint64_t kPercent = 100;

// Total and available memory from the kernel's memory summary, in bytes; false when either line
// is missing (kernels before 3.14 have no MemAvailable).
bool ReadMemInfo(uint64_t& total, uint64_t& available) {
    std::ifstream file("/proc/meminfo");
    bool haveTotal = false;
    bool haveAvailable = false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kib = 0;
        if (!(fields >> key >> kib))
            continue;
        if (key == "MemTotal:") {
            total = kib * kBytesPerKibibyte;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            available = kib * kBytesPerKibibyte;
            haveAvailable = true;
        }
    }
    return haveTotal && haveAvailable;
}

// The system call's figures, where free plus buffer memory stands in for available memory.
bool ReadSysinfo(uint64_t& total, uint64_t& available) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return false;
    total = uint64_t{info.totalram} * info.mem_unit;
    available = (uint64_t{info.freeram} + info.bufferram) * info.mem_unit;
    return true;
}

} // namespace

MemoryStatus GlobalMemoryStatus() {
    uint64_t total = 0;
    uint64_t available = 0;
    if (!ReadMemInfo(total, available) && !ReadSysinfo(total, available))
        return MemoryStatus{0, 0, 0};
    if (available > total)
        available = total;
    auto load = total == 0 ? 0 : static_cast<uint32_t>((total - available) * kPercent / total);
    return MemoryStatus{load, total, available};
}

int GetPlatformId() {
    return kPlatformNt;
}

} // namespace platform
