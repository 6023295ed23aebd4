/*
 * Writes small files with chosen leading bytes and checks what the signature tests,
 * ExtensionBySignature and the quick id make of them. The archive tests compare the separate
 * signature checks with the combined one and with the extension chosen from it. The quick id tests
 * place known bytes at the computed read position and compare the resulting digits. The files come
 * from MakeFile, which reuses one folder for the whole run, so a case using an earlier name
 * overwrites that file.
 */
#include "containers/modManageCompressFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using namespace modManageCompressFiles;

// Takes ints because a brace list of char would reject constants such as 0xFB where char is
// signed. Zero bytes survive, since the text is built byte by byte and not from a literal.
std::string ByteText(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text += static_cast<char>(b);
  return text;
}

// A file of `size` zero bytes with `bytes` written at `offset`.
std::string MakeFile(const std::string& name, uint64_t size, uint64_t offset = 0, const std::string& bytes = "") {
  static const std::string folder = pmtest::FreshFolder("sig");
  const std::string path = folder + "/" + name;
  { std::ofstream(path, std::ios::binary | std::ios::trunc); }
  // The file must exist before it can be resized, hence the empty one made just above. Growing it
  // fills it with zeros without writing gigabytes.
  fs::resize_file(path, size);  // sparse where the file system allows
  // Opened for reading as well as writing, because writing alone would truncate the file and lose
  // the size just set.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The length is given because the text starts with zero bytes; without it the string would end at
// once. Seven zeros put the first star at offset 7, so offsets 8 and 9 hold "*A", the same two
// bytes the mixed cases below place there.
const std::string kAceStart("\0\0\0\0\0\0\0**ACE**", 14);

TEST(ArchiveSignatures, EachTestLooksAtItsOwnBytesOnly) {
  struct Case {
    const char* name;
    std::string start;
    bool rar, zip, sevenZip, ace;
  } cases[] = {
      {"rar", "Rar!\x1a\x07", true, false, false, false},
      {"zip", "PK\x03\x04", false, true, false, false},
      {"7z", "7z\xbc\xaf\x27\x1c", false, false, true, false},
      {"ace at offset 8 alone", std::string(kAceStart), false, false, false, true},
      {"zip whatever follows", "PK" + std::string(6, 'x') + "*A", false, true, false, true},
      {"one byte", "R", false, false, false, false},
      {"empty", "", false, false, false, false},
      {"text", "plain text, nothing packed", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = MakeFile("f", c.start.size(), 0, c.start);
    EXPECT_EQ(HasRarSignature(path), c.rar);
    EXPECT_EQ(HasZipSignature(path), c.zip);
    EXPECT_EQ(Has7zSignature(path), c.sevenZip);
    EXPECT_EQ(HasAceSignature(path), c.ace);
    // The combined test must agree with the four single ones, including the case that matches both
    // ZIP and ACE.
    EXPECT_EQ(IsCompressedFile(path), c.rar || c.zip || c.sevenZip || c.ace);
    // Both answers in one reading: the quick id of an archive, none for anything else.
    EXPECT_EQ(GetArchiveQuickId(path), IsCompressedFile(path) ? GetFileQuickId(path) : std::nullopt);
  }
  EXPECT_FALSE(IsCompressedFile("/no/such/file"));
  // A named pipe with an archive's name is no archive, and looking at it must not wait for a writer.
  const std::string pipe = pmtest::FreshFolder("sigpipe") + "/pipe.cbz";
  // Opening a pipe for reading normally blocks until a writer appears, so a regression here would
  // show as a test that hangs, not as a failed check.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(IsCompressedFile(pipe));
  EXPECT_FALSE(GetArchiveQuickId(pipe));
  EXPECT_EQ(ExtensionBySignature(pipe, "cbz"), "cbz");
  EXPECT_FALSE(HasZipSignature("/no/such/file"));
}

// The replacement keeps the family of the old extension: a ZIP named rar becomes zip, while one
// named pdf or nothing becomes cbz. Pictures keep their extension whatever the bytes say. Two
// files carry two signatures each, to pin down the order of the tests and that a match with the
// file's own kind does not end the search.
TEST(ArchiveSignatures, FirstBytesOverrideTheExtension) {
  const std::string rar = MakeFile("rar", 8, 0, "Rar!\x1a\x07");
  const std::string zip = MakeFile("zip", 8, 0, "PK\x03\x04");
  const std::string sevenZip = MakeFile("7z", 8, 0, "7z\xbc\xaf");
  const std::string ace = MakeFile("ace", 16, 0, kAceStart);
  const std::string zipAndAce = MakeFile("zipace", 16, 0, "PK" + std::string(6, 'x') + "*A");
  const std::string rarAndAce = MakeFile("rarace", 16, 0, "Ra" + std::string(6, 'x') + "*A");
  const std::string text = MakeFile("text", 8, 0, "nothing");
  struct Case {
    const char* name;
    const std::string& path;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"RAR named cbz", rar, "cbz", "cbr"},
      {"ZIP named rar", zip, "rar", "zip"},
      {"ZIP named pdf", zip, "pdf", "cbz"},
      {"ZIP without extension", zip, "", "cbz"},
      {"picture never tested", zip, "jpg", "jpg"},
      {"webp never tested", rar, "webp", "webp"},
      {"cbz without PK stays", text, "cbz", "cbz"},
      {"own kind kept", zip, "cbz", "cbz"},
      {"ACE named zip", ace, "zip", "ace"},
      {"7z named tar keeps the plain family", sevenZip, "tar", "7z"},
      {"7z named cbt", sevenZip, "cbt", "cb7"},
      {"ZIP before ACE", zipAndAce, "7z", "zip"},
      {"own kind skipped, the next one found", rarAndAce, "rar", "ace"},
      {"nothing found", text, "pdf", "pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtensionBySignature(c.path, c.extension), c.expected);
  }
}

// With p as 60% of the length, rounded, two signed 16-bit little-endian values are read from
// offset p - 1. The last four digits of the sum of their absolute values follow the length. For
// 1000 bytes p is 600 and the offset 599: -5 and -7 give 12, so "1000" and "0012"; twice 32767 is
// 65534, which leaves "5534". The empty file is a case of its own.
TEST(QuickId, TakesLengthAndTheTwoValuesAtSixtyPercent) {
  struct Case {
    const char* name;
    uint64_t size;
    uint64_t offset;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"empty file", 0, 0, "", "1111"},
      {"1000 bytes", 1000, 599, ByteText({0x10, 0x27, 0x01, 0x00}), "10000001"},
      {"negative values", 1000, 599, ByteText({0xFB, 0xFF, 0xF9, 0xFF}), "10000012"},
      {"largest values", 1000, 599, ByteText({0xFF, 0x7F, 0xFF, 0x7F}), "10005534"},
      {"7 bytes: p = 4", 7, 3, ByteText({0x10, 0x27, 0x01, 0x00}), "70001"},
      {"8 bytes: p = 5", 8, 4, ByteText({0xFB, 0xFF, 0xF9, 0xFF}), "80012"},
      // Values reaching past the end of a short file count the missing bytes as 0.
      {"1 byte", 1, 0, ByteText({0x07}), "10007"},
      {"2 bytes", 2, 0, ByteText({0x05, 0x01}), "20261"},
      {"6 bytes", 6, 3, ByteText({0x01, 0x00, 0x02}), "60003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = MakeFile("q", c.size, c.offset, c.bytes);
    std::optional<double> id = GetFileQuickId(path);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(QuickIdText(*id), c.text);
    EXPECT_EQ(GetFileQuickIdText(path), c.text);
  }
}

// A length of 3221225472 does not fit a signed 32-bit number, and neither the length nor the
// position may wrap. The value 3 at p - 1 gives "0003" after the full length.
TEST(QuickId, FilesOverTwoGibibytesUseTheirWholeLength) {
  const uint64_t size = 3ull << 30;
  const uint64_t p = 1932735283;  // 3 GiB x 0.6 = ...283.2
  std::string path = MakeFile("big", size, p - 1, ByteText({0x03, 0x00, 0x00, 0x00}));
  EXPECT_EQ(GetFileQuickIdText(path), "32212254720003");
  fs::remove(path);
}

TEST(QuickId, AFileThatCannotBeOpenedHasNone) {
  EXPECT_FALSE(GetFileQuickId("/no/such/file").has_value());
  // A folder exists and yet has no quick id, so existence alone is not enough.
  EXPECT_FALSE(GetFileQuickId(pmtest::FreshFolder("folder")).has_value());
  EXPECT_EQ(GetFileQuickIdText("/no/such/file"), "");
}

}  // namespace
