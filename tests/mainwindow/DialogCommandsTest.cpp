// The main window's commands that open a dialog of another part: the frame each puts around its
// dialog (pointers, the pointer hider, the slideshow, the modal guard, the focus), printing's
// progress window, the window brought back after the wallpaper, the program's own entries of the
// dialogs, and the file associations.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/AssociationStore.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmMouseConfig.h"
#include "dialogs/frmNumAttempsKey.h"
#include "dialogs/frmRelatedPackages.h"
#include "dialogs/frmShortKeysCustom.h"
#include "exports/frmDesktop.h"
#include "mainwindow/MainWindowFixture.h"
#include "manager/frmFileInfoOutput.h"
#include "manager/frmStatistics.h"
#include "platform/Clock.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TestHost.h"
#include "printing/frmPrint.h"
#include "printing/frmProgressPrint.h"
#include "slideshow/frmAutoTime.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"

namespace {

// A window that takes the activation while a dialog is open, so the focus must be given back.
class Elsewhere : public tk::Form {
 public:
  Elsewhere() : Form("Elsewhere") {}
};

// The main window's state while a dialog is open.
struct Seen {
  int pagePointer = 0, windowPointer = 0;
  bool cursorHider = false, slideshowTimer = false, slideshowOn = false, dropsTaken = false;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
  *out << "page pointer " << s.pagePointer << ", window pointer " << s.windowPointer << ", pointer hider "
       << s.cursorHider << ", slideshow timer " << s.slideshowTimer << ", slideshow " << s.slideshowOn
       << ", drops taken " << s.dropsTaken;
}

// The shown main window with the resource window, the stand-in dialogs, a fake clock and the main
// window behind the modal guard's slideshow switch.
class DialogCommandsTest : public MainWindowTest {
 protected:
  DialogCommandsTest() : main(LoadMain()) {
    tk::Load(tk::FormOf<frmResources>());
    main.Show();
  }
  ~DialogCommandsTest() override { host.ExpectAllUsed(); }

  // The slideshow on or off, the page's pointer custom and the pointer hider running, as while
  // reading.
  void Reading(bool slideshow) {
    if (main.menuAutoShow.Checked() != slideshow) main.menuAutoShow_Click();
    main.ImageVisible.SetMousePointer(tk::vbCustom);
    main.SetMousePointer(tk::vbDefault);
    tk::FormOf<frmResources>().TimerCursorNull.SetEnabled(true);
  }

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  frmMain& main;
};

// The dialogs played through the test host: each notes its name and owner, and what the main
// window shows as its loading begins (the frame's doing, before the dialog's own); then another
// window takes the activation, the dialog does what it was told and closes. The comic's
// information is the program's own window; printing goes to a recording printer.
class DialogCommandsPlayed : public DialogCommandsTest {
 protected:
  // The next loading of window T notes what the main window shows.
  template <class T>
  void NoteLoading() {
    T& window = tk::FormOf<T>();
    const std::function<void()> load = window.Load.Handler();
    window.Load = [this, &window, load] {
      window.Load = load;
      seen.push_back(Now());
      if (load) load();
    };
  }
  // The next showing of dialog T, which runs `act` before it closes.
  template <class T>
  void Play(std::function<void()> act = {}) {
    NoteLoading<T>();
    host.OnModal<T>([this, act](T& shown) {
      log.push_back(shown.Name() + " over " + (shown.Owner() != nullptr ? shown.Owner()->Name() : "nothing"));
      tk::FormOf<Elsewhere>().Show();
      if (act) act();
      if (shown.IsLoaded()) tk::Unload(shown);
    });
  }
  // Applying a wallpaper hides and minimises the main window.
  void PlayWallpaper() {
    Play<frmDesktop>([this] {
      main.SetVisible(false);
      main.SetWindowState(tk::vbMinimized);
    });
  }
  // The print dialog stores a job of pages 1 to 2 when `stored`; the progress window then runs it
  // as it is first activated, and closes.
  void PlayPrinting(bool stored) {
    Play<frmPrint>([stored] {
      if (stored)
        modProcessProgress::SetPrintJob(tk::FormOf<frmResources>().CustomFileSource, 1, 2, 1, 1, 0, 100, 0, 0, 0);
    });
    if (stored) NoteLoading<frmProgressPrint>();
  }

  Seen Now() {
    frmResources& resources = tk::FormOf<frmResources>();
    return {main.ImageVisible.MousePointer(),  main.MousePointer(),         resources.TimerCursorNull.Enabled(),
            resources.TimerAutoShow.Enabled(), main.menuAutoShow.Checked(), main.OLEDropMode() == 0};
  }
  std::string TakeLog() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    log.clear();
    return joined;
  }

  // A print job that runs is logged with its pages instead of printed.
  class LoggedJobs : public modProcessProgress::JobRunners {
   public:
    explicit LoggedJobs(std::vector<std::string>& log) : log_(log) {}
    void PrintPages(tk::ListBox&, int16_t& first, int16_t& last, int16_t&, int16_t&, int16_t&, int16_t&, int16_t,
                    int16_t, int16_t) override {
      log_.push_back("print " + std::to_string(first) + "-" + std::to_string(last));
    }

   private:
    std::vector<std::string>& log_;
  };

  std::vector<std::string> log;
  std::vector<Seen> seen;
  LoggedJobs jobs{log};
  modProcessProgress::ScopedJobRunners jobsInstalled{jobs};
  app::MainWindowCoreHooks windows;
  core::ScopedCoreHooks windowsInstalled{windows};
  platform::printing::RecordingPrinter printer;
  platform::printing::ScopedPrinter printerInstalled{printer};
};

// Each item's dialog, owned by the main window, with what the window shows while it is open and
// afterwards; with a slideshow running and without one.
TEST_F(DialogCommandsPlayed, EachItemShowsItsDialogInsideItsFrame) {
  struct Case {
    const char* name;
    tk::Menu frmMain::*item;
    std::function<void()> play;
    const char* dialog;
    int pagePointer = tk::vbArrow, windowPointer = tk::vbDefault;
    bool guard = false, slideshowSwitchedOff = false;
    int pagePointerAfter = tk::vbArrow;
  };
  const Case cases[] = {
      {"comic information", &frmMain::menuFileInfo, [this] { Play<frmFileInfoOutput>(); }, "frmFileInfoOutput"},
      {"wallpaper: the guard, the page's own pointer back", &frmMain::menuSetDesktop, [this] { PlayWallpaper(); },
       "frmDesktop", tk::vbArrow, tk::vbDefault, true, false, tk::vbCustom},
      {"arrow keys", &frmMain::MenuTeclasAttemps, [this] { Play<frmNumAttempsKey>(); }, "frmNumAttempsKey"},
      {"related programs", &frmMain::menuRelatedPackages, [this] { Play<frmRelatedPackages>(); }, "frmRelatedPackages"},
      {"statistics", &frmMain::menuStatistics, [this] { Play<frmStatistics>(); }, "frmStatistics"},
      {"mouse actions", &frmMain::MenuMouseConfig, [this] { Play<frmMouseConfig>(); }, "frmMouseConfig"},
      {"print: the guard switches the slideshow off", &frmMain::menuImprimir, [this] { PlayPrinting(false); },
       "frmPrint", tk::vbArrow, tk::vbDefault, true, true},
      {"slideshow interval", &frmMain::menuSelecIntervaloAutoShow, [this] { Play<frmAutoTime>(); }, "frmAutoTime"},
      {"shortcuts: the hourglass on the page and the window", &frmMain::MenuTeclasRapidas,
       [this] { Play<frmShortKeysCustom>(); }, "frmShortKeysCustom", tk::vbHourglass, tk::vbHourglass},
      {"about", &frmMain::MenuAcerca, [this] { Play<frmAbout>(); }, "frmAbout"},
  };
  frmResources& resources = tk::FormOf<frmResources>();
  for (const Case& c : cases) {
    for (const bool slideshow : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (slideshow ? ", slideshow running" : ", no slideshow"));
      Reading(slideshow);
      seen.clear();
      c.play();
      (main.*c.item).Click();
      EXPECT_EQ(TakeLog(), std::string(c.dialog) + " over frmMain");
      ASSERT_EQ(seen.size(), 1u);
      const Seen expected{c.pagePointer, c.windowPointer, false, false, slideshow && !c.slideshowSwitchedOff, c.guard};
      EXPECT_EQ(seen[0], expected);
      EXPECT_EQ(resources.TimerAutoShow.Enabled(), slideshow);
      EXPECT_EQ(main.menuAutoShow.Checked(), slideshow);
      EXPECT_EQ(main.ImageVisible.MousePointer(), c.pagePointerAfter);
      EXPECT_EQ(main.MousePointer(), tk::vbDefault);
      // The pointer hider starts again with the next mouse move or page, not here.
      EXPECT_FALSE(resources.TimerCursorNull.Enabled());
      EXPECT_EQ(main.OLEDropMode(), 1);
      EXPECT_EQ(tk::ActiveForm(), &main);
      EXPECT_TRUE(main.Visible());
    }
  }
}

TEST_F(DialogCommandsPlayed, InAWorkerTheFocusStaysWhereTheDialogLeftIt) {
  modMainStart::WorkerMode = true;
  Play<frmStatistics>();
  main.menuStatistics_Click();
  PlayPrinting(false);
  main.menuImprimir_Click();
  EXPECT_EQ(tk::ActiveForm(), &tk::FormOf<Elsewhere>());
  EXPECT_EQ(TakeLog(), "frmStatistics over frmMain, frmPrint over frmMain");
}

// The progress window comes once after a stored job, never after a cancelled dialog, also when an
// earlier job never ran; the slideshow is off under both windows and on again afterwards.
TEST_F(DialogCommandsPlayed, PrintingShowsTheProgressWindowOnlyForAStoredJob) {
  struct Case {
    const char* name;
    bool leftOver, stored;
    const char* expected;
    size_t windows;
  };
  const Case cases[] = {
      {"cancelled", false, false, "frmPrint over frmMain", 1},
      {"a job stored: the progress window runs it", false, true, "frmPrint over frmMain, print 1-2", 2},
      {"cancelled after a job that never ran", true, false, "frmPrint over frmMain", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reading(true);
    seen.clear();
    modProcessProgress::PrintJobPending = c.leftOver;
    PlayPrinting(c.stored);
    main.menuImprimir_Click();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(seen.size(), c.windows);
    for (const Seen& under : seen) {
      EXPECT_FALSE(under.slideshowOn);
      EXPECT_FALSE(under.slideshowTimer);
    }
    EXPECT_TRUE(main.menuAutoShow.Checked());
    EXPECT_TRUE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
    EXPECT_FALSE(modProcessProgress::PrintJobPending);
  }
}

// Applying a wallpaper hides the main window; it comes back in the state it had.
TEST_F(DialogCommandsPlayed, TheWallpaperBringsTheWindowBackInItsState) {
  for (const int state : {tk::vbNormal, tk::vbMaximized}) {
    SCOPED_TRACE(state);
    main.SetWindowState(state);
    PlayWallpaper();
    main.menuSetDesktop_Click();
    EXPECT_EQ(TakeLog(), "frmDesktop over frmMain");
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(main.WindowState(), state);
    EXPECT_EQ(tk::ActiveForm(), &main);
  }
}

class CountingCoreHooks : public core::CoreHooks {
 public:
  int fileInfoShown = 0;
  void ShowFileInfoWindow() override { ++fileInfoShown; }
};

// With the program's own entries: the comic information goes the path opener's way, the
// statistics, the mouse, the interval and the shortcut dialogs are the real windows with the slideshow timer
// held, the rest show nothing until they exist, and no pointer is left as the hourglass: the
// shortcut dialog's loading has put the arrow and the default pointer back.
TEST_F(DialogCommandsTest, TheProgramsOwnEntriesShowTheDialogsThatExist) {
  CountingCoreHooks core;
  core::ScopedCoreHooks coreInstalled{core};
  platform::printing::RecordingPrinter printer;
  platform::printing::ScopedPrinter printerInstalled(printer);
  Reading(true);
  main.menuFileInfo_Click();
  EXPECT_EQ(core.fileInfoShown, 1);

  std::vector<std::string> heldUnder;
  const auto noteHeld = [&heldUnder](tk::Form& dialog) {
    if (!tk::FormOf<frmResources>().TimerAutoShow.Enabled()) heldUnder.push_back(dialog.Name());
  };
  host.OnModal<frmDesktop>([&noteHeld](frmDesktop& dialog) {
    noteHeld(dialog);
    dialog.cmdCancelar.SetValue(true);
  });
  host.OnModal<frmStatistics>([&noteHeld](frmStatistics& dialog) {
    noteHeld(dialog);
    tk::Unload(dialog);
  });
  host.OnModal<frmPrint>([&noteHeld](frmPrint& dialog) {
    noteHeld(dialog);
    dialog.cmdCancelar.SetValue(true);
  });
  host.OnModal<frmAutoTime>([&noteHeld](frmAutoTime& dialog) {
    noteHeld(dialog);
    dialog.cmdCancelar.Click();
  });
  host.OnModal<frmShortKeysCustom>([this, &noteHeld](frmShortKeysCustom& dialog) {
    noteHeld(dialog);
    EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbArrow);
    EXPECT_EQ(main.MousePointer(), tk::vbDefault);
    dialog.cmdCancelar.SetValue(true);
  });
  host.OnModal<frmRelatedPackages>([&noteHeld](frmRelatedPackages& dialog) {
    noteHeld(dialog);
    dialog.cmdAceptar.SetValue(true);
  });
  host.OnModal<frmAbout>([&noteHeld](frmAbout& dialog) {
    noteHeld(dialog);
    tk::Unload(dialog);
  });
  host.OnModal<frmMouseConfig>([&noteHeld](frmMouseConfig& dialog) {
    noteHeld(dialog);
    dialog.cmdCancelar.Click();
  });
  host.OnModal<frmNumAttempsKey>([&noteHeld](frmNumAttempsKey& dialog) {
    noteHeld(dialog);
    dialog.cmdCancelar.Click();
  });
  for (tk::Menu* item : {&main.menuSetDesktop, &main.MenuTeclasAttemps, &main.menuRelatedPackages, &main.menuStatistics,
                         &main.MenuMouseConfig, &main.menuImprimir, &main.menuSelecIntervaloAutoShow,
                         &main.MenuTeclasRapidas, &main.MenuAcerca}) {
    SCOPED_TRACE(item->Name());
    main.ImageVisible.SetMousePointer(tk::vbCustom);
    item->Click();
    EXPECT_EQ(main.ImageVisible.MousePointer(), item == &main.menuSetDesktop ? tk::vbCustom : tk::vbArrow);
    EXPECT_EQ(main.MousePointer(), tk::vbDefault);
    EXPECT_TRUE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
  }
  const std::vector<std::string> shown{"frmDesktop",    "frmNumAttempsKey",   "frmRelatedPackages",
                                       "frmStatistics", "frmMouseConfig",     "frmPrint",
                                       "frmAutoTime",   "frmShortKeysCustom", "frmAbout"};
  EXPECT_EQ(host.ModalsShown(), shown);
  EXPECT_EQ(heldUnder, shown);
}

// Every registration as the store was asked for it.
class RecordingAssociationStore : public core::AssociationStore {
 public:
  std::vector<std::string> calls;
  void RegisterFileExtension(const std::string& extension, const std::string& programFolder,
                             const std::string& programName, const std::string& progId, const std::string& description,
                             const core::IconDrawer& icon) override {
    const tk::PictureRef drawn = icon ? icon(32) : nullptr;
    const bool programIcon = drawn && drawn->Pixels() == LookPictures::DrawProgramIcon(32)->Pixels();
    calls.push_back(extension + " " + programFolder + " " + programName + " " + progId + " " + description +
                    (programIcon ? " with the program's icon" : ""));
  }
};

TEST_F(DialogCommandsTest, TheAssociationCommandsRegisterTheirKindsForTheRunningProgram) {
  RecordingAssociationStore store;
  core::ScopedAssociationStore storeInstalled{store};
  const std::string folder = tk::App::Path(), name = tk::App::EXEName();
  const auto calls = [&](std::vector<std::string> extensions) {
    for (std::string& extension : extensions)
      extension += " " + folder + " " + name + " Pelmorad_2_820 Pelmorad with the program's icon";
    return extensions;
  };
  const std::vector<std::string> comics = calls({"cbr", "cbz", "cb7", "cbt"});
  const std::vector<std::string> images = calls({"jpeg", "jpe", "jpg", "bmp", "png", "webp", "tif", "jfif"});
  std::vector<std::string> both = images;
  both.insert(both.end(), comics.begin(), comics.end());
  struct Case {
    const char* name;
    std::function<void()> command;
    std::vector<std::string> registered;
    bool comicsMarked;
  };
  const Case cases[] = {
      {"comics, from the menu", [this] { main.menuAsociarcb.Click(); }, comics, true},
      {"images, from the menu", [this] { main.menuAsociarImagenes.Click(); }, images, false},
      {"all, images first", [this] { main.AssociateAllFiles(); }, both, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.calls.clear();
    SetSlot(297, "0");
    ClearDirty();
    c.command();
    EXPECT_EQ(store.calls, c.registered);
    EXPECT_EQ(Slot(297), c.comicsMarked ? "1" : "0");
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[297], c.comicsMarked);
    EXPECT_EQ(modMainStart::AppConfig.ConfigChanged, c.comicsMarked);
  }
}

}  // namespace
