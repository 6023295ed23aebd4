#pragma once

// What the stretch and the bicubic resampler share: the vector clones of their inner loops and the
// band splitter that spreads their rows over threads.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

// The pixel loops are plain so the compiler vectorises them, once for AVX2 and once for any
// x86-64; the integers are the same either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PM_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PM_VECTOR_CLONES
#endif

namespace gdi::detail {

// Splits rows [i0, i1) into bands over a few threads when the work is large enough to pay for them.
// False when a band could not get its working memory (its rows are left as they were).
template <class F>
bool ForBands(int i0, int i1, int64_t work, F&& run) {
  std::atomic<bool> failed{false};
  auto guarded = [&run, &failed](int a, int b) {
    try {
      run(a, b);
    } catch (const std::exception&) {
      failed = true;  // nothing may leave a thread
    }
  };
  constexpr int64_t kWorkPerThread = 1 << 20;
  int threads = static_cast<int>(
      std::min<int64_t>({std::max(1u, std::thread::hardware_concurrency()), 8, work / kWorkPerThread, i1 - i0}));
  int rows = i1 - i0;
  auto bandStart = [&](int band) { return i0 + static_cast<int>(int64_t{rows} * band / std::max(1, threads)); };
  std::vector<std::thread> pool;
  int started = 1;
  try {
    for (; started < threads; ++started) pool.emplace_back(guarded, bandStart(started), bandStart(started + 1));
  } catch (const std::exception&) {
    // No more threads to be had: this thread does the bands left over.
  }
  guarded(bandStart(0), bandStart(1));
  if (started < threads) guarded(bandStart(started), i1);
  for (auto& thread : pool) thread.join();
  return !failed;
}

}  // namespace gdi::detail
