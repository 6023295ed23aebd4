#include <gtest/gtest.h>
#include <zlib.h>

#include "ZipTestSupport.h"
#include "containers/CCRC32.h"
#include "containers/CEncrypt.h"
#include "containers/modUnzipInflate64.h"
#include "support/TestFolders.h"

namespace {

using ziptest::Bytes;

TEST(CCRC32, KnownValuesAndEveryTailLengthMatchZlib) {
  CCRC32 crc;
  EXPECT_EQ(crc.CalcCRC32File(ziptest::ToBytes("abc")), 0x352441C2u);
  EXPECT_EQ(crc.CalcCRC32File({}), 0u);
  Bytes data = ziptest::RandomBytes(1000, 3);
  for (size_t n : {1, 7, 8, 9, 63, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(crc.CalcCRC32Bytes(data.data(), n), crc32(0, data.data(), static_cast<uInt>(n)));
  }
}

// Long runs take the carry-less multiplication path where the processor has it: its results,
// at every alignment and around its 16- and 64-byte steps, and in pieces, are zlib's.
TEST(CCRC32, LongAndPiecewiseRunsMatchZlib) {
  const Bytes data = ziptest::RandomBytes(70000, 4);
  for (size_t offset : {0, 1, 3}) {
    for (size_t n : {0, 15, 16, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 65549}) {
      SCOPED_TRACE(std::to_string(offset) + " + " + std::to_string(n));
      const uint8_t* p = data.data() + offset;
      const uint32_t reference = crc32(0, p, static_cast<uInt>(n));
      CCRC32 crc;
      EXPECT_EQ(crc.CalcCRC32Bytes(p, n), reference);
      crc.ResetCRC32();
      crc.UpdateCRC32(p, n / 3);
      crc.UpdateCRC32(p + n / 3, n - n / 3);
      EXPECT_EQ(crc.CRC32(), reference);
    }
  }
}

TEST(CCRC32, BytewiseStateMatchesWholeBuffer) {
  CCRC32 crc;
  crc.ResetCRC32();
  for (char c : std::string("abc")) crc.CalcCRC32Byte(static_cast<uint8_t>(c));
  EXPECT_EQ(crc.CRC32(), 0x352441C2u);
  EXPECT_EQ(crc.GetcrcTable(1), 0x77073096u);
}

TEST(CEncrypt, EncryptedBytesDecryptWithTheSamePasswordOnly) {
  for (std::string password : {"", "secret", "pässwort"}) {
    SCOPED_TRACE(password);
    Bytes plain = ziptest::RandomBytes(12 + 300, 11);
    Bytes header(plain.begin(), plain.begin() + 12);
    Bytes body(plain.begin() + 12, plain.end());
    CEncrypt writer;
    writer.ZipPrepareEncryptKey(header, password);
    writer.ZipEncryptArray(body);
    Bytes cipher = header;
    cipher.insert(cipher.end(), body.begin(), body.end());
    ASSERT_NE(cipher, plain);

    Bytes decrypted = cipher;
    CEncrypt reader;
    reader.ZipPrepareKey(decrypted, password);
    Bytes rest(decrypted.begin() + 12, decrypted.end());
    reader.ZipDecryptArray(rest);
    std::copy(rest.begin(), rest.end(), decrypted.begin() + 12);
    EXPECT_EQ(decrypted, plain);

    Bytes wrong = cipher;
    reader.ZipPrepareKey(wrong, password + "x");
    EXPECT_NE(Bytes(wrong.begin(), wrong.begin() + 12), Bytes(plain.begin(), plain.begin() + 12));
  }
}

// An archive made by Info-ZIP with -P: the header's last byte is the check byte, and the rest
// decrypts into a deflate stream of the file.
TEST(CEncrypt, DecryptsAnInfoZipEntry) {
  std::string folder = pmtest::FreshFolder();
  Bytes text = ziptest::SampleText(20000);
  ASSERT_TRUE(pmtest::WriteFile(folder + "/page.txt", std::string(text.begin(), text.end())));
  ASSERT_TRUE(ziptest::RunTool(folder, {"zip", "-q", "-P", "secret", "a.zip", "page.txt"}));
  ziptest::LocalEntry entry;
  ASSERT_TRUE(ziptest::ReadFirstLocalEntry(folder + "/a.zip", entry));
  ASSERT_TRUE(entry.flags & 1);
  ASSERT_EQ(entry.method, 8);

  CEncrypt decrypter;
  decrypter.ZipPrepareKey(entry.data, "secret");
  // With a data descriptor the check byte is the high byte of the DOS time.
  uint8_t expected = (entry.flags & 8) ? static_cast<uint8_t>(entry.time >> 8) : static_cast<uint8_t>(entry.crc >> 24);
  EXPECT_EQ(entry.data[11], expected);
  entry.data.erase(entry.data.begin(), entry.data.begin() + 12);
  decrypter.ZipDecryptArray(entry.data);
  EXPECT_EQ(modUnzipInflate64::Inflate(entry.data, entry.uncompressedSize - 1, false), 0);
  EXPECT_EQ(entry.data, text);
}

}  // namespace
