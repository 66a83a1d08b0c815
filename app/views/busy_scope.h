#pragma once
// The busy flag of a routine that sets controls itself: raised to 33 for the routine's span
// and 0 on every way out of it, whatever it held before (the flag is no counter).

#include "app/model/state/program_state.h"

namespace views {

class BusyScope {
  public:
    BusyScope() { state::Program().ui.BusyFlag = state::kBusy; }
    ~BusyScope() { state::Program().ui.BusyFlag = 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace views
