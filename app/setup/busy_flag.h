#pragma once
// The set-up windows' handlers return at once while code holds the busy flag
// (app/model/busy_scope.h).

#include "app/model/state/program_state.h"

namespace setup {

inline bool Busy() {
    return state::Program().ui.BusyFlag == state::kBusy;
}

} // namespace setup
