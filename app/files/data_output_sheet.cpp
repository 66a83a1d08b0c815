/*
 * Writes blocks of samples to a sheet cell by cell through a sink that can refuse. Column 0 holds
 * the sample index, and each block that is on takes one column per chosen format, to the right of
 * the block before it. The writer ends early at a refused cell, at a sample outside its row or
 * when keepGoing returns false, and does not take back cells already written. It uses the range as
 * given; LimitSheetRange is a separate step for the caller.
 */
#include "app/files/data_output_sheet.h"

#include <algorithm>

#include "app/model/readout_format.h"
#include "toolkit/text/code_page.h"
#include "toolkit/text/conversions.h"

namespace files {

namespace {

constexpr int kHeaderRow = 1;
constexpr int kFormatRow = 2;
constexpr int kFirstDataRow = 3;
constexpr int kIndexColumn = 0;
constexpr int kFirstDataColumn = 1;
constexpr std::int32_t kMaxIndexes = 65534; // sheet rows 3 .. 65536
constexpr std::array<const char*, kSheetFormats> kFormatNames{"Decimal", "HexDecimal", "Ascii",
                                                              "Unit(mv)"};

std::variant<double, std::string> FormatValue(int format, const SheetBlock& block, std::uint8_t b) {
    switch (format) {
    case kDecimal:
        return static_cast<double>(b);
    case kHexDecimal:
        return tk::Hex(b);
    case kAscii:
        return tk::FromWindows1252(std::string(1, static_cast<char>(b)));
    default:
        // A sample below the position gives a positive value: position 128, sample 100 and 2000
        // per pixel give 28 x 2000 / 1000 = 56.
        return views::CalStrMV((block.position - b) * block.uvPerPixel / 1000);
    }
}

} // namespace

std::int32_t LimitSheetRange(std::int32_t from, std::int32_t to, std::int32_t recLen) {
    // The 64-bit difference cannot overflow. From index 0 the last one allowed is 65533, which
    // lands on sheet row 3 + 65533 = 65536.
    if (std::int64_t{to} - from > kMaxIndexes - 1) {
        to = from + kMaxIndexes - 1;
    }
    // An empty record gives -1, so a range starting at 0 writes no data rows.
    if (to >= recLen - 1) {
        to = recLen - 1;
    }
    return to;
}

SheetResult WriteDataOutputSheet(const SheetRequest& request, CellSink& sink,
                                 const std::function<bool()>& keepGoing) {
    const SheetResult refused{false, false, {}, 0};
    if (!sink.Write({1, kIndexColumn, request.rateCaption}) ||
        !sink.Write({2, kIndexColumn, std::string("Buffer( )")})) {
        return refused;
    }
    int column = kFirstDataColumn;
    bool indexWritten = false;
    for (const SheetBlock& block : request.blocks) {
        if (!block.on) {
            continue;
        }
        if (!sink.Write({kHeaderRow, column, block.header})) {
            return refused;
        }
        int c = column;
        for (int f = 0; f < kSheetFormats; ++f) {
            if (block.formats[static_cast<std::size_t>(f)] &&
                !sink.Write(
                    {kFormatRow, c++, std::string(kFormatNames[static_cast<std::size_t>(f)])})) {
                return refused;
            }
        }
        // The first block that is on fills the index column for all of them.
        const bool writeIndex = !indexWritten;
        indexWritten = true;
        for (std::int32_t j = request.from; j <= request.to; ++j) {
            const int row = kFirstDataRow + (j - request.from);
            if (writeIndex && !sink.Write({row, kIndexColumn, static_cast<double>(j)})) {
                return refused;
            }
            const std::int64_t p = block.firstSample + j;
            if (block.row == nullptr || p < 0 || p >= block.rowLength) {
                return {false, true, block.header, j};
            }
            std::uint8_t b = block.row[p];
            if (block.inverse) {
                b = static_cast<std::uint8_t>(255 - b);
            }
            c = column;
            for (int f = 0; f < kSheetFormats; ++f) {
                if (block.formats[static_cast<std::size_t>(f)] &&
                    !sink.Write({row, c++, FormatValue(f, block, b)})) {
                    return refused;
                }
            }
            if (!keepGoing()) {
                return {};
            }
        }
        // After an empty range c still holds its value from the format row, so the next block
        // moves on all the same.
        column = c;
    }
    return {};
}

} // namespace files
