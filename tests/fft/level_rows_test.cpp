// Screen rows of spectral lines: the vectorised loop over a whole spectrum against the same
// mapping taken one power at a time (the loop's scalar form), byte for byte, over powers from
// nothing to full scale at every gain type.
#include "fft/level_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace fft {
namespace {

// The largest power a frame can give: |X| never passes 128 sample steps times the window's sum,
// so the power never passes (2 x 128)^2.
constexpr float kFullScalePower = 256.0f * 256.0f;
// Steps through the bit patterns of the non-negative floats up to full scale, odd so that every
// low mantissa bit pattern is met.
constexpr std::uint32_t kPatternStep = 509;

std::vector<float> Powers() {
    std::vector<float> powers;
    const auto last = std::bit_cast<std::uint32_t>(kFullScalePower);
    for (std::uint32_t bits = 0; bits <= last; bits += kPatternStep) {
        powers.push_back(std::bit_cast<float>(bits));
    }
    // Both sides of every power of two, where the mantissa of the logarithm starts over.
    for (std::uint32_t exponent = 0; exponent <= (last >> 23); ++exponent) {
        const std::uint32_t bits = exponent << 23;
        for (const std::uint32_t near : {bits, bits + 1, bits + 2, bits - 1, bits - 2}) {
            if (near <= last) {
                powers.push_back(std::bit_cast<float>(near));
            }
        }
    }
    powers.push_back(kFullScalePower);
    return powers;
}

struct MapperCase {
    const char* name;
    Gain gain;
    std::uint8_t probe;
    std::uint8_t vdiv;
    std::uint8_t dbDiv;
    std::uint8_t offset;
};

class RowsOfAWholeSpectrum : public ::testing::TestWithParam<MapperCase> {};

TEST_P(RowsOfAWholeSpectrum, MatchTheRowsOfOnePowerAtATime) {
    const MapperCase& c = GetParam();
    const RowMapper mapper(c.gain, c.probe, c.vdiv, c.dbDiv, c.offset);
    const std::vector<float> powers = Powers();
    std::vector<std::uint8_t> rows(powers.size());
    mapper.Rows(powers, rows);
    for (std::size_t k = 0; k < powers.size(); ++k) {
        std::uint8_t one = 0;
        mapper.Rows(std::span(powers).subspan(k, 1), std::span(&one, 1));
        ASSERT_EQ(rows[k], one) << "power " << powers[k] << " (bits 0x" << std::hex
                                << std::bit_cast<std::uint32_t>(powers[k]) << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Gains, RowsOfAWholeSpectrum,
                         ::testing::Values(MapperCase{"Magnitude", Gain::Magnitude, 0, 3, 2, 50},
                                           MapperCase{"Logarithm", Gain::Logarithm, 0, 3, 2, 50},
                                           MapperCase{"Power5dB", Gain::PowerSpectrum, 0, 0, 0, 0},
                                           MapperCase{"Power50dBProbe1000", Gain::PowerSpectrum, 3,
                                                      8, 3, 200}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace fft
