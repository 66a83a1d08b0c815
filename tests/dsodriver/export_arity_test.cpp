// The exported entry points keep the argument counts their callers rely on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "dsodriver/api/dsow3.h"

namespace {

// Pins the shape of the library's interface in two stages. While compiling, Arity counts the
// parameters in an export's declared type and the static_asserts compare that count with a fixed
// number. At run time, ObjectHolding asks the dynamic loader which loaded file contains a
// function's address, and the first test expects the shared library for every address in its list.
// The second test ties the sizes of the two caller-owned records to the element positions named in
// the header. No export is called and no board is attached.
template <class F> struct Arity;
// Since C++17 noexcept is part of a function's type, so this matches noexcept functions only. An
// export declared without it would select the undefined primary template and stop the build, even
// with the right number of parameters.
template <class R, class... A> struct Arity<R(A...) noexcept> {
    static constexpr std::size_t value = sizeof...(A);
};

using namespace dsow3;

// decltype does not evaluate its operand, so these lines check declarations alone and would pass
// without a definition; the address list below covers that side.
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

// The file name of the loaded object that holds `address`.
std::string ObjectHolding(const void* address) {
    // dladdr returns 0 when no loaded object contains the address. The empty string returned then
    // cannot equal the library's name, so a failed lookup fails the test.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    // The directory is dropped so that the comparison does not depend on where the library was
    // loaded from.
    return std::filesystem::path(info.dli_fname).filename().string();
}

TEST(ExportArity, EveryExportIsDefinedInTheLibrary) {
    // Taking each address makes the link fail for an export the library does not define; each
    // one must then resolve into the shared library, not into a copy linked into the program.
    const std::vector<const void*> exports{
        reinterpret_cast<const void*>(&FindHardware1),
        reinterpret_cast<const void*>(&FindHardware),
        reinterpret_cast<const void*>(&changeto8la),
        reinterpret_cast<const void*>(&addr_init),
        reinterpret_cast<const void*>(&port_init),
        reinterpret_cast<const void*>(&capture1),
        reinterpret_cast<const void*>(&capture),
        reinterpret_cast<const void*>(&SetAllchange_stat),
        reinterpret_cast<const void*>(&GetTrigStat1_W3),
        reinterpret_cast<const void*>(&GetTrigStat),
        reinterpret_cast<const void*>(&EndCapture11),
        reinterpret_cast<const void*>(&softwareget),
        reinterpret_cast<const void*>(&ForceTrigger1),
        reinterpret_cast<const void*>(&ForceTrigger),
        reinterpret_cast<const void*>(&SetForceTrigger),
        reinterpret_cast<const void*>(&forcecomplete1),
        reinterpret_cast<const void*>(&PowerOff1),
        reinterpret_cast<const void*>(&PowerOff),
        reinterpret_cast<const void*>(&SetAllchange_statOR),
        reinterpret_cast<const void*>(&HardwareNeedsConfiguring),
        reinterpret_cast<const void*>(&DsoDetect),
        reinterpret_cast<const void*>(&EndCaptureRepetive),
        reinterpret_cast<const void*>(&SelectDso),
        reinterpret_cast<const void*>(&PrtDetect),
        reinterpret_cast<const void*>(&offset_cal4),
        reinterpret_cast<const void*>(&chip_stat),
        reinterpret_cast<const void*>(&cal_dac),
        reinterpret_cast<const void*>(&calc_timer_2),
        reinterpret_cast<const void*>(&cal_time),
        reinterpret_cast<const void*>(&AdcABTest),
        reinterpret_cast<const void*>(&AdcCDTest),
        reinterpret_cast<const void*>(&TrigMemTest),
        reinterpret_cast<const void*>(&TrigMemTest2),
        reinterpret_cast<const void*>(&MemTest),
        reinterpret_cast<const void*>(&TrigCntTest),
        reinterpret_cast<const void*>(&TimerTest),
        reinterpret_cast<const void*>(&set_relay),
        reinterpret_cast<const void*>(&set_off_v),
        reinterpret_cast<const void*>(&set_p2_out),
        reinterpret_cast<const void*>(&get_time_count2),
        reinterpret_cast<const void*>(&StopDso),
        reinterpret_cast<const void*>(&SetDSOMuxMode),
        reinterpret_cast<const void*>(&CheckTriggerMode),
    };
    // The number in a failure message is the zero-based position in the list above: export 3 is
    // addr_init.
    for (std::size_t k = 0; k < exports.size(); ++k)
        EXPECT_EQ(ObjectHolding(exports[k]), "libdsoW3dll.so") << "export " << k;
}

TEST(ExportArity, RecordSizesHoldEveryNamedElement) {
    // Strictly greater, because the constant is an index: an array of N elements ends at index N -
    // 1.
    EXPECT_GT(sizeof(DsoState) / sizeof(int32_t), state::kHardwareVersion);
    EXPECT_GT(sizeof(DsoState) / sizeof(int32_t), state::kCrossings + state::kCrossingCapacity);
    // Exact equality makes the 16 correction tables the end of the record, so a field added after
    // them fails here.
    EXPECT_EQ(sizeof(DsoShadow), shadow::kCorrectionTables + 16 * shadow::kCorrectionTableSize);
}

} // namespace
