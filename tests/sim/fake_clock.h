// A tick counter for tests that advances a set step on every read, so that busy waits end at
// once and always after the same number of reads.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace sim {

class FakeClock {
public:
    explicit FakeClock(uint32_t start = 0, uint32_t step = 1) : now_(start), step_(step) {
        platform::SetTickSource(&FakeClock::Read, this);
    }
    ~FakeClock() { platform::SetTickSource(nullptr, nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint32_t ms) { now_ += ms; }
    void SetStep(uint32_t step) { step_ = step; }
    uint32_t Now() const { return now_; }
    uint32_t Reads() const { return reads_; }

private:
    static uint32_t Read(void* self) {
        auto* clock = static_cast<FakeClock*>(self);
        uint32_t value = clock->now_;
        clock->now_ += clock->step_;
        ++clock->reads_;
        return value;
    }
    uint32_t now_;
    uint32_t step_;
    uint32_t reads_ = 0;
};

} // namespace sim
