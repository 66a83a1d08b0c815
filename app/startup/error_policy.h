#pragma once
// Start-up's error policy: from the start directory on, a step that fails is abandoned and
// start-up goes on with the next one; nothing is reported. The program's own failures are
// refused values (a scroll bar refusing a value outside its range returns false and is left
// as it was), windows that do not exist (checked before use) and failed allocations, which
// throw; SkipOnFailure contains the latter so that no exception crosses a window handler.

#include <exception>

namespace startup {

template <class Step> void SkipOnFailure(Step&& step) noexcept {
    try {
        step();
    } catch (const std::exception&) {
        // The step keeps whatever it set before it failed; the next one runs.
    }
}

} // namespace startup
