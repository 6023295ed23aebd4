/*
 * Checks how a picture cache slot loads a page, turns it, remembers its state and is emptied
 * again. Loading goes from the slot through the installed imaging hooks, where a fake supplies the
 * decoded page and makes the turns, and ends in the picture box the slot was bound to by Init. The
 * fake's pixels carry their own coordinates, so one corner of the result tells which way a page
 * was turned. The tests share the resource window and the page list, which the fixture builds and
 * clears around each of them.
 */
#include "imaging/PictureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

// The sides differ so that a quarter turn shows in the size, 150 by 100 instead of 100 by 150. The
// width stays below 1000, so x + 1000 y is different for every pixel; the largest value is 99 +
// 149000 = 149099.
constexpr int kPageWidth = 100, kPageHeight = 150;

// Each pixel tells where it came from: x + 1000 y of the page as decoded.
tk::PictureRef PagePicture() {
  tk::Bitmap32 page;
  page.Allocate(kPageWidth, kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) page.Row(y)[x] = static_cast<uint32_t>(x + 1000 * y);
  return tk::MakePicture(page);
}

// Walks over the output and looks up where each pixel came from, so no output pixel is left unset.
// A quarter turn exchanges the sides. For a clockwise turn the output's (0, 0) is read from (0,
// 149), the decoded page's bottom left corner.
tk::PictureRef Turned(const tk::Bitmap32& source, tintrel_rotate_type direction) {
  const bool quarter = direction != TINTREL_ROTATE_HALF;
  tk::Bitmap32 out;
  out.Allocate(quarter ? source.Height() : source.Width(), quarter ? source.Width() : source.Height());
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      int sx = x, sy = y;
      if (direction == TINTREL_ROTATE_QUARTER_CLOCKWISE) sx = y, sy = source.Height() - 1 - x;
      if (direction == TINTREL_ROTATE_QUARTER_ANTICLOCKWISE) sx = source.Width() - 1 - y, sy = x;
      if (direction == TINTREL_ROTATE_HALF) sx = source.Width() - 1 - x, sy = source.Height() - 1 - y;
      out.Row(y)[x] = source.At(sx, sy);
    }
  }
  return tk::MakePicture(out);
}

// Finds the pages named in `pages`; turns until `turnsThatWork` turns have been made.
class FakeImaging : public imaging::ImagingHooks {
 public:
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions&) override {
    // An unknown page gives the default result and leaves the target as it was, which the slot has
    // to treat as a failed load.
    if (pages.count(pageName) == 0) return {};
    target.SetPicture(PagePicture());
    return {.found = true,
            .width = static_cast<int32_t>(target.Width()),
            .height = static_cast<int32_t>(target.Height()),
            .asciiRtf = "rtf of " + pageName,
            .asciiText = "text of " + pageName};
  }
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool /*forceOwnLoop*/,
                   bool /*silent*/) override {
    // A refused turn neither counts nor touches the target. With a limit of 1 the first quarter of
    // a half turn works and the second fails.
    if (turnsMade >= turnsThatWork) return false;
    ++turnsMade;
    target.SetPicture(Turned(*source.Picture(), direction));
    return true;
  }

  std::set<std::string> pages;
  int turnsThatWork = INT_MAX;
  int turnsMade = 0;
};

class PictureCacheTest : public testing::Test {
 protected:
  // Page numbers count from 1 and list entries from 0, so page 1 is List(0). The second entry is
  // listed but unknown to the fake, which makes page 2 the file that cannot be found.
  PictureCacheTest() {
    modMainStart::ResetCoreState();
    resources_ = &tk::FormOf<frmResources>();
    pages_ = &modMainStart::FileList();  // the resource window's page list
    pages_->AddItem(folder_ + "/page 1.png", -1);
    pages_->AddItem(folder_ + "/gone.png", -1);
    imaging_.pages = {pages_->List(0)};
  }
  ~PictureCacheTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
  frmResources& Resources() { return *resources_; }

  std::string folder_ = pmtest::FreshFolder("pages");
  FakeImaging imaging_;
  imaging::ScopedImagingHooks useImaging_{imaging_};
  frmResources* resources_ = nullptr;
  modMainStart::IFileList* pages_ = nullptr;
};

TEST_F(PictureCacheTest, LoadingTurnsThePageAsAskedAndRecordsTheStateReached) {
  struct Case {
    const char* name;
    int16_t page;
    PageRotation turnAll;
    bool force;
    PageRotation forced;
    int turnsThatWork;
    bool loaded;
    PageRotation state;
    int width, height;
    uint32_t topLeft;  // which corner of the decoded page is now at the top left
  };
  using R = PageRotation;
  // The values expected at the top left: 149000 for the old bottom left corner, 99 for the top
  // right and 149099 for the bottom right. A half turn keeps the size, so only this pixel reveals
  // it.
  const uint32_t upright = 0, clockwise = 1000 * (kPageHeight - 1), anticlockwise = kPageWidth - 1,
                 half = clockwise + anticlockwise;
  // A forced turn replaces the turn-all setting even when it is None. A half turn is made of two
  // clockwise quarters, so when the second one fails the slot must record the quarter it reached
  // and not the half that was asked for.
  const Case cases[] = {
      {"file gone", 2, R::None, false, R::None, INT_MAX, false, R::None, 0, 0, 0},
      {"page past the list's end", 3, R::None, false, R::None, INT_MAX, false, R::None, 0, 0, 0},
      {"nothing to turn", 1, R::None, false, R::None, INT_MAX, true, R::None, 100, 150, upright},
      {"turn-all clockwise", 1, R::QuarterClockwise, false, R::None, INT_MAX, true, R::QuarterClockwise, 150, 100,
       clockwise},
      {"turn-all anticlockwise", 1, R::QuarterAnticlockwise, false, R::None, INT_MAX, true, R::QuarterAnticlockwise,
       150, 100, anticlockwise},
      {"forced upright while turn-all is on", 1, R::QuarterClockwise, true, R::None, INT_MAX, true, R::None, 100, 150,
       upright},
      {"forced half turn", 1, R::QuarterAnticlockwise, true, R::Half, INT_MAX, true, R::Half, 100, 150, half},
      {"half turn whose second quarter fails", 1, R::None, true, R::Half, 1, true, R::QuarterClockwise, 150, 100,
       clockwise},
      {"no turn possible", 1, R::QuarterClockwise, false, R::None, 0, true, R::None, 100, 150, upright},
      {"anticlockwise turn failing", 1, R::None, true, R::QuarterAnticlockwise, 0, true, R::None, 100, 150, upright},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureCache slot;
    slot.Init(1);
    // A leftover value, so that the check for None further down proves that loading clears it.
    slot.mGiradaOriginal = R::Half;
    // The fake is shared by the cases, so both its limit and its count start afresh; otherwise
    // earlier turns would use up the limit.
    imaging_.turnsThatWork = c.turnsThatWork;
    imaging_.turnsMade = 0;

    EXPECT_EQ(slot.LoadPct(c.page, *pages_, c.force, c.forced, {.turnAll = c.turnAll}), c.loaded);
    EXPECT_EQ(slot.mGirada, c.state);
    EXPECT_EQ(Resources().PictureRotar2.Picture(), nullptr);  // the work surface is left empty
    const tk::PictureRef& held = slot.mPictureData->Picture();
    // A failed load leaves an empty slot without a picture, so the remaining checks, which read
    // that picture, are skipped.
    if (!c.loaded) {
      EXPECT_EQ(slot.mPagNumber, -1);
      EXPECT_EQ(held, nullptr);
      continue;
    }
    EXPECT_EQ(slot.mPagNumber, c.page);
    EXPECT_EQ(slot.mGiradaOriginal, R::None);
    EXPECT_DOUBLE_EQ(slot.getSizeRatio(), 100.0 / 150.0);  // measured before the turn
    EXPECT_EQ(slot.ascii_text, "text of " + pages_->List(0));
    EXPECT_EQ(slot.ascii_rtftext, "rtf of " + pages_->List(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Width(), c.width);
    EXPECT_EQ(held->Height(), c.height);
    EXPECT_EQ(held->At(0, 0), c.topLeft);
    EXPECT_EQ(slot.mPictureData->Width(), c.width * 15.0);  // the surface sizes itself to the page
  }
}

TEST_F(PictureCacheTest, ResetEmptiesTheSlotButKeepsRatioTextsAndSavedTurn) {
  PictureCache unbound;
  unbound.mSizeRatio = 0.5;
  unbound.Reset();  // no surface yet: harmless
  EXPECT_EQ(unbound.mPagNumber, -1);
  EXPECT_EQ(unbound.mSizeRatio, 0.5);

  PictureCache slot;
  slot.Init(2);
  slot.Reset();  // an empty slot again: harmless
  // An open list of images and a file on disk let the load store a file time. Together with the
  // turn this gives Reset something to clear.
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  ASSERT_TRUE(pmtest::WriteFile(pages_->List(0), "png"));
  ASSERT_TRUE(slot.LoadPct(1, *pages_, false, PageRotation::None, {.turnAll = PageRotation::QuarterClockwise}));
  // Set after loading, because a load puts this field back to None.
  slot.mGiradaOriginal = PageRotation::QuarterClockwise;
  slot.Reset();
  EXPECT_EQ(slot.mPagNumber, -1);
  EXPECT_EQ(slot.mGirada, PageRotation::None);
  EXPECT_EQ(slot.mFileDateTime, std::chrono::system_clock::time_point{});
  EXPECT_EQ(slot.mPictureData->Picture(), nullptr);
  EXPECT_EQ(slot.mPictureData->Width(), 1);
  EXPECT_EQ(slot.mPictureData->Height(), 1);
  EXPECT_DOUBLE_EQ(slot.getSizeRatio(), 100.0 / 150.0);
  EXPECT_EQ(slot.ascii_text, "text of " + pages_->List(0));
  EXPECT_EQ(slot.mGiradaOriginal, PageRotation::QuarterClockwise);
}

TEST_F(PictureCacheTest, TheFileTimeIsKeptOnlyWhileAListOfImagesIsOpen) {
  using namespace std::chrono;
  const system_clock::time_point written = sys_days{2021y / 5 / 6} + 7h + 8min + 9s;
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    bool fileOnDisk;
    system_clock::time_point expected;
  };
  const Case cases[] = {
      {"images", modMainStart::OpenModes::Images, true, written},
      {"images, file gone after loading", modMainStart::OpenModes::Images, false, {}},
      {"archive", modMainStart::OpenModes::Archive, true, {}},
      {"PDF", modMainStart::OpenModes::Pdf, true, {}},
      {"video frames", modMainStart::OpenModes::Video, true, {}},
  };
  const std::string path = pages_->List(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left behind. Removing a file that does not exist is no error
    // here.
    std::filesystem::remove(path);
    if (c.fileOnDisk) {
      ASSERT_TRUE(pmtest::WriteFile(path, "png"));
      std::filesystem::last_write_time(path, file_clock::from_sys(written));
    }
    modMainStart::OpenMode = c.openMode;
    PictureCache slot;
    slot.Init(3);
    // The fake finds pages by name and not on disk, so the load succeeds even when the file is
    // gone. The time then stays at the clock's epoch, the value that means none.
    ASSERT_TRUE(slot.LoadPct(1, *pages_, false, PageRotation::None, {}));
    EXPECT_EQ(slot.mFileDateTime, c.expected);
  }
}

TEST_F(PictureCacheTest, InitBindsEachSlotToASurfaceOfItsOwnMadeFromTheTemplate) {
  // Element 0 is the template. Its colour is set before any Init, so finding it on the new
  // surfaces shows that they were made from it.
  Resources().pctCache[0].SetBackColor(0x123456);
  PictureCache slots[6];
  std::set<tk::PictureBox*> surfaces;
  for (int16_t i = 1; i <= 6; ++i) {
    PictureCache& slot = slots[i - 1];
    slot.Init(i);
    SCOPED_TRACE(i);
    ASSERT_TRUE(Resources().pctCache.Exists(i));
    EXPECT_EQ(slot.mPictureData, &Resources().pctCache[i]);
    EXPECT_EQ(slot.mPictureData->BackColor(), 0x123456u);
    EXPECT_EQ(slot.mPictureData->ScaleMode(), tk::vbPixels);
    EXPECT_TRUE(slot.mPictureData->AutoSize());
    EXPECT_EQ(slot.mPagNumber, -1);
    surfaces.insert(slot.mPictureData);
  }
  // A set keeps one copy of each address, so a count of six proves that no two slots share a
  // surface.
  EXPECT_EQ(surfaces.size(), 6u);
  EXPECT_EQ(surfaces.count(&Resources().pctCache[0]), 0u);
}

}  // namespace
