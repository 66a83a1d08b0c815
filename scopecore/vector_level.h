// The widest instruction set the vector forms of the read-back and its smoothing may use: the
// processor's, unless the environment variable DSO_VECTOR_LEVEL caps it, so that tests and
// benchmarks run the narrower forms on a wider processor. Read once, at the first call.
#pragma once

namespace scopecore {

// Each level includes the ones before it.
enum class VectorLevel { kPortable, kAvx2, kAvx512, kAvx512Vbmi };

// Its values: "portable", "avx2", "avx512" (F and BW) and "vbmi" (AVX-512 VBMI). A level above
// the processor's, or any other value, leaves the processor's level.
inline constexpr const char* kVectorLevelVariable = "DSO_VECTOR_LEVEL";

// The processor's level, capped by the environment.
VectorLevel UsableVectorLevel();

inline bool VectorLevelUsable(VectorLevel level) {
    return UsableVectorLevel() >= level;
}

} // namespace scopecore
