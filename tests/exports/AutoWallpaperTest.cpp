// The automatic wallpaper through the real opener, page engine and cover timer, on a stepping
// clock and the file-backed fake desktop: the cover 4 seconds after a document opens, the page on
// screen at closing, and nothing while the wallpaper dialog is open.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ResourceTimers.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "exports/modSetDesktop.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "platform/Clock.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Pictures.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

// The clock steps only when a test lets time pass; it is in place before any timer starts.
struct SteppingClock {
  platform::FakeClock clock{0};
  platform::ScopedClock useClock{clock};
};

class AutoWallpaperTest : public SteppingClock, public pagetest::MainWindowEngineTest {
 protected:
  AutoWallpaperTest() : folder(pmtest::FreshFolder("auto")), desktop(folder + "/desktop") {
    modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, false);
    ZipMessages::UseProgramServices();
    SetSlot(337, "1");
    SetSlot(343, "2");
    app::BindResourceTimers(tk::FormOf<frmResources>());  // as the program's start does
  }
  ~AutoWallpaperTest() override {
    // The teardown unloads every window in an order of its own: its closing of the main window
    // sets no wallpaper.
    SetSlot(343, "0");
    tk::DoEvents();
    ZipMessages::SetTextSource(nullptr);
    ZipMessages::SetErrorBox(nullptr);
  }

  // A comic of `pages` pages, page i being `width` x (10 + i) pixels.
  std::string Comic(const std::string& name, int pages, int width) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= pages; ++i) {
      const std::string page = "0" + std::to_string(i) + ".jpg";
      entries.emplace_back(page, pagetest::PageBytes(width, 10 + i, name + page));
    }
    return ZipArchive(folder + "/" + name, entries);
  }
  void Open(const std::string& path, int16_t page) {
    app::OpenPath(path, true, false, modMainStart::kLastPath, page, false);
  }
  // Lets time pass with events running, until `at` on the clock (the opener's own waits move it too).
  void PassUntil(int64_t at) {
    for (int64_t now = clock.Milliseconds(); now < at; now = clock.Milliseconds()) tk::WaitForEvents(at - now);
  }
  std::string Image() const { return folder + "/pm_desktopimage.bmp"; }
  // The size of the wallpaper file written.
  std::pair<int, int> ImageSize() const {
    const tk::PictureRef picture = gdi::LoadPicture(Image());
    return picture ? std::pair{picture->Width(), picture->Height()} : std::pair{0, 0};
  }

  std::string folder;
  platform::FileDesktop desktop;
  platform::ScopedDesktop useDesktop{desktop};
  pagetest::NoWorker noWorker;
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
};

TEST_F(AutoWallpaperTest, TheCoverIsSetFourSecondsAfterOpeningEvenWhenALaterPageShows) {
  const std::string comic = Comic("a.cbz", 3, 12);
  Open(comic, 3);
  ASSERT_EQ(modMainStart::CurrentPage[0], 3);
  PassUntil(3999);
  EXPECT_TRUE(desktop.sets.empty());
  PassUntil(4000);
  ASSERT_EQ(desktop.sets.size(), 1u);
  EXPECT_EQ(desktop.sets[0].style, "1");
  EXPECT_EQ(desktop.sets[0].path, Image());
  EXPECT_EQ(ImageSize(), (std::pair{12, 11}));  // page 1, not page 3 (12 x 13)
  PassUntil(14000);
  EXPECT_EQ(desktop.sets.size(), 1u);
}

TEST_F(AutoWallpaperTest, ASecondDocumentWithinTheFourSecondsTakesThePlaceOfTheFirst) {
  const std::string first = Comic("a.cbz", 2, 12), second = Comic("b.cbz", 2, 20);
  Open(first, 1);
  PassUntil(3000);
  Open(second, 1);
  PassUntil(6999);
  EXPECT_TRUE(desktop.sets.empty());
  PassUntil(7000);
  ASSERT_EQ(desktop.sets.size(), 1u);
  EXPECT_EQ(ImageSize(), (std::pair{20, 11}));
}

TEST_F(AutoWallpaperTest, NothingHappensWhileTheDialogIsOpenOrAnotherModeIsChosen) {
  const std::string first = Comic("a.cbz", 2, 12), second = Comic("b.cbz", 2, 20);
  modMainStart::WallpaperDialogOpen = true;
  Open(first, 1);
  PassUntil(8000);
  modMainStart::WallpaperDialogOpen = false;
  SetSlot(343, "1");
  Open(second, 1);
  PassUntil(16000);
  EXPECT_TRUE(desktop.sets.empty());
  EXPECT_FALSE(modMainStart::FileList().Tag().empty());
}

// At closing, the page on screen is set, and a refused wallpaper passes quietly.
TEST_F(AutoWallpaperTest, ClosingSetsThePageOnScreen) {
  SetSlot(343, "1");
  Open(Comic("a.cbz", 3, 12), 2);
  modSetDesktop::UpdateAutoWallpaper(false, true);
  ASSERT_EQ(desktop.sets.size(), 1u);
  EXPECT_EQ(ImageSize(), (std::pair{12, 12}));
  desktop.failure = "refused";
  modSetDesktop::UpdateAutoWallpaper(false, true);
  EXPECT_EQ(desktop.sets.size(), 2u);
  // A file that cannot be written is not set: the desktop would show what it held before.
  desktop.failure.clear();
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/missing/pelmorad.cfg", false, false);
  modSetDesktop::UpdateAutoWallpaper(false, true);
  EXPECT_EQ(desktop.sets.size(), 2u);
  // The window's own closing does the same.
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, false);
  watched.reset();
  tk::Unload(main);
  EXPECT_EQ(desktop.sets.size(), 3u);
}

}  // namespace
