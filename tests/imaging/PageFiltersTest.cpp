// The page filters: the settings turned into the library's arguments, and the filters run on a
// page box through the built filter library, a stand-in that only crops, or no library at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

using modVisualFunctions::ApplyImageFilters;
using modVisualFunctions::CropArgumentsFor;
using modVisualFunctions::FilterArguments;
using modVisualFunctions::FilterArgumentsOf;
using modVisualFunctions::FilterSettings;

// --- The settings' tables ---

TEST(PageFilterArguments, LevelsAndContrastFollowTheirTables) {
  struct Case {
    const char* value;
    double fraction, maxGain, strength;
  };
  // Every row is used twice: as the levels setting it must give the fraction and the gain, as the
  // contrast setting the strength. So "2" gives 0.11 and 1.45 as levels, but 1.35 as contrast.
  const Case cases[] = {
      {"0", 0, 1.0, 1.0},    {"1", 0.06, 1.2, 1.15}, {"2", 0.11, 1.45, 1.35},
      {"3", 0.16, 1.8, 1.9}, {"9", 0, 1.0, 1.0},  // outside the table: the neutral row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FilterSettings levels;
    levels.levels = c.value;
    const FilterArguments a = FilterArgumentsOf(levels);
    EXPECT_EQ(a.levelsFraction, c.fraction);
    EXPECT_EQ(a.maxGain, c.maxGain);
    // Levels leave the contrast strength at 1.0, so one setting does not leak into the other's
    // argument.
    EXPECT_EQ(a.strength, 1.0);
    FilterSettings contrast;
    contrast.contrast = c.value;
    EXPECT_EQ(FilterArgumentsOf(contrast).strength, c.strength);
    // "0" is the neutral entry and "9" falls back to the neutral row, so neither may report a
    // changed tone. A reported change would send an untouched page through the library.
    const bool changed = std::string(c.value) != "0" && std::string(c.value) != "9";
    EXPECT_EQ(a.toneChanged, changed);
    EXPECT_EQ(FilterArgumentsOf(contrast).toneChanged, changed);
    EXPECT_EQ(a.neutral, !changed);
  }
}

// The setting is matched as text and not as a number: "05" does not mean "5" but takes the
// fallback row 0, 1, 1.0, and so does the empty text. The value "5" has no row here because it
// stands for no smoothing, as the filter tests further down use it.
TEST(PageFilterArguments, SmoothingFollowsItsTableAndAnyOtherTextSharpensLightly) {
  struct Case {
    const char* value;
    int32_t mode, radius;
    double weight;
  };
  const Case cases[] = {
      {"0", 0, 3, 1.35}, {"1", 0, 2, 1.4},  {"2", 0, 1, 1.25}, {"3", 0, 1, 1.7}, {"4", 0, 1, 2.5},
      {"6", 1, 1, 11.0}, {"7", 1, 1, 4.0},  {"8", 1, 1, 1.0},  {"9", 1, 2, 1.3}, {"10", 1, 3, 1.3},
      {"x", 0, 1, 1.0},  {"05", 0, 1, 1.0}, {"", 0, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FilterSettings s;
    s.smoothing = c.value;
    const FilterArguments a = FilterArgumentsOf(s);
    EXPECT_TRUE(a.smoothing);
    EXPECT_EQ(a.smooth.mode, c.mode);
    EXPECT_EQ(a.smooth.radius, c.radius);
    EXPECT_EQ(a.smooth.weight, c.weight);
    // Smoothing makes the settings non-neutral without counting as a change of tone. The two flags
    // are separate because the tone decides which library routine runs.
    EXPECT_FALSE(a.toneChanged);
    EXPECT_FALSE(a.neutral);
  }
  // Default settings ask for nothing. The tests above and below change one field of such an object
  // and can therefore blame the result on that field.
  const FilterArguments none = FilterArgumentsOf(FilterSettings{});
  EXPECT_FALSE(none.smoothing);
  EXPECT_TRUE(none.neutral);
}

// Brightness moves 10 for every step away from 5, so 0 gives -50 and 10 gives 50. Saturation has
// two slopes: 0.2 a step below 5, down to -1.0 at 0, and 0.25 a step above it, up to 1.25 at 10.
TEST(PageFilterArguments, BrightnessAndSaturationScaleAroundFive) {
  for (int v = 0; v <= 10; ++v) {
    SCOPED_TRACE(v);
    FilterSettings brightness;
    brightness.brightness = std::to_string(v);
    const FilterArguments b = FilterArgumentsOf(brightness);
    EXPECT_EQ(b.brightness, (v - 5) * 10);
    EXPECT_EQ(b.toneChanged, v != 5);
    FilterSettings saturation;
    saturation.saturation = std::to_string(v);
    const FilterArguments s = FilterArgumentsOf(saturation);
    // The product can differ from the expected value in the last binary digits, since 0.2 has no
    // exact binary form. The comparison therefore allows a few units of rounding, unlike the exact
    // ones on whole numbers.
    EXPECT_DOUBLE_EQ(s.saturation, v <= 5 ? (v - 5) * 0.2 : (v - 5) * 0.25);
    // Saturation alone is no change of tone, yet any value but 5 ends neutrality, so the page
    // still has to be filtered.
    EXPECT_FALSE(s.toneChanged);
    EXPECT_EQ(s.neutral, v == 5);
  }
  struct Case {
    const char* name;
    const char* value;
    double saturation;
    int32_t brightness;
  };
  // The same text goes into both settings, so one row checks both conversions. "6.5" must give 0
  // and 0: reading only its leading 6 would give 0.25 and 10.
  const Case cases[] = {
      {"0 gives grey", "0", -1.0, -50},
      {"10 gives the most colour", "10", 1.25, 50},
      {"not a whole number counts as neutral", "6.5", 0, 0},
      {"no number counts as neutral", "bright", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterSettings s;
    s.saturation = c.value;
    s.brightness = c.value;
    const FilterArguments a = FilterArgumentsOf(s);
    EXPECT_EQ(a.saturation, c.saturation);
    EXPECT_EQ(a.brightness, c.brightness);
  }
}

// A palette needs the library even when no other setting does. If it counted as neutral, the
// filters would be skipped and a page in grey mode would stay coloured.
TEST(PageFilterArguments, ThePaletteAloneIsNotNeutral) {
  FilterSettings grey;
  grey.paletteMode = 1;
  EXPECT_FALSE(FilterArgumentsOf(grey).neutral);
  EXPECT_FALSE(FilterArgumentsOf(grey).toneChanged);
  EXPECT_EQ(FilterArgumentsOf(grey).paletteMode, 1);
}

// The divisor k is half the ratio of the long side to the short one, held between 1 and 10. For
// 3000 by 1000 it is 3 / 2 = 1.5; a square would give 0.5 and is raised to 1; 1000 by 30000 would
// give 15 and is cut to 10.
TEST(PageFilterArguments, LongPagesSearchNarrowerBands) {
  struct Case {
    const char* name;
    int32_t width, height;
    bool autoBackground;
    float k;
    int32_t marginKept;
  };
  const Case cases[] = {
      {"square, automatic background", 1000, 1000, true, 1.0f, 2},
      {"exactly twice as wide", 2000, 1000, false, 1.0f, 0},
      {"three times as wide", 3000, 1000, true, 1.5f, 2},
      {"a tall strip, capped", 1000, 30000, false, 10.0f, 0},
      {"2.1 times as tall", 1000, 2100, true, 1.05f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const modVisualFunctions::CropArguments a = CropArgumentsFor(c.width, c.height, c.autoBackground);
    EXPECT_EQ(a.k, c.k);
    // The expected fractions divide by the float k and not by a double literal. 1.05f widened to
    // double is not 1.05, so dividing by 1.05 would miss this exact comparison in the last digits.
    EXPECT_EQ(a.startFraction, 0.003 / c.k);
    EXPECT_EQ(a.stepFraction, 0.1 / c.k);
    EXPECT_EQ(a.shortSideFraction, 0.0025 / c.k);
    EXPECT_EQ(a.longSideFraction, 0.015 / c.k);
    EXPECT_EQ(a.marginKept, c.marginKept);
    // These four values do not depend on the page's shape or on the background setting, so they
    // are the same in every row.
    EXPECT_EQ(a.extraAttempts, 10);
    EXPECT_EQ(a.blocksNeeded, 4);
    EXPECT_EQ(a.threshold, 1500.0);
    EXPECT_EQ(a.referenceFactor, 3);
  }
  // Written-out figures check the division independently of the formula repeated in the loop: with
  // k = 1.5, 0.003 becomes 0.002, 0.1 becomes about 0.0667, 0.0025 about 0.00167 and 0.015 becomes
  // 0.01.
  const modVisualFunctions::CropArguments wide = CropArgumentsFor(3000, 1000, true);
  EXPECT_NEAR(wide.startFraction, 0.002, 1e-12);
  EXPECT_NEAR(wide.stepFraction, 0.0667, 1e-4);
  EXPECT_NEAR(wide.shortSideFraction, 0.00167, 1e-5);
  EXPECT_NEAR(wide.longSideFraction, 0.01, 1e-12);
}

TEST(PageFilterArguments, CroppingForComicsOnlyNeedsAnOpenComicArchive) {
  struct Case {
    const char* name;
    const char* setting;
    modMainStart::OpenModes openMode;
    const char* container;
    bool wanted;
  };
  // Setting "2" asks for two things at once. The zip row has the right open mode but not a comic's
  // extension, and the PDF row has a comic's extension but the wrong mode, so each condition is
  // seen to refuse on its own. The extension's case does not matter, as book.CBZ shows.
  const Case cases[] = {
      {"always, a folder open", "1", modMainStart::OpenModes::Images, "/pictures", true},
      {"comics only, a folder open", "2", modMainStart::OpenModes::Images, "/pictures", false},
      {"comics only, book.CBZ open", "2", modMainStart::OpenModes::Archive, "/comics/book.CBZ", true},
      {"comics only, a cb7 open", "2", modMainStart::OpenModes::Archive, "/comics/book.cb7", true},
      {"comics only, a zip open", "2", modMainStart::OpenModes::Archive, "/comics/book.zip", false},
      {"comics only, a PDF's pages", "2", modMainStart::OpenModes::Pdf, "/comics/book.cbr", false},
      {"off", "0", modMainStart::OpenModes::Archive, "/comics/book.cbr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modVisualFunctions::MarginCropWanted(c.setting, c.openMode, c.container), c.wanted);
  }
}

// --- The filters on a page box ---

// The colour filter's menu item and button, as the main window keeps them.
class FilterItems : public core::CoreHooks {
 public:
  void SetNormColorChecked(bool checked) override { normColor = checked; }
  void ShowFilterButtonActive(bool active) override { buttonActive = active; }
  bool normColor = false;
  // Starts as true so that a test can see the failure path turn the button off.
  bool buttonActive = true;
};

// The top byte is zero. Pixels are compared as whole 32-bit values, so the random colours below
// are masked to the same 24 bits.
constexpr uint32_t kWhite = 0xFFFFFF;

// A scanned page: white paper around a picture of random colours, `margin` pixels from every side.
tk::Bitmap32 ScannedPage(int width, int height, int margin, unsigned seed = 7) {
  tk::Bitmap32 page;
  page.Allocate(width, height, kWhite);
  // The standard fixes this generator's sequence, so the same seed and size give the same page in
  // every run. The random colours make a crop that is off by one pixel show up as a wrong value.
  std::minstd_rand random(seed);
  for (int y = margin; y < height - margin; ++y)
    for (int x = margin; x < width - margin; ++x) page.Row(y)[x] = random() & 0xFFFFFF;
  return page;
}

// Runs the filters on one picture box with real settings and a real library binding. A test
// changes the configuration slots and the checked item, puts a page into the box with Give, calls
// Filter, and then looks at the box, the slots and the recorded messages.
class PageFiltersTest : public testing::Test {
 protected:
  PageFiltersTest() {
    modMainStart::ResetCoreState();
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
    auto& config = modMainStart::AppConfig;
    // The neutral starting point: 86 is the colour filter's switch, 87 levels, 88 contrast, 89
    // smoothing, 212 brightness, 216 saturation, 232 the automatic background and 290 the
    // cropping. With these values neither a filter nor a crop is wanted until a test asks for one.
    for (auto [slot, value] :
         {std::pair{86, "1"}, {87, "0"}, {88, "0"}, {89, "5"}, {212, "5"}, {216, "5"}, {232, "1"}, {290, "0"}})
      config.Slot(slot) = value;
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    modMainStart::FileList().SetTag("/pictures");
    // The target is element 1 of the control array and has to be loaded before Target() can return
    // it.
    tk::FormOf<frmResources>().pctCache.Load(1);
  }
  // The body runs before the members are destroyed, so the forms go while the host, the hooks and
  // the library are still in place.
  ~PageFiltersTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }

  tk::PictureBox& Target() { return tk::FormOf<frmResources>().pctCache[1]; }
  // The page becomes the target's picture at its own size.
  tk::PictureRef Give(const tk::Bitmap32& page) {
    tk::PictureBox& target = Target();
    target.SetPicture(tk::MakePicture(page));
    // The box measures 15 units to a pixel, so a page 400 pixels wide makes it 6000 wide. The crop
    // tests check the box's new size by the same factor.
    target.SetWidth(page.Width() * 15.0);
    target.SetHeight(page.Height() * 15.0);
    return target.Picture();
  }
  static std::vector<uint32_t> PixelsOf(const tk::PictureRef& picture) {
    // A box without a picture gives an empty list, so the comparison in the test fails cleanly
    // instead of reading through a null reference.
    return picture ? picture->Pixels() : std::vector<uint32_t>{};
  }
  // The crop decision rests on these three values together, so they are set in one place. A
  // setting of "2" means nothing without the mode and the container that go with it.
  void SetCropping(const char* setting, modMainStart::OpenModes openMode, const char* container) {
    modMainStart::AppConfig.Slot(290) = setting;
    modMainStart::OpenMode = openMode;
    modMainStart::FileList().SetTag(container);
  }
  // The filters as the loader runs them: the colour improvement as the window's item stands.
  modVisualFunctions::FilterResult Filter() { return ApplyImageFilters(Target(), items.normColor); }
  // Tells whether a slot was marked as changed. The failure tests use it to tell a setting that
  // was switched off from one that was left alone.
  bool Dirty(int slot) const { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, so the items and the library exist before the scoped objects that install them and
  // outlive them.
  pmtest::IsolatedEnvironment environment;
  // A complaint from the host becomes a test failure, so no test has to look for one itself.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  FilterItems items;
  core::ScopedCoreHooks useItems{items};
  platform::TintrelLibrary built{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
  platform::ScopedTintrel useBuilt{built};
};

// What the built library gives for the page through the same binding, called directly.
struct Direct {
  platform::TintrelLibrary& tintrel;
  std::vector<uint32_t> Run(const std::vector<uint32_t>& in, int width, int height,
                            const std::function<std::optional<int32_t>(platform::TintrelLibrary&, int32_t, int32_t,
                                                                       const int32_t*, int32_t*)>& call) {
    // The output has as many pixels as the input, so this helper suits only routines that keep the
    // page's size. The crop does not, and its test calls the library itself.
    std::vector<uint32_t> out(in.size());
    // The call succeeds only with a return value of 1; an empty optional or any other number fails
    // the test. The casts only view the unsigned pixels as signed ones of the same width, which
    // the language allows.
    EXPECT_EQ(call(tintrel, width, height, reinterpret_cast<const int32_t*>(in.data()),
                   reinterpret_cast<int32_t*>(out.data())),
              1);
    return out;
  }
};

// Two separate reasons to do nothing: first the filter is on but has nothing to change, then a
// change is set but the filter is off. In both cases the box must keep the very picture it was
// given.
TEST_F(PageFiltersTest, NeutralSettingsWithoutCroppingLeaveThePageUntouched) {
  items.normColor = true;
  const tk::PictureRef given = Give(ScannedPage(60, 80, 10));
  EXPECT_TRUE(Filter());
  EXPECT_EQ(Target().Picture(), given);
  items.normColor = false;
  modMainStart::AppConfig.Slot(87) = "3";  // wanted, but the filter is off
  EXPECT_TRUE(Filter());
  EXPECT_EQ(Target().Picture(), given);
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(PageFiltersTest, CroppingForComicsOnlyCropsOnlyInsideAComicArchive) {
  const tk::Bitmap32 page = ScannedPage(400, 600, 40);
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    const char* container;
    bool cropped;
  };
  const Case cases[] = {
      {"a folder of pictures", modMainStart::OpenModes::Images, "/pictures", false},
      {"book.CBZ", modMainStart::OpenModes::Archive, "/comics/book.CBZ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCropping("2", c.openMode, c.container);
    // The page is given anew for each case, because an earlier crop would have left a smaller
    // picture in the box.
    const tk::PictureRef given = Give(page);
    EXPECT_TRUE(Filter());
    ASSERT_NE(Target().Picture(), nullptr);
    EXPECT_EQ(Target().Picture()->Width() < page.Width(), c.cropped);
    EXPECT_EQ(Target().Picture() == given, !c.cropped);
  }
}

TEST_F(PageFiltersTest, TheAutomaticBackgroundKeepsTwoPixelsOfMargin) {
  const tk::Bitmap32 page = ScannedPage(400, 600, 40);
  SetCropping("1", modMainStart::OpenModes::Images, "/pictures");
  struct Case {
    const char* name;
    const char* autoBackground;
    int kept;
  };
  const Case cases[] = {{"automatic background", "1", 2}, {"plain background", "0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(232) = c.autoBackground;
    Give(page);
    EXPECT_TRUE(Filter());
    const tk::PictureRef shown = Target().Picture();
    ASSERT_NE(shown, nullptr);
    // The paper ends `kept` pixels in on the left and the top.
    for (int i = 0; i < c.kept; ++i) {
      EXPECT_EQ(shown->At(i, 50), kWhite);
      EXPECT_EQ(shown->At(50, i), kWhite);
    }
    // The crop starts at 40 - kept on both axes. With two pixels kept it starts at 38, so the
    // shown pixel (2, 50) is the page's (40, 88); with none kept, (0, 50) is (40, 90). The next
    // line checks the same with the axes exchanged.
    EXPECT_EQ(shown->At(c.kept, 50), page.At(40, 50 - c.kept + 40));
    EXPECT_EQ(shown->At(50, c.kept), page.At(50 - c.kept + 40, 40));
    EXPECT_EQ(Target().Width(), shown->Width() * 15.0);
    EXPECT_EQ(Target().Height(), shown->Height() * 15.0);
  }
}

TEST_F(PageFiltersTest, NeutralSettingsWithCroppingOnlyCrop) {
  items.normColor = true;
  SetCropping("1", modMainStart::OpenModes::Images, "/pictures");
  const tk::Bitmap32 page = ScannedPage(400, 600, 40);
  Give(page);
  // The library's own crop of the page with the same arguments.
  const modVisualFunctions::CropArguments a = CropArgumentsFor(400, 600, true);
  // The cropped size is known only after the call, so the buffer has room for the whole page and
  // is cut to width times height afterwards.
  std::vector<uint32_t> cropped(page.PixelCount());
  int32_t width = 0, height = 0;
  ASSERT_EQ(built.CropMarg(400, 600, reinterpret_cast<const int32_t*>(page.Data()), a.startFraction, a.stepFraction,
                           a.extraAttempts, a.blocksNeeded, a.marginKept, a.shortSideFraction, a.longSideFraction,
                           a.threshold, a.referenceFactor, &width, &height, reinterpret_cast<int32_t*>(cropped.data())),
            1);
  cropped.resize(static_cast<size_t>(width) * height);

  EXPECT_TRUE(Filter());
  const tk::PictureRef shown = Target().Picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width(), width);
  EXPECT_EQ(shown->Height(), height);
  EXPECT_EQ(shown->Pixels(), cropped);
  EXPECT_TRUE(Target().Image().SharesPixelsWith(*shown));
}

// Through the program's page loader, as the pipeline reaches the filters.
TEST_F(PageFiltersTest, GreyPaletteAloneIsTheLibrarysGreyScale) {
  items.normColor = true;
  modMainStart::PaletteMode = 1;
  const tk::Bitmap32 page = ScannedPage(60, 80, 10);
  Give(page);
  Direct direct{built};
  const std::vector<uint32_t> grey =
      direct.Run(page.Pixels(), 60, 80,
                 [](auto& t, int32_t w, int32_t h, auto in, auto out) { return t.GreyScale(w * h, in, out); });
  // The base class is used without overrides, so the call goes through the program's own hook
  // instead of straight to the filter function.
  imaging::ImagingHooks loader;
  EXPECT_TRUE(loader.ApplyImageFilters(Target(), items.normColor));
  EXPECT_EQ(PixelsOf(Target().Picture()), grey);
}

TEST_F(PageFiltersTest, SaturationZeroGivesAGreyPageInColourMode) {
  items.normColor = true;
  modMainStart::AppConfig.Slot(216) = "0";
  Give(ScannedPage(60, 80, 10));
  EXPECT_TRUE(Filter());
  const tk::PictureRef shown = Target().Picture();
  ASSERT_NE(shown, nullptr);
  // A pixel is grey when its three colour bytes are equal: 0x808080 adds nothing, 0x80807F adds
  // one. Counting gives a single failure with a number instead of a message for every pixel.
  int coloured = 0;
  for (uint32_t v : shown->Pixels()) coloured += ((v >> 16) & 0xFF) != (v & 0xFF) || ((v >> 8) & 0xFF) != (v & 0xFF);
  EXPECT_EQ(coloured, 0);
}

TEST_F(PageFiltersTest, TheFusedPathAndTheChainGiveTheLibrarysOwnResults) {
  const tk::Bitmap32 page = ScannedPage(90, 70, 12);
  const std::vector<uint32_t> in = page.Pixels();
  Direct direct{built};
  using Call =
      std::function<std::optional<int32_t>(platform::TintrelLibrary&, int32_t, int32_t, const int32_t*, int32_t*)>;
  struct Case {
    const char* name;
    FilterSettings settings;
    std::vector<Call> calls;
  };
  // The settings stand in the order levels, contrast, smoothing, brightness, saturation, palette.
  // A change of tone puts smoothing and saturation into the same library call: in the second row
  // "7" becomes 20, "8" becomes 0.75 and smoothing "0" becomes 0, 3, 1.35. Without a change of
  // tone the steps run one by one, and the third row fixes their order: blur, grey, saturation.
  const Case cases[] = {
      {"levels and contrast", {"2", "1", "5", "5", "5", 0}, {[](auto& t, int32_t w, int32_t h, auto i, auto o) {
         return t.NormalizeColorsBrightSaturation(1.15, 0, 0, 0.11, 0.11, 1.45, w * h, i, o);
       }}},
      {"levels, saturation, sharpen, then black and white",
       {"3", "0", "0", "7", "8", 2},
       {[](auto& t, int32_t w, int32_t h, auto i, auto o) {
          return t.NormalizeColorsBrightSaturationSmooth(0, 3, 1.35, w, h, 1.0, 20, 0.75, 0.16, 0.16, 1.8, w * h, i, o);
        },
        [](auto& t, int32_t w, int32_t h, auto i, auto o) { return t.BlackWhite(w * h, i, o); }}},
      {"blur, grey, then saturation",
       {"0", "0", "9", "5", "3", 1},
       {[](auto& t, int32_t w, int32_t h, auto i, auto o) { return t.Smooth(1, 2, 1.3, w, h, i, o); },
        [](auto& t, int32_t w, int32_t h, auto i, auto o) { return t.GreyScale(w * h, i, o); },
        [](auto& t, int32_t w, int32_t h, auto i, auto o) { return t.ChangeSaturation(w * h, i, -0.4, o); }}},
      {"saturation alone", {"0", "0", "5", "5", "10", 0}, {[](auto& t, int32_t w, int32_t h, auto i, auto o) {
         return t.ChangeSaturation(w * h, i, 1.25, o);
       }}},
  };
  items.normColor = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& config = modMainStart::AppConfig;
    config.Slot(87) = c.settings.levels;
    config.Slot(88) = c.settings.contrast;
    config.Slot(89) = c.settings.smoothing;
    config.Slot(212) = c.settings.brightness;
    config.Slot(216) = c.settings.saturation;
    modMainStart::PaletteMode = c.settings.paletteMode;
    std::vector<uint32_t> expected = in;
    // Each call works on the result of the one before it. The order matters because the steps do
    // not commute in general.
    for (const Call& call : c.calls) expected = direct.Run(expected, 90, 70, call);
    Give(page);
    EXPECT_TRUE(Filter());
    EXPECT_EQ(PixelsOf(Target().Picture()), expected);
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(PageFiltersTest, WithoutTheLibraryBothFeaturesAreSwitchedOffWithOneMessage) {
  // The folder is new and holds no library, so every routine is missing. The scoped object on the
  // next line puts this library in place of the fixture's one until the test ends.
  platform::TintrelLibrary missing("libtintrel-none.so", pmtest::FreshFolder("no-library"));
  platform::ScopedTintrel useMissing(missing);
  items.normColor = true;
  modMainStart::AppConfig.Slot(87) = "2";
  SetCropping("1", modMainStart::OpenModes::Images, "/pictures");
  const tk::PictureRef given = Give(ScannedPage(60, 80, 10));
  const double width = Target().Width(), height = Target().Height();

  // The answer has to be waiting before the filters run, because the message box appears inside
  // the call.
  host.AnswerMsgBox(tk::vbOK);
  const modVisualFunctions::FilterResult result = Filter();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.marginCropSwitchedOff);
  EXPECT_FALSE(items.normColor);
  EXPECT_FALSE(items.buttonActive);
  const auto& config = modMainStart::AppConfig;
  EXPECT_EQ(config.Slot(290), "0");
  EXPECT_EQ(config.Slot(86), "0");
  EXPECT_TRUE(Dirty(290));
  EXPECT_TRUE(Dirty(86));
  EXPECT_TRUE(config.ConfigChanged);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  // The message names the crop routine because cropping comes first. The missing filter routine
  // adds no second message, although levels were wanted too.
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Error Improve colours: libtintrel-none.so: tintrel_CropMarg not found");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_EQ(Target().Picture(), given);
  EXPECT_EQ(Target().Width(), width);
  EXPECT_EQ(Target().Height(), height);
}

TEST_F(PageFiltersTest, WithoutTheLibraryAndNoCropWantedOnlyTheFilterIsSwitchedOff) {
  platform::TintrelLibrary missing("libtintrel-none.so", pmtest::FreshFolder("no-library"));
  platform::ScopedTintrel useMissing(missing);
  items.normColor = true;
  modMainStart::PaletteMode = 1;
  // As the crop is not even tried here, the first missing routine is the grey scale, and that is
  // the name the message below must carry.
  SetCropping("2", modMainStart::OpenModes::Images, "/pictures");  // no crop wanted: cropping stays as it is
  const tk::PictureRef given = Give(ScannedPage(60, 80, 10));
  host.AnswerMsgBox(tk::vbOK);
  const modVisualFunctions::FilterResult result = Filter();
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.marginCropSwitchedOff);
  EXPECT_EQ(modMainStart::AppConfig.Slot(290), "2");
  EXPECT_FALSE(Dirty(290));
  EXPECT_EQ(modMainStart::AppConfig.Slot(86), "0");
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Error Improve colours: libtintrel-none.so: tintrel_GreyScale not found");
  EXPECT_EQ(Target().Picture(), given);

  // A job or a pair took the switch before the failure: its next page neither filters nor complains again.
  EXPECT_TRUE(ApplyImageFilters(Target(), true));
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(Target().Picture(), given);
}

TEST_F(PageFiltersTest, AFailureAfterTheCropShowsTheCroppedPage) {
  platform::TintrelLibrary cropOnly(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_CROP_ONLY_LIBRARY));
  platform::ScopedTintrel useCropOnly(cropOnly);
  struct Case {
    const char* name;
    const char* smoothing;
    uint8_t paletteMode;
    const char* message;
  };
  const Case cases[] = {
      {"a missing routine", "3", 0, "Error Improve colours: libtintrel.so: tintrel_Smooth not found"},
      {"a routine that did nothing", "5", 1, "Error Improve colours: tintrel_GreyScale of libtintrel.so failed"},
  };
  const tk::Bitmap32 page = ScannedPage(60, 80, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's failure cleared the item, so it is set again here; otherwise the second
    // case would not filter at all.
    items.normColor = true;
    modMainStart::AppConfig.Slot(86) = "1";  // ticked again, as the item's click stores it
    modMainStart::AppConfig.Slot(89) = c.smoothing;
    modMainStart::PaletteMode = c.paletteMode;
    SetCropping("1", modMainStart::OpenModes::Images, "/pictures");
    Give(page);
    host.AnswerMsgBox(tk::vbOK);
    // The host keeps the messages of the earlier cases as well, so only the growth of the list
    // tells what this case showed.
    const size_t messages = host.MsgBoxes().size();
    const modVisualFunctions::FilterResult result = Filter();
    EXPECT_FALSE(result.ok);
    const tk::PictureRef shown = Target().Picture();
    ASSERT_NE(shown, nullptr);
    // This library's crop takes one pixel off every side, so 60 by 80 becomes 58 by 78. The shown
    // corner (0, 0) is then the page's (1, 1), and (57, 77) is its (58, 78).
    EXPECT_EQ(shown->Width(), 58);
    EXPECT_EQ(shown->Height(), 78);
    EXPECT_EQ(shown->At(0, 0), page.At(1, 1));
    EXPECT_EQ(shown->At(57, 77), page.At(58, 78));
    // Cropping worked and stays on; the filter is off.
    EXPECT_FALSE(result.marginCropSwitchedOff);
    // The cropping setting survives because the crop itself succeeded; only the step that failed
    // is switched off.
    EXPECT_EQ(modMainStart::AppConfig.Slot(290), "1");
    EXPECT_FALSE(items.normColor);
    ASSERT_EQ(host.MsgBoxes().size(), messages + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
  }
}

}  // namespace
