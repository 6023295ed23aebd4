// The page-list panel on the hidden main window: shown, placed and resized by its strip; presses,
// drags and releases on its lines (with the real page list, page cache and page engine where pages
// are shown or move); its pop-up, keys and the magnifier on a move over it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/PageListFixture.h"
#include "mainwindow/RecordingMain.h"
#include "mainwindow/SmallArchive.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TestHost.h"
#include "support/KeptAsks.h"
#include "support/TestFolders.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;

int Px(double twips) {
  return static_cast<int>(std::lround(twips / 15));
}

// Played input on the list, at the middle of the left edge of a row.
int RowY(frmMain& form, int row) {
  return row * form.List_FP.ItemHeightPixels() + 1;
}
void PressRow(frmMain& form, int row, int button = tk::vbLeftButton) {
  tk::input::Reset();  // never a double click
  tk::input::MousePress(form.List_FP, button, 0, 5, RowY(form, row));
}
void DragTo(frmMain& form, int row) {
  tk::input::MouseMove(form.List_FP, tk::vbLeftButton, 0, 5, RowY(form, row));
}
void ReleaseAt(frmMain& form, int row) {
  tk::input::MouseRelease(form.List_FP, tk::vbLeftButton, 0, 5, RowY(form, row));
}

std::vector<std::string> PageList() {
  std::vector<std::string> names;
  const modMainStart::IFileList& list = modMainStart::FileList();
  for (int32_t i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
  return names;
}

// The loaded window restored at 12000 x 9000 twips with a toolbar docked on the left, the design's
// list margin (so the panel closes below 180 twips) and a page taller than the view.
template <class Base>
class PanelWindowTest : public Base {
 protected:
  static frmMain& Window(frmMain& form) {
    Base::SizeForViews(form);
    modMainStart::ToolbarFixed = true;
    Base::SetSlot(108, "0");
    form.List_FP.SetLeft(120);
    form.ImageVisible.SetWidth(3000);
    form.ImageVisible.SetHeight(form.pctImageVisible.Height() + 30000);
    form.Form_Resize();
    return form;
  }
};

class PageListPanelTest : public PanelWindowTest<MainWindowTest> {
 protected:
  using PanelWindowTest::Window;
  frmMain& Window() { return Window(LoadMain()); }
  // `count` pages in the page list and in the panel, whose list is tall enough for all of them.
  static void OpenList(frmMain& form, int count) {
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    for (int i = 1; i <= count; ++i) list.AddItem("/doc/p" + std::to_string(i) + ".jpg", -1);
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    form.FP_CargarListBox(list);
    form.List_FP.SetHeight(30000);
  }
  static void PressStrip(frmMain& form, double x) {
    tk::input::Reset();
    tk::input::MousePress(form.pct_FP, tk::vbLeftButton, 0, Px(x), 10);
  }
  static void DragStripTo(frmMain& form, double x) {
    tk::input::MouseMove(form.pct_FP, tk::vbLeftButton, 0, Px(x), 10);
  }

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// Presses on the panel's lines with the page engine's own shows of small pages, heard from the
// window; nothing on screen at first.
class PageListPressTest : public PanelWindowTest<PageListEngineTest> {
 protected:
  PageListPressTest() {
    Window(main);
    engine.Watch(shows);
  }
  // Nothing learned or marked as a double page is left for the next test.
  ~PageListPressTest() override { viewer::ResetDoublePageState(); }
  // `count` pages in the page list and in the panel, whose list is tall enough for all of them.
  void OpenList(int count) {
    MakeImageList(count);
    FillPanel();
  }
  void FillPanel() {
    main.FP_CargarListBox(modMainStart::FileList());
    main.List_FP.SetHeight(30000);
  }

  pagetest::SmallArchive archive;
  std::vector<std::string> shows;
  RecordingPageEngine engine;
};

TEST_F(PageListPanelTest, ShowingPutsThePanelAtTheRightEdgeAtATenthOfTheScreen) {
  frmMain& form = Window();
  form.FP_Mostrar();
  const double width = form.ScaleWidth(), height = form.ScaleHeight(), frame = form.frmControles.Width();
  EXPECT_TRUE(form.pct_FPVisible);
  EXPECT_TRUE(form.pct_FP.Visible());
  EXPECT_TRUE(form.menuVerLista.Checked());
  EXPECT_EQ(Slot(25), "1");
  EXPECT_EQ(form.pct_FP.Width(), 2880);
  EXPECT_EQ(form.pct_FP.Left(), width - 2880);
  EXPECT_EQ(form.pct_FP.Height(), height);
  EXPECT_EQ(form.List_FP.Width(), 2880 - 180);
  EXPECT_EQ(form.List_FP.Height(), height - 2 * form.List_FP.Top() - form.cmdListActions.Height());
  EXPECT_EQ(form.cmdListActions.Left(), form.List_FP.Left());
  EXPECT_EQ(form.cmdListActions.Width(), form.List_FP.Width());
  EXPECT_EQ(form.cmdListActions.Top(), form.List_FP.Top() + form.List_FP.Height());
  EXPECT_EQ(form.pctImageVisible.Width(), width - 2880 - frame);
  EXPECT_EQ(form.VScroll1.Left(), width - 2880 - form.VScroll1.Width());

  // A narrower window keeps the panel at half its width.
  form.SetWidth(5000);
  EXPECT_EQ(form.pct_FP.Width(), form.ScaleWidth() / 2);
  EXPECT_EQ(form.pct_FP.Left(), form.ScaleWidth() / 2);

  // Over the strip the window's pointer is the sizing one; over the rest of the panel the arrow.
  tk::input::MouseMove(form.pct_FP, 0, 0, Px(60), 10);
  EXPECT_EQ(form.MousePointer(), tk::vbSizeWE);
  tk::input::MouseMove(form.pct_FP, 0, 0, Px(600), 10);
  EXPECT_EQ(form.MousePointer(), tk::vbArrow);
}

TEST_F(PageListPanelTest, TheStripWidensThePanelToHalfTheWindowAndNarrowingBelowItsLeastWidthClosesIt) {
  frmMain& form = Window();
  form.FP_Mostrar();
  ASSERT_TRUE(form.VScroll1.Visible());
  const double width = form.ScaleWidth(), frame = form.frmControles.Width();

  PressStrip(form, 60);
  EXPECT_TRUE(form.bResizingFP);
  EXPECT_FALSE(form.VScroll1.Visible());
  DragStripTo(form, 60 - 1500);
  EXPECT_EQ(form.pct_FP.Width(), 2880 + 1500);
  // The viewport follows at once, beside the docked toolbar, before the page is laid out again.
  EXPECT_EQ(form.pctImageVisible.Left(), frame);
  EXPECT_EQ(form.pctImageVisible.Width(), width - 4380 - frame);
  DragStripTo(form, -30000);
  EXPECT_EQ(form.pct_FP.Width(), width / 2);
  EXPECT_EQ(form.pct_FP.Left(), width / 2);
  tk::input::MouseRelease(form.pct_FP, tk::vbLeftButton, 0, Px(-30000), 10);
  EXPECT_FALSE(form.bResizingFP);
  EXPECT_TRUE(form.VScroll1.Visible());  // the page is still taller than the view
  EXPECT_EQ(form.VScroll1.Left(), width / 2 - form.VScroll1.Width());

  PressStrip(form, 60);
  DragStripTo(form, 60 + width / 2 - 170);  // 170 twips would be left
  EXPECT_FALSE(form.pct_FPVisible);
  EXPECT_FALSE(form.pct_FP.Visible());
  EXPECT_FALSE(form.bResizingFP);
  EXPECT_FALSE(form.menuVerLista.Checked());
  EXPECT_EQ(Slot(25), "0");
  EXPECT_EQ(form.pctImageVisible.Width(), width - frame);

  form.FP_Mostrar();
  EXPECT_EQ(form.pct_FP.Width(), 2880);  // every showing starts at a tenth of the screen
}

// The design's list box keeps its marks under a drag; a press on a line shows that page. The
// second press's show fails as the archive has gone from under it.
TEST_F(PageListPressTest, APressShowsItsPageAndAFailedShowSaysSoAndLeavesStrayMarksUndragged) {
  MakeImageList(0);
  archive.Open(6);
  FillPanel();
  PressRow(main, 1);
  ReleaseAt(main, 1);
  EXPECT_EQ(shows, (std::vector<std::string>{"ShowPage 2 transition (read ahead)"}));
  EXPECT_EQ(MarkedRows(main), (std::vector<int>{1}));
  EXPECT_EQ(main.iDragFirst, 1);
  EXPECT_EQ(main.iDragSecond, -1);

  // The press marks row 4 beside the shown row 1; a show that fails leaves both marked, which is
  // no page or pair on screen: a drag carries nothing (as a pair it would lose page 5).
  ASSERT_TRUE(fs::remove(modMainStart::FileList().Tag()));
  host.AnswerMsgBox(tk::vbOK);
  host.AnswerMsgBox(tk::vbOK);
  PressRow(main, 4);
  EXPECT_EQ(shows, (std::vector<std::string>{"ShowPage 2 transition (read ahead)"}));
  ASSERT_EQ(host.MsgBoxes().size(), 2u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "comic.cbz not found");
  EXPECT_EQ(host.MsgBoxes()[1].prompt, "Input image number is not valid");
  EXPECT_EQ(host.MsgBoxes()[1].title, AppLanguage.GetString("ERROR"));
  EXPECT_EQ(host.MsgBoxes()[1].buttons, tk::vbExclamation);
  EXPECT_EQ(MarkedRows(main), (std::vector<int>{1, 4}));
  const std::vector<std::string> before = PageList();
  DragTo(main, 3);
  EXPECT_EQ(PageList(), before);
}

// Page 3 is a double page of its own, which a press in double page shows alone.
TEST_F(PageListPressTest, AReleaseWhileThePressShowsItsPageEndsThePressAndTheNextRelease) {
  OpenList(6);
  ASSERT_TRUE(pmtest::WriteFile(PagePath(3), pagetest::PageBytes(20, 13, "p3")));
  SetSlot(cfg::kSpreadDetectionSlot, "1");
  viewer::SinglePageRatio = 10.0 / 13;
  main.menuDoublePage.SetChecked(true);
  duringShow = [this] { ReleaseAt(main, 2); };
  PressRow(main, 2);
  duringShow = nullptr;
  pmtest::DoKeptAsks();  // the release kept during the show
  EXPECT_TRUE(main.bListReleaseDone);
  EXPECT_EQ(main.iDragFirst, -1);
  const std::vector<std::string> before = PageList();
  DragTo(main, 4);
  ReleaseAt(main, 4);
  EXPECT_EQ(PageList(), before);
  EXPECT_EQ(shows, (std::vector<std::string>{"ShowPage 3 transition (read ahead)"}));

  // An ordinary release in double page after a press that showed the page alone shows it again, so
  // that it stands with its partner where it has one; without double page it shows nothing more.
  PressRow(main, 2);
  ReleaseAt(main, 2);
  main.menuDoublePage.SetChecked(false);
  PressRow(main, 2);
  ReleaseAt(main, 2);
  EXPECT_EQ(shows, (std::vector<std::string>{"ShowPage 3 transition (read ahead)", "ShowPage 3 (read ahead)",
                                             "ShowPage 3 (read ahead)", "ShowPage 3 (read ahead)"}));
}

// The page list in memory, whose reads fail while `failing` is set.
class FailingList : public modMainStart::IFileList {
 public:
  bool failing = false;
  int32_t ListCount() const override { return static_cast<int32_t>(items_.size()); }
  std::string List(int32_t index) const override {
    if (failing) throw std::runtime_error("the list cannot be read");
    return items_.at(index);
  }
  void AddItem(const std::string& item, int32_t index) override {
    items_.insert(index < 0 ? items_.end() : items_.begin() + index, item);
  }
  void RemoveItem(int32_t index) override { items_.erase(items_.begin() + index); }
  void Clear() override { items_.clear(); }
  std::string Tag() const override { return ""; }
  void SetTag(const std::string&) override {}

 private:
  std::vector<std::string> items_;
};

TEST_F(PageListPressTest, ADragStepThatFailsLeavesTheListFreeForTheNext) {
  FailingList pages;
  modMainStart::SetFileList(&pages);
  OpenList(6);
  PressRow(main, 1);
  pages.failing = true;
  DragTo(main, 3);
  pages.failing = false;
  EXPECT_FALSE(main.bListBusy);
  DragTo(main, 4);
  EXPECT_EQ(PageList()[4], PagePath(2));
  modMainStart::SetFileList(nullptr);
}

TEST_F(PageListPressTest, ARightClickBelowTheLinesDisablesRemoveAndMovesAndOnALineShowsThatPageFirst) {
  OpenList(5);
  const auto describe = [this](tk::Menu& menu) -> tk::Menu* {
    std::string popup = &menu == &main.MenuListFPPopUp ? "popup" : "another menu";
    for (const auto& [item, name] : {std::pair{&main.menuListFPSubir, " up"}, std::pair{&main.menuListFPBajar, " down"},
                                     std::pair{&main.menuListFPEliminar, " remove"}})
      if (item->Enabled()) popup += name;
    shows.push_back(popup);
    return nullptr;
  };
  for (int row : {9, 4, 2, 0}) {
    host.OnPopup(describe);
    PressRow(main, row, tk::vbRightButton);
  }
  EXPECT_EQ(shows, (std::vector<std::string>{"popup", "ShowPage 5 transition (read ahead)", "popup up remove",
                                             "ShowPage 3 transition (read ahead)", "popup up down remove",
                                             "ShowPage 1 transition (read ahead)", "popup down remove"}));
}

TEST_F(PageListPanelTest, PlusOpensThePopupOnceWithin300MsAndItsItemsHideThePanelOrSwitchTheBigToolbar) {
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  Window(form);
  form.FP_Mostrar();
  OpenList(form, 5);
  const auto pressPlus = [&form](int button) {
    tk::input::Reset();
    tk::input::MousePress(form.cmdListActions, button, 0, 5, 5);
    pmtest::DoKeptAsks();  // what was chosen in the pop-up
  };
  host.OnPopup([&form](tk::Menu& menu) {
    EXPECT_EQ(&menu, &form.MenuListFPPopUp);
    return &form.menuListFPBarraAumentar;
  });
  pressPlus(tk::vbLeftButton);
  EXPECT_EQ(form.Calls(), "mnuBarraAumentar_Click");
  clock.Advance(250);
  tk::DoEvents();
  pressPlus(tk::vbLeftButton);  // the click that closed the pop-up: nothing opens (the host would fail)
  clock.Advance(100);
  tk::DoEvents();
  host.OnPopup([&form](tk::Menu&) { return &form.menuListFPVerLista; });
  pressPlus(tk::vbRightButton);
  EXPECT_FALSE(form.pct_FPVisible);
  EXPECT_EQ(Slot(25), "0");
}

TEST_F(PageListPanelTest, DeleteAndBackspaceOnTheListRemoveOrDeleteWhenTheirItemsAllow) {
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  struct Case {
    const char* name;
    int key, shift;
    bool removeEnabled, deleteEnabled;
    const char* calls;
  };
  const Case cases[] = {
      {"Delete removes from the list", 46, 0, true, true, "menuListFPEliminarSub F F 0"},
      {"so does Backspace", 8, 0, true, false, "menuListFPEliminarSub F F 0"},
      {"not while removing is disabled", 46, 0, false, true, ""},
      {"Shift deletes the file", 46, tk::vbShiftMask, true, true, "menuListFPBorrarDelDiscoSub F F 0"},
      {"not while deleting is disabled", 8, tk::vbShiftMask, true, false, ""},
      {"Ctrl does nothing", 46, tk::vbCtrlMask, true, true, ""},
      {"other keys do nothing", 65, 0, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.calls.clear();
    form.menuListFPEliminar.SetEnabled(c.removeEnabled);
    form.menuListFPBorrarDelDisco.SetEnabled(c.deleteEnabled);
    int key = c.key;
    form.List_FP_KeyDown(key, c.shift);
    EXPECT_EQ(form.Calls(), c.calls);
  }
}

// A magnifier that shows only while a button is held goes when the pointer crosses the panel.
TEST_F(PageListPanelTest, AMoveOverThePanelEndsAMagnifierThatShowsOnlyWhileClicking) {
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  SetSlot(298, "1");
  form.m_bModoZoom = true;
  tk::input::MouseMove(form.pct_FP, 0, 0, 5, 5);
  tk::input::MouseMove(form.List_FP, tk::vbLeftButton, 0, 5, 5);  // a button held: it stays
  tk::input::MouseMove(form.List_FP, 0, 0, 5, 5);
  EXPECT_EQ(form.Calls(), "DesactivarLupa, DesactivarLupa");
}

// Drags with the real page list and page cache.
using PageListDragTest = PageListEngineTest;

TEST_F(PageListDragTest, ADraggedPageMovesUnderThePointerAndTheViewStaysOnIt) {
  struct Case {
    const char* name;
    int pressed;
    std::vector<int> moves;  // rows under the pointer, in turn
    std::vector<int> order;
  };
  const Case cases[] = {
      {"down three rows at once", 1, {4}, {1, 3, 4, 5, 2, 6}},
      {"up to the top row by row", 4, {3, 2, 1, 0}, {5, 1, 2, 3, 4, 6}},
      {"there and back", 2, {5, 2}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(6, 1, false);
    PressRow(main, c.pressed);
    for (int row : c.moves) DragTo(main, row);
    ReleaseAt(main, c.moves.back());
    EXPECT_EQ(Order(), c.order);
    const int16_t now = static_cast<int16_t>(c.moves.back() + 1);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{now, -1}));
    EXPECT_EQ(MarkedRows(main), (std::vector<int>{now - 1}));
    EXPECT_EQ(main.List_FP.List(now - 1), std::to_string(now) + ": p" + std::to_string(c.pressed + 1));
    FinishReadAhead();  // what was read ahead before the move lands under the new numbers
    ExpectCacheFollowsTheList();
  }
}

TEST_F(PageListDragTest, ADraggedPairMovesByWholePairsAndStaysWhereItWouldNotFit) {
  struct Case {
    const char* name;
    int count, pressed, target;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"one row below stays", 10, 2, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"two rows below: one pair", 10, 2, 4, {1, 2, 5, 6, 3, 4, 7, 8, 9, 10}},
      {"three rows below: two pairs", 10, 2, 5, {1, 2, 5, 6, 7, 8, 3, 4, 9, 10}},
      {"five rows below: two pairs", 10, 2, 7, {1, 2, 5, 6, 7, 8, 3, 4, 9, 10}},
      {"two rows above: one pair", 10, 4, 2, {1, 2, 5, 6, 3, 4, 7, 8, 9, 10}},
      {"its first row would be the last", 9, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.count, 1, true);
    PressRow(main, c.pressed);
    ASSERT_EQ(main.iDragSecond, c.pressed + 1);
    DragTo(main, c.target);
    EXPECT_EQ(Order(), c.order);
    int16_t first = 1;
    while (c.order[first - 1] != c.pressed + 1) ++first;
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{first, static_cast<int16_t>(first + 1)}));
    EXPECT_EQ(MarkedRows(main), (std::vector<int>{first - 1, first}));
    FinishReadAhead();
    ExpectCacheFollowsTheList();
    ReleaseAt(main, c.target);
  }
}

// A rebuild drops a page's own number from its name; the refresh after a move does not.
TEST_F(PageListDragTest, PageTwelveNamedForItsNumberKeepsThatNameWhenDraggedToThirteen) {
  Open(40, 1, false);
  const std::string folder = PagePath(1).substr(0, PagePath(1).rfind('/') + 1);
  ASSERT_TRUE(pmtest::WriteFile(folder + "12_title.png", pagetest::PageBytes(10, 22, "p12")));
  modMainStart::IFileList& list = modMainStart::FileList();
  list.RemoveItem(11);
  list.AddItem(folder + "12_title.png", 11);
  main.FP_CargarListBox(list);
  EXPECT_EQ(main.List_FP.List(11), "12: title");
  PressRow(main, 11);
  DragTo(main, 12);
  EXPECT_EQ(main.List_FP.List(12), "13: 12_title");
  EXPECT_EQ(main.List_FP.List(11), "12: p13");
}

}  // namespace
