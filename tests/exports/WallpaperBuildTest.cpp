// The wallpaper build over pictures on screen, through a stand-in filter library that records
// its calls: the size on the screen, the turn, the filters asked for, and the plain picture kept
// when the library fails. The trigger table and the files' places are plain rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "containers/modUnZIP.h"
#include "core/modMainStartState.h"
#include "exports/WallpaperRules.h"
#include "exports/WallpaperTintrel.h"
#include "exports/modSetDesktop.h"
#include "imaging/ImagingHooks.h"
#include "libs/tintrel/tintrel.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/gdi/Pictures.h"
#include "platform/libraries/SharedLibrary.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

class WallpaperBuildTest : public MainWindowTest {
 protected:
  // Members initialise in the order they are declared, so the library behind the record is open
  // before its symbol is looked up and called. LoadMain comes before the form is fetched, and
  // Forget comes last because it writes through the record pointer.
  WallpaperBuildTest()
      : standIn(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_WALLPAPER_LIBRARY)),
        useStandIn(standIn),
        same(pmtest::FolderOf(TINTREL_WALLPAPER_LIBRARY) + "/" + platform::TintrelLibrary::kFileName),
        record(reinterpret_cast<WallpaperRecord* (*)()>(same.Symbol("wallpapertintrel_Record"))()) {
    LoadMain();
    resources = &tk::FormOf<frmResources>();
    Forget();
  }

  // One page of this size on screen.
  void Show(int width, int height) {
    tk::PictureBox& page = resources->PictureImprimir[0];
    // One flat colour, so a reduced picture still has 0x336699 at any pixel and a test can tell
    // whether a filter touched it.
    page.SetPicture(tk::MakePicture(tk::Bitmap32(width, height, std::vector<uint32_t>(width * height, 0x336699))));
    // Holds a pointer to the form's own picture box, so the page stays owned by the form. The null
    // second entry means a single page is shown.
    viewer::ShownPictures = {&page, nullptr};
    modMainStart::CurrentPage = {1, -1};
  }
  void UseScreen(int width, int height) {
    // The service is handed over by address, so the screen is kept in a member and not in a local
    // that would end with this call.
    screen = tk::FixedScreen({{0, 0, width, height, true}});
    tk::SetScreenService(&screen);
  }
  // Builds from the page on screen; the wallpaper's size.
  exports::WallpaperSize Build(const std::string& orientation, const std::string& smoothing = "",
                               const std::string& brightness = "", const std::string& palette = "",
                               const std::string& colour = "") {
    // A non-fatal check: on failure the helper still returns a size, and the caller's own
    // comparison runs too. Without a picture that size is the empty one.
    EXPECT_TRUE(modSetDesktop::BuildDesktopPicture(orientation, smoothing, brightness, palette, colour, "0"));
    const tk::PictureRef& picture = resources->PictureDesktop[2].Picture();
    if (!picture) return {};
    return {picture->Width(), picture->Height()};
  }
  std::vector<WallpaperCall> Calls() const {
    // The call counter can pass the end of the fixed array, so the copy is cut at the array's
    // length. The explicit int32_t is needed because std::size gives an unsigned type of another
    // width.
    return {record->call, record->call + std::min<int32_t>(record->calls, std::size(record->call))};
  }
  void Forget() {
    // Old entries stay in the array, but Calls reads only as many as the counter says, so zeroing
    // it is enough.
    record->calls = 0;
    // A refusal left set would carry over into the next case.
    record->refuse = 0;
  }

  frmResources* resources = nullptr;
  // Keep this above the scope that uses it: members are destroyed in reverse order, so the scope
  // ends while the library object still exists.
  platform::TintrelLibrary standIn;
  platform::ScopedTintrel useStandIn;
  platform::SharedLibrary same;  // the same loaded library, for its record
  // Not owned: it points into the loaded library and is valid only while that stays loaded.
  WallpaperRecord* record;
};

// The picture's longer side is held to the screen's longer side, whichever way each lies.
// 3000x2000 shrinks by 1920/3000 = 0.64 to 1920x1280, and 1000x3840 by 0.5 to 500x1920, although
// that is higher than a 1080 screen.
TEST_F(WallpaperBuildTest, ThePictureComesDownToTheScreensLongerSideAndIsNeverEnlarged) {
  struct Case {
    const char* name;
    int width, height;
    exports::WallpaperSize wanted;
  } cases[] = {
      {"larger than the screen", 3000, 2000, {1920, 1280}},
      {"taller than the screen, wider than long", 1000, 3840, {500, 1920}},
      {"smaller", 800, 600, {800, 600}},
      {"as long as the screen", 1920, 1500, {1920, 1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    Show(c.width, c.height);
    EXPECT_EQ(Build("0"), c.wanted);
    EXPECT_TRUE(Calls().empty());  // nothing to turn or filter: no library call
  }
}

// Type 1 is the anticlockwise turn and type 2 the clockwise one. Orientation "1" turns only when
// page and screen lie different ways, and a square page never turns. No side exceeds 1920, so any
// change of size comes from the turn alone.
TEST_F(WallpaperBuildTest, TheTurnFollowsTheOrientationAndTheScreensShape) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight, width, height;
    const char* orientation;
    int type;  // 0: no call
  } cases[] = {
      {"automatic, tall page, wide screen", 1920, 1080, 1000, 1500, "1", 1},
      {"automatic, wide page, wide screen", 1920, 1080, 1500, 1000, "1", 0},
      {"automatic, wide page, tall screen", 1080, 1920, 1500, 1000, "1", 2},
      {"automatic, square page", 1920, 1080, 1000, 1000, "1", 0},
      {"automatic, square page, tall screen", 1080, 1920, 1000, 1000, "1", 0},
      {"clockwise", 1920, 1080, 1500, 1000, "2", 2},
      {"anticlockwise", 1920, 1080, 1500, 1000, "3", 1},
      {"none", 1920, 1080, 1000, 1500, "0", 0},
      {"unknown text", 1920, 1080, 1000, 1500, "4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    UseScreen(c.screenWidth, c.screenHeight);
    Show(c.width, c.height);
    const exports::WallpaperSize size = Build(c.orientation);
    const std::vector<WallpaperCall> calls = Calls();
    if (c.type == 0) {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(size, (exports::WallpaperSize{c.width, c.height}));
      // Without a call there is no first entry for the checks below to read.
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, kRotate);
    EXPECT_EQ(calls[0].guard, TINTREL_GUARD);
    EXPECT_EQ(calls[0].number, c.type);
    // The library receives the size before the turn; the finished wallpaper has the sides swapped,
    // so 1000x1500 becomes 1500x1000.
    EXPECT_EQ(calls[0].width, c.width);
    EXPECT_EQ(calls[0].height, c.height);
    EXPECT_EQ(size, (exports::WallpaperSize{c.height, c.width}));
  }
}

// Brightness is the setting divided by 20, so 10 gives 0.5 and -4 gives -0.2. Smoothing passes its
// number through along with the picture's width and height, which the other filters' records leave
// at 0. The order is palette, brightness, smoothing. A text that is out of range, zero or not a
// number causes no call at all.
TEST_F(WallpaperBuildTest, TheFiltersRunInTheirOrderOnlyWhenTheirTextsAskForThem) {
  // The count every filter is given: 800x600 fits the screen, so nothing is reduced first.
  constexpr int32_t kPixels = 800 * 600;
  struct Case {
    const char* name;
    const char *smoothing, *brightness, *palette, *colour;
    std::vector<WallpaperCall> calls;
  } cases[] = {
      {"brightness 20 is white", "", "20", "", "", {{kBrightness, TINTREL_GUARD, kPixels, 0, 1.0, 0, 0, 0}}},
      {"brightness -20 is black", "", "-20", "", "", {{kBrightness, TINTREL_GUARD, kPixels, 0, -1.0, 0, 0, 0}}},
      {"brightness 10 is halfway to white", "", "10", "", "", {{kBrightness, TINTREL_GUARD, kPixels, 0, 0.5, 0, 0, 0}}},
      {"brightness 0", "", "0", "", "", {}},
      {"smoothing 3", "3", "", "", "", {{kSmooth, TINTREL_GUARD, kPixels, 3, 1.0, 1, 800, 600}}},
      {"smoothing 11 is beyond the range", "11", "", "", "", {}},
      {"smoothing -1", "-1", "", "", "", {}},
      {"smoothing 0", "0", "", "", "", {}},
      {"grey", "", "", "3", "", {{kGreyScale, TINTREL_GUARD, kPixels, 0, 0, 0, 0, 0}}},
      {"black and white", "", "", "4", "", {{kBlackWhite, TINTREL_GUARD, kPixels, 0, 0, 0, 0, 0}}},
      // 0x00BBGGRR in the setting, 0x00RRGGBB for the library.
      {"dark colour", "", "", "1", "16711680", {{kBlackRGB, TINTREL_GUARD, kPixels, 0x0000FF, 0, 0, 0, 0}}},
      {"light colour", "", "", "2", "255", {{kWhiteRGB, TINTREL_GUARD, kPixels, 0xFF0000, 0, 0, 0, 0}}},
      {"dark colour that is no number", "", "", "1", "blue", {}},
      {"light colour that is no number", "", "", "2", "", {}},
      {"unknown palette", "", "", "5", "255", {}},
      {"all three in order",
       "6",
       "-4",
       "3",
       "",
       {{kGreyScale, TINTREL_GUARD, kPixels, 0, 0, 0, 0, 0},
        {kBrightness, TINTREL_GUARD, kPixels, 0, -0.2, 0, 0, 0},
        {kSmooth, TINTREL_GUARD, kPixels, 6, 1.0, 1, 800, 600}}},
  };
  // Shown once for all cases, since each build starts again from the page on screen and not from
  // the last wallpaper.
  Show(800, 600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    EXPECT_EQ(Build("0", c.smoothing, c.brightness, c.palette, c.colour), (exports::WallpaperSize{800, 600}));
    const std::vector<WallpaperCall> calls = Calls();
    // Fatal on purpose: with unequal lengths the loop below would index past the end of the
    // expected list.
    ASSERT_EQ(calls.size(), c.calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i].kind, c.calls[i].kind);
      EXPECT_EQ(calls[i].guard, c.calls[i].guard);
      EXPECT_EQ(calls[i].count, c.calls[i].count);
      EXPECT_EQ(calls[i].number, c.calls[i].number);
      EXPECT_DOUBLE_EQ(calls[i].x, c.calls[i].x);
      EXPECT_EQ(calls[i].mode, c.calls[i].mode);
      EXPECT_EQ(calls[i].width, c.calls[i].width);
      EXPECT_EQ(calls[i].height, c.calls[i].height);
    }
  }
}

// The picture brought down to the screen is still a wallpaper when a filter cannot run.
TEST_F(WallpaperBuildTest, AFailingOrMissingLibraryLeavesThePlainReducedPicture) {
  Show(3000, 2000);
  record->refuse = 1;
  // A wide page on a wide screen needs no turn, so the grey filter is the first call and the one
  // refused.
  EXPECT_EQ(Build("1", "3", "10", "3"), (exports::WallpaperSize{1920, 1280}));
  EXPECT_EQ(record->calls, 1);  // the grey refused: nothing after it
  EXPECT_EQ(resources->PictureDesktop[2].Picture()->At(0, 0), 0x336699u);

  platform::TintrelLibrary missing("libtintrel-missing.so", pmtest::FreshFolder("none"));
  platform::ScopedTintrel useMissing(missing);
  EXPECT_EQ(Build("2", "3", "10", "3"), (exports::WallpaperSize{1920, 1280}));
}

TEST_F(WallpaperBuildTest, NothingOnScreenBuildsNothing) {
  viewer::ShownPictures = {nullptr, nullptr};
  EXPECT_FALSE(modSetDesktop::BuildDesktopPicture("0", "", "", "", "", "1"));
  EXPECT_FALSE(resources->PictureDesktop[2].Picture());
}

// Mode "2" goes with opening and "1" with closing. When both flags are set, opening decides, so
// mode "1" then gives false. The comics-only choice lets archives and PDFs through and keeps out
// images and video; with nothing open the answer is no in either mode.
TEST(WallpaperRules, TheTriggerNeedsItsModeAndADocumentOfTheRightKind) {
  struct Case {
    bool opened, closing;
    const char* mode;
    bool onlyComics;
    modMainStart::OpenModes openMode;
    bool wanted;
  } cases[] = {
      {true, false, "2", false, modMainStart::OpenModes::Images, true},
      {true, false, "2", false, modMainStart::OpenModes::Archive, true},
      {true, false, "2", false, modMainStart::OpenModes::Nothing, false},
      {true, false, "2", true, modMainStart::OpenModes::Images, false},
      {true, false, "2", true, modMainStart::OpenModes::Archive, true},
      {true, false, "2", true, modMainStart::OpenModes::Pdf, true},
      {true, false, "2", true, modMainStart::OpenModes::Video, false},
      {true, false, "1", false, modMainStart::OpenModes::Archive, false},
      {true, false, "", false, modMainStart::OpenModes::Archive, false},
      {false, true, "1", false, modMainStart::OpenModes::Images, true},
      {false, true, "1", true, modMainStart::OpenModes::Images, false},
      {false, true, "1", true, modMainStart::OpenModes::Pdf, true},
      {false, true, "1", false, modMainStart::OpenModes::Nothing, false},
      {false, true, "2", false, modMainStart::OpenModes::Archive, false},
      {true, true, "1", false, modMainStart::OpenModes::Archive, false},
      {true, true, "2", false, modMainStart::OpenModes::Archive, true},
      {false, false, "2", false, modMainStart::OpenModes::Archive, false},
      {false, false, "1", false, modMainStart::OpenModes::Archive, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opened << c.closing << " mode " << c.mode << " only " << c.onlyComics
                                    << " open " << pmtest::ModeText(c.openMode));
    EXPECT_EQ(exports::AutoWallpaperWanted(c.opened, c.closing, c.mode, c.onlyComics, c.openMode), c.wanted);
  }
}

TEST(WallpaperRules, TheFilesLieBesideTheSettings) {
  modMainStart::AppConfig.ConfigFile.b_SetPath("/home/u/.config/pelmorad/pelmorad.cfg", false, false);
  std::string image, temporary;
  modSetDesktop::GetDesktopImagePaths(image, temporary);
  EXPECT_EQ(image, "/home/u/.config/pelmorad/pm_desktopimage.bmp");
  EXPECT_EQ(temporary, "/home/u/.config/pelmorad/pm_desktopimage_temp.bmp");
  // The settings are global, so the made-up path is cleared before other tests run. The checks
  // above are non-fatal, so this line is reached even when they fail.
  modMainStart::AppConfig.Reset();
}

}  // namespace

namespace {

// The sample comic's cover made a wallpaper with the built library, grey and smoothed with radius
// 3, kept as build/tests/exports/wallpaper-cover.bmp for a person to look at.
using WallpaperSampleTest = MainWindowTest;

// Here the picture comes from an archive and not from Show, so the work folder, open mode, archive
// kind, file list and its tag are all filled in by hand before the build.
TEST_F(WallpaperSampleTest, TheSamplesCoverInGreyAndSmoothedIsKeptToLookAt) {
  platform::TintrelLibrary built(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  platform::ScopedTintrel useBuilt(built);
  LoadMain();
  modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  frmResources& resources = tk::FormOf<frmResources>();
  std::string info, presentation;
  ASSERT_TRUE(modUnZIP::ListZipImages(PELMORAD_SAMPLE, resources.ListFilesToLoad, false, false, false, info,
                                      presentation, false, -1));
  modMainStart::FileList().SetTag(PELMORAD_SAMPLE);
  // Smoothing 3 and palette 3 (grey) are asked for; brightness "0" adds no filter.
  ASSERT_TRUE(modSetDesktop::BuildDesktopPicture("0", "3", "0", "3", "", "2"));
  const tk::PictureRef wallpaper = resources.PictureDesktop[2].Picture();
  ASSERT_TRUE(wallpaper);
  int coloured = 0;
  for (int y = 0; y < wallpaper->Height(); ++y) {
    for (int x = 0; x < wallpaper->Width(); ++x) {
      const uint32_t c = wallpaper->At(x, y);
      // Adds one for each pixel whose red or green differs from its blue: 0x336699 would count
      // once, 0x777777 not at all. A grey picture therefore totals 0.
      coloured += ((c >> 16) & 0xFF) != (c & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF);
    }
  }
  EXPECT_EQ(coloured, 0);
  const std::string kept = std::string(WALLPAPER_KEEP_FOLDER) + "/wallpaper-cover.bmp";
  ASSERT_TRUE(gdi::SavePicture(*wallpaper, kept));
  // Reading the file back shows that it was saved in a form that loads again; only the size is
  // compared, not the pixels.
  const tk::PictureRef read = gdi::LoadPicture(kept);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), wallpaper->Width());
  EXPECT_EQ(read->Height(), wallpaper->Height());
}

}  // namespace
