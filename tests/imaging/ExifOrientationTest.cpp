/*
 * Checks that photos are shown upright according to their EXIF orientation, and that the property
 * readers agree on dates, orientations and item counts. The fixtures work backwards: an upright
 * sample is turned into what a camera would have stored, tagged and loaded, and the page must
 * match the sample again. Config slot 242 switches the turning, so the loading tests set it before
 * they load. The last test calls the readers directly on files with EXIF, without it, missing, and
 * in HEIC form.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "PageLoadingFixture.h"
#include "PictureFixtures.h"
#include "imaging/modSaveGDIProperties.h"
#include "platform/libraries/TintrelLibrary.h"

namespace {

const std::string kDateTaken = "2019:07:08 09:10:11";

QImage Turned(const QImage& image, int degrees) {
  // Positive angles turn clockwise, because Qt's y axis points down.
  return image.transformed(QTransform().rotate(degrees));
}

// What a camera stores for a picture that shows upright with orientation `o`.
QImage StoredFor(const QImage& upright, int o) {
  // Each case undoes what the viewer will do. Orientation 6 is shown by a quarter turn clockwise,
  // so it is stored a quarter turn the other way. 5 and 7 mirror across a diagonal and undo
  // themselves. From 5 to 8 the sides swap: 40 x 24 is stored as 24 x 40.
  switch (o) {
    case 2:
      return upright.mirrored(true, false);
    case 3:
      return Turned(upright, 180);
    case 4:
      return upright.mirrored(false, true);
    case 5:
      return Turned(upright, 90).mirrored(true, false);
    case 6:
      return Turned(upright, -90);
    case 7:
      return Turned(upright, -90).mirrored(true, false);
    case 8:
      return Turned(upright, 90);
    default:
      return upright;
  }
}

bool IsDark(uint32_t pixel) {
  // All three channels must be dark; the top byte is ignored.
  return (pixel >> 16 & 0xFF) < 70 && (pixel >> 8 & 0xFF) < 70 && (pixel & 0xFF) < 70;
}

// Adds nothing to the page loading fixture; TEST_F takes the suite's name from the class.
class ExifOrientationTest : public pagetest::PageLoadingTest {
 protected:
};

TEST_F(ExifOrientationTest, PhotosOfEveryOrientationLoadUpright) {
  modMainStart::AppConfig.Slot(242) = "1";
  const QImage upright = pictest::Sample(40, 24);
  // One 44 x 44 cell per orientation: the 40 x 24 picture with 2 pixels left and right and 10
  // above and below.
  QImage sheet(8 * 44, 44, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    const std::string path = Write(
        "photo" + std::to_string(o) + ".jpg",
        pictest::Jpeg(StoredFor(upright, o), {.quality = 95, .exifBlock = pictest::PhotoExifBlock(o, kDateTaken)}));
    // An independent reader sees what the fixture claims.
    const std::string probed = pictest::ProbeFrames(path);
    EXPECT_EQ(pictest::ProbedTag(probed, "Orientation"), std::to_string(o));
    EXPECT_EQ(pictest::ProbedTag(probed, "DateTimeOriginal"), kDateTaken);

    ASSERT_TRUE(Load(path, {}).found);
    const tk::PictureRef& shown = Slot().Picture();
    ASSERT_NE(shown, nullptr);
    // The size has to be right before going on, since the QImage below reads the pixels as 40 x
    // 24.
    ASSERT_EQ(shown->Width(), 40);
    ASSERT_EQ(shown->Height(), 24);
    // The tolerance leaves room for JPEG loss at quality 95.
    EXPECT_LE(pictest::MeanDifference(shown->Pixels(), upright), 3);
    // (2, 2) and (37, 21) are opposite points of the 40 x 24 page, so a half turn would exchange
    // them and fail both checks.
    EXPECT_TRUE(IsDark(shown->At(2, 2)));
    EXPECT_FALSE(IsDark(shown->At(37, 21)));
    // Wraps the slot's pixels without copying them, so it must be drawn before the next load
    // replaces the picture.
    const QImage loaded(reinterpret_cast<const uchar*>(shown->Data()), 40, 24, QImage::Format_RGB32);
    painter.drawImage(2 + 44 * (o - 1), 10, loaded);
  }
  // The painter has to let go of the sheet before it is saved.
  painter.end();
  const std::string sheetPath = (std::filesystem::current_path() / "exif-orientations.png").string();
  EXPECT_TRUE(sheet.save(QString::fromStdString(sheetPath)));
  std::printf("The eight orientations as loaded: %s\n", sheetPath.c_str());
}

TEST_F(ExifOrientationTest, WithoutTheSettingThePageShowsAsStored) {
  modMainStart::AppConfig.Slot(242) = "0";
  const QImage upright = pictest::Sample(40, 24);
  const std::string path = Write("photo6.jpg", pictest::Jpeg(StoredFor(upright, 6), {.exifOrientation = 6}));
  ASSERT_TRUE(Load(path, {}).found);
  // Width 24 is that of the stored, turned picture; 40 would mean the tag had been applied.
  EXPECT_EQ(Slot().Picture()->Width(), 24);
}

TEST_F(ExifOrientationTest, DatesOrientationsAndItemsAsTheReadersGiveThem) {
  const QImage page = pictest::Sample(16, 8);
  const std::string dated =
      Write("dated.jpg", pictest::Jpeg(page, {.exifBlock = pictest::PhotoExifBlock(6, kDateTaken)}));
  const std::string plain = Write("plain.jpg", pictest::Jpeg(page));
  // The file's own time, 2020-03-04 10:11:12 local time.
  std::tm local{};
  // Years count from 1900 and months from 0, so 120 and 2 mean March 2020. The -1 below lets
  // mktime work out daylight saving.
  local.tm_year = 120, local.tm_mon = 2, local.tm_mday = 4, local.tm_hour = 10, local.tm_min = 11, local.tm_sec = 12;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(plain, std::chrono::file_clock::from_sys(when));
  const std::string heic = pictest::Heif(page, pictest::HeifCodec::Hevc, 1, 6);

  struct Case {
    const char* name;
    std::string path;
    std::string date;  // "" or a part the date shows
    int16_t orientation;
    // An index of -1 means no orientation item; 77 is the starting value, which must stay
    // untouched for a missing file.
    int32_t count, orientationIndex;
  };
  const Case cases[] = {
      {"a photo: the date taken without its terminating zero", dated, kDateTaken, 6, 3, 1},
      {"no EXIF: the file's time, in the form the caption reads", plain, "2020-03-04 10:11:12", 1, 0, -1},
      {"a missing file", folder_ + "/gone.jpg", "", 1, 0, 77},
      {"HEIC: turned by its decoder already", heic.empty() ? "" : Write("page.heic", heic), "", 1, 0, -1},
  };
  for (const Case& c : cases) {
    if (c.path.empty()) continue;  // libheif without an encoder
    SCOPED_TRACE(c.name);
    std::string date;
    // No row expects 0, so the reader has to write a value even when the file is missing.
    int16_t orientation = 0;
    modSaveGDIProperties::GetExifDateOrientation(c.path, true, true, date, orientation);
    EXPECT_EQ(orientation, c.orientation);
    const std::string exifDate = modSaveGDIProperties::GetExifDate(c.path);
    EXPECT_EQ(exifDate, date);
    // EXIF text ends with a zero byte, which a std::string would carry along unnoticed into the
    // date.
    EXPECT_EQ(exifDate.find('\0'), std::string::npos);
    // The HEIC row has no expected date either, so the index 77 singles out the missing file.
    if (c.date.empty() && c.orientationIndex == 77) {
      EXPECT_EQ(exifDate, "");
    }
    if (!c.date.empty()) {
      EXPECT_NE(exifDate.find(c.date), std::string::npos) << exifDate;
    }
    // Stale starting values show what the reader resets: the items and the count always, the index
    // only when the file can be read.
    std::string items = "stale";
    int32_t count = -5, orientationIndex = 77;
    modSaveGDIProperties::GetAllImageProperties(c.path, items, count, orientationIndex);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(orientationIndex, c.orientationIndex);
    EXPECT_EQ(items.empty(), c.count == 0);
  }
}

}  // namespace
