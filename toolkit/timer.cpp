/*
 * Drives a QTimer through one restart routine, used when the interval is set or the enabled state
 * changes, and notes the tick count at each start so that the time left can be computed from it.
 */
#include "toolkit/timer.h"

#include <algorithm>

#include "platform/clock.h"

namespace tk {

Timer::Timer() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        armedAt_ = platform::GetTickCount(); // the next countdown starts with this tick
        Tick();
    });
}

void Timer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) {
        armedAt_ = platform::GetTickCount();
        timer_.start(interval_);
    }
}

int Timer::RemainingTime() const {
    if (!timer_.isActive())
        return -1;
    // Unsigned subtraction keeps the difference right when the tick counter wraps to 0.
    const int32_t elapsed = static_cast<int32_t>(platform::GetTickCount() - armedAt_);
    return static_cast<int>(std::clamp<int64_t>(int64_t{interval_} - elapsed, 0, interval_));
}

void Timer::SetInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Restart();
}

} // namespace tk
