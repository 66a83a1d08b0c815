// Bounded reads from a row of sample bytes and the fast reductions over runs of them that the
// decimating zoom steps spend their time in.
#pragma once

#include <algorithm>
#include <cstdint>

namespace outr5 {

// A row of `length` sample bytes. Reads never leave [0, length): an index before the row's
// start reads the first sample, and callers stop before `length`.
class SampleRow {
  public:
    SampleRow(const uint8_t* row, int64_t length)
        : row_(row), length_(row == nullptr ? 0 : std::max<int64_t>(length, 0)) {}

    int64_t length() const { return length_; }
    // Whether sample i can be read (every index before the end can; see above).
    bool Has(int64_t i) const { return i < length_; }
    uint8_t At(int64_t i) const { return row_[std::max<int64_t>(i, 0)]; }
    const uint8_t* data() const { return row_; }

  private:
    const uint8_t* row_;
    int64_t length_;
};

struct ByteRange {
    uint8_t min;
    uint8_t max;
};

struct ByteBits {
    uint8_t allOnes; // AND of the bytes: the bits set in every byte
    uint8_t anyOne;  // OR of the bytes: the bits set in some byte
};

// The smallest and largest of the samples first .. first + count - 1 of `row` (count >= 1, the
// last index below the row's length).
ByteRange ScanRange(const SampleRow& row, int64_t first, int64_t count);
// The AND and OR of the same samples.
ByteBits ScanBits(const SampleRow& row, int64_t first, int64_t count);

} // namespace outr5
