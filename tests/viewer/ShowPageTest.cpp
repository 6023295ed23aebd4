// Going to a page on a stand-in for the main window: which pages load, what is shown, the caption
// asked for, the commands, the scroll fractions and zoom it keeps, the read-ahead around it, and
// every way out.
#include "viewer/modShowPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/TransitionEffects.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

using pagetest::PageEngineTest;

// The page turns played, by direction, when the roulette is the transition.
class TurnsHeard : public viewer::TransitionEffects {
 public:
  void TransRoulette(bool forward, int16_t /*speed*/, double /*frameTime*/) override {
    this->forward.push_back(forward);
  }
  std::vector<bool> forward;
};

class ShowPageTest : public PageEngineTest {
 protected:
  void SetBars(int vValue, int vMax, int hValue, int hMax) {
    main.VScroll1.SetMax(vMax);
    main.VScroll1.SetValue(vValue);
    main.HScroll1.SetMax(hMax);
    main.HScroll1.SetValue(hValue);
  }
  // What the window was last told to name in its caption: the loading or the settled pages.
  std::string LastCaption() const {
    for (auto call = main.calls.rbegin(); call != main.calls.rend(); ++call) {
      if (call->starts_with("Loading(") || call->starts_with("Settled(")) return *call;
    }
    return "";
  }
  // The stages of the shows the window was told, in order.
  std::vector<std::string> Notices() const {
    std::vector<std::string> notices;
    for (const std::string& call : main.calls) {
      for (const char* stage :
           {"Chosen(", "Loading(", "NotLoaded(", "Abandoned(", "Shown(", "Settled(", "ArchiveGone("}) {
        if (call.starts_with(stage)) notices.push_back(call);
      }
    }
    return notices;
  }
  // The page on screen is page `page` of the list (with `second`, its pair), its file is `file`,
  // and the caption names it.
  void ExpectShown(int16_t page, const std::string& file, int16_t second = -1) {
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{page, second}));
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back().pages, (std::array<int16_t, 2>{page, second}));
    EXPECT_EQ(ListNames()[page - 1], file);
    const std::string name = second == -1 ? file : file + "-" + ListNames()[second - 1];
    EXPECT_EQ(LastCaption(), "Settled(" + name + ", " + std::to_string(page) + ", " + std::to_string(second) + ")");
  }
  // Pages far larger than the viewport, so that the bars have a range to start in.
  void ZoomPastTheViewport() {
    main.pctImageVisible.SetWidth(1500);
    main.pctImageVisible.SetHeight(1500);
    viewer::ZoomFactor = {20, 20};
  }
  std::array<int, 2> BarValues() const { return {main.VScroll1.Value(), main.HScroll1.Value()}; }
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
    int16_t page, second;
    std::vector<int> before;  // pages the slots held before
    std::vector<std::string> decoded;
    std::set<int> held;
  };
  const Case cases[] = {
      {"a list of one page", 1, false, false, 1, -1, {}, {"p1"}, {1}},
      {"page 1 of 10 keeps 1, 2 and 10", 10, false, false, 1, -1, {3, 4, 5, 10}, {"p1", "p2"}, {1, 2, 10}},
      {"page 10 of 10 reads 1 and 9", 10, false, false, 10, -1, {}, {"p10", "p1", "p9"}, {1, 9, 10}},
      {"without look-behind only forward", 10, false, true, 1, -1, {10}, {"p1", "p2"}, {1, 2}},
      {"double pages read two each way",
       10,
       true,
       false,
       5,
       6,
       {},
       {"p5", "p6", "p7", "p8", "p4", "p3"},
       {3, 4, 5, 6, 7, 8}},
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
    ExpectShown(c.page, "p" + std::to_string(c.page) + ".jpg", c.second);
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
  EXPECT_TRUE(viewer::ShowPage(3));
  EXPECT_TRUE(shows.empty());
  FinishReadAhead();
  EXPECT_EQ(TakeDecoded(), (std::vector<std::string>{"p4", "p2"}));
  EXPECT_EQ(HeldPages(), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(LastCaption(), "Settled(p3.jpg, 3, -1)");
  // The window puts its commands right for the pages on screen.
  EXPECT_EQ(main.CallsOf("Shown"), std::vector<std::string>{"Shown(3, -1)"});

  EXPECT_TRUE(viewer::ShowPage(3, {.a_bReload = true}));
  EXPECT_EQ(shows.size(), 1u);
}

TEST_F(ShowPageTest, APageThatCannotBeFoundIsDroppedAndTheNextTakesItsPlace) {
  MakeImageList(5, {2, 3});
  EXPECT_TRUE(viewer::ShowPage(2));
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"p1.jpg", "p4.jpg", "p5.jpg"}));
  ExpectShown(2, "p4.jpg");
  EXPECT_GE(main.CallsOf("ListChanged").size(), 2u);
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
  TurnsHeard turns;
  viewer::ScopedTransitionEffects useTurns{turns};
  SetSlot(105, "18");  // the roulette, which plays in the direction of the turn
  MakeImageList(5);
  ASSERT_TRUE(viewer::ShowPage(1));
  SetBars(50, 200, 25, 100);
  ASSERT_TRUE(viewer::ShowPage(2, {.a_bTransition = true}));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0.25, 0.25}));
  EXPECT_EQ(turns.forward, std::vector<bool>{true});

  ZoomPastTheViewport();
  SetBars(10, 100, 0, 100);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bRestoreScroll = true, .a_bTransition = true}));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0.25, 0.25}));
  // A quarter of page 1's ranges, 11 and 10 pixels.
  EXPECT_EQ(BarValues(), (std::array<int, 2>{3, 3}));
  EXPECT_EQ(turns.forward, (std::vector<bool>{true, false}));

  // A page that fits has bars without range: the step saves 0.
  SetBars(0, 0, 0, 0);
  ASSERT_TRUE(viewer::ShowPage(2));
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0, 0}));
}

TEST_F(ShowPageTest, KeepScrollStartsAtTheOldFractionsAndLeavesTheSavedOnes) {
  MakeImageList(5);
  ZoomPastTheViewport();
  ASSERT_TRUE(viewer::ShowPage(2));
  viewer::SavedScrollPos = {0.1, 0.2};
  SetBars(30, 100, 5, 10);
  ASSERT_TRUE(viewer::ShowPage(2, {.a_bReload = true, .a_bKeepScroll = true}));
  EXPECT_EQ(shows.back().savedScroll, (std::array<double, 2>{0.3, 0.5}));
  // Page 2's ranges are 12 and 10 pixels.
  EXPECT_EQ(BarValues(), (std::array<int, 2>{4, 5}));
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
    ASSERT_EQ(modMainStart::CurrentPage[0], 3);
    const tk::PictureBox& page = *viewer::ShownPictures[0];
    const double x = c.zoom[0] * 600 / page.Width();
    EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], x);
    EXPECT_DOUBLE_EQ(viewer::ZoomFactor[1], c.equal ? x : c.zoom[1] * 900 / page.Height());
  }
}

// The window hears each stage of a show when it comes: the pages chosen, loading, on screen and
// settled. A page that cannot be found is named again with the page in its place; a show that
// loads nothing sends the list back to the pages on screen and lets the window put its caption
// back.
TEST_F(ShowPageTest, TheWindowIsToldEachStageOfAShowInItsOrder) {
  struct Case {
    const char* name;
    std::set<int> missing;
    bool setFocus;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"a page", {}, false, {"Chosen(2, -1)", "Loading(p2.jpg, 2, -1)", "Shown(2, -1)", "Settled(p2.jpg, 2, -1)"}},
      {"a page given the focus",
       {},
       true,
       {"Chosen(2, -1)", "Loading(p2.jpg, 2, -1)", "Shown(2, -1)", "Settled(p2.jpg, 2, -1, focus)"}},
      {"a missing page",
       {2},
       false,
       {"Chosen(2, -1)", "Loading(p2.jpg, 2, -1)", "Loading(p3.jpg, 2, -1)", "Shown(2, -1)", "Settled(p3.jpg, 2, -1)"}},
      {"nothing loads",
       {2, 3},
       false,
       {"Chosen(2, -1)", "Loading(p2.jpg, 2, -1)", "Loading(p3.jpg, 2, -1)", "NotLoaded(-1, -1)", "Abandoned()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(3, c.missing);
    modMainStart::CurrentPage = {-1, -1};
    main.calls.clear();
    viewer::ShowPage(2, {.a_bSetFocus = c.setFocus});
    EXPECT_EQ(Notices(), c.notices);
  }
}

TEST_F(ShowPageTest, AnArchiveThatWentAwayTellsTheWindowAndSaysSo) {
  MakeImageList(3);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::FileList().SetTag(pmtest::SandboxFolder() + "/gone/comic.cbz");
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(viewer::ShowPage(1));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "comic.cbz not found");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(Notices(), std::vector<std::string>{"ArchiveGone()"});
  EXPECT_TRUE(shows.empty());
}

TEST_F(ShowPageTest, APairLoadsBothPagesAndAMissingSecondPageIsReplacedByTheNext) {
  MakeImageList(10, {5});
  main.settings.doublePage = true;
  ASSERT_TRUE(viewer::ShowPage(4));
  FinishReadAhead();
  ASSERT_FALSE(shows.empty());
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, 4}));
  EXPECT_EQ(shows.back().pages, (std::array<int16_t, 2>{3, 4}));
  EXPECT_THAT(TakeDecoded(), testing::UnorderedElementsAre("p3", "p4", "p6", "p7", "p2", "p1"));
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2, 3, 4, 5, 6}));

  MakeImageList(10, {5});
  SetSlot(81, "1");  // page 1 alone, pairs start at even pages
  FillSlots({});
  modMainStart::CurrentPage = {-1, -1};
  ASSERT_TRUE(viewer::ShowPage(4));
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, 5}));
  EXPECT_EQ(ListNames()[4], "p6.jpg");
  EXPECT_EQ(LastCaption(), "Settled(p4.jpg-p6.jpg, 4, 5)");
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
    std::string loading;
    duringShow = [&] { loading = LastCaption(); };
    EXPECT_TRUE(viewer::ShowPage(7));
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{7, -1}));
    EXPECT_EQ(loading, "Loading(p7.jpg, 7, -1)");
    EXPECT_EQ(LastCaption(), "Settled(p7.jpg, 7, -1)");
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
  EXPECT_EQ(LastCaption(), "Settled(p5.jpg, 4, -1)");
}

// Decoders whose every decode throws, as an allocation that fails does.
class ThrowingDecoders : public codecs::Decoders {
 public:
  codecs::DecodedImage Decode(std::string_view, codecs::DecoderRole, const codecs::DecodeLimits&) const override {
    throw std::bad_alloc();
  }
};

// An error anywhere in the show, in its own steps or in the page's decode on its lane, ends it.
TEST_F(ShowPageTest, AnErrorWhileShowingLeavesTheWindowFreeAndTheOldCaption) {
  ThrowingDecoders throwing;
  std::optional<imaging::ScopedDecoders> useThrowing;
  struct Case {
    const char* name;
    std::function<void()> fail;
  };
  const Case cases[] = {
      {"a step of the show", [this] { failShow = true; }},
      {"the page's decode", [&] { useThrowing.emplace(throwing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(3);
    main.SetCaption("Before");
    c.fail();
    EXPECT_FALSE(viewer::ShowPage(2));
    EXPECT_EQ(main.Caption(), "Before");
    ExpectWindowFree();
    failShow = false;
    useThrowing.reset();
    EXPECT_TRUE(viewer::ShowPage(2));
    ExpectShown(2, "p2.jpg");
  }
}

}  // namespace
