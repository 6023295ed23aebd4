// What a decode costs is bounded by what the file holds, not by what it declares.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "platform/codecs/Codecs.h"
#include "support/ReplacedMalloc.h"

namespace {

using codecs::DecoderRole;
using codecs::DecodeStatus;

// More than a 16 x 12 picture and the readers' own state ever need.
constexpr size_t kSmallBlock = size_t{1} << 20;

TEST(BoundedCost, APngChunkIsNeverAllocatedByTheLengthItDeclares) {
  if (!pmtest::MallocProbe::Available()) GTEST_SKIP() << "the sanitizers own malloc";
  const std::string page = pictest::Png(pictest::Sample(16, 12));
  const std::string nineMegabytes(9 << 20, 'x');
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  std::vector<Case> cases;
  // 57 bytes each: the chunk declares almost 2 GiB and the file ends 16 bytes into it.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf", "prVt"})
    cases.push_back({std::string(type) + " declaring 2 GiB", pictest::PngChunkDeclaring(type, 0x7FFFFFF0), false});
  cases.push_back({"a whole 9 MiB text chunk",
                   pictest::PngWithChunk(page, "tEXt", "Comment" + std::string(1, '\0') + nineMegabytes), true});
  cases.push_back({"a whole 9 MiB private chunk", pictest::PngWithChunk(page, "prVt", nineMegabytes), true});
  codecs::DecodeLimits thumbnail;
  thumbnail.thumbnailSide = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A block beyond the ceiling is refused, so a reader that would take it fails fast instead.
    pmtest::MallocProbe probe(size_t{64} << 20);
    for (const DecoderRole role : {DecoderRole::GdiPlus, DecoderRole::ImagingComponent, DecoderRole::ShellThumbnail})
      EXPECT_EQ(codecs::Decode(c.bytes, role, thumbnail).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_EQ(codecs::DecodeFrame(c.bytes, 0).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_LT(probe.Largest(), kSmallBlock);
  }
}

// Canvases: a GIF of a 16 x 12 picture on a canvas of width x height.
std::string GifOnCanvas(int width, int height) {
  std::string gif = pictest::Gif({pictest::Sample(16, 12)});
  for (const int at : {6, 8}) {
    const int side = at == 6 ? width : height;
    gif[at] = static_cast<char>(side & 0xFF);
    gif[at + 1] = static_cast<char>(side >> 8);
  }
  return gif;
}

// A 24-bit BMP of a 16 x 12 picture whose header declares width x height.
std::string BmpDeclaring(int width, int height) {
  std::string bmp = pictest::QtEncoded(pictest::Sample(16, 12), "BMP");
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
    bmp[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
  }
  return bmp;
}

TEST(BoundedCost, ACanvasLargerThanItsDataCouldFillIsRefusedBeforeItIsMade) {
  if (!pmtest::MallocProbe::Available()) GTEST_SKIP() << "the sanitizers own malloc";
  struct Case {
    const char* name;
    std::string bytes;
    bool decodes;
    size_t largestBlock;  // at most
  };
  const Case cases[] = {
      {"16000 x 16000 canvas", GifOnCanvas(16000, 16000), false, kSmallBlock},
      {"8000 x 8000 canvas", GifOnCanvas(8000, 8000), false, kSmallBlock},
      {"4096 x 4096 canvas: always made", GifOnCanvas(4096, 4096), true, size_t{64} << 20},
      {"the picture's own canvas", GifOnCanvas(16, 12), true, kSmallBlock},
      {"BMP rows of 16 declaring 8388607 rows", BmpDeclaring(16, 8388607), false, kSmallBlock},
      {"BMP declaring 8000 x 8000", BmpDeclaring(8000, 8000), false, kSmallBlock},
      {"BMP declaring 8000 x 8000 upside down", BmpDeclaring(8000, -8000), false, kSmallBlock},
      {"BMP declaring 4096 x 4096: always made", BmpDeclaring(4096, 4096), true, size_t{64} << 20},
      {"BMP at its own size", BmpDeclaring(16, 12), true, kSmallBlock},
  };
  codecs::DecodeLimits limits;
  limits.maxSide = 2048;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::MallocProbe probe(size_t{64} << 20);
    EXPECT_EQ(codecs::Decode(c.bytes, DecoderRole::GdiPlus, limits).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_EQ(codecs::DecodeFrame(c.bytes, 0, limits).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_LE(probe.Largest(), c.largestBlock);
  }
}

void PutLittleEndian(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A one-bit BMP whose header says it is `headerSize` bytes long and declares width x height in the
// layout the reader takes for that size (an info header for 40, 64, 108 and 124, a core header of
// 16-bit sides for any other), then its two colours and `dataBytes` bytes of rows.
std::string OneBitBmpDeclaring(uint32_t headerSize, int32_t width, int32_t height, size_t dataBytes) {
  const bool info = headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124;
  std::string bmp = "BM" + std::string(info ? 52 : 24, '\0');
  PutLittleEndian(bmp, 14, headerSize, 4);
  PutLittleEndian(bmp, 18, static_cast<uint32_t>(width), info ? 4 : 2);
  PutLittleEndian(bmp, info ? 22 : 20, static_cast<uint32_t>(height), info ? 4 : 2);
  PutLittleEndian(bmp, info ? 26 : 22, 1, 2);  // planes
  PutLittleEndian(bmp, info ? 28 : 24, 1, 2);  // bits a pixel
  // Black and white, three bytes each after a core header, four after the others.
  bmp += headerSize == 12 ? std::string("\0\0\0\xFF\xFF\xFF", 6) : std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
  PutLittleEndian(bmp, 10, static_cast<uint32_t>(bmp.size()), 4);  // where the rows start
  bmp += std::string(dataBytes, '\x55');
  PutLittleEndian(bmp, 2, static_cast<uint32_t>(bmp.size()), 4);
  return bmp;
}

std::string FromBase64(const char* text) {
  const QByteArray bytes = QByteArray::fromBase64(text);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

TEST(BoundedCost, ABmpHeaderIsMeasuredInTheLayoutTheReaderTakesForItsSize) {
  if (!pmtest::MallocProbe::Available()) GTEST_SKIP() << "the sanitizers own malloc";
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  std::vector<Case> cases = {
      {"52 bytes whose header size 7,759,104 makes it a core header of 28138 x 8962",
       FromBase64("Qk1ysgAAAAAE6gIBAAEAZXYA6m0CIwEAAQAAAAEAAAABAATqAgEAAQAAkACQAwCQAwAAIA=="), false},
      {"a core header of 16 x 12 with its rows", OneBitBmpDeclaring(12, 16, 12, 12 * 4), true},
      {"a core header of 16 x 12 upside down", OneBitBmpDeclaring(12, 16, -12, 12 * 4), true},
  };
  // 28000 x 9000 (and 32767 x 32767 for the 16-bit sides) with 64 bytes of rows.
  for (const uint32_t size : {0u, 12u, 16u, 52u, 56u, 100u, 7759104u, 40u, 64u, 108u, 124u}) {
    cases.push_back({"header size " + std::to_string(size), OneBitBmpDeclaring(size, 28000, 9000, 64), false});
    cases.push_back({"header size " + std::to_string(size) + ", sides at their most",
                     OneBitBmpDeclaring(size, 32767, -32767, 64), false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::MallocProbe probe(size_t{64} << 20);
    for (const DecoderRole role : {DecoderRole::GdiPlus, DecoderRole::SystemPicture, DecoderRole::ShellThumbnail})
      EXPECT_EQ(codecs::Decode(c.bytes, role).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_EQ(codecs::DecodeFrame(c.bytes, 0).status == DecodeStatus::Decoded, c.decodes);
    EXPECT_LT(probe.Largest(), kSmallBlock);
  }
}

// Without the probe, so that it also runs under the sanitizers, which check the arithmetic.
TEST(BoundedCost, BmpSidesAtTheIntegerLimitsAreMeasuredWithoutOverflow) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint16_t bits;
  };
  const Case cases[] = {
      {"0x7fffffff square, 96 bits a pixel", 0x7fffffff, 0x7fffffff, 96},
      {"0x7fffffff square, 32 bits a pixel", 0x7fffffff, 0x7fffffff, 32},
      {"0x7fffffff square, upside down, 65535 bits a pixel", 0x7fffffff, -0x7fffffff, 65535},
      {"0x7fffffff wide, the most negative height", 0x7fffffff, INT32_MIN, 24},
      {"1 wide, 0x7fffffff high, 32 bits a pixel", 1, 0x7fffffff, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bmp = OneBitBmpDeclaring(40, c.width, c.height, 64);
    PutLittleEndian(bmp, 28, c.bits, 2);
    EXPECT_EQ(codecs::Decode(bmp, DecoderRole::GdiPlus).status, DecodeStatus::Failed);
    EXPECT_EQ(codecs::DecodeFrame(bmp, 0).status, DecodeStatus::Failed);
  }
}

// Vertical bands 64 pixels wide, of the colours of `colours` in turn.
QImage Bands(int width, int height, QImage::Format format, const QList<QRgb>& colours) {
  QImage image(width, height, format);
  image.setColorTable(colours);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>(x / 64 % colours.size()));
  }
  return image;
}

TEST(BoundedCost, ALargePictureIsReducedWithoutAWholeCopyOfFourBytesAPixel) {
  if (!pmtest::MallocProbe::Available()) GTEST_SKIP() << "the sanitizers own malloc";
  const QList<QRgb> blackWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  const QList<QRgb> colours = {qRgb(200, 30, 40), qRgb(10, 120, 250), qRgb(0, 0, 0), qRgb(255, 255, 255)};
  const QList<QRgb> someClear = {qRgb(200, 30, 40), qRgba(0, 0, 0, 0), qRgb(10, 120, 250)};
  const QImage mono = Bands(8192, 8192, QImage::Format_Mono, blackWhite);
  const QImage twoColours = Bands(8192, 8192, QImage::Format_Indexed8, blackWhite);
  const QImage palette = Bands(4096, 4096, QImage::Format_Indexed8, colours);
  const QImage clear = Bands(4096, 4096, QImage::Format_Indexed8, someClear).convertToFormat(QImage::Format_ARGB32);
  constexpr size_t kPage = size_t{1024} * 1024 * 4;
  struct Case {
    const char* name;
    std::string bytes;
    QList<QRgb> colours;
    int side;             // square, reduced to a side of 1024: bands 8 or 16 pixels wide
    size_t largestBlock;  // the decoded picture at its own depth, or the page for rows read one at a time
  };
  const Case cases[] = {
      {"BMP of one bit, 8192 x 8192 (8 MB; 256 MB at four bytes a pixel)", pictest::QtEncoded(mono, "BMP"), blackWhite,
       8192, size_t{8} << 20},
      {"TIFF of one bit, 8192 x 8192", pictest::QtEncoded(mono, "TIFF"), blackWhite, 8192, size_t{8} << 20},
      {"BMP of 256 colours, 4096 x 4096 (16 MB; 64 MB at four bytes a pixel)", pictest::QtEncoded(palette, "BMP"),
       colours, 4096, size_t{16} << 20},
      {"PNG of one bit, 8192 x 8192", pictest::PalettePng(twoColours, 1), blackWhite, 8192, kPage},
      {"PNG with transparent bands, 4096 x 4096", pictest::Png(clear), someClear, 4096, kPage},
  };
  codecs::DecodeLimits limits;
  limits.maxSide = 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int band = 64 * 1024 / c.side;
    // The page and bands of rows (4 MB each) beside what the reader makes: never the whole at four
    // bytes a pixel.
    pmtest::MallocProbe probe(size_t{48} << 20);
    const codecs::DecodedImage image = codecs::Decode(c.bytes, DecoderRole::GdiPlus, limits);
    const codecs::DecodedFrame frame = codecs::DecodeFrame(c.bytes, 0, limits);
    EXPECT_LE(probe.Largest(), c.largestBlock);
    ASSERT_EQ(image.status, DecodeStatus::Decoded);
    ASSERT_EQ(frame.status, DecodeStatus::Decoded);
    EXPECT_TRUE(image.reduced);
    ASSERT_EQ(image.picture.Width(), 1024);
    ASSERT_EQ(image.picture.Height(), 1024);
    ASSERT_EQ(frame.premultiplied.Width(), 1024);
    // Each band's middle is its colour exactly, the mean of the pixels it covers; a clear one
    // shows the background on the page and nothing in the frame.
    for (int k = 0; k < 1024 / band; ++k) {
      const QRgb colour = c.colours[k % c.colours.size()];
      const bool shown = qAlpha(colour) == 255;
      EXPECT_EQ(image.picture.At(k * band + band / 2, 500), shown ? colour & 0x00FFFFFFu : 0xFFFFFFu) << k;
      EXPECT_EQ(frame.premultiplied.At(k * band + band / 2, 500), shown ? colour | 0xFF000000u : 0u) << k;
    }
  }
}

// An animation of 16 x 12 frames whose extended header declares a canvas of width x height.
std::string AnimationOnCanvas(int width, int height) {
  std::string webp = pictest::AnimatedWebp({pictest::Sample(16, 12), pictest::Sample(16, 12, true)});
  const size_t header = webp.find("VP8X") + 12;
  for (int i = 0; i < 3; ++i) {
    webp[header + i] = static_cast<char>(((width - 1) >> (8 * i)) & 0xFF);
    webp[header + 3 + i] = static_cast<char>(((height - 1) >> (8 * i)) & 0xFF);
  }
  return webp;
}

TEST(BoundedCost, AnAnimationShowsItsFirstFrameWithoutMakingItsDeclaredCanvas) {
  if (!pmtest::MallocProbe::Available()) GTEST_SKIP() << "the sanitizers own malloc";
  codecs::DecodeLimits limits;
  limits.maxSide = 1600;
  const std::string animation = AnimationOnCanvas(16000, 16000);
  pmtest::MallocProbe probe(size_t{64} << 20);
  const codecs::DecodedImage image = codecs::Decode(animation, DecoderRole::WebP, limits);
  // The imaging component's road: the frame with its transparency.
  const codecs::DecodedFrame frame = codecs::DecodeFrame(animation, 0, limits);
  EXPECT_LT(probe.Largest(), size_t{16} << 20);  // the reduced page at most
  ASSERT_EQ(frame.status, DecodeStatus::Decoded);
  EXPECT_EQ(frame.frameCount, 2);
  EXPECT_EQ(frame.premultiplied.Width(), 1600);
  EXPECT_EQ(frame.premultiplied.At(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(frame.premultiplied.At(800, 800), 0u);
  ASSERT_EQ(image.status, DecodeStatus::Decoded);
  EXPECT_TRUE(image.reduced);
  EXPECT_EQ(image.picture.Width(), 1600);
  EXPECT_EQ(image.picture.Height(), 1600);
  // The frame at a tenth of its size in the corner, darkened by the sample's dark square; the
  // canvas white.
  EXPECT_LT(image.picture.At(0, 0) & 0xFF, 160u);
  EXPECT_EQ(image.picture.At(800, 800), 0xFFFFFFu);
}

std::string CutHalfwayThroughItsScan(const std::string& jpeg) {
  return jpeg.substr(0, (jpeg.find("\xFF\xDA") + jpeg.size()) / 2);
}

bool RowIsOneColour(const tk::Bitmap32& picture, int y) {
  const uint32_t* row = picture.Row(y);
  return std::all_of(row, row + picture.Width(), [row](uint32_t pixel) { return pixel == row[0]; });
}

// Qt's JPEG reader is libjpeg run to the last row: what the rows past the data would have been.
std::vector<uint32_t> DecodedByQt(const std::string& jpeg) {
  const codecs::DecodedFrame frame = codecs::DecodeFrame(jpeg, 0);
  std::vector<uint32_t> pixels = frame.premultiplied.Pixels();
  for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFFu;
  return pixels;
}

TEST(BoundedCost, AJpegWhoseDataEndsEarlyIsFilledFromThereInsteadOfDecoded) {
  const QImage page = pictest::Sample(256, 192);
  const std::string colour = pictest::Jpeg(page), restarts = pictest::Jpeg(page, {.restartRows = 1}),
                    cmyk = pictest::Jpeg(page, {.cmyk = true}), grey = pictest::LargeGreyJpeg(256, 192),
                    progressive = pictest::Jpeg(page, {.progressive = true});
  struct Case {
    const char* name;
    std::string bytes;
    bool dataEnded;
    int width, height;
    bool sameAsQt;  // the whole picture as libjpeg decodes every row
  };
  const Case cases[] = {
      {"4 KB of a JPEG that declares 60000 x 60000: 1/8 scale",
       pictest::JpegDeclaring(colour, 60000, 60000).substr(0, 4096), true, 7500, 7500, false},
      {"colour, cut halfway through its scan", CutHalfwayThroughItsScan(colour), true, 256, 192, true},
      {"grey, cut halfway through its scan", CutHalfwayThroughItsScan(grey), true, 256, 192, true},
      {"a restart marker every row, cut halfway", CutHalfwayThroughItsScan(restarts), true, 256, 192, true},
      {"CMYK, cut halfway through its scan", CutHalfwayThroughItsScan(cmyk), true, 256, 192, false},
      {"whole, with a restart marker every row", restarts, false, 256, 192, true},
      {"whole but for its end marker", colour.substr(0, colour.size() - 2), false, 256, 192, true},
      {"progressive, cut halfway: its scans are read before any row", CutHalfwayThroughItsScan(progressive), false, 256,
       192, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const codecs::DecodedImage image = codecs::Decode(c.bytes, DecoderRole::GdiPlus);
    ASSERT_EQ(image.status, DecodeStatus::Decoded);
    EXPECT_EQ(image.dataEnded, c.dataEnded);
    const tk::Bitmap32& picture = image.picture;
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    // What the file holds is shown: the dark square of the sample's top-left corner.
    EXPECT_LT(picture.At(2, 1) & 0xFF, 70u);
    if (c.dataEnded) {
      EXPECT_TRUE(RowIsOneColour(picture, c.height - 1));
    }
    if (c.sameAsQt) {
      EXPECT_EQ(picture.Pixels(), DecodedByQt(c.bytes));
    }
  }
}

}  // namespace
