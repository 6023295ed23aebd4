/*
 * Checks listing and extraction on small archives that the fixtures build, with each test run once
 * for RAR4 and once for RAR5. An archive is opened for one mode, then read as a sequence:
 * ReadHeader moves to an entry, and Skip or Extract deals with it before the next header is read.
 * The last two tests hand shortened copies of such archives to the fuzz targets, which must hold
 * wherever the data ends.
 */
#include "platform/archivers/RarArchive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RarFixture.h"
#include "RarFuzzTarget.h"
#include "platform/archivers/RarCore.h"
#include "platform/archivers/RarTools.h"
#include "support/TestFolders.h"

namespace rartest {
namespace {

namespace fs = std::filesystem;
using platform::rar::Header;
using platform::rar::OpenMode;
using platform::rar::RarArchive;
namespace rar = platform::rar;

// The two lists run in parallel, one element per header read. lastCode is the code that ended the
// walk, kEndOfArchive when nothing failed.
struct Walked {
  std::vector<std::string> names;
  std::vector<bool> encrypted;
  int lastCode = 0;
};

// Reads every header, skipping each entry, as a listing does.
Walked WalkAll(RarArchive& archive) {
  Walked walked;
  Header header;
  for (;;) {
    walked.lastCode = archive.ReadHeader(header);
    if (walked.lastCode != rar::kOk) break;
    walked.names.push_back(header.name);
    walked.encrypted.push_back(header.encrypted);
    // The entry is already recorded here, so one whose skipping fails still appears in the lists,
    // with the failure in lastCode.
    if (const int skip = archive.Skip(); skip != rar::kOk) {
      walked.lastCode = skip;
      break;
    }
  }
  return walked;
}

class RarArchiveTest : public testing::TestWithParam<RarFormat> {
 protected:
  std::string Write(const std::string& name, const std::vector<RarEntry>& entries, bool headersEncrypted = false) {
    const std::string path = folder + "/" + name;
    WriteRar(path, GetParam(), entries, headersEncrypted);
    return path;
  }
  std::string folder = pmtest::FreshFolder("rar");
};

TEST_P(RarArchiveTest, ListsEveryHeaderInArchiveOrderWithItsEncryptionMark) {
  const std::string path = Write("a.rar", {{"b.jpg", "bee"}, {"sub/a.png", "ay", true}, {"caf\xC3\xA9.jpg", "x"}});
  RarArchive archive;
  ASSERT_EQ(archive.Open(path, OpenMode::List), rar::kOk);
  const Walked walked = WalkAll(archive);
  EXPECT_EQ(walked.names, (std::vector<std::string>{"b.jpg", "sub/a.png", "caf\xC3\xA9.jpg"}));
  EXPECT_EQ(walked.encrypted, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(walked.lastCode, rar::kEndOfArchive);
}

TEST_P(RarArchiveTest, ExtractsAnEntryByteForByteThroughItsFolders) {
  std::string data;
  // Since 7 is odd, every run of 256 bytes holds each byte value once, zero included, so lost,
  // shifted or translated bytes show up.
  for (int i = 0; i < 300000; ++i) data += static_cast<char>((i * 7) & 0xFF);
  const std::string path = Write("a.rar", {{"first.jpg", "one"}, {"big.jpg", data}});
  RarArchive archive;
  ASSERT_EQ(archive.Open(path, OpenMode::Extract), rar::kOk);
  Header header;
  ASSERT_EQ(archive.ReadHeader(header), rar::kOk);
  ASSERT_EQ(archive.Skip(), rar::kOk);
  ASSERT_EQ(archive.ReadHeader(header), rar::kOk);
  const std::string target = folder + "/out/deep/page.jpg";
  ASSERT_EQ(archive.Extract(target), rar::kOk);
  EXPECT_EQ(pmtest::ReadFile(target), data);
  // A single entry in the folder means that no temporary file was left beside the page.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/out/deep"), fs::directory_iterator()), 1);
}

TEST_P(RarArchiveTest, TheFuzzTargetHoldsOnTheFixturesCutAnywhere) {
  const RarBuilt built = BuildRar(
      GetParam(), {{"p1.jpg", "one"}, {"Sub", "", false, true}, {"Sub/p2.png", "two", true}, {"../x.jpg", "x"}});
  // The bound is inclusive: sizes run from no data at all to the whole archive.
  for (size_t size = 0; size <= built.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(rarfuzz::FuzzRarListing(reinterpret_cast<const uint8_t*>(built.bytes.data()), size));
  }
}

TEST_P(RarArchiveTest, TheExtractionFuzzTargetHoldsOnTheFixturesCutAnywhere) {
  const RarBuilt built = BuildRar(
      GetParam(),
      {{"p1.jpg", "one"}, {"big.jpg", std::string(3 * rarfuzz::kFuzzEntryCap, 'b')}, {"Sub/p2.png", "two", true}});
  const std::string out = pmtest::FreshFolder("fuzzed");
  // Every length is tried up to 64, then the steps grow with the size, for example 101 bytes at
  // 6400, which limits the number of extractions.
  for (size_t size = 0; size <= built.bytes.size(); size += 1 + size / 64) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(rarfuzz::FuzzRarExtraction(reinterpret_cast<const uint8_t*>(built.bytes.data()), size, out));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RarArchiveTest, testing::Values(RarFormat::Rar4, RarFormat::Rar5),
                         [](const auto& info) { return info.param == RarFormat::Rar4 ? "Rar4" : "Rar5"; });

}  // namespace
}  // namespace rartest
