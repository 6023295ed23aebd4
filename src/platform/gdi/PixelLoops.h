#pragma once

// What the stretch and the bicubic resampler share: the vector clones of their inner loops and the
// band splitter that spreads their rows over the work pool.

#include <algorithm>
#include <cstdint>

#include "platform/WorkPool.h"

// The pixel loops are plain so the compiler vectorises them, once for AVX2 and once for any
// x86-64; the integers are the same either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PM_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PM_VECTOR_CLONES
#endif

namespace gdi::detail {

// Whether the processor runs AVX2: the kernels written for it are called only then.
inline bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

// Rows [i0, i1) in bands on the work pool when the work is large enough to pay for the threads.
// False when a band could not get its working memory (its rows are left as they were).
template <class F>
bool ForBands(int i0, int i1, int64_t work, F&& run) {
  constexpr int64_t kWorkPerBand = 1 << 19;
  constexpr int kBandsPerThread = 4;  // threads that finish early take the rest
  const int bands = static_cast<int>(
      std::min<int64_t>({int64_t{platform::ParallelThreads()} * kBandsPerThread, work / kWorkPerBand, i1 - i0}));
  return platform::ParallelFor(i0, i1, bands, run);
}

}  // namespace gdi::detail
