/*
 * Checks how names stored in archives become listed names, file names on disk and page or archive
 * kinds. The first tests call the name functions directly with tables of cases, each traced by its
 * name or input. ZipNamesTest then goes the whole way: it writes a zip built in memory, lists it
 * into the holder's list, and extracts the listed pages, comparing their bytes with the entries
 * they came from. Listing has to come before extraction, which reads the same file and the same
 * list.
 */
#include "containers/modArchiveNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "ZipTestSupport.h"
#include "containers/modUnZIP.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

using modArchiveNames::DecodeZipEntryName;
using modArchiveNames::ExtractedFileName;
using modArchiveNames::ExtractedPageName;
using ziptest::FakeArchive;
using ziptest::FakeEntry;

// Bit 11 of a zip entry's general purpose flags, which declares its name to be UTF-8.
constexpr uint16_t kUtf8Flag = 0x800;
// "Made by" holds the host system in the high byte and ten times the zip version in the low one:
// 0x0B is NTFS and 0x17 is 23, so 2.3.
constexpr uint16_t kMadeByNtfs23 = 0x0B17;
// Host 3 is Unix, and 0x1E is 30, so version 3.0.
constexpr uint16_t kMadeByUnix30 = 0x031E;

// Valid UTF-8 is taken as such even without a flag. The same byte 0xE9 gives Ú by the DOS code
// page and é once `windowsNames` is set. In the broken case 0xC3 lacks its continuation byte, and
// Ã is expected, its Windows-1252 reading, though `windowsNames` is false.
TEST(ArchiveNames, StoredNamesBecomeUtf8) {
  struct Case {
    const char* name;
    std::string stored;
    bool windowsNames;
    const char* text;
  } cases[] = {
      {"ascii", "Sub/p1.jpg", false, "Sub/p1.jpg"},
      {"utf-8 with or without the flag", "p\xC3\xA1gina.jpg", false, "p\u00E1gina.jpg"},
      {"dos code page", "caf\x82 \xA4.jpg", false, "caf\u00E9 \u00F1.jpg"},
      {"dos letter that 1252 reads otherwise", "\xE9.jpg", false, "\u00DA.jpg"},
      {"windows names", "caf\xE9.jpg", true, "caf\u00E9.jpg"},
      {"broken utf-8", "\xC3(.jpg", false, "\u00C3(.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeZipEntryName(c.stored, c.windowsNames), c.text);
  }
}

TEST(ArchiveNames, ExtractedFilesStayInsideTheirFolder) {
  struct Case {
    const char* name;
    // A std::string because the nul case needs its explicit length of 7; a plain C string would
    // end after the "a".
    std::string page;
    const char* file;
  } cases[] = {
      {"plain", "p1.jpg", "p1.jpg"},
      {"backslashes", "Sub\\p2.jpg", "Sub/p2.jpg"},
      {"climbing out", "../../etc/passwd", "etc/passwd"},
      {"absolute", "/abs/p.jpg", "abs/p.jpg"},
      {"empty and dot levels", "a/./b//c.jpg", "a/b/c.jpg"},
      {"nul", std::string("a\0b.jpg", 7), "ab.jpg"},
      {"nothing left", "../..", ""},
      {"unicode kept", "p\u00E1gina.jpg", "p\u00E1gina.jpg"},
  };
  // Parent levels are dropped rather than followed, so "../../etc/passwd" keeps just "etc/passwd",
  // and "../.." leaves an empty name that callers have to expect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractedFileName(c.page), c.file);
  }
}

// A file named like a folder of the listing lies beside it, under a name no other file or folder has;
// every other file lies at its name.
TEST(ArchiveNames, AFileNamedLikeAFolderLiesBesideIt) {
  using Names = std::vector<std::string>;
  // `places` runs parallel to `names`: the result at an index belongs to the name at that index,
  // whatever the order of files and folders.
  struct Case {
    const char* name;
    Names names;
    Names places;
  };
  const Case cases[] = {
      {"no twins", {"a/p.jpg", "p.jpg", ""}, {"a/p.jpg", "p.jpg", ""}},
      {"the folder first", {"x.png/y.png", "x.png"}, {"x.png/y.png", "x~1.png"}},
      {"the file first", {"x.png", "x.png/y.png"}, {"x~1.png", "x.png/y.png"}},
      {"the next name a file's", {"x.png", "x~1.png", "x.png/y.png"}, {"x~2.png", "x~1.png", "x.png/y.png"}},
      {"the next name a folder's",
       {"x.png", "x~1.png/z.png", "x.png/y.png"},
       {"x~2.png", "x~1.png/z.png", "x.png/y.png"}},
      {"deeper, and without extension", {"a/b", "a/b/c/d.jpg", "a/b/c"}, {"a/b~1", "a/b/c/d.jpg", "a/b/c~1"}},
      {"a dot in a folder only", {"v.1/b", "v.1/b/c.jpg"}, {"v.1/b~1", "v.1/b/c.jpg"}},
  };
  // The number goes before the extension of the last level and rises until the name is free. With
  // "x.png/y.png" making x.png a folder and "x~1.png/z.png" taking x~1.png, the file x.png ends up
  // as "x~2.png". In "v.1/b" the dot belongs to the folder, so "~1" goes at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modArchiveNames::PlacesInFolder(c.names), c.places);
  }
}

// The mark goes before the extension, whose case is kept: "p 01.JPG" becomes "p 01.pmtmp.JPG".
// With look-alikes on, accents go and Æ turns into AE, while characters such as 漢字 stay. A last
// level that is empty, "." or ".." gives no name at all, which differs from an empty string.
TEST(ArchiveNames, ExtractedPagesKeepTheLastLevelMarkedAndRefuseNoName) {
  struct Case {
    const char* page;
    bool lookalike;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"Scans/p 01.jpg", false, "p 01.pmtmp.jpg"},
      {"Scans\\p 01.JPG", false, "p 01.pmtmp.JPG"},
      {"dir/a.b/pic", false, "pic"},
      {"noext", false, "noext.pmtmp."},
      {"Çafé Æ.PNG", true, "Cafe AE.pmtmp.PNG"},
      {"Çafé Æ.PNG", false, "Çafé Æ.pmtmp.PNG"},
      {"漢字 ½.png", true, "漢字 12.pmtmp.png"},
      {"dir/", false, std::nullopt},
      {"a/..", false, std::nullopt},
      {"a/.", false, std::nullopt},
      {"x.y/", false, std::nullopt},
      {"x.y/..", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.lookalike ? " (look-alike)" : ""));
    EXPECT_EQ(ExtractedPageName(c.page, c.lookalike), c.name);
  }
}

TEST(ArchiveNames, PageAndArchiveExtensions) {
  for (const char* page : {"jpeg", "gif", "jpe", "jpg", "png", "tif", "webp", "jfif", "heic", "heif", "bmp"}) {
    EXPECT_TRUE(modArchiveNames::IsPageExtension(page)) << page;
  }
  for (const char* archive : {"zip", "rar", "ace", "7z", "tar", "cbr", "cbz", "cba", "cb7", "cbt"}) {
    EXPECT_TRUE(modArchiveNames::IsArchiveExtension(archive)) << archive;
  }
  // Matching is exact and in lower case, so "JPG" is refused and a caller has to lower the case
  // first; an empty extension belongs to neither kind.
  for (const char* other : {"JPG", "tiff", "pdf", "txt", ""}) {
    EXPECT_FALSE(modArchiveNames::IsPageExtension(other)) << other;
    EXPECT_FALSE(modArchiveNames::IsArchiveExtension(other)) << other;
  }
}

// The NTFS extra field a Windows archiver writes: three file times.
ziptest::Bytes NtfsExtraField() {
  ziptest::Bytes extra = {0x0A, 0x00, 0x20, 0x00, 0, 0, 0, 0, 0x01, 0x00, 0x18, 0x00};
  // Three file times of 8 bytes each make the 24, the 0x18 stored just ahead of them; changing one
  // means changing the other.
  extra.resize(extra.size() + 24, 0x11);
  return extra;
}

class ZipNamesTest : public ArchiveTest {
 protected:
  // Overwrites the same names.cbz on each call and returns what the holder's list then shows. A
  // failed listing is reported without stopping the test, so the comparison of names still runs.
  std::vector<std::string> ListArchive(const FakeArchive& archive) {
    const std::string path = folder + "/names.cbz";
    ziptest::WriteBytes(path, ziptest::BuildZip(archive));
    std::string info, presentation;
    EXPECT_TRUE(modUnZIP::ListZipImages(path, holder.ListInputAux, false, false, false, info, presentation, false, -1));
    return Items(holder.ListInputAux);
  }
  // Every listed page extracts under its listed name.
  void ExpectPagesExtract(const FakeArchive& archive) {
    // Needs ListArchive to have run with this same archive, since it reads the file and list left
    // by that call. An empty list would pass unchecked, so the tests compare the listing first.
    const std::string out = pmtest::FreshFolder("out") + "/";
    for (int i = 0; i < holder.ListInputAux.ListCount(); ++i) {
      const std::string page = holder.ListInputAux.List(i);
      SCOPED_TRACE(page);
      const std::string file = ExtractedFileName(page);
      ASSERT_TRUE(modUnZIP::ExtractZipFile(folder + "/names.cbz", page, out, file, false, false));
      // Pairs list row and entry by index, which holds only while every entry is a listed page and
      // the list keeps the archive's order.
      const ziptest::Bytes& data = archive.entries[static_cast<size_t>(i)].data;
      EXPECT_EQ(Read(out + file), std::string(data.begin(), data.end()));
    }
  }
};

TEST_F(ZipNamesTest, NamesWithAndWithoutTheUtf8Flag) {
  FakeArchive archive;
  archive.entries = {FakeEntry{"p\xC3\xA1gina.jpg", ziptest::ToBytes("flagged")},
                     FakeEntry{"caf\x82.jpg", ziptest::ToBytes("dos")},
                     FakeEntry{"\xE2\x82\xAC.png", ziptest::ToBytes("euro")}};
  // Only the first entry carries the flag. The second is no valid UTF-8, so 0x82 is read as the
  // DOS é, and the third is recognised as UTF-8 by its bytes alone.
  archive.entries[0].flags = kUtf8Flag;
  archive.entries[0].madeBy = kMadeByUnix30;
  EXPECT_EQ(ListArchive(archive), (std::vector<std::string>{"p\u00E1gina.jpg", "caf\u00E9.jpg", "\u20AC.png"}));
  ExpectPagesExtract(archive);
  EXPECT_FALSE(modUnZIP::FirstEntryMadeByZip23Ntfs());
}

TEST_F(ZipNamesTest, AnArchiveOfANtfsHostHasWindowsNames) {
  FakeArchive archive;
  // 0x80 tells the two readings apart: it is the euro sign in Windows-1252 but Ç in the DOS code
  // page.
  archive.entries = {FakeEntry{"caf\xE9.jpg", ziptest::ToBytes("windows")},
                     FakeEntry{"\x80.jpg", ziptest::ToBytes("euro")}};
  for (FakeEntry& entry : archive.entries) {
    entry.madeBy = kMadeByNtfs23;
    entry.extra = NtfsExtraField();
  }
  EXPECT_EQ(ListArchive(archive), (std::vector<std::string>{"caf\u00E9.jpg", "\u20AC.jpg"}));
  // Takes no archive, so it answers from what the preceding listing found.
  EXPECT_TRUE(modUnZIP::FirstEntryMadeByZip23Ntfs());
  ExpectPagesExtract(archive);
}

TEST_F(ZipNamesTest, HostileNamesNeverLeaveTheTargetFolder) {
  FakeArchive archive;
  archive.entries = {FakeEntry{"../../escape.jpg", ziptest::ToBytes("a")},
                     FakeEntry{"/etc/abs.jpg", ziptest::ToBytes("b")},
                     FakeEntry{std::string("nul\0.jpg", 8), ziptest::ToBytes("c")}};
  // Stops here unless all three names are listed, as a dropped one would shift the rows against
  // the entries and leave a name untried.
  ASSERT_EQ(ListArchive(archive).size(), 3u);
  ExpectPagesExtract(archive);
  EXPECT_FALSE(std::filesystem::exists(folder + "/escape.jpg"));
}

}  // namespace
}  // namespace archivetest
