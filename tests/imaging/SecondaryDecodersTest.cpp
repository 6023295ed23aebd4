/*
 * Tests three holders of pictures: an image opened from a file and drawn with transparency, a
 * bitmap section with three bytes a pixel and padded rows, and a memory surface that pictures are
 * copied into and out of. The image tests write bytes to a file, open it and mostly draw onto a
 * plain surface, whose pixels then show what was drawn and what was left alone. The section and
 * surface tests work in memory on small bitmaps made here. Colours on the 32-bit surfaces are
 * 0xRRGGBB, with row 0 at the top.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "imaging/CMemDC.h"
#include "imaging/cWICImage.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dib.h"
#include "support/TestFolders.h"

namespace {

constexpr uint32_t kTargetColour = 0x336699;

// Uses EXPECT because gtest's fatal ASSERT macros need a function that returns void. A failed
// write is recorded, but the caller still goes on with the path.
std::string WriteFixture(const std::string& name, const std::string& bytes) {
  const std::string path = pmtest::FreshFolder("wic") + "/" + name;
  EXPECT_TRUE(pmtest::WriteFile(path, bytes));
  return path;
}

tk::Bitmap32 Filled(int width, int height, uint32_t colour) {
  tk::Bitmap32 surface;
  EXPECT_TRUE(surface.Allocate(width, height, colour));
  return surface;
}

int Channel(uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// The exact source-over result of a straight-alpha colour over an opaque one.
uint32_t Over(QRgb straight, uint32_t below) {
  // Adding 0.5 makes the cast round to nearest. Green with alpha 128 over 0x336699 has a = 0.502:
  // red is 51 * 0.498 = 25, green 128 + 102 * 0.498 = 179 and blue 153 * 0.498 = 76, so the result
  // is 0x19B34C.
  const double a = qAlpha(straight) / 255.0;
  auto channel = [&](int source, int shift) {
    return static_cast<uint32_t>(source * a + Channel(below, shift) * (1 - a) + 0.5) << shift;
  };
  return channel(qRed(straight), 16) | channel(qGreen(straight), 8) | channel(qBlue(straight), 0);
}

// Blending may round at other steps than Over does, so a channel may be off by 1. The top byte is
// not compared.
void ExpectNear(uint32_t actual, uint32_t expected) {
  for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), 1) << std::hex << actual;
}

TEST(WicImage, AlphaPngBlendsOverTheTarget) {
  // Pixels 0 and 4 are fully transparent, one black and one white: their hidden colours must leave
  // no trace on the target.
  const std::vector<QRgb> colours = {qRgba(0, 0, 0, 0),      qRgba(255, 0, 0, 255),   qRgba(0, 255, 0, 128),
                                     qRgba(40, 80, 200, 64), qRgba(255, 255, 255, 0), qRgba(10, 20, 30, 200)};
  QImage png(3, 2, QImage::Format_ARGB32);
  // Fills row by row: i = 4 goes to column 1 of row 1, which the drawing at offset 1,1 puts at 2,2
  // on the target.
  for (int i = 0; i < 6; ++i) png.setPixel(i % 3, i / 3, colours[i]);
  imaging::cWICImage image;
  ASSERT_TRUE(image.OpenFile(WriteFixture("alpha.png", pictest::QtEncoded(png, "png"))));
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_EQ(image.FrameCount(), 1);
  EXPECT_EQ(image.ImageWidth(), 3);
  EXPECT_EQ(image.ImageHeight(), 2);
  tk::Bitmap32 target = Filled(5, 4, kTargetColour);
  // The block covers columns 1 to 3 and rows 1 to 2 of a 5 by 4 target, so a border one pixel wide
  // stays on each side to reveal drawing outside it.
  image.Render(target, 1, 1, 3, 2);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(target.At(1 + i % 3, 1 + i / 3), Over(colours[i], kTargetColour));
  }
  EXPECT_EQ(target.At(0, 0), kTargetColour);  // outside the drawn block
  EXPECT_EQ(target.At(4, 3), kTargetColour);
}

// White over white must stay white at any alpha. Halfway across the edge, straight interpolation
// gives grey 128 at alpha 64, which lands near 223 on white; premultiplied values keep it at 255.
TEST(WicImage, ScalingKeepsTransparencyWithoutDarkFringes) {
  // Transparent black beside half-transparent white: a straight-alpha scaler would darken the edge.
  QImage png(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) png.setPixel(x, y, x < 4 ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, 128));
  imaging::cWICImage image;
  ASSERT_TRUE(image.OpenFile(WriteFixture("edge.png", pictest::QtEncoded(png, "png"))));
  const uint32_t white = 0xFFFFFF;
  tk::Bitmap32 target = Filled(32, 32, white);
  image.Render(target, 0, 0, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(target.At(x, y) & 0xFF, 0xFFu) << x << "," << y;  // white stays white
    }
  // The picture is enlarged four times, so column 2 comes from the first, transparent source
  // column and the full target value must be intact.
  EXPECT_EQ(target.At(2, 16), white);
}

TEST(WicImage, NothingIsDrawnWithoutAPictureOrASize) {
  const std::string png = WriteFixture("small.png", pictest::QtEncoded(pictest::Sample(16, 16), "png"));
  struct Case {
    const char* name;
    const char* opened;  // "good", "bad" or nullptr for none
    int cx, cy;
  };
  // A zero or negative size draws nothing; it does not stand for the picture's own size, as -1
  // does in CMemDC's PaintPicture.
  const Case cases[] = {
      {"cx 0", "good", 0, 8},
      {"cy 0", "good", 8, 0},
      {"negative cx", "good", -4, 8},
      {"never opened", nullptr, 8, 8},
      {"after a failed open", "bad", 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imaging::cWICImage image;
    if (c.opened != nullptr) {
      ASSERT_TRUE(image.OpenFile(png));
      if (std::string(c.opened) == "bad") {
        // The good file was opened just before on the same object, so a failed open must also drop
        // the picture already loaded.
        EXPECT_FALSE(image.OpenFile(png + ".missing"));
      }
    }
    tk::Bitmap32 target = Filled(10, 10, kTargetColour);
    image.Render(target, 0, 0, c.cx, c.cy);
    EXPECT_EQ(target.Pixels(), Filled(10, 10, kTargetColour).Pixels());
  }
}

TEST(WicImage, OpensTheFrameAskedOfAMultiPageTiff) {
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<QImage> pages;
  for (uint32_t colour : colours) {
    // The pages are 6, 7 and 8 pixels wide, so the width tells which frame was opened, as the
    // colour does.
    QImage page(6 + static_cast<int>(pages.size()), 4, QImage::Format_RGB32);
    page.fill(QColor::fromRgb(colour));
    pages.push_back(page);
  }
  const std::string path = WriteFixture("pages.tif", pictest::MultiPageTiff(pages));
  for (int frame : {0, 2}) {
    SCOPED_TRACE(frame);
    imaging::cWICImage image;
    ASSERT_TRUE(image.OpenFile(path, frame));
    EXPECT_EQ(image.FrameCount(), 3);
    EXPECT_EQ(image.ImageWidth(), 6 + frame);
    tk::Bitmap32 target = Filled(10, 4, 0);
    image.Render(target, 0, 0, image.ImageWidth(), 4);
    EXPECT_EQ(target.At(1, 1), colours[frame]);
  }
  // A frame past the end does not open, yet the frames of the file have been counted by then:
  // FrameCount gives 3 while IsLoaded is false.
  imaging::cWICImage beyond;
  EXPECT_FALSE(beyond.OpenFile(path, 5));
  EXPECT_FALSE(beyond.IsLoaded());
  EXPECT_EQ(beyond.FrameCount(), 3);
}

TEST(WicImage, DamagedOrMissingFilesDoNotOpen) {
  const std::string png = pictest::QtEncoded(pictest::Sample(32, 32), "png");
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first 40 bytes of a PNG hold the 8-byte signature and the 25-byte header chunk, so the
  // last file states a valid size but has no usable picture data. A readable size must not be
  // enough to count as loaded.
  const Case cases[] = {
      {"text", "not a picture at all"},
      {"a truncated PNG", png.substr(0, png.size() / 3)},
      {"an empty file", ""},
      {"a PNG header over garbage", png.substr(0, 40) + std::string(200, '\x5A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imaging::cWICImage image;
    EXPECT_FALSE(image.OpenFile(WriteFixture("damaged.png", c.bytes)));
    EXPECT_FALSE(image.IsLoaded());
  }
  imaging::cWICImage missing;
  EXPECT_FALSE(missing.OpenFile(pmtest::FreshFolder("wic") + "/none.png"));
}

TEST(WicImage, HeicOpensItsPrimaryImage) {
  // The test makes its own input, so it needs an HEVC encoder as well as a decoder. A libheif
  // lacking either leads to a skip, not a failure.
  if (!pictest::HeifHevcDecoderPresent()) GTEST_SKIP() << "libheif has no HEVC decoder here";
  const std::string heic = pictest::Heif(pictest::Sample(64, 48), pictest::HeifCodec::Hevc);
  if (heic.empty()) GTEST_SKIP() << "libheif has no HEVC encoder to make the fixture";
  imaging::cWICImage image;
  ASSERT_TRUE(image.OpenFile(WriteFixture("photo.heic", heic)));
  EXPECT_EQ(image.FrameCount(), 1);
  EXPECT_EQ(image.ImageWidth(), 64);
  EXPECT_EQ(image.ImageHeight(), 48);
  EXPECT_FALSE(image.OpenFile(WriteFixture("photo.heic", heic), 1));
  EXPECT_EQ(image.FrameCount(), 1);
}

TEST(DibSection, RowsArePaddedToFourBytes) {
  // A pixel takes three bytes and the row is rounded up to a multiple of four: width 3 needs 9
  // bytes and gets 12, width 4 fills 12 exactly, and width 5 goes from 15 to 16.
  const int expected[] = {4, 8, 12, 12, 16};
  for (int width = 1; width <= 5; ++width) {
    SCOPED_TRACE(width);
    gdi::cDIBSection dib;
    ASSERT_TRUE(dib.Create(width, 3));
    EXPECT_EQ(dib.BytesPerScanLine(), expected[width - 1]);
    EXPECT_EQ(gdi::cDIBSection::BytesPerScanLine(width), expected[width - 1]);
  }
}

TEST(DibSection, RowsAreStoredBottomUp) {
  tk::Bitmap32 picture = Filled(2, 2, 0xFFFFFF);
  picture.Row(0)[0] = 0xFF0000;
  gdi::cDIBSection dib;
  ASSERT_TRUE(dib.CreateFromPicture(picture));
  EXPECT_EQ(dib.Width(), 2);
  EXPECT_EQ(dib.Height(), 2);
  // The bits begin with the bottom row, so the top one of two starts a whole scan line later, at
  // byte 8 for this width. Bytes run blue, green, red, which makes the red pixel 0, 0, 255.
  const uint8_t* top = dib.DIBSectionBitsPtr() + dib.BytesPerScanLine();
  EXPECT_EQ(std::vector<int>(top, top + 3), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(dib.DIBSectionBitsPtr()[0], 255);  // the bottom row is white

  // A block of another picture, its size standing for the bitmap's own.
  gdi::cDIBSection block;
  ASSERT_TRUE(block.CreateDIB(1, 1));
  // The size -1 by -1 means the section's own 1 by 1, so just the red pixel at 0,0 is copied; its
  // red is byte 2.
  ASSERT_TRUE(block.LoadPictureBlt(picture, 0, 0, -1, -1));
  EXPECT_EQ(block.DIBSectionBitsPtr()[2], 255);
  block.ClearUp();
  EXPECT_EQ(block.DIBSectionBitsPtr(), nullptr);
  EXPECT_EQ(block.Width(), 0);
}

TEST(MemDC, GrowsOnlyAndLosesItsContentsWhenItGrows) {
  imaging::CMemDC dc;
  EXPECT_EQ(dc.Width(), 0);
  dc.SetWidth(100);
  dc.SetHeight(50);
  EXPECT_EQ(dc.Width(), 100);
  EXPECT_EQ(dc.Height(), 50);
  ASSERT_EQ(dc.hDC().Width(), 100);
  ASSERT_EQ(dc.hDC().Height(), 50);
  // A marker that shows whether the memory is replaced: it must survive the requests for 80 and
  // 50, which already fit, and be gone after the request for 60.
  dc.hDC().Row(5)[5] = 0x123456;
  dc.SetWidth(80);
  dc.SetHeight(50);
  EXPECT_EQ(dc.hDC().Width(), 100);
  EXPECT_EQ(dc.hDC().At(5, 5), 0x123456u);
  dc.SetHeight(60);
  EXPECT_EQ(dc.hDC().Height(), 60);
  EXPECT_EQ(dc.hDC().At(5, 5), 0u);

  imaging::CMemDC larger;
  // The width set beforehand exceeds the 20 of the bitmap and stays at 300, while the height grows
  // from nothing to 10. Width therefore need not match the picture held.
  larger.SetWidth(300);
  larger.CreateFromHBitmap(Filled(20, 10, 0xABCDEF));
  EXPECT_EQ(larger.Width(), 300);
  EXPECT_EQ(larger.Height(), 10);
  EXPECT_EQ(larger.hDC().At(19, 9), 0xABCDEFu);
}

TEST(MemDC, PaintsAndCopiesAreas) {
  tk::Bitmap32 picture = Filled(100, 50, 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) picture.Row(y)[x] = static_cast<uint32_t>(y * 1000 + x);
  imaging::CMemDC dc;
  dc.CreateFromHBitmap(picture);
  ASSERT_EQ(dc.Width(), 100);
  ASSERT_EQ(dc.Height(), 50);

  tk::Bitmap32 target = Filled(120, 60, 0xFFFFFF);
  // A size of -1 paints the surface's own 100 by 50, so column 100 of the larger target keeps its
  // white.
  dc.PaintPicture(target, 0, 0, -1, -1);
  EXPECT_EQ(target.At(99, 49), picture.At(99, 49));
  EXPECT_EQ(target.At(100, 49), 0xFFFFFFu);

  tk::PictureRef area = dc.Picture(10, 10, 20, 20);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->Width(), 20);
  ASSERT_EQ(area->Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(area->At(x, y), picture.At(10 + x, 10 + y));
  // Painting and cutting out an area are reads: the surface must still equal the picture it was
  // made from.
  EXPECT_EQ(dc.hDC().Pixels(), picture.Pixels());
}

}  // namespace
