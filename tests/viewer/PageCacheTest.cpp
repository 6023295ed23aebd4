// The page cache: the wrapping window, lookups and victims, renumbering and the clipboard.
#include "viewer/modPageCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/PageWindow.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

using pagetest::PageEngineTest;

TEST(PageWindow, WrapsRoundEitherEndOfTheList) {
  struct Case {
    const char* name;
    int low, high;
    std::vector<int> inside;  // of a list of 10 pages
  };
  // A bound outside 1 to 10 stands for the page ten further on or back: 0 is page 10, -1 is page 9
  // and 11 is page 1. So 0 to 2 holds pages 10, 1 and 2.
  const Case cases[] = {
      {"inside the list", 3, 5, {3, 4, 5}},
      {"below page 1: the last pages", 0, 2, {1, 2, 10}},
      {"two below page 1", -1, 2, {1, 2, 9, 10}},
      {"above the last page: the first pages", 9, 11, {1, 9, 10}},
      {"past both ends: every page", -1, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"one page", 4, 4, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> inside;
    for (int page = 1; page <= 10; ++page) {
      if (viewer::IsPageInWindow(page, c.low, c.high, 10)) inside.push_back(page);
    }
    EXPECT_EQ(inside, c.inside);
  }
}

// A slot loads its page filtered, with the errors shown, and with what the view says of the ASCII-art
// view and the colour improvement; the turn-all is the slot's own to make.
TEST(PageCacheSlotLoad, TheLoaderIsAskedForTheViewsSwitches) {
  struct Case {
    const char* name;
    viewer::ViewSettings view;
  };
  const Case cases[] = {
      {"nothing on", {}},
      {"the ASCII-art view", {.ascii = true}},
      {"the colour improvement", {.normalColour = true}},
      {"everything, every page turned",
       {.turnAll = PageRotation::QuarterClockwise, .ascii = true, .normalColour = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlotLoad load = viewer::SlotLoadOf(c.view);
    EXPECT_EQ(load.turnAll, c.view.turnAll);
    const modVisualFunctions::PageLoadOptions options = PictureCache::LoadOptions(load);
    EXPECT_EQ(options.toAscii, c.view.ascii);
    EXPECT_EQ(options.normalColour, c.view.normalColour);
    // Holds in the last case too, where the view turns every page: the turn travels in
    // `load.turnAll` and is kept out of the loader's options.
    EXPECT_EQ(options.turnAll, PageRotation::None);
    EXPECT_TRUE(options.applyFilters);
    EXPECT_TRUE(options.showErrors);
  }
}

class PageCacheTest : public PageEngineTest {};

TEST_F(PageCacheTest, AMissLoadsIntoTheHighestSlotOutsideTheWindowOrElseSlotZero) {
  struct Case {
    const char* name;
    std::vector<int> held;
    int low, high, page;
    int slot;
    std::vector<int> after;
  };
  // In the second case slots 1, 2 and 5 are free to take, being empty or holding page 9 outside 1
  // to 3, and the highest, 5, is chosen. In the third, pages 9 and 8 lie outside 1 to 4, in slots
  // 0 and 4, so slot 4 gives way. In the first, every held page is inside, which leaves slot 0.
  const Case cases[] = {
      {"a full window overwrites slot 0", {1, 2, 3, 4, 5, 6}, 1, 7, 7, 0, {7, 2, 3, 4, 5, 6}},
      {"the highest empty or outside slot", {1, -1, 9, 2, 3, -1}, 1, 3, 4, 5, {1, -1, 9, 2, 3, 4}},
      {"outside counts like empty", {9, 1, 2, 3, 8, 4}, 1, 4, 5, 4, {9, 1, 2, 3, 5, 4}},
  };
  MakeImageList(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSlots(c.held);
    EXPECT_EQ(viewer::GetCachedPage(c.low, c.high, c.page, viewer::PageCacheSlots, modMainStart::FileList(), false,
                                    PageRotation::None, {}),
              c.slot);
    EXPECT_EQ(SlotPages(), c.after);
    // Just the requested page is decoded; the rest of the window is not filled by this call.
    EXPECT_EQ(TakeDecoded(), std::vector<std::string>{"p" + std::to_string(c.page)});
  }
}

TEST_F(PageCacheTest, AHitReturnsItsSlotWithoutDecodingAndTurnsAnUnturnedShownPage) {
  MakeImageList(10);
  FillSlots({-1, -1, -1, -1, 5, -1});
  // Asked for without being shown, the page is found but stays unturned, though a turn for all
  // pages is given.
  EXPECT_EQ(viewer::GetCachedPage(4, 6, 5, viewer::PageCacheSlots, modMainStart::FileList(), false,
                                  PageRotation::QuarterClockwise, {}),
            4);
  EXPECT_EQ(viewer::PageCacheSlots[4].mGirada, PageRotation::None);
  // The same hit for a shown page turns the picture already in the slot, so no second decode is
  // needed.
  EXPECT_EQ(viewer::GetCachedPage(4, 6, 5, viewer::PageCacheSlots, modMainStart::FileList(), true,
                                  PageRotation::QuarterClockwise, {}),
            4);
  EXPECT_EQ(viewer::PageCacheSlots[4].mGirada, PageRotation::QuarterClockwise);
  EXPECT_TRUE(TakeDecoded().empty());
}

TEST_F(PageCacheTest, AMissingPageEmptiesItsSlotAndAnEmptyListLoadsNothing) {
  MakeImageList(8, {2});
  // The window is page 1 alone, so slot 5 with page 7 is the victim for page 2. The load fails
  // after the slot was given up, so page 7 is lost from the cache and the slot ends empty.
  FillSlots({1, 3, 4, 5, 6, 7});
  EXPECT_EQ(
      viewer::GetCachedPage(1, 1, 2, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None, {}),
      -1);
  EXPECT_EQ(SlotPages(), (std::vector<int>{1, 3, 4, 5, 6, -1}));

  modMainStart::FileList().Clear();
  EXPECT_EQ(
      viewer::GetCachedPage(0, 2, 1, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None, {}),
      -1);
  // Covers both calls: neither the missing page nor the empty list led to a decode.
  EXPECT_TRUE(TakeDecoded().empty());
}

TEST_F(PageCacheTest, SlotsWithoutTheirSurfacesDoNotTryThePage) {
  MakeImageList(3);
  // Replaces the fixture's slots with default-made ones, which have no surfaces to load a picture
  // into.
  viewer::PageCacheSlots = {};
  EXPECT_EQ(
      viewer::GetCachedPage(1, 2, 1, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None, {}),
      viewer::kNoSlotForPage);
  EXPECT_TRUE(TakeDecoded().empty());
}

// With six pages inside a double-page window the rule alone would take slot 0 from the screen.
TEST_F(PageCacheTest, PagesOnScreenAndThePinnedFirstPageAreNeverTheVictim) {
  MakeImageList(10);
  FillSlots({3, 4, 5, 6, 7, 8});
  // Pages 3 and 4 are on screen in slots 0 and 1, and no held page is outside the window, so the
  // first slot left to take is 2.
  modMainStart::CurrentPage = {3, 4};
  EXPECT_EQ(
      viewer::GetCachedPage(3, 8, 9, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None, {}),
      2);
  {
    // While slot 2 is pinned, page 10 has to pass over it as well and lands in slot 3. The pin
    // lasts as long as this object, hence the inner block.
    const viewer::PinnedSlot pinned(2);
    EXPECT_EQ(viewer::GetCachedPage(3, 10, 10, viewer::PageCacheSlots, modMainStart::FileList(), false,
                                    PageRotation::None, {}),
              3);
  }
  EXPECT_EQ(SlotPages(), (std::vector<int>{3, 4, 9, 10, 7, 8}));
}

TEST_F(PageCacheTest, TheResetPassEmptiesTheSlotsOutsideTheWindow) {
  MakeImageList(10);
  FillSlots({1, 2, 3, 4, 5, 10});
  // The window wraps here as in the lookups: 0 stands for page 10, so slot 5 keeps its page.
  viewer::ResetSlotsOutsideWindow(0, 2, viewer::PageCacheSlots);
  EXPECT_EQ(SlotPages(), (std::vector<int>{1, 2, -1, -1, -1, 10}));
}

TEST_F(PageCacheTest, RenumberingFollowsThePagesThroughRemovalsInsertionsAndMoves) {
  struct Case {
    const char* name;
    std::vector<int> held;
    std::function<void()> change;
    std::vector<int> after;
    std::array<int16_t, 2> current;  // CurrentPage afterwards; (7, -1) when the change leaves it
  };
  // The target is the moved page's number after the move. Page 5 up to 2 pushes pages 2 to 4 on by
  // one and leaves 6 alone; pair 5 up to 2 turns 5 and 6 into 2 and 3 and pushes 2 to 4 on by two.
  // A move makes the moved page or pair current, even though page 7 was current before; a removal
  // or insertion leaves `CurrentPage` as it was.
  const Case cases[] = {
      {"removing page 3",
       {2, 3, 5},
       [] { viewer::RemovePageFromList(3, viewer::PageCacheSlots); },
       {2, -1, 4},
       {7, -1}},
      {"inserting at page 3", {2, 3, 5}, [] { viewer::ShiftCachedPageNumbers(3); }, {2, 4, 6}, {7, -1}},
      {"page 5 up to 2", {2, 4, 5, 6}, [] { viewer::MoveCachedPage(5, 2); }, {3, 5, 2, 6}, {2, -1}},
      {"page 2 down to 5", {2, 3, 5, 6}, [] { viewer::MoveCachedPage(2, 5); }, {5, 2, 4, 6}, {5, -1}},
      {"pair 5 up to 2", {2, 3, 4, 5, 6, 7}, [] { viewer::MoveCachedDoublePage(5, 2); }, {4, 5, 6, 2, 3, 7}, {2, 3}},
      {"pair 2 down to 5", {2, 3, 4, 5, 6, 7}, [] { viewer::MoveCachedDoublePage(2, 5); }, {5, 6, 2, 3, 4, 7}, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, because the removal shortens the list.
    MakeImageList(10);
    std::vector<int> held = c.held;
    // Slots a case does not name are empty, and the expected list below is padded the same way.
    held.resize(viewer::kPageCacheSlotCount, -1);
    FillSlots(held);
    modMainStart::CurrentPage = {7, -1};
    c.change();
    std::vector<int> after = c.after;
    after.resize(viewer::kPageCacheSlotCount, -1);
    EXPECT_EQ(SlotPages(), after);
    EXPECT_EQ(modMainStart::CurrentPage, c.current);
  }
}

TEST_F(PageCacheTest, RemovingAPageDropsItFromTheListAndRefillsThePanel) {
  MakeImageList(4);
  viewer::RemovePageFromList(3, viewer::PageCacheSlots);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"p1.jpg", "p2.jpg", "p4.jpg"}));
  EXPECT_EQ(main.CallsOf("ListChanged").size(), 1u);
  // Three pages are left, so page 4 is past the end: the list stays as it is and the window is not
  // told again.
  viewer::RemovePageFromList(4, viewer::PageCacheSlots);
  EXPECT_EQ(ListNames().size(), 3u);
  EXPECT_EQ(main.CallsOf("ListChanged").size(), 1u);
}

TEST_F(PageCacheTest, TheAsciiArtOfTheShownPagesGoesOnTheClipboardAsOneDocument) {
  struct Case {
    const char* name;
    int16_t page, pageDouble;
    std::string rtf, text;
  };
  // Joining drops the closing brace of the first rich text and the opening brace of the second, so
  // "{a}" and "{b}" make one group, "{ab}"; the plain texts are simply put end to end. Page 3 sits
  // in slots 2 and 3, and slot 3 supplies the text.
  const Case cases[] = {
      {"two pages join their rich texts", 1, 2, "{ab}", "AB"},
      {"one page", 2, -1, "{b}", "B"},
      {"the second alone when the first is not held", 5, 2, "{b}", "B"},
      {"a page held twice: the higher slot", 3, -1, "{c2}", "C2"},
  };
  FillSlots({1, 2, 3, 3});
  const std::array<std::pair<const char*, const char*>, 4> art = {
      {{"{a}", "A"}, {"{b}", "B"}, {"{c1}", "C1"}, {"{c2}", "C2"}}};
  for (size_t i = 0; i < art.size(); ++i) {
    viewer::PageCacheSlots[i].ascii_rtftext = art[i].first;
    viewer::PageCacheSlots[i].ascii_text = art[i].second;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::CopyAsciiToClipboard(c.page, c.pageDouble, viewer::PageCacheSlots);
    EXPECT_EQ(host.ClipboardContents().Rtf(), c.rtf);
    EXPECT_EQ(host.ClipboardContents().GetText(), c.text);
  }
  // Neither page is held, so the clipboard keeps what the last case put there.
  viewer::CopyAsciiToClipboard(7, 8, viewer::PageCacheSlots);
  EXPECT_EQ(host.ClipboardContents().GetText(), "C2");
}

// The page loader with filters that fail as `result` says.
class FailingFilters : public pagetest::TurningLoader {
 public:
  modVisualFunctions::FilterResult ApplyImageFilters(tk::PictureBox&, bool) override { return result; }
  modVisualFunctions::FilterResult result;
};

// The margin items are the window's: each road a filtered page takes tells the window once per page
// whose load switched margin cropping off, and a failure that left cropping on tells it nothing.
TEST_F(PageCacheTest, ALoadThatSwitchedMarginCroppingOffIsToldToTheWindow) {
  struct Road {
    const char* name;
    std::function<void()> before;  // with the filters working
    std::function<void()> load;
  };
  const Road roads[] = {
      {"a slot loaded on the spot", [] {},
       [] {
         viewer::GetCachedPage(1, 1, 1, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None,
                               {});
       }},
      {"pages read ahead, finished into their slots",
       [] { ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true})); }, [this] { FinishReadAhead(); }},
      {"a page loaded for a window above the engine", [] {},
       [this] {
         viewer::LoadPageAsViewed(tk::FormOf<frmResources>().PictureExtraerMejora, PagePath(1),
                                  modMainStart::FileList().Tag());
       }},
  };
  for (const Road& road : roads) {
    // The filters fail in both rounds; only the flag differs, so a message sent for any failure
    // would be caught by the second.
    for (const bool switchedOff : {true, false}) {
      SCOPED_TRACE(std::string(road.name) + (switchedOff ? ", cropping switched off" : ", cropping left on"));
      MakeImageList(6);
      road.before();
      // Drops the decodes and window calls that `before` caused, so the counts below belong to
      // `load` alone.
      TakeDecoded();
      main.calls.clear();
      FailingFilters filters;
      filters.result = {.ok = false, .marginCropSwitchedOff = switchedOff};
      // Installed after `before` has run, and declared after `filters` so that the hooks are put
      // back before the object they use is destroyed.
      imaging::ScopedImagingHooks useFilters(filters);
      road.load();
      const size_t loaded = TakeDecoded().size();
      // Without this, a road that loaded nothing would pass as zero messages for zero pages. The
      // roads may load different numbers of pages, so the messages are compared with the decodes,
      // not with a fixed number.
      ASSERT_GT(loaded, 0u);
      EXPECT_EQ(static_cast<size_t>(std::count(main.calls.begin(), main.calls.end(), "MarginCropOff()")),
                switchedOff ? loaded : 0u);
    }
  }
}

}  // namespace
