/*
 * Checks the placeholder pictures that the resource form holds once it is loaded. Each picture is
 * cut at a fixed row into a title part and a second-line part, and both parts are read back as
 * pixel lists. Title parts must match the plain picture exactly, while the second lines are
 * collected in a loop and compared after it. The Qt application must exist before the form is
 * loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/Forms.h"
#include "support/QtApplication.h"
#include "ui/ResourcePictures.h"
#include "ui/frmResources.h"

namespace {

using tk::Bitmap32;

// The title's rows and the second line's rows of a placeholder.
constexpr int kSecondLineTop = 86;

class PlaceholdersTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  // Forms are shared instances, so they are destroyed after each test to make the next one load
  // afresh.
  ~PlaceholdersTest() override { tk::DestroyAllForms(); }

  // The inked (non-white) pixels of rows [top, bottom) inside the frame.
  static std::vector<uint32_t> Rows(const Bitmap32& picture, int top, int bottom) {
    // White pixels are kept too, so two lists are equal only if the pixels match in place. The
    // frame's left and right columns are skipped.
    std::vector<uint32_t> rows;
    for (int y = top; y < bottom; ++y)
      for (int x = 1; x < picture.Width() - 1; ++x) rows.push_back(picture.At(x, y));
    return rows;
  }
  static int Inked(const std::vector<uint32_t>& pixels) {
    int inked = 0;
    for (uint32_t p : pixels) inked += p != 0xFFFFFF;
    return inked;
  }
};

TEST_F(PlaceholdersTest, ThreePicturesShareTheirTitleAndDifferInTheSecondLine) {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  const std::vector<tk::Image*> images = {&resources.ImageFileNotValid, &resources.ImageFileNotValidHEIC,
                                          &resources.ImageFileNotValiddroskel};
  const Bitmap32& plain = *resources.ImageFileNotValid.Picture();
  std::vector<std::vector<uint32_t>> secondLines;
  for (tk::Image* image : images) {
    SCOPED_TRACE(image->Name());
    ASSERT_NE(image->Picture(), nullptr);
    const Bitmap32& picture = *image->Picture();
    ASSERT_EQ(picture.Width(), ResourcePictures::kPlaceholderWidth);
    ASSERT_EQ(picture.Height(), ResourcePictures::kPlaceholderHeight);
    EXPECT_EQ(picture.At(0, 0), 0x000000u);  // the thin black frame
    EXPECT_EQ(picture.At(picture.Width() - 1, picture.Height() - 1), 0x000000u);
    EXPECT_EQ(picture.At(1, 1), 0xFFFFFFu);                   // on white
    // Starts at row 1, as the black top row of the frame would count as ink.
    EXPECT_GT(Inked(Rows(picture, 1, kSecondLineTop)), 200);  // "UNABLE TO LOAD" is there
    EXPECT_EQ(Rows(picture, 0, kSecondLineTop), Rows(plain, 0, kSecondLineTop));
    // Stops before the last row, which is frame; otherwise the plain picture could not have zero
    // ink here.
    secondLines.push_back(Rows(picture, kSecondLineTop, picture.Height() - 1));
    for (const tk::Image* other : images) {
      if (other != image) {
        // Each control must hold a picture object of its own, not share one.
        EXPECT_NE(other->Picture(), image->Picture());
      }
    }
  }
  EXPECT_EQ(Inked(secondLines[0]), 0);  // the plain one says no more
  EXPECT_GT(Inked(secondLines[1]), 50);
  EXPECT_GT(Inked(secondLines[2]), 50);
  EXPECT_NE(secondLines[1], secondLines[2]);
}

}  // namespace
