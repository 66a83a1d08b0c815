// The measurement half of outR5: measurements of one analog row, the smoothing filter, the logic
// search and the captured-data block file.
//
// Sample bytes are screen rows: 0 at the top, 255 at the bottom, 128 the centre line; a larger
// byte is a lower voltage. Every export that reads or writes a row of the capture buffer also
// receives `rowLen`, the number of bytes that belong to the row at the address it was given (the
// buffer's samples per row, as the program sized it). No read or write goes past that length:
// lengths and positions that would are cut at the row's end.
#pragma once

#include "render/api/export.h"

#include <cstdint>

namespace outr5 {

// Elements of the measurement result arrays (64-bit floats; the caller's arrays are larger).
namespace meas {
inline constexpr int kTopLevel = 0;      // 255 - smallest byte
inline constexpr int kBottomLevel = 1;   // 255 - largest byte
inline constexpr int kMeanLevel = 2;     // 255 - mean byte
inline constexpr int kSwing = 3;         // largest - smallest byte
inline constexpr int kMeanAbs = 4;       // mean |byte - zero row|
inline constexpr int kPeriodMeanAbs = 5; // mean |byte - zero row| over one period, -1 for none
inline constexpr int kRiseCount = 6;     // samples from the 10 % to the 90 % level, -1 for none
inline constexpr int kFallCount = 7;     // samples from the 90 % to the 10 % level, -1 for none
inline constexpr int kUpperRun = 8;      // samples of the half period above the middle
inline constexpr int kLowerRun = 9;      // samples of the half period below the middle
inline constexpr int kPeriod = 10;       // period in samples, 0 for none
inline constexpr int kCleared = 11;      // always 0
inline constexpr int kMiddle = 12;       // (smallest + largest byte) / 2
inline constexpr int kPeriodCount = 13;  // full periods counted (edges - 1)
inline constexpr int kPeriodSpan = 14;   // samples spanned by those periods
inline constexpr int kUpperDepth = 15;   // middle - smallest byte of the upper half period
inline constexpr int kSecondRunEnd = 17; // index after the second measured half period
inline constexpr int kFirstRunEnd = 18;  // index after the first measured half period
inline constexpr int kLowerDepth = 19;   // largest byte of the lower half period - middle
inline constexpr int kMinByte = 20;
inline constexpr int kMaxByte = 21;
inline constexpr int kResultCount = 22; // TestAd and TestFreq touch elements below this

// Jitter results (JitterBuf).
inline constexpr int kLongestPeriod = 40;  // tenths of a sample
inline constexpr int kShortestPeriod = 41; // tenths of a sample
inline constexpr int kMeanPeriod = 42;     // thousandths of a sample
inline constexpr int kLongestEnd = 43;
inline constexpr int kShortestEnd = 44;
inline constexpr int kFirstEdge = 45;
inline constexpr int kLastEdge = 46;
inline constexpr int kTimeError = 47;  // samples
inline constexpr int kJitterMode = 50; // written by the caller: the clock-jitter item 0..3
inline constexpr int kJitterCount = 51;
} // namespace meas

// The search pattern words and the cursor result array of the logic search.
namespace search {
inline constexpr int kValueWord = 0; // words 0..3: the value in 16-bit quarters
inline constexpr int kMaskWord = 4;  // words 4..7: the mask, a 1 bit means "any"
inline constexpr int kWordCount = 8;
inline constexpr int kCursorCount = 3;          // cursors 0..2 hold start positions
inline constexpr int kResultCursor = 3;         // receives the position found
inline constexpr int kSlotTimeOffset = 0;       // element of the slot record: the time offset
inline constexpr int kLaStatusChannelMode = 25; // LaStatus: 0 = 64, 1 = 16, 2 = 8 channels
inline constexpr int kLogicRowCount = 8;        // rows 0..7 of a data slot make a 64-bit word
} // namespace search

// Measurements. `row` points at the row's first sample; samples start .. start + n - 1 are read.
OUTR5_API void TestFreq(const std::uint8_t* row, std::int32_t start, std::uint8_t level,
                        double* results, std::int32_t n, std::int32_t rowLen) noexcept;
OUTR5_API void TestJitter(std::uint8_t* firstOut, std::uint8_t* secondOut,
                          const std::uint8_t* source, std::int32_t start, std::uint8_t level,
                          double* results, std::int32_t n, double reference,
                          std::int32_t rowLen) noexcept;
OUTR5_API void TestAd(const std::uint8_t* row, std::int32_t start, std::int32_t zeroRow,
                      std::uint8_t level, double* results, std::int32_t n,
                      std::int32_t rowLen) noexcept;

// Smooths rows A1, A2 (and A3, A4 on the four- and eight-channel models) in place.
OUTR5_API void Filter(std::uint8_t* rowA1, std::uint8_t* rowA2, std::uint8_t* rowA3,
                      std::uint8_t* rowA4, std::int32_t n, std::uint8_t modelCode,
                      std::int32_t rowLen) noexcept;

// Logic search. `words` holds search::kWordCount words, `slotRecord` the data slot's record,
// `cursors` at least four elements. Logic row k of the slot lies k x rowLen after row 0.
OUTR5_API void SearchVdata1(const std::uint8_t* logicRow0, const std::uint8_t* logicRow1,
                            const std::int32_t* words, std::int8_t cursor, std::uint8_t direction,
                            const std::int32_t* slotRecord, std::int32_t* cursors,
                            std::int32_t recordLen, std::int32_t rowLen) noexcept;
OUTR5_API void SearchVdata(const std::uint8_t* logicRow0, const std::uint8_t* logicRow1,
                           const std::uint8_t* logicRow2, const std::uint8_t* logicRow3,
                           const std::int32_t* words, std::int8_t cursor, std::uint8_t direction,
                           const std::int32_t* slotRecord, std::int32_t* cursors,
                           std::int32_t recordLen, std::uint8_t memoryCode,
                           const std::uint8_t* laStatus, std::int32_t rowLen) noexcept;

// Captured-data block file: a headerless file of 13 blocks (17 on models 48..50) of blockSize
// bytes, block k holding row k of data slot 0. Both return 0 on success and -1 on any failure.
// vc_savedata reads block k at row0 + k x rowLen and never past bufferLen bytes from row0. It
// refuses, creating nothing, when row0 is null, the path is empty or longer than a path may be, blockSize
// is negative, rowLen is not positive, or the last block would end past bufferLen; a failed
// write leaves the previous file as it was.
OUTR5_API std::int32_t vc_savedata(std::uint8_t modelCode, const std::uint8_t* row0,
                                   std::int32_t blockSize, const char* path, std::int32_t rowLen,
                                   std::int64_t bufferLen) noexcept;
// vc_loaddata fills the destination row from one block only when the file holds that whole block
// and the block fits the row; otherwise the row is left as it was.
OUTR5_API std::int32_t vc_loaddata(std::uint8_t* row, std::int32_t blockSize, const char* path,
                                   std::int32_t block, std::int32_t rowLen) noexcept;

} // namespace outr5
