// Going to a page on a stand-in for the main window: which pages load, what is shown, the caption
// asked for, the commands, the scroll fractions and zoom it keeps, the read-ahead around it, and
// every way out.
#include "viewer/modShowPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

using pagetest::PageEngineTest;

class ShowPageTest : public PageEngineTest {
 protected:
  void SetBars(int vValue, int vMax, int hValue, int hMax) {
    main.VScroll1.SetMax(vMax);
    main.VScroll1.SetValue(vValue);
    main.HScroll1.SetMax(hMax);
    main.HScroll1.SetValue(hValue);
  }
  // The caption the engine last asked of the window.
  std::string LastCaption() const {
    const std::vector<std::string> captions = main.CallsOf("SetFrmMainCaption");
    return captions.empty() ? "" : captions.back();
  }
  // The page on screen is page `page` of the list, its file is `file`, and the caption names it.
  void ExpectShown(int16_t page, const std::string& file) {
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{page, -1}));
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(viewer::PageCacheSlots[shows.back().first].mPagNumber, page);
    EXPECT_EQ(ListNames()[page - 1], file);
    EXPECT_EQ(LastCaption(), "SetFrmMainCaption(" + file + ", false, " + std::to_string(page) + ", -1)");
  }
  void ExpectWindowFree() {
    EXPECT_FALSE(viewer::ShowingPage);
    EXPECT_TRUE(main.VScroll1.Enabled());
    EXPECT_TRUE(main.HScroll1.Enabled());
  }
};

TEST_F(ShowPageTest, AShowAlreadyRunningAnswersTrueAndChangesNothing) {
  MakeImageList(5);
  main.SetCaption("Before");
  viewer::ShowingPage = true;
  EXPECT_TRUE(viewer::ShowPage(3));
  EXPECT_TRUE(shows.empty());
  EXPECT_TRUE(TakeDecoded().empty());
  EXPECT_EQ(main.Caption(), "Before");
  EXPECT_TRUE(main.calls.empty());
  EXPECT_EQ(flash.flashes, 0);
  viewer::ShowingPage = false;
}

TEST_F(ShowPageTest, APageOutsideTheListIsFalseButStillFlashesAndRestartsTheSlideshow) {
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(4));
  main.SetCaption("Before");
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  slideshow.SetInterval(100);
  slideshow.SetEnabled(true);
  for (int16_t page : {int16_t{0}, int16_t{11}}) {
    SCOPED_TRACE(page);
    shows.clear();
    main.calls.clear();
    TakeDecoded();
    flash.flashes = 0;
    EXPECT_FALSE(viewer::ShowPage(page));
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(TakeDecoded().empty());
    EXPECT_EQ(main.Caption(), "Before");
    EXPECT_EQ(LastCaption(), "");
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, -1}));
    EXPECT_EQ(flash.flashes, 1);
    EXPECT_TRUE(slideshow.Enabled());
    ExpectWindowFree();
  }
}

TEST_F(ShowPageTest, APageAndItsNeighboursAreReadAndTheRestOfTheCacheEmptied) {
  struct Case {
    const char* name;
    int count;
    bool doublePage, noLookBehind;
    int16_t page;
    std::vector<int> before;  // pages the slots held before
    std::vector<std::string> decoded;
    std::set<int> held;
  };
  const Case cases[] = {
      {"a list of one page", 1, false, false, 1, {}, {"p1"}, {1}},
      {"page 1 of 10 keeps 1, 2 and 10", 10, false, false, 1, {3, 4, 5, 10}, {"p1", "p2"}, {1, 2, 10}},
      {"page 10 of 10 reads 1 and 9", 10, false, false, 10, {}, {"p10", "p1", "p9"}, {1, 9, 10}},
      {"without look-behind only forward", 10, false, true, 1, {10}, {"p1", "p2"}, {1, 2}},
      {"double pages read two each way", 10, true, false, 5, {}, {"p5", "p6", "p7", "p4", "p3"}, {3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(c.count);
    FillSlots(c.before);
    modMainStart::CurrentPage = {-1, -1};
    main.settings.doublePage = c.doublePage;
    TakeDecoded();
    EXPECT_TRUE(viewer::ShowPage(c.page, {.a_bNoLookBehind = c.noLookBehind}));
    FinishReadAhead();
    ExpectShown(c.page, "p" + std::to_string(c.page) + ".jpg");
    EXPECT_EQ(TakeDecoded(), c.decoded);
    EXPECT_EQ(HeldPages(), c.held);
    ExpectWindowFree();
  }
}

TEST_F(ShowPageTest, ThePairOnScreenIsNotLoadedAgainButCaptionCommandsAndCacheAreRedone) {
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(3));
  FinishReadAhead();
  FillSlots({3, 9});  // page 4 and 2 gone from the cache, page 9 outside the window
  shows.clear();
  TakeDecoded();
  main.calls.clear();
  tk::Menu& previous = main.ItemOf(ui::MainMenuItem::MenuAnterior);
  previous.SetEnabled(false);
  EXPECT_TRUE(viewer::ShowPage(3));
  EXPECT_TRUE(shows.empty());
  FinishReadAhead();
  EXPECT_EQ(TakeDecoded(), (std::vector<std::string>{"p4", "p2"}));
  EXPECT_EQ(HeldPages(), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(LastCaption(), "SetFrmMainCaption(p3.jpg, false, 3, -1)");
  EXPECT_TRUE(previous.Enabled());

  EXPECT_TRUE(viewer::ShowPage(3, {.a_bReload = true}));
  EXPECT_EQ(shows.size(), 1u);
}

TEST_F(ShowPageTest, APageThatCannotBeFoundIsDroppedAndTheNextTakesItsPlace) {
  MakeImageList(5, {2, 3});
  EXPECT_TRUE(viewer::ShowPage(2));
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"p1.jpg", "p4.jpg", "p5.jpg"}));
  ExpectShown(2, "p4.jpg");
  EXPECT_GE(main.CallsOf("FP_CargarListBox").size(), 2u);
}

TEST_F(ShowPageTest, WhenNoPageCanBeLoadedTheListEndsEmptyAndTheOldCaptionStays) {
  MakeImageList(3, {1, 2, 3});
  main.SetCaption("Before");
  EXPECT_FALSE(viewer::ShowPage(1));
  EXPECT_TRUE(ListNames().empty());
  EXPECT_EQ(main.Caption(), "Before");
  EXPECT_TRUE(shows.empty());
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{-1, -1}));
  EXPECT_EQ(flash.flashes, 0);
  ExpectWindowFree();
}

// Before the first list has bound the slots to their surfaces nothing can be loaded, though every
// page is on disk: no page may leave the list for that.
TEST_F(ShowPageTest, SlotsNotYetBoundToTheirSurfacesDropNoPage) {
  MakeImageList(4);
  viewer::PageCacheSlots = {};
  main.SetCaption("Before");
  EXPECT_FALSE(viewer::ShowPage(1));
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}));
  EXPECT_TRUE(shows.empty());
  EXPECT_TRUE(TakeDecoded().empty());
  EXPECT_EQ(main.Caption(), "Before");
  ExpectWindowFree();
}

TEST_F(ShowPageTest, AStepForwardSavesTheScrollFractionsThatThePreviousPageRestores) {
  MakeImageList(5);
  ASSERT_TRUE(viewer::ShowPage(1));
  SetBars(50, 200, 25, 100);
  ASSERT_TRUE(viewer::ShowPage(2, {.a_bTransition = true}));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0.25, 0.25}));
  EXPECT_TRUE(shows.back().forward);

  SetBars(10, 100, 0, 100);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bRestoreScroll = true, .a_bTransition = true}));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0.25, 0.25}));
  EXPECT_TRUE(shows.back().restoreScroll);
  EXPECT_TRUE(shows.back().backward);
  EXPECT_FALSE(shows.back().forward);

  // A page that fits has bars without range: the step saves 0.
  SetBars(0, 0, 0, 0);
  ASSERT_TRUE(viewer::ShowPage(2));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0, 0}));
}

TEST_F(ShowPageTest, KeepScrollStartsAtTheOldFractionsAndLeavesTheSavedOnes) {
  MakeImageList(5);
  ASSERT_TRUE(viewer::ShowPage(2));
  viewer::SavedScrollPos = {0.1, 0.2};
  SetBars(30, 100, 5, 10);
  ASSERT_TRUE(viewer::ShowPage(2, {.a_bReload = true, .a_bKeepScroll = true}));
  EXPECT_EQ(shows.back().savedScroll, (std::array<double, 2>{0.3, 0.5}));
  EXPECT_TRUE(shows.back().restoreScroll);
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0.1, 0.2}));
}

TEST_F(ShowPageTest, KeepZoomGivesTheNewPageTheOldPagesAbsoluteSize) {
  struct Case {
    const char* name;
    std::array<double, 2> zoom;
    bool equal;
  };
  const Case cases[] = {{"equal factors", {2, 2}, true}, {"unequal factors", {2, 3}, false}};
  MakeImageList(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::ZoomFactor = c.zoom;
    ASSERT_TRUE(viewer::ShowPage(3, {.a_bReload = true, .a_lOldWidth = 600, .a_lOldHeight = 900, .a_bKeepZoom = true}));
    const tk::PictureBox& page = *viewer::PageCacheSlots[shows.back().first].mPictureData;
    const double x = c.zoom[0] * 600 / page.Width();
    EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], x);
    EXPECT_DOUBLE_EQ(viewer::ZoomFactor[1], c.equal ? x : c.zoom[1] * 900 / page.Height());
  }
}

TEST_F(ShowPageTest, TheFullScreenPageNumberFollowsItsSetting) {
  struct Case {
    const char* setting;
    bool settingsDialog;
    bool shown, hiderRuns;
  };
  const Case cases[] = {
      {"0", false, false, false}, {"1", false, true, false}, {"2", false, true, true}, {"2", true, false, false}};
  MakeImageList(5);
  main.fullScreen = true;
  tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
  hider.SetInterval(1500);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.settingsDialog ? " with a settings dialog" : ""));
    SetSlot(27, c.setting);
    modMainStart::SettingsDialogOpen = c.settingsDialog;
    main.pctNumeroImagen.SetVisible(false);
    hider.SetEnabled(false);
    ASSERT_TRUE(viewer::ShowPage(2));
    EXPECT_EQ(main.pctNumeroImagen.Visible(), c.shown);
    EXPECT_EQ(hider.Enabled(), c.hiderRuns);
  }
  modMainStart::SettingsDialogOpen = false;
}

// Whether the shown pages may be saved turned is the window's rule; the show asks for it once.
TEST_F(ShowPageTest, ThePreviousCommandFollowsTheShownPageAndTheSaveTurnedRuleIsAsked) {
  struct Case {
    const char* name;
    int16_t page;
    modMainStart::OpenModes openMode;
    bool presentation;
    bool previous;
  };
  const Case cases[] = {
      {"page 1 of a converted document", 1, modMainStart::OpenModes::Pdf, false, false},
      {"page 2", 2, modMainStart::OpenModes::Pdf, false, true},
      {"page 1 of an image list", 1, modMainStart::OpenModes::Images, false, true},
      {"page 1 of a looping presentation", 1, modMainStart::OpenModes::Pdf, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(3);
    modMainStart::OpenMode = c.openMode;
    modMainStart::PresentationFlags[0] = c.presentation;
    modMainStart::CurrentPage = {c.page, -1};
    main.calls.clear();
    ASSERT_TRUE(viewer::ShowPage(c.page, {.a_bReload = true}));
    EXPECT_EQ(main.ItemOf(ui::MainMenuItem::MenuAnterior).Enabled(), c.previous);
    EXPECT_EQ(main.cmdAnt.Enabled(), c.previous);
    EXPECT_EQ(main.CallsOf("ApplySaveRotatedRule").size(), 1u);
  }
  modMainStart::PresentationFlags[0] = false;
}

TEST_F(ShowPageTest, AnArchiveThatWentAwayStopsTheSlideshowAndSaysSo) {
  MakeImageList(3);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::FileList().SetTag(pmtest::SandboxFolder() + "/gone/comic.cbz");
  main.ItemOf(ui::MainMenuItem::menuAutoShow).SetChecked(true);
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(viewer::ShowPage(1));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "comic.cbz not found");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(
      main.CallsOf("ClickItem"),
      std::vector<std::string>{"ClickItem(" + std::to_string(static_cast<int>(ui::MainMenuItem::menuAutoShow)) + ")"});
  EXPECT_TRUE(shows.empty());
}

TEST_F(ShowPageTest, APairLoadsBothPagesAndAMissingSecondPageIsReplacedByTheNext) {
  MakeImageList(10, {5});
  main.settings.doublePage = true;
  pairs = {{4, {3, 4}}, {3, {3, 4}}};
  ASSERT_TRUE(viewer::ShowPage(4));
  FinishReadAhead();
  ASSERT_FALSE(shows.empty());
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, 4}));
  EXPECT_NE(shows.back().second, -1);
  EXPECT_THAT(TakeDecoded(), testing::UnorderedElementsAre("p3", "p4", "p6", "p7", "p2", "p1"));
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2, 3, 4, 5, 6}));

  MakeImageList(10, {5});
  pairs = {{4, {4, 5}}};
  FillSlots({});
  modMainStart::CurrentPage = {-1, -1};
  ASSERT_TRUE(viewer::ShowPage(4));
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, 5}));
  EXPECT_EQ(ListNames()[4], "p6.jpg");
  EXPECT_EQ(LastCaption(), "SetFrmMainCaption(p4.jpg-p6.jpg, false, 4, 5)");
}

// The mends.

TEST_F(ShowPageTest, ASpreadShownAloneIsCaptionedAloneWhileLoadingAndAfter) {
  struct Case {
    const char* name;
    int wide;  // the page twice as wide as the others
  };
  const Case cases[] = {
      {"the asked page is a spread", 7},
      {"its partner is a spread", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(12);
    EXPECT_TRUE(pmtest::WriteFile(PagePath(c.wide), pagetest::PageBytes(20, 17, "p" + std::to_string(c.wide))));
    main.settings.doublePage = true;
    SetSlot(245, "1");
    viewer::SinglePageRatio = 10.0 / 17;
    pairs = {{7, {7, 8}}};
    std::string loading;
    duringShow = [&] { loading = LastCaption(); };
    EXPECT_TRUE(viewer::ShowPage(7));
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{7, -1}));
    EXPECT_EQ(loading, "SetFrmMainCaption(p7.jpg, true, 7, -1)");
    EXPECT_EQ(LastCaption(), "SetFrmMainCaption(p7.jpg, false, 7, -1)");
    EXPECT_EQ(viewer::PageNameCaption, "p7.jpg");
  }
  duringShow = nullptr;
  viewer::ResetDoublePageState();
}

TEST_F(ShowPageTest, AMissingPageDroppedBehindTheShownPageMovesCurrentPageDownWithIt) {
  MakeImageList(10, {4});
  ASSERT_TRUE(viewer::ShowPage(5));
  FinishReadAhead();
  EXPECT_EQ(ListNames().size(), 9u);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, -1}));
  EXPECT_EQ(ListNames()[3], "p5.jpg");
  EXPECT_EQ(HeldPages(), (std::set<int>{3, 4, 5}));
  EXPECT_EQ(viewer::CurrentReadAheadWindow().first, 4);
  EXPECT_EQ(LastCaption(), "SetFrmMainCaption(p5.jpg, false, 4, -1)");
}

TEST_F(ShowPageTest, AnErrorWhileShowingLeavesTheWindowFreeAndTheOldCaption) {
  MakeImageList(3);
  main.SetCaption("Before");
  failShow = true;
  EXPECT_FALSE(viewer::ShowPage(2));
  EXPECT_EQ(main.Caption(), "Before");
  ExpectWindowFree();
  failShow = false;
  EXPECT_TRUE(viewer::ShowPage(2));
  ExpectShown(2, "p2.jpg");
}

}  // namespace
