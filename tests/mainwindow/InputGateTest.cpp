// The window's input gate while a show waits: input of every kind, played as the display delivers
// it, is done once and afterwards, one ask at a time at the top of the event loop; never inside the
// show, a dialog of an earlier ask or by keeping itself again. Menus open at once. What replaces or
// cancels what stands in the queue, and the queue's bound.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "mainwindow/DuringShowFixture.h"
#include "mainwindow/input/MouseRules.h"
#include "manager/frmSearchCb.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/KeptAsks.h"
#include "support/ScopedPathOpener.h"
#include "viewer/PageFileWatch.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;

class KeptInputTest : public DuringShowTest {
 protected:
  // A click on a button as the display delivers it: the press, the release, then the command.
  static void ClickButton(tk::CommandButton& button) {
    tk::input::Reset();
    tk::input::MousePress(button, tk::vbLeftButton, 0, 2, 2);
    tk::input::MouseRelease(button, tk::vbLeftButton, 0, 2, 2);
    tk::input::Command(button);
  }
  static void RightClick(tk::Control& control) {
    tk::input::Reset();
    tk::input::MousePress(control, tk::vbRightButton, 0, 2, 2);
    tk::input::MouseRelease(control, tk::vbRightButton, 0, 2, 2);
  }
  // Every pop-up that opens is counted, with whether a show was under way; nothing is chosen.
  void CountPopups() {
    host.OnPopup([this](tk::Menu&) {
      popups.push_back(viewer::ShowingPage);
      CountPopups();
      return nullptr;
    });
  }
  // A path another copy hands over, as the window takes it: it opens, which the fakes tell by
  // naming the open document after it (a document that changed nothing gives back what it replaced).
  void HandOver(const std::string& path, platform::InstanceId copy) {
    tk::input::HandOff(path, {.pid = copy}, [this, path] {
      handed.push_back(path);
      modMainStart::FileList().SetTag(path);
    });
  }

  std::vector<bool> popups;
  std::vector<std::string> handed;
  // Paths dropped open the same way.
  std::vector<std::string> opened;
  pmtest::ScopedPathOpener opens{[this](const std::string& path, bool, bool, int32_t, int16_t, bool) {
    opened.push_back(path);
    modMainStart::FileList().SetTag(path);
  }};
};

// Each kind that once kept itself again, and so spun for ever once two of it waited.
TEST_F(KeptInputTest, TwoOfEachKindKeptBehindAShowAreEachDoneOnce) {
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> twice;
    std::function<void(NavigationMain&)> check;
  };
  const Case cases[] = {
      {"two clicks on the toolbar's next button: two pages on",
       [](NavigationMain& f) {
         ClickButton(f.cmdSig);
         ClickButton(f.cmdSig);
       },
       [this](NavigationMain&) {
         EXPECT_EQ(ShownPages(), (std::vector<int>{2, 4}));
         EXPECT_EQ(modMainStart::CurrentPage[0], 4);
       }},
      {"two paths handed over by one copy: both taken, as one list",
       [this](NavigationMain&) {
         for (const char* path : {"/one.png", "/two.png"}) HandOver(path, 7);
       },
       [this](NavigationMain&) {
         EXPECT_EQ(handed, (std::vector<std::string>{"/one.png", "/two.png"}));
       }},
      {"two drops: the later one opens",
       [](NavigationMain& f) {
         tk::input::Drop(f.pctImageVisible, {"/one.cbz"}, tk::vbLeftButton, 0, 1, 1);
         tk::input::Drop(f.pctImageVisible, {"/two.cbz"}, tk::vbLeftButton, 0, 1, 1);
       },
       [this](NavigationMain&) { EXPECT_EQ(opened, std::vector<std::string>{"/two.cbz"}); }},
      {"two right presses on the toolbar: its menu opens at once, each time",
       [](NavigationMain& f) {
         RightClick(f.frmControles);
         RightClick(f.frmControles);
       },
       [this](NavigationMain&) {
         EXPECT_EQ(popups, (std::vector<bool>{true, true}));
       }},
      {"two right presses on the music strip: its menu opens at once, each time",
       [](NavigationMain& f) {
         RightClick(f.LblWinamptitulo);
         RightClick(f.LblWinamptitulo);
       },
       [this](NavigationMain&) {
         EXPECT_EQ(popups, (std::vector<bool>{true, true}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = Open();
    CountPopups();
    TurnWhile(form, [&] { c.twice(form); });
    RunOut();
    c.check(form);
    EXPECT_FALSE(viewer::AsksWaiting());
    shows.clear();
    handed.clear();
    opened.clear();
    popups.clear();
  }
}

// A close waiting for the show to end: the window takes no more paths handed over, which the later
// copy then opens itself, instead of queueing them behind the close.
TEST_F(KeptInputTest, AWindowToCloseTakesNoPathsHandedOver) {
  NavigationMain& form = Open();
  app::MainWindowHandOffHooks handOffs;
  bool takenWhileClosing = true;
  TurnWhile(form, [&] {
    tk::input::Close(form);
    takenWhileClosing = handOffs.TakesPaths();
  });
  EXPECT_FALSE(takenWhileClosing);
  RunOut();
  EXPECT_FALSE(form.IsLoaded());
}

// A kept command's modal window runs events while it is open, and work in it that holds the pages
// back ends (and lets the asks go on) there: what was asked before the command is done first, what
// was asked after it waits until the window closes and is then done in turn.
TEST_F(KeptInputTest, AsksKeptAfterACommandWaitForItsWindowToClose) {
  NavigationMain& form = Open();
  viewer::CurrentPageRotation = {PageRotation::None, PageRotation::None};
  int pageWhileOpen = 0;
  bool turnedBefore = false, waitedWhileOpen = false;
  host.OnModal<frmSearchCb>([&](frmSearchCb& manager) {
    turnedBefore = viewer::CurrentPageRotation[0] == PageRotation::QuarterClockwise;
    { const viewer::ShowsHeldBack held; }
    for (int i = 0; i < 5; ++i) tk::DoEvents();
    pageWhileOpen = modMainStart::CurrentPage[0];
    waitedWhileOpen = viewer::AsksWaiting();
    manager.cmdCancelar.SetValue(true);
  });
  TurnWhile(form, [&] {
    tk::input::Command(form.menuGirarHorario);
    tk::input::Command(form.menuSearch);
    Press(form, tk::vk::kPageDown);
    Press(form, tk::vk::kPageDown);
  });
  RunOut();
  EXPECT_TRUE(turnedBefore);
  EXPECT_EQ(pageWhileOpen, 2);
  EXPECT_TRUE(waitedWhileOpen);
  EXPECT_EQ(modMainStart::CurrentPage[0], 4);
}

// The page's menu, on a right press during a turn, opens at once, on the page or on the frame its
// transition lays over the viewport; the item chosen in it waits for the show like any command.
TEST_F(KeptInputTest, ARightPressDuringATurnOpensThePagesMenuAtOnce) {
  const auto savedClick = modMainStart::MouseClickActions;
  const auto savedDouble = modMainStart::MouseDblClickActions;
  modMainStart::MouseClickActions.fill(mainwindow::kActionNothing);
  modMainStart::MouseDblClickActions.fill(mainwindow::kActionNothing);
  modMainStart::MouseClickActions[static_cast<size_t>(mainwindow::ActionIndex(tk::vbRightButton, 0))] =
      mainwindow::kActionPopup;
  for (tk::PictureBox frmMain::*surface : {&frmMain::ImageVisible, &frmMain::ImageTrans}) {
    NavigationMain& form = Open();
    SCOPED_TRACE((form.*surface).Name());
    bool openedDuringShow = false;
    host.OnPopup([&](tk::Menu&) {
      openedDuringShow = viewer::ShowingPage;
      return &form.MnuPopupSiguiente;
    });
    TurnWhile(form, [&] { RightClick(form.*surface); });
    RunOut();
    EXPECT_TRUE(openedDuringShow);
    EXPECT_EQ(ShownPages(), (std::vector<int>{2, 3}));
    shows.clear();
  }
  modMainStart::MouseClickActions = savedClick;
  modMainStart::MouseDblClickActions = savedDouble;
}

// A drag in the page list during a show moves no page under it; it is done once the show has ended.
TEST_F(KeptInputTest, AListDragWaitsForTheShow) {
  NavigationMain& form = Open();
  form.FP_CargarListBox();
  const auto listNow = [] {
    std::vector<std::string> names;
    for (int32_t i = 0; i < modMainStart::FileList().ListCount(); ++i)
      names.push_back(modMainStart::FileList().List(i));
    return names;
  };
  const std::vector<std::string> before = listNow();
  const int row = form.List_FP.ItemHeightPixels();
  std::vector<std::string> duringDrag;
  // A press on row 3 shows page 3; the drag comes while it is shown.
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::input::MouseMove(form.List_FP, tk::vbLeftButton, 0, 5, 6 * row + 1);
    duringDrag = listNow();
  };
  tk::input::Reset();
  tk::input::MousePress(form.List_FP, tk::vbLeftButton, 0, 5, 2 * row + 1);
  RunOut();
  EXPECT_EQ(duringDrag, before);
  EXPECT_NE(listNow(), before);
  tk::input::MouseRelease(form.List_FP, tk::vbLeftButton, 0, 5, 6 * row + 1);
  RunOut();
}

TEST_F(KeptInputTest, ARewrittenPageFileWaitsForTheShow) {
  NavigationMain& form = OpenDocument(pmtest::kImages, 10);
  for (tk::Menu* item : {&form.MenuSiguiente, &form.MenuAnterior}) item->SetEnabled(true);
  // Nothing read ahead: page 2's show decodes it, and waits while it is held.
  modMainStart::CurrentPage = {-1, -1};
  viewer::ShowPage(1, {.a_bNoReadAhead = true});
  ASSERT_EQ(modMainStart::CurrentPage[0], 1);
  const auto slotOfPage1 = [] {
    for (const PictureCache& slot : viewer::PageCacheSlots) {
      if (slot.mPagNumber == 1) return true;
    }
    return false;
  };
  bool keptDuringShow = false;
  decoders.Hold();
  tk::PostDeferred([&] {
    const std::string page1 = modMainStart::FileList().List(0);
    fs::last_write_time(page1, fs::last_write_time(page1) + std::chrono::hours(1));
    viewer::ReloadRewrittenPages();
    keptDuringShow = viewer::ShowingPage && slotOfPage1();
    decoders.Release();
  });
  tk::input::Command(form.MenuSiguiente);
  RunOut();
  EXPECT_TRUE(keptDuringShow);
  // Once the show is over, the next tick lets the rewritten page's slot go.
  viewer::ReloadRewrittenPages();
  EXPECT_FALSE(slotOfPage1());
}

// What replaces or cancels what: documents from other copies replace one another, a run of toggles
// comes to what each switch's count does, and the queue has a bound.
TEST_F(KeptInputTest, DocumentsReplaceOneAnotherTogglesCancelAndTheQueueIsBounded) {
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> during;
    std::function<void(NavigationMain&)> check;
  };
  const Case cases[] = {
      {"500 copies hand a comic over: the last one's opens",
       [&](NavigationMain&) {
         for (int copy = 1; copy <= 500; ++copy) HandOver("/comic" + std::to_string(copy) + ".cbz", copy);
       },
       [&](NavigationMain&) { EXPECT_EQ(handed, std::vector<std::string>{"/comic500.cbz"}); }},
      {"one copy hands 1000 paths over: all of them, in order, as one ask past the bound",
       [&](NavigationMain&) {
         for (int path = 1; path <= 1000; ++path) HandOver("/" + std::to_string(path) + ".png", 9);
       },
       [&](NavigationMain&) {
         ASSERT_EQ(handed.size(), 1000u);
         EXPECT_EQ(handed.front(), "/1.png");
         EXPECT_EQ(handed.back(), "/1000.png");
       }},
      {"full screen, manga order, full screen, manga order: nothing switched",
       [](NavigationMain& f) {
         for (int i = 0; i < 2; ++i) {
           tk::input::Command(f.MenuFullScreen);
           tk::input::Command(f.MenuMangaDoublePage);
         }
       },
       [this](NavigationMain& f) {
         EXPECT_EQ(f.fullScreenSwitches, 0);
         EXPECT_FALSE(f.MenuMangaDoublePage.Checked());
         EXPECT_EQ(ShownPages(), std::vector<int>{2});
       }},
      {"full screen, manga order, full screen: only manga order switched",
       [](NavigationMain& f) {
         tk::input::Command(f.MenuFullScreen);
         tk::input::Command(f.MenuMangaDoublePage);
         tk::input::Command(f.MenuFullScreen);
       },
       [](NavigationMain& f) {
         EXPECT_EQ(f.fullScreenSwitches, 0);
         EXPECT_TRUE(f.MenuMangaDoublePage.Checked());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = Open();
    form.MenuMangaDoublePage.SetChecked(false);
    TurnWhile(form, [&] { c.during(form); });
    pmtest::DoKeptAsks();
    RunOut();
    c.check(form);
    shows.clear();
    handed.clear();
  }
}

// Past any number of followers, and past the bound that letters asking nothing fill, what replaces
// others is kept and done: another document, a jump, Escape; so past paths handed over, one ask
// whatever their number, and past Escapes. Keys let go and characters that nothing of the window
// takes are not kept at all.
TEST_F(KeptInputTest, WhatReplacesTheRestIsKeptPastFollowersAndTheBound) {
  constexpr int kLetterA = 'A';
  struct Flood {
    const char* name;
    std::function<void(NavigationMain&)> play;
    bool keepsNothing;
  };
  const Flood floods[] = {
      {"400 Alt keys let go",
       [](NavigationMain& f) {
         for (int i = 0; i < 400; ++i) tk::input::KeyUp(f, tk::vk::kAlt, 0);
       },
       false},
      {"400 letters let go, their characters typed",
       [](NavigationMain& f) {
         for (int i = 0; i < 400; ++i) {
           tk::input::KeyPress(f, 'a');
           tk::input::KeyUp(f, kLetterA, 0);
         }
       },
       true},
      {"400 letters typed",
       [](NavigationMain& f) {
         for (int i = 0; i < 400; ++i) {
           Press(f, kLetterA);
           tk::input::KeyPress(f, 'a');
           tk::input::KeyUp(f, kLetterA, 0);
         }
       },
       false},
      {"300 paths handed over by one copy, opening nothing",
       [this](NavigationMain&) {
         for (int i = 1; i <= 300; ++i) {
           const std::string path = "/" + std::to_string(i) + ".png";
           tk::input::HandOff(path, {.pid = 9}, [this, path] { handed.push_back(path); });
         }
       },
       false},
      {"300 Escapes",
       [](NavigationMain& f) {
         for (int i = 0; i < 300; ++i) Press(f, tk::vk::kEscape);
       },
       false},
  };
  struct Ask {
    const char* name;
    std::function<void(NavigationMain&)> ask;
    std::function<void(NavigationMain&)> check;
    bool magnifierOn = false;
  };
  const Ask asks[] = {
      {"a comic handed over", [this](NavigationMain&) { HandOver("/b.cbz", 3); },
       [this](NavigationMain&) { EXPECT_EQ(handed, std::vector<std::string>{"/b.cbz"}); }},
      {"End", [](NavigationMain& f) { Press(f, tk::vk::kEnd); },
       [this](NavigationMain&) {
         EXPECT_EQ(ShownPages(), std::vector<int>{10});
         EXPECT_EQ(modMainStart::CurrentPage[0], 10);
       }},
      {"Escape, the magnifier on", [](NavigationMain& f) { Press(f, tk::vk::kEscape); },
       [](NavigationMain& f) { EXPECT_FALSE(f.m_bModoZoom); }, true},
  };
  for (const Flood& flood : floods) {
    for (const Ask& ask : asks) {
      SCOPED_TRACE(std::string(flood.name) + ", then " + ask.name);
      NavigationMain& form = Open();
      // As its switch leaves it, without drawing it.
      form.mnuLupaActivate.SetChecked(ask.magnifierOn);
      form.m_bModoZoom = ask.magnifierOn;
      bool keptNothing = false;
      TurnWhile(form, [&] {
        flood.play(form);
        keptNothing = !viewer::AsksWaiting();
        ask.ask(form);
      });
      RunOut();
      EXPECT_EQ(keptNothing, flood.keepsNothing);
      ask.check(form);
      EXPECT_FALSE(viewer::AsksWaiting());
      shows.clear();
      handed.clear();
    }
  }
}

}  // namespace
