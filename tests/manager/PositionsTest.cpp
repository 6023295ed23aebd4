// Reading positions ("cbpos.pmp") and the lookup of remembered passwords.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "containers/modPasswords.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Lines = std::vector<std::string>;

// These tests write the positions file by hand, open a comic through the fixture and then compare
// the file's bytes or the lookup's answer. The setting that switches remembered positions is
// global, so the constructor turns it on for every test, and the tables turn it off for single
// cases.
class PositionsTest : public StoresTest {
 protected:
  PositionsTest() { modMainStart::AppConfig.Slot(cfg::kRememberPositionsSlot) = "1"; }
  std::string PositionsPath() const { return Store(manager::kPagePositionsFileName); }
  // "KEY" in a line stands for the comic's key.
  static Lines WithKey(Lines lines, const std::string& key) {
    // A line that begins with the placeholder loses those three characters to the key, so "KEY 5"
    // becomes the key followed by " 5". The table needs this because the key is known only once
    // the loop has made the comic.
    for (std::string& line : lines) {
      if (line.rfind("KEY", 0) == 0) line.replace(0, 3, key);
    }
    return lines;
  }
};

TEST_F(PositionsTest, SavePagePositionTable) {
  // Another copy's line, a line without a blank and a line whose page is 0.
  const Lines fixture{"111 7", "noblank", "222 0"};
  struct Case {
    const char* name;
    const char* file;
    bool positionsOn;
    bool ownLine;  // the file holds this comic's line at page 9 already
    int pages;
    // The open pages, with -1 as second when a single page is shown. Either of them can be the
    // last one: 19 and 20 of 20 drop the line just as 20 alone does.
    int16_t first, second;
    Lines expected;  // empty: the file unchanged
    int32_t savedPage;
  } cases[] = {
      {"page 5 of 20", "a.cbz", true, false, 20, 5, -1, {"111 7", "noblank", "KEY 5"}, 5},
      {"page 5 of 20 over its old line", "a.cbz", true, true, 20, 5, -1, {"111 7", "KEY 5", "noblank"}, 5},
      {"upper-case extension", "a.CBR", true, false, 20, 5, -1, {"111 7", "noblank", "KEY 5"}, 5},
      {"the last page drops the line", "a.cbz", true, true, 20, 20, -1, {"111 7", "noblank"}, 1},
      {"the pair holding the last page", "a.cbz", true, true, 20, 19, 20, {"111 7", "noblank"}, 1},
      {"page 1 drops the line", "a.cbz", true, true, 20, 1, -1, {"111 7", "noblank"}, 1},
      {"page 1 of a new comic adds none", "a.cb7", true, false, 20, 1, -1, {"111 7", "noblank"}, 1},
      {"a .zip: untouched", "a.zip", true, false, 20, 5, -1, {}, 1},
      {"positions off: untouched", "a.cbz", false, false, 20, 5, -1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string comic = Comic(c.file, 5000);
    const std::string key = Key(comic);
    Lines before = fixture;
    // Index 1 puts the old line between "111 7" and "noblank". A new page must then take that same
    // place, while a comic without a line gets its own at the end. Whenever the file is rewritten,
    // "222 0" disappears.
    if (c.ownLine) before.insert(before.begin() + 1, key + " 9");
    pmtest::WriteFile(PositionsPath(), CrLf(before));
    modMainStart::AppConfig.Slot(cfg::kRememberPositionsSlot) = c.positionsOn ? "1" : "0";
    OpenComic(comic, c.pages, c.first, c.second);
    cache::SavePagePosition();
    // In the untouched cases even "222 0" has to survive, which shows that the file was not
    // rewritten at all.
    const Lines expected = c.expected.empty() ? before : WithKey(c.expected, key);
    EXPECT_EQ(pmtest::ReadFile(PositionsPath()), CrLf(expected));
    // The lookup answers 1 while positions are off, so the setting must be on again before it is
    // asked.
    modMainStart::AppConfig.Slot(cfg::kRememberPositionsSlot) = "1";
    if (!c.expected.empty()) {
      EXPECT_EQ(cache::GetSavedPage(comic), c.savedPage);
    }
    fs::remove(comic);
  }
}

TEST_F(PositionsTest, AMissingPositionsFileIsMadeAndAFolderArchiveIsLeftAlone) {
  const std::string comic = Comic("a.cbt", 5000);
  OpenComic(comic, 20, 6);
  cache::SavePagePosition();
  EXPECT_EQ(pmtest::ReadFile(PositionsPath()), CrLf({Key(comic) + " 6"}));
  const std::string folderArchive = folder + "/f.cbz";
  fs::create_directory(folderArchive);
  // The folder has the name of a .cbz, so its name alone would let it through. Page 8 must leave
  // no line behind.
  OpenComic(folderArchive, 20, 8);
  cache::SavePagePosition();
  EXPECT_EQ(pmtest::ReadFile(PositionsPath()), CrLf({Key(comic) + " 6"}));
}

TEST_F(PositionsTest, GetSavedPageTable) {
  const std::string comic = Comic("a.cbz", 5000);
  const std::string copy = Comic("copy of a.cbr", 5000);  // the same quick id
  const std::string zip = Comic("a.zip", 5000);
  const std::string other = Comic("b.cbz", 6000);
  // These comics need keys of their own. Equal content size gives a.cbz and its copy one shared
  // key, so the sizes here all differ.
  const std::string odd = Comic("c.cbz", 7000), zero = Comic("d.cbz", 8000);
  const std::string folderArchive = folder + "/f.cbz";
  fs::create_directory(folderArchive);
  // Two lines carry the first comic's key, with pages 7 and 9, to show that the earlier one wins.
  pmtest::WriteFile(PositionsPath(),
                    CrLf({"noblank", Key(comic) + " 7", Key(odd) + " abc", Key(zero) + " 0", Key(comic) + " 9"}));
  cache::LoadPagePositions();
  struct Case {
    const char* name;
    std::string path;
    bool positionsOn;
    int32_t page;
  } cases[] = {
      {"found: the first line of the key", comic, true, 7},
      {"a copy with the same id shares it", copy, true, 7},
      {"not a cb* file", zip, true, 1},
      {"a folder", folderArchive, true, 1},
      {"nothing remembered", other, true, 1},
      {"a page that is no number", odd, true, 1},
      {"page 0", zero, true, 1},
      {"a missing file", folder + "/gone.cbz", true, 1},
      {"positions off", comic, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(cfg::kRememberPositionsSlot) = c.positionsOn ? "1" : "0";
    EXPECT_EQ(cache::GetSavedPage(c.path), c.page);
  }
}

TEST_F(PositionsTest, PositionsFileRoundTripIsByteExact) {
  const std::string comic = Comic("a.cbz", 5000);
  // No line has page 0 and the comic's line already says 5, so saving page 5 has nothing to drop
  // or change. A moved line, another line end or a lost "noblank" would break the comparison.
  const std::string text = CrLf({"111 7", "noblank", Key(comic) + " 5", "333 12"});
  pmtest::WriteFile(PositionsPath(), text);
  OpenComic(comic, 20, 5);
  cache::SavePagePosition();
  EXPECT_EQ(pmtest::ReadFile(PositionsPath()), text);
}

TEST_F(PositionsTest, TheLookupFollowsEveryNewReadingOfTheArrays) {
  const std::string comic = Comic("a.cbz", 5000);
  pmtest::WriteFile(PositionsPath(), CrLf({"111 7", Key(comic) + " 4"}));
  cache::LoadPagePositions();
  EXPECT_EQ(cache::GetSavedPage(comic), 4);
  // Another copy changed the file; this copy's next save takes its lines over.
  pmtest::WriteFile(PositionsPath(), CrLf({Key(comic) + " 11", "111 7"}));
  cache::LoadPagePositions();
  EXPECT_EQ(cache::GetSavedPage(comic), 11);
  // Page 20 of 20 drops the comic's line. The lookup must follow the save without another load, or
  // it would still answer 11.
  OpenComic(comic, 20, 20);
  cache::SavePagePosition();
  EXPECT_EQ(cache::GetSavedPage(comic), 1);
}

TEST_F(PositionsTest, SavedPasswordsAreFoundByKeyAndFollowTheirFile) {
  const std::string archive = Comic("locked.cbz", 5000);
  const std::string key = Key(archive);
  pmtest::WriteFile(Store(modPasswords::kPasswordFileName),
                    CrLf({"1 first", "bare", key + " " + modPUC::EncodeString2("secret"), key + " later"}));
  modPasswords::ReadSavedPasswords();
  // The lookup hands out the text as it stands in the file, still encoded, and takes the first of
  // the key's two lines.
  EXPECT_EQ(cache::GetSavedPassword(key), modPUC::EncodeString2("secret"));
  EXPECT_EQ(cache::GetSavedPassword("1"), "first");
  EXPECT_EQ(cache::GetSavedPassword(""), "");
  EXPECT_EQ(cache::GetSavedPassword("2"), "");
  // Storing an empty password must leave neither of the key's lines behind, because the next
  // lookup would otherwise find "later".
  modPasswords::StoreArchivePassword(archive, "", false);
  EXPECT_EQ(cache::GetSavedPassword(key), "");
  modPasswords::StoreArchivePassword(archive, "new", true);
  EXPECT_EQ(cache::GetSavedPassword(key), modPUC::EncodeString2("new"));
}

}  // namespace
}  // namespace storestest
