// Another comic opened while a page of the open one is on its way, by every road that opens one:
// the show of the old comic gives up, stores nothing in the new one and removes none of its pages,
// what was asked of the old one goes with it, and the new comic opens at its own first page. What
// other copies hand over while a window of the program is open waits for it: every path of one
// start, and a start's comic that another start's replaced, should that one open nothing.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modEnqueueFromExplorerReceiver.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/PathOpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "dialogs/frmNivelSalto.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/commands/RecentFiles.h"
#include "manager/frmAskRating.h"
#include "manager/modSearchCache.h"
#include "platform/instance/StartIdentity.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/KeptAsks.h"
#include "support/NamedPipe.h"
#include "support/TestFolders.h"
#include "ui/modEnqueueFromExplorer.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"

namespace {

namespace fs = std::filesystem;

class AnotherComicDuringShowTest : public pagetest::RealOpenersTest {
 protected:
  ~AnotherComicDuringShowTest() override {
    decoders.Release();
    // The ratings a test read go with it.
    modSearchCache::ResetSearchCacheState();
  }

  // A comic of `pages` pages named after `tag`, each as tall as `height`: a picture on screen tells
  // which comic it came from.
  std::string Comic(const std::string& name, const std::string& tag, int pages, int height) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= pages; ++i) {
      entries.emplace_back(tag + std::to_string(i) + ".jpg", "stored");
      extractors.heights[entries.back().first] = height;
    }
    return ZipArchive(folder + "/" + name, entries);
  }

  // An archive without pages: only a zip's end record.
  std::string EmptyComic(const std::string& name = "empty.cbz") {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(pmtest::WriteFile(path, std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    return path;
  }
  // A path another copy hands over, as the listener passes it to the window.
  static void HandOver(const std::string& path, const platform::StartIdentity& copy) {
    modEnqueueFromExplorer::PassToWindow(path, copy, app::ReceivePathFromInstance);
  }
  // The n-th of the copies that began after this one.
  static platform::StartIdentity LaterCopy(platform::InstanceId n) {
    return {platform::OwnStart().began + static_cast<uint64_t>(n), n};
  }

  pagetest::FakeExtractors extractors;
};

TEST_F(AnotherComicDuringShowTest, TheNewComicShowsItsOwnFirstPageWhateverRoadOpensIt) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22);
  struct Road {
    const char* name;
    std::function<void(frmMain&)> open;
  };
  const Road roads[] = {
      {"the menu's next comic", [](frmMain& m) { tk::input::Command(m.mnuNextCBFile); }},
      {"a drop", [&b](frmMain& m) { tk::input::Drop(m.pctImageVisible, {b}, tk::vbLeftButton, 0, 1, 1); }},
      {"a hand-off", [&b](frmMain&) { HandOver(b, {.pid = 1}); }},
      {"the comic manager's open",
       [&b](frmMain&) { core::CurrentPathOpenerHooks().OpenPath(b, true, false, modMainStart::kLastPath, 1, false); }},
  };
  enum class Hold { Extraction, Decode };
  for (const Hold hold : {Hold::Extraction, Hold::Decode}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (hold == Hold::Decode ? ", the page decoding" : ", the page extracted"));
      app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
      RunOut();
      ASSERT_EQ(modMainStart::FileList().Tag(), a);
      // While page 2 of a is on its way, the reader turns on and opens b.
      bool askedDuringShow = false;
      const auto ask = [&] {
        askedDuringShow = viewer::ShowingPage;
        tk::input::Command(main.MenuSiguiente);
        road.open(main);
      };
      if (hold == Hold::Extraction) {
        extractors.during = [&] {
          extractors.during = nullptr;
          tk::DoEvents();
          ask();
        };
      } else {
        decoders.Hold();
        tk::PostDeferred([&] {
          ask();
          decoders.Release();
        });
      }
      tk::input::Command(main.MenuSiguiente);
      RunOut();
      EXPECT_TRUE(askedDuringShow);
      EXPECT_EQ(modMainStart::FileList().Tag(), b);
      EXPECT_EQ(modMainStart::FileList().ListCount(), 2);
      EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
      EXPECT_EQ(ShownHeight(), 22);
      EXPECT_NE(main.Caption().find("b.cbz"), std::string::npos) << main.Caption();
      EXPECT_TRUE(host.MsgBoxes().empty());
    }
  }
}

// Recent entries clicked one after the other during a show: the last one clicked replaces the
// others, and opens the comic it showed when clicked.
TEST_F(AnotherComicDuringShowTest, RecentEntriesClickedDuringAShowOpenTheLastComicClicked) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22), c = Comic("c.cbz", "c", 3, 33);
  for (const std::string& path : {c, b, a}) {
    app::OpenPath(path, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
  }
  ASSERT_EQ(modMainStart::Setting(mainwindow::RecentSlot(2)), c);
  // While page 2 of a is on its way: c, then b, the entries below a.
  bool clickedDuringShow = false;
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::DoEvents();
    clickedDuringShow = viewer::ShowingPage;
    tk::input::Command(main.MenuReciente[2]);
    tk::input::Command(main.MenuReciente[1]);
  };
  tk::input::Command(main.MenuSiguiente);
  RunOut();
  EXPECT_TRUE(clickedDuringShow);
  EXPECT_EQ(modMainStart::FileList().Tag(), b);
  EXPECT_EQ(ShownHeight(), 22);
  // c never opened: the recent list is b, then a, which was open.
  EXPECT_EQ(modMainStart::Setting(mainwindow::RecentSlot(1)), a);
}

// A path handed over while a page of the comic is on its way, that cannot be opened: one that is gone or
// of no kind the program opens gives the show no way at all; an archive that turns out to hold no
// page does, but then the comic goes on at the page that show was bringing. The message comes once.
TEST_F(AnotherComicDuringShowTest, APathHandedOverThatCannotBeOpenedLeavesTheComicAtItsPage) {
  const std::string a = Comic("a.cbz", "a", 4, 11);
  const std::string empty = EmptyComic();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/notes.txt", "no pages"));
  struct Case {
    const char* name;
    std::string path;
    int16_t page;  // 1: handed over while the comic's first page is on its way, else while its last one is
  };
  const Case cases[] = {
      {"an archive without pages, as the comic opens", empty, 1},
      {"a path that is not there", folder + "/gone.cbz", 4},
      {"a file of no kind the program opens", folder + "/notes.txt", 4},
  };
  modShortcutKeys::BuildShortcutTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.AnswerMsgBox(tk::vbOK);
    const size_t boxes = host.MsgBoxes().size();
    // The comic stays open from the first row on; the others start from its first page.
    if (c.page != 1) {
      tk::input::KeyDown(main, tk::vk::kHome, 0);
      RunOut();
    }
    // Handed over while the page's file is extracted.
    bool duringShow = false;
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      duringShow = viewer::ShowingPage;
      HandOver(c.path, {.pid = 5});
    };
    if (c.page != 1)
      tk::input::KeyDown(main, tk::vk::kEnd, 0);
    else
      app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    EXPECT_TRUE(duringShow);
    EXPECT_EQ(modMainStart::FileList().Tag(), a);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{c.page, -1}));
    EXPECT_EQ(ShownHeight(), 11);
    EXPECT_EQ(host.MsgBoxes().size(), boxes + 1);
  }
}

// Keys pressed around a path handed over during a comic's first page that cannot be opened (a named
// pipe named like a comic, a file of no kind the program opens, a path not there) are each done after
// its message, in whatever order the key and the path came: the path opened nothing.
TEST_F(AnotherComicDuringShowTest, KeysAroundAPathHandedOverThatCannotBeOpenedAreDone) {
  const std::string pipe = folder + "/fifo.cbz";
  ASSERT_TRUE(pmtest::MakeNamedPipe(pipe));
  ASSERT_TRUE(pmtest::WriteFile(folder + "/notes.txt", "no pages"));
  const std::string paths[] = {pipe, folder + "/notes.txt", folder + "/gone.cbz"};
  const auto pageDown = [this] { tk::input::KeyDown(main, tk::vk::kPageDown, 0); };
  struct Order {
    const char* name;
    std::function<void(const std::function<void()>& handOver)> play;
    int16_t page;
  };
  const Order orders[] = {
      {"the path, then Page Down",
       [&](const std::function<void()>& handOver) {
         handOver();
         pageDown();
       },
       2},
      {"Page Down, then the path",
       [&](const std::function<void()>& handOver) {
         pageDown();
         handOver();
       },
       2},
      {"Page Down, the path, Page Down",
       [&](const std::function<void()>& handOver) {
         pageDown();
         handOver();
         pageDown();
       },
       3},
  };
  modShortcutKeys::BuildShortcutTables();
  platform::InstanceId copy = 120;
  int comics = 0;
  for (const std::string& path : paths) {
    for (const Order& order : orders) {
      SCOPED_TRACE(fs::path(path).filename().string() + ": " + order.name);
      host.AnswerMsgBox(tk::vbOK);
      const size_t boxes = host.MsgBoxes().size();
      extractors.during = [&] {
        extractors.during = nullptr;
        tk::DoEvents();
        order.play([&] { HandOver(path, LaterCopy(++copy)); });
      };
      const std::string comic = Comic("k" + std::to_string(++comics) + ".cbz", "k", 5, 11);
      app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
      // After a file of no kind, the image queue goes on with what came before it.
      pmtest::DoKeptAsks();
      app::timerVerImagEncoladas_Timer();
      RunOut();
      EXPECT_EQ(modMainStart::FileList().Tag(), comic);
      EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{order.page, -1}));
      EXPECT_EQ(host.MsgBoxes().size(), boxes + 1);
    }
  }
}

// Steps to the next or previous comic asked during a comic's first page count from the comic the
// steps before got to, and open only the last; steps that come back to the comic open leave it as it
// was, with what was asked of it. A document named (a hand-off, an open dialog) replaces the steps
// before it, and steps after it count from what it opens: should it open nothing, from where the
// steps it replaced got to.
TEST_F(AnotherComicDuringShowTest, StepsToTheNextOrPreviousComicCountFromEachOther) {
  const std::string comics[] = {Comic("a.cbz", "a", 4, 11), Comic("b.cbz", "b", 4, 22), Comic("c.cbz", "c", 4, 33),
                                Comic("d.cbz", "d", 4, 44)};
  const std::string& b = comics[1];
  const auto key = [this](int code, int shift = 0) { tk::input::KeyDown(main, code, shift); };
  const auto next = [&] { key('N', tk::vbCtrlMask); };
  const auto previous = [&] { key('B', tk::vbCtrlMask); };
  platform::InstanceId copy = 140;
  struct Case {
    const char* name;
    std::function<void()> during;  // while b's first page is on its way
    int opened;                    // the comic that ends open, by its place
    int16_t page;
  };
  const Case cases[] = {
      {"Ctrl+N twice",
       [&] {
         next();
         next();
       },
       3, 1},
      {"Ctrl+N, then Actions > Open next comic",
       [&] {
         next();
         tk::input::Command(main.mnuNextCBFile);
       },
       3, 1},
      {"Ctrl+N three times: round to the first",
       [&] {
         next();
         next();
         next();
       },
       0, 1},
      {"Ctrl+B twice: round to the last",
       [&] {
         previous();
         previous();
       },
       3, 1},
      {"Ctrl+N, Ctrl+B: b stays",
       [&] {
         next();
         previous();
       },
       1, 1},
      {"Page Down, Ctrl+N, Ctrl+B: b stays, and the turn is done",
       [&] {
         key(tk::vk::kPageDown);
         next();
         previous();
       },
       1, 2},
      {"Ctrl+N, Page Down, Ctrl+N",
       [&] {
         next();
         key(tk::vk::kPageDown);
         next();
       },
       3, 1},
      {"Ctrl+N, then a hand-off of a.cbz",
       [&] {
         next();
         HandOver(comics[0], LaterCopy(++copy));
       },
       0, 1},
      {"a hand-off of c.cbz, then Ctrl+N",
       [&] {
         HandOver(comics[2], LaterCopy(++copy));
         next();
       },
       3, 1},
      {"Ctrl+N, File > Open image file cancelled, Ctrl+N",
       [&] {
         next();
         host.AnswerOpenFile({});
         tk::input::Command(main.MenuUnaImagen);
         next();
       },
       3, 1},
  };
  modShortcutKeys::BuildShortcutTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      c.during();
    };
    modMainStart::LastArchiveOpenTime = 0;
    modMainStart::LastStartFromOutside.reset();
    app::OpenPath(b, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    EXPECT_EQ(modMainStart::FileList().Tag(), comics[c.opened]);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{c.page, -1}));
    EXPECT_EQ(ShownHeight(), 11 * (c.opened + 1));
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// Comics from other copies while the first page of one this copy's start opened is on its way, or just
// after it came: the comic of the start that began last is the one on screen. Another copy's comic
// opens, unless that copy began before this one; of two handed over by one copy, the first does; of
// copies started one right after the other, which may reach this copy in either order, the one that
// began later, whatever the earlier one names. A copy given the process id of one whose comic opened is
// another start, and one whose start time could not be read is ordered after none.
TEST_F(AnotherComicDuringShowTest, AComicHandedOverAsTheFirstPageOfAnotherShowsOpensUnlessItsStartBeganEarlier) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22), c = Comic("c.cbz", "c", 3, 33);
  const std::string picture = folder + "/red.png";
  ASSERT_TRUE(pmtest::WriteFile(picture, pagetest::PageBytes(10, 44, "r")));
  const uint64_t own = platform::OwnStart().began;
  struct HandedOver {
    const std::string& path;
    platform::StartIdentity copy;
  };
  struct Case {
    const char* name;
    std::vector<HandedOver> handed;
    std::vector<HandedOver> thenOnceOpen;  // once the comics handed over before have opened
    const std::string& shown;
    int height;
  };
  for (const bool duringShow : {true, false}) {
    // The copies of each pass begin after those of the pass before.
    const uint64_t began = own + (duringShow ? 1000 : 2000);
    const Case cases[] = {
        {"b", {{b, {began + 1, 101}}}, {}, b, 22},
        {"b and c by one copy", {{b, {began + 2, 102}}, {c, {began + 2, 102}}}, {}, b, 22},
        {"b by a copy that began before this one", {{b, {own - 1, 103}}}, {}, a, 11},
        {"c, then b by a copy that began before c's", {{c, {began + 4, 104}}, {b, {began + 3, 105}}}, {}, c, 33},
        {"c, then b by a copy that began in the same tick with a lower id",
         {{c, {began + 5, 107}}, {b, {began + 5, 106}}},
         {},
         c,
         33},
        {"b, then c by a later copy given the same id", {{b, {began + 6, 108}}}, {{c, {began + 300, 108}}}, c, 33},
        {"b by a copy whose start time could not be read", {{b, {0, 109}}}, {}, b, 22},
        {"c, then a picture by a copy that began before c's",
         {{c, {began + 8, 110}}, {picture, {began + 7, 111}}},
         {},
         c,
         33},
        {"c, then a picture by a copy that began before this one",
         {{c, {began + 9, 112}}},
         {{picture, {own - 1, 113}}},
         c,
         33},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (duringShow ? ", while a's first page is on its way" : ", as it has come"));
      const auto handOver = [](const std::vector<HandedOver>& handed) {
        for (const HandedOver& path : handed) HandOver(path.path, path.copy);
      };
      if (duringShow) {
        extractors.during = [&] {
          extractors.during = nullptr;
          tk::DoEvents();
          handOver(k.handed);
        };
      }
      modMainStart::LastArchiveOpenTime = 0;
      modMainStart::LastStartFromOutside.reset();
      app::OpenStartPath(a, 1, platform::OwnStart());
      if (!duringShow) handOver(k.handed);
      RunOut();
      handOver(k.thenOnceOpen);
      RunOut();
      // Pictures handed over wait for the queue's tick.
      app::timerVerImagEncoladas_Timer();
      RunOut();
      EXPECT_EQ(modMainStart::FileList().Tag(), k.shown);
      EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
      EXPECT_EQ(ShownHeight(), k.height);
      EXPECT_NE(main.Caption().find(fs::path(k.shown).filename().string()), std::string::npos) << main.Caption();
      EXPECT_TRUE(host.MsgBoxes().empty());
    }
  }
}

// Another document asked for while the last page is on its way, that opens nothing (a dialog
// cancelled, an archive without pages): the page comes all the same, unless Escape stopped it, and
// the turns asked before it, which it replaced, come back.
TEST_F(AnotherComicDuringShowTest, ADocumentAskedDuringAShowThatOpensNothingLetsThePageCome) {
  const std::string empty = EmptyComic(), alsoEmpty = EmptyComic("also-empty.cbz");
  const auto openImageCancelled = [this] {
    host.AnswerOpenFile({});
    tk::input::Command(main.MenuUnaImagen);
  };
  const auto escape = [this] { tk::input::KeyDown(main, tk::vk::kEscape, 0); };
  const auto pageUpTwice = [this] {
    for (int i = 0; i < 2; ++i) tk::input::KeyDown(main, tk::vk::kPageUp, 0);
  };
  struct Case {
    const char* name;
    std::function<void()> ask;
    int16_t page;
  };
  const Case cases[] = {
      {"File > Open image file, cancelled", openImageCancelled, 4},
      {"an archive without pages handed over",
       [&] {
         host.AnswerMsgBox(tk::vbOK);
         HandOver(empty, {.pid = 5});
       },
       4},
      {"Escape, then File > Open image file, cancelled",
       [&] {
         escape();
         openImageCancelled();
       },
       1},
      {"File > Open image file, cancelled, then Escape",
       [&] {
         openImageCancelled();
         escape();
       },
       1},
      {"Page Up twice, then an archive without pages handed over",
       [&] {
         pageUpTwice();
         host.AnswerMsgBox(tk::vbOK);
         HandOver(alsoEmpty, LaterCopy(6));
       },
       2},
      {"Page Up twice, then File > Open image file, cancelled",
       [&] {
         pageUpTwice();
         openImageCancelled();
       },
       2},
  };
  modShortcutKeys::BuildShortcutTables();
  int comics = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A comic of its own, whose last page is not unpacked yet.
    const std::string a = Comic("a" + std::to_string(++comics) + ".cbz", "a", 4, 11);
    app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage[0], 1);
    bool duringShow = false;
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      duringShow = viewer::ShowingPage;
      c.ask();
    };
    tk::input::KeyDown(main, tk::vk::kEnd, 0);
    RunOut();
    EXPECT_TRUE(duringShow);
    EXPECT_EQ(modMainStart::FileList().Tag(), a);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{c.page, -1}));
    EXPECT_EQ(ShownHeight(), 11);
    // Left at its first page: no rating is asked.
    tk::input::KeyDown(main, tk::vk::kHome, 0);
    RunOut();
  }
}

// A start hands over more pictures than asks are kept while the line-jump window is open: they are
// one list, all of it listed once the window closes.
TEST_F(AnotherComicDuringShowTest, EveryPictureOneStartHandsOverWhileAWindowIsOpenIsListed) {
  constexpr int kPictures = 300;
  modShortcutKeys::BuildShortcutTables();
  app::OpenPath(Comic("a.cbz", "a", 4, 11), true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  std::vector<std::string> pictures;
  for (int i = 1; i <= kPictures; ++i) {
    pictures.push_back(folder + "/p" + std::to_string(1000 + i) + ".png");
    ASSERT_TRUE(pmtest::WriteFile(pictures.back(), pagetest::PageBytes(10, 100 + i, "p")));
  }
  bool keptWhileOpen = false;
  host.OnModal<frmNivelSalto>([&](frmNivelSalto& window) {
    for (const std::string& picture : pictures) HandOver(picture, LaterCopy(7));
    keptWhileOpen = viewer::AsksWaiting() && modMainStart::FileList().ListCount() == 4;
    window.cmdCancelar.SetValue(true);
  });
  tk::input::KeyDown(main, 'L', tk::vbCtrlMask);
  RunOut();
  app::timerVerImagEncoladas_Timer();
  RunOut();
  EXPECT_TRUE(keptWhileOpen);
  ASSERT_EQ(modMainStart::FileList().ListCount(), kPictures);
  EXPECT_EQ(modMainStart::FileList().List(kPictures - 1), pictures.back());
  tk::input::KeyDown(main, tk::vk::kEnd, 0);
  RunOut();
  EXPECT_EQ(modMainStart::CurrentPage[0], kPictures);
  EXPECT_EQ(ShownHeight(), 100 + kPictures);
}

// While the rating past the last page is asked, one start hands over two comics and another start
// an archive without pages: that one opens nothing, so the first start's first comic opens.
TEST_F(AnotherComicDuringShowTest, AComicThatOpensNothingGivesBackTheComicItReplaced) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22), c = Comic("c.cbz", "c", 3, 33);
  const std::string empty = EmptyComic();
  // The rating is stored beside the settings.
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  modSearchCache::ResetSearchCacheState();
  SetSlot(cfg::kAskRatingSlot, "1");
  app::OpenPath(a, true, false, modMainStart::kLastPath, 4, false);
  RunOut();
  ASSERT_EQ(modMainStart::CurrentPage[0], 4);
  bool asked = false;
  host.OnModal<frmAskRating>([&](frmAskRating& rating) {
    asked = true;
    HandOver(b, LaterCopy(21));
    HandOver(c, LaterCopy(21));
    HandOver(empty, LaterCopy(22));
    rating.cmdCancelar.SetValue(true);
  });
  host.AnswerMsgBox(tk::vbOK);
  tk::input::Command(main.MenuSiguiente);
  RunOut();
  EXPECT_TRUE(asked);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(modMainStart::FileList().Tag(), b);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
  EXPECT_EQ(ShownHeight(), 22);
}

// A command of the page list's pop-up, chosen while another folder is handed over, was asked of the
// folder it was chosen on: once that folder is replaced it does nothing; should the other open
// nothing, it acts on the row it was chosen on.
TEST_F(AnotherComicDuringShowTest, AListCommandChosenAsAnotherFolderIsHandedOverActsOnlyOnItsOwnFolder) {
  const auto pictures = [this](const std::string& name, int height) {
    const std::string path = folder + "/" + name;
    fs::create_directories(path);
    for (int i = 1; i <= 5; ++i)
      EXPECT_TRUE(
          pmtest::WriteFile(path + "/p" + std::to_string(i) + ".png", pagetest::PageBytes(10, height + i, name)));
    return path;
  };
  const std::string other = pictures("other", 20);
  const std::string none = folder + "/none";
  fs::create_directories(none);
  struct Case {
    const char* name;
    const std::string& handed;
    bool opens;
  };
  const Case cases[] = {{"a folder of pictures", other, true}, {"a folder without pictures", none, false}};
  window.refillForReal = true;
  main.List_FP.SetHeight(30000);
  platform::InstanceId copy = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string open = pictures("open" + std::to_string(copy), 10);
    app::OpenPath(open, false, false, modMainStart::kLastPath, 1, false);
    RunOut();
    ASSERT_EQ(modMainStart::FileList().ListCount(), 5);
    // Delete from disk, on row 4, while the other folder comes.
    host.OnPopup([&](tk::Menu&) {
      HandOver(c.handed, LaterCopy(++copy));
      return &main.menuListFPBorrarDelDisco;
    });
    if (!c.opens) {
      host.AnswerMsgBox(tk::vbOK);   // no pages
      host.AnswerMsgBox(tk::vbYes);  // the deletion
    }
    tk::input::Reset();
    tk::input::MousePress(main.List_FP, tk::vbRightButton, 0, 5, 3 * main.List_FP.ItemHeightPixels() + 1);
    // What the folder asked of waits for the image queue's tick.
    pmtest::DoKeptAsks();
    app::timerVerImagEncoladas_Timer();
    RunOut();
    EXPECT_EQ(fs::exists(open + "/p4.png"), c.opens);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(fs::exists(other + "/p" + std::to_string(i) + ".png")) << i;
    ASSERT_EQ(modMainStart::FileList().ListCount(), c.opens ? 5 : 4);
    EXPECT_EQ(modMainStart::FileList().List(0), (c.opens ? other : open) + "/p1.png");
  }
}

// File > Extract chosen during a show of one comic while another is handed over was asked of the
// comic on screen, which the other replaces: no dialog opens, for either.
TEST_F(AnotherComicDuringShowTest, ACommandChosenOnAComicThatAnotherReplacesDoesNothing) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22);
  app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  ASSERT_TRUE(main.menuExtraerACarpeta.Enabled());
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::DoEvents();
    HandOver(b, LaterCopy(60));
    tk::input::Command(main.menuExtraerACarpeta);
  };
  tk::input::Command(main.MenuSiguiente);
  RunOut();
  EXPECT_EQ(modMainStart::FileList().Tag(), b);
  EXPECT_EQ(ShownHeight(), 22);
  EXPECT_TRUE(host.ModalsShown().empty());
}

// Escape during a first page stops the turns asked before it wherever they wait, those an archive
// handed over meanwhile took included: after its box, the comic is where Escape alone leaves it.
TEST_F(AnotherComicDuringShowTest, EscapeStopsTheTurnsAnArchiveHandedOverTook) {
  const std::string empty = EmptyComic();
  modShortcutKeys::BuildShortcutTables();
  std::array<int16_t, 2> without{};
  int comics = 0;
  for (const bool handOver : {false, true}) {
    SCOPED_TRACE(handOver ? "an archive without pages handed over before Escape" : "Escape alone");
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      for (int i = 0; i < 3; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
      if (handOver) {
        host.AnswerMsgBox(tk::vbOK);
        HandOver(empty, LaterCopy(70));
      }
      tk::input::KeyDown(main, tk::vk::kEscape, 0);
    };
    app::OpenPath(Comic("e" + std::to_string(++comics) + ".cbz", "e", 5, 11), true, false, modMainStart::kLastPath, 1,
                  false);
    RunOut();
    if (handOver)
      EXPECT_EQ(modMainStart::CurrentPage, without);
    else
      without = modMainStart::CurrentPage;
    EXPECT_LE(modMainStart::CurrentPage[0], 1);
  }
}

// A document that opens nothing while another waits gives nothing back to the comic open: the one
// waiting replaces that too, so no page of the comic open comes between them. Should every document
// asked for open nothing, the comic's show comes back with the turns asked of it.
TEST_F(AnotherComicDuringShowTest, ADocumentThatOpensNothingBringsBackNoPageWhileAnotherWaits) {
  const std::string good = Comic("good.cbz", "g", 3, 22);
  const std::string empty = EmptyComic(), alsoEmpty = EmptyComic("also-empty.cbz");
  modShortcutKeys::BuildShortcutTables();
  platform::InstanceId copy = 80;
  const auto pageDown = [this](int count) {
    for (int i = 0; i < count; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  };
  // Handed over while the box of the one before is open.
  const auto whileItsBoxIsOpen = [&](const std::string& path) {
    host.AnswerMsgBox([&, path] {
      HandOver(path, LaterCopy(++copy));
      return tk::vbOK;
    });
  };
  struct Case {
    const char* name;
    std::function<void()> during;
    bool goodOpens;
    int16_t page;
  };
  const Case cases[] = {
      {"Page Down x2, an empty archive, and good.cbz handed over while its box is open",
       [&] {
         pageDown(2);
         whileItsBoxIsOpen(good);
         HandOver(empty, LaterCopy(++copy));
       },
       true, 1},
      {"Page Down x3, good.cbz, Page Down x2, an empty archive",
       [&] {
         pageDown(3);
         HandOver(good, LaterCopy(++copy));
         pageDown(2);
         host.AnswerMsgBox(tk::vbOK);
         HandOver(empty, LaterCopy(++copy));
       },
       true, 1},
      {"Page Down x2, an empty archive, and another handed over while its box is open",
       [&] {
         pageDown(2);
         whileItsBoxIsOpen(alsoEmpty);
         host.AnswerMsgBox(tk::vbOK);
         HandOver(empty, LaterCopy(++copy));
       },
       false, 3},
  };
  int comics = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string a = Comic("f" + std::to_string(++comics) + ".cbz", "f", 5, 11);
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      c.during();
    };
    std::vector<int> heights;
    duringShow = [&heights] { heights.push_back(ShownHeight()); };
    app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    duringShow = nullptr;
    EXPECT_EQ(modMainStart::FileList().Tag(), c.goodOpens ? good : a);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{c.page, -1}));
    // Every page shown is of the comic that stays.
    EXPECT_EQ(heights, std::vector<int>(heights.size(), c.goodOpens ? 22 : 11));
    EXPECT_FALSE(heights.empty());
  }
}

// Turns that have begun to pass when an archive without pages is handed over come back once its box
// is answered, from the page they had got to: the comic ends where the same turns end without it.
TEST_F(AnotherComicDuringShowTest, TurnsPassingWhenAnEmptyArchiveIsHandedOverEndWhereTheyWould) {
  const std::string empty = EmptyComic();
  modShortcutKeys::BuildShortcutTables();
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::DoEvents();
    for (int i = 0; i < 5; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  };
  app::OpenPath(Comic("t.cbz", "t", 10, 11), true, false, modMainStart::kLastPath, 1, false);
  // The first turn has passed; the others wait.
  for (int turn = 0; turn < 100 && viewer::PagesTurnedFrom()[0] != 2; ++turn) tk::DoEvents();
  ASSERT_EQ(viewer::PagesTurnedFrom()[0], 2);
  host.AnswerMsgBox(tk::vbOK);
  HandOver(empty, LaterCopy(90));
  RunOut();
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{6, -1}));
}

// Keys pressed while a picture handed over waits for the image queue to open its folder were asked
// of that folder: they turn its pages once it shows.
TEST_F(AnotherComicDuringShowTest, KeysPressedWhileAPictureHandedOverWaitsForItsFolderTurnThatFolder) {
  app::OpenPath(Comic("a.cbz", "a", 4, 11), true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  const std::string pictures = folder + "/pictures";
  fs::create_directories(pictures);
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(pmtest::WriteFile(pictures + "/p" + std::to_string(i) + ".png", pagetest::PageBytes(10, 40 + i, "p")));
  modShortcutKeys::BuildShortcutTables();
  HandOver(pictures + "/p1.png", LaterCopy(91));
  pmtest::DoKeptAsks();
  for (int i = 0; i < 2; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  app::timerVerImagEncoladas_Timer();
  RunOut();
  EXPECT_EQ(modMainStart::FileList().List(0), pictures + "/p1.png");
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, -1}));
  EXPECT_EQ(ShownHeight(), 43);
}

// Of two comics one start hands over, the first opens. An archive without pages that a later start
// hands over during the first comic's page 1 gives the second back, and the first start's place,
// which still leaves it out.
TEST_F(AnotherComicDuringShowTest, AnEmptyArchiveOfALaterStartLeavesTheFirstComicOfAnEarlierStartOpen) {
  const std::string a = Comic("a.cbz", "a", 4, 11), b = Comic("b.cbz", "b", 2, 22), c = Comic("c.cbz", "c", 3, 33);
  const std::string empty = EmptyComic();
  app::OpenPath(a, true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::DoEvents();
    host.AnswerMsgBox(tk::vbOK);
    HandOver(empty, LaterCopy(93));
  };
  HandOver(b, LaterCopy(92));
  HandOver(c, LaterCopy(92));
  RunOut();
  EXPECT_EQ(modMainStart::FileList().Tag(), b);
  EXPECT_EQ(ShownHeight(), 22);
}

}  // namespace
