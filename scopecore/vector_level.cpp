/*
 * Detects the processor's widest level, lowers it to the environment's cap if one is named, and
 * keeps the result in a function-local static. Later changes to the variable therefore have no
 * effect.
 */
#include "scopecore/vector_level.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace scopecore {

namespace {

struct NamedLevel {
    std::string_view name;
    VectorLevel level;
};

constexpr NamedLevel kLevelNames[] = {{"portable", VectorLevel::kPortable},
                                      {"avx2", VectorLevel::kAvx2},
                                      {"avx512", VectorLevel::kAvx512},
                                      {"vbmi", VectorLevel::kAvx512Vbmi}};

VectorLevel ProcessorLevel() {
#if defined(__x86_64__)
    // Both F and BW are required; a processor with F alone falls through to the AVX2 test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return __builtin_cpu_supports("avx512vbmi") ? VectorLevel::kAvx512Vbmi
                                                    : VectorLevel::kAvx512;
    if (__builtin_cpu_supports("avx2"))
        return VectorLevel::kAvx2;
#endif
    return VectorLevel::kPortable;
}

VectorLevel CappedLevel() {
    const VectorLevel processor = ProcessorLevel();
    const char* cap = std::getenv(kVectorLevelVariable);
    if (cap == nullptr)
        return processor;
    // The match is on exact text, case included. The minimum relies on the enum's ascending order:
    // "avx512" on an AVX2 processor still gives kAvx2.
    for (const NamedLevel& named : kLevelNames)
        if (named.name == cap)
            return std::min(processor, named.level);
    return processor;
}

} // namespace

VectorLevel UsableVectorLevel() {
    static const VectorLevel level = CappedLevel();
    return level;
}

} // namespace scopecore
