/*
 * Checks thumbnails kept in the cache that desktop programs share: how entries are named, when one
 * is made, reused or renewed, and when nothing is stored. Requests go through the generator into a
 * memory surface, or straight to the platform function when a test needs to know whether the
 * result came from the cache. The tests then look at the entry's path, its text fields and file
 * mode, or search the cache for stray files. The fixture's isolated environment has to be in place
 * before the cache folder is asked for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "imaging/cThumbnailGenerator.h"
#include "platform/shell/Thumbnails.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// The order of the members matters: environment is built first, so cache names a folder inside the
// isolated environment and not the one of the user running the tests.
class Thumbnails : public ::testing::Test {
 protected:
  pmtest::IsolatedEnvironment environment;
  std::string folder = pmtest::FreshFolder("pictures");
  std::string cache = platform::ThumbnailCacheFolder();

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(pmtest::WriteFile(path, bytes));
    return path;
  }
  std::string Photo(const std::string& name = "photo.jpg", int width = 3000, int height = 2000) {
    return Write(name, pictest::Jpeg(pictest::Sample(width, height)));
  }
  static bool Get(const std::string& path, int width, int height, imaging::CMemDC& out) {
    imaging::cThumbnailGenerator generator;
    generator.FileName = path;
    generator.DesiredWidth = width;
    generator.DesiredHeight = height;
    return generator.GetThumbnail(out);
  }
  // Builds the path where an entry must lie: the size's folder, then the hash of the file's URI.
  // Tests use it both to find entries and to plant one.
  std::string Entry(const std::string& size, const std::string& path) const {
    return cache + "/" + size + "/" + platform::ThumbnailHash(platform::ThumbnailUri(path)) + ".png";
  }
  // A cache folder that does not exist sets error, which ends the loop at once and gives false.
  // Empty size folders do not count as files.
  bool CacheHasFiles() const {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(cache, error); !error && it != fs::end(it); it.increment(error))
      if (it->is_regular_file()) return true;
    return false;
  }
};

// The mask drops the file type and keeps the permission bits, so 0100600 becomes 0600. A failed
// stat gives -1, which equals no real mode.
int Mode(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Works in whole seconds and drops any fraction, so a shift must be at least one second to be sure
// to show. A failed ASSERT leaves this helper, not the test that called it.
void MoveModificationTime(const std::string& path, int seconds) {
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  const timeval times[2] = {{status.st_atime, 0}, {status.st_mtime + seconds, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST(ThumbnailNames, FollowTheSharedCacheRules) {
  EXPECT_EQ(platform::ThumbnailHash("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697");
  struct Case {
    const char* path;
    const char* uri;
  };
  // The entry's name is a hash of the URI, so one character escaped differently would hide it from
  // other programs. Encoding goes by bytes: the two bytes of the accented letter become %C3%A9,
  // while slashes stay.
  const Case cases[] = {
      {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
      {"/a b/c#d%e.jpg", "file:///a%20b/c%23d%25e.jpg"},
      {"/caf\xC3\xA9/x.png", "file:///caf%C3%A9/x.png"},
      {"/keep!$&'()*+,-.:=@_~/q?[]", "file:///keep!$&'()*+,-.:=@_~/q%3F%5B%5D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::ThumbnailUri(c.path), c.uri);
  }
}

TEST_F(Thumbnails, AreMadeStoredReadBackAndRenewed) {
  const std::string photo = Photo();
  imaging::CMemDC dc;
  ASSERT_TRUE(Get(photo, 300, 300, dc));
  EXPECT_EQ(dc.Width(), 300);
  EXPECT_EQ(dc.Height(), 200);

  const std::string entry = Entry("x-large", photo);
  const QImage reader(QString::fromStdString(entry));
  // A request for 300 is met from an entry with a longer side of 512. Its height is 2000 * 512 /
  // 3000 = 341.3, stored as 341, and scaling down to 300 wide gives 199.8, hence the 200 above.
  EXPECT_EQ(reader.size(), QSize(512, 341));
  EXPECT_EQ(reader.text("Thumb::URI").toStdString(), "file://" + photo);
  EXPECT_EQ(reader.text("Thumb::Image::Width"), "3000");
  EXPECT_EQ(reader.text("Thumb::Image::Height"), "2000");
  EXPECT_EQ(reader.text("Thumb::Mimetype"), "image/jpeg");
  EXPECT_FALSE(reader.text("Thumb::Size").isEmpty());
  EXPECT_FALSE(reader.text("Software").isEmpty());
  EXPECT_EQ(Mode(entry), 0600);
  EXPECT_EQ(Mode(cache), 0700);
  EXPECT_EQ(Mode(cache + "/x-large"), 0700);

  EXPECT_EQ(platform::GetThumbnail(photo, 300).source, platform::ThumbnailSource::Cache);
  // The entry records the photo's modification time, so a photo changed later makes it stale. The
  // next request renews it, and the one after that is served from the cache again.
  MoveModificationTime(photo, 10);
  EXPECT_EQ(platform::GetThumbnail(photo, 300).source, platform::ThumbnailSource::Made);
  EXPECT_EQ(platform::GetThumbnail(photo, 300).source, platform::ThumbnailSource::Cache);
}

TEST_F(Thumbnails, AnotherProgramsEntryIsUsed) {
  const std::string photo = Photo("other.jpg", 600, 400);
  struct stat status {};
  ASSERT_EQ(stat(photo.c_str(), &status), 0);
  QImage theirs(256, 171, QImage::Format_RGB32);
  // A flat colour that is not taken from the photo: finding it in the result, as 0x0AC81E, proves
  // that the planted entry was used.
  theirs.fill(QColor(10, 200, 30));
  theirs.setText("Thumb::URI", QString::fromStdString(platform::ThumbnailUri(photo)));
  theirs.setText("Thumb::MTime", QString::number(status.st_mtime));
  fs::create_directories(cache + "/large");
  ASSERT_TRUE(theirs.save(QString::fromStdString(Entry("large", photo)), "png"));

  imaging::CMemDC dc;
  ASSERT_TRUE(Get(photo, 200, 200, dc));
  EXPECT_EQ(dc.Width(), 200);
  // The planted entry gives 171 * 200 / 256 = 133.6, so 134. Scaling the photo itself would give
  // 133.3, so 133.
  EXPECT_EQ(dc.Height(), 134);
  EXPECT_EQ(dc.hDC().At(100, 60), 0x0AC81Eu);
}

TEST_F(Thumbnails, FailuresStoreNothing) {
  const std::string photo = Photo("good.jpg", 64, 64);
  struct Case {
    const char* name;
    std::string path;
  };
  // The sound photo is never requested under its right name, so any file found in the cache would
  // come from one of these failures.
  const Case cases[] = {
      {"no folder in the name", "good.jpg"},
      {"a missing file", folder + "/none.jpg"},
      {"a missing folder", folder + "/none/good.jpg"},
      {"another case", folder + "/GOOD.jpg"},
      {"an undecodable file", Write("bad.jpg", "\xFF\xD8\xFF garbage")},
      {"a folder", folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imaging::CMemDC dc;
    EXPECT_FALSE(Get(c.path, 100, 100, dc));
    EXPECT_FALSE(CacheHasFiles());
  }
}

TEST_F(Thumbnails, SomeAreReturnedWithoutBeingStored) {
  const std::string temporary = environment.temp + "/page.jpg";
  ASSERT_TRUE(pmtest::WriteFile(temporary, pictest::Jpeg(pictest::Sample(400, 200))));
  const std::string photo = Photo("photo.jpg", 2400, 1200);
  struct Case {
    const char* name;
    std::string path;
    int side;
    bool unwritableCache;
    int width, height;
  };
  // The second case asks for more than an entry can hold, so the photo is scaled straight to 1500
  // by 750. In the third the cache fails, but the caller still gets the picture.
  const Case cases[] = {
      {"a file in the system temporary folder", temporary, 100, false, 100, 50},
      {"larger than the largest size", photo, 1500, false, 1500, 750},
      {"a cache that cannot be written", photo, 100, true, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string blocker = folder + "/not-a-folder";
    if (c.unwritableCache) {
      ASSERT_TRUE(pmtest::WriteFile(blocker, "x"));
      // A regular file in the place of the cache folder makes creating folders below it fail even
      // for root, which removing write permission would not.
      setenv("XDG_CACHE_HOME", blocker.c_str(), 1);
    }
    imaging::CMemDC dc;
    EXPECT_TRUE(Get(c.path, c.side, c.side, dc));
    EXPECT_EQ(dc.Width(), c.width);
    EXPECT_EQ(dc.Height(), c.height);
    // The check below searches the folder that cache has named since construction, whatever the
    // variable says meanwhile.
    if (c.unwritableCache) setenv("XDG_CACHE_HOME", (environment.home + "/.cache").c_str(), 1);
    EXPECT_FALSE(CacheHasFiles());
  }
}

// GLib's own reading of the cache agrees with our entries, for names that need encoding.
TEST_F(Thumbnails, GLibFindsAndAcceptsOurEntries) {
  if (std::system("command -v gio >/dev/null 2>&1") != 0) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  // The name mixes a space, a hash, a percent sign and a non-ASCII letter. It must not contain an
  // apostrophe, because the command below puts it between single quotes.
  const std::string photo = Photo("a b#%c\xC3\xA9.jpg", 800, 600);
  ASSERT_EQ(platform::GetThumbnail(photo, 200).source, platform::ThumbnailSource::Made);
  const std::string command = "gio info -a thumbnail::path,thumbnail::is-valid '" + photo + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  // Reads until fread returns 0, so output longer than the buffer is gathered whole.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  EXPECT_NE(output.find("thumbnail::path: " + Entry("large", photo)), std::string::npos) << output;
  EXPECT_NE(output.find("thumbnail::is-valid: TRUE"), std::string::npos) << output;
}

// The sample comic's pages as thumbnails on one contact sheet, for a person to look at.
TEST_F(Thumbnails, ContactSheetOfTheSampleComic) {
  const std::string pages = pmtest::FreshFolder("comic");
  const std::string unzip = "unzip -qq '" PELMORAD_SAMPLE "' -d '" + pages + "'";
  ASSERT_EQ(std::system(unzip.c_str()), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(pages)) names.push_back(entry.path().string());
  // The order of a directory listing is unspecified; sorting gives the sheet the same layout on
  // each run.
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  constexpr int kCell = 160, kGap = 8, kColumns = 4;
  // Rounds up so that a partly filled last row gets its space: 5 pages give (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
  QImage sheet(kColumns * (kCell + kGap) + kGap, rows * (kCell + kGap) + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(48, 48, 48));
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    imaging::CMemDC dc;
    ASSERT_TRUE(Get(names[i], kCell, kCell, dc));
    EXPECT_TRUE(dc.Width() == kCell || dc.Height() == kCell);
    EXPECT_TRUE(fs::exists(Entry("large", names[i])));
    // Centres the thumbnail in its cell. In the second column a width of 107 gives 8 + 168 + 26 =
    // 202.
    const int left = kGap + static_cast<int>(i % kColumns) * (kCell + kGap) + (kCell - dc.Width()) / 2;
    const int top = kGap + static_cast<int>(i / kColumns) * (kCell + kGap) + (kCell - dc.Height()) / 2;
    for (int y = 0; y < dc.Height(); ++y)
      for (int x = 0; x < dc.Width(); ++x) sheet.setPixel(left + x, top + y, 0xFF000000u | dc.hDC().At(x, y));
  }
  EXPECT_TRUE(sheet.save(PELMORAD_CONTACT_SHEET)) << PELMORAD_CONTACT_SHEET;
}

}  // namespace
