/*
 * Checks how the image in a picture box is saved to disk: which format and name result, which code
 * comes back, which Exif items are carried over and what happens to a file already there. The
 * fixture puts a 32 by 24 sample in a form's picture box and gives the test a fresh folder. A test
 * then saves, reads the bytes back from disk and compares or decodes them, so it judges the file
 * itself besides the returned code. The core state, the forms and the switch that makes renames
 * fail are process-wide, which is why the fixture resets them around its tests.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PictureFixtures.h"
#include "core/modMainStartState.h"
#include "imaging/modSaveGDIProperties.h"
#include "platform/Files.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Exif.h"
#include "platform/gdi/Dib.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;
using namespace modSaveGDIProperties;

constexpr int kOrientationTag = 0x0112, kMakeTag = 0x010F;

// Members are initialised before the constructor body and destroyed after the destructor body, so
// the test host exists for as long as the form does.
class SaveImagesTest : public testing::Test {
 protected:
  SaveImagesTest() {
    modMainStart::ResetCoreState();
    box = &tk::FormOf<frmResources>().PictureExtraerMejora;
    box->SetPicture(tk::MakePicture(pictest::SurfaceOf(pictest::Sample(32, 24))));
  }
  // The rename switch outlives a test that ends with it on, as the failed-save test does, and
  // later saves in the same process would then fail. Once the forms are destroyed box dangles,
  // because it points into one of them.
  ~SaveImagesTest() override {
    platform::SetAtomicRenameFailsForTests(false);
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
  std::string Path(const std::string& name) { return folder + "/" + name; }
  // Gives the status alone: a match shows that the bytes form a readable picture, not that the
  // pixels are right.
  codecs::DecodeStatus Decoded(const std::string& path) {
    return codecs::Decode(pmtest::ReadFile(path), codecs::DecoderRole::ImagingComponent).status;
  }

  std::string folder = pmtest::FreshFolder("saved");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  tk::PictureBox* box = nullptr;
};

TEST_F(SaveImagesTest, ConvertedNamesTakeTheExtensionOfTheFileNameOnly) {
  fs::create_directories(Path("my.dir"));
  struct Case {
    const char* name;
    std::string path;
    int16_t format;
    int16_t code;
    std::string written;  // "" when nothing is
  };
  // The source's extension can outrank the requested format: page.HEIC with kToPng gives page.jpg.
  // An extension that already fits JPEG stays, so scan.jpeg does not become scan.jpg.
  const Case cases[] = {
      {"HEIC becomes JPEG whatever is chosen", "page.HEIC", kToPng, kSaved, "page.jpg"},
      {"a JPEG keeps its own extension", "scan.jpeg", kToJpeg, kSaved, "scan.jpeg"},
      {"TIFF to JPEG", "scan.tif", kToJpeg, kSaved, "scan.jpg"},
      {"a dotted folder is not an extension", "my.dir/file", kToBmp, kSaved, "my.dir/file.bmp"},
      {"no extension: appended", "plain", kToWebp, kSaved, "plain.webp"},
      {"pneg is no PNG", "x.pneg", kToPng, kSaved, "x.png"},
      {"TIFF is not written", "x.tif", kKeepFormat, kNotSupported, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveImageConverted(*box, Path(c.path), "", false, c.format), c.code);
    if (c.written.empty()) {
      // A refused conversion must not leave even an empty file under the name it was given.
      EXPECT_FALSE(fs::exists(Path(c.path)));
      continue;
    }
    // ConvertedImageName gives the name without saving, so it must agree with where
    // SaveImageConverted put the file. Decoding that path proves that it did.
    EXPECT_EQ(ConvertedImageName(Path(c.path), c.format), Path(c.written));
    EXPECT_EQ(Decoded(Path(c.written)), codecs::DecodeStatus::Decoded);
  }
  // Cutting at the last dot of the whole path would turn my.dir/file into my.bmp beside the
  // folder.
  EXPECT_FALSE(fs::exists(Path("my.bmp")));
}

TEST_F(SaveImagesTest, ReadOnlyFilesAndAnimatedGifsAreLeftByteForByte) {
  const std::string readOnly = Path("locked.png"), animated = Path("moving.gif"), still = Path("still.gif");
  const QImage a = pictest::Sample(8, 8), b = pictest::Sample(8, 8, true);
  pmtest::WriteFile(readOnly, pictest::Png(a));
  // No write bit is left for anyone, and the saver has to look for that itself: a rename over a
  // file needs write access to the folder, not to the file, so it would go through.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  pmtest::WriteFile(animated, pictest::Gif({a, b}, true));
  pmtest::WriteFile(still, pictest::Gif({a}));
  struct Case {
    const char* name;
    std::string path;
    int16_t code;
    bool unchanged;
  };
  const Case cases[] = {
      {"read-only", readOnly, kReadOnly, true},
      {"an animated GIF", animated, kNotSupported, true},
      {"a GIF of one frame is replaced", still, kSaved, false},
      {"a new GIF", Path("new.gif"), kSaved, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file that does not exist yet counts as empty, so new.gif must differ from this once it has
    // been written.
    const std::string before = fs::exists(c.path) ? pmtest::ReadFile(c.path) : "";
    EXPECT_EQ(SaveImageToFile(*box, c.path, "", false), c.code);
    EXPECT_EQ(pmtest::ReadFile(c.path) == before, c.unchanged);
    EXPECT_EQ(Decoded(c.path), codecs::DecodeStatus::Decoded);
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// Doubt leads to refusal: a GIF that exists but is too large to examine is reported as animated,
// and SaveImageToFile leaves animated GIFs alone. An empty name or a missing file has nothing to
// protect, so both give false.
TEST_F(SaveImagesTest, AnUnreadableGifCountsAsAnimated) {
  EXPECT_FALSE(IsAnimatedGif(""));
  EXPECT_FALSE(IsAnimatedGif(Path("none.gif")));
  pmtest::WriteFile(Path("huge.gif"), "GIF89a");
  fs::resize_file(Path("huge.gif"), codecs::kMaxFileBytes + 1);  // sparse: takes no room
  EXPECT_TRUE(IsAnimatedGif(Path("huge.gif")));
  // The length 9 is passed because the text holds zero bytes; without it the string would end
  // after "gif". The bytes 00 21 F9 occur twice, as they could before two frames, so the
  // lower-case signature must decide.
  pmtest::WriteFile(Path("fake.gif"), std::string("gif\0\x21\xF9\0\x21\xF9", 9));  // "GIF" is case-sensitive
  EXPECT_FALSE(IsAnimatedGif(Path("fake.gif")));
}

TEST_F(SaveImagesTest, TheQualitySettingReachesTheJpeg) {
  struct Case {
    const char* name;
    const char* setting;
    bool finest;
  };
  // The entry for "0" must stay ahead of the one for "x", because it fills usual, which the last
  // case compares with.
  const Case cases[] = {{"\"2\": 100", "2", true}, {"\"0\": 90", "0", false}, {"unknown: 90, not 0", "x", false}};
  std::string usual;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(92) = c.setting;
    ASSERT_EQ(SaveImageToFile(*box, Path("q.jpg"), "", false), kSaved);
    const std::string bytes = pmtest::ReadFile(Path("q.jpg"));
    const std::vector<int> table = pictest::JpegLuminanceTable(bytes);
    // At quality 100 the quantisation steps of a JPEG are all 1, while at 90 some are larger, so
    // the luminance table tells the two apart without decoding the picture.
    EXPECT_EQ(std::all_of(table.begin(), table.end(), [](int q) { return q == 1; }), c.finest);
    if (std::string(c.setting) == "0") usual = bytes;
    if (std::string(c.setting) == "x") {
      EXPECT_EQ(bytes, usual);
    }
  }
}

TEST_F(SaveImagesTest, TheSourcesItemsAreCopiedWithoutOrientationWhenAsked) {
  const std::string source = Path("source.jpg");
  pmtest::WriteFile(
      source, pictest::Jpeg(pictest::Sample(8, 8), {.exifBlock = pictest::PhotoExifBlock(6, "2001:02:03 04:05:06")}));
  struct Case {
    const char* name;
    std::string target;
    std::string source;
    bool skipOrientation;
    bool items, orientation;
  };
  // An empty or missing source costs the items but not the save: both cases still expect kSaved.
  // An orientation copied beside pixels that were already turned would make viewers turn them
  // again, hence the flag.
  const Case cases[] = {
      {"JPEG, orientation kept", "kept.jpg", source, false, true, true},
      {"JPEG, orientation left out", "turned.jpg", source, true, true, false},
      {"PNG, orientation left out", "turned.png", source, true, true, false},
      {"WebP, orientation kept", "kept.webp", source, false, true, true},
      {"no source", "bare.jpg", "", false, false, false},
      {"a missing source", "lost.jpg", Path("gone.jpg"), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SaveImageToFile(*box, Path(c.target), c.source, c.skipOrientation), kSaved);
    const codecs::ExifItems items = codecs::ListExifItems(codecs::EmbeddedExifBlock(pmtest::ReadFile(Path(c.target))));
    // Exactly one match counts, so a tag written twice fails the cases that expect it.
    auto has = [&](int tag) { return std::count(items.tags.begin(), items.tags.end(), tag) == 1; };
    EXPECT_EQ(has(kMakeTag), c.items);
    EXPECT_EQ(has(kOrientationTag), c.orientation);
  }
}

// The callers say why in their own words; a box of the saver's own would come first.
TEST_F(SaveImagesTest, AFailedSaveIsACodeWithoutAMessage) {
  const std::string page = Path("page.jpg");
  pmtest::WriteFile(page, pictest::Jpeg(pictest::Sample(8, 8)));
  const std::string original = pmtest::ReadFile(page);
  struct Case {
    const char* name;
    std::string path;
    bool renameFails;
  };
  // The first case has nowhere to write, as the folder none is never made. The second fails when
  // the new file is to take the page's place, so it shows that the old bytes are not touched
  // before that step.
  const Case cases[] = {
      {"no such folder", Path("none/page.png"), false},
      {"the rename over the page fails", page, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetAtomicRenameFailsForTests(c.renameFails);
    EXPECT_EQ(SaveImageToFile(*box, c.path, "", true), kSaveFailed);
    EXPECT_TRUE(host.MsgBoxes().empty());
    EXPECT_EQ(pmtest::ReadFile(page), original);
  }
}

TEST_F(SaveImagesTest, TheSecondJpegWriterSavesADibSectionWithoutItems) {
  const QImage page = pictest::Sample(30, 20);
  gdi::cDIBSection section;
  ASSERT_TRUE(section.FromSurface(pictest::SurfaceOf(page)));
  ASSERT_TRUE(SaveDibAsJpeg(section, Path("second.jpg"), 95));
  const std::string bytes = pmtest::ReadFile(Path("second.jpg"));
  EXPECT_TRUE(codecs::EmbeddedExifBlock(bytes).empty());
  const codecs::DecodedImage back = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
  ASSERT_EQ(back.status, codecs::DecodeStatus::Decoded);
  // JPEG is lossy, so the pixels are compared by their mean difference and not for equality.
  EXPECT_LE(pictest::MeanDifference(back.picture.Pixels(), page), 2.5);
  // A section without a bitmap must be refused without leaving a file behind.
  EXPECT_FALSE(SaveDibAsJpeg(gdi::cDIBSection(), Path("empty.jpg"), 95));
  EXPECT_FALSE(fs::exists(Path("empty.jpg")));
}

TEST_F(SaveImagesTest, AReplacedPageKeepsItsPermissionBits) {
  const std::string page = Path("shared.png");
  pmtest::WriteFile(page, pictest::Png(pictest::Sample(8, 8)));
  // These bits are 0640. A file renamed over the page brings its own mode along, so the old bits
  // have to be carried over; 0640 differs from both 0600 and 0644, two common modes of new files.
  const fs::perms bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(page, bits);
  ASSERT_EQ(SaveImageToFile(*box, page, "", false), kSaved);
  EXPECT_EQ(fs::status(page).permissions(), bits);
}

// A saver killed at any moment leaves the old page or the new one, whole.
TEST_F(SaveImagesTest, ASaverKilledWhileReplacingAPageLeavesOneWholeVersion) {
  const std::string page = Path("turned.jpg");
  ASSERT_EQ(SaveImageToFile(*box, page, "", false), kSaved);
  const std::string first = pmtest::ReadFile(page);
  tk::PictureBox& other = tk::FormOf<frmResources>().PictureAuxResize[0];
  other.SetPicture(tk::MakePicture(pictest::SurfaceOf(pictest::Sample(600, 400, true))));
  ASSERT_EQ(SaveImageToFile(other, Path("second.jpg"), "", false), kSaved);
  // The two versions come from different pictures and sizes, so they cannot be confused. Comparing
  // with this one relies on the encoder giving the same bytes for the same picture.
  const std::string second = pmtest::ReadFile(Path("second.jpg"));
  // The kill falls 0 to 16.5 milliseconds after the fork, in steps of 1.5, to hit different stages
  // of a save. The page is set back to first in each round, so no round depends on the one before.
  for (int moment = 0; moment < 12; ++moment) {
    SCOPED_TRACE("moment " + std::to_string(moment));
    pmtest::WriteFile(page, first);
    // fork copies unflushed stdio buffers, and the child could then print the same text a second
    // time.
    std::fflush(nullptr);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test or its
      // destructors; SIGKILL ends it.
      for (;;) SaveImageToFile(other, page, "", false);
    }
    usleep(static_cast<useconds_t>(moment * 1500));
    kill(saver, SIGKILL);
    int status = 0;
    // kill does not wait for the child to end. Reading the page before that could race with a last
    // rename, and a child not waited for would stay behind as a zombie.
    waitpid(saver, &status, 0);
    const std::string left = pmtest::ReadFile(page);
    EXPECT_TRUE(left == first || left == second) << left.size() << " bytes";
  }
}

}  // namespace
