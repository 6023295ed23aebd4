// The double-page switches on the hidden main window with the real page engine over pages of a
// known size: the pages each switch shows, the single-page ratio it learns from them, what it
// stores, which controls it changes, and the launcher of the settings panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/display/DoublePagePanel.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/ReadAheadLane.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

using Pages = std::array<int16_t, 2>;

constexpr modMainStart::OpenModes kPictures = modMainStart::OpenModes::Images;
constexpr double kKept = 0.5;  // a single-page ratio learned before

// The main window with its layout passes recorded, and the pages a show chose ("show 3-4") and
// whether it laid them out anew.
class SwitchMain : public frmMain {
 public:
  void Form_Resize2(bool force) override {
    log->push_back(force ? "layout forced" : "layout");
    frmMain::Form_Resize2(force);
  }
  void Notice(const viewer::PagesNotice& notice) override {
    using Stage = viewer::PagesNotice::Stage;
    if (notice.stage == Stage::Chosen && log != nullptr)
      log->push_back("show " + std::to_string(notice.first) +
                     (notice.second != -1 ? "-" + std::to_string(notice.second) : ""));
    else if (notice.stage == Stage::LaidOut && viewer::ShowingPage && log != nullptr)
      log->emplace_back("laid out");
    frmMain::Notice(notice);
  }
  std::vector<std::string>* log = nullptr;
};

// Every page of the list loads as a single page, 2100 x 3000. The thumbnails a ratio is learned
// from go to the log as one entry in the order they were taken ("samples p4 p5 ...").
class SinglePages : public imaging::ImagingHooks {
 public:
  explicit SinglePages(std::vector<std::string>& log) : log_(log) {}
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    if (options.thumbnailSize != 0) {
      if (log_.empty() || !log_.back().starts_with("samples")) log_.emplace_back("samples");
      log_.back() += " " + std::filesystem::path(pageName).stem().string();
    }
    target.SetHeight(3000);
    target.SetWidth(2100);
    return {.found = true, .width = 2100, .height = 3000};
  }

 private:
  std::vector<std::string>& log_;
};

// Pages read ahead never arrive: what is on screen is only what a switch asked for.
class IdleLane : public viewer::ReadAheadLane {
 public:
  uint64_t Post(Job /*job*/) override { return ++last_; }
  void Cancel(uint64_t /*id*/) override {}

 private:
  uint64_t last_ = 0;
};

class DoublePageSwitchesTest : public MainWindowTest {
 protected:
  ~DoublePageSwitchesTest() override {
    // The pages asked for on the idle lane go with it: left under way, they would be cancelled by
    // their ids on the next test's lane, which gives the same ids to jobs of its own.
    viewer::CancelReadAhead();
    viewer::PageCacheSlots.fill(PictureCache{});
    viewer::ResetDoublePageState();
    modEscuchaba::ResetModalGuard();
  }

  // A fresh window over a list of 9 pictures with `shown` on screen (none when -1), double page
  // as given and pairing `parity`; nothing recorded, learned or marked yet.
  SwitchMain& Open(int16_t shown, bool doublePage, const std::string& parity = "0") {
    viewer::PageCacheSlots.fill(PictureCache{});
    viewer::ResetDoublePageState();
    tk::DestroyAllForms();
    viewer::ResetViewerState();
    SwitchMain& form = MakeMain<SwitchMain>();
    form.log = &log;
    tk::Load(form);
    modMainStart::FileList().Clear();
    for (int page = 1; page <= 9; ++page)
      modMainStart::FileList().AddItem("/pictures/p" + std::to_string(page) + ".jpg", -1);
    for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i)
      viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
    SetSlot(cfg::kPairingSlot, parity);
    SetSlot(cfg::kSpreadDetectionSlot, "0");
    form.menuDoublePage.SetChecked(doublePage);
    form.ShowDoublePageState(doublePage);
    modMainStart::OpenMode = kPictures;
    modMainStart::CurrentPage = {-1, -1};
    if (shown > 0) viewer::ShowPage(shown);
    if (shown < 0) modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
    log.clear();
    modMainStart::AppConfig.ConfigDirty.assign(kConfigSlots, false);
    modMainStart::AppConfig.ConfigChanged = false;
    return form;
  }
  std::string TakeLog() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    log.clear();
    return joined;
  }
  static bool Marked(int slot) {
    return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)] && modMainStart::AppConfig.ConfigChanged;
  }
  // cmdDoublePagePairs and the eight items that work only in double page.
  static void ExpectDependentsEnabled(frmMain& form, bool enabled) {
    EXPECT_EQ(form.cmdDoublePagePairs.Enabled(), enabled);
    for (tk::Menu* item : {&form.menuDoublePageChangePairs, &form.MenuMangaDoublePage, &form.menudoublepagseparation,
                           &form.menudoublepagShadow, &form.menuDoublePageV, &form.mnuDoublePageNativas,
                           &form.mnuDoublePageIgualarSize, &form.menuDoublePageShowLast})
      EXPECT_EQ(item->Enabled(), enabled) << item->Name();
  }
  static uint32_t Lit(frmMain& form) { return frmResources::GetColorActivado(form.cmdSig.BackColor()); }

  std::vector<std::string> log;
  IdleLane lane;
  viewer::ScopedReadAheadLane laneInstalled{lane};
  SinglePages pages{log};
  imaging::ScopedImagingHooks pagesInstalled{pages};
};

TEST_F(DoublePageSwitchesTest, DoublePagePairsTheShownPageAnewOrOnlyStoresWhileNothingIsShown) {
  struct Case {
    const char* name;
    int16_t shown;
    bool before;
    std::string parity;
    Pages pagesBefore, pagesAfter;
    std::string calls;
    bool learnedBefore;
    double ratio;  // learned
  };
  // Sampled from the page shown on, wrapping, never the first two pages; the pairs are stacked
  // (entry 75), so the ratio is height / width. One learned before is taken back instead.
  const Case cases[] = {
      {"on at page 4 in pairing 0",
       4,
       false,
       "0",
       {4, -1},
       {3, 4},
       "samples p4 p5 p6 p7 p8 p9 p3, show 3-4, laid out",
       false,
       1 / 0.7},
      {"on at page 4 with a ratio learned before", 4, false, "0", {4, -1}, {3, 4}, "show 3-4, laid out", true, kKept},
      {"off from the pair 4-5 in pairing 1", 4, true, "1", {4, 5}, {4, -1}, "show 4, laid out", false, 0},
      {"on with nothing open", -1, false, "0", {-1, -1}, {-1, -1}, "", false, 0},
      {"off with nothing open", -1, true, "0", {-1, -1}, {-1, -1}, "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchMain& form = Open(c.shown, c.before, c.parity);
    ASSERT_EQ(modMainStart::CurrentPage, c.pagesBefore);
    viewer::SavedScrollPos = {0.5, 0.25};
    // The four options the switch ticks again from their settings, each by its own test.
    SetSlot(100, "2");
    SetSlot(75, "1");
    SetSlot(79, "");
    SetSlot(cfg::kSpreadDetectionSlot, "1");
    form.menuDoublePageShowLast.SetChecked(true);
    viewer::SpreadRatioLearned = c.learnedBefore;
    viewer::KeptSinglePageRatio = c.learnedBefore ? kKept : 0;

    form.menuDoublePage_Click();
    const bool on = !c.before;
    EXPECT_EQ(TakeLog(), c.calls);
    EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, c.ratio);
    EXPECT_EQ(modMainStart::CurrentPage, c.pagesAfter);
    EXPECT_EQ(form.menuDoublePage.Checked(), on);
    EXPECT_EQ(Slot(cfg::kDoublePageSlot), on ? "1" : "0");
    EXPECT_TRUE(Marked(cfg::kDoublePageSlot));
    EXPECT_EQ(form.cmdDoublePage.BackColor(), on ? Lit(form) : form.cmdSig.BackColor());
    ExpectDependentsEnabled(form, on);
    EXPECT_FALSE(form.menuDoublePageShowLast.Checked());
    EXPECT_TRUE(form.menuDoublePageV.Checked());
    EXPECT_TRUE(form.MenuMangaDoublePage.Checked());
    EXPECT_TRUE(form.mnuDoublePageNativas.Checked());
    if (c.shown < 0) {
      EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0, 0}));
    }
  }
}

TEST_F(DoublePageSwitchesTest, ChangingPairsFlipsThePairingAndShowsTheNextPairingOfTheShownPages) {
  struct Case {
    const char* name;
    int16_t shown;
    bool doublePage;
    std::string parity;
    Pages pagesBefore, pagesAfter;
    std::string parityAfter, calls;
  };
  const Case cases[] = {
      {"from 1-2 in pairing 0", 1, true, "0", {1, 2}, {1, -1}, "1", "show 1, laid out"},
      {"from 2-3 in pairing 1", 2, true, "1", {2, 3}, {3, 4}, "0", "show 3-4, laid out"},
      {"one page shown", 1, true, "1", {1, -1}, {1, 2}, "0", "show 1-2, laid out"},
      {"double page off", 2, false, "0", {2, -1}, {2, -1}, "0", ""},
      {"nothing open", -1, true, "0", {-1, -1}, {-1, -1}, "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchMain& form = Open(c.shown, c.doublePage, c.parity);
    ASSERT_EQ(modMainStart::CurrentPage, c.pagesBefore);
    form.menuDoublePageChangePairs_Click();
    EXPECT_EQ(TakeLog(), c.calls);
    EXPECT_EQ(modMainStart::CurrentPage, c.pagesAfter);
    EXPECT_EQ(Slot(cfg::kPairingSlot), c.parityAfter);
    EXPECT_EQ(Marked(cfg::kPairingSlot), !c.calls.empty());
  }
}

TEST_F(DoublePageSwitchesTest, EachOptionStoresItsTickAndLaysOutReloadsOrLearnsAsItNeeds) {
  struct Case {
    const char* name;
    void (frmMain::*handler)();
    tk::Menu frmMain::*item;
    int slot;
    bool tickedBefore, doublePage, open, spreads;
    std::string calls;
    bool ratioLearnedAfter;
    double ratioAfter;
  };
  using M = frmMain;
  const Case cases[] = {
      {"separation in single page", &M::menudoublepagseparation_Click, &M::menudoublepagseparation, 91, false, false,
       true, false, "layout forced", true, 0},
      {"shadow in single page", &M::menudoublepagShadow_Click, &M::menudoublepagShadow, 334, true, false, true, false,
       "layout forced", true, 0},
      {"equal sizes in single page", &M::mnuDoublePageIgualarSize_Click, &M::mnuDoublePageIgualarSize, 300, false,
       false, true, false, "layout forced", true, 0},
      {"separation with nothing open", &M::menudoublepagseparation_Click, &M::menudoublepagseparation, 91, false, true,
       false, false, "", true, 0},
      {"right to left in single page", &M::MenuMangaDoublePage_Click, &M::MenuMangaDoublePage, 79, false, false, true,
       false, "", true, 0},
      {"right to left in double page", &M::MenuMangaDoublePage_Click, &M::MenuMangaDoublePage, 79, true, true, true,
       false, "layout forced", true, 0},
      // Learned anew from the shown page on, as height / width for stacked pairs.
      {"vertical with spread detection", &M::menuDoublePageV_Click, &M::menuDoublePageV, 75, false, true, true, true,
       "samples p3 p4 p5 p6 p7 p8 p9, show 3-4, laid out", true, 1 / 0.7},
      {"vertical without spread detection", &M::menuDoublePageV_Click, &M::menuDoublePageV, 75, false, true, true,
       false, "layout forced", false, 0},
      {"vertical in single page", &M::menuDoublePageV_Click, &M::menuDoublePageV, 75, true, false, true, false, "",
       false, 0},
      {"vertical with nothing open", &M::menuDoublePageV_Click, &M::menuDoublePageV, 75, false, true, false, false, "",
       true, 0},
      {"advance one page", &M::menuDoublePageShowLast_Click, &M::menuDoublePageShowLast, 100, false, true, true, false,
       "", true, 0},
      // The ratio learned before is taken back without sampling.
      {"spread detection on", &M::mnuDoublePageNativas_Click, &M::mnuDoublePageNativas, cfg::kSpreadDetectionSlot,
       false, true, true, false, "show 3-4", true, kKept},
      {"spread detection in single page", &M::mnuDoublePageNativas_Click, &M::mnuDoublePageNativas,
       cfg::kSpreadDetectionSlot, true, false, true, true, "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchMain& form = Open(c.open ? 4 : -1, c.doublePage);
    SetSlot(cfg::kSpreadDetectionSlot, c.spreads ? "1" : "0");
    SetSlot(c.slot, c.tickedBefore ? "1" : "0");
    (form.*c.item).SetChecked(c.tickedBefore);
    // A ratio learned earlier and put away while spread detection was off.
    viewer::SpreadRatioLearned = true;
    viewer::KeptSinglePageRatio = kKept;
    const Pages shown = modMainStart::CurrentPage;

    (form.*c.handler)();
    EXPECT_EQ(TakeLog(), c.calls);
    EXPECT_EQ((form.*c.item).Checked(), !c.tickedBefore);
    EXPECT_EQ(Slot(c.slot), c.tickedBefore ? "0" : "1");
    EXPECT_TRUE(Marked(c.slot));
    EXPECT_EQ(viewer::SpreadRatioLearned, c.ratioLearnedAfter);
    EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, c.ratioAfter);
    EXPECT_EQ(modMainStart::CurrentPage, shown);
    ExpectDependentsEnabled(form, c.doublePage);
  }
}

TEST_F(DoublePageSwitchesTest, RightToLeftTurnsThePairInTheTitleNamesAndNumbersAlike) {
  struct Case {
    const char* name;
    bool mangaBefore;
    std::string title;
  };
  const Case cases[] = {
      {"right to left on", false, "p4.jpg-p3.jpg  4-3/9"},
      {"right to left off", true, "p3.jpg-p4.jpg  3-4/9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchMain& form = Open(4, true);
    form.MenuMangaDoublePage.SetChecked(c.mangaBefore);
    form.MenuMangaDoublePage_Click();
    EXPECT_NE(form.Caption().find(c.title), std::string::npos) << form.Caption();
  }
}

TEST_F(DoublePageSwitchesTest, ThePanelRunsWithTheSlideshowHeldAndLeavesTheToolbarInLineWithDoublePage) {
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled(opener);
  SwitchMain& form = Open(4, true);
  ASSERT_EQ(modMainStart::CurrentPage, (Pages{3, 4}));
  frmResources& resources = tk::FormOf<frmResources>();
  resources.TimerAutoShow.SetEnabled(true);
  resources.TimerCursorNull.SetEnabled(true);
  form.ImageVisible.SetMousePointer(tk::vbCustom);
  SetSlot(100, "0");
  form.menudoublepagShadow.SetChecked(false);
  int panels = 0;
  mainwindow::ScopedDoublePagePanel panel([&](frmMain& owner) {
    ++panels;
    EXPECT_EQ(&owner, &form);
    EXPECT_FALSE(resources.TimerAutoShow.Enabled());
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
    EXPECT_EQ(form.OLEDropMode(), 0);
    owner.menuDoublePage_Click();
    owner.menudoublepagShadow_Click();
    owner.menuDoublePageShowLast_Click();
    // A colour the button was left with is put right afterwards.
    owner.cmdDoublePage.SetBackColor(Lit(owner));
  });

  form.menuDoublePageConfig.Click();
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(TakeLog(), "show 3, laid out, layout forced");
  EXPECT_EQ(modMainStart::CurrentPage, (Pages{3, -1}));
  EXPECT_FALSE(form.menuDoublePage.Checked());
  EXPECT_EQ(Slot(cfg::kDoublePageSlot), "0");
  EXPECT_EQ(form.cmdDoublePage.BackColor(), form.cmdSig.BackColor());
  ExpectDependentsEnabled(form, false);
  EXPECT_EQ(Slot(cfg::kShadowSlot), "1");
  EXPECT_EQ(Slot(cfg::kShowLastSlot), "1");
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
  EXPECT_EQ(form.OLEDropMode(), 1);
  EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbCustom);
}

}  // namespace
