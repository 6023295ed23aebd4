/*
 * Checks how the resource window picks the common window and control fonts from the desktop's
 * metrics, hands them to other windows, and serves the font label and icon of each menu style.
 * Tests describe a desktop through the fixed screen, run the resource window's Form_Load by hand
 * and read the fonts it settled on. The resource window lives for a whole test, so in table-driven
 * tests a row starts with the fonts the previous row left. Text widths come from a fake renderer
 * that also records which fonts were measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/surface/TextMetrics.h"
#include "support/MainWindowStandIn.h"
#include "ui/frmResources.h"
#include "ui/modGetMaxTitleForm.h"

namespace {

using FontSeen = std::pair<std::string, double>;

// A font renderer whose characters are as wide as a share of the point size (in pixels) that
// depends on the family, lines 1.5 times the size high; it notes what it measures.
class FixedWidthFonts {
 public:
  // The measurer captures this object, so it may stay installed only as long as the object lives;
  // the destructor removes it. Width follows the longest line: 20 characters of "Test Sans" at 10
  // points give 20 x 10 x 0.7 = 140 pixels, and 400 in "Wide Sans".
  FixedWidthFonts() {
    tk::SetTextMeasurer([this](const tk::FontSpec& font, const std::string& text, double) {
      seen.emplace_back(font.Name, font.Size);
      size_t longest = 0, current = 0, lines = 1;
      for (char c : text) {
        if (c == '\n') {
          // A line break starts a new count but keeps the longest so far. Carriage returns and
          // UTF-8 continuation bytes add no width.
          ++lines, current = 0;
        } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
          longest = std::max(longest, ++current);
        }
      }
      const double share = font.Name == "Wide Sans" ? 2.0 : 0.7;
      return tk::TextExtent{longest * font.Size * share, lines * font.Size * 1.5};
    });
  }
  ~FixedWidthFonts() { tk::SetTextMeasurer({}); }
  std::vector<FontSeen> seen;
};

// Describes a desktop font by its point size; a test that wants a size in pixels passes 0 points
// and sets PixelSize itself.
tk::SystemFont Font(const char* name, double points, int weight = 400) {
  tk::SystemFont font;
  font.Name = name;
  font.PointSize = points;
  font.Weight = weight;
  return font;
}

class frmDialog : public tk::Form {
 public:
  frmDialog() : Form("frmDialog") {}
  tk::Label lblCaption{this, "lblCaption"};
  tk::TextBox txtValue{this, "txtValue"};
};

class CommonFontsTest : public pmtest::MainWindowTest {
 protected:
  void UseDesktop(tk::SystemFont caption, tk::SystemFont message, int captionHeight = 23) {
    screen.SetMetrics({captionHeight, 36, std::move(caption), std::move(message)});
  }
};

TEST_F(CommonFontsTest, TheControlFontIsTheLargestMessageFontOfTenNineOrEightPointsWhoseSampleFits) {
  struct Case {
    const char* name;
    tk::SystemFont message;
    bool fits;
    double size;                   // of the common control font when it fits
    std::vector<double> measured;  // the sizes the sample was measured at
  };
  // The limits 10, 9 and 8 are tried in turn, and a size already found too wide is not measured
  // again. A 9-point font is 9 under both of the first two limits, so the wide family is measured
  // at 9 and 8 only.
  const Case cases[] = {
      {"a 9-pt font is taken at the first try", Font("Test Sans", 9), true, 9, {9}},
      {"a 12-pt font is capped at 10, too wide, then fits at 9", Font("Test Sans", 12), true, 9, {10, 9}},
      {"a 7-pt font stays 7 pt", Font("Test Sans", 7), true, 7, {7}},
      {"too wide even at 8 pt: the font stays as it was", Font("Wide Sans", 9), false, 0, {9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedWidthFonts fonts;
    UseDesktop(Font("Caption Sans", 11, 700), c.message);
    // Read anew for each row, because the earlier rows have already changed this label. For the
    // last row it is the 7-point font of the row before.
    const tk::FontSpec before = resources.lblFont.Font();
    // Forgets whatever was measured before loading, so that only the measurements made by
    // Form_Load are compared.
    fonts.seen.clear();

    resources.Form_Load();

    std::vector<double> measured;
    // Loading may measure other families too; only the sizes tried for the message font matter
    // here.
    for (const auto& [family, size] : fonts.seen) {
      if (family == c.message.Name) measured.push_back(size);
    }
    EXPECT_EQ(measured, c.measured);
    if (c.fits) {
      EXPECT_EQ(resources.lblFont.Font().Name, c.message.Name);
      EXPECT_EQ(resources.lblFont.Font().Size, c.size);
    } else {
      EXPECT_EQ(resources.lblFont.Font(), before);
    }
    // The window font is the caption font at its own size.
    EXPECT_EQ(resources.Font().Name, "Caption Sans");
    EXPECT_EQ(resources.Font().Size, 11);
    EXPECT_TRUE(resources.Font().Bold);
  }
}

TEST_F(CommonFontsTest, EveryWindowTakesTheCommonFontsKeepingItsControlsStyle) {
  struct Case {
    const char* name;
    const char* entry211;
    std::string windowFont, controlFont;
    double windowSize, controlSize;
  };
  const tk::FontSpec standard;
  const Case cases[] = {
      {"system fonts", "0", "Caption Sans", "Test Sans", 11, 9},
      {"entry 211 \"1\": the standard font whatever the desktop says", "1", standard.Name, standard.Name, standard.Size,
       standard.Size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedWidthFonts fonts;
    UseDesktop(Font("Caption Sans", 11, 700), Font("Test Sans", 9));
    // The entry and the desktop must both be in place before Form_Load runs. The second row keeps
    // the same desktop fonts, which proves that the entry outranks them.
    modMainStart::AppConfig.Slot(211) = c.entry211;
    resources.Form_Load();

    frmDialog& dialog = tk::NewForm<frmDialog>();
    tk::Label& caption = dialog.lblCaption;
    tk::TextBox& text = dialog.txtValue;
    // Every attribute differs from the common font, so the checks can tell the replaced ones (name
    // and size) from the kept ones (bold, italic, underline and weight).
    tk::FontSpec emphasised;
    emphasised.Name = "Other";
    emphasised.Size = 14;
    emphasised.Bold = emphasised.Italic = emphasised.Underline = true;
    emphasised.Weight = 700;
    caption.SetFont(emphasised);

    resources.SetCommonFontsOf(dialog);

    EXPECT_EQ(dialog.Font().Name, c.windowFont);
    EXPECT_EQ(dialog.Font().Size, c.windowSize);
    // Both pointers are cast to the base class because a braced list in a range-for needs a single
    // element type.
    for (const tk::Control* control : {static_cast<tk::Control*>(&caption), static_cast<tk::Control*>(&text)}) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->Font().Name, c.controlFont);
      EXPECT_EQ(control->Font().Size, c.controlSize);
    }
    EXPECT_TRUE(caption.Font().Bold);
    EXPECT_TRUE(caption.Font().Italic);
    EXPECT_TRUE(caption.Font().Underline);
    EXPECT_EQ(caption.Font().Weight, 700);
    // The text box never had a style of its own, and it must not pick up bold from the caption
    // font, whose weight is 700.
    EXPECT_FALSE(text.Font().Bold);
  }
}

TEST_F(CommonFontsTest, ADesktopThatTellsNothingLeavesTheFontsAsTheyWere) {
  struct Case {
    const char* name;
    int captionHeight;
    double size;
  };
  // Each row spoils one thing only: the first has usable font sizes but a caption height of 0, the
  // second a usable height but sizes of 0. Either is enough to leave both fonts alone.
  const Case cases[] = {{"no caption metrics", 0, 9}, {"fonts without a size", 23, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedWidthFonts fonts;
    const tk::FontSpec window = resources.Font(), control = resources.lblFont.Font();
    UseDesktop(Font("Caption Sans", c.size, 700), Font("Test Sans", c.size), c.captionHeight);
    resources.Form_Load();
    EXPECT_EQ(resources.Font(), window);
    EXPECT_EQ(resources.lblFont.Font(), control);
  }
}

TEST_F(CommonFontsTest, NonClientFontsTakePointsOrPixelsAtTheScreensDpiCappedAndBoldOnlyAt700) {
  struct Case {
    const char* name;
    double points, pixels;
    int weight;
    double twipsPerPixel;
    double cap;
    double size;
    bool bold;
  };
  // Pixels become points by way of twips, 20 to a point: 12 x 15 / 20 = 9, and 16 x 12 / 20 = 9.6.
  // The cap only lowers a size, so 1000 leaves these sizes as they are. Bold needs a weight of
  // exactly 700, while the weight itself is passed on unchanged.
  const Case cases[] = {
      {"-12 px at 96 dpi", 0, 12, 400, 15, 1000, 9, false},
      {"-16 px at 120 dpi", 0, 16, 400, 12, 1000, 9.6, false},
      {"cap 8 on a 9-pt font", 9, 0, 400, 15, 8, 8, false},
      {"a size below the cap stays", 7.5, 0, 400, 15, 10, 7.5, false},
      {"weight 600 is not bold", 9, 0, 600, 15, 1000, 9, false},
      {"weight 700 is bold", 9, 0, 700, 15, 1000, 9, true},
      {"weight 800 is not bold", 9, 0, 800, 15, 1000, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::FixedScreen local({{0, 0, 1920, 1080, true}}, c.twipsPerPixel);
    tk::SystemFont message = Font("Message Sans", c.points, c.weight);
    message.PixelSize = c.pixels;
    message.Italic = true;
    // The caption font has another name and a size of 30, so a result taken from the wrong one of
    // the two would show at once.
    local.SetMetrics({23, 36, Font("Caption Sans", 30), message});
    tk::SetScreenService(&local);
    std::optional<tk::FontSpec> font = modGetMaxTitleForm::GetNonClientFont(resources, true, c.cap);
    // The fixture's screen goes back before the first ASSERT, which leaves the test on failure;
    // otherwise the service would keep pointing at the destroyed local screen.
    tk::SetScreenService(&screen);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->Name, "Message Sans");
    EXPECT_DOUBLE_EQ(font->Size, c.size);
    EXPECT_EQ(font->Bold, c.bold);
    EXPECT_EQ(font->Weight, c.weight);
    EXPECT_TRUE(font->Italic);
  }
}

TEST_F(CommonFontsTest, EachMenuStyleHasItsFontLabelAndIconBox) {
  struct Case {
    int style;
    tk::Label* label;
    tk::PictureBox* icon;
  };
  // Style 0 has its own label but shares its icon box with style 3. Numbers outside 0 to 6 give
  // null for both, so callers have to check.
  const Case cases[] = {
      {0, &resources.lblDefault, &resources.pctHulk},
      {1, &resources.lblBat, &resources.pctBat},
      {2, &resources.lblSpider, &resources.pctSpider},
      {3, &resources.lblHulk, &resources.pctHulk},
      {4, &resources.lblPink, &resources.pctPink},
      {5, &resources.lblSky, &resources.pctSky},
      {6, &resources.lblCustom, &resources.pctCustom},
      {7, nullptr, nullptr},
      {-1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(resources.GetLblFont(c.style), c.label);
    EXPECT_EQ(resources.GetpctIcon(c.style), c.icon);
  }
  EXPECT_EQ(resources.lblSpider.Font().Name, "Comic Sans MS");
  EXPECT_TRUE(resources.lblSpider.Font().Bold);
  ASSERT_NE(resources.pctSpider.Picture(), nullptr);
  EXPECT_EQ(resources.pctSpider.Picture()->Width(), 16);
  // Bitmap pixels hold red in the highest of their three bytes, unlike toolkit colour values,
  // where red is the lowest.
  EXPECT_EQ(resources.pctSpider.Picture()->At(0, 0), 0xFF0000u);  // on red
  EXPECT_EQ(resources.pctBat.Picture()->At(0, 0), 0x000000u);     // on black
}

TEST_F(CommonFontsTest, TheCustomStyleTakesEntry224OnlyWhenTheFamilyIsInstalled) {
  struct Case {
    const char* name;
    const char* entry224;
    const char* font;
  };
  // The order of the rows matters: the last two expect "Arial" because the second row left it in
  // the label.
  const Case cases[] = {
      {"an installed family", "DejaVu Serif", "DejaVu Serif"},
      {"a Windows name the toolkit stands in for", "Arial", "Arial"},
      {"an unknown family keeps the previous name", "No Such Font", "Arial"},
      {"an empty entry keeps it too", "", "Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(224) = c.entry224;
    // Asking for the label of style 6 is what takes up the entry, so this call has to come before
    // the label is read directly. The size stays 9.75 whichever family is chosen.
    EXPECT_EQ(resources.GetLblFont(6)->Font().Name, c.font);
    EXPECT_EQ(resources.lblCustom.Font().Size, 9.75);
  }
}

}  // namespace
