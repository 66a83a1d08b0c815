// Screen rows of spectral lines. A line is drawn at the row whose level cursor reads its level,
// so the rows are the FFT window's level readouts turned round.
#pragma once

#include "fft/api/fft0.h"

#include <cstdint>
#include <span>

namespace fft {

class RowMapper {
  public:
    // probeIndex 0..3, vdivIndex 0..8, dbDivIndex 0..3 (checked by the caller).
    RowMapper(Gain gain, std::uint8_t probeIndex, std::uint8_t vdivIndex, std::uint8_t dbDivIndex,
              std::uint8_t offset);

    // rows[k] := the row (0 top .. 255 bottom, nearest) of a line whose squared peak amplitude
    // in sample steps is powers[k].
    void Rows(std::span<const float> powers, std::span<std::uint8_t> rows) const;

  private:
    bool linear_; // magnitude: row = zero - amplitude; else row = zero - perLog2 x log2(power)
    float zero_;
    float perLog2_;
};

} // namespace fft
