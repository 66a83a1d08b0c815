// The drawing exports of outR5: the graticule, analog traces, logic tracks and bus values, the
// state listing's tables, the XY plot and the fixed-width plotting primitives. All of them draw
// through a platform::DeviceContext (the picture box's device context in the program) and keep
// nothing between calls; the caller owns every buffer.
//
// Sample bytes are screen rows: 0 at the top, 255 at the bottom, 128 the centre line. A logic
// byte holds 8 channels, bit b of logic row r being channel 8 r + b.
//
// Capture-buffer geometry: wherever a routine steps from one row of a data slot to the next, it
// takes the row length (samples per row of the capture buffer, 1024 x (DepthK + 1)) from the
// caller, and it never reads a sample at or beyond that length: a row is read only inside
// [0, rowLen). A sample index before the row's start reads the row's first sample. A logic
// slot passed by its row 0 must hold at least 8 rows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi.h"
#include "render/api/export.h"

namespace outr5 {

// ---- Zoom steps --------------------------------------------------------------------------------

// Steps 0..4 show that many pixels per sample, step 5 one sample per pixel, steps 6..15 that
// many samples per pixel column.
inline constexpr std::array<int32_t, 16> kZoomFactor = {50, 20, 10, 5,   2,   1,   2,    5,
                                                        10, 20, 50, 100, 200, 500, 1000, 2000};
inline constexpr int kOneToOneStep = 5;
inline constexpr int kLastZoomStep = 15;

// ---- Slot record (Adjaddr, MAdjaddr): 51 signed 32-bit values per data slot ------------------

inline constexpr int kSlotRecordSize = 51;
inline constexpr int kSlotTimeOffset = 0;   // samples added to the screen start
inline constexpr int kSlotTriggerShift = 3; // minus the sub-sample trigger shift, in pixels

// ---- Drawing work area (DrawWork) ---------------------------------------------------------------

// 18 slices of 3600 bytes: slice k (0..16) holds the values last drawn for trace index k (0..7
// analog channels, 8..11 math channels, 6 also the FFT spectrum); slice 17 the column maxima of
// the trace drawn last at a decimating step.
inline constexpr int kSliceBytes = 3600;
inline constexpr int kTraceSlices = 17;
inline constexpr int kMaximaSlice = 17;
inline constexpr int kDrawWorkBytes = kSliceBytes * (kTraceSlices + 1);
using DrawWork = std::array<uint8_t, kDrawWorkBytes>;

// ---- Row summaries -----------------------------------------------------------------------------

// A row's samples in blocks of kSummaryBlock: for block b (samples 32 b .. 32 b + 31) its
// smallest and largest sample and the AND and OR of its bytes, in four arrays indexed by block.
// A drawing at a zoom factor of kSummaryMinFactor or more takes a column's whole blocks from
// here and reads only the samples at its two ends, so a wide zoom costs what its columns cost.
// The arrays are the caller's; blocks [firstBlock, endBlock) must hold the summary of the very
// row drawn (SummarizeRow), and no other block is read.
inline constexpr int kSummaryBlock = 32;
inline constexpr int32_t kSummaryMinFactor = 1000;

struct RowSummary {
    const uint8_t* min = nullptr;
    const uint8_t* max = nullptr;
    const uint8_t* bitsAnd = nullptr;
    const uint8_t* bitsOr = nullptr;
    int64_t firstBlock = 0;
    int64_t endBlock = 0;
};

// ---- Logic-analyzer group tables (LaGroupTable) -------------------------------------------------

inline constexpr int kGroupCount = 30;
inline constexpr int kGroupBits = 32;
inline constexpr int kUserTypes = 4;
inline constexpr int kUserEntries = 256;
inline constexpr int kUserPatternBytes = 24;
inline constexpr int kUserMnemonicBytes = 8;
inline constexpr int kStateRows = 30;
inline constexpr int32_t kNoMnemonic = 1000; // StateGrpMap: no entry matches

// Display bases of GrpBase; 4..7 are the user mnemonic tables USER0..USER3.
enum GroupBase : int32_t { kBaseHex = 0, kBaseDec = 1, kBaseAsc = 2, kBaseBin = 3, kBaseUser0 = 4 };

using GroupBaseTable = std::array<int32_t, kGroupCount>;  // GrpBase
using GroupWidthTable = std::array<int32_t, kGroupCount>; // GrpWidth: width minus 1
// GrpBit: the group-word channel (0..63) of bit b of group g at g x 32 + b.
using GroupBitTable = std::array<int32_t, kGroupCount * kGroupBits>;
// UserBits: byte j of entry (t, e) at (t x 256 + e) x 24 is "1", "0" or 0 (any) for value bit j.
using UserBitsTable = std::array<uint8_t, kUserTypes * kUserEntries * kUserPatternBytes>;
// UserMnemBytes: 8 blank-padded characters per entry at (t x 256 + e) x 8.
using UserMnemonicTable = std::array<uint8_t, kUserTypes * kUserEntries * kUserMnemonicBytes>;
// StateVal: the value of group g at listing row r, 4 bytes least significant first at r x 120 +
// g x 4.
using StateValTable = std::array<uint8_t, kStateRows * kGroupCount * 4>;
// StateBitText: the character "1"/"0" of value bit b at r x 960 + g x 32 + b.
using StateBitTextTable = std::array<uint8_t, kStateRows * kGroupCount * kGroupBits>;
// StateGrpMap: the matching mnemonic entry of a USER group at r x 30 + g, or kNoMnemonic.
using StateGroupMapTable = std::array<int32_t, kStateRows * kGroupCount>;

// LaStatus element holding the channel mode: 0 = 32 channels, 1 = 16 channels, 2 = 8 channels.
inline constexpr int kLaChannelMode = 25;
// Track source codes: below 30 a group number, 30 + c logic channel c.
inline constexpr int kFirstChannelCode = 30;
// GetVbarData reads this many track codes and writes as many results.
inline constexpr int kVbarTracks = 70;

// ---- XY plot and the fixed-width primitives -----------------------------------------------------

inline constexpr int kPrimitiveColumns = 851;
inline constexpr int kDisplayLines = 24;
inline constexpr int kDisplayLineBytes = 1024;
using DisplayLines = std::array<uint8_t, kDisplayLines * kDisplayLineBytes>;

// ---- Exports ------------------------------------------------------------------------------------

// The dotted graticule of a view `width` pixels wide: dots every 10 pixels on the eleven rows
// y = 3, 28, .., 253 and every 5 pixels down the columns x = 0, 50, .., in `color`.
OUTR5_API void Grid(platform::DeviceContext* dc, platform::ColorRef color, int16_t width) noexcept;

// One analog trace of `width` columns from `row` at zoom step `zoom` (low byte), starting at
// sample screenStart + slot element 0; dots in dotColor, lines in the context's pen. The values
// drawn stay in the trace's slice of `work`. `rowLen` is the number of samples in `row`.
// A trace index above 16 or a step above 15 draws and stores nothing; columns that the slice or
// the row cannot hold are not drawn.
OUTR5_API void Drawzoom(uint8_t trace, platform::DeviceContext* dc, const uint8_t* row,
                        DrawWork& work, int16_t zoom, const int32_t* slotRecord,
                        int32_t screenStart, platform::ColorRef dotColor, uint8_t lineFlag,
                        int16_t width, int32_t rowLen,
                        const RowSummary* summary = nullptr) noexcept;

// One logic track at top `top`: a single channel (bit `bit` of `channelRow`) when *sourceCode is
// 30 or more, else the bus of group *sourceCode, built from the rows of the slot whose row 0 is
// logicRow0, with its values printed in the group's base. The unnamed arguments are not used.
// `rowLen` (in place of a memory code) steps from one logic row to the next and bounds every
// read. A track wider than the line buffers stops at their end.
OUTR5_API void DrawLa(platform::DeviceContext* dc, const uint8_t* channelRow, int32_t start,
                      uint8_t bit, uint8_t zoom, const int32_t* slotRecord, int8_t heightCode,
                      platform::ColorRef dotColor, int16_t width, int16_t top, int32_t, int32_t,
                      const void*, const void*, const UserBitsTable& UserBits, const void*,
                      const void*, const GroupBaseTable& GrpBase, const GroupWidthTable& GrpWidth,
                      const GroupBitTable& GrpBit, const void*, const void*,
                      const uint8_t* sourceCode, const UserMnemonicTable& UserMnemBytes,
                      const uint8_t* logicRow0, const void*, const void*, int32_t rowLen,
                      const uint8_t* LaStatus, const RowSummary* summary = nullptr) noexcept;

// The summary of the whole blocks [firstBlock, endBlock) of `row` (`rowLen` samples) into the
// caller's arrays, each indexed by block from 0; blocks past the row's last whole block are left
// as they are. Drawzoom reads the minima and maxima, a single channel of DrawLa the AND and OR.
OUTR5_API void SummarizeRow(const uint8_t* row, int32_t rowLen, int64_t firstBlock,
                            int64_t endBlock, uint8_t* min, uint8_t* max, uint8_t* bitsAnd,
                            uint8_t* bitsOr) noexcept;

// The bit of each of the 70 tracks in `trackCodes` at `sample` into `results` (0 or 1; 0 for a
// group and for a channel whose row the channel mode does not place). The unnamed arguments are
// not used.
OUTR5_API void GetVbarData(const uint8_t* trackCodes, int32_t rowLen, const uint8_t* LaStatus,
                           const uint8_t* logicRow0, const void*, const void*, const void*,
                           int32_t sample, uint8_t* results, int32_t) noexcept;

// The state listing's tables for the 30 samples from `start`: every group's value, its bit
// characters and, for USER groups, the matching mnemonic entry. Draws nothing. Group widths are
// used up to the 32 bits the tables hold. The unnamed arguments are not used.
OUTR5_API void statedraw(const void*, int32_t start, const void*, const void*,
                         const UserBitsTable& UserBits, StateGroupMapTable& StateGrpMap,
                         const void*, const GroupBaseTable& GrpBase,
                         const GroupWidthTable& GrpWidth, const GroupBitTable& GrpBit,
                         StateValTable& StateVal, StateBitTextTable& StateBitText,
                         const uint8_t* logicRow0, const void*, const void*, int32_t rowLen,
                         const uint8_t* LaStatus) noexcept;

// The XY plot: 512 points from the slices of the two trace indexes XySource[0] (along x) and
// XySource[1] (along y), each a dot in dotColor joined to the previous one in the context's pen.
// VOffDex holds the position of each channel code; a source whose slice lies outside the work
// area draws nothing.
OUTR5_API void DrawXY(platform::DeviceContext* dc, const uint8_t* XySource, const DrawWork& work,
                      const int32_t* VOffDex, platform::ColorRef dotColor) noexcept;

// The fixed-width primitives over 851 columns read buffer[offset + x]; `length` is the number of
// bytes in `buffer`, and columns whose bytes lie outside it are left out.
OUTR5_API void SetPixeltest(platform::DeviceContext* dc, const uint8_t* buffer, int32_t offset,
                            platform::ColorRef color, int32_t length) noexcept;
OUTR5_API void linedraw(platform::DeviceContext* dc, const uint8_t* buffer, int32_t offset,
                        int32_t length) noexcept;
OUTR5_API void linedrawlogic(int32_t top, platform::DeviceContext* dc, const uint8_t* buffer,
                             int32_t offset, int32_t length) noexcept;
// Copies 851 samples from *startPosition + offset of the analog rows and spreads the logic bits
// over the display lines (0 for a set bit, 12 for a clear one); four-channel models also fill
// lines 2, 3 and 16..23. Samples at or beyond rowLen are left out.
OUTR5_API void buffer2display(int32_t offset, uint8_t modelCode, const uint8_t* rowA1,
                              const uint8_t* rowA2, const uint8_t* rowA3, const uint8_t* rowA4,
                              const uint8_t* logicRow0, const uint8_t* logicRow1,
                              DisplayLines& lines, const int32_t* startPosition,
                              int32_t rowLen) noexcept;

} // namespace outr5
