#pragma once

#include <cstdint>

#include "libs/tintrel/Pixel.h"

// Eight pixels at a time where the processor has AVX2 (checked once, at run time); the library is
// built for any x86-64, so these functions carry their own target.
#if defined(__x86_64__) && defined(__GNUC__)
#define TINTREL_HAS_LANES 1
#include <immintrin.h>

namespace tintrel {

inline bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

__attribute__((target("avx2"))) inline __m256i LoadLanes(const int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void StoreLanes(int32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// A caller that leaves the upper halves of the AVX registers in use (the program's toolkit does on
// its UI thread) makes every SSE instruction after it wait on them: the polar tables took 15 times
// as long. The kernels with long runs of double arithmetic clear them first.
__attribute__((target("avx"))) inline void ClearUpperHalvesWithAvx() {
  _mm256_zeroupper();
}
inline void ClearUpperVectorHalves() {
  static const bool haveAvx = __builtin_cpu_supports("avx");
  if (haveAvx) ClearUpperHalvesWithAvx();
}

// NormalisedColour of each lane.
__attribute__((target("avx2"))) inline __m256i NormalisedLanes(__m256i v) {
  const __m256i top = _mm256_srli_epi32(v, 24);
  const __m256i hold = _mm256_or_si256(_mm256_cmpeq_epi32(top, _mm256_setzero_si256()),
                                       _mm256_cmpeq_epi32(top, _mm256_set1_epi32(0xFF)));
  const __m256i colour = _mm256_set1_epi32(kLowBytesMax);
  const __m256i beyond = _mm256_and_si256(_mm256_cmpgt_epi32(v, _mm256_setzero_si256()), colour);
  return _mm256_blendv_epi8(beyond, _mm256_and_si256(v, colour), hold);
}

// The byte at `shift` of each lane.
__attribute__((target("avx2"))) inline __m256i ChannelLanes(__m256i v, int shift) {
  return _mm256_and_si256(_mm256_srl_epi32(v, _mm_cvtsi32_si128(shift)), _mm256_set1_epi32(kChannelMax));
}

}  // namespace tintrel
#else
namespace tintrel {
inline void ClearUpperVectorHalves() {}
}  // namespace tintrel
#endif
