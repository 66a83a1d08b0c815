// FFT0 on pure tones: peak bin and level, every window, the gain types, sweep mode and bounds.
#include "fft/api/fft0.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fft {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills the buffer before a call, so a byte that still holds it afterwards was not written.
constexpr std::uint8_t kSentinel = 0x77;
// The points argument is an index, not a count: both values fit 256 << index, 256 << 2 being 1024
// and 256 << 8 being 65536.
constexpr std::uint8_t kPoints1024 = 2;
constexpr std::uint8_t kPoints65536 = 8;
constexpr std::uint8_t kVdiv100mV = 3 + 1; // list index 3, handed over plus 1

// A record of `length` bytes holding a tone of `cycles` periods per `period` samples with a
// peak amplitude of `amplitude` rows around the centre line.
Bytes Tone(int length, double cycles, int period, double amplitude) {
    // Rows count downward, hence the minus sign: a positive half wave gives bytes below 128. The
    // amplitude must stay at 127 or less, or 128 + amplitude no longer fits a byte and wraps. With
    // `period` equal to the transform's points, a whole number of cycles falls exactly on the
    // transform bin of that number.
    Bytes row(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double phase = 2 * std::numbers::pi * cycles * i / period;
        row[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::lround(128 - amplitude * std::sin(phase)));
    }
    return row;
}

// The defaults form a call that FFT0 accepts, so a test changes just the fields it is about.
struct Settings {
    std::int32_t recordLength = 16384;
    std::uint8_t depthIndex = 1;
    std::uint8_t probe = 0;
    std::uint8_t vdivPlusOne = kVdiv100mV;
    std::uint8_t sweep = 0;
    std::uint8_t points = kPoints1024;
    Window window = Window::Hanning;
    std::uint8_t dbDiv = 2;
    Gain gain = Gain::Magnitude;
    std::uint8_t offset = 50;
};

// Passes the settings in FFT0's argument order and returns its result: 0 when the spectrum was
// drawn, -1 when an argument was refused. Both offset bytes get the same value.
std::int32_t Compute(const Bytes& samples, Bytes& buffer, const Settings& s) {
    const std::uint8_t offset[2] = {s.offset, s.offset};
    return FFT0(samples.data(), buffer.data(), s.recordLength, s.depthIndex, s.probe, s.vdivPlusOne,
                s.sweep, s.points, static_cast<std::uint8_t>(s.window), s.dbDiv,
                static_cast<std::uint8_t>(s.gain), offset);
}

Bytes FreshBuffer() {
    return Bytes(static_cast<std::size_t>(kBufferSize), kSentinel);
}

// Record 16384 (FftLen 16384) over 1024 points: transform bin k shows at display bin 32 k.
constexpr int kToneBin = 64;
// Twice FftLen over the points: 2 x 16384 / 1024 = 32. The tone at transform bin 64 is therefore
// centred on display bin 2048.
constexpr int kDisplayPerBin = 32;
constexpr int kPeakDisplayBin = kToneBin * kDisplayPerBin;

class EveryWindow : public ::testing::TestWithParam<Window> {};

// The tone sits exactly on a bin, so whatever the window, its level must come out as the 90 rows
// it was made with. That holds only if each window's own gain is divided out.
TEST_P(EveryWindow, PureToneShowsAtItsBinWithItsAmplitude) {
    const Bytes samples = Tone(16384, kToneBin, 1024, 90);
    Bytes buffer = FreshBuffer();
    Settings s;
    s.window = GetParam();
    ASSERT_EQ(Compute(samples, buffer, s), 0);
    const auto begin = buffer.begin();
    // The highest line has the smallest byte, so the peak is a minimum. The range covers display
    // bins 0 to FftLen, both included.
    const auto peak = std::min_element(begin, begin + 16385);
    // Transform bin 64 fills display bins 2032 to 2063 with one value, and min_element returns the
    // first of equals. The peak can thus be found 16 places before the centre, which is just the
    // tolerance.
    EXPECT_NEAR(peak - begin, kPeakDisplayBin, kDisplayPerBin / 2);
    // Magnitude: the zero line is row 228 and one row is one sample step.
    EXPECT_NEAR(buffer[kPeakDisplayBin], 228 - 90, 1);
    // Ten transform bins away the tone has left no visible trace.
    for (int b = 0; b <= 16384; ++b) {
        // The distance leaves room for the wider main lobes some windows have; the limit of 226
        // allows two rows above the zero line at 228.
        if (std::abs(b - kPeakDisplayBin) >= 10 * kDisplayPerBin) {
            ASSERT_GE(buffer[static_cast<std::size_t>(b)], 226) << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow,
                         ::testing::Values(Window::Triangular, Window::Hanning, Window::Hamming,
                                           Window::Blackman, Window::Rectangular, Window::Welch,
                                           Window::Parzen));

// Half a cycle extra puts the tone midway between bins 64 and 65, where a rectangular window leaks
// most. At bin 84, 19.5 bins off, about 120 / (pi x 19.5), or 2 rows, remain, so its byte is
// smaller than the Hanning one, which must be back on the zero line.
TEST(Fft0, WindowsTameTheLeakageOfAToneBetweenBins) {
    const Bytes samples = Tone(16384, kToneBin + 0.5, 1024, 120);
    Settings s;
    Bytes rectangular = FreshBuffer();
    s.window = Window::Rectangular;
    ASSERT_EQ(Compute(samples, rectangular, s), 0);
    Bytes hanning = FreshBuffer();
    s.window = Window::Hanning;
    ASSERT_EQ(Compute(samples, hanning, s), 0);
    const int farBin = (kToneBin + 20) * kDisplayPerBin;
    EXPECT_LT(rectangular[farBin], hanning[farBin]);
    EXPECT_EQ(hanning[farBin], 228);
}

// Settings that bear on the level, and the row where the tone's peak must be drawn.
struct GainCase {
    const char* name;
    Gain gain;
    std::uint8_t probe;
    std::uint8_t dbDiv;
    std::uint8_t offset;
    int row;
};

class GainTypes : public ::testing::TestWithParam<GainCase> {};

// A 90-row tone at 100 mV/div (4 mV per row): 360 mV peak, 48.02 dBmV RMS.
TEST_P(GainTypes, ToneLevelLandsOnTheRowItsCursorReadsBack) {
    const GainCase& c = GetParam();
    const Bytes samples = Tone(16384, kToneBin, 1024, 90);
    Bytes buffer = FreshBuffer();
    Settings s;
    s.gain = c.gain;
    s.probe = c.probe;
    s.dbDiv = c.dbDiv;
    s.offset = c.offset;
    ASSERT_EQ(Compute(samples, buffer, s), 0);
    EXPECT_NEAR(buffer[kPeakDisplayBin], c.row, 1);
}

// Power rows worked out with 25 rows to a division and the tone at about 48 dBmV: at 20 dB per
// division a row is 0.8 dB, so 50 + 28 - 60 = 18; at 50 dB a row is 2 dB, so 78 - 24 = 54. Probe 1
// adds 20 dB, ten rows higher: 44. Offset 100 moves the trace down 50 rows: 104. The last case
// would land above the screen and is held at row 0.
INSTANTIATE_TEST_SUITE_P(
    Gains, GainTypes,
    ::testing::Values(GainCase{"Magnitude", Gain::Magnitude, 0, 2, 50, 138},
                      // 403 - 50 log10(200000 x 90)
                      GainCase{"Logarithm", Gain::Logarithm, 0, 2, 50, 40},
                      // offset + 28 - dBmV / (dB per row)
                      GainCase{"Power20dB", Gain::PowerSpectrum, 0, 2, 50, 18},
                      GainCase{"Power50dB", Gain::PowerSpectrum, 0, 3, 50, 54},
                      GainCase{"Power50dBProbe10", Gain::PowerSpectrum, 1, 3, 50, 44},
                      GainCase{"Power50dBOffset100", Gain::PowerSpectrum, 0, 3, 100, 104},
                      GainCase{"PowerClampedAtTop", Gain::PowerSpectrum, 2, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// Both calls must share one buffer, since the peaks are carried from call to call in its peak
// record.
TEST(Fft0, SweepKeepsThePeakOfEveryCall) {
    Bytes buffer = FreshBuffer();
    // The merge keeps the smaller byte, so the record has to start at 255, the lowest line. Left
    // at the sentinel, 119, it would beat both tones' peaks at 128 and 178.
    std::fill(buffer.begin() + kPeakRecordOffset,
              buffer.begin() + kPeakRecordOffset + kPeakRecordSize, 255);
    Settings s;
    s.sweep = 1;
    ASSERT_EQ(Compute(Tone(16384, 40, 1024, 100), buffer, s), 0);
    ASSERT_EQ(Compute(Tone(16384, 200, 1024, 50), buffer, s), 0);
    const int first = 40 * kDisplayPerBin;
    const int second = 200 * kDisplayPerBin;
    EXPECT_NEAR(buffer[first], 128, 1); // kept from the first call
    EXPECT_NEAR(buffer[second], 178, 1);
    EXPECT_EQ(buffer[kPeakRecordOffset + first], buffer[first]);
    EXPECT_EQ(buffer[kPeakRecordOffset + second], buffer[second]);
    // The peak record is never above what was drawn, and ends with the display bins.
    for (int b = 0; b <= 16384; ++b) {
        ASSERT_EQ(buffer[static_cast<std::size_t>(kPeakRecordOffset + b)],
                  buffer[static_cast<std::size_t>(b)]);
    }
    // Display bins end at 16384, so the next byte of the record keeps its starting value.
    EXPECT_EQ(buffer[kPeakRecordOffset + 16385], 255);
}

// With sweep 0 no byte from the peak record to the end of the buffer may change.
TEST(Fft0, NormalModeLeavesThePeakRecord) {
    Bytes buffer = FreshBuffer();
    ASSERT_EQ(Compute(Tone(16384, 40, 1024, 100), buffer, Settings{}), 0);
    EXPECT_EQ(std::count(buffer.begin() + kPeakRecordOffset, buffer.end(), kSentinel),
              kBufferSize - kPeakRecordOffset);
    EXPECT_EQ(buffer[16385], kSentinel); // bins 0 .. FftLen only
}

TEST(Fft0, PointsAreCutToTheRecord) {
    // 65536 points on a 1024-sample record: only the record is read (the row ends there).
    const Bytes samples = Tone(1024, 10, 1024, 100);
    // Both lengths must lead to the same 1024-sample transform. 0 is a valid request here, unlike
    // the other lengths below 256, such as the 255 refused further down.
    for (const std::int32_t recordLength : {1024, 0}) { // 0: the depth code's shortest record
        Bytes buffer = FreshBuffer();
        Settings s;
        s.recordLength = recordLength;
        s.depthIndex = 0;
        s.points = kPoints65536;
        ASSERT_EQ(Compute(samples, buffer, s), 0);
        // FftLen 1024 over 1024 points: display bin b is transform bin b / 2.
        const auto peak = std::min_element(buffer.begin(), buffer.begin() + 1025);
        // Transform bin 10 is the nearest one for display bins 19 and 20, and min_element returns
        // the first.
        EXPECT_EQ(peak - buffer.begin(), 19);
        EXPECT_NEAR(*peak, 128, 1);
        EXPECT_EQ(buffer[1025], kSentinel);
    }
}

// FftLen + 1 bins would be 131073 here, one more than fits before the peak record, so the last one
// must be dropped rather than written over the record's first byte.
TEST(Fft0, DisplayStopsBeforeThePeakRecordAtTheLongestRecords) {
    const Bytes samples = Tone(262144, 1000, 65536, 100);
    Bytes buffer = FreshBuffer();
    Settings s;
    s.recordLength = 0; // depth code 9: at least 262144 samples
    s.depthIndex = 3;
    s.points = kPoints65536;
    ASSERT_EQ(Compute(samples, buffer, s), 0);
    EXPECT_NEAR(buffer[1000 * 4], 128, 1); // FftLen 131072: four display bins per bin
    EXPECT_NE(buffer[kSpectrumSize - 1], kSentinel);
    EXPECT_EQ(buffer[kPeakRecordOffset], kSentinel);
}

// Runs one setting, then every points index with another window, then the first setting again. The
// two results must be identical byte for byte, so nothing kept between calls for one size or
// window may leak into another.
TEST(Fft0, PlansOfOtherSizesDoNotDisturbEachOther) {
    const Bytes samples = Tone(65536, 300, 65536, 70);
    Settings s;
    s.recordLength = 65536;
    Bytes first = FreshBuffer();
    ASSERT_EQ(Compute(samples, first, s), 0);
    for (std::uint8_t points = 0; points < kPointsIndexCount; ++points) {
        Bytes other = FreshBuffer();
        Settings t = s;
        t.points = points;
        t.window = Window::Blackman;
        ASSERT_EQ(Compute(samples, other, t), 0);
    }
    Bytes again = FreshBuffer();
    ASSERT_EQ(Compute(samples, again, s), 0);
    EXPECT_EQ(first, again);
}

// A named change that makes one field of valid settings unacceptable. A plain function pointer is
// enough because the lambdas capture nothing.
struct BadArgument {
    const char* name;
    void (*spoil)(Settings&);
};

class BadArguments : public ::testing::TestWithParam<BadArgument> {};

// Everything but the spoiled field is valid, so the refusal can come only from that field.
// Comparing the whole buffer shows that the arguments are checked before anything is written.
TEST_P(BadArguments, RefusedWithTheBufferUntouched) {
    const Bytes samples = Tone(16384, 10, 1024, 50);
    Bytes buffer = FreshBuffer();
    Settings s;
    GetParam().spoil(s);
    EXPECT_EQ(Compute(samples, buffer, s), -1);
    EXPECT_EQ(buffer, FreshBuffer());
}

// The values sit at the edges of what is accepted: the volts index is refused at 0 and at 10, and
// a record of 255 is one sample short of the smallest frame, 256.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArguments,
    ::testing::Values(BadArgument{"Depth", [](Settings& s) { s.depthIndex = 4; }},
                      BadArgument{"Probe", [](Settings& s) { s.probe = 4; }},
                      BadArgument{"VdivZero", [](Settings& s) { s.vdivPlusOne = 0; }},
                      BadArgument{"VdivTen", [](Settings& s) { s.vdivPlusOne = 10; }},
                      BadArgument{"Sweep", [](Settings& s) { s.sweep = 2; }},
                      BadArgument{"Points", [](Settings& s) { s.points = 9; }},
                      BadArgument{"Window", [](Settings& s) { s.window = Window{7}; }},
                      BadArgument{"DbDiv", [](Settings& s) { s.dbDiv = 4; }},
                      BadArgument{"Gain", [](Settings& s) { s.gain = Gain{3}; }},
                      BadArgument{"ShortRecord", [](Settings& s) { s.recordLength = 255; }}),
    [](const auto& info) { return info.param.name; });

// Calls FFT0 directly because Compute cannot pass a null address. Each call has one null among
// otherwise valid arguments, and the final comparison covers both calls that were given the
// buffer.
TEST(Fft0, NullAddressesAreRefused) {
    const Bytes samples = Tone(16384, 10, 1024, 50);
    Bytes buffer = FreshBuffer();
    const std::uint8_t offset[2] = {50, 50};
    EXPECT_EQ(FFT0(nullptr, buffer.data(), 16384, 1, 0, 4, 0, 2, 1, 2, 0, offset), -1);
    EXPECT_EQ(FFT0(samples.data(), nullptr, 16384, 1, 0, 4, 0, 2, 1, 2, 0, offset), -1);
    EXPECT_EQ(FFT0(samples.data(), buffer.data(), 16384, 1, 0, 4, 0, 2, 1, 2, 0, nullptr), -1);
    EXPECT_EQ(buffer, FreshBuffer());
}

} // namespace
} // namespace fft
