#pragma once

// The clock's 4-lane, 128-bit float batch. Included only by the clock's own .cpp files,
// which are compiled without floating-point contraction so that every lane rounds exactly
// as the scalar code beside it. Without xsimd (or on another target) the plain loops run.
#if defined (TAMSEL_HAVE_XSIMD)
 #include <xsimd/xsimd.hpp>
 #if XSIMD_WITH_SSE2
  #define TAMSEL_CLOCK_BATCH 1
  namespace zy::zydsp { using Float4 = xsimd::batch<float, xsimd::sse2>; using Int4 = xsimd::batch<int32_t, xsimd::sse2>; }
 #elif XSIMD_WITH_NEON64
  #define TAMSEL_CLOCK_BATCH 1
  namespace zy::zydsp { using Float4 = xsimd::batch<float, xsimd::neon64>; using Int4 = xsimd::batch<int32_t, xsimd::neon64>; }
 #elif XSIMD_WITH_NEON
  #define TAMSEL_CLOCK_BATCH 1
  namespace zy::zydsp { using Float4 = xsimd::batch<float, xsimd::neon>; using Int4 = xsimd::batch<int32_t, xsimd::neon>; }
 #endif
#endif

#ifndef TAMSEL_CLOCK_BATCH
 #define TAMSEL_CLOCK_BATCH 0
#endif

#if TAMSEL_CLOCK_BATCH
static_assert (zy::zydsp::Float4::size == 4, "the clock works on four samples at a time");
#endif
