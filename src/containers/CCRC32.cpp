#include "containers/CCRC32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Eight tables let the loop take eight bytes per step; table 0 is the classic one.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 255];
  }
  return t;
}

constexpr CrcTables kTables = MakeTables();

uint32_t UpdateByTables(uint32_t state, const uint8_t* p, size_t n) {
  while (n >= 8) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= state;  // little-endian hosts only, as everything in this reader
    state = kTables[7][lo & 255] ^ kTables[6][(lo >> 8) & 255] ^ kTables[5][(lo >> 16) & 255] ^ kTables[4][lo >> 24] ^
            kTables[3][hi & 255] ^ kTables[2][(hi >> 8) & 255] ^ kTables[1][(hi >> 16) & 255] ^ kTables[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) state = kTables[0][(state ^ *p++) & 255] ^ (state >> 8);
  return state;
}

#if defined(__x86_64__)

#define PELMORAD_FOLDING __attribute__((target("pclmul,sse4.1")))

PELMORAD_FOLDING inline __m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x times the two constants of k, both halves, added to next.
PELMORAD_FOLDING inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Carry-less multiplication folds 64 bytes per step into four 128-bit remainders, which are
// then folded into one and reduced to 32 bits (Barrett). The constants are powers of x modulo
// the polynomial, in the bit-reflected order the ZIP CRC uses. n: a multiple of 16, at least 64.
PELMORAD_FOLDING uint32_t UpdateByFolding(uint32_t state, const uint8_t* p, size_t n) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(state)));
  __m128i x2 = Load(p + 16), x3 = Load(p + 32), x4 = Load(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    x1 = Fold(x1, k1k2, Load(p));
    x2 = Fold(x2, k1k2, Load(p + 16));
    x3 = Fold(x3, k1k2, Load(p + 32));
    x4 = Fold(x4, k1k2, Load(p + 48));
    p += 64;
    n -= 64;
  }
  x1 = Fold(x1, k3k4, x2);
  x1 = Fold(x1, k3k4, x3);
  x1 = Fold(x1, k3k4, x4);
  while (n >= 16) {
    x1 = Fold(x1, k3k4, Load(p));
    p += 16;
    n -= 16;
  }
  // 128 bits to 64, then to 32.
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool HasFolding() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}

#endif

uint32_t Update(uint32_t state, const uint8_t* p, size_t n) {
#if defined(__x86_64__)
  if (n >= 64 && HasFolding()) {
    const size_t folded = n & ~size_t{15};
    state = UpdateByFolding(state, p, folded);
    p += folded;
    n -= folded;
  }
#endif
  return UpdateByTables(state, p, n);
}

}  // namespace

void CCRC32::CalcCRC32Byte(uint8_t NewVal) {
  state_ = kTables[0][(state_ ^ NewVal) & 255] ^ (state_ >> 8);
}

uint32_t CCRC32::GetcrcTable(uint16_t TabNum) const {
  return kTables[0][TabNum & 255];
}

uint32_t CCRC32::CalcCRC32File(const std::vector<uint8_t>& ByteArray) {
  return CalcCRC32Bytes(ByteArray.data(), ByteArray.size());
}

uint32_t CCRC32::CalcCRC32Bytes(const uint8_t* bytes, size_t count) {
  state_ = Update(0xFFFFFFFFu, bytes, count);
  return ~state_;
}

void CCRC32::UpdateCRC32(const uint8_t* bytes, size_t count) {
  state_ = Update(state_, bytes, count);
}
