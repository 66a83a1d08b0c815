#pragma once
// The capture buffer and the per-slot records that place a slot's samples in time.
//
// DataBuf is (sample within block 0..1023, block 0..DepthK, row 0..R, data slot 0..WinLast),
// first index fastest: one row of one slot is one contiguous run of SamplesPerRow() bytes, rows
// follow each other within a slot and slots follow each other. DataBufGeometry is the only
// description of that layout; every reader and writer, the libraries included (they receive a
// row address and the row length), goes through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/model/state/zeroed_bytes.h"

namespace state {

inline constexpr int kBlockSamples = 1024;
inline constexpr int kMaxDataSlots = 10;
inline constexpr int kSlotRecordLen = 51; // Adjaddr / MAdjaddr values per data slot
inline constexpr int kDrawWorkBytes = 64800;

// Named rows of a data slot.
inline constexpr int kRowLogic0 = 0;      // rows 0..4 logic bytes
inline constexpr int kRowAnalogA1 = 5;    // rows 5..8 A1..A4
inline constexpr int kRowSecondBoard = 9; // rows 9..12: B1A1..B1A4 on eight channels, else math
inline constexpr int kRowMath8ch = 13;    // rows 13..16: math rows of the eight-channel models

struct DataBufGeometry {
    std::int32_t depthK = 0;   // last block index of a row
    std::int32_t lastRow = 0;  // R: rows 0..R per slot
    std::int32_t lastSlot = 0; // WinLast: slots 0..WinLast

    std::size_t SamplesPerRow() const {
        return static_cast<std::size_t>(kBlockSamples) * static_cast<std::size_t>(depthK + 1);
    }
    std::size_t RowsPerSlot() const { return static_cast<std::size_t>(lastRow + 1); }
    std::size_t TotalBytes() const {
        return SamplesPerRow() * RowsPerSlot() * static_cast<std::size_t>(lastSlot + 1);
    }
    bool HasRow(int row, int slot) const {
        return row >= 0 && row <= lastRow && slot >= 0 && slot <= lastSlot;
    }
    // Byte offset of sample 0 of a row; the caller checks HasRow first.
    std::size_t RowOffset(int row, int slot) const {
        return (static_cast<std::size_t>(slot) * RowsPerSlot() + static_cast<std::size_t>(row)) *
               SamplesPerRow();
    }
};

// DepthK and R for a model code. A row holds the longest record the model can produce, its
// one-channel record (twice the normal one) included, so no record ever spills out of its row.
DataBufGeometry DataBufGeometryFor(std::uint8_t modelCode, std::int32_t winLast);

inline constexpr int kRawBufSamples = 1064; // RawBuf samples 0..1063 per row

struct DataBuffer {
    DataBufGeometry geometry;
    ZeroedBytes DataBuf; // zero-filled on first touch, so a large buffer costs only what is used
    std::vector<std::uint8_t> RawBuf; // (sample 0..1063, row 0..12 or 0..20)
    std::int32_t RawBufLastRow = 0;
    std::array<std::int32_t, 20> DataSlot{}; // per view: the data slot it shows
    std::int32_t AutoSlot = 0;
    std::array<std::array<std::int32_t, kSlotRecordLen>, kMaxDataSlots> Adjaddr{};
    std::array<std::array<std::int32_t, kSlotRecordLen>, kMaxDataSlots> MAdjaddr{};
    std::array<std::int32_t, kMaxDataSlots> TrigPosAdj{};
    std::array<std::int32_t, kMaxDataSlots> SlotTimeAdj{};
    std::array<std::uint8_t, kDrawWorkBytes> DrawWork{};
    // Per row of every slot (slot * RowsPerSlot() + row), a number no other row state has had,
    // taken anew whenever the row may be written (handed out for writing, the buffer created):
    // what is kept from a row's samples between paintings (the views' row summaries) belongs
    // to one version of that row and is dropped with it, the other rows' kept as they are.
    std::vector<std::uint64_t> rowVersions;
};

// Creates DataBuf (zeroed) with the given geometry and RawBuf with its rows by model. When the
// memory cannot be had, both buffers and the geometry stay as they were and false is returned.
bool CreateDataBuffers(DataBuffer& buffer, const DataBufGeometry& geometry, std::uint8_t modelCode);

// Address of sample 0 of a row of a slot, or nullptr when the row or slot does not exist.
// RowAddress hands the row out for writing and gives that row a new version, which drops what
// was kept from its samples; a caller that only reads takes RowForReading, which keeps it.
std::uint8_t* RowAddress(DataBuffer& buffer, int row, int slot);
const std::uint8_t* RowForReading(const DataBuffer& buffer, int row, int slot);

// The version of a row of a slot; 0, which no row ever has, when the row does not exist.
std::uint64_t RowVersion(const DataBuffer& buffer, int row, int slot);

} // namespace state
