// The magnifier on the hidden main window: its states, the picture prepared at each layout and by
// the options, what its window shows where, the part composed at each placement beyond the
// composer's cap, and the pointer's moves that reach it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MainWindowHooks.h"
#include "core/modMainStartState.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/gdi/Stretch.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A page whose left half is red and right half blue.
tk::Bitmap32 Halves(int width, int height) {
  tk::Bitmap32 page;
  page.Allocate(width, height, kBlue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) page.Row(y)[x] = kRed;
  return page;
}

class MagnifierTest : public MainWindowTest {
 protected:
  MagnifierTest() : installed(hooks) {
    main = &LoadMain();
    SizeForViews(*main);
    SetSlot(232, "0");
    SetSlot(298, "0");
    main->mnuLupaZoomOnClick.SetChecked(false);
    Tick({&main->menuLupaZoom1, &main->menuLupaZoom2, &main->menuLupaZoom3}, 2);  // high
    Tick({&main->menuLupaSize1, &main->menuLupaSize2, &main->menuLupaSize3}, 0);  // little
  }

  static void Tick(std::initializer_list<tk::Menu*> items, int chosen) {
    int i = 0;
    for (tk::Menu* item : items) item->SetChecked(i++ == chosen);
  }
  // The page given to the engine as the one shown.
  tk::PictureBox& GivePage(int width, int height) {
    frmResources& resources = tk::FormOf<frmResources>();
    composetest::Give(resources.PictureImprimir[0], Halves(width, height));
    viewer::ShownPictures = {&resources.PictureImprimir[0], &resources.pctFreePicture};
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    modMainStart::CurrentPage = {1, -1};
    return resources.PictureImprimir[0];
  }
  // A 200 x 100 page laid out at 100 % by the window's own command.
  void ShowSplitPage() {
    GivePage(200, 100);
    main->MenuVista100_Click();
  }
  // The main-window point over pixel (x, y) of the shown picture.
  double PointX(double x) const { return main->pctImageVisible.Left() + main->ImageVisible.Left() + x * 15; }
  double PointY(double y) const { return main->pctImageVisible.Top() + main->ImageVisible.Top() + y * 15; }
  // What the magnifier's window shows at (dx, dy) pixels from its centre: the magnified picture
  // where it lies, the window's own back colour elsewhere.
  uint32_t Shown(int dx, int dy = 0) const {
    const tk::PictureBox& lupa = main->ImageLupa;
    const int x = main->pctLupa.ClientWidthPixels() / 2 + dx - tk::TwipsToPixelsX(lupa.Left());
    const int y = main->pctLupa.ClientHeightPixels() / 2 + dy - tk::TwipsToPixelsY(lupa.Top());
    const tk::Bitmap32& image = main->ImageLupa.Image();
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return tk::PixelOfColor(main->pctLupa.BackColor());
    return image.At(x, y);
  }

  frmMain* main = nullptr;
  app::MainWindowViewerHooks hooks;
  viewer::ScopedViewerHooks installed;
};

// Each step, then a fresh placement over the page: whether the window shows.
TEST_F(MagnifierTest, TheModeMovesBetweenOffFollowingWaitingAndPressed) {
  ShowSplitPage();
  frmMain& f = *main;
  const uint32_t plain = f.cmdSig.BackColor(), lit = frmResources::GetColorActivado(plain);
  struct Step {
    const char* name;
    std::function<void()> act;
    bool ticked, following, shown;
    const char* onClick;  // entry 298
  };
  const Step steps[] = {
      {"off after the load", [] {}, false, false, false, "0"},
      {"a press held by a magnifier button's action: pressed", [&f] { f.ActivarLupa(false); }, false, true, true, "0"},
      {"a move with no button: off again", [&f] { f.LetGoLupaWithoutButton(0); }, false, false, false, "0"},
      {"switched on: following", [&f] { f.cmdModoZoom_Click(); }, true, true, true, "0"},
      {"a move with no button keeps following", [&f] { f.LetGoLupaWithoutButton(0); }, true, true, true, "0"},
      {"Esc: off",
       [&f] {
         int key = 27, shift = 0;
         f.Form_KeyDown(key, shift);
       },
       false, false, false, "0"},
      {"on click chosen while off", [&f] { f.mnuLupaZoomOnClick_Click(); }, false, false, false, "1"},
      {"switched on: waiting for a press", [&f] { f.cmdModoZoom_Click(); }, true, false, false, "1"},
      {"a press: pressed", [&f] { f.ActivarLupa(false); }, true, true, true, "1"},
      {"a move with no button: waiting again", [&f] { f.LetGoLupaWithoutButton(0); }, true, false, false, "1"},
      {"on click dropped: following", [&f] { f.mnuLupaZoomOnClick_Click(); }, true, true, true, "0"},
      {"on click chosen while following: waiting", [&f] { f.mnuLupaZoomOnClick_Click(); }, true, false, false, "1"},
      {"switched off", [&f] { f.cmdModoZoom_Click(); }, false, false, false, "1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    // The steps that end the following hide the window at once.
    if (!s.following) {
      EXPECT_FALSE(f.pctLupa.Visible());
    }
    EXPECT_EQ(f.mnuLupaActivate.Checked(), s.ticked);
    EXPECT_EQ(f.m_bModoZoom, s.following);
    EXPECT_EQ(f.cmdModoZoom.BackColor(), s.ticked ? lit : plain);
    EXPECT_EQ(Slot(298), s.onClick);
    f.ResetLupa();
    f.MoverLupa(PointX(50), PointY(50));
    EXPECT_EQ(f.pctLupa.Visible(), s.shown);
  }
}

TEST_F(MagnifierTest, TheWindowShowsThePagePointUnderThePointerAtItsCentreAndFollowsLargeEnoughMoves) {
  ShowSplitPage();
  main->cmdModoZoom_Click();
  frmResources& resources = tk::FormOf<frmResources>();
  for (tk::PictureBox* box : {&main->ImageLupa, &main->pctLupa}) {
    EXPECT_EQ(box->MousePointer(), tk::vbCustom);
    EXPECT_EQ(box->MouseIcon(), resources.ImageCursorNull.MouseIcon());
  }
  // 100 % at "High": 2.5 times the shown picture, in a quarter of the 1920 x 1080 screen.
  EXPECT_EQ(main->ImageLupa.Width(), 2.5 * main->ImageVisible.Width());
  EXPECT_EQ(main->pctLupa.Width(), 7200);
  EXPECT_EQ(main->pctLupa.Height(), 4050);
  EXPECT_FALSE(main->pctLupa.Visible());

  const double x = PointX(50), y = PointY(50);
  main->MoverLupa(x, y);
  ASSERT_TRUE(main->pctLupa.Visible());
  EXPECT_EQ(main->pctLupa.Left(), x - 3600);
  EXPECT_EQ(main->pctLupa.Top(), y - 2025);
  EXPECT_EQ(Shown(0), kRed);

  // On the border of the halves, red left of the centre and blue right of it.
  main->MoverLupa(PointX(100), y);
  EXPECT_EQ(main->pctLupa.Left(), PointX(100) - 3600);
  EXPECT_EQ(Shown(-10), kRed);
  EXPECT_EQ(Shown(10), kBlue);
  // The page ends 50 pixels down, 125 pixels of the magnified picture below the centre.
  EXPECT_EQ(Shown(10, 120), kBlue);
  EXPECT_EQ(Shown(10, 130), tk::PixelOfColor(main->pctLupa.BackColor()));

  const double left = main->pctLupa.Left();
  main->MoverLupa(PointX(100) + 30, y + 15);
  EXPECT_EQ(main->pctLupa.Left(), left);
  main->MoverLupa(PointX(100) + 30, y + 20);
  EXPECT_EQ(main->pctLupa.Left(), left + 30);

  main->ResetLupa();
  EXPECT_FALSE(main->pctLupa.Visible());
  main->MoverLupa(PointX(100) + 30, y + 20);
  EXPECT_TRUE(main->pctLupa.Visible());
  main->MoverLupa(0, y);
  EXPECT_FALSE(main->pctLupa.Visible());
}

// A page shown 12,000 pixels a side (1,500 pixels at 800 %): at "High" the magnified picture would
// be 30,000 pixels a side, so only the window's part is composed, at every placement.
TEST_F(MagnifierTest, BeyondTheComposersCapOnlyTheWindowsPartIsComposed) {
  tk::PictureBox& page = GivePage(1500, 1500);
  viewer::ZoomFactor = {8, 8};
  tk::PictureBox& shown = main->ImageVisible;
  shown.SetWidth(180000);
  shown.SetHeight(180000);
  shown.SetLeft(-84000);  // the border of the halves 6,000 twips into the window
  shown.SetTop(-84000);
  main->cmdModoZoom_Click();
  EXPECT_EQ(main->ImageLupa.Width(), main->pctLupa.ScaleWidth());
  EXPECT_EQ(main->ImageLupa.Height(), main->pctLupa.ScaleHeight());

  const double border = main->pctImageVisible.Left() + 6000;
  for (const double y : {3000.0, 5000.0}) {
    SCOPED_TRACE(y);
    main->MoverLupa(border, y);
    ASSERT_TRUE(main->pctLupa.Visible());
    const tk::Bitmap32& part = main->ImageLupa.Image();
    EXPECT_EQ(part.Width(), main->pctLupa.ClientWidthPixels());
    EXPECT_EQ(part.Height(), main->pctLupa.ClientHeightPixels());
    // A page pixel is 20 window pixels wide.
    EXPECT_EQ(Shown(-30), kRed);
    EXPECT_EQ(Shown(30), kBlue);
    // Exactly the pixels of the 30,000-pixel picture where the whole one would stand in the
    // window: its page point (90,000 twips across, 84,000 + y down) 2.5 times as far in.
    const int left = tk::TwipsToPixelsX(main->pctLupa.Width() / 2 - 90000 * 2.5);
    const int top = tk::TwipsToPixelsY(main->pctLupa.Height() / 2 - (84000 + y - main->pctImageVisible.Top()) * 2.5);
    tk::Bitmap32 expected;
    expected.Allocate(part.Width(), part.Height());
    gdi::StretchBlt(expected, left, top, 30000, 30000, page.Image(), 0, 0, 1500, 1500, gdi::HALFTONE);
    EXPECT_EQ(composetest::FirstDifference(part, expected), "");
  }
  // Near the page's left edge the window shows its back colour past it.
  shown.SetLeft(1500);
  main->MoverLupa(main->pctImageVisible.Left() + 1515, 5000);
  EXPECT_EQ(Shown(-100), tk::PixelOfColor(main->ImageLupa.BackColor()));
  EXPECT_EQ(Shown(100), kRed);
}

TEST_F(MagnifierTest, AnOptionChosenWhileOffOnlyStoresItAndEmptiesThePicture) {
  frmMain& f = *main;
  struct Case {
    const char* name;
    void (frmMain::*click)();
    int slot;
    const char* stored;
    std::initializer_list<tk::Menu*> items;
    int ticked;
  };
  const auto zooms = {&f.menuLupaZoom1, &f.menuLupaZoom2, &f.menuLupaZoom3};
  const auto sizes = {&f.menuLupaSize1, &f.menuLupaSize2, &f.menuLupaSize3};
  const Case cases[] = {
      {"automatic", &frmMain::menuLupaZoom1_Click, 93, "0", zooms, 0},
      {"medium zoom", &frmMain::menuLupaZoom2_Click, 93, "1", zooms, 1},
      {"high", &frmMain::menuLupaZoom3_Click, 93, "2", zooms, 2},
      {"little", &frmMain::menuLupaSize1_Click, 94, "0", sizes, 0},
      {"medium size", &frmMain::menuLupaSize2_Click, 94, "1", sizes, 1},
      {"big", &frmMain::menuLupaSize3_Click, 94, "2", sizes, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.ImageLupa.SetWidth(3000);
    f.ImageLupa.SetHeight(3000);
    composetest::GiveSolid(f.ImageLupa, 200, 200, kRed);
    const double window = f.pctLupa.Width();
    ClearDirty();
    (f.*c.click)();
    EXPECT_EQ(Slot(c.slot), c.stored);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[c.slot]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    int i = 0;
    for (tk::Menu* item : c.items) EXPECT_EQ(item->Checked(), i++ == c.ticked) << item->Name();
    EXPECT_EQ(f.ImageLupa.Picture(), nullptr);
    EXPECT_EQ(f.ImageLupa.Width(), 1);
    EXPECT_EQ(f.ImageLupa.Height(), 1);
    EXPECT_EQ(f.pctLupa.Width(), window);
    EXPECT_FALSE(f.pctLupa.Visible());
  }
}

TEST_F(MagnifierTest, AnOptionChosenWhileOnPreparesThePictureAndTheWindowAgain) {
  ShowSplitPage();
  frmMain& f = *main;
  f.cmdModoZoom_Click();
  struct Case {
    const char* name;
    void (frmMain::*click)();
    double magnification;  // of the shown picture, at 100 %
    double windowWidth, windowHeight;
  };
  const Case cases[] = {
      {"automatic", &frmMain::menuLupaZoom1_Click, 1 / 0.7, 7200, 4050},
      {"medium zoom", &frmMain::menuLupaZoom2_Click, 1.7, 7200, 4050},
      {"big", &frmMain::menuLupaSize3_Click, 1.7, 14400, 8100},
      {"medium size", &frmMain::menuLupaSize2_Click, 1.7, 9600, 5400},
      {"high", &frmMain::menuLupaZoom3_Click, 2.5, 9600, 5400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (f.*c.click)();
    EXPECT_NEAR(f.ImageLupa.Width(), f.ImageVisible.Width() * c.magnification, 1e-9);
    EXPECT_EQ(f.pctLupa.Width(), c.windowWidth);
    EXPECT_EQ(f.pctLupa.Height(), c.windowHeight);
    f.MoverLupa(PointX(50), PointY(50));
    EXPECT_EQ(Shown(0), kRed);
    f.ResetLupa();
  }
}

// Off, the picture stays until the next layout pass empties it; on, every pass prepares it again.
TEST_F(MagnifierTest, EachLayoutPassPreparesOrEmptiesThePicture) {
  ShowSplitPage();
  main->cmdModoZoom_Click();
  main->MoverLupa(PointX(50), PointY(50));
  main->ImageLupa.SetPicture(nullptr);
  main->ImageLupa.SetWidth(1);
  main->MenuVerAncho_Click();
  EXPECT_FALSE(main->pctLupa.Visible());
  EXPECT_NEAR(main->ImageLupa.Width(), 2.5 * main->ImageVisible.Width(), 1e-6);
  main->MoverLupa(PointX(50), PointY(50));
  EXPECT_EQ(Shown(0), kRed);

  main->cmdModoZoom_Click();
  EXPECT_GT(main->ImageLupa.Width(), 1);
  main->MenuVista100_Click();
  EXPECT_EQ(main->ImageLupa.Width(), 1);
  EXPECT_EQ(main->ImageLupa.Height(), 1);
}

// The new colour restarts the magnified picture's drawing, so a prepared magnifier is prepared
// again on it rather than left showing nothing but the colour.
TEST_F(MagnifierTest, ANewBackgroundColourPreparesTheMagnifierAgainOnIt) {
  ShowSplitPage();
  main->cmdModoZoom_Click();
  tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
  host.AnswerColor({true, 0x00336699});
  main->menuCambiarColor_Click();
  EXPECT_EQ(main->ImageLupa.BackColor(), 0x00336699u);
  EXPECT_EQ(main->pctLupa.BackColor(), 0x00336699u);
  main->MoverLupa(PointX(50), PointY(50));
  EXPECT_EQ(Shown(0), kRed);
  EXPECT_EQ(Shown(10, 130), tk::PixelOfColor(0x00336699));
}

// The picture and the magnifier report pixels, the boxes twips; all reach the same point.
TEST_F(MagnifierTest, PointerMovesOverThePageAndTheMagnifierPlaceItAndLetGoWithoutAButton) {
  ShowSplitPage();
  main->cmdModoZoom_Click();
  main->ImageVisible_MouseMove(0, 0, 50, 40);
  ASSERT_TRUE(main->pctLupa.Visible());
  EXPECT_EQ(main->pctLupa.Left(), PointX(50) - 3600);
  EXPECT_EQ(main->pctLupa.Top(), PointY(40) - 2025);
  // The pointer now lies over the magnifier's picture: 10 pixels further right is 150 twips on.
  const double centreX = tk::TwipsToPixelsX(3600 - main->ImageLupa.Left());
  const double centreY = tk::TwipsToPixelsY(2025 - main->ImageLupa.Top());
  main->ImageLupa_MouseMove(0, 0, centreX + 10, centreY);
  EXPECT_EQ(main->pctLupa.Left(), PointX(60) - 3600);
  main->pctImageVisible_MouseMove(0, 0, PointX(80) - main->pctImageVisible.Left(), PointY(40));
  EXPECT_EQ(main->pctLupa.Left(), PointX(80) - 3600);

  // Waiting for a press: a held button keeps it following, a move without one lets it go.
  main->mnuLupaZoomOnClick_Click();
  main->ActivarLupa(false);
  const double windowLeft = main->pctLupa.Left();
  main->pctLupa_MouseMove(1, 0, 4000, 2000);
  EXPECT_EQ(main->pctLupa.Left(), windowLeft + 4000 - 3600);
  EXPECT_TRUE(main->m_bModoZoom);
  main->pctLupa_MouseMove(0, 0, 4000, 2000);
  EXPECT_FALSE(main->m_bModoZoom);
  EXPECT_FALSE(main->pctLupa.Visible());
}

}  // namespace
