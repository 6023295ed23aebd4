// The composer's region form against the whole composition: a part drawn alone has the whole
// picture's pixels there, for a page and for pairs, with and without the high-quality copies, the
// gap and the spine shadow, and where the part reaches past the whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/gdi/Blit.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

using composetest::kBack;

class ComposeRegionTest : public MainWindowTest {
 protected:
  ComposeRegionTest()
      : builtTintrel(platform::TintrelLibrary::kFileName,
                     std::filesystem::path(TINTREL_BUILT_LIBRARY).parent_path().string()),
        useBuilt(builtTintrel) {
    main = &LoadMain();
    modMainStart::OpenMode = 1;
    frmResources& resources = tk::FormOf<frmResources>();
    composetest::Give(resources.PictureImprimir[0], composetest::Pattern(160, 120));
    composetest::Give(resources.PictureImprimir[1], composetest::Pattern(140, 100));
    viewer::ShownPictures = {&resources.PictureImprimir[0], &resources.PictureImprimir[1]};
    for (tk::PictureBox* box : {&main->ImageLupa, &main->ImageTrans}) box->SetBackColor(kBack);
  }

  // The whole composition, in the magnifier's picture.
  const tk::Bitmap32& Whole(int width, int height, double zx, double zy) {
    tk::PictureBox& whole = main->ImageLupa;
    whole.SetWidth(width * 15.0);
    whole.SetHeight(height * 15.0);
    viewer::ComposeVisibleImage(whole, zx, zy, main->Settings());
    return whole.Image();
  }
  // The part at (x, y) of a whole of that size, drawn alone.
  const tk::Bitmap32& Part(int width, int height, double zx, double zy, int x, int y) {
    tk::PictureBox& part = main->ImageTrans;
    part.SetWidth(kPartWidth * 15.0);
    part.SetHeight(kPartHeight * 15.0);
    viewer::ComposeVisibleRegion(part, zx, zy, {width, height, x, y}, main->Settings());
    return part.Image();
  }
  // What a window over the whole at (x, y) shows: its pixels, the back colour past its edges.
  static tk::Bitmap32 Window(const tk::Bitmap32& whole, int x, int y) {
    tk::Bitmap32 window;
    window.Allocate(kPartWidth, kPartHeight, tk::PixelOfColor(kBack));
    gdi::BitBlt(window, -x, -y, whole.Width(), whole.Height(), whole, 0, 0);
    return window;
  }

  static constexpr int kPartWidth = 48, kPartHeight = 36;
  frmMain* main = nullptr;
  platform::TintrelLibrary builtTintrel;
  platform::ScopedTintrel useBuilt;
};

TEST_F(ComposeRegionTest, APartHasTheWholeCompositionsPixelsAtTheCentreTheEdgesAndPastACorner) {
  struct Case {
    const char* name;
    bool pair, stacked, rightToLeft, shadow;
    const char* highQuality;  // entry 102
    double zoom, f2;
    int width, height;  // the whole, in pixels
  };
  const Case cases[] = {
      {"a page enlarged through its copy, a pixel wider than the copy", false, false, false, false, "1", 2.5, 1, 401,
       300},
      {"a page enlarged by the plain stretch", false, false, false, false, "0", 2.5, 1, 400, 300},
      {"a page reduced", false, false, false, false, "1", 0.7, 1, 112, 84},
      {"a pair side by side through the copies, gap and shadow", true, false, false, true, "1", 2, 1, 612, 240},
      {"a pair stacked right to left, its second page scaled, shadow", true, true, true, true, "0", 1.5, 1.2, 240, 336},
      {"a pair reduced, no shadow", true, false, false, false, "1", 0.8, 1, 244, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(102, c.highQuality);
    modMainStart::CurrentPage = {1, static_cast<int16_t>(c.pair ? 2 : -1)};
    main->menuDoublePage.SetChecked(c.pair);
    main->menuDoublePageV.SetChecked(c.stacked);
    main->MenuMangaDoublePage.SetChecked(c.rightToLeft);
    main->menudoublepagseparation.SetChecked(true);
    main->menudoublepagShadow.SetChecked(c.shadow);
    main->mnuReduceMargin.SetChecked(false);
    viewer::PageScaleFactors = {1, c.f2};
    const tk::Bitmap32 whole = Whole(c.width, c.height, c.zoom, c.zoom);
    ASSERT_EQ(whole.Width(), c.width);
    const int right = c.width - kPartWidth, bottom = c.height - kPartHeight;
    const int points[][2] = {{right / 2, bottom / 2}, {0, bottom / 2},     {right, bottom / 2},
                             {right / 2, 0},          {right / 2, bottom}, {-kPartWidth / 2, -kPartHeight / 2}};
    for (const auto& point : points) {
      SCOPED_TRACE(std::to_string(point[0]) + "," + std::to_string(point[1]));
      const tk::Bitmap32 part = Part(c.width, c.height, c.zoom, c.zoom, point[0], point[1]);
      EXPECT_EQ(composetest::FirstDifference(part, Window(whole, point[0], point[1])), "");
    }
  }
}

// The spine is shaded on a part that holds it, also when the pages' middle lies outside the part.
TEST_F(ComposeRegionTest, TheSpineShadowOnAPartIsTheWholesAndAPartOffTheSpineIsLeftAlone) {
  SetSlot(102, "0");
  modMainStart::CurrentPage = {1, 2};
  main->menuDoublePage.SetChecked(true);
  main->menudoublepagShadow.SetChecked(true);
  main->menudoublepagseparation.SetChecked(false);
  frmResources& resources = tk::FormOf<frmResources>();
  composetest::GiveSolid(resources.PictureImprimir[0], 100, 100, 0xFFFFFF);
  composetest::GiveSolid(resources.PictureImprimir[1], 100, 100, 0xFFFFFF);
  viewer::PageScaleFactors = {1, 1};
  const tk::Bitmap32 whole = Whole(600, 300, 3, 3);
  ASSERT_NE(whole.At(299, 150), 0xFFFFFFu);  // the spine at 300 is darkened
  for (const int x : {300 - kPartWidth, 300 - kPartWidth / 2, 299, 300 - 30 - kPartWidth, 340}) {
    SCOPED_TRACE(x);
    const tk::Bitmap32 part = Part(600, 300, 3, 3, x, 100);
    EXPECT_EQ(composetest::FirstDifference(part, Window(whole, x, 100)), "");
  }
}

}  // namespace
