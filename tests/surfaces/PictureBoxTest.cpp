#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SurfaceTesting.h"
#include "platform/Clock.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/Toolkit.h"

namespace surftest {
namespace {

using tk::Bitmap32;

constexpr uint32_t kRed = tk::RGB(255, 0, 0);  // a window colour, 0x00BBGGRR

// A hidden window with the picture boxes and images of a resource window.
class frmSurfaces : public tk::Form {
 public:
  frmSurfaces() : Form("frmSurfaces") {
    pctCache.SetBorderStyle(0);
    pctCache.SetScaleMode(tk::vbPixels);
    pctCache.SetAutoRedraw(true);
    pctCache.SetBackColor(kRed);
    imgPlaceholder.SetStretch(true);
  }
  tk::PictureBox pctCache{this, "pctCache"};
  tk::PictureBox pctFramed{this, "pctFramed"};
  tk::Image imgPlaceholder{this, "imgPlaceholder"};
  tk::Image ImageHandCursor2{this, "ImageHandCursor2"};
};

class PictureBoxTest : public testing::Test {
 protected:
  ~PictureBoxTest() override { tk::DestroyAllForms(); }
  // Sets the box's client area in pixels (no border).
  static void SizePixels(tk::PictureBox& box, int width, int height) {
    box.SetWidth(width * 15.0);
    box.SetHeight(height * 15.0);
  }

  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  frmSurfaces& form = tk::FormOf<frmSurfaces>();
};

TEST_F(PictureBoxTest, OuterSizeIsInTwipsAndTheScaleFollowsScaleMode) {
  auto picture = tk::MakePicture(Generated(40, 30, [](int, int) { return 0u; }));
  struct Case {
    const char* name;
    int borderStyle, appearance, scaleMode;
    double width, height, scaleWidth, scaleHeight;
  } cases[] = {
      {"no border, pixels", 0, 1, tk::vbPixels, 600, 450, 40, 30},
      {"no border, twips", 0, 1, tk::vbTwips, 600, 450, 600, 450},
      {"sunken border, pixels", 1, 1, tk::vbPixels, 660, 510, 40, 30},
      {"flat border, twips", 1, 0, tk::vbTwips, 630, 480, 600, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::PictureBox& box = form.pctFramed;
    box.SetAutoSize(false);
    box.SetPicture(nullptr);
    box.SetBorderStyle(c.borderStyle);
    box.SetAppearance(c.appearance);
    box.SetScaleMode(c.scaleMode);
    box.SetAutoSize(true);
    box.SetPicture(picture);
    EXPECT_EQ(box.Width(), c.width);
    EXPECT_EQ(box.Height(), c.height);
    EXPECT_EQ(box.ScaleWidth(), c.scaleWidth);
    EXPECT_EQ(box.ScaleHeight(), c.scaleHeight);
    EXPECT_EQ(box.Image().Width(), 40);  // the drawn image covers the client area
  }
  // Text extents come in the box's scale too.
  form.pctFramed.SetScaleMode(tk::vbPixels);
  double pixels = form.pctFramed.TextWidth("A");
  EXPECT_GT(pixels, 0);
  form.pctFramed.SetScaleMode(tk::vbTwips);
  EXPECT_DOUBLE_EQ(form.pctFramed.TextWidth("A"), pixels * 15);
}

// The windows' common sequence: picture emptied, bits written into the drawn image, the drawn image
// becomes the picture, refresh.
TEST_F(PictureBoxTest, EmptiedPictureBitsWrittenAndTheImageBecomesThePicture) {
  tk::PictureBox& box = form.pctCache;
  SizePixels(box, 3, 2);
  box.SetPicture(nullptr);
  EXPECT_EQ(box.Image().Pixels(), std::vector<uint32_t>(6, 0xFF0000)) << Dump(box.Image());

  std::vector<uint32_t> page{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
  ASSERT_EQ(gdi::SetBitmapBits(box.Image(), 24, page.data()), 24);
  box.SetPicture(box.ImagePicture());
  box.Refresh();  // hidden: nothing to paint, nothing lost
  ASSERT_NE(box.Picture(), nullptr);
  EXPECT_EQ(box.Picture()->Pixels(), page);
  EXPECT_EQ(box.Image().Pixels(), page);

  // Drawing goes to the image only; Cls goes back to the picture.
  gdi::FillRect(box.Image(), 0, 0, 1, 1, 0x00FF00);
  EXPECT_EQ(box.Picture()->Pixels()[0], 0x010203u);
  box.SetCurrentX(5);
  box.Cls();
  EXPECT_EQ(box.Image().Pixels(), page);
  EXPECT_EQ(box.CurrentX(), 0);
  // Emptying the picture empties the drawn image to the back colour.
  box.SetPicture(nullptr);
  EXPECT_EQ(box.Image().Pixels(), std::vector<uint32_t>(6, 0xFF0000));
}

// The same cycle holds one page per box: the drawn image and the picture share their pixels until
// the image is drawn on, an image started again at its size reuses its buffer, and one that must
// start again at another size lets its memory go at once.
TEST_F(PictureBoxTest, ImageAndPictureShareOneBufferUntilTheImageIsDrawnOn) {
  tk::PictureBox& box = form.pctCache;
  SizePixels(box, 3, 2);
  box.SetPicture(nullptr);
  const std::vector<uint32_t> page{1, 2, 3, 4, 5, 6};
  ASSERT_EQ(gdi::SetBitmapBits(box.Image(), 24, page.data()), 24);
  const uint32_t* buffer = std::as_const(box.Image()).Data();
  box.SetPicture(box.ImagePicture());
  EXPECT_TRUE(box.Image().SharesPixelsWith(*box.Picture()));
  EXPECT_EQ(std::as_const(box.Image()).Data(), buffer);  // no page was copied
  EXPECT_EQ(box.Picture()->BufferUsers(), 2);

  gdi::FillRect(box.Image(), 0, 0, 1, 1, 0x00FF00);
  EXPECT_FALSE(box.Image().SharesPixelsWith(*box.Picture()));
  EXPECT_EQ(box.Picture()->Pixels(), page);
  box.Cls();
  EXPECT_TRUE(box.Image().SharesPixelsWith(*box.Picture()));

  box.SetPicture(nullptr);
  EXPECT_EQ(box.Image().Pixels(), std::vector<uint32_t>(6, 0xFF0000));
  EXPECT_EQ(std::as_const(box.Image()).Data(), buffer);  // reused, not taken anew

  tk::PictureRef kept = box.ImagePicture();
  EXPECT_EQ(kept->BufferUsers(), 2);
  box.SetPicture(nullptr);
  SizePixels(box, 1, 1);
  EXPECT_EQ(kept->BufferUsers(), 1);  // the box holds nothing of the old page
  EXPECT_EQ(box.Image().Pixels(), std::vector<uint32_t>(1, 0xFF0000));
}

TEST_F(PictureBoxTest, ResizingKeepsTheTopLeftAndFillsNewRoomWithTheBackColour) {
  tk::PictureBox& box = form.pctCache;
  SizePixels(box, 2, 2);
  box.SetPicture(nullptr);
  gdi::SetBitmapBits(box.Image(), 16, std::vector<uint32_t>{1, 2, 3, 4}.data());
  box.SetWidth(3 * 15);
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{1, 2, 0xFF0000, 3, 4, 0xFF0000})) << Dump(box.Image());
  box.SetHeight(1 * 15);
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{1, 2, 0xFF0000}));
  box.SetHeight(2 * 15);  // what was cut off stays lost
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{1, 2, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
  // A new back colour erases the drawing.
  box.SetBackColor(tk::RGB(0, 0, 255));
  EXPECT_EQ(box.Image().Pixels(), std::vector<uint32_t>(6, 0x0000FF));
}

TEST_F(PictureBoxTest, APictureLargerThanTheBoxShowsItsTopLeft) {
  tk::PictureBox& box = form.pctCache;
  SizePixels(box, 2, 1);
  box.SetPicture(tk::MakePicture(Surface(3, 2, {1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{1, 2}));
  box.SetAutoSize(true);
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

// A drawn image beyond the largest surface cannot be made: the box says so instead of failing
// later (callers test for an invalid picture), and works again at a sane size.
TEST_F(PictureBoxTest, AnImageTooLargeToMakeIsEmptyAndItsPictureNothing) {
  tk::PictureBox& box = form.pctCache;
  box.SetWidth(tk::kMaxExtentTwips);
  box.SetHeight(tk::kMaxExtentTwips);
  EXPECT_EQ(box.ScaleWidth(), 16383);
  EXPECT_TRUE(box.Image().Empty());
  EXPECT_EQ(box.ImagePicture(), nullptr);
  EXPECT_FALSE(gdi::StretchBlt(box.Image(), 0, 0, 5, 5, Surface(1, 1, {7}), 0, 0, 1, 1, gdi::HALFTONE));
  SizePixels(box, 2, 1);
  EXPECT_EQ(box.Image().Pixels(), (std::vector<uint32_t>{0xFF0000, 0xFF0000}));
}

TEST_F(PictureBoxTest, HiddenBoxesAreDrawingSurfacesAndCopyBetweenEachOther) {
  ASSERT_FALSE(form.IsShown());
  tk::PictureBox& box = form.pctCache;
  SizePixels(box, 4, 4);
  box.SetPicture(tk::MakePicture(Generated(4, 4, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; })));
  tk::PictureBox& other = form.pctFramed;
  other.SetBorderStyle(0);
  SizePixels(other, 2, 2);
  ASSERT_TRUE(gdi::StretchBlt(other.Image(), 0, 0, 2, 2, box.Image(), 0, 0, 4, 4, gdi::HALFTONE));
  EXPECT_EQ(other.Image().Pixels(), std::vector<uint32_t>(4, Grey(128)));
}

TEST_F(PictureBoxTest, ImageControlsHoldPicturesAndCursorsWhileHidden) {
  auto picture = tk::MakePicture(Generated(10, 4, [](int, int) { return 0u; }));
  form.imgPlaceholder.SetWidth(2520);
  form.imgPlaceholder.SetPicture(picture);
  EXPECT_EQ(form.imgPlaceholder.Width(), 2520);  // stretched: keeps its size
  form.imgPlaceholder.SetStretch(false);
  EXPECT_EQ(form.imgPlaceholder.Width(), 150);
  EXPECT_EQ(form.imgPlaceholder.Height(), 60);

  tk::CursorRef hand = tk::MakeCursor("hand", picture, 3, 1);
  form.ImageHandCursor2.SetMouseIcon(hand);
  form.pctCache.SetMousePointer(tk::vbCustom);
  form.pctCache.SetMouseIcon(form.ImageHandCursor2.MouseIcon());
  EXPECT_EQ(form.pctCache.MouseIcon(), hand);  // the same cursor, as code compares them

  int clicks = 0;
  form.imgPlaceholder.Click = [&clicks] { ++clicks; };
  form.imgPlaceholder.Raise(form.imgPlaceholder.Click);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace surftest
