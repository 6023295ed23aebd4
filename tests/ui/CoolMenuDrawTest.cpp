/*
 * Draws single menu items into bitmaps and checks the pixels: separators, icons, highlights, the
 * sunken bar item and the placing of text. The fixture prepares a styler with the font and icon of
 * style 1 and initialises both popups before anything is drawn. Each test then asks for one item
 * in a given state and looks for exact colours or for the box around everything that differs from
 * the background. Positions are therefore checked without comparing the shapes of letters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/modMainStartState.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "support/QtApplication.h"
#include "ui/CoolMenu.h"
#include "ui/MenuTestForm.h"
#include "ui/frmResources.h"

namespace {

// Starts inside out, so the first pixel found sets all four edges through min and max. If none is
// found, right stays -1, which is how a caller recognises an empty box.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

// Items of style 1 drawn on surfaces as the menus hand them over: filled with the menu colour.
class MenuDrawing : public testing::Test {
 protected:
  // The Qt application has to exist before the first item is drawn, and one serves the whole
  // suite.
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  MenuDrawing() {
    modMainStart::ResetCoreState();
    tk::SetScreenService(&screen);
    tk::FontSpec bold{"Liberation Sans", 14, true};
    bold.Weight = 700;
    resources.lblBat.SetFont(bold);
    styler->SetMenuType(1, form, &resources.lblBat, &resources.pctBat, 0, true);
    styler->InitMenuPopup(form.mnuFile);
    styler->InitMenuPopup(form.mnuView);
  }
  ~MenuDrawing() override {
    tk::DestroyAllForms();
    tk::SetScreenService(nullptr);
    modMainStart::ResetCoreState();
  }
  // Turns a menu colour index into the bitmap's byte order, so it can be compared with pixels
  // directly. In these tests 4 is the menu background, 7 the menu text, 13 the highlight and 17
  // greyed text.
  uint32_t Pixel(int index) const { return tk::PixelOfColor(styler->GetSysColor2(index)); }
  tk::Bitmap32 Draw(tk::Menu& item, int state, int width, int height) {
    tk::Bitmap32 surface;
    // The background is filled in beforehand, so a pixel the styler leaves alone still reads as
    // index 4. The checks for untouched areas rely on this.
    surface.Allocate(width, height, Pixel(4));
    tk::DrawItemRequest request;
    request.item = &item;
    request.state = state;
    request.rect = {0, 0, width, height};
    request.surface = &surface;
    EXPECT_TRUE(styler->DrawMenuItem(request));
    return surface;
  }
  // Where pixels differ from a colour, inside a part of the surface.
  static Box Unlike(const tk::Bitmap32& s, uint32_t colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    Box box;
    // The right and bottom limits are exclusive, and a negative one means the edge of the surface.
    for (int y = y0; y < (y1 < 0 ? s.Height() : y1); ++y)
      for (int x = x0; x < (x1 < 0 ? s.Width() : x1); ++x) {
        if (s.At(x, y) == colour) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    return box;
  }
  // Only exact matches count. Blended pixels at the edges of letters are ignored, so text is found
  // by its fully coloured pixels.
  static bool Holds(const tk::Bitmap32& s, uint32_t colour) {
    const uint32_t* pixels = s.Data();
    return std::find(pixels, pixels + s.PixelCount(), colour) != pixels + s.PixelCount();
  }

  tk::FixedScreen screen;
  std::shared_ptr<CoolMenu> styler = std::make_shared<CoolMenu>();
  pmtest::frmMenus& form = tk::FormOf<pmtest::frmMenus>();
  frmResources& resources = tk::FormOf<frmResources>();
};

TEST_F(MenuDrawing, ASeparatorIsOneEtchedLineAtHalfItsHeight) {
  const tk::Bitmap32 s = Draw(form.mnuBar1, 0, 60, 10);
  for (int y = 0; y < 10; ++y) {
    SCOPED_TRACE(y);
    // Half of 10 is 5: the shadow lies on row 5 and the light directly below it on row 6, both
    // over the full width.
    const uint32_t expected = y == 5   ? tk::PixelOfColor(tk::vbButtonShadow)
                              : y == 6 ? tk::PixelOfColor(tk::vb3DHighlight)
                                       : Pixel(4);
    for (int x = 0; x < 60; ++x) ASSERT_EQ(s.At(x, y), expected) << x;
  }
}

TEST_F(MenuDrawing, ACheckedSelectedItemShowsTheIconThenTheHighlightFromPixel19) {
  const tk::Bitmap32 s = Draw(form.mnuOnTop, tk::odsChecked | tk::odsSelected, 160, 24);
  tk::Bitmap32& icon = resources.pctBat.Image();
  // The 16-pixel icon fills columns 1 to 16 and, in a height of 24, has 4 rows free above and
  // below.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(s.At(1 + x, 4 + y), icon.At(x, y)) << x << "," << y;
  // Row 0 lies above the icon. Columns 17 and 18 form a gap that keeps the menu colour between
  // icon and highlight.
  for (int x : {0, 17, 18}) EXPECT_EQ(s.At(x, 0), Pixel(4)) << x;
  for (int x : {19, 20, 159}) EXPECT_EQ(s.At(x, 0), Pixel(13)) << x;
  EXPECT_TRUE(Holds(s, Pixel(14)));
}

TEST_F(MenuDrawing, AGrayedSelectedItemHasNoHighlightAndGreyText) {
  const tk::Bitmap32 s = Draw(form.mnuFit, tk::odsGrayed | tk::odsSelected, 160, 24);
  // Grey outranks selection: neither the highlight nor the text colours of an enabled item may
  // appear.
  EXPECT_FALSE(Holds(s, Pixel(13)));
  EXPECT_TRUE(Holds(s, Pixel(17)));
  EXPECT_FALSE(Holds(s, Pixel(14)));
  EXPECT_FALSE(Holds(s, Pixel(7)));
}

TEST_F(MenuDrawing, ASelectedBarItemIsSunkenWithItsTextMovedTwoRightAndOneDown) {
  const tk::Bitmap32 plain = Draw(form.mnuFile, 0, 60, 24);
  const tk::Bitmap32 s = Draw(form.mnuFile, tk::odsSelected, 60, 24);
  // The shadow's top and left, the light's bottom and right (which takes the corners they share).
  for (int x = 0; x < 59; ++x) ASSERT_EQ(s.At(x, 0), tk::PixelOfColor(tk::vbButtonShadow)) << x;
  for (int y = 0; y < 23; ++y) ASSERT_EQ(s.At(0, y), tk::PixelOfColor(tk::vbButtonShadow)) << y;
  for (int x = 0; x < 60; ++x) ASSERT_EQ(s.At(x, 23), tk::PixelOfColor(tk::vb3DHighlight)) << x;
  for (int y = 1; y < 24; ++y) ASSERT_EQ(s.At(59, y), tk::PixelOfColor(tk::vb3DHighlight)) << y;
  EXPECT_EQ(s.At(1, 1), Pixel(13));
  const Box text = Unlike(plain, Pixel(4));
  // The one-pixel frame is left out, as its edges also differ from the fill and would be taken for
  // text.
  const Box moved = Unlike(s, Pixel(13), 1, 1, 59, 23);
  // Without this, an item drawn with no text would leave an empty box, and the shifted comparison
  // would say nothing about text.
  ASSERT_GE(text.right, 0);
  EXPECT_EQ(moved, (Box{text.left + 2, text.top + 1, text.right + 2, text.bottom + 1}));
  // Centred on the bar.
  EXPECT_LE(std::abs((text.left + text.right) / 2 - 30), 4);
}

TEST_F(MenuDrawing, ADropDownTextStartsAt21AndItsShortcutEnds18FromTheRight) {
  const tk::Bitmap32 s = Draw(form.mnuOpen, 0, 260, 24);
  const Box text = Unlike(s, Pixel(4));
  EXPECT_GE(text.left, 21);
  EXPECT_LE(text.left, 21 + 8);  // after the leading blank
  // The shortcut must stop before column 260 - 18 = 242, so its last pixel is at most 241. The
  // lower bound of 239 allows for two blank columns beside the last letter.
  EXPECT_LE(text.right, 260 - 18 - 1);
  EXPECT_GE(text.right, 260 - 18 - 3);
  // Not selected: no fill, text in the menu-text colour.
  EXPECT_FALSE(Holds(s, Pixel(13)));
  EXPECT_TRUE(Holds(s, Pixel(7)));
}

}  // namespace
