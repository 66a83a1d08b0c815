#pragma once
// The start-up dialog's memory report and the number of timing views it offers.
//
// On this platform the memory status is MemTotal and the share not available
// (100 - MemAvailable x 100 / MemTotal) of /proc/meminfo (platform/sysinfo); both are used as
// reported.

#include <cstdint>
#include <string>

#include "platform/sysinfo.h"

namespace startup {

struct MemoryFigures {
    double totalMb = 0;           // total bytes / 1048576
    double availableMb = 0;       // totalMb / 100 x (100 - load)
    std::uint64_t totalKb = 0;    // total bytes / 1024, for the report only
    std::int64_t freePercent = 0; // 100 - load
};

MemoryFigures FiguresOf(const platform::MemoryStatus& status);

// WinLast offered by the memory: 1, 3 or 9 views' last index.
std::int32_t OfferedLastView(const MemoryFigures& memory);

// Label1 and Label4 of the dialog; the numbers grouped by three with the locale's separator.
std::string MemorySizeText(const MemoryFigures& memory);
std::string AvailableMemoryText(const MemoryFigures& memory);

// Label3, and the caption of Check2 offering WinLast + 1 views.
inline constexpr const char* kViewsOfferNote =
    "Open 2 sets timing.  it can open more timing by increasing memory and choosed checked in "
    "following.";
std::string ViewsOfferCaption(std::int32_t winLast);

} // namespace startup
