/*
 * Feeds encoded pictures to codecs::Decode, and in one test to DecodeFrame, and checks the status,
 * size, orientation and pixels that come back. The pictures are mostly generated as a QImage,
 * encoded by the helpers in pictest, and decoded under a role that says which family of reader is
 * asked. The same QImage, scaled or quantized where needed, then serves as the expected result
 * within a mean difference per channel. Later tests turn to control rather than colour: limits, a
 * requested program end, a cancelled job, several threads at once and damaged input. Tables of
 * named cases drive most tests, and SCOPED_TRACE puts the case's name into a failure.
 */
#include "platform/codecs/Codecs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DecodeFuzz.h"
#include "PictureFixtures.h"
#include "platform/WorkPool.h"
#include "support/EndRequest.h"

namespace {

using codecs::DecodedImage;
using codecs::DecoderRole;
using codecs::DecodeStatus;
using pictest::Sample;

// In the layout of a decoded picture, 0x00RRGGBB: the top byte stays zero, so white here is not
// 0xFFFFFFFF.
constexpr uint32_t kWhite = 0xFFFFFF;

// Holds only if all three channels are below 70. The margin above black leaves room for what lossy
// encoding does to a dark area; a saturated colour such as 200, 30, 30 fails on its red channel
// alone.
bool IsDark(uint32_t pixel) {
  return (pixel >> 16 & 0xFF) < 70 && (pixel >> 8 & 0xFF) < 70 && (pixel & 0xFF) < 70;
}

// Every case is decoded without limits, so a size other than 64 x 48 or a set `reduced` flag means
// that the decoder scaled something it was not asked to.
TEST(Codecs, TheCorpusDecodesCloseToItsSourceWithTransparencyOverWhite) {
  const QImage page = Sample(64, 48), clear = Sample(64, 48, true);
  // A grey JPEG has lost its colours before the decoder sees it, so comparing it with the coloured
  // page would fail however well it was decoded. Each pixel becomes its qGray value in all three
  // channels.
  QImage grey(page.size(), QImage::Format_RGB32);  // as the encoder took it
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const int v = qGray(page.pixel(x, y));
      grey.setPixel(x, y, qRgb(v, v, v));
    }
  }
  struct Case {
    const char* name;
    std::string bytes;
    QImage source;  // what it should look like
    DecoderRole role;
    double tolerance;  // mean difference per channel
  };
  // Lossless formats must match exactly, hence the zeros; lossy ones get an allowance, and 16-bit
  // PNG a hundredth for rounding to 8 bits. Palette files are compared with the quantized page,
  // since the colours were reduced on encoding. In the two-frame files the second frame differs
  // from the first, so a reader returning the wrong one misses its tolerance of 0.
  const Case cases[] = {
      {"JPEG baseline", pictest::Jpeg(page), page, DecoderRole::GdiPlus, 2.5},
      {"JPEG progressive", pictest::Jpeg(page, {.progressive = true}), page, DecoderRole::GdiPlus, 2.5},
      {"JPEG grey", pictest::Jpeg(page, {.grey = true}), grey, DecoderRole::GdiPlus, 2.5},
      {"JPEG CMYK (Adobe)", pictest::Jpeg(page, {.cmyk = true}), page, DecoderRole::GdiPlus, 3},
      {"PNG opaque: read into the picture itself", pictest::Png(page), page, DecoderRole::GdiPlus, 0},
      {"PNG with alpha", pictest::Png(clear), clear, DecoderRole::GdiPlus, 0},
      {"PNG 16-bit", pictest::Png(clear, {.sixteenBit = true}), clear, DecoderRole::GdiPlus, 0.01},
      {"PNG palette", pictest::Png(page, {.palette = true}), pictest::Quantized(page), DecoderRole::GdiPlus, 0},
      {"PNG interlaced", pictest::Png(clear, {.interlaced = true}), clear, DecoderRole::GdiPlus, 0},
      {"GIF: the first of two frames", pictest::Gif({page, clear}), pictest::Quantized(page), DecoderRole::GdiPlus, 0},
      {"BMP", pictest::QtEncoded(page, "BMP"), page, DecoderRole::SystemPicture, 0},
      {"TIFF", pictest::QtEncoded(clear, "TIFF"), clear, DecoderRole::GdiPlus, 0},
      {"ICO", pictest::QtEncoded(page, "ICO"), page, DecoderRole::SystemPicture, 0},
      {"WebP lossy", pictest::Webp(clear, false), clear, DecoderRole::WebP, 3},
      {"WebP lossless", pictest::Webp(clear, true), clear, DecoderRole::WebP, 0},
      {"WebP animated: the first frame", pictest::AnimatedWebp({page, clear}), page, DecoderRole::WebP, 0},
      {"HEIC", pictest::Heif(page, pictest::HeifCodec::Hevc), page, DecoderRole::ImagingComponent, 4},
      {"AVIF", pictest::Heif(page, pictest::HeifCodec::Av1), page, DecoderRole::ImagingComponent, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty bytes mean that the fixture could not encode the format on this machine. Stopping here
    // keeps that apart from a decoder's failure.
    ASSERT_FALSE(c.bytes.empty()) << "the encoder is missing";
    const DecodedImage image = codecs::Decode(c.bytes, c.role);
    ASSERT_EQ(image.status, DecodeStatus::Decoded);
    EXPECT_EQ(image.picture.Width(), 64);
    EXPECT_EQ(image.picture.Height(), 48);
    EXPECT_EQ(image.sourceWidth, 64);
    EXPECT_FALSE(image.reduced);
    EXPECT_LE(pictest::MeanDifference(image.picture.Pixels(), c.source), c.tolerance);
    if (c.source.hasAlphaChannel()) {
      EXPECT_EQ(image.picture.At(60, 5), kWhite) << "a fully transparent pixel";
    }
    // A transparent source has already been laid over white, so no alpha is left to report.
    // Comparisons with constants such as kWhite rely on this zero byte.
    for (uint32_t pixel : image.picture.Pixels()) ASSERT_EQ(pixel >> 24, 0u);
  }
}

// A caller turns the picture by the orientation reported, so each turn must be either reported or
// applied, never both.
TEST(Codecs, OrientationIsReportedNotAppliedExceptHeifWhichComesOutTurnedOnce) {
  const QImage page = Sample(40, 20);
  struct Case {
    const char* name;
    std::string bytes;
    int orientation;  // reported
    int width, height;
  };
  // EXIF orientations run from 1 to 8, so 9 falls back to 1, upright. The HEIC states its quarter
  // turn twice, in the container and in EXIF: 40 x 20 must come out as 20 x 40 with 1 reported.
  // Applying both would give 40 x 20 again, and reporting 6 would make the caller turn it a second
  // time.
  const Case cases[] = {
      {"JPEG without EXIF", pictest::Jpeg(page), 1, 40, 20},
      {"JPEG orientation 3", pictest::Jpeg(page, {.exifOrientation = 3}), 3, 40, 20},
      {"JPEG orientation 6", pictest::Jpeg(page, {.exifOrientation = 6}), 6, 40, 20},
      {"JPEG orientation 8", pictest::Jpeg(page, {.exifOrientation = 8}), 8, 40, 20},
      {"JPEG orientation out of range", pictest::Jpeg(page, {.exifOrientation = 9}), 1, 40, 20},
      {"TIFF orientation 6", pictest::QtEncoded(page, "TIFF", 6), 6, 40, 20},
      {"HEIC turned a quarter by its container, EXIF saying the same",
       pictest::Heif(page, pictest::HeifCodec::Hevc, 6, 6), 1, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage image = codecs::Decode(c.bytes, DecoderRole::ImagingComponent);
    ASSERT_EQ(image.status, DecodeStatus::Decoded);
    EXPECT_EQ(image.exifOrientation, c.orientation);
    ASSERT_EQ(image.picture.Width(), c.width);
    ASSERT_EQ(image.picture.Height(), c.height);
    // The dark square of the source's top-left corner: still there, or at the top right after a
    // quarter turn clockwise.
    const bool turned = c.width == 20;
    // Both corners are checked, because the size alone cannot tell a clockwise turn from a
    // counterclockwise one. In the turned picture, 20 wide, the dark pixel is looked for at x = 18
    // and must be absent at x = 1.
    EXPECT_TRUE(IsDark(image.picture.At(turned ? c.width - 2 : 1, 1)));
    EXPECT_FALSE(IsDark(image.picture.At(turned ? 1 : c.width - 2, 1)));
  }
}

TEST(Codecs, OversizedPicturesAreReducedWhereTheFormatAllowsAndRefusedBeyondTheWorkingLimit) {
  const QImage page = Sample(400, 300);
  // Each of these changes one field and leaves the others at their defaults, so a case exercises a
  // single limit.
  codecs::DecodeLimits side250, pixels10k, side100, tinyWorking, fewScans, thumb300, thumb500;
  side250.maxSide = 250;
  pixels10k.maxPixels = 10000;
  side100.maxSide = 100;
  // At four bytes a pixel the page takes 400 * 300 * 4 = 480,000 bytes, well over this.
  tinyWorking.workingBytes = 200000;  // less than a whole 400 x 300 picture
  fewScans.maxProgressiveScans = 2;
  thumb300.thumbnailSide = 300;
  thumb500.thumbnailSide = 500;
  const std::string jpeg = pictest::Jpeg(page), progressive = pictest::Jpeg(page, {.progressive = true});
  struct Case {
    const char* name;
    std::string bytes;
    DecoderRole role;
    codecs::DecodeLimits limits;
    bool decoded;
    int width, height;
  };
  // JPEG is reduced in steps of its DCT scale, so it may land below the limit instead of on it:
  // for a side of 250, 1/2 gives 200 x 150. For 10,000 pixels, 1/2 still leaves 200 * 150 =
  // 30,000, so 1/4 is taken, 100 * 75 = 7,500. The other readers meet a side of 100 exactly, with
  // 300 * 100 / 400 = 75 rows. Under the same working limit a baseline JPEG passes and a
  // progressive one fails, since only the latter must hold the coefficients of the whole image.
  const Case cases[] = {
      {"JPEG: DCT scale 1/2 for a side limit", jpeg, DecoderRole::GdiPlus, side250, true, 200, 150},
      {"JPEG: DCT scale 1/4 for a pixel limit", jpeg, DecoderRole::GdiPlus, pixels10k, true, 100, 75},
      {"WebP: libwebp's scaler", pictest::Webp(page, false), DecoderRole::WebP, side100, true, 100, 75},
      {"PNG: decoded whole, then reduced", pictest::Png(page), DecoderRole::GdiPlus, side100, true, 100, 75},
      {"PNG beyond the working limit", pictest::Png(page), DecoderRole::GdiPlus, tinyWorking, false, 0, 0},
      {"HEIC beyond the working limit", pictest::Heif(page, pictest::HeifCodec::Hevc), DecoderRole::ImagingComponent,
       tinyWorking, false, 0, 0},
      {"progressive JPEG: whole-image buffers beyond the working limit", progressive, DecoderRole::GdiPlus, tinyWorking,
       false, 0, 0},
      {"baseline JPEG needs no whole-image buffer", jpeg, DecoderRole::GdiPlus, tinyWorking, true, 400, 300},
      {"progressive JPEG with more scans than allowed", progressive, DecoderRole::GdiPlus, fewScans, false, 0, 0},
      {"JPEG thumbnail", jpeg, DecoderRole::ShellThumbnail, thumb300, true, 300, 225},
      {"PNG thumbnail", pictest::Png(page), DecoderRole::ShellThumbnail, thumb300, true, 300, 225},
      {"a smaller picture is not enlarged for a thumbnail", jpeg, DecoderRole::ShellThumbnail, thumb500, true, 400,
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage image = codecs::Decode(c.bytes, c.role, c.limits);
    ASSERT_EQ(image.status == DecodeStatus::Decoded, c.decoded);
    // Also checked for refused cases, whose expected size is 0 x 0: a failed decode must not hand
    // over a partly filled picture.
    EXPECT_EQ(image.picture.Width(), c.width);
    EXPECT_EQ(image.picture.Height(), c.height);
    if (!c.decoded) continue;
    // The source is 400 wide in every case, so any other width means a reduction. The source size
    // reported below must stay 400 x 300 even then.
    EXPECT_EQ(image.reduced, c.width != 400);
    EXPECT_EQ(image.sourceWidth, 400);
    EXPECT_EQ(image.sourceHeight, 300);
    // Reduced, the page still looks like itself.
    const QImage expected = page.scaled(c.width, c.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The allowance covers lossy encoding as well as the difference between Qt's smooth scaling
    // and the scalers the decoders use.
    EXPECT_LE(pictest::MeanDifference(image.picture.Pixels(), expected), 6);
  }
}

// A colour-mapped page of `bits` bits a pixel: bands of its palette's colours, or the first alone.
QImage ColourMapped(int bits, bool solid) {
  // Bands are 12 pixels wide and 16 high, which makes 8 columns and 4 rows. Index (x / 12 + y /
  // 16) % table size shifts by one from row to row: with 2 colours this is a chequerboard, with 16
  // or more the indices run from 0 to 10.
  QImage image(96, 64, QImage::Format_Indexed8);
  const QRgb colours[] = {qRgb(0, 160, 60), qRgb(255, 255, 255), qRgb(200, 30, 30), qRgb(20, 40, 200)};
  QVector<QRgb> table;
  // The table has 1 << bits entries, so 1 bit uses only green and white. Index 0 is green rather
  // than black so that a reader which ignores the palette and assumes black and white is caught.
  // Beyond the first four, colours are computed: entry 5 is 5, 250, 35.
  for (int i = 0; i < 1 << bits; ++i) table.push_back(i < 4 ? colours[i] : qRgb(i, 255 - i, (i * 7) & 0xFF));
  image.setColorTable(table);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, solid ? 0 : (x / 12 + y / 16) % table.size());
  return image;
}

// Scaling must average colours, not palette indices, since the mean of two indices names an
// unrelated colour. 96 x 64 reduced to 24 x 16 is a factor of 4, and the bands' 12 and 16 pixels
// are multiples of 4. Each reduced pixel thus covers a single band, and its mean is exactly that
// band's colour.
TEST(Codecs, ReducedColourMappedPicturesKeepTheirColours) {
  const QImage solid = ColourMapped(1, true), one = ColourMapped(1, false), two = ColourMapped(2, false),
               four = ColourMapped(4, false), eight = ColourMapped(8, false);
  // One bit a pixel in memory too, so Qt's writers make 1-bit files.
  const QImage mono = one.convertToFormat(QImage::Format_Mono, one.colorTable());
  struct Case {
    const char* name;
    // A reference, so the images declared above have to outlive the table.
    const QImage& source;
    std::string bytes;
  };
  const Case cases[] = {
      {"1-bit PNG, a solid green page", solid, pictest::PalettePng(solid, 1)},
      {"1-bit PNG", one, pictest::PalettePng(one, 1)},
      {"2-bit PNG", two, pictest::PalettePng(two, 2)},
      {"4-bit PNG", four, pictest::PalettePng(four, 4)},
      {"8-bit PNG", eight, pictest::PalettePng(eight, 8)},
      {"1-bit GIF", one, pictest::Gif({one})},
      {"1-bit BMP", one, pictest::QtEncoded(mono, "BMP")},
  };
  codecs::DecodeLimits side24, thumbnail24;
  side24.maxSide = 24;
  thumbnail24.thumbnailSide = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Palette indices are resolved to colours before the scaling below, so that the expected
    // picture is itself a mean of colours.
    const QImage source = c.source.convertToFormat(QImage::Format_RGB32);
    const DecodedImage whole = codecs::Decode(c.bytes, DecoderRole::ImagingComponent);
    ASSERT_EQ(whole.status, DecodeStatus::Decoded);
    EXPECT_LE(pictest::MeanDifference(whole.picture.Pixels(), source), 1);
    // Every road that reduces: a limit, a thumbnail, a frame.
    const DecodedImage limited = codecs::Decode(c.bytes, DecoderRole::GdiPlus, side24);
    const DecodedImage thumb = codecs::Decode(c.bytes, DecoderRole::ShellThumbnail, thumbnail24);
    const tk::Bitmap32 frame = codecs::DecodeFrame(c.bytes, 0, side24).premultiplied;
    std::vector<uint32_t> framePixels = frame.Pixels();
    // A frame keeps alpha in its top byte, unlike a decoded picture. At full alpha premultiplied
    // colours equal plain ones, so dropping that byte gives the same layout as the other two
    // roads.
    for (uint32_t& pixel : framePixels) pixel &= 0x00FFFFFFu;  // opaque
    const QImage expected = source.scaled(24, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The pixels travel beside the pointer because the frame's were masked into a separate vector;
    // the pointer serves only for the size checks.
    for (const auto& [road, picture, pixels] :
         {std::tuple{"limit", &limited.picture, limited.picture.Pixels()},
          std::tuple{"thumbnail", &thumb.picture, thumb.picture.Pixels()}, std::tuple{"frame", &frame, framePixels}}) {
      SCOPED_TRACE(road);
      ASSERT_EQ(picture->Width(), 24);
      ASSERT_EQ(picture->Height(), 16);
      EXPECT_LE(pictest::MeanDifference(pixels, expected), 3);
    }
  }
}

// Once the program's end is asked for, a decode that goes a row or a band of rows at a time gives
// up between them: nobody will see the page, and its thread would hold the end back. The same
// bytes decode otherwise.
TEST(Codecs, ADecodeGivesUpOnceTheProgramsEndIsAsked) {
  const QImage page = Sample(400, 300);
  const std::string colourMapped = pictest::QtEncoded(ColourMapped(8, false), "BMP");
  codecs::DecodeLimits side48;
  // Smaller than both sources, so it forces the reducing paths: 400 x 300 becomes 48 x 36, and 96
  // x 64 becomes 48 x 32.
  side48.maxSide = 48;
  struct Case {
    const char* name;
    std::string bytes;
    codecs::DecodeLimits limits;
  };
  const Case cases[] = {
      {"JPEG", pictest::Jpeg(page), {}},
      {"PNG", pictest::Png(page), {}},
      {"PNG reduced as it is read", pictest::Png(page), side48},
      {"colour-mapped BMP through Qt, made ours a band at a time", colourMapped, {}},
      {"colour-mapped BMP through Qt, reduced a band at a time", colourMapped, side48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The request lasts only for this inner block. The decode after it must succeed, which shows
      // that the failure came from the request and not from the bytes, and that giving up leaves
      // no lasting state behind.
      const pmtest::ScopedEndRequest end;
      EXPECT_EQ(codecs::Decode(c.bytes, DecoderRole::GdiPlus, c.limits).status, DecodeStatus::Failed);
    }
    EXPECT_EQ(codecs::Decode(c.bytes, DecoderRole::GdiPlus, c.limits).status, DecodeStatus::Decoded);
  }
}

// A decode in a lane's job gives up once the job is cancelled, as every job is when its lane goes
// (at the program's exit), though the decoders are not handed the job's stop: the lane's threads
// are not waited for. The job decodes only once its stop has come.
TEST(Codecs, ADecodeInALanesJobGivesUpOnceTheJobIsCancelledOrItsLaneGoes) {
  const std::string page = pictest::QtEncoded(ColourMapped(8, false), "BMP");
  struct Case {
    const char* name;
    bool laneGoes;  // else the job is cancelled
  };
  for (const Case& c : {Case{"cancelled", false}, Case{"its lane goes", true}}) {
    SCOPED_TRACE(c.name);
    // Both promises are declared outside the lane's block because the job refers to them and may
    // still be running after the lane has gone.
    std::promise<void> started;
    std::promise<DecodeStatus> decoded;
    {
      platform::BackgroundLane lane(1);
      const platform::JobId job = lane.Post([&](std::stop_token stop) {
        started.set_value();
        while (!stop.stop_requested()) std::this_thread::yield();
        // The stop token is not passed on, so Decode has to learn of the cancellation from the
        // thread it runs on. The status goes out through the promise, since the lane may no longer
        // exist to deliver a completion.
        decoded.set_value(codecs::Decode(page, DecoderRole::GdiPlus).status);
        return platform::Completion{};
      });
      // Waits until the job is running. Cancelled while still queued, it might never start, and
      // nothing would set `decoded`.
      started.get_future().wait();
      // In the other case nothing is cancelled here: the lane's destructor, at the end of this
      // block, must bring the stop.
      if (!c.laneGoes) lane.Cancel(job);
    }
    // Blocks until the job has reported, so the loop does not move on and destroy the promises and
    // the flag while the decode is still under way.
    EXPECT_EQ(decoded.get_future().get(), DecodeStatus::Failed);
  }
  EXPECT_EQ(codecs::Decode(page, DecoderRole::GdiPlus).status, DecodeStatus::Decoded);
}

// Qt's own limit (128 MiB) would refuse this page (144 MB as Qt holds it); the layer admits a whole
// decode of up to 1 GiB.
TEST(Codecs, APageAboveQtsDefaultAllocationLimitDecodes) {
  // 6000 * 6000 * 4 = 144,000,000 bytes, against 128 MiB = 134,217,728.
  const DecodedImage image = codecs::Decode(pictest::LargePng(6000, 6000), DecoderRole::GdiPlus);
  ASSERT_EQ(image.status, DecodeStatus::Decoded);
  EXPECT_EQ(image.picture.Width(), 6000);
  EXPECT_EQ(image.picture.Height(), 6000);
  // Two pixels of different colours show that the content arrived, which a blank picture of the
  // right size would not.
  EXPECT_EQ(image.picture.At(64, 0), 0xDCDCDCu);
  EXPECT_EQ(image.picture.At(0, 0), 0x1E1E1Eu);
}

// Decode is given bytes and a role but no file name, so the format can only be recognised from the
// content. The role then decides whether that format is accepted.
TEST(Codecs, EachRoleReadsItsOwnFormatsAndTheContentDecides) {
  const QImage page = Sample(32, 24);
  std::string cur = pictest::QtEncoded(page, "ICO");
  // Icon and cursor files share one layout. The 16-bit type at offset 2, low byte first, is 1 for
  // an icon and 2 for a cursor.
  cur[2] = 2;  // a cursor
  const std::string png = pictest::Png(page), webp = pictest::Webp(page, true),
                    heic = pictest::Heif(page, pictest::HeifCodec::Hevc), jpeg = pictest::Jpeg(page),
                    tiff = pictest::QtEncoded(page, "TIFF");
  using R = DecoderRole;
  struct Case {
    const char* name;
    const std::string& bytes;
    R role;
    bool decoded;
  };
  // The text is a valid plain PBM, which Qt recognises by its leading P1. It must be turned down
  // although Qt could read it, so the formats admitted are the layer's choice and not Qt's.
  const std::string text = "P1\n2 2\n0 1 1 0\n", empty;
  const Case cases[] = {
      {"PNG: GDI+", png, R::GdiPlus, true},
      {"PNG: not the system loader", png, R::SystemPicture, false},
      {"TIFF: not the system loader", tiff, R::SystemPicture, false},
      {"CUR: the system loader", cur, R::SystemPicture, true},
      {"CUR: not GDI+", cur, R::GdiPlus, false},
      {"WebP: the WebP library", webp, R::WebP, true},
      {"WebP: the imaging component", webp, R::ImagingComponent, true},
      {"WebP: not GDI+", webp, R::GdiPlus, false},
      {"HEIC: the imaging component", heic, R::ImagingComponent, true},
      {"HEIC: not GDI+", heic, R::GdiPlus, false},
      {"HEIC: not the WebP library", heic, R::WebP, false},
      {"JPEG: not the WebP library", jpeg, R::WebP, false},
      {"a text Qt would read as a bitmap", text, R::ImagingComponent, false},
      {"no bytes", empty, R::ImagingComponent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage image = codecs::Decode(c.bytes, c.role);
    EXPECT_EQ(image.status == DecodeStatus::Decoded, c.decoded);
    // The picture must be empty exactly when the decode failed, so callers may test either one.
    EXPECT_EQ(image.picture.Empty(), !c.decoded);
  }
}

TEST(Codecs, FourThreadsAtOnceGiveThePicturesOfOne) {
  const auto seeds = pictest::SeedFiles();
  std::vector<std::string> files;
  for (const auto& [name, bytes] : seeds) files.push_back(bytes);
  files.push_back(pictest::Jpeg(Sample(300, 200), {.progressive = true}));
  files.push_back(pictest::Heif(Sample(128, 96), pictest::HeifCodec::Av1));
  auto decodeAll = [&files] {
    std::vector<std::vector<uint32_t>> pictures;
    for (const std::string& file : files) {
      DecodedImage image = codecs::Decode(file, DecoderRole::ImagingComponent);
      // No single role reads every seed format, so a file the imaging component refuses gets a
      // second try with the system loader.
      if (image.status != DecodeStatus::Decoded) image = codecs::Decode(file, DecoderRole::SystemPicture);
      pictures.push_back(image.picture.Pixels());
    }
    return pictures;
  };
  const auto alone = decodeAll();
  // The two files appended after the seeds have no name of their own. The index is clamped to the
  // last seed, whose name labels their failures, instead of running past the end of `seeds`.
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_FALSE(alone[i].empty()) << seeds[std::min(i, seeds.size() - 1)].first;
  // Sized before any thread starts, so the references the threads hold stay valid. Each thread
  // writes only its own slot and no lock is needed.
  std::vector<std::vector<std::vector<uint32_t>>> together(4);
  std::vector<std::thread> threads;
  for (auto& result : together)
    threads.emplace_back([&result, &decodeAll] {
      // Repeating keeps the threads overlapping for longer. Each round overwrites the last, and
      // the final one is compared after the join.
      for (int round = 0; round < 3; ++round) result = decodeAll();
    });
  for (auto& thread : threads) thread.join();
  for (const auto& result : together) EXPECT_EQ(result, alone);
}

// Truncations, bit flips and overwritten bytes of one file per format, the same on every run.
TEST(Codecs, MutatedFilesNeverCrashOrBreakTheLimits) {
  std::vector<std::string> seeds;
  for (const auto& [name, bytes] : pictest::SeedFiles()) {
    // Each seed has to pass unchanged first; otherwise a failure in the rounds below could not be
    // put down to the mutation.
    ASSERT_TRUE(decodefuzz::FuzzDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << name;
    seeds.push_back(bytes);
  }
  // The sequence of mt19937 for a given seed is fixed by the C++ standard. Taking remainders of
  // its raw output, rather than using the library's distributions, which differ between
  // implementations, keeps the mutations reproducible.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 600; ++round) {
    std::string input = seeds[round % seeds.size()];
    // Needs a non-empty input, since a size of 0 would divide by zero. Each round starts from a
    // fresh copy of a seed, and only the truncating case shortens it, without calling this.
    auto at = [&] { return rng() % input.size(); };
    switch (rng() % 3) {
      case 0:
        // The new length lies between 0 and size - 1, so at least one byte goes and the empty file
        // is among the inputs.
        input.resize(rng() % input.size());
        break;
      case 1:
        // Flips 1 to 8 single bits. Positions are drawn independently, so two flips can hit the
        // same bit and cancel out.
        for (int k = 1 + rng() % 8; k > 0; --k) input[at()] ^= static_cast<char>(1 << (rng() % 8));
        break;
      default:
        for (int k = 1 + rng() % 4; k > 0; --k) input[at()] = static_cast<char>(rng());
        break;
    }
    // The round number is enough to find a failing input again, as the generator starts from the
    // same seed each time.
    ASSERT_TRUE(decodefuzz::FuzzDecode(reinterpret_cast<const uint8_t*>(input.data()), input.size()))
        << "round " << round;
  }
}

}  // namespace
