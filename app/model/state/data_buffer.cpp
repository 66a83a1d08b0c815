#include "app/model/state/data_buffer.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace state {

namespace {

struct BufferSizing {
    std::uint8_t modelCode;
    std::int32_t depthK;
    std::int32_t lastRow;
};

// The longest record per model is its deepest step in one-channel mode: 512 k x 2 (38, 39),
// 1 M x 2 (34, 35, 49), 4 M x 2 (44..47, 50), 256 k x 2 for every other code. A row of
// 1024 x (DepthK + 1) samples holds it with one block to spare. Model 48, an eight-channel
// model with the memory of model 49, is sized as 49: its second board and math rows reach 16.
constexpr std::array<BufferSizing, 12> kSizing{{
    {38, 1024, 12},
    {39, 1024, 12},
    {34, 2048, 12},
    {35, 2048, 12},
    {48, 2048, 16},
    {49, 2048, 16},
    {44, 8192, 12},
    {45, 8192, 12},
    {46, 8192, 12},
    {47, 8192, 12},
    {50, 8192, 16},
    {0, 512, 12}, // every other code
}};

constexpr int kRawLastRow = 12;
constexpr int kRawLastRowEightChannel = 20;

// Index of a row of a slot in rowVersions; the caller checks that the row exists.
std::size_t RowIndex(const DataBufGeometry& g, int row, int slot) {
    return static_cast<std::size_t>(slot) * g.RowsPerSlot() + static_cast<std::size_t>(row);
}

std::uint64_t NewVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

DataBufGeometry DataBufGeometryFor(std::uint8_t modelCode, std::int32_t winLast) {
    const auto* row = std::find_if(kSizing.begin(), kSizing.end() - 1,
                                   [&](const BufferSizing& s) { return s.modelCode == modelCode; });
    return DataBufGeometry{row->depthK, row->lastRow, std::clamp(winLast, 0, kMaxDataSlots - 1)};
}

bool CreateDataBuffers(DataBuffer& buffer, const DataBufGeometry& geometry,
                       std::uint8_t modelCode) {
    if (!buffer.DataBuf.Allocate(geometry.TotalBytes())) {
        return false;
    }
    buffer.geometry = geometry;
    buffer.rowVersions.assign(
        geometry.RowsPerSlot() * static_cast<std::size_t>(geometry.lastSlot + 1), NewVersion());
    buffer.RawBufLastRow =
        (modelCode >= 48 && modelCode <= 50) ? kRawLastRowEightChannel : kRawLastRow;
    buffer.RawBuf.assign(static_cast<std::size_t>(kRawBufSamples) *
                             static_cast<std::size_t>(buffer.RawBufLastRow + 1),
                         0);
    return true;
}

std::uint8_t* RowAddress(DataBuffer& buffer, int row, int slot) {
    if (RowForReading(buffer, row, slot) == nullptr) {
        return nullptr;
    }
    buffer.rowVersions[RowIndex(buffer.geometry, row, slot)] = NewVersion();
    return buffer.DataBuf.data() + buffer.geometry.RowOffset(row, slot);
}

const std::uint8_t* RowForReading(const DataBuffer& buffer, int row, int slot) {
    const DataBufGeometry& g = buffer.geometry;
    if (!g.HasRow(row, slot) || buffer.DataBuf.size() < g.TotalBytes()) {
        return nullptr;
    }
    return buffer.DataBuf.data() + g.RowOffset(row, slot);
}

std::uint64_t RowVersion(const DataBuffer& buffer, int row, int slot) {
    return RowForReading(buffer, row, slot) == nullptr
               ? 0
               : buffer.rowVersions[RowIndex(buffer.geometry, row, slot)];
}

} // namespace state
