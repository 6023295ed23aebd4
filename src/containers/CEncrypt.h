#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/CCRC32.h"

// The traditional PKWARE encryption of ZIP entries. Decryption and encryption share the key
// schedule; both continue the key state of the last ZipPrepareKey / ZipPrepareEncryptKey.
class CEncrypt {
 public:
  static constexpr size_t kHeaderSize = 12;

  // Sets the keys from the password (UTF-8, used as Windows-1252 bytes) and decrypts the
  // first 12 bytes of data in place (fewer when data is shorter).
  void ZipPrepareKey(std::vector<uint8_t>& data, const std::string& PassWord);
  // Decrypts every byte of data in place.
  void ZipDecryptArray(std::vector<uint8_t>& data) { ZipDecryptBytes(data.data(), data.size()); }
  void ZipDecryptBytes(uint8_t* bytes, size_t count);

  // The writer's side: sets the keys from the password and encrypts the 12-byte header in place.
  void ZipPrepareEncryptKey(std::vector<uint8_t>& header, const std::string& PassWord);
  void ZipEncryptArray(std::vector<uint8_t>& data) { ZipEncryptBytes(data.data(), data.size()); }
  void ZipEncryptBytes(uint8_t* bytes, size_t count);

 private:
  void SetKeys(const std::string& PassWord);
  uint8_t DecryptByte() const;
  void UpdateKeys(uint8_t c);

  uint32_t key0_ = 0, key1_ = 0, key2_ = 0;
  CCRC32 crc_;
};
