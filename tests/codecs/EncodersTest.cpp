#include "platform/codecs/Encoders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "PictureFixtures.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Exif.h"
#include "platform/gdi/Dib.h"
#include "support/TestFolders.h"

namespace {

using codecs::EncodeFormat;

constexpr int kOrientationTag = 0x0112, kMakeTag = 0x010F, kDateTakenTag = 0x9003;
const std::string kDateTaken = "2021:05:04 10:11:12";

tk::Bitmap32 SurfaceOf(const QImage& image) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
  return tk::Bitmap32(image.width(), image.height(), std::move(pixels));
}

std::string Encoded(const tk::Bitmap32& picture, EncodeFormat format, int quality = 90, std::string_view exif = {}) {
  std::string bytes;
  EXPECT_TRUE(codecs::Encode(picture, format, {quality, exif}, bytes));
  return bytes;
}

bool Has(const std::vector<int>& tags, int tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// What ffprobe, a reader of its own, prints of a file's frames.
std::string Probe(const std::string& bytes) {
  const std::string path = pmtest::FreshFolder("probe") + "/probed.jpg";
  std::ofstream(path, std::ios::binary) << bytes;
  std::string out;
  if (FILE* pipe = popen(("ffprobe -v error -show_frames '" + path + "'").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(Encoders, RoundTripsAreExactForLosslessFormatsAndCloseForLossyOnes) {
  const QImage page = pictest::Sample(64, 48);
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
    const codecs::DecodedImage back = codecs::Decode(Encoded(SurfaceOf(c.image), c.format), c.role);
    ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
    ASSERT_EQ(back.picture.Width(), 64);
    ASSERT_EQ(back.picture.Height(), 48);
    EXPECT_LE(pictest::MeanDifference(back.picture.Pixels(), c.image), c.tolerance);
  }
}

TEST(Encoders, AnEmptyPictureIsNotEncoded) {
  std::string bytes = "left over";
  EXPECT_FALSE(codecs::Encode(tk::Bitmap32(), EncodeFormat::Png, {}, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(Encoders, TheSourcesItemsReachJpegPngAndWebpWithOrWithoutOrientation) {
  const tk::Bitmap32 page = SurfaceOf(pictest::Sample(32, 24));
  const std::string block = pictest::PhotoExifBlock(6, kDateTaken);
  const std::string withoutOrientation = codecs::ExifWithoutOrientation(block);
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
    EXPECT_EQ(info.orientation, c.orientation ? 6 : 1);
    // The file still decodes as it was.
    EXPECT_EQ(codecs::Decode(file, codecs::DecoderRole::ImagingComponent).status, codecs::DecodeStatus::Decoded);
    if (c.format == EncodeFormat::Jpeg) {
      const std::string probed = Probe(file);
      EXPECT_NE(probed.find("TAG:DateTimeOriginal=" + kDateTaken), std::string::npos) << probed;
      EXPECT_EQ(probed.find("TAG:Orientation=") != std::string::npos, c.orientation) << probed;
    }
  }
}

TEST(Encoders, ATiffSourceGivesItsTagsWithoutThoseOfItsOwnPixels) {
  const std::string tiff = pictest::QtEncoded(pictest::Sample(16, 8), "TIFF", 6);
  const codecs::ExifItems items = codecs::ListExifItems(codecs::ExifBlockOf(tiff));
  EXPECT_TRUE(Has(items.tags, kOrientationTag));
  for (int pixelTag : {0x0100 /* width */, 0x0103 /* compression */, 0x0111 /* strip offsets */})
    EXPECT_FALSE(Has(items.tags, pixelTag)) << pixelTag;
  // Formats whose items are not copied.
  EXPECT_TRUE(codecs::ExifBlockOf(pictest::Png(pictest::Sample(4, 4))).empty());
}

// The luminance table of a JPEG as written.
std::vector<int> LuminanceTable(const std::string& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&info, TRUE);
  std::vector<int> table;
  if (info.quant_tbl_ptrs[0] != nullptr)
    table.assign(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  jpeg_destroy_decompress(&info);
  return table;
}

TEST(Encoders, JpegQualityShowsInTheQuantisationTables) {
  const tk::Bitmap32 page = SurfaceOf(pictest::Sample(16, 16));
  const std::vector<int> best = LuminanceTable(Encoded(page, EncodeFormat::Jpeg, 100));
  ASSERT_EQ(best.size(), static_cast<size_t>(DCTSIZE2));
  EXPECT_TRUE(std::all_of(best.begin(), best.end(), [](int q) { return q == 1; }));
  const std::vector<int> usual = LuminanceTable(Encoded(page, EncodeFormat::Jpeg, 90));
  EXPECT_FALSE(std::all_of(usual.begin(), usual.end(), [](int q) { return q == 1; }));
}

TEST(Encoders, TheSecondJpegRoadReadsBottomUpRowsWithTheirPadding) {
  const QImage image = pictest::Sample(30, 21);  // 90 bytes a row, padded to 92
  gdi::Dib24 section;
  ASSERT_TRUE(section.FromSurface(SurfaceOf(image)));
  ASSERT_GT(section.stride, section.width * 3);
  std::string bytes;
  ASSERT_TRUE(
      codecs::EncodeJpegBottomUpBgr(section.bytes.data(), section.width, section.height, section.stride, 95, bytes));
  EXPECT_TRUE(codecs::EmbeddedExifBlock(bytes).empty());
  const codecs::DecodedImage back = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
  ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
  EXPECT_LE(pictest::MeanDifference(back.picture.Pixels(), image), 2.5);
}

}  // namespace
