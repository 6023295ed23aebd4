#include "platform/surface/PixelRuns.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/WorkPool.h"

namespace tk {
namespace {

// Below this a run is likely to be read again soon: it stays in the caches.
constexpr size_t kStreamingPixels = size_t{1} << 20;  // 4 MiB

constexpr uint32_t kColourBits = 0x00FFFFFFu;
constexpr uint32_t kTopByte = 0xFF000000u;

// What a copy does to each pixel: (p & keep) | set.
struct TopByte {
  uint32_t keep;
  uint32_t set;
};
constexpr TopByte kCleared{kColourBits, 0};
constexpr TopByte kSet{0xFFFFFFFFu, kTopByte};

uint32_t LoadWithTopByte(const unsigned char* in, TopByte top) {
  uint32_t p;
  std::memcpy(&p, in, sizeof p);
  return (p & top.keep) | top.set;
}

void CopyPlain(uint32_t* __restrict out, const unsigned char* __restrict in, size_t n, TopByte top) {
  for (size_t i = 0; i < n; ++i) out[i] = LoadWithTopByte(in + i * sizeof(uint32_t), top);
}

#if defined(__SSE2__)
// Pixels up to the first 16-byte boundary of out.
size_t ToAlignment(const uint32_t* out, size_t n) {
  size_t head = (16 - reinterpret_cast<uintptr_t>(out) % 16) % 16 / sizeof(uint32_t);
  return head < n ? head : n;
}

void FillStreaming(uint32_t* out, size_t n, uint32_t value) {
  size_t i = ToAlignment(out, n);
  for (size_t k = 0; k < i; ++k) out[k] = value;
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 16 <= n; i += 16) {
    for (size_t k = 0; k < 16; k += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + k), v);
  }
  for (; i < n; ++i) out[i] = value;
  _mm_sfence();
}

// Streaming stores pass the caches by: right for a page that is not read back at once, wrong
// for pixels drawn straight after.
template <bool kStreaming>
void CopyInLanes(uint32_t* out, const unsigned char* in, size_t n, TopByte top) {
  size_t i = ToAlignment(out, n);
  CopyPlain(out, in, i, top);
  const __m128i keep = _mm_set1_epi32(static_cast<int>(top.keep));
  const __m128i set = _mm_set1_epi32(static_cast<int>(top.set));
  for (; i + 16 <= n; i += 16) {
    for (size_t k = 0; k < 16; k += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (i + k) * sizeof(uint32_t)));
      auto* to = reinterpret_cast<__m128i*>(out + i + k);
      const __m128i v = _mm_or_si128(_mm_and_si128(p, keep), set);
      if constexpr (kStreaming)
        _mm_stream_si128(to, v);
      else
        _mm_store_si128(to, v);
    }
  }
  CopyPlain(out + i, in + i * sizeof(uint32_t), n - i, top);
  if constexpr (kStreaming) _mm_sfence();
}
#endif

// A run of a page's size is written by every core: one core alone does not reach the memory's
// speed. Parts are whole cache lines.
template <class Write>
void InParts(size_t n, Write write) {
  constexpr size_t kLine = 16;  // pixels
  constexpr size_t kPixelsPerPart = size_t{1} << 19;
  const size_t lines = (n + kLine - 1) / kLine;
  constexpr int kPartsPerThread = 4;  // a thread held up by another program delays less
  const int parts = static_cast<int>(
      std::clamp<size_t>(n / kPixelsPerPart, 1, static_cast<size_t>(platform::ParallelThreads()) * kPartsPerThread));
  platform::ParallelFor(0, parts, parts, [&](int a, int b) {
    const size_t first = lines * a / parts * kLine, last = std::min(n, lines * b / parts * kLine);
    if (first < last) write(first, last - first);
  });
}

template <bool kStreaming>
void CopyPixels(uint32_t* out, const void* in, size_t n, TopByte top) {
  const auto* bytes = static_cast<const unsigned char*>(in);
#if defined(__SSE2__)
  if (n >= kStreamingPixels) {
    InParts(n, [=](size_t first, size_t count) {
      CopyInLanes<kStreaming>(out + first, bytes + first * sizeof(uint32_t), count, top);
    });
    return;
  }
  CopyInLanes<false>(out, bytes, n, top);
#else
  CopyPlain(out, bytes, n, top);
#endif
}

}  // namespace

void FillPixels(uint32_t* out, size_t n, uint32_t value) {
#if defined(__SSE2__)
  if (n >= kStreamingPixels) {
    InParts(n, [=](size_t first, size_t count) { FillStreaming(out + first, count, value); });
    return;
  }
#endif
  for (size_t i = 0; i < n; ++i) out[i] = value;
}

void CopyPixelsClearingTopBytes(uint32_t* out, const void* in, size_t n) {
  CopyPixels<true>(out, in, n, kCleared);
}

void CopyPixelsSettingTopBytes(uint32_t* out, const void* in, size_t n) {
  CopyPixels<false>(out, in, n, kSet);
}

}  // namespace tk
