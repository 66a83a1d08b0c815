#pragma once
// Frequency texts of a period measured in samples, with units that suit the sample clock.

#include <cstdint>
#include <optional>
#include <string>

namespace model {

struct FreqReadout {
    std::string text;
    double shown; // the number written in the text (the frequency in the text's unit)
};

// Frequency of a period of `samples` at sample-clock index `rateIdx` with the sample period
// `smpPeriod` (in its band's unit), multiplied by `factor`, written with `picture`. None outside
// the three unit ranges of the clock's band, for an index above 100, and for a period that
// gives no finite positive frequency.
std::optional<FreqReadout> FreqText(double samples, int rateIdx, double smpPeriod, double factor,
                                    std::string_view picture);

// The counter's correction factor of a ppm index 0..10 (+50 .. -50 ppm); 0 for any other index.
double PpmFactorOf(int ppmIdx);

// The readouts on the program's time base. FormatFreq replaces `samples` by the number shown
// (left unchanged with an empty text); FormatFreqCal applies the counter's ppm correction and a
// finer picture and leaves `samples` unchanged.
std::string FormatFreq(double& samples);
std::string FormatFreqCal(double& samples);

} // namespace model
