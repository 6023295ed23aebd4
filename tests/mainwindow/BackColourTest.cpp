// The background colour commands on the hidden main window over a shown page of one colour: a
// colour chosen in the colour dialog, the automatic colour switched, what is stored, which surfaces
// take the colour, when the shown page is composed again, and the earlier colour put back when
// that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/modMainStartState.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Units.h"
#include "support/ReplacedOperatorNew.h"
#include "support/TestFolders.h"

namespace {

constexpr uint32_t kEarlier = 0x00102030, kStored = 0x000000FF, kChosen = 0x00336699;
using composetest::kShownPage, composetest::kShownPageBack;

// Memory runs out once, for the n-th block the test's thread asks for after the colour dialog
// answers; every other block is given. Which blocks the composition asks for, and which of them it
// can do without, is its own business, so the test tries each in turn.
std::atomic<int> blocksUntilRefusal{0};
std::atomic<int> refused{0};
std::thread::id refusingThread;

bool RefuseTheNthBlockOnce(std::size_t /*size*/) {
  if (std::this_thread::get_id() != refusingThread || blocksUntilRefusal <= 0 || --blocksUntilRefusal != 0) return true;
  ++refused;
  return false;
}

class RefusingAfterTheDialog : public tk::TestHost {
 public:
  RefusingAfterTheDialog(std::function<void(const std::string&)> fail, int n) : TestHost(std::move(fail)), n_(n) {}
  ~RefusingAfterTheDialog() override { pmtest::WatchAllocations(nullptr); }
  tk::ColorDialogResult ChooseColor(const tk::ColorDialogRequest& request) override {
    const tk::ColorDialogResult answer = TestHost::ChooseColor(request);
    refused = 0;
    refusingThread = std::this_thread::get_id();
    blocksUntilRefusal = n_;
    pmtest::WatchAllocations(RefuseTheNthBlockOnce);
    return answer;
  }

 private:
  int n_;
};

class BackColourTest : public MainWindowTest {
 protected:
  BackColourTest()
      : host([](const std::string& message) { ADD_FAILURE() << message; }),
        builtTintrel(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)),
        useBuilt(builtTintrel) {
    main = &LoadMain();
    composetest::ShowSolidPage(*main, kShownPage);
    SetSlot(22, std::to_string(kStored));
    Paint(kEarlier);
    GivePage();
    ClearDirty();
  }

  // A page composed earlier in the picture, as a layout leaves it.
  void GivePage() {
    tk::Bitmap32 page;
    page.Allocate(4, 4, 0xFFFFFF);
    main->ImageVisible.SetPicture(tk::MakePicture(page));
  }

  void Paint(uint32_t colour) {
    for (tk::Control* surface : Surfaces()) surface->SetBackColor(colour);
  }
  std::array<tk::Control*, 5> Surfaces() {
    return {main, &main->pctImageVisible, &main->ImageVisible, &main->pctLupa, &main->ImageLupa};
  }
  void ExpectPainted(uint32_t colour) {
    for (tk::Control* surface : Surfaces()) EXPECT_EQ(surface->BackColor(), colour) << surface->Name();
    EXPECT_TRUE(main->pctImageVisible.Visible());
  }
  void SetAutomatic(bool on) {
    SetSlot(232, on ? "1" : "0");
    main->menuCambiarColorAutomatic.SetChecked(on);
    main->mnuPopupCambiarColorAutomatic.SetChecked(on);
  }
  void ExpectAutomatic(bool on) {
    EXPECT_EQ(main->menuCambiarColorAutomatic.Checked(), on);
    EXPECT_EQ(main->mnuPopupCambiarColorAutomatic.Checked(), on);
    EXPECT_EQ(Slot(232), on ? "1" : "0");
  }

  bool Composed() { return composetest::ViewShows(*main, kShownPage); }

  tk::TestHost host;
  platform::TintrelLibrary builtTintrel;
  platform::ScopedTintrel useBuilt;
  frmMain* main = nullptr;
};

TEST_F(BackColourTest, AChosenColourEndsTheAutomaticOneIsStoredAndPaintsTheFiveSurfaces) {
  for (const int16_t openMode : {int16_t{-1}, int16_t{2}}) {
    SCOPED_TRACE(openMode);
    modMainStart::OpenMode = openMode;
    SetAutomatic(true);
    Paint(kEarlier);
    GivePage();
    ClearDirty();
    host.AnswerColor({true, kChosen});
    main->menuCambiarColor_Click();
    const tk::ColorDialogRequest& asked = host.ColorRequests().back();
    EXPECT_EQ(asked.owner, main);
    EXPECT_TRUE(asked.fullOpen);
    EXPECT_EQ(asked.color, kEarlier);
    ExpectAutomatic(false);
    EXPECT_EQ(Slot(22), "3368601");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[22]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[232]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    ExpectPainted(kChosen);
    EXPECT_EQ(main->ImageVisible.Picture(), nullptr);  // the page composed on the earlier colour is gone
    EXPECT_EQ(Composed(), openMode != -1);
  }
  host.ExpectAllUsed();
}

TEST_F(BackColourTest, CancellingTheDialogChangesNothing) {
  modMainStart::OpenMode = 2;
  SetAutomatic(true);
  host.AnswerColor({false, kChosen});
  main->menuCambiarColor_Click();
  ExpectAutomatic(true);
  EXPECT_EQ(Slot(22), std::to_string(kStored));
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  ExpectPainted(kEarlier);
  EXPECT_NE(main->ImageVisible.Picture(), nullptr);
  EXPECT_FALSE(Composed());
}

// Whichever block of memory is refused while the chosen colour is applied, the window is left whole:
// either the drawing did without it (the chosen colour, stored) or the composition failed, and then
// the earlier colour is back with the page composed on it, the automatic colour off and the chosen
// one unsaved. Today the drawing absorbs every refusal itself, so the first case is the one seen.
TEST_F(BackColourTest, ARefusedBlockWhileTheChosenColourIsAppliedLeavesTheWindowWhole) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    SetSlot(22, std::to_string(kStored));
    Paint(kEarlier);
    GivePage();
    ClearDirty();
    RefusingAfterTheDialog refusing([](const std::string& message) { ADD_FAILURE() << message; }, n);
    modMainStart::OpenMode = 2;
    SetAutomatic(true);
    refusing.AnswerColor({true, kChosen});
    main->menuCambiarColor_Click();
    pmtest::WatchAllocations(nullptr);
    if (refused == 0) break;  // the click asked for fewer blocks
    ExpectAutomatic(false);
    if (main->BackColor() == kChosen) {
      ExpectPainted(kChosen);
      EXPECT_EQ(Slot(22), "3368601");
      continue;
    }
    ExpectPainted(kEarlier);
    EXPECT_TRUE(Composed());  // on the earlier colour
    EXPECT_EQ(Slot(22), std::to_string(kStored));
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[22]);
  }
}

TEST_F(BackColourTest, SwitchingTheAutomaticColourPaintsTheStoredOneOrComposesOnThePagesOwn) {
  struct Case {
    const char* name;
    bool on;  // before the switch
    int16_t openMode;
    uint32_t painted;
    bool composed, pageKept;
  };
  const Case cases[] = {
      {"off with a page: the stored colour, composed on", true, 1, kStored, true, false},
      {"off with nothing open: the stored colour alone", true, -1, kStored, false, false},
      {"on with a page: composed on the page's colour", false, 1, kShownPageBack, true, false},
      {"on with nothing open: the colour stays until a page shows", false, -1, kEarlier, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode;
    SetAutomatic(c.on);
    Paint(kEarlier);
    GivePage();
    ClearDirty();
    main->menuCambiarColorAutomatic_Click();
    ExpectAutomatic(!c.on);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[232]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    ExpectPainted(c.painted);
    EXPECT_EQ(Composed(), c.composed);
    EXPECT_EQ(main->ImageVisible.Picture() != nullptr, c.pageKept);
  }
}

}  // namespace
