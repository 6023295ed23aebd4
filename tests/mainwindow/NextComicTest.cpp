// The previous-comic and next-comic commands over real folders, with the opener recorded, and
// their position rule.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/OpenCommandsFixture.h"
#include "mainwindow/commands/OpenRules.h"
#include "manager/modSearchCache.h"
#include "support/ScopedPathOpener.h"

namespace {

using mainwindow::ComicStep;
using mainwindow::NeighbourComicPosition;

// Positions count from 0. With 3 comics, next from 2 wraps to 0 and previous from 0 wraps to 2;
// -1, an open file that is not in the list, goes to 0 in both directions. A lone comic is its own
// neighbour, and the command then opens nothing, as a test below shows.
TEST(NeighbourComicPositionTest, WrapsAtBothEndsAndStartsAtTheFirst) {
  struct Case {
    const char* name;
    ComicStep step;
    int32_t current, count, expected;
  } cases[] = {
      {"next in the middle", ComicStep::Next, 1, 3, 2},
      {"previous in the middle", ComicStep::Previous, 1, 3, 0},
      {"next from the last wraps", ComicStep::Next, 2, 3, 0},
      {"previous from the first wraps", ComicStep::Previous, 0, 3, 2},
      {"next from the first", ComicStep::Next, 0, 3, 1},
      {"previous from the last", ComicStep::Previous, 2, 3, 1},
      {"next of a lone comic", ComicStep::Next, 0, 1, 0},
      {"previous of a lone comic", ComicStep::Previous, 0, 1, 0},
      {"next, the open one not listed", ComicStep::Next, -1, 3, 0},
      {"previous, the open one not listed", ComicStep::Previous, -1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NeighbourComicPosition(c.step, c.current, c.count), c.expected);
  }
}

class NextComicTest : public OpenCommandsTest {
 protected:
  // The archive open at its remembered page, as the opener leaves it.
  void OpenArchive(const std::string& path) {
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    // The tag carries the path of the open file, from which the commands find the folder and the
    // place in it.
    list.SetTag(path);
    for (int page = 1; page <= 5; ++page) list.AddItem(std::to_string(page) + ".jpg", -1);
    modMainStart::CurrentPage = {static_cast<int16_t>(modSearchCache::GetSavedPage(path)), -1};
  }
  void Step(bool next) {
    if (next)
      main.mnuNextCBFile_Click();
    else
      main.mnuPrevCBFile_Click();
  }
};

// Natural order is Vol 1, Vol 2, Vol 10, where plain text order would put Vol 10 before Vol 2.
// Extra.zip is not in the list, so its position is -1 and both directions start at Vol 1. Vol 10
// opens at 3, the page stored for it, and Vol 1 at 1.
TEST_F(NextComicTest, TheNeighbourInNaturalOrderOpensAtItsRememberedPage) {
  const std::string vol1 = File("series/Vol 1.cbr"), vol2 = File("series/Vol 2.cbz");
  const std::string vol10 = ComicAtPage("series/Vol 10.cbz", 3);
  const std::string zip = File("series/Extra.zip");
  File("series/page.jpg");
  struct Case {
    const char* name;
    std::string open;
    bool next;
    std::string opened;
    int16_t page;
  };
  const Case cases[] = {
      {"next of Vol 2 is Vol 10", vol2, true, vol10, 3},
      {"previous of Vol 2 is Vol 1", vol2, false, vol1, 1},
      {"next of Vol 10 wraps to Vol 1", vol10, true, vol1, 1},
      {"previous of Vol 1 wraps to Vol 10", vol1, false, vol10, 3},
      {"a zip is not listed: next opens the first", zip, true, vol1, 1},
      {"a zip is not listed: previous opens the first", zip, false, vol1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenArchive(c.open);
    Step(c.next);
    // The neighbour mark in the entry shows that the flag was up during the open; the next check
    // shows it down again afterwards.
    EXPECT_EQ(TakeLog(), "OpenPath " + c.opened + " T F 2 " + std::to_string(c.page) + " F (neighbour)");
    EXPECT_FALSE(modMainStart::OpenedByNextPrevFile);
  }
}

// Hidden comics take part and letter case does not matter; a "._" twin, cb7 and zip files do not.
TEST_F(NextComicTest, WhichFilesOfTheFolderTakePart) {
  // The list comes out as .Vol 3, Vol 2, VOL 4. From the hidden comic, previous wraps to VOL 4;
  // from VOL 4, next wraps to the hidden one, where a listed Vol 5, 6 or 7 would have come first.
  const std::string vol2 = File("mixed/Vol 2.cbz"), hidden = File("mixed/.Vol 3.cbz"), loud = File("mixed/VOL 4.CBZ");
  for (const char* other : {"mixed/._Vol 2.cbz", "mixed/Vol 5.cb7", "mixed/Vol 6.zip", "mixed/Vol 7.cbt"}) File(other);
  struct Case {
    const char* name;
    std::string open;
    bool next;
    std::string opened;
  };
  const Case cases[] = {
      {"the hidden comic comes first", vol2, false, hidden},
      {"upper-case names are comics too", vol2, true, loud},
      {"the \"._\" twin is left out", hidden, false, loud},
      {"cb7, zip and cbt are left out", loud, true, hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenArchive(c.open);
    Step(c.next);
    EXPECT_EQ(TakeLog(), "OpenPath " + c.opened + " T F 2 1 F (neighbour)");
  }
}

TEST_F(NextComicTest, NothingOpensWithoutANeighbour) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    std::string open;
  };
  // File runs while the table is built, so these files exist before the loop. The lone comic's
  // neighbour is itself and is not opened again.
  const Case cases[] = {
      {"the only comic of its folder", modMainStart::OpenModes::Archive, File("lone/Only.cbz")},
      {"a zip among no comics of the three kinds", modMainStart::OpenModes::Archive, File("zips/a.zip")},
      {"a list of images", modMainStart::OpenModes::Images, File("pictures/a.jpg")},
  };
  File("zips/b.cb7");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode;
    modMainStart::FileList().SetTag(c.open);
    main.mnuNextCBFile_Click();
    main.mnuPrevCBFile_Click();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FALSE(modMainStart::OpenedByNextPrevFile);
  }
}

TEST_F(NextComicTest, AFailingOpenEndsTheCommand) {
  const std::string vol1 = File("failing/Vol 1.cbz");
  File("failing/Vol 2.cbz");
  // Takes the place of the recording opener, checks from inside that the flag is up, then fails.
  // The command has to swallow the failure, as nothing here catches it, and lower the flag.
  pmtest::ScopedPathOpener failing([](const std::string&, bool, bool, int32_t, int16_t, bool) {
    EXPECT_TRUE(modMainStart::OpenedByNextPrevFile);
    throw std::runtime_error("unreadable");
  });
  OpenArchive(vol1);
  main.mnuNextCBFile_Click();
  EXPECT_FALSE(modMainStart::OpenedByNextPrevFile);
}

}  // namespace
