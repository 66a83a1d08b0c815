// The exported entry points keep the argument counts their callers rely on.
#include <gtest/gtest.h>

#include <cstddef>

#include "dsodriver/api/dsow3.h"

namespace {

template <class F> struct Arity;
template <class R, class... A> struct Arity<R(A...) noexcept> {
    static constexpr std::size_t value = sizeof...(A);
};

using namespace dsow3;

static_assert(Arity<decltype(FindHardware1)>::value == 4);
static_assert(Arity<decltype(FindHardware)>::value == 13);
static_assert(Arity<decltype(changeto8la)>::value == 3);
static_assert(Arity<decltype(capture1)>::value == 40);
static_assert(Arity<decltype(capture)>::value == 73);
static_assert(Arity<decltype(SetAllchange_stat)>::value == 3);
static_assert(Arity<decltype(GetTrigStat1_W3)>::value == 49);
static_assert(Arity<decltype(GetTrigStat)>::value == 54);
static_assert(Arity<decltype(EndCapture11)>::value == 39);
static_assert(Arity<decltype(softwareget)>::value == 12);
static_assert(Arity<decltype(ForceTrigger1)>::value == 2);
static_assert(Arity<decltype(ForceTrigger)>::value == 2);
static_assert(Arity<decltype(SetForceTrigger)>::value == 24);
static_assert(Arity<decltype(forcecomplete1)>::value == 2);
static_assert(Arity<decltype(PowerOff1)>::value == 2);
static_assert(Arity<decltype(PowerOff)>::value == 2);
static_assert(Arity<decltype(SetAllchange_statOR)>::value == 3);
static_assert(Arity<decltype(HardwareNeedsConfiguring)>::value == 2);
static_assert(Arity<decltype(DsoDetect)>::value == 3);
static_assert(Arity<decltype(EndCaptureRepetive)>::value == 62);
static_assert(Arity<decltype(SelectDso)>::value == 35);

TEST(ExportArity, RecordSizesHoldEveryNamedElement) {
    EXPECT_GT(sizeof(DsoState) / sizeof(int32_t), state::kHardwareVersion);
    EXPECT_GT(sizeof(DsoState) / sizeof(int32_t), state::kCrossings + state::kCrossingCapacity);
    EXPECT_EQ(sizeof(DsoShadow), shadow::kCorrectionTables + 16 * shadow::kCorrectionTableSize);
}

} // namespace
