#pragma once
// The busy flag held for a scope. While it is raised, the controls' handlers know that code,
// not the user, changes their controls. The guard raises the flag on entry (to `kBusy`, or to
// another hold value a window reads; or not at all, for a handler that raises it midway) and
// on every way out, returns and exceptions alike, ends it as named where the guard is made:
// - `LowerAtEnd`: the flag is 0 afterwards, whatever it held before. The flag is no counter,
//   so a nested routine that ends this way ends its caller's busy state too, as the routines
//   that raise it are written to do.
// - `Restore`: the flag gets back the value it held on entry, for handlers that may run nested
//   inside a routine that holds it.
// Either way no user input is dropped after the scope ends.

#include <cstdint>

#include "app/model/state/program_state.h"

namespace model {

class BusyScope {
  public:
    enum End { LowerAtEnd, Restore };
    enum class Start { Raised, AsItIs };

    explicit BusyScope(End end, Start start = Start::Raised)
        : BusyScope(end, start, state::kBusy) {}
    // Raised to `holdValue` instead of `kBusy`.
    BusyScope(End end, std::uint8_t holdValue) : BusyScope(end, Start::Raised, holdValue) {}
    ~BusyScope() { flag_ = end_ == Restore ? saved_ : 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    BusyScope(End end, Start start, std::uint8_t holdValue)
        : flag_(state::Program().ui.BusyFlag), saved_(flag_), end_(end) {
        if (start == Start::Raised) {
            flag_ = holdValue;
        }
    }

    std::uint8_t& flag_;
    std::uint8_t saved_;
    End end_;
};

} // namespace model
