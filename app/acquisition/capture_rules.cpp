#include "app/acquisition/capture_rules.h"

#include <array>

namespace acquisition {

namespace {

struct WaitStep {
    std::uint8_t fromRateIdx;
    int intervalMs; // the trigger wait before a forced trigger
    int pollMs;     // between two paced polls
};
// Slower rates fill the memory later, so the trigger wait before a forced trigger and the time
// between polls grow with the sample-clock index. Ordered by index, the last matching row
// counts.
constexpr std::array<WaitStep, 3> kWaitSteps{{{0, 50, 10}, {14, 400, 20}, {23, 800, 40}}};

const WaitStep& WaitStepFor(std::uint8_t rateIdx) {
    const WaitStep* found = &kWaitSteps[0];
    for (const WaitStep& step : kWaitSteps) {
        if (rateIdx >= step.fromRateIdx) {
            found = &step;
        }
    }
    return *found;
}

constexpr std::uint8_t kLaBoardTriggers = 1;
constexpr std::uint8_t kDsoBoardTriggers = 0;
constexpr std::size_t kCaptionKept = 15; // the length of "timing view  0 "

} // namespace

int TriggerWaitInterval(std::uint8_t rateIdx) {
    return WaitStepFor(rateIdx).intervalMs;
}

int PollInterval(std::uint8_t rateIdx) {
    return WaitStepFor(rateIdx).pollMs;
}

bool ForceBeforeWaitingPoll(const ForceInputs& in) {
    if (in.capture == kModeAuto && in.triggerTimeout == 1) {
        return true;
    }
    const bool noLaneCondition = in.trigLanesAllX == 1;
    if (in.laJ313mode == 1 && in.trigboardsource == kLaBoardTriggers && noLaneCondition) {
        return true;
    }
    // A trigger channel on the logic side of the oscilloscope board with nothing to wait for.
    const bool logicSide = in.analogCount == 2   ? in.trigCh >= 2
                           : in.analogCount == 4 ? in.trigCh >= 4
                                                 : false;
    return in.laJ313mode == 0 && in.trigboardsource == kDsoBoardTriggers && noLaneCondition &&
           logicSide;
}

std::int32_t CountAfterPass(std::int32_t count, bool settingsChanged, std::uint8_t clockCode,
                            std::uint8_t capture, std::uint8_t status) {
    if (!settingsChanged) {
        ++count;
    }
    if (capture == kModeSingle && (clockCode == 0 || status == kPollComplete)) {
        count = 0;
    }
    return count;
}

std::string SignedNumber(std::int32_t n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string StampedCaption(const std::string& caption, const std::string& date,
                           const std::string& time, std::int32_t tick) {
    return caption.substr(0, kCaptionKept) + "   time of last data=" + date + "  " + time + "  =" +
           SignedNumber(tick) + "ms";
}

} // namespace acquisition
