// The main window's commands that open a dialog of another part: the frame each puts around its
// dialog (pointers, the pointer hider, the slideshow, the modal guard, the focus), printing's
// progress window, the window brought back after the wallpaper, the program's own entries of the
// dialogs, and the file associations.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "containers/modProcessProgress.h"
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
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/commands/DialogCommandHooks.h"
#include "manager/frmStatistics.h"
#include "platform/Clock.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TestHost.h"
#include "printing/frmPrint.h"
#include "slideshow/frmAutoTime.h"
#include "ui/frmResources.h"

namespace {

// A dialog of another part as a modal form of its own; the test host plays it.
class StandInDialog : public tk::Form {
 public:
  StandInDialog() : Form("StandInDialog") {}
};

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

// Every dialog a stand-in that logs its name and owner and notes what it sees. The wallpaper maker
// hides and minimises the main window as applying a wallpaper does; the shortcut dialog puts the
// pointers back as its loading does; the print dialog stores a job when told to, and the progress
// window runs it.
class FakeDialogWindows : public mainwindow::DialogCommandHooks {
 public:
  FakeDialogWindows(tk::TestHost& host, frmMain& main) : host_(host), main_(main) {}

  std::vector<std::string> log;
  std::vector<Seen> seen;
  bool storeJob = false;

  void ShowfrmFileInfoOutput(tk::Form& owner) override { Show("frmFileInfoOutput", owner); }
  void ShowfrmDesktop(tk::Form& owner) override {
    Show("frmDesktop", owner, [this] {
      main_.SetVisible(false);
      main_.SetWindowState(tk::vbMinimized);
    });
  }
  void ShowfrmNumAttempsKey(tk::Form& owner) override { Show("frmNumAttempsKey", owner); }
  void ShowfrmRelatedPackages(tk::Form& owner) override { Show("frmRelatedPackages", owner); }
  void ShowfrmStatistics(tk::Form& owner) override { Show("frmStatistics", owner); }
  void ShowfrmMouseConfig(tk::Form& owner) override { Show("frmMouseConfig", owner); }
  void ShowfrmPrint(tk::Form& owner) override {
    Show("frmPrint", owner, [this] {
      if (storeJob) modProcessProgress::PrintJobPending = true;
    });
  }
  void ShowfrmProgressPrint(tk::Form& owner) override {
    Show("frmProgressPrint", owner, [] { modProcessProgress::PrintJobPending = false; });
  }
  void ShowfrmAutoTime(tk::Form& owner) override { Show("frmAutoTime", owner); }
  void ShowfrmShortKeysCustom(tk::Form& owner) override {
    Show("frmShortKeysCustom", owner, [this] {
      main_.ImageVisible.SetMousePointer(tk::vbArrow);
      main_.SetMousePointer(tk::vbDefault);
    });
  }
  void ShowfrmAbout(tk::Form& owner) override { Show("frmAbout", owner); }

  std::string TakeLog() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    log.clear();
    return joined;
  }

 private:
  void Show(const std::string& name, tk::Form& owner, const std::function<void()>& act = {}) {
    host_.OnModal<StandInDialog>([this, name, act](StandInDialog& dialog) {
      log.push_back(name + " over " + (dialog.Owner() != nullptr ? dialog.Owner()->Name() : "nothing"));
      frmResources& resources = tk::FormOf<frmResources>();
      seen.push_back({main_.ImageVisible.MousePointer(), main_.MousePointer(), resources.TimerCursorNull.Enabled(),
                      resources.TimerAutoShow.Enabled(), main_.menuAutoShow.Checked(), main_.OLEDropMode() == 0});
      tk::FormOf<Elsewhere>().Show();
      if (act) act();
      tk::Unload(dialog);
    });
    tk::FormOf<StandInDialog>().Show(tk::vbModal, &owner);
  }

  tk::TestHost& host_;
  frmMain& main_;
};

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
  mainwindow::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  frmMain& main;
};

class DialogCommandsWithStandIns : public DialogCommandsTest {
 protected:
  FakeDialogWindows windows{host, main};
  mainwindow::ScopedDialogCommandHooks windowsInstalled{windows};
};

// Each item's dialog, owned by the main window, with what the window shows while it is open and
// afterwards; with a slideshow running and without one.
TEST_F(DialogCommandsWithStandIns, EachItemShowsItsDialogInsideItsFrame) {
  struct Case {
    const char* name;
    tk::Menu frmMain::*item;
    const char* dialog;
    int pagePointer = tk::vbArrow, windowPointer = tk::vbDefault;
    bool guard = false, slideshowSwitchedOff = false;
    int pagePointerAfter = tk::vbArrow;
  };
  const Case cases[] = {
      {"comic information", &frmMain::menuFileInfo, "frmFileInfoOutput"},
      {"wallpaper: the guard, the page's own pointer back", &frmMain::menuSetDesktop, "frmDesktop", tk::vbArrow,
       tk::vbDefault, true, false, tk::vbCustom},
      {"arrow keys", &frmMain::MenuTeclasAttemps, "frmNumAttempsKey"},
      {"related programs", &frmMain::menuRelatedPackages, "frmRelatedPackages"},
      {"statistics", &frmMain::menuStatistics, "frmStatistics"},
      {"mouse actions", &frmMain::MenuMouseConfig, "frmMouseConfig"},
      {"print: the guard switches the slideshow off", &frmMain::menuImprimir, "frmPrint", tk::vbArrow, tk::vbDefault,
       true, true},
      {"slideshow interval", &frmMain::menuSelecIntervaloAutoShow, "frmAutoTime"},
      {"shortcuts: the hourglass on the page and the window", &frmMain::MenuTeclasRapidas, "frmShortKeysCustom",
       tk::vbHourglass, tk::vbHourglass},
      {"about", &frmMain::MenuAcerca, "frmAbout"},
  };
  frmResources& resources = tk::FormOf<frmResources>();
  for (const Case& c : cases) {
    for (const bool slideshow : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (slideshow ? ", slideshow running" : ", no slideshow"));
      Reading(slideshow);
      windows.seen.clear();
      (main.*c.item).Click();
      EXPECT_EQ(windows.TakeLog(), std::string(c.dialog) + " over frmMain");
      ASSERT_EQ(windows.seen.size(), 1u);
      const Seen expected{c.pagePointer, c.windowPointer, false, false, slideshow && !c.slideshowSwitchedOff, c.guard};
      EXPECT_EQ(windows.seen[0], expected);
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

TEST_F(DialogCommandsWithStandIns, InAWorkerTheFocusStaysWhereTheDialogLeftIt) {
  modMainStart::WorkerMode = true;
  main.menuStatistics_Click();
  main.menuImprimir_Click();
  EXPECT_EQ(tk::ActiveForm(), &tk::FormOf<Elsewhere>());
  EXPECT_EQ(windows.TakeLog(), "frmStatistics over frmMain, frmPrint over frmMain");
}

// The progress window comes once after a stored job, never after a cancelled dialog, also when an
// earlier job never ran; the slideshow is off under both windows and on again afterwards.
TEST_F(DialogCommandsWithStandIns, PrintingShowsTheProgressWindowOnlyForAStoredJob) {
  struct Case {
    const char* name;
    bool leftOver, stored;
    const char* expected;
  };
  const Case cases[] = {
      {"cancelled", false, false, "frmPrint over frmMain"},
      {"a job stored", false, true, "frmPrint over frmMain, frmProgressPrint over frmMain"},
      {"cancelled after a job that never ran", true, false, "frmPrint over frmMain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reading(true);
    windows.seen.clear();
    modProcessProgress::PrintJobPending = c.leftOver;
    windows.storeJob = c.stored;
    main.menuImprimir_Click();
    EXPECT_EQ(windows.TakeLog(), c.expected);
    for (const Seen& seen : windows.seen) {
      EXPECT_FALSE(seen.slideshowOn);
      EXPECT_FALSE(seen.slideshowTimer);
    }
    EXPECT_TRUE(main.menuAutoShow.Checked());
    EXPECT_TRUE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
    EXPECT_FALSE(modProcessProgress::PrintJobPending);
  }
}

// Applying a wallpaper hides the main window; it comes back in the state it had.
TEST_F(DialogCommandsWithStandIns, TheWallpaperBringsTheWindowBackInItsState) {
  for (const int state : {tk::vbNormal, tk::vbMaximized}) {
    SCOPED_TRACE(state);
    main.SetWindowState(state);
    main.menuSetDesktop_Click();
    EXPECT_EQ(windows.TakeLog(), "frmDesktop over frmMain");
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
                             const std::string& iconFile) override {
    calls.push_back(extension + " " + programFolder + " " + programName + " " + progId + " " + description + " " +
                    iconFile);
  }
};

TEST_F(DialogCommandsTest, TheAssociationCommandsRegisterTheirKindsForTheRunningProgram) {
  RecordingAssociationStore store;
  core::ScopedAssociationStore storeInstalled{store};
  const std::string folder = tk::App::Path(), name = tk::App::EXEName();
  const auto calls = [&](std::vector<std::string> extensions) {
    for (std::string& extension : extensions)
      extension += " " + folder + " " + name + " Pelmorad_2_820 Pelmorad " + folder + "/" + name;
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
