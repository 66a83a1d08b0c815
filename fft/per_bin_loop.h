// The loops over every bin of a spectrum: one copy per instruction-set level, of which the loader
// picks the one the processor runs. The wide copy is AVX2 without FMA, and the library compiles
// without contraction, so every copy computes the same rows to the bit.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define FFT_PER_BIN_LOOP [[gnu::target_clones("avx2", "default")]]
#else
#define FFT_PER_BIN_LOOP
#endif
