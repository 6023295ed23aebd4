/*
 * Encodes small generated pictures and checks the bytes in several ways: decoding them again and
 * comparing pixels, listing the EXIF items found in them, or looking at single header and table
 * bytes. Qt and ffprobe serve as second readers, so that an error shared by the encoder and the
 * decoder here can still show. The pictures, the EXIF blocks and the pixel comparison come from
 * pictest.
 */
#include "platform/codecs/Encoders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Exif.h"
#include "platform/gdi/Dib.h"
#include "support/TestFolders.h"

namespace {

using codecs::EncodeFormat;

constexpr int kOrientationTag = 0x0112, kMakeTag = 0x010F, kDateTakenTag = 0x9003;
const std::string kDateTaken = "2021:05:04 10:11:12";

// A failed encoding is only recorded here, since ASSERT_TRUE cannot be used in a function that
// returns a value; the caller goes on with whatever bytes there are.
std::string Encoded(const tk::Bitmap32& picture, EncodeFormat format, int quality = 90, std::string_view exif = {}) {
  std::string bytes;
  EXPECT_TRUE(codecs::Encode(picture, format, {quality, exif}, bytes));
  return bytes;
}

bool Has(const std::vector<int>& tags, int tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

TEST(Encoders, RoundTripsAreExactForLosslessFormatsAndCloseForLossyOnes) {
  const QImage page = pictest::Sample(64, 48);
  // Eight levels of red, eight of green and four of blue make 256 colours, as many as a GIF
  // palette holds, so this picture can come back exact.
  const QImage fewColours = pictest::Quantized(page);  // at most 256
  struct Case {
    const char* name;
    QImage image;
    EncodeFormat format;
    codecs::DecoderRole role;
    double tolerance;  // mean difference per channel
  };
  const Case cases[] = {
      {"PNG", page, EncodeFormat::Png, codecs::DecoderRole::GdiPlus, 0},
      {"BMP", page, EncodeFormat::Bmp, codecs::DecoderRole::SystemPicture, 0},
      {"GIF of few colours", fewColours, EncodeFormat::Gif, codecs::DecoderRole::GdiPlus, 0},
      {"GIF of many colours, quantised", page, EncodeFormat::Gif, codecs::DecoderRole::GdiPlus, 6},
      {"JPEG quality 90", page, EncodeFormat::Jpeg, codecs::DecoderRole::GdiPlus, 2.5},
      {"WebP quality 90", page, EncodeFormat::WebP, codecs::DecoderRole::WebP, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const codecs::DecodedImage back = codecs::Decode(Encoded(pictest::SurfaceOf(c.image), c.format), c.role);
    ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
    ASSERT_EQ(back.picture.Width(), 64);
    ASSERT_EQ(back.picture.Height(), 48);
    // The difference sums absolute values, so a tolerance of 0 demands that every channel of every
    // pixel is equal.
    EXPECT_LE(pictest::MeanDifference(back.picture.Pixels(), c.image), c.tolerance);
  }
}

// The level shows in the zlib header of the first IDAT chunk: FLEVEL 0 is the fastest, 2 the default.
// The fast writer deflates bands of rows apart and joins them: sizes of one band, of many, of one
// row a band and one of a single pixel must all read back exactly, also with chunks put in later.
TEST(Encoders, AFastPngIsStillExactAndWrittenAtZlibsFastestLevel) {
  struct Case {
    const char* name;
    int width, height;
    bool fast;
  };
  const Case cases[] = {
      {"default", 64, 48, false},
      {"fast, one band", 64, 48, true},
      {"fast, a single pixel", 1, 1, true},
      {"fast, many bands", 1001, 333, true},
      {"fast, two rows a band, the last shorter", 30000, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage page = pictest::Sample(c.width, c.height);
    codecs::EncodeOptions options;
    options.pngFast = c.fast;
    options.pngTexts = {{"Thumb::URI", "file:///a.cbz"}};
    std::string bytes;
    ASSERT_TRUE(codecs::Encode(pictest::SurfaceOf(page), EncodeFormat::Png, options, bytes));
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // After the four letters of the type comes the first zlib byte, then the one whose top two
    // bits are the level: 0x9C >> 6 is 2. The cast matters, because a plain char may be signed and
    // 0x9C would then shift as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(bytes[idat + 5]) >> 6, c.fast ? 0 : 2);
    const codecs::DecodedImage back = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
    ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
    ASSERT_EQ(back.picture.Width(), c.width);
    EXPECT_EQ(pictest::MeanDifference(back.picture.Pixels(), page), 0);
    // Qt reads the text back, which shows that the added chunk is well formed for another PNG
    // reader too.
    EXPECT_EQ(QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))).text("Thumb::URI"),
              "file:///a.cbz");
  }
}

TEST(Encoders, AnEmptyPictureIsNotEncoded) {
  // Starting with text in the string shows that a refusal empties it rather than leaving it alone.
  std::string bytes = "left over";
  EXPECT_FALSE(codecs::Encode(tk::Bitmap32(), EncodeFormat::Png, {}, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(Encoders, TheSourcesItemsReachJpegPngAndWebpWithOrWithoutOrientation) {
  const tk::Bitmap32 page = pictest::SurfaceOf(pictest::Sample(32, 24));
  const std::string block = pictest::PhotoExifBlock(6, kDateTaken);
  const std::string withoutOrientation = codecs::ExifWithoutOrientation(block);
  // An empty block would make the cases without orientation encode no EXIF at all, so stop here if
  // removing the tag lost the rest.
  ASSERT_FALSE(withoutOrientation.empty());
  struct Case {
    const char* name;
    EncodeFormat format;
    bool orientation;
  };
  const Case cases[] = {
      {"JPEG with", EncodeFormat::Jpeg, true}, {"JPEG without", EncodeFormat::Jpeg, false},
      {"PNG with", EncodeFormat::Png, true},   {"PNG without", EncodeFormat::Png, false},
      {"WebP with", EncodeFormat::WebP, true}, {"WebP without", EncodeFormat::WebP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Encoded(page, c.format, 90, c.orientation ? block : withoutOrientation);
    const std::string found = codecs::EmbeddedExifBlock(file);
    const codecs::ExifItems items = codecs::ListExifItems(found);
    EXPECT_TRUE(Has(items.tags, kMakeTag));
    EXPECT_TRUE(Has(items.tags, kDateTakenTag));
    EXPECT_EQ(Has(items.tags, kOrientationTag), c.orientation);
    const codecs::ExifInfo info = codecs::ReadExifBlock(found);
    EXPECT_EQ(info.dateTimeOriginal, kDateTaken);
    // A block without the tag reads as 1, the upright orientation, while 6 must come through
    // unchanged.
    EXPECT_EQ(info.orientation, c.orientation ? 6 : 1);
    // The file still decodes as it was.
    EXPECT_EQ(codecs::Decode(file, codecs::DecoderRole::ImagingComponent).status, codecs::DecodeStatus::Decoded);
    // ffprobe looks at the JPEG as an independent reader. ProbedTag gives an empty string for a
    // tag it does not find, which is what the case without orientation expects.
    if (c.format == EncodeFormat::Jpeg) {
      const std::string path = pmtest::FreshFolder("probe") + "/probed.jpg";
      ASSERT_TRUE(pmtest::WriteFile(path, file));
      const std::string probed = pictest::ProbeFrames(path);
      EXPECT_EQ(pictest::ProbedTag(probed, "DateTimeOriginal"), kDateTaken);
      EXPECT_EQ(pictest::ProbedTag(probed, "Orientation"), c.orientation ? "6" : "");
    }
  }
}

TEST(Encoders, ATiffSourceGivesItsTagsWithoutThoseOfItsOwnPixels) {
  const std::string tiff = pictest::QtEncoded(pictest::Sample(16, 8), "TIFF", 6);
  const codecs::ExifItems items = codecs::ListExifItems(codecs::ExifBlockOf(tiff));
  EXPECT_TRUE(Has(items.tags, kOrientationTag));
  // These tags describe how the source stores its own pixels; strip offsets, for one, are
  // positions in that file and would mean nothing in a copy.
  for (int pixelTag : {0x0100 /* width */, 0x0103 /* compression */, 0x0111 /* strip offsets */})
    EXPECT_FALSE(Has(items.tags, pixelTag)) << pixelTag;
  // Formats whose items are not copied.
  EXPECT_TRUE(codecs::ExifBlockOf(pictest::Png(pictest::Sample(4, 4))).empty());
}

TEST(Encoders, JpegQualityShowsInTheQuantisationTables) {
  const tk::Bitmap32 page = pictest::SurfaceOf(pictest::Sample(16, 16));
  const std::vector<int> best = pictest::JpegLuminanceTable(Encoded(page, EncodeFormat::Jpeg, 100));
  ASSERT_EQ(best.size(), size_t{64});
  // In libjpeg's usual scaling quality 100 gives a factor of 0 and each step is raised to the
  // minimum of 1. At 90 the factor is 20 per cent, so a step of 16 becomes 3.
  EXPECT_TRUE(std::all_of(best.begin(), best.end(), [](int q) { return q == 1; }));
  const std::vector<int> usual = pictest::JpegLuminanceTable(Encoded(page, EncodeFormat::Jpeg, 90));
  EXPECT_FALSE(std::all_of(usual.begin(), usual.end(), [](int q) { return q == 1; }));
}

TEST(Encoders, TheSecondJpegRoadReadsBottomUpRowsWithTheirPadding) {
  const QImage image = pictest::Sample(30, 21);  // 90 bytes a row, padded to 92
  gdi::cDIBSection section;
  ASSERT_TRUE(section.FromSurface(pictest::SurfaceOf(image)));
  // Without padding the test would pass even if the encoder ignored the stride and took rows as 90
  // bytes long.
  ASSERT_GT(section.stride, section.width * 3);
  std::string bytes;
  ASSERT_TRUE(
      codecs::EncodeJpegBottomUpBgr(section.bytes.data(), section.width, section.height, section.stride, 95, bytes));
  EXPECT_TRUE(codecs::EmbeddedExifBlock(bytes).empty());
  const codecs::DecodedImage back = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
  ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
  // Green falls by 150 from the top row to the bottom one, so a picture written upside down would
  // be far over this tolerance.
  EXPECT_LE(pictest::MeanDifference(back.picture.Pixels(), image), 2.5);
}

}  // namespace
