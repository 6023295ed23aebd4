// A page turned into ASCII art in place: the calibration's lifecycle over a stand-in library that
// counts its calls, a missing library, and the built library on pages whose art can be told.
#include "imaging/modConvertToASCII.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Text.h"
#include "platform/libraries/GlyphorLibrary.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TestHost.h"
#include "support/QtApplication.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

tk::Bitmap32 Filled(int width, int height, uint32_t rgb) {
  tk::Bitmap32 page;
  page.Allocate(width, height, rgb);
  return page;
}

// Cuts the text at each CR LF and drops whatever follows the last one: "ab\r\ncd\r\n" gives two
// lines, "ab\r\ncd" gives one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class ConvertToASCIITest : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  ConvertToASCIITest() {
    tk::SetScreenService(&screen_);
    // The flag is global. Were it left set by an earlier test, the first conversion here would go
    // without its calibration.
    modConvertToASCII::ASCIICalibrated = false;
  }
  // This body runs while the members still exist: the screen service points at screen_, so it is
  // withdrawn before that member goes, and the forms are destroyed while the host is alive.
  ~ConvertToASCIITest() override {
    modConvertToASCII::ASCIICalibrated = false;
    tk::SetTextMeasurer({});
    tk::SetScreenService(nullptr);
    tk::DestroyAllForms();
  }

  // The design's cell: 8 x 16 pixels for "A".
  static void UseEightBySixteenCells() {
    // Counts 8 pixels for each byte of text and 16 for the height whatever the font, so the grid
    // of a page can be worked out by hand and does not depend on installed fonts.
    tk::SetTextMeasurer([](const tk::FontSpec&, const std::string& text, double) {
      return tk::TextExtent{8.0 * static_cast<double>(text.size()), 16.0};
    });
  }

  tk::PictureBox& Page() { return tk::FormOf<frmResources>().PictureRotar2; }
  tk::PictureBox& Sampling() { return tk::FormOf<frmResources>().PictureASCIICharSize; }
  // Returns a reference to the picture given. A successful conversion puts another picture in the
  // box, so comparing the two tells a converted page from one left alone.
  tk::PictureRef Give(const tk::Bitmap32& page) {
    Page().SetPicture(tk::MakePicture(page));
    return Page().Picture();
  }
  // Slot 316's looks: "0" black on white, "1" colours, "2" green on black.
  bool Convert(const char* look, int32_t fontSize = 6) {
    const std::string mode = look;
    // Look "0" sets neither flag. The same box is passed as source and as target, which is what
    // makes the conversion happen in place.
    return modConvertToASCII::ConvertPictureToASCII(mode == "1", mode == "2", fontSize, Page(), Page(), Sampling(), rtf,
                                                    text);
  }

  pmtest::IsolatedEnvironment environment;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  tk::FixedScreen screen_;
  // Filled beforehand, so that a refused conversion is seen to empty both strings and not merely
  // to leave them alone.
  std::string rtf = "old rtf", text = "old text";
};

// The stand-in library that counts its calls.
class CountingLibraryTest : public ConvertToASCIITest {
 protected:
  struct Calls {
    int32_t calibrations = 0, conversions = 0, unloads = 0;
    bool operator==(const Calls&) const = default;
  };
  // Reads the totals through the fixture's own handle on the library file. A test takes a first
  // reading and compares later ones with it, so calls counted earlier do not matter.
  Calls Counted() {
    Calls calls;
    auto read = reinterpret_cast<void (*)(int32_t*, int32_t*, int32_t*)>(counter_.Symbol("counting_Calls"));
    if (read != nullptr) read(&calls.calibrations, &calls.conversions, &calls.unloads);
    return calls;
  }
  void AnswerCalibrations(int32_t result) {
    auto set = reinterpret_cast<void (*)(int32_t)>(counter_.Symbol("counting_SetCalibrationResult"));
    ASSERT_NE(set, nullptr);
    set(result);
  }

  platform::GlyphorLibrary counting{platform::GlyphorLibrary::kFileName, pmtest::FolderOf(GLYPHOR_COUNTING_LIBRARY)};
  platform::ScopedGlyphor useCounting{counting};
  platform::SharedLibrary counter_{platform::GlyphorLibrary::kFileName, pmtest::FolderOf(GLYPHOR_COUNTING_LIBRARY)};
};

TEST_F(CountingLibraryTest, TheFirstPageCalibratesTheNextDoNotAndAnUnloadStartsAgain) {
  ASSERT_TRUE(modConvertToASCII::TestASCIILibrary());
  const Calls start = Counted();
  auto since = [&](int32_t calibrations, int32_t conversions, int32_t unloads) {
    return Calls{start.calibrations + calibrations, start.conversions + conversions, start.unloads + unloads};
  };
  Give(Filled(200, 300, 0xFFFFFF));
  EXPECT_TRUE(Convert("0"));
  EXPECT_EQ(Counted(), since(1, 1, 0));
  EXPECT_TRUE(modConvertToASCII::ASCIICalibrated);
  // The look changes from black on white to colours here, and the first calibration still serves:
  // three conversions, one calibration.
  for (int page = 2; page <= 3; ++page) {
    Give(Filled(200, 300, 0xFFFFFF));
    EXPECT_TRUE(Convert("1"));
  }
  EXPECT_EQ(Counted(), since(1, 3, 0));

  modConvertToASCII::UnloadASCIILibrary();
  EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
  EXPECT_EQ(Counted(), since(1, 3, 1));
  Give(Filled(200, 300, 0xFFFFFF));
  // The unload cleared the flag, so this page calibrates again, which makes two calibrations and
  // four conversions in all.
  EXPECT_TRUE(Convert("2"));
  EXPECT_EQ(Counted(), since(2, 4, 1));
}

TEST_F(CountingLibraryTest, AFailedCalibrationKeepsThePageAndIsTriedAgainByTheNextPage) {
  const Calls start = Counted();
  AnswerCalibrations(0);
  const tk::PictureRef page = Give(Filled(200, 300, 0x808080));
  EXPECT_FALSE(Convert("0"));
  EXPECT_EQ(Page().Picture(), page);
  EXPECT_EQ(rtf, "");
  EXPECT_EQ(text, "");
  EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);

  AnswerCalibrations(1);
  EXPECT_TRUE(Convert("0"));
  EXPECT_NE(Page().Picture(), page);
  // Two calibrations but one conversion: after the failed calibration the library was not asked to
  // convert.
  EXPECT_EQ(Counted(), (Calls{start.calibrations + 2, start.conversions + 1, start.unloads}));
}

TEST_F(CountingLibraryTest, ThePageBecomesWholeCellsOfItsGrid) {
  UseEightBySixteenCells();
  struct Case {
    const char* name;
    int width, height;
    bool converted;
    int samplingWidth, samplingHeight;
    int drawnWidth, drawnHeight, columns, rows;
  };
  // With cells of 8 x 16, a page of 1000 x 1500 has 1000 / 8 = 125 columns and 1500 / 16 = 93.75,
  // taken as 94, rows, so it is drawn 94 x 16 = 1504 high. Sampling takes 3 x 5 pixels for a cell:
  // 375 x 470. The page of 6000 x 4000 comes down to 312 x 104 cells, 2496 x 1664 pixels, and
  // keeps its 3 : 2 shape. A page of 3 x 7 does not fill one cell.
  const Case cases[] = {
      {"a page of 1000 x 1500", 1000, 1500, true, 375, 470, 1000, 1504, 125, 94},
      {"a page larger than the screen allows", 6000, 4000, true, 936, 520, 2496, 1664, 312, 104},
      {"a page smaller than one cell is refused", 3, 7, false, 0, 0, 3, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtf = "old rtf", text = "old text";
    const tk::PictureRef page = Give(Filled(c.width, c.height, 0xFFFFFF));
    EXPECT_EQ(Convert("1"), c.converted);
    ASSERT_NE(Page().Picture(), nullptr);
    EXPECT_EQ(Page().Picture()->Width(), c.drawnWidth);
    EXPECT_EQ(Page().Picture()->Height(), c.drawnHeight);
    if (!c.converted) {
      EXPECT_EQ(Page().Picture(), page);
      EXPECT_EQ(rtf, "");
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_EQ(Sampling().Image().Width(), c.samplingWidth);
    EXPECT_EQ(Sampling().Image().Height(), c.samplingHeight);
    EXPECT_EQ(Lines(text), std::vector<std::string>(c.rows, std::string(c.columns, 'x')));
    // Every cell is palette index 1 in colour mode: one run and its switch per row.
    EXPECT_EQ(rtf.substr(rtf.size() - c.columns - 11), "\\cf2 " + std::string(c.columns, 'x') + "\\par }");
  }
}

TEST_F(ConvertToASCIITest, WithoutTheLibraryNothingChanges) {
  platform::GlyphorLibrary missing{"libglyphor-missing.so", environment.program};
  platform::ScopedGlyphor useMissing{missing};
  EXPECT_FALSE(modConvertToASCII::TestASCIILibrary());
  const tk::Bitmap32 pixels = Filled(200, 300, 0x336699);
  const tk::PictureRef page = Give(pixels);
  EXPECT_FALSE(Convert("1"));
  EXPECT_EQ(Page().Picture(), page);
  // The pixels are compared as well, since the same picture could have been drawn over in place.
  EXPECT_EQ(Page().Picture()->Pixels(), pixels.Pixels());
  EXPECT_EQ(rtf, "");
  EXPECT_EQ(text, "");
  modConvertToASCII::UnloadASCIILibrary();  // quietly nothing
  EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
}

// The built library, its calibration released after each test.
class BuiltLibraryTest : public ConvertToASCIITest {
 protected:
  // This body runs before useBuilt and built are destroyed, so the unload still reaches the
  // library that was calibrated.
  ~BuiltLibraryTest() override { modConvertToASCII::UnloadASCIILibrary(); }

  // Black text of a large font on a white page.
  static tk::Bitmap32 TextPage() {
    tk::Bitmap32 page = Filled(600, 400, 0xFFFFFF);
    tk::FontSpec font;
    font.Name = "Liberation Sans";
    font.Size = 72;
    gdi::TextOut(page, 20, 60, "Ag#W", font, 0x000000);
    return page;
  }

  platform::GlyphorLibrary built{platform::GlyphorLibrary::kFileName, pmtest::FolderOf(GLYPHOR_BUILT_LIBRARY)};
  platform::ScopedGlyphor useBuilt{built};
};

TEST_F(BuiltLibraryTest, AWhitePageGivesBlankRowsAndTextGivesCharacters) {
  ASSERT_TRUE(modConvertToASCII::TestASCIILibrary());
  Give(Filled(300, 400, 0xFFFFFF));
  ASSERT_TRUE(Convert("0"));
  const std::vector<std::string> blank = Lines(text);
  // Without this check an empty text would pass the loop below with nothing compared.
  ASSERT_FALSE(blank.empty());
  for (const std::string& line : blank) EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << line;
  const std::vector<uint32_t> white = Page().Picture()->Pixels();
  EXPECT_EQ(std::set<uint32_t>(white.begin(), white.end()), std::set<uint32_t>{0xFFFFFF});

  Give(TextPage());
  ASSERT_TRUE(Convert("0"));
  int inked = 0;
  for (const std::string& line : Lines(text)) inked += line.find_first_not_of(' ') != std::string::npos;
  EXPECT_GE(inked, 3) << text;
  const std::vector<uint32_t> drawn = Page().Picture()->Pixels();
  // Dark means that the top bit of red, green and blue is clear, so each is below 128: 0x7F7F7F
  // counts, 0x800000 does not.
  const auto dark = [](uint32_t pixel) { return (pixel & 0x808080) == 0; };
  EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), dark), 100) << "characters are drawn";
}

TEST_F(BuiltLibraryTest, ColourBarsTakeSeveralPaletteColours) {
  const uint32_t bars[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
  tk::Bitmap32 page = Filled(600, 300, 0xFFFFFF);
  for (int i = 0; i < 6; ++i) gdi::FillRect(page, i * 100, 0, 100, 300, bars[i]);
  Give(page);
  ASSERT_TRUE(Convert("1"));
  std::set<std::string> switches;
  // The search starts after the first "\fs" because the header can set a colour before it, as in
  // "\cf1\f0\fs20", and that is no switch between cells. The set keeps different switches, each
  // cut off at the space that ends it.
  for (size_t at = rtf.find("\\cf", rtf.find("\\fs")); at != std::string::npos; at = rtf.find("\\cf", at + 1))
    switches.insert(rtf.substr(at, rtf.find(' ', at) - at));
  EXPECT_GE(switches.size(), 3u) << rtf;
}

TEST_F(BuiltLibraryTest, GreenOnBlackDrawsOnlyGreen) {
  Give(TextPage());
  ASSERT_TRUE(Convert("2", 10));
  const std::vector<uint32_t> drawn = Page().Picture()->Pixels();
  bool anyGreen = false;
  for (const uint32_t pixel : drawn) {
    // The mask covers red and blue, neither of which may have a bit set; green may have any
    // strength.
    ASSERT_EQ(pixel & 0xFF00FF, 0u) << std::hex << pixel;
    anyGreen = anyGreen || pixel != 0;
  }
  EXPECT_TRUE(anyGreen);
  // RTF counts font sizes in half points, so 10 points are written as \fs20. The colour table
  // holds black alone: the green is in the drawn page, not in the RTF.
  EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20\r\n"),
            std::string::npos);
}

TEST_F(BuiltLibraryTest, AConversionAskedForWhileOneRunsIsRefused) {
  tk::PictureBox& other = tk::FormOf<frmResources>().PictureExtraerMejora;
  other.SetPicture(tk::MakePicture(Filled(200, 200, 0x000000)));
  const tk::PictureRef otherPage = other.Picture();
  std::optional<bool> nested;
  std::string nestedRtf = "x", nestedText = "x";
  // Queued now and run when the conversion below lets events run, so the second call arrives while
  // the first is at work. It has its own page and strings, which show what a refusal does: the
  // page stays and the text is emptied. `nested` stays without a value if the call was not made at
  // all.
  tk::PostDeferred([&] {
    nested = modConvertToASCII::ConvertPictureToASCII(false, false, 6, other, other, Sampling(), nestedRtf, nestedText);
  });
  Give(TextPage());
  EXPECT_TRUE(Convert("0"));
  ASSERT_TRUE(nested.has_value()) << "the conversion lets events run";
  EXPECT_FALSE(*nested);
  EXPECT_EQ(other.Picture(), otherPage);
  EXPECT_EQ(nestedText, "");
  EXPECT_NE(text, "");
}

}  // namespace
