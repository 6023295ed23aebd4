#include "containers/CZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "AllocationProbe.h"
#include "ZipTestSupport.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using ziptest::Bytes;
using ziptest::ErrorBoxes;
using ziptest::FakeArchive;
using ziptest::FakeEntry;

std::string Str(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// Source files of the archives the tools make.
struct Sources {
  std::string folder = pmtest::FreshFolder("src");
  std::map<std::string, std::string> files = {
      {"page01.jpg", Str(ziptest::RandomBytes(50000, 1))},
      {"notes.txt", Str(ziptest::SampleText(100000))},
      {"Sub/Page02.png", Str(ziptest::RandomBytes(3000, 2))},
      {"empty.txt", ""},
  };
  Sources() {
    fs::create_directory(folder + "/Sub");
    for (const auto& [name, content] : files) pmtest::WriteFile(folder + "/" + name, content);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, content] : files) names.push_back(name);
    return names;
  }
};

int32_t Find(const CZip& zip, const std::string& name) {
  for (int32_t i = 1; i <= zip.FileCount(); ++i) {
    if (zip.FileName(i) == name) return i;
  }
  return 0;
}

// Unpacks every file of the sources from the archive and compares the bytes.
void ExpectUnpacksSources(CZip& zip, const Sources& sources, const std::string& password = "") {
  std::string dest = pmtest::FreshFolder("out");
  for (const auto& [name, content] : sources.files) {
    SCOPED_TRACE(name);
    ASSERT_NE(Find(zip, name), 0);
    EXPECT_EQ(zip.UnPackOneFile("", name, dest, name, password), 0);
    EXPECT_EQ(pmtest::ReadFile(dest + "/" + name), content);
  }
}

struct ToolArchive {
  const char* name;
  std::vector<std::string> options;
  std::string password;
};

TEST(CZip, ReadsAndUnpacksArchivesOfInfoZip) {
  Sources sources;
  const ToolArchive archives[] = {
      {"deflated and stored", {}, ""},
      {"stored only", {"-0"}, ""},
      {"traditional encryption", {"-P", "secret"}, "secret"},
  };
  for (const ToolArchive& a : archives) {
    SCOPED_TRACE(a.name);
    std::vector<std::string> args = {"zip", "-q", "-r", "-X"};
    args.insert(args.end(), a.options.begin(), a.options.end());
    args.push_back("a.zip");
    for (const std::string& n : sources.Names()) args.push_back(n);
    fs::remove(sources.folder + "/a.zip");
    ASSERT_TRUE(ziptest::RunTool(sources.folder, args));
    CZip zip;
    ASSERT_TRUE(zip.IsZipFile(sources.folder + "/a.zip"));
    EXPECT_EQ(zip.FileCount(), 4);
    EXPECT_EQ(zip.Encrypted(1), !a.password.empty());
    EXPECT_EQ(zip.Method(Find(zip, "notes.txt")),
              a.options == std::vector<std::string>{"-0"} ? "No Compression" : "Deflated");
    EXPECT_EQ(zip.GetFirstFileVersion() >> 8, 3);  // made on Unix
    ExpectUnpacksSources(zip, sources, a.password);
  }
}

TEST(CZip, WrongPasswordGivesMinusTwoAndWritesNothing) {
  // Entries whose check byte comes from the CRC, built by hand with a fixed header.
  FakeArchive archive;
  archive.entries = {{"deflated.txt", ziptest::SampleText(500), 8}, {"stored.bin", ziptest::RandomBytes(700, 3)}};
  for (FakeEntry& e : archive.entries) e.password = "secret";
  std::string path = pmtest::FreshFolder() + "/b.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  for (const FakeEntry& e : archive.entries) {
    SCOPED_TRACE(e.name);
    std::string dest = pmtest::FreshFolder("out");
    ErrorBoxes boxes;
    EXPECT_EQ(zip.UnPackOneFile("", e.name, dest, e.name, "wrong"), CZip::kUnpackWrongPassword);
    EXPECT_TRUE(fs::is_empty(dest));
    // Only the deflate decoder may have spoken, about the garbage it was given.
    for (const std::string& text : boxes.texts) EXPECT_EQ(text, "Error in zip file");
    EXPECT_EQ(zip.UnPackOneFile("", e.name, dest, e.name, "secret"), 0);
    EXPECT_EQ(pmtest::ReadFile(dest + "/" + e.name), Str(e.data));
  }
}

// A wrong key turns the deflated bytes into garbage, which often opens a dynamic block with a
// broken code table: the decoder's "Error in zip file" is as much the reader's message as its CRC
// error, and neither may show once the password check failed.
TEST(CZip, AWrongPasswordLeavesTheReaderQuiet) {
  FakeArchive archive;
  archive.entries = {{"page.txt", ziptest::SampleText(4000), 8}};
  archive.entries[0].password = "secret";
  std::string path = pmtest::FreshFolder() + "/quiet.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  std::string dest = pmtest::FreshFolder("out");
  int checked = 0;
  for (int i = 0; i < 64; ++i) {
    const std::string password = "wrong" + std::to_string(i);
    SCOPED_TRACE(password);
    ErrorBoxes boxes;
    // One key in 256 passes the check byte; the reader then speaks, as it should.
    if (zip.UnPackOneFile("", "page.txt", dest, "page.txt", password) != CZip::kUnpackWrongPassword) continue;
    ++checked;
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
  }
  EXPECT_GT(checked, 60);
  EXPECT_TRUE(fs::is_empty(dest));
}

// Info-ZIP takes the check byte from the time and its header is random: one wrong password in 256
// passes the check byte and then fails as damaged data, with a message; nothing is written either way.
TEST(CZip, WrongPasswordOnAnInfoZipEntryWritesNothing) {
  Sources sources;
  ASSERT_TRUE(ziptest::RunTool(sources.folder, {"zip", "-q", "-P", "secret", "a.zip", "notes.txt", "page01.jpg"}));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(sources.folder + "/a.zip"));
  for (const char* name : {"notes.txt", "page01.jpg"}) {
    SCOPED_TRACE(name);
    std::string dest = pmtest::FreshFolder("out");
    ErrorBoxes boxes;
    int16_t result = zip.UnPackOneFile("", name, dest, name, "wrong");
    EXPECT_TRUE(result == CZip::kUnpackWrongPassword || (result == CZip::kUnpackDamaged && !boxes.texts.empty()));
    EXPECT_TRUE(fs::is_empty(dest));
  }
}

TEST(CZip, Deflate64EntryOf7z) {
  std::string program = ziptest::SevenZipProgram();
  if (program.empty()) GTEST_SKIP() << "no 7z program";
  Sources sources;
  ASSERT_TRUE(ziptest::RunTool(sources.folder,
                               {program, "a", "-bd", "-tzip", "-mm=Deflate64", "d.zip", "notes.txt", "page01.jpg"}));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(sources.folder + "/d.zip"));
  ASSERT_EQ(zip.Method(Find(zip, "notes.txt")), "Enhanced Deflating");
  std::string dest = pmtest::FreshFolder("out");
  EXPECT_EQ(zip.UnPackOneFile("", "notes.txt", dest, "notes.txt", ""), 0);
  EXPECT_EQ(pmtest::ReadFile(dest + "/notes.txt"), sources.files["notes.txt"]);
}

// Appends an archive comment to a finished archive.
Bytes WithComment(Bytes zip, const std::string& comment) {
  zip[zip.size() - 2] = static_cast<uint8_t>(comment.size());
  zip[zip.size() - 1] = static_cast<uint8_t>(comment.size() >> 8);
  zip.insert(zip.end(), comment.begin(), comment.end());
  return zip;
}

// Sets a field of the end record of an archive without comment.
Bytes WithEndRecordField(Bytes zip, size_t at, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) zip[zip.size() - 22 + at + i] = static_cast<uint8_t>(value >> (8 * i));
  return zip;
}

// An end record that leads to no directory is passed over for the scan, as a missing one.
TEST(CZip, FindsTheDirectoryBehindACommentAndWithoutEndRecord) {
  Sources sources;
  ASSERT_TRUE(ziptest::RunTool(sources.folder, {"zip", "-q", "a.zip", "notes.txt", "page01.jpg"}));
  // Written to a pipe, zip puts the sizes in data descriptors: the local headers say 0.
  ASSERT_TRUE(ziptest::RunToolToFile(sources.folder, {"zip", "-q", "-", "notes.txt", "page01.jpg"},
                                     sources.folder + "/streamed.zip"));
  Bytes plain = ziptest::ToBytes(pmtest::ReadFile(sources.folder + "/a.zip"));
  Bytes streamed = ziptest::ToBytes(pmtest::ReadFile(sources.folder + "/streamed.zip"));
  struct Case {
    const char* name;
    Bytes archive;
  } cases[] = {
      {"comment", WithComment(plain, "A comic, scanned in 2009.\r\nPK\x05\x06 looks like a signature")},
      {"streamed with a comment", WithComment(streamed, std::string(65535, 'c'))},
      {"no end record: the scan finds the directory", Bytes(plain.begin(), plain.end() - 22)},
      {"a directory offset at a local header", WithEndRecordField(plain, 16, 0, 4)},
      {"a directory offset inside entry data", WithEndRecordField(plain, 16, 100, 4)},
      {"an end record counting more entries than there are",
       WithEndRecordField(WithEndRecordField(plain, 8, 3, 2), 10, 3, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = pmtest::FreshFolder() + "/x.zip";
    ASSERT_TRUE(ziptest::WriteBytes(path, c.archive));
    CZip zip;
    ASSERT_TRUE(zip.IsZipFile(path));
    ASSERT_EQ(zip.FileCount(), 2);
    std::string dest = pmtest::FreshFolder("out");
    for (const char* name : {"notes.txt", "page01.jpg"}) {
      EXPECT_EQ(zip.UnPackOneFile("", name, dest, name, ""), 0);
      EXPECT_EQ(pmtest::ReadFile(dest + "/" + name), sources.files[name]);
    }
  }
}

ziptest::FakeEntry WithCompressedSize(FakeEntry entry, uint32_t size) {
  entry.compressedSize = size;
  return entry;
}

struct UnpackCase {
  const char* name;
  std::string entry;  // the name asked for
  int16_t result;
  std::string written;  // content of the written file; nullopt-like "-" when none
  std::string message;  // the error box, "" when none
};

TEST(CZip, ResultCodesOfHandBuiltEntries) {
  Bytes reduceStage = {'R', 'e', 'd', 144, 0, 144, 2, 0};  // "Red", 144, then 5 x 144
  FakeArchive archive;
  archive.entries = {
      {"dup.txt", ziptest::ToBytes("first")},
      {"dup.txt", ziptest::ToBytes("second")},
      {"Case.txt", ziptest::ToBytes("upper")},
      {"case.txt", ziptest::ToBytes("lower")},
      {"folder/", {}},
      {"empty.txt", {}},
      {"deflated.txt", ziptest::SampleText(5000), 8},
      {"reduced.txt", ziptest::ToBytes("Red" + std::string(6, '\x90')), 2, ziptest::ReducePlainStream(reduceStage)},
      {"bad-crc.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, 0x12345678u},
      {"sub/bad-crc.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, 0x12345678u},
      {"bad-size.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, std::nullopt, 8u},
      {"huge.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, std::nullopt, 0xFFFFFFF0u},
      {"shrunk.txt", ziptest::ToBytes("x"), 1, ziptest::ToBytes("x")},
      {"bzip2.txt", ziptest::ToBytes("x"), 12, ziptest::ToBytes("x")},
      {"method14.txt", ziptest::ToBytes("x"), 14, ziptest::ToBytes("x")},
      {"aes.txt", ziptest::ToBytes("x"), 99, ziptest::RandomBytes(40, 5), 1},
      {"no-header.txt", ziptest::ToBytes("x"), 0, {}, 0, 0, 0, std::nullopt, std::nullopt, 3u},
      {"../escape.txt", ziptest::ToBytes("x")},
      // Last: its packed data would reach over every entry after it.
      WithCompressedSize({"huge-packed.txt", ziptest::SampleText(500), 8}, 0xFFFFFFF0u),
  };
  std::string path = pmtest::FreshFolder() + "/hand.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  const UnpackCase cases[] = {
      {"the first of two equal names", "dup.txt", 0, "first", ""},
      {"names differ in case", "case.txt", 0, "lower", ""},
      {"names differ in case (upper)", "Case.txt", 0, "upper", ""},
      {"no such name", "DUP.TXT", -1, "-", ""},
      {"a folder writes nothing", "folder/", 0, "-", ""},
      {"an empty entry writes an empty file", "empty.txt", 0, "", ""},
      {"deflated", "deflated.txt", 0, Str(ziptest::SampleText(5000)), ""},
      {"reduced", "reduced.txt", 0, "Red" + std::string(6, '\x90'), ""},
      {"a wrong CRC", "bad-crc.txt", CZip::kUnpackDamaged, "-", "bad-crc.txt: CRC error"},
      {"a wrong CRC leaves no folder either", "sub/bad-crc.txt", CZip::kUnpackDamaged, "-",
       "sub/bad-crc.txt: CRC error"},
      {"a wrong size", "bad-size.txt", CZip::kUnpackDamaged, "-", "bad-size.txt: Error in decompressed size"},
      {"an absurd size is refused", "huge.txt", CZip::kUnpackDamaged, "-", "huge.txt: Error in decompressed size"},
      {"an absurd packed size is refused before reading", "huge-packed.txt", CZip::kUnpackDamaged, "-",
       "huge-packed.txt: Error in decompressed size"},
      {"method 1", "shrunk.txt", -10, "-", ""},
      {"method 12", "bzip2.txt", -10, "-", ""},
      {"method 14", "method14.txt", -10, "-", ""},
      {"AES (method 99) is no matter of the password", "aes.txt", -10, "-", ""},
      {"no local header at the offset", "no-header.txt", -1, "-", ""},
      {"a name leading out of the folder", "../escape.txt", CZip::kUnpackDamaged, "-",
       "../escape.txt: Error writing file"},
  };
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  ASSERT_EQ(zip.FileCount(), static_cast<int32_t>(archive.entries.size()));
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string outer = pmtest::FreshFolder();
    std::string dest = outer + "/dest";
    fs::create_directory(dest);
    ErrorBoxes boxes;
    EXPECT_EQ(zip.UnPackOneFile("ignored.zip", c.entry, dest, c.entry, ""), c.result);
    if (c.written == "-") {
      EXPECT_TRUE(fs::is_empty(dest));
    } else {
      EXPECT_EQ(pmtest::ReadFile(dest + "/" + c.entry), c.written);
    }
    EXPECT_EQ(boxes.texts, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(std::distance(fs::directory_iterator(outer), fs::directory_iterator()), 1);
  }
}

// An end record a terabyte behind its directory (a sparse file): only what the entries can
// fill is read, not everything up to the end record.
TEST(CZip, DirectoryReadIsBoundedByItsEntries) {
  FakeArchive archive;
  archive.entries = {{"a.txt", ziptest::ToBytes("aaaa")}};
  Bytes whole = ziptest::BuildZip(archive);
  const std::string path = pmtest::FreshFolder() + "/sparse.zip";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size() - 22));
    out.seekp((std::streamoff{1} << 40) - 22);
    out.write(reinterpret_cast<const char*>(whole.data() + whole.size() - 22), 22);
    if (!out) GTEST_SKIP() << "no sparse files here";
  }
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  ASSERT_EQ(zip.FileCount(), 1);
  std::string dest = pmtest::FreshFolder("out");
  EXPECT_EQ(zip.UnPackOneFile("", "a.txt", dest, "a.txt", ""), 0);
  EXPECT_EQ(pmtest::ReadFile(dest + "/a.txt"), "aaaa");
}

TEST(CZip, EntryQueriesAndMethodNames) {
  FakeArchive archive;
  archive.entries = {{"a/", {}}, {"a/b.txt", ziptest::ToBytes("x")}};
  archive.entries[1].password = "p";
  std::string path = pmtest::FreshFolder() + "/q.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  CZip zip;
  EXPECT_EQ(zip.FileName(1), "");  // nothing loaded
  ASSERT_TRUE(zip.IsZipFile(path));
  EXPECT_TRUE(zip.IsDir(1));
  EXPECT_FALSE(zip.IsDir(2));
  EXPECT_TRUE(zip.Encrypted(2));
  EXPECT_EQ(zip.CRC32(2), 0x8CDC1683u);  // CRC-32 of "x"
  for (int32_t invalid : {0, 3, -1}) {
    EXPECT_EQ(zip.FileName(invalid), "");
    EXPECT_FALSE(zip.IsDir(invalid));
    EXPECT_EQ(zip.Method(invalid), "");
    EXPECT_EQ(zip.CRC32(invalid), 0u);
  }
  const char* const names[] = {
      "No Compression", "Shrunk",    "Reduce Factor 1", "Reduce Factor 2",    "Reduce Factor 3",  "Reduce Factor 4",
      "Imploded",       "Tokenized", "Deflated",        "Enhanced Deflating", "PKWARE Imploding", "Reserved",
      "BZip2"};
  for (uint16_t m = 0; m < 13; ++m) EXPECT_EQ(CZip::MethodName(m), names[m]);
  EXPECT_EQ(CZip::MethodName(14), "Unknown");
  EXPECT_EQ(CZip::MethodName(99), "AES Encrypted");
  EXPECT_EQ(CZip::MethodName(98), "Unknown");
}

TEST(CZip, FortyThousandEntriesAreReadUnsigned) {
  FakeArchive archive;
  for (int i = 0; i < 40000; ++i) archive.entries.push_back({"p" + std::to_string(i), {}});
  archive.entries.back().data = ziptest::ToBytes("last");
  std::string path = pmtest::FreshFolder() + "/many.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  EXPECT_EQ(zip.FileCount(), 40000);
  std::string dest = pmtest::FreshFolder();
  EXPECT_EQ(zip.UnPackOneFile("", "p39999", dest, "p39999", ""), 0);
  EXPECT_EQ(pmtest::ReadFile(dest + "/p39999"), "last");
}

TEST(CZip, BrokenFilesHoldNoDirectory) {
  FakeArchive good;
  good.entries = {{"a.txt", ziptest::ToBytes("aaaa")}, {"b.txt", ziptest::ToBytes("bbbb")}};
  Bytes whole = ziptest::BuildZip(good);
  // Files that begin with entries but lost their end record are told apart from other files.
  struct Case {
    const char* name;
    Bytes bytes;
    bool cutShort;
  } cases[] = {
      {"truncated before the directory", Bytes(whole.begin(), whole.begin() + 40), true},
      {"truncated inside an entry's header", Bytes(whole.begin(), whole.begin() + 50), true},
      {"truncated inside the directory", Bytes(whole.begin(), whole.end() - 30), true},
      {"shorter than an end record", ziptest::ToBytes("PK\x03\x04"), false},
      {"not an archive", ziptest::SampleText(1000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = pmtest::FreshFolder() + "/broken.zip";
    ASSERT_TRUE(ziptest::WriteBytes(path, c.bytes));
    CZip zip;
    EXPECT_FALSE(zip.IsZipFile(path));
    EXPECT_EQ(zip.CutShort(), c.cutShort);
    EXPECT_EQ(zip.FileCount(), 0);
    EXPECT_EQ(zip.UnPackOneFile("", "a.txt", pmtest::FreshFolder(), "a.txt", ""), -1);
  }
  CZip zip;
  EXPECT_FALSE(zip.IsZipFile(""));
  EXPECT_FALSE(zip.IsZipFile(pmtest::FreshFolder() + "/missing.zip"));
}

TEST(CZip, ADirectoryWithoutEntriesKeepsTheOldTableButCountsNone) {
  FakeArchive one;
  one.entries = {{"a.txt", ziptest::ToBytes("aaaa")}};
  std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(ziptest::WriteBytes(folder + "/one.zip", ziptest::BuildZip(one)));
  ASSERT_TRUE(ziptest::WriteBytes(folder + "/none.zip", ziptest::BuildZip({})));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(folder + "/one.zip"));
  ASSERT_TRUE(zip.IsZipFile(folder + "/none.zip"));
  EXPECT_EQ(zip.FileCount(), 0);
  EXPECT_EQ(zip.FileName(1), "");
  EXPECT_EQ(zip.GetFirstFileVersion(), 20);
  EXPECT_EQ(zip.UnPackOneFile("", "a.txt", folder, "a.txt", ""), -1);
}

// Offset of the n-th (0-based) occurrence of a 4-byte signature.
size_t NthSignature(const Bytes& bytes, uint32_t signature, int n) {
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if ((bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t{bytes[i + 3]} << 24)) == signature &&
        n-- == 0) {
      return i;
    }
  }
  return bytes.size();
}

FakeEntry AtOffset(FakeEntry entry, uint32_t offset) {
  entry.localHeaderOffset = offset;
  return entry;
}

// Directory records that share local data would each unpack it again: a 27 KB file could
// write gigabytes. Such an archive is refused as its directory is read, so nothing is written.
TEST(CZip, ArchivesWhoseEntriesOverlapAreRefused) {
  FakeArchive bomb;
  bomb.entries.push_back({"bomb.bin", Bytes(1 << 20, 0), 8});
  for (int i = 1; i < 300; ++i) bomb.entries.push_back(AtOffset({"bomb" + std::to_string(i) + ".bin", {}}, 0));
  FakeArchive twice;
  twice.entries = {{"a.jpg", ziptest::RandomBytes(100, 1)}, AtOffset({"b.jpg", ziptest::RandomBytes(100, 1)}, 0)};
  FakeArchive reaching;  // the first entry's data runs over the second one's header
  reaching.entries = {WithCompressedSize({"a.jpg", ziptest::RandomBytes(100, 2)}, 150),
                      {"b.jpg", ziptest::RandomBytes(100, 3)}};
  struct Case {
    const char* name;
    FakeArchive archive;
  } cases[] = {
      {"300 records on one local entry", bomb},
      {"two records of one entry", twice},
      {"packed data reaching into the next entry", reaching},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pmtest::FreshFolder() + "/bomb.zip";
    ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(c.archive)));
    CZip zip;
    EXPECT_FALSE(zip.IsZipFile(path));
    EXPECT_EQ(zip.Get_Contents(path), -1);
    EXPECT_EQ(zip.DirectoryProblem(), "Error in zip file: overlapped components");
    EXPECT_EQ(zip.FileCount(), 0);
    const std::string dest = pmtest::FreshFolder("out");
    EXPECT_EQ(zip.UnPackOneFile("", c.archive.entries[0].name, dest, "x", ""), CZip::kUnpackNotFound);
    EXPECT_TRUE(fs::is_empty(dest));
  }
}

// Every entry the directory holds is read, whatever the end record counts; a directory that
// has lost entries, or one that needs ZIP64 sizes or offsets, is refused, never read in part.
TEST(CZip, EntriesAreCountedFromTheDirectory) {
  FakeArchive many;
  many.zip64EndRecord = true;
  for (int i = 0; i < 70000; ++i) many.entries.push_back({"p" + std::to_string(i), {}});
  many.entries.back().data = ziptest::ToBytes("last");
  FakeArchive five;
  for (int i = 0; i < 5; ++i) five.entries.push_back({"p" + std::to_string(i), ziptest::ToBytes("page")});
  five.entries.back().data = ziptest::ToBytes("last");
  FakeArchive underCounted = five;
  underCounted.endRecordCount = 2;
  FakeArchive zip64Small = five;
  zip64Small.zip64EndRecord = true;
  FakeArchive zip64Sizes = five;
  zip64Sizes.entries[2].uncompressedSize = 0xFFFFFFFFu;
  Bytes lostEntries = ziptest::BuildZip(five);
  lostEntries[NthSignature(lostEntries, 0x02014B50, 3)] = 'X';
  Bytes farDirectory = ziptest::BuildZip(zip64Small);
  farDirectory[NthSignature(farDirectory, 0x06064B50, 0) + 48 + 4] = 1;  // directory offset + 4 GiB
  Bytes zip64Offset = ziptest::BuildZip(five);
  std::fill(zip64Offset.end() - 6, zip64Offset.end() - 2, 0xFF);  // the end record's directory offset
  const std::string kNotSupported = "Not supported format (ZIP64)";
  struct Case {
    const char* name;
    Bytes bytes;
    int32_t count;        // 0: refused
    std::string problem;  // of a refusal
  } cases[] = {
      {"70,000 entries behind a ZIP64 end record", ziptest::BuildZip(many), 70000, ""},
      {"an end record counting 2 of 5", ziptest::BuildZip(underCounted), 5, ""},
      {"a ZIP64 end record that was not needed", ziptest::BuildZip(zip64Small), 5, ""},
      {"a directory that lost entries", lostEntries, 0, "Error in zip file: entries missing from the directory"},
      {"an entry with ZIP64 sizes", ziptest::BuildZip(zip64Sizes), 0, kNotSupported},
      {"a ZIP64 directory beyond 4 GiB", farDirectory, 0, kNotSupported},
      {"a ZIP64 directory offset without a ZIP64 record", zip64Offset, 0, kNotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pmtest::FreshFolder() + "/many.zip";
    ASSERT_TRUE(ziptest::WriteBytes(path, c.bytes));
    CZip zip;
    EXPECT_EQ(zip.IsZipFile(path), c.count > 0);
    EXPECT_EQ(zip.FileCount(), c.count);
    EXPECT_EQ(zip.DirectoryProblem(), c.problem);
    if (c.count == 0) continue;
    const std::string last = "p" + std::to_string(c.count - 1);
    const std::string dest = pmtest::FreshFolder("out");
    EXPECT_EQ(zip.UnPackOneFile("", last, dest, last, ""), 0);
    EXPECT_EQ(pmtest::ReadFile(dest + "/" + last), "last");
  }
}

// A reader that sized its buffers by what a file declares would take memory by the file's
// size here; ours reads in bounded windows and refuses early.
TEST(CZip, HostileDirectoriesTakeLittleMemory) {
  const std::string folder = pmtest::FreshFolder();
  // "PK" at the start of a 1 GiB sparse file, an end record at its end promising 100 entries.
  const std::string sparse = folder + "/sparse.zip";
  {
    std::ofstream out(sparse, std::ios::binary);
    out << "PK";
    out.seekp((std::streamoff{1} << 30) - 22);
    const Bytes end = {0x50, 0x4B, 5, 6, 0, 0, 0, 0, 100, 0, 100, 0, 0xE9, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(end.data()), static_cast<std::streamsize>(end.size()));
    if (!out) GTEST_SKIP() << "no sparse files here";
  }
  // 200,000 bare local headers, then one central header and no end record: the scan counts
  // them all but the directory holds one.
  Bytes headers;
  for (int i = 0; i < 200000; ++i) {
    const Bytes header = {0x50, 0x4B, 3, 4, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0,    0,    0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    headers.insert(headers.end(), header.begin(), header.end());
  }
  FakeArchive one;
  one.endRecord = false;
  one.entries = {{"a", {}}};
  const Bytes directory = ziptest::BuildZip(one);
  headers.insert(headers.end(), directory.begin() + 31, directory.end());  // its central header
  ASSERT_TRUE(ziptest::WriteBytes(folder + "/headers.zip", headers));
  struct Case {
    const char* name;
    std::string path;
    std::string problem;
  } cases[] = {
      {"a sparse GiB with a fake end record", sparse, ""},
      {"bare local headers", folder + "/headers.zip", "Error in zip file: entries missing from the directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZip zip;
    AllocationProbe probe;
    EXPECT_FALSE(zip.IsZipFile(c.path));
    EXPECT_LT(probe.Largest(), 4u << 20);
    EXPECT_EQ(zip.DirectoryProblem(), c.problem);
  }
}

// Entries go from the archive to their files in pieces: no buffer as large as the entry.
TEST(CZip, LargeEntriesAreStreamedToDisk) {
  constexpr uint32_t kZeros = 48u << 20;
  FakeEntry zeros{"zeros.bin", {}, 8, ziptest::DeflatedZeros(kZeros)};
  zeros.crc = ziptest::Crc32OfZeros(kZeros);
  zeros.uncompressedSize = kZeros;
  const Bytes noise = ziptest::RandomBytes(24u << 20, 7);
  FakeArchive archive;
  archive.entries = {zeros, {"noise.bin", noise}};
  const std::string path = pmtest::FreshFolder() + "/large.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  struct Case {
    const char* name;
    std::string entry;
    uint64_t size;
  } cases[] = {{"deflated", "zeros.bin", kZeros}, {"stored", "noise.bin", noise.size()}};
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dest = pmtest::FreshFolder("out");
    {
      AllocationProbe probe;
      EXPECT_EQ(zip.UnPackOneFile("", c.entry, dest, c.entry, ""), 0);
      EXPECT_LT(probe.Largest(), 4u << 20);
    }
    EXPECT_EQ(fs::file_size(dest + "/" + c.entry), c.size);
    CCRC32 crc;
    const std::string written = pmtest::ReadFile(dest + "/" + c.entry);
    EXPECT_EQ(crc.CalcCRC32Bytes(reinterpret_cast<const uint8_t*>(written.data()), written.size()),
              zip.CRC32(zip.FileNumber(c.entry)));
  }
}

// Once the program's end is requested (a termination signal), an entry is no longer unpacked:
// deflated or stored, nothing is written and nothing told, and the next entry after the request is
// gone unpacks again.
TEST(CZip, AnEntryIsGivenUpOnceTheEndIsRequested) {
  constexpr uint32_t kZeros = 8u << 20;
  FakeEntry zeros{"zeros.bin", {}, 8, ziptest::DeflatedZeros(kZeros)};
  zeros.crc = ziptest::Crc32OfZeros(kZeros);
  zeros.uncompressedSize = kZeros;
  FakeArchive archive;
  archive.entries = {zeros, {"noise.bin", ziptest::RandomBytes(4u << 20, 7)}};
  const std::string path = pmtest::FreshFolder() + "/large.zip";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  CZip zip;
  ASSERT_TRUE(zip.IsZipFile(path));
  for (const char* entry : {"zeros.bin", "noise.bin"}) {
    SCOPED_TRACE(entry);
    const std::string dest = pmtest::FreshFolder("out");
    ErrorBoxes boxes;
    {
      const pmtest::ScopedEndRequest end;
      EXPECT_EQ(zip.UnPackOneFile("", entry, dest, entry, ""), CZip::kUnpackStopped);
    }
    EXPECT_TRUE(fs::is_empty(dest));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(zip.UnPackOneFile("", entry, dest, entry, ""), CZip::kUnpackOk);
  }
}

}  // namespace
