#pragma once
// The busy flag held for a scope: raised on entry (unless told not to), given back its earlier
// value on every way out (returns and exceptions alike), so a handler that raises it, at its start
// or midway, never leaves user input ignored after it ends.

#include <cstdint>

#include "app/model/state/program_state.h"

namespace setup {

class BusyScope {
  public:
    enum class Start { Raised, AsItIs };
    explicit BusyScope(Start start = Start::Raised)
        : flag_(state::Program().ui.BusyFlag), saved_(flag_) {
        if (start == Start::Raised) {
            flag_ = state::kBusy;
        }
    }
    ~BusyScope() { flag_ = saved_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    std::uint8_t& flag_;
    std::uint8_t saved_;
};

inline bool Busy() {
    return state::Program().ui.BusyFlag == state::kBusy;
}

} // namespace setup
