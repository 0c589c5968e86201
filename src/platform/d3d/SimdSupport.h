#pragma once

// The vector instruction headers the software device's loops use. SSE2 is
// the x86-64 baseline; the wider paths (KIT_WIDE_SIMD) are compiled for
// their instruction sets function by function and run only where the
// processor has them.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define KIT_WIDE_SIMD 1
#include <immintrin.h>
#endif
