#include "app/model/state/program_state.h"

#include <memory>

namespace state {

namespace {
// The records are large (trigger bit tables, track names); they live on the heap.
ProgramState& Instance() {
    static const std::unique_ptr<ProgramState> instance = std::make_unique<ProgramState>();
    return *instance;
}
} // namespace

ProgramState& Program() {
    return Instance();
}

// Rebuilt in place, so that references to the records stay valid across a reset.
void ResetProgram() {
    ProgramState* records = &Instance();
    std::destroy_at(records);
    std::construct_at(records);
}

} // namespace state
