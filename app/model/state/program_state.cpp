#include "app/model/state/program_state.h"

#include <memory>

namespace state {

namespace {
// The records are large (trigger bit tables, track names); they live on the heap.
std::unique_ptr<ProgramState>& Instance() {
    static std::unique_ptr<ProgramState> instance = std::make_unique<ProgramState>();
    return instance;
}
} // namespace

ProgramState& Program() {
    return *Instance();
}

void ResetProgram() {
    Instance() = std::make_unique<ProgramState>();
}

} // namespace state
