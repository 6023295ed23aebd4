/*
 * Checks how much room a window's title bar leaves for a caption, how a document name is shortened
 * to fit it, and how a window gets and gives back its icons. A fixed screen and a fake measurer
 * replace the desktop, so widths follow from character counts alone. The fixture installs both
 * globally and takes them away again, after the windows are gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/modGetMaxTitleForm.h"
#include "ui/modSetIcon.h"

namespace {

constexpr double kCharTwips = 150;  // 10 pixels a character at 15 twips per pixel

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A three-byte
// Japanese character thus counts once, as does the two-byte "ñ".
size_t CodePoints(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

class CaptionsTest : public testing::Test {
 protected:
  CaptionsTest() {
    tk::SetScreenService(&screen);
    tk::SetTextMeasurer([](const tk::FontSpec&, const std::string& text, double) {
      return tk::TextExtent{10.0 * CodePoints(text), 16};
    });
    window.SetBorderStyle(tk::vbBSNone);
  }
  ~CaptionsTest() override {
    // The window refers to a form owned by the toolkit, so it must not be used after this call.
    // The screen service holds a pointer to a member and is cleared before that member dies.
    tk::DestroyAllForms();
    tk::SetTextMeasurer({});
    tk::SetScreenService(nullptr);
  }
  tk::FixedScreen screen;
  tk::Form& window = tk::NewForm<tk::Form>("frmCaption");
};

TEST_F(CaptionsTest, TheCaptionRoomLeavesOneButtonThreeCaptionHeightsAnd200Twips) {
  // At 15 twips per pixel the button takes 36 x 15 = 540 and three caption heights take 3 x 23 x
  // 15 = 1035. With the 200 on top that is 1775, and 12000 - 1775 = 10225.
  screen.SetMetrics({23, 36, {"Title Sans", 10, 0, 700}, {"Message Sans", 9}});
  window.SetWidth(12000);
  EXPECT_EQ(modGetMaxTitleForm::GetMaxTitleForm(window), 10225);
  // The form measures from now on in the title bar's font.
  EXPECT_EQ(window.Font().Name, "Title Sans");
  EXPECT_TRUE(window.Font().Bold);

  screen.SetMetrics({});  // the desktop tells nothing
  EXPECT_EQ(modGetMaxTitleForm::GetMaxTitleForm(window), modGetMaxTitleForm::kNoTitleLimit);
}

TEST_F(CaptionsTest, ANameIsShortenedToItsLongestBeginningThatFitsWithTheWiderSuffixReserved) {
  const std::string middle = "  ", pages = " 12/40", loading = " loading";  // 2, 6 and 8 characters
  // The wider suffix is reserved whichever one is shown, so the name keeps its length when the two
  // are swapped. Here that is 10 characters, or 1500 twips.
  const double reserved = (2 + 8) * kCharTwips;
  struct Case {
    const char* name;
    double room;
    std::string document, suffix, altSuffix, caption;
  };
  // The two dots count against the name's share: with room for 8 characters, "Comic.cbz" keeps 6
  // and gains "..", which reads "Comic...". With room for 2.9, the dots use 2 and no whole
  // character fits in the rest.
  const Case cases[] = {
      {"room below middle and suffix: no name", reserved - 100, "Comic.cbz", pages, loading, "   12/40"},
      {"room exactly middle and suffix: no name", reserved, "Comic.cbz", pages, loading, "   12/40"},
      {"exact fit stays whole", reserved + 9 * kCharTwips, "Comic.cbz", pages, loading, "Comic.cbz   12/40"},
      {"one character too wide", reserved + 8 * kCharTwips, "Comic.cbz", pages, loading, "Comic...   12/40"},
      {"not even one character fits: \"..\" first", reserved + 2.9 * kCharTwips, "Comic.cbz", pages, loading,
       "..   12/40"},
      {"the wider suffix on show", reserved + 8 * kCharTwips, "Comic.cbz", loading, pages, "Comic...   loading"},
      {"a Japanese name is cut between characters", reserved + 5 * kCharTwips, "漫画の本です.cbz", pages, loading,
       "漫画の..   12/40"},
      {"a Spanish name too", reserved + 6 * kCharTwips, "Añoranza.cbz", pages, loading, "Añor..   12/40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modGetMaxTitleForm::FitFormTitle(window, static_cast<int32_t>(c.room), c.document, middle, c.suffix,
                                               c.altSuffix),
              c.caption);
  }
}

TEST_F(CaptionsTest, AVeryLongNameIsCutToWhatFits) {
  const std::string name(100000, 'x');
  const std::string caption = modGetMaxTitleForm::FitFormTitle(window, 10000, name, "  ", "", "");
  // 10000 twips hold 66 characters: two of the middle, two of "..", 62 of the name.
  EXPECT_EQ(caption, std::string(62, 'x') + "..  ");
}

TEST_F(CaptionsTest, AWindowTakesTheProgramIconOnceAndReleasesItAtTheEnd) {
  tk::Load(window);
  modSetIcon::IconHandle big = 0, small = 0;
  ASSERT_TRUE(modSetIcon::SetIcon(window.hWnd(), big, small));
  // Copies are kept because DestroyIcons sets the caller's variables to zero, and the old handles
  // are still needed to show that they no longer lead to a picture.
  const modSetIcon::IconHandle firstBig = big, firstSmall = small;
  ASSERT_NE(big, 0);
  ASSERT_NE(small, 0);
  ASSERT_NE(window.Icon(), nullptr);
  EXPECT_EQ(window.Icon(), modSetIcon::IconPicture(big));
  EXPECT_EQ(window.Icon()->Width(), 32);
  EXPECT_EQ(modSetIcon::IconPicture(small)->Width(), 16);

  // A second call with handles already filled in must succeed and leave them alone instead of
  // making new icons.
  EXPECT_TRUE(modSetIcon::SetIcon(window.hWnd(), big, small));
  EXPECT_EQ(big, firstBig);
  EXPECT_EQ(small, firstSmall);

  modSetIcon::DestroyIcons(big, small);
  EXPECT_EQ(big, 0);
  EXPECT_EQ(small, 0);
  EXPECT_EQ(modSetIcon::IconPicture(firstBig), nullptr);
  EXPECT_EQ(modSetIcon::IconPicture(firstSmall), nullptr);
}

}  // namespace
