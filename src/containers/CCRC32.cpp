#include "containers/CCRC32.h"

#include <array>
#include <cstring>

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

uint32_t Update(uint32_t state, const uint8_t* p, size_t n) {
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
  state_ = ~Update(0xFFFFFFFFu, bytes, count);
  return state_;
}
