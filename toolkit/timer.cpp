#include "toolkit/timer.h"

namespace tk {

Timer::Timer() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
}

void Timer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
    }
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
