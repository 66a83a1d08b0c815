// The attribute of the few loops that dominate a read-back or a smoothing pass: GCC vectorizes
// them at any optimisation level and, on x86-64, builds one copy per instruction-set level that
// the loader picks from at start. Other compilers and architectures get the plain loop.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define DSO_HOT_LOOP                                                                               \
    [[gnu::optimize("tree-vectorize"), gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#elif defined(__GNUC__) && !defined(__clang__)
#define DSO_HOT_LOOP [[gnu::optimize("tree-vectorize")]]
#else
#define DSO_HOT_LOOP
#endif
