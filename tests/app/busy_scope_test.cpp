// The busy guard: the flag while the scope runs and after it, on a normal end and on an
// exception, for each way of starting and ending.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"

namespace {

using model::BusyScope;

// Takes BusyScope through a table of entry values, ways to start and end, and hold values.
// RunScope builds the guard and checks the flag while it lives; the test sets the entry value
// beforehand and checks the flag again once RunScope has returned or thrown.
constexpr std::uint8_t kTrackLoading = 44; // another hold value a window may raise it to

struct Case {
    const char* name;
    std::uint8_t onEntry;
    BusyScope::End end;
    BusyScope::Start start;
    std::uint8_t holdValue;
    // The flag expected while the guard lives: the hold value when it is raised, the entry value
    // with Start::AsItIs.
    std::uint8_t inside;
    // LowerAtEnd gives 0 whatever was there, so 44 ends as 0, while Restore gives 44 back.
    std::uint8_t after;
};

// clang-format off
const Case kCases[] = {
    {"lowered from idle",           0,  BusyScope::LowerAtEnd, BusyScope::Start::Raised, state::kBusy, state::kBusy, 0},
    {"lowered though held before",  state::kBusy, BusyScope::LowerAtEnd, BusyScope::Start::Raised, state::kBusy, state::kBusy, 0},
    {"lowered from another value",  kTrackLoading, BusyScope::LowerAtEnd, BusyScope::Start::Raised, state::kBusy, state::kBusy, 0},
    {"hold value, lowered",         0,  BusyScope::LowerAtEnd, BusyScope::Start::Raised, kTrackLoading, kTrackLoading, 0},
    {"restored to idle",            0,  BusyScope::Restore, BusyScope::Start::Raised, state::kBusy, state::kBusy, 0},
    {"restored to held",            state::kBusy, BusyScope::Restore, BusyScope::Start::Raised, state::kBusy, state::kBusy, state::kBusy},
    {"restored to another value",   kTrackLoading, BusyScope::Restore, BusyScope::Start::Raised, state::kBusy, state::kBusy, kTrackLoading},
    {"not raised, restored",        kTrackLoading, BusyScope::Restore, BusyScope::Start::AsItIs, state::kBusy, kTrackLoading, kTrackLoading},
};
// clang-format on

void RunScope(const Case& c, bool throwInside) {
    // Optional, so that either constructor can be chosen in a branch while the guard still lives
    // to the end of the function.
    std::optional<BusyScope> busy;
    // Rows holding kBusy pass no value, which also checks the default. The other branch passes the
    // hold value and leaves c.start unused.
    if (c.holdValue == state::kBusy) {
        busy.emplace(c.end, c.start);
    } else {
        busy.emplace(c.end, c.holdValue);
    }
    EXPECT_EQ(state::Program().ui.BusyFlag, c.inside) << c.name;
    if (throwInside) {
        throw std::runtime_error(c.name);
    }
}

TEST(BusyScope, FlagInsideAndAfterEveryWayOut) {
    for (const Case& c : kCases) {
        for (const bool throwInside : {false, true}) {
            // Every run starts from a fresh state, so no flag carries over.
            state::ResetProgram();
            state::Program().ui.BusyFlag = c.onEntry;
            try {
                RunScope(c, throwInside);
            } catch (const std::runtime_error&) {
                EXPECT_TRUE(throwInside) << c.name;
            }
            EXPECT_EQ(state::Program().ui.BusyFlag, c.after) << c.name << " throw " << throwInside;
        }
    }
}

} // namespace
