// Included (after every other header) by a kernel file of the AVX2 set: the
// functions defined from here to avx2_end.h are compiled for AVX2 and run
// only where the processor probe found it. No include guard: each file
// opens the region once.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
