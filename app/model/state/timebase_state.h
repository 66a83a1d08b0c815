#pragma once
// The chosen sample rate and everything derived from it.

#include <cstdint>
#include <string>

namespace state {

struct TimebaseState {
    std::uint8_t Rate = 0;      // item of the normal-mode rate list
    std::uint8_t Rate1ch = 0;   // item of the one-channel rate list
    std::uint8_t RateIdx = 0;   // sample-clock index 0..41 of the chosen item
    std::uint8_t ClockCode = 0; // 0 real-time, 1 equivalent-time
    double PeriodPs = 0;        // sample period in picoseconds
    double SmpPeriod = 0;       // period in ns (index 0..18), us (19..32) or ms (33..41)
    double SmpRate = 0;         // rate in MHz (0..18), kHz (19..32) or Hz (33..41)
    std::string RateCaption;    // caption of the sample clock for the views' status line
    double TimeDiv = 0;         // ps per division of the view processed last; scratch elsewhere
};

} // namespace state
