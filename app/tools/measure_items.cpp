#include "app/tools/measure_items.h"

#include "app/model/readout_format.h"

namespace tools {

namespace {

constexpr int kLastZeroLineItem = 2; // V_Max, V_Min, V_Avg: rows above the zero line
constexpr int kLastVoltageItem = 5;
constexpr int kLastEdgeItem = 7; // rise and fall: -1 is "not found"
constexpr int kFrequencyItem = 11;
constexpr int kPeriodElement = 10;
constexpr double kNoEdge = -1;
constexpr int kTopRow = 255;
constexpr double kRowTwips = 120; // half of a 240-twip row per pair
constexpr const char* kNotFound = "Not Found";

} // namespace

std::string MeasItemText(int item, std::array<double, 56>& results, int zeroRow,
                         double uvPerPixel) {
    double& r = results[static_cast<std::size_t>(item)];
    if (item <= kLastZeroLineItem) {
        r = zeroRow + r - kTopRow;
    }
    if (item <= kLastVoltageItem) {
        return views::CalStr(r * uvPerPixel / 1000);
    }
    if (item <= kLastEdgeItem) {
        return r == kNoEdge ? kNotFound : views::CalTime(r);
    }
    results[kFrequencyItem] = results[kPeriodElement];
    if (r == 0) {
        return kNotFound;
    }
    return item == kFrequencyItem ? views::CalFreq(r) : views::CalTime(r);
}

double MeasRowsHeight(int pairs) {
    return (pairs + pairs % 2) * kRowTwips;
}

} // namespace tools
