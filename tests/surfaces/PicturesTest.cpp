#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <cstring>
#include <functional>
#include <string>

#include "SurfaceTesting.h"
#include "platform/Files.h"
#include "platform/gdi/Pictures.h"
#include "platform/qt/QtConvert.h"
#include "support/TestFolders.h"

namespace surftest {
namespace {

using tk::Bitmap32;

uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

class PicturesTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  pmtest::IsolatedEnvironment environment;
  std::string folder = pmtest::FreshFolder();
};

TEST_F(PicturesTest, SavedBmpIsA24BitFileThatLoadsBackExactly) {
  // Three pixels across: each row needs a byte of padding.
  Bitmap32 picture = Surface(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000});
  std::string bytes = gdi::EncodeBmp(picture);
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
  EXPECT_EQ(LittleEndian(bytes, 18, 4), 3u);
  EXPECT_EQ(LittleEndian(bytes, 22, 4), 2u);
  EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
  EXPECT_EQ(LittleEndian(bytes, 54, 3), 0x123456u);  // the bottom row comes first

  ASSERT_TRUE(gdi::SavePicture(picture, Path("saved.bmp")));
  tk::PictureRef loaded = gdi::LoadPicture(Path("saved.bmp"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 3);
  EXPECT_EQ(loaded->Pixels(), picture.Pixels()) << Dump(*loaded);

  EXPECT_FALSE(gdi::SavePicture(Bitmap32{}, Path("empty.bmp")));
  EXPECT_TRUE(gdi::EncodeBmp(Bitmap32{}).empty());
}

TEST_F(PicturesTest, TheContentDecidesAndTransparencyLiesOverWhite) {
  // A 1 x 1 GIF whose one pixel is palette entry 0, red, in a file named as a JPEG.
  const char gif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  ASSERT_TRUE(platform::WriteFileAtomic(Path("red.jpg"), std::string(gif, sizeof gif - 1)));
  tk::PictureRef red = gdi::LoadPicture(Path("red.jpg"));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Pixels(), (std::vector<uint32_t>{0xFF0000}));

  QImage translucent(2, 1, QImage::Format_ARGB32);
  translucent.setPixel(0, 0, 0x00000000);  // fully transparent
  translucent.setPixel(1, 0, 0xFF0000FF);  // opaque blue
  ASSERT_TRUE(translucent.save(QString::fromStdString(Path("icon.png")), "PNG"));
  tk::PictureRef icon = gdi::LoadPicture(Path("icon.png"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Pixels(), (std::vector<uint32_t>{0xFFFFFF, 0x0000FF}));
}

TEST_F(PicturesTest, TheLoaderTakesTheFormatsOfTheSystemLoader) {
  QImage source(8, 6, QImage::Format_RGB32);
  source.fill(QColor(200, 40, 90));
  struct Case {
    const char* format;
    int tolerance;  // JPEG is lossy
  } cases[] = {{"BMP", 0}, {"PNG", 0}, {"JPEG", 6}, {"ICO", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string path = Path(std::string("picture.") + c.format);
    ASSERT_TRUE(source.save(QString::fromStdString(path), c.format));
    tk::PictureRef picture = gdi::LoadPicture(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 8);
    EXPECT_EQ(picture->Height(), 6);
    uint32_t p = picture->At(3, 2);
    EXPECT_NEAR(int(p >> 16), 200, c.tolerance);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 40, c.tolerance);
    EXPECT_NEAR(int(p & 0xFF), 90, c.tolerance);
  }
}

// Qt's RGB32 carries 0xFF in the top byte; our pixels carry 0. The edge adds and removes it.
TEST(QtEdge, PixelsCrossIntoQtImagesAndBackExactly) {
  Bitmap32 pixels = Surface(2, 2, {0x000000, 0xFFFFFF, 0x123456, 0x00FF80});
  QImage image = tk::qt::ToQImage(pixels);
  EXPECT_EQ(image.pixel(0, 1), 0xFF123456u);
  // A part narrower than the surface is copied row by row; one past its edge is clipped.
  const QImage column = tk::qt::ToQImage(pixels, QRect(1, 0, 2, 2));
  ASSERT_EQ(column.size(), QSize(1, 2));
  EXPECT_EQ(column.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(column.pixel(0, 1), 0xFF00FF80u);
  Bitmap32 back = tk::qt::FromQImage(image);
  EXPECT_EQ(back.Pixels(), pixels.Pixels());
  // An image wider than a surface may be is refused rather than taken as a surface.
  QImage wide(tk::kMaxSurfaceSide + 1, 1, QImage::Format_RGB32);
  wide.fill(Qt::white);
  EXPECT_TRUE(tk::qt::FromQImage(wide).Empty());
  EXPECT_TRUE(tk::qt::FromQImage(QImage()).Empty());
}

// A part drawn in bands of rows lands exactly as the part's whole image drawn at once, one to one
// and on a scaled painter (where it is drawn whole).
TEST(QtEdge, ABitmapDrawnInBandsMatchesItsWholeImage) {
  Bitmap32 bitmap;
  ASSERT_TRUE(bitmap.Allocate(301, 997));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Row(y)[x] = static_cast<uint32_t>(x * 7919 + y * 104729) & 0xFFFFFF;
  const QRect part(3, 5, 290, 1000);  // three bands of 451 rows, the last cut at the bitmap's edge
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    QImage banded(480, 1520, QImage::Format_RGB32), whole(banded.size(), QImage::Format_RGB32);
    banded.fill(Qt::magenta);
    whole.fill(Qt::magenta);
    {
      QPainter painter(&banded);
      painter.scale(scale, scale);
      tk::qt::DrawBitmap(painter, QPoint(7, 9), bitmap, part);
    }
    {
      QPainter painter(&whole);
      painter.scale(scale, scale);
      painter.drawImage(QPoint(7, 9), tk::qt::ToQImage(bitmap, part));
    }
    EXPECT_TRUE(banded == whole);
    const QPoint corner = QTransform::fromScale(scale, scale).map(QPoint(7, 9));
    EXPECT_EQ(banded.pixel(corner), 0xFF000000u | bitmap.At(3, 5));
  }
}

// One to one into an image, DrawBitmap writes the pixels straight in; anything else goes through
// drawImage. Either way the image ends as drawImage of the part's pixels leaves it.
TEST(QtEdge, DirectDrawsLandAsDrawImageAndEverythingElseFallsBack) {
  Bitmap32 bitmap;
  ASSERT_TRUE(bitmap.Allocate(61, 47));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Row(y)[x] = static_cast<uint32_t>(x * 7919 + y * 104729) & 0xFFFFFF;
  using State = std::function<void(QPainter&)>;
  const State none = [](QPainter&) {};
  const QRect whole(0, 0, 61, 47);
  struct Case {
    const char* name;
    QImage::Format format;
    QRect part;
    State state;
    QRegion systemClip;
    bool direct;
  } cases[] = {
      {"translated", QImage::Format_RGB32, whole, [](QPainter& p) { p.translate(13, -4); }, {}, true},
      {"a part reaching past the bitmap", QImage::Format_RGB32, QRect(50, 40, 30, 30), none, {}, true},
      {"landing past the image's edges",
       QImage::Format_RGB32,
       whole,
       [](QPainter& p) { p.translate(-20, 60); },
       {},
       true},
      {"a painter clip of two rectangles",
       QImage::Format_RGB32,
       whole,
       [](QPainter& p) {
         p.translate(3, 2);
         p.setClipRegion(QRegion(0, 0, 20, 60) + QRegion(30, 10, 10, 10));
         p.translate(4, -1);  // the clip stays where it was set
       },
       {},
       true},
      {"a system clip", QImage::Format_RGB32, whole, [](QPainter& p) { p.translate(2, 2); },
       QRegion(10, 10, 30, 5) + QRegion(0, 30, 80, 8), true},
      {"premultiplied ARGB", QImage::Format_ARGB32_Premultiplied, whole, none, {}, true},
      {"scaled", QImage::Format_RGB32, whole, [](QPainter& p) { p.scale(1.5, 1.5); }, {}, false},
      {"half a pixel across", QImage::Format_RGB32, whole, [](QPainter& p) { p.translate(0.5, 0); }, {}, false},
      {"half opaque", QImage::Format_RGB32, whole, [](QPainter& p) { p.setOpacity(0.5); }, {}, false},
      {"multiplied",
       QImage::Format_RGB32,
       whole,
       [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); },
       {},
       false},
      {"24-bit pixels", QImage::Format_RGB888, whole, none, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](bool viaDrawBitmap) {
      QImage image(96, 80, c.format);
      image.fill(qRgb(90, 140, 200));
      if (!c.systemClip.isEmpty()) image.paintEngine()->setSystemClip(c.systemClip);
      QPainter painter(&image);
      c.state(painter);
      if (viaDrawBitmap)
        tk::qt::DrawBitmap(painter, QPoint(7, 9), bitmap, c.part);
      else
        painter.drawImage(QPoint(7, 9), tk::qt::ToQImage(bitmap, c.part));
      painter.end();
      return image;
    };
    const uint64_t before = tk::qt::DirectBitmapDraws();
    const QImage drawn = draw(true);
    EXPECT_EQ(tk::qt::DirectBitmapDraws() - before, c.direct ? 1u : 0u);
    EXPECT_TRUE(drawn == draw(false));
  }
  // A device that is not an image (a recording) is drawn the usual way.
  const uint64_t before = tk::qt::DirectBitmapDraws();
  QPicture recording;
  {
    QPainter painter(&recording);
    tk::qt::DrawBitmap(painter, QPoint(7, 9), bitmap, whole);
  }
  EXPECT_EQ(tk::qt::DirectBitmapDraws(), before);
  QImage played(96, 80, QImage::Format_RGB32);
  played.fill(Qt::black);
  QPainter(&played).drawPicture(0, 0, recording);
  EXPECT_EQ(played.pixel(7, 9), 0xFF000000u | bitmap.At(0, 0));
}

TEST_F(PicturesTest, EmptyPathUnreadableAndOversizedFilesGiveNoPicture) {
  ASSERT_TRUE(platform::WriteFileAtomic(Path("noise.bmp"), "this is not a picture"));
  // A BMP header that claims 40000 x 40000 pixels and holds none: refused from its header.
  std::string huge = gdi::EncodeBmp(Surface(1, 1, {0}));
  for (size_t at : {18u, 22u}) {
    uint32_t side = 40000;
    std::memcpy(&huge[at], &side, 4);
  }
  ASSERT_TRUE(platform::WriteFileAtomic(Path("huge.bmp"), huge));
  ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"the empty picture", ""},
      {"a missing file", Path("missing.png")},
      {"not a picture", Path("noise.bmp")},
      {"larger than a surface", Path("huge.bmp")},
      {"a named pipe (opening it would wait for a writer)", Path("pipe.bmp")},
      {"a folder", folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gdi::LoadPicture(c.path), nullptr);
  }
}

}  // namespace
}  // namespace surftest
