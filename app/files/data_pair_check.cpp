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
constexpr int kDepthSteps = 4; // memory-list steps 0..3

} // namespace

int DataFileRows(std::uint8_t modelCode) {
    const bool eight = std::find(kSeventeenRowModels.begin(), kSeventeenRowModels.end(),
                                 modelCode) != kSeventeenRowModels.end();
    return eight ? kFileRowsEightChannel : kFileRows;
}

std::uint8_t LoadedDepth(std::int16_t bufLen, std::uint8_t modelCode) {
    if (bufLen == kBufLenDeepest && modelCode == kModelShortDepth) {
        bufLen = kBufLenModel27;
    }
    return static_cast<std::uint8_t>(std::clamp(bufLen + model::kFirstDepthCode, 0, 255));
}

std::int32_t RecLenAfterApplying(const ParsedSettings& parsed, std::uint8_t modelCode,
                                 std::int32_t current) {
    const int step = LoadedDepth(parsed.controls.BufLen, modelCode) - model::kFirstDepthCode;
    if (step < 0 || step >= kDepthSteps || !parsed.records) {
        return current;
    }
    return model::DepthParamsFor(step, modelCode, parsed.records->acquisition.onechannel == 1)
        .RecLen;
}

std::optional<std::string> DataFileFault(const std::string& dataName, std::int32_t recLen,
                                         std::uint8_t modelCode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(dataName, ec)) {
        return "The data file \"" + dataName + "\" does not exist or cannot be read.";
    }
    const std::uintmax_t size = fs::file_size(dataName, ec);
    const int rows = DataFileRows(modelCode);
    const std::uintmax_t expected =
        static_cast<std::uintmax_t>(rows) * static_cast<std::uintmax_t>(std::max(recLen, 0));
    if (ec || recLen <= 0 || size != expected) {
        return "The data file \"" + dataName + "\" holds " + std::to_string(ec ? 0 : size) +
               " bytes, but " + std::to_string(rows) + " rows of " + std::to_string(recLen) +
               " samples (" + std::to_string(expected) +
               " bytes) were expected: it was saved on another model or with other settings, "
               "or it is damaged.";
    }
    return std::nullopt;
}

bool LoadRows(state::DataBuffer& buffer, int slot, std::span<const int> rows, std::int32_t recLen,
              const std::string& dataName) {
    const std::size_t rowLen = buffer.geometry.SamplesPerRow();
    if (recLen <= 0 || static_cast<std::size_t>(recLen) > rowLen) {
        return false;
    }
    for (const int row : rows) {
        std::uint8_t* target = state::RowAddress(buffer, row, slot);
        if (target == nullptr) {
            continue; // a row this buffer does not have
        }
        if (outr5::vc_loaddata(target, recLen, dataName.c_str(), row,
                               static_cast<std::int32_t>(rowLen)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace files
