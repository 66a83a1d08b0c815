/*
 * Turns one reading of the machine's memory into figures, and the figures into report texts and
 * the number of timing views to offer. FiguresOf does the arithmetic once, and the other functions
 * work from its result without shared state. The offer is held as a last view index, so its
 * caption adds one to get a count.
 */
#include "app/startup/memory_report.h"

#include <QLocale>

#include "toolkit/text/conversions.h"

namespace startup {

namespace {

constexpr double kBytesPerMb = 1048576.0;
constexpr std::uint64_t kBytesPerKb = 1024;

constexpr std::int32_t kTwoViews = 1;
constexpr std::int32_t kFourViews = 3;
constexpr std::int32_t kTenViews = 9;
constexpr double kFourViewsAboveMb = 200; // total
constexpr double kTenViewsAboveMb = 500;  // total
constexpr double kFourViewsNeedMb = 64;   // available
constexpr double kTenViewsNeedMb = 400;   // available

// "###,###,###": digits grouped by the locale, no leading zeros, nothing for 0.
std::string Grouped(std::int64_t value) {
    if (value == 0) {
        return {};
    }
    return QLocale().toString(static_cast<qlonglong>(value)).toStdString();
}

} // namespace

MemoryFigures FiguresOf(const platform::MemoryStatus& status) {
    MemoryFigures m;
    m.totalMb = static_cast<double>(status.totalPhysical) / kBytesPerMb;
    m.freePercent = 100 - static_cast<std::int64_t>(status.memoryLoad);
    // Built from the whole-number percentage, so it moves in steps of one hundredth of totalMb.
    m.availableMb = m.totalMb / 100.0 * static_cast<double>(m.freePercent);
    m.totalKb = status.totalPhysical / kBytesPerKb;
    return m;
}

// Total memory raises the offer, then available memory lowers it by one step at most. With 1000 MB
// in total and 5 % free, availableMb is 50: last rises to 9, the 64 MB cut passes over it, and the
// 400 MB cut leaves 3.
std::int32_t OfferedLastView(const MemoryFigures& memory) {
    std::int32_t last = kTwoViews;
    if (memory.totalMb > kFourViewsAboveMb) {
        last = kFourViews;
    }
    if (memory.totalMb > kTenViewsAboveMb) {
        last = kTenViews;
    }
    // The two cuts in this order: a ten cut to four is not cut again to two.
    if (memory.availableMb < kFourViewsNeedMb && last == kFourViews) {
        last = kTwoViews;
    }
    if (memory.availableMb < kTenViewsNeedMb && last == kTenViews) {
        last = kFourViews;
    }
    return last;
}

std::string MemorySizeText(const MemoryFigures& memory) {
    return "System memory size is " + Grouped(static_cast<std::int64_t>(memory.totalKb)) + "KB";
}

std::string AvailableMemoryText(const MemoryFigures& memory) {
    return "Available memory  is " + Grouped(memory.freePercent) + "%";
}

std::string ViewsOfferCaption(std::int32_t winLast) {
    return " Open " + tk::Str(winLast + 1) + " timings when it has enough available memory.";
}

} // namespace startup
