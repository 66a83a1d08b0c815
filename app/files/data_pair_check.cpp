/*
 * Fills rows of one data slot from a captured-data file and settles two values that depend on the
 * model: the file's row count and the depth code. LoadRows first rejects a record length that does
 * not fit a buffer row, then measures the file, and then reads row by row; its counts tell the
 * caller how much arrived.
 */
#include "app/files/data_pair_check.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "app/model/memory_lists.h"
#include "render/api/measure.h"

namespace files {

namespace {

constexpr int kFileRows = 13;
constexpr int kFileRowsEightChannel = 17;
constexpr std::array<std::uint8_t, 3> kSeventeenRowModels{48, 49, 50};
constexpr std::uint8_t kModelShortDepth = 27; // its BufLen 3 loads as 2
constexpr std::int16_t kBufLenDeepest = 3;
constexpr std::int16_t kBufLenModel27 = 2;

} // namespace

int DataFileRows(std::uint8_t modelCode) {
    const bool eight = std::find(kSeventeenRowModels.begin(), kSeventeenRowModels.end(),
                                 modelCode) != kSeventeenRowModels.end();
    return eight ? kFileRowsEightChannel : kFileRows;
}

std::uint8_t LoadedDepth(std::int16_t bufLen, std::uint8_t modelCode) {
    // BufLen 3 on model 27 becomes 2 before the offset is added. The sum is an int, so the clamp
    // to 0..255 comes before the narrowing.
    if (bufLen == kBufLenDeepest && modelCode == kModelShortDepth) {
        bufLen = kBufLenModel27;
    }
    return static_cast<std::uint8_t>(std::clamp(bufLen + model::kFirstDepthCode, 0, 255));
}

RowsLoaded LoadRows(state::DataBuffer& buffer, int slot, std::span<const int> rows,
                    std::int32_t recLen, const std::string& dataName) {
    RowsLoaded done;
    done.asked = static_cast<int>(rows.size());
    const std::size_t rowLen = buffer.geometry.SamplesPerRow();
    // Turning away zero and negative lengths here also keeps the division for fileRows valid.
    if (recLen <= 0 || static_cast<std::size_t>(recLen) > rowLen) {
        done.recordFits = false;
        return done;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(dataName, ec);
    done.fileBytes = ec ? 0 : static_cast<std::int64_t>(size);
    // Whole division drops a partial last row: 2500 bytes at recLen 1000 give 2 rows, so row 2 is
    // skipped.
    done.fileRows = done.fileBytes / recLen;
    for (const int row : rows) {
        std::uint8_t* target = state::RowAddress(buffer, row, slot);
        if (target == nullptr || row >= done.fileRows) {
            continue; // a row this buffer or this file does not have
        }
        if (outr5::vc_loaddata(target, recLen, dataName.c_str(), row,
                               static_cast<std::int32_t>(rowLen)) == 0) {
            ++done.loaded;
        }
    }
    return done;
}

} // namespace files
