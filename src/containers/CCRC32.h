#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The CRC-32 of the ZIP format (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, result
// complemented).
class CCRC32 {
 public:
  CCRC32() = default;

  void ResetCRC32() { state_ = 0xFFFFFFFFu; }
  void CalcCRC32Byte(uint8_t NewVal);
  uint32_t CRC32() const { return ~state_; }
  void SetCRC32(uint32_t CrcValue) { state_ = CrcValue; }
  uint32_t GetcrcTable(uint16_t TabNum) const;

  // CRC-32 of every byte of the array; CRC32() gives it afterwards too.
  uint32_t CalcCRC32File(const std::vector<uint8_t>& ByteArray);
  uint32_t CalcCRC32Bytes(const uint8_t* bytes, size_t count);
  // Carries the state on over more bytes, for data that comes in pieces (start: ResetCRC32).
  void UpdateCRC32(const uint8_t* bytes, size_t count);

 private:
  uint32_t state_ = 0xFFFFFFFFu;
};
