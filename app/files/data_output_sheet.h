#pragma once
// The spreadsheet transfer's layout: the rate caption and "Buffer( )" in A1, A2, the buffer
// index down column A from row 3, and per checked block a header and one column per checked
// format, one sheet row per buffer index.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace files {

// One cell: row (1-based), column (0 = A) and its value.
struct Cell {
    int row;
    int column;
    std::variant<double, std::string> value;
};

// Where the cells go; Write returns false when the cell could not be written, which ends the
// transfer.
class CellSink {
  public:
    virtual ~CellSink() = default;
    virtual bool Write(const Cell& cell) = 0;
};

enum SheetFormat { kDecimal = 0, kHexDecimal = 1, kAscii = 2, kUnit = 3 };
inline constexpr int kSheetFormats = 4;

// One block of columns: the channel it holds and how.
struct SheetBlock {
    bool on = false;
    std::string header;                        // the block's channel box caption, "A1" .. "D15-D8"
    std::array<bool, kSheetFormats> formats{}; // Decimal, HexDecimal, Ascii, Unit (analog only)
    bool inverse = false;
    const std::uint8_t* row = nullptr; // the block's row of the data slot
    std::int64_t firstSample = 0;      // sample of buffer index 0 (the slot offset plus 1 or 3)
    std::int64_t rowLength = 0;
    std::int32_t position = 0; // VOffDex of the analog channel
    double uvPerPixel = 0;
};

struct SheetRequest {
    std::string rateCaption;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::array<SheetBlock, 3> blocks; // first analog, second analog, logic
};

// The "to" index after the sheet's and the record's limits: at most 65534 indexes from `from`
// and never past RecLen - 1.
std::int32_t LimitSheetRange(std::int32_t from, std::int32_t to, std::int32_t recLen);

// How a transfer ended. An abort by `keepGoing` counts as complete: what it wrote is what the
// user asked for.
struct SheetResult {
    bool complete = true;
    // Not complete: the sample of buffer index `index` of the block `header` lies outside its
    // row (nothing of that index and after was written for the block), or, when not `outside`,
    // the sink refused a cell.
    bool outside = false;
    std::string header;
    std::int32_t index = 0;
};

// Writes the sheet into `sink`. After each row `keepGoing` runs (it lets events run) and ends
// the transfer when it answers false. Stops at the first cell the sink refuses or the first
// sample outside its row.
SheetResult WriteDataOutputSheet(const SheetRequest& request, CellSink& sink,
                                 const std::function<bool()>& keepGoing);

} // namespace files
