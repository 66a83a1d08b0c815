#pragma once
// Exporting one analog channel or one logic byte of the current view's record as text: a line
// "Position", then per sample its number, its time from the record's start and its value in
// millivolts or hexadecimal, every line ended by CR LF.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace files {

inline constexpr int kExportItems = 8; // mnuSaveTxtCh(0..7): A1..A4, then the logic bytes

// The buffer row and kind of export item `index` (0..7).
struct ExportItem {
    int row;
    bool analog;
    int channel; // channel code of an analog item
};
ExportItem ExportItemOf(int index);

// "00000#": "00000" for 0, at least six digits after it.
std::string SampleNumberText(std::int64_t i);
// The time of a sample, t in picoseconds, on the unit ladder pS, nS, uS, mS, S.
std::string SampleTimeText(double ps);
// The value of an analog sample in millivolts: CalStrMV followed by "mv", a point just before
// the unit turned into a blank and an exact 0 written "00 mv".
std::string AnalogValueText(double millivolts);
// A logic byte in upper-case hexadecimal without leading zeros.
std::string LogicValueText(std::uint8_t value);

// The value text of every byte value for an item: analog items from their position and scale.
using ValueTexts = std::array<std::string, 256>;
ValueTexts AnalogValueTexts(std::int32_t positionRow, double uvPerPixel);
ValueTexts LogicValueTexts();

// The lines of `recLen` samples read from `row`, sample i at position start + i taken around
// the row's length, so nothing outside the row is read. `out` receives each line, "Position"
// first, with its CR LF.
void WriteChannelText(const std::function<void(const std::string&)>& out,
                      std::span<const std::uint8_t> row, std::int64_t start, std::int32_t recLen,
                      double periodPs, const ValueTexts& values);

// Writes the export file of item `index` for the current view; false when it could not be
// written (an existing file is then as it was).
bool Savetxt(const std::string& file, int index);

// "Save Data(text format)" item `index`.
void mnuSaveTxtCh_Click(int index);

} // namespace files
