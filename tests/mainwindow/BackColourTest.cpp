// The background colour commands on the hidden main window: a colour chosen in the colour dialog,
// the automatic colour switched, what is stored, which surfaces take the colour, when the shown
// pages are composed again, and the earlier colour put back when that fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/commands/PageCommandCalls.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Units.h"

namespace {

constexpr uint32_t kEarlier = 0x00102030, kStored = 0x000000FF, kChosen = 0x00336699;

class BackColourTest : public MainWindowTest {
 protected:
  BackColourTest()
      : host([](const std::string& message) { ADD_FAILURE() << message; }),
        calls({.recomposeVisibleImage = [this] {
                 ++recompositions;
                 if (failures-- > 0) throw std::runtime_error("no memory");
               }}) {
    main = &LoadMain();
    SetSlot(22, std::to_string(kStored));
    Paint(kEarlier);
    GivePage();
    ClearDirty();
  }

  // A composed page in the picture, as a layout leaves it.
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

  tk::TestHost host;
  int recompositions = 0;
  int failures = 0;
  mainwindow::ScopedPageCommandCalls calls;
  frmMain* main = nullptr;
};

TEST_F(BackColourTest, AChosenColourEndsTheAutomaticOneIsStoredAndPaintsTheFiveSurfaces) {
  for (const int16_t openMode : {int16_t{-1}, int16_t{2}}) {
    SCOPED_TRACE(openMode);
    modMainStart::OpenMode = openMode;
    SetAutomatic(true);
    Paint(kEarlier);
    recompositions = 0;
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
    EXPECT_EQ(recompositions, openMode == -1 ? 0 : 1);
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
  EXPECT_EQ(recompositions, 0);
}

// What was stored before the failure stays: the automatic colour is off, the chosen one unsaved.
TEST_F(BackColourTest, AFailingCompositionOnTheChosenColourPutsTheEarlierOneBack) {
  modMainStart::OpenMode = 2;
  SetAutomatic(true);
  failures = 1;
  host.AnswerColor({true, kChosen});
  main->menuCambiarColor_Click();
  ExpectPainted(kEarlier);
  EXPECT_EQ(recompositions, 2);
  ExpectAutomatic(false);
  EXPECT_EQ(Slot(22), std::to_string(kStored));
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[22]);
}

TEST_F(BackColourTest, SwitchingTheAutomaticColourPaintsTheStoredOneOrComposesOnThePagesOwn) {
  struct Case {
    const char* name;
    bool on;  // before the switch
    int16_t openMode;
    uint32_t painted;
    int recompositions;
    bool pageKept;
  };
  const Case cases[] = {
      {"off with a page: the stored colour, composed on", true, 1, kStored, 1, false},
      {"off with nothing open: the stored colour alone", true, -1, kStored, 0, false},
      {"on with a page: composed on the page's colour", false, 1, kEarlier, 1, false},
      {"on with nothing open: the colour stays until a page shows", false, -1, kEarlier, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode;
    SetAutomatic(c.on);
    Paint(kEarlier);
    GivePage();
    recompositions = 0;
    ClearDirty();
    main->menuCambiarColorAutomatic_Click();
    ExpectAutomatic(!c.on);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[232]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    ExpectPainted(c.painted);
    EXPECT_EQ(recompositions, c.recompositions);
    EXPECT_EQ(main->ImageVisible.Picture() != nullptr, c.pageKept);
  }
}

}  // namespace
