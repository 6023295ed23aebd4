/*
 * Encrypts and decrypts by XORing each byte with a mask byte drawn from key2_, then stirring the
 * plain byte into all three keys. The prepare methods restart the keys from the password and
 * process the header. Later calls continue from that state, so bytes must pass in order, each
 * once.
 */
#include "containers/CEncrypt.h"

#include <algorithm>

#include "platform/TextEncoding.h"

namespace {
constexpr uint32_t kMultiplier = 134775813u;
}

void CEncrypt::SetKeys(const std::string& PassWord) {
  key0_ = 0x12345678u;
  key1_ = 0x23456789u;
  key2_ = 0x34567890u;
  for (char ch : platform::Utf8ToCp1252(PassWord)) UpdateKeys(static_cast<uint8_t>(ch));
}

uint8_t CEncrypt::DecryptByte() const {
  uint32_t t = (key2_ & 0xFFFFu) | 2u;
  return static_cast<uint8_t>(((t * (t ^ 1u)) >> 8) & 255u);
}

// The order matters: key1_ takes in the new key0_, and key2_ the new key1_.
void CEncrypt::UpdateKeys(uint8_t c) {
  key0_ = crc_.GetcrcTable((key0_ ^ c) & 255u) ^ (key0_ >> 8);
  key1_ = (key1_ + (key0_ & 255u)) * kMultiplier + 1u;
  key2_ = crc_.GetcrcTable((key2_ ^ (key1_ >> 24)) & 255u) ^ (key2_ >> 8);
}

void CEncrypt::ZipPrepareKey(std::vector<uint8_t>& data, const std::string& PassWord) {
  SetKeys(PassWord);
  ZipDecryptBytes(data.data(), std::min(data.size(), kHeaderSize));
}

void CEncrypt::ZipDecryptBytes(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t c = bytes[i] ^ DecryptByte();
    UpdateKeys(c);
    bytes[i] = c;
  }
}

void CEncrypt::ZipPrepareEncryptKey(std::vector<uint8_t>& header, const std::string& PassWord) {
  SetKeys(PassWord);
  header.resize(kHeaderSize);
  ZipEncryptArray(header);
}

void CEncrypt::ZipEncryptBytes(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Saved because the keys advance on the plain byte, which is overwritten next.
    const uint8_t plain = bytes[i];
    bytes[i] = plain ^ DecryptByte();
    UpdateKeys(plain);
  }
}
