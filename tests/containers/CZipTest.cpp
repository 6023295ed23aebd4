#include "containers/CZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ZipTestSupport.h"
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

// Info-ZIP takes the check byte from the time and its header is random: a wrong password
// fails the CRC check whatever the check byte says, and nothing is written.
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
    EXPECT_TRUE(result == CZip::kUnpackWrongPassword || (result == 0 && !boxes.texts.empty()));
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
      {"bad-size.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, std::nullopt, 8u},
      {"huge.txt", ziptest::ToBytes("payload"), 0, {}, 0, 0, 0, std::nullopt, 0xFFFFFFF0u},
      WithCompressedSize({"huge-packed.txt", ziptest::SampleText(500), 8}, 0xFFFFFFF0u),
      {"shrunk.txt", ziptest::ToBytes("x"), 1, ziptest::ToBytes("x")},
      {"bzip2.txt", ziptest::ToBytes("x"), 12, ziptest::ToBytes("x")},
      {"method14.txt", ziptest::ToBytes("x"), 14, ziptest::ToBytes("x")},
      {"no-header.txt", ziptest::ToBytes("x"), 0, {}, 0, 0, 0, std::nullopt, std::nullopt, 3u},
      {"../escape.txt", ziptest::ToBytes("x")},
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
      {"a wrong size", "bad-size.txt", CZip::kUnpackDamaged, "-", "bad-size.txt: Error in decompressed size"},
      {"an absurd size is refused", "huge.txt", CZip::kUnpackDamaged, "-", "huge.txt: Error in decompressed size"},
      {"an absurd packed size is refused before reading", "huge-packed.txt", CZip::kUnpackDamaged, "-",
       "huge-packed.txt: Error in decompressed size"},
      {"method 1", "shrunk.txt", -10, "-", ""},
      {"method 12", "bzip2.txt", -10, "-", ""},
      {"method 14", "method14.txt", -10, "-", ""},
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
  EXPECT_EQ(CZip::MethodName(99), "Unknown");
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
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"truncated before the directory", Bytes(whole.begin(), whole.begin() + 40)},
      {"shorter than an end record", ziptest::ToBytes("PK\x03\x04")},
      {"not an archive", ziptest::SampleText(1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = pmtest::FreshFolder() + "/broken.zip";
    ASSERT_TRUE(ziptest::WriteBytes(path, c.bytes));
    CZip zip;
    EXPECT_FALSE(zip.IsZipFile(path));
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

}  // namespace
