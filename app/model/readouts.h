#pragma once
// Texts of the position, threshold, V-bar and time/div readouts: a value, a unit ladder with
// fixed bounds and a number picture per band. A magnitude at or above the ladder's last bound
// gives no text, and the target keeps the text it had.

#include <optional>
#include <string>

namespace model {

inline constexpr int kCentreRow = 128; // screen row of the zero line

// Voltage of screen row `pos` at `uvPerPixel`, prefixed "0" at or above the zero line and
// "-0" below it: "011.2mV", "-05.V", "-01200V".
std::optional<std::string> PosVoltText(int pos, double uvPerPixel);

// The same as a time, a row step being a tenth of the sample period: "0.pS", "-01.2nS".
std::optional<std::string> PosTimeText(int pos, double periodPs);

// Logic-threshold readout of a threshold value; the sign follows the threshold scroll bar's
// value. The expansion boards have their own centre and step.
std::optional<std::string> ThresholdText(int threshold, int barValue, bool expansion);

// Signed difference of the V1 and V2 bars (rows) as a voltage or, in clock-jitter mode, a time.
std::optional<std::string> VbarVoltText(double rows, double uvPerPixel);
std::optional<std::string> VbarTimeText(double rows, double periodPs);

// The trigger readout in trigger-delay mode: "-" and DelayScale / 2 + DelayBase + (the delay
// bar's maximum - the trigger-delay position), computed in double precision.
std::string TriggerDelayCaption(double delayScale, double delayBase, double delayMax,
                                double delayPosition);

struct TimeDivTexts {
    std::string label;  // number and unit, for the view's Label27
    std::string perDiv; // number, unit and "/div", for TimeDivText
};

// Time/div captions of a view; none at or above 9.999e17 ps per division.
std::optional<TimeDivTexts> TimeDivTextOf(double periodPs, double saPerDiv);

} // namespace model
