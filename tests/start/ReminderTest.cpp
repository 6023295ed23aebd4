// The new-version reminder on the fake clock over the hidden main window, with the network, the
// opener and the user's answer standing in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modMainStartReminder.h"
#include "core/ProgramBuild.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "dialogs/frmInitialSettings.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/net/Network.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "start/LocalTimes.h"
#include "support/RecordingOpener.h"
#include "support/TestFolders.h"

namespace {

using modMainStart::BuildMonth;

// Noon on the 15th lies far from either end of the month, so no zone or daylight shift can move it
// into a neighbouring one.
std::chrono::system_clock::time_point MidMonth(BuildMonth month) {
  return pmtest::LocalTime(month.year, month.month, 15, 12);
}

platform::NetworkReachability Reach(bool online) {
  return online ? platform::NetworkReachability::Online : platform::NetworkReachability::Disconnected;
}

const std::string kDownloadPage = "https://" + std::string(modPUC::kMakerHost) + "/download.html";
// Spanish has a page of its own; the French case below expects the general one.
const std::string kSpanishDownloadPage = "https://" + std::string(modPUC::kMakerHost) + "/es/descargas.html";

// The hidden main window that the reminder's item shows in and that Yes unloads.
class ReminderTest : public MainWindowTest {
 protected:
  // The settings file has to exist on disk, because one of the cases below takes away its write
  // permission.
  ReminderTest() {
    config = pmtest::FreshFolder("settings") + "/pelmorad.cfg";
    pmtest::WriteFile(config, "");
    modMainStart::AppConfig.ConfigFile.b_SetPath(config, false, false);
    modMainStart::AppConfig.ConfigWritable = true;
  }
  // The language is shared state that the Yes test changes from case to case.
  ~ReminderTest() override { AppLanguage.SetLanguageSelected(0); }

  // The main window as the start leaves it: loaded, its download item hidden.
  frmMain& FreshMain() {
    // Hiding the item by hand means that finding it shown later is the reminder's doing and not
    // left over from an earlier case.
    frmMain& main = LoadMain();
    main.mnuNewVersion.SetVisible(false);
    main.mnuNewVersion.SetEnabled(false);
    return main;
  }
  // Both flags are needed; an item that is visible but disabled counts as not shown.
  static bool ItemShown(const frmMain& main) { return main.mnuNewVersion.Visible() && main.mnuNewVersion.Enabled(); }

  std::string config;
};

// The step before the reminder: a start that opens a path is never interrupted by a question.
TEST_F(ReminderTest, TheFirstRunSettingsShowOnlyAtAFirstStartWithoutAPath) {
  struct Case {
    const char* name;
    std::string counter;
    std::string path;
    bool worker = false;
    bool quitAfterStart = false;
    bool shown = false;
  };
  // Slot(10) holds the counter in encoded form. A plain "1" is therefore not taken for a first
  // start, as one of the cases shows.
  const std::string first = modPUC::EncodeString("1");
  // The dialog needs all conditions at once: the first start, no path, no worker and no quitting
  // after the start. Each later case breaks one of them.
  const Case cases[] = {
      {"first start without a path", first, "", false, false, true},
      {"first start with a path", first, "/books/Comic.cbz"},
      {"second start", modPUC::EncodeString("2"), ""},
      {"a counter stored plain", "1", ""},
      {"a worker", first, "", true},
      {"quitting after the start", first, "", false, true},
  };
  frmMain& main = FreshMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
    // The handler unloads the dialog at once, so the modal call can return. It is registered only
    // where a dialog is expected, because ExpectAllUsed objects to one left over.
    if (c.shown) host.OnModal<frmInitialSettings>([](frmInitialSettings& dialog) { tk::Unload(dialog); });
    modMainStart::AppConfig.Slot(10) = c.counter;
    modMainStart::CommandLine = c.path;
    modMainStart::WorkerMode = c.worker;
    pmtest::ScopedVariable quit("PELMORAD_QUIT_AFTER_START",
                                c.quitAfterStart ? std::optional<std::string>("1") : std::nullopt);
    app::AfterStartStep1();
    // One name or none, so a single comparison covers both how many dialogs showed and which.
    const std::vector<std::string> shown(c.shown ? 1 : 0, "frmInitialSettings");
    EXPECT_EQ(host.ModalsShown(), shown);
    EXPECT_EQ(mainwindow::LoadedMainWindow(), &main);
    host.ExpectAllUsed();
  }
  modMainStart::WorkerMode = false;
}

// From the given month on, the item shows in every case. Whether the question comes as well
// depends on the count, the network and whether the settings can be written.
TEST_F(ReminderTest, AsksAtMostFiveTimesFromTheBuildsMonth) {
  const BuildMonth from = modMainStart::kNewVersionReminderFrom;
  struct Case {
    const char* name;
    BuildMonth month;
    std::string asked;
    bool online;
    // Two separate obstacles: this one is the program's own flag, and readOnly below is the
    // permission of the file on disk. Either is enough to suppress the question.
    bool writable = true;
    bool readOnly = false;
    int answer = 0;  // the user's answer, 0 when no question is expected
    bool itemShown = true;
    std::string askedAfter;
  };
  // With a count of "" or "0" the question comes even offline, while "2" offline brings none and
  // "4" online does, giving "5". At "5" it stops. Odd counts are asked about online and brought
  // back into range: "abc" becomes "1" and "7" becomes "5".
  const Case cases[] = {
      {"the month before", modMainStart::MonthsLater(from, -1), "", true, true, false, 0, false, ""},
      {"the build's release month", modMainStart::kBuildReleased, "", true, true, false, 0, false, ""},
      {"its month, never asked, offline", from, "", false, true, false, tk::vbNo, true, "1"},
      {"a year later, asked 0 times, offline", modMainStart::MonthsLater(from, 12), "0", false, true, false, tk::vbNo,
       true, "1"},
      {"asked 4 times, online", from, "4", true, true, false, tk::vbNo, true, "5"},
      {"asked 5 times", from, "5", true, true, false, 0, true, "5"},
      {"asked 2 times, offline", from, "2", false, true, false, 0, true, "2"},
      {"a count that is no number, offline", from, "abc", false, true, false, 0, true, "abc"},
      {"a count that is no number, online", from, "abc", true, true, false, tk::vbNo, true, "1"},
      {"a count beyond five, online", from, "7", true, true, false, tk::vbNo, true, "5"},
      {"the configuration not writable", from, "", true, false, false, 0, true, ""},
      {"the configuration read-only", from, "", true, true, true, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeClock clock(1, MidMonth(c.month));
    platform::ScopedClock scopedClock(clock);
    tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
    // The answer has to be queued before the reminder runs, because the message box takes it while
    // the call is under way.
    if (c.answer != 0) host.AnswerMsgBox(c.answer);
    const frmMain& main = FreshMain();
    platform::ScopedNetworkReachability network(Reach(c.online));
    pmtest::RecordingOpener opener;
    modMainStart::AppConfig.Slot(208) = c.asked;
    // Cleared by hand, since only then does a set flag afterwards prove that the reminder changed
    // the count.
    modMainStart::AppConfig.ConfigDirty[208] = false;
    modMainStart::AppConfig.ConfigWritable = c.writable;
    chmod(config.c_str(), c.readOnly ? 0444 : 0644);

    app::ShowNewVersionReminder();

    EXPECT_EQ(ItemShown(main), c.itemShown);
    // ASSERT, because the lines below read the first message box and there may be none.
    ASSERT_EQ(host.MsgBoxes().size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(host.MsgBoxes()[0].prompt, AppLanguage.GetString("NEW_PELMORAD_VERSION"));
      EXPECT_EQ(host.MsgBoxes()[0].title, "New Pelmorad version");
      EXPECT_EQ(host.MsgBoxes()[0].buttons, 0x34);
    }
    EXPECT_EQ(modMainStart::AppConfig.Slot(208), c.askedAfter);
    // The count changes only together with a question, so the slot must stay unmarked in all other
    // cases, even those that show the item.
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[208], c.answer != 0);
    // No answer in this table is Yes, so no page may be opened and the window has to stay loaded.
    EXPECT_TRUE(opener.Targets().empty());
    EXPECT_EQ(mainwindow::LoadedMainWindow(), &main);
    host.ExpectAllUsed();
  }
  // The last case leaves the file read-only; this makes it writable again for whatever uses it
  // next.
  chmod(config.c_str(), 0644);
}

TEST_F(ReminderTest, YesOpensTheDownloadPageAndClosesTheProgram) {
  struct Case {
    const char* name;
    int16_t language;
    std::string page;
  };
  const Case cases[] = {
      {"English", 0, kDownloadPage},
      {"Spanish", 1, kSpanishDownloadPage},
      {"French", 4, kDownloadPage},
  };
  platform::FakeClock clock(1, MidMonth(modMainStart::kNewVersionReminderFrom));
  platform::ScopedClock scopedClock(clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
    host.AnswerMsgBox(tk::vbYes);
    // The returned reference is dropped on purpose: Yes unloads the window, and nothing may use it
    // afterwards.
    FreshMain();
    platform::ScopedNetworkReachability network(platform::NetworkReachability::Online);
    pmtest::RecordingOpener opener;
    AppLanguage.SetLanguageSelected(c.language);
    modMainStart::AppConfig.Slot(208) = "1";
    // Set to the other mode beforehand, so that Images afterwards shows the closing reset it.
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;

    app::ShowNewVersionReminder();

    EXPECT_EQ(opener.WaitForTargets(1), std::vector<std::string>{c.page});
    // The count goes up for Yes as it does for No, here from "1" to "2".
    EXPECT_EQ(modMainStart::AppConfig.Slot(208), "2");
    EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
    EXPECT_EQ(mainwindow::LoadedMainWindow(), nullptr);
    host.ExpectAllUsed();
  }
}

// The real main window and the desktop's opener, which is not there to be found.
class ReminderWindowTest : public MainWindowTest {
 protected:
  // The members with initialisers below are built before this body runs, so the network and the
  // opener are already replaced when the real hooks are installed.
  ReminderWindowTest() {
    config_ = pmtest::FreshFolder("settings") + "/pelmorad.cfg";
    pmtest::WriteFile(config_, "");
    modMainStart::AppConfig.ConfigFile.b_SetPath(config_, false, false);
    modMainStart::AppConfig.ConfigWritable = true;
    app::InstallMainWindowHooks();
  }
  // The hook slots outlive the test. Emptying all four keeps the real hooks from acting in tests
  // that follow.
  ~ReminderWindowTest() override {
    core::HookSlot<core::CoreHooks>::Install(nullptr);
    core::HookSlot<core::OpenerHooks>::Install(nullptr);
    core::HookSlot<containers::ArchiveHooks>::Install(nullptr);
    core::HookSlot<viewer::ViewerHooks>::Install(nullptr);
  }

  // Online, so a later question is asked too.
  platform::ScopedNetworkReachability network_{platform::NetworkReachability::Online};
  pmtest::RecordingOpener opener_{pmtest::RecordingOpener::Missing};
  std::string config_;
};

// The first question is answered No and the second Yes. The count goes from "" to "1" to "2", and
// the window closes although the page could not be opened.
TEST_F(ReminderWindowTest, TheItemShowsAndYesUnloadsTheWindowEvenWhenThePageCannotOpen) {
  platform::FakeClock clock(1, MidMonth(modMainStart::kNewVersionReminderFrom));
  platform::ScopedClock scopedClock(clock);
  frmMain& main = LoadMain();
  // FreshMain is not used here: the window itself must come up with the item hidden, or the later
  // checks would prove nothing.
  ASSERT_FALSE(main.mnuNewVersion.Visible());
  ASSERT_FALSE(main.mnuNewVersion.Enabled());
  tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
  // Answers are used up in the order they are queued: No for the first call, then Yes and the
  // acknowledgement of the failed opening for the second.
  host.AnswerMsgBox(tk::vbNo);
  host.AnswerMsgBox(tk::vbYes);
  host.AnswerMsgBox(tk::vbOK);  // xdg-open is missing
  SetSlot(208, "");

  app::ShowNewVersionReminder();
  EXPECT_TRUE(main.mnuNewVersion.Visible());
  EXPECT_TRUE(main.mnuNewVersion.Enabled());
  EXPECT_EQ(Slot(208), "1");
  EXPECT_EQ(mainwindow::LoadedMainWindow(), &main);

  // After this call main refers to an unloaded window, so the checks below go through the slot and
  // the module's state.
  app::ShowNewVersionReminder();
  EXPECT_EQ(Slot(208), "2");
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  EXPECT_EQ(mainwindow::LoadedMainWindow(), nullptr);
  // The third answer can only be used if the message about the missing opener appeared, so this
  // also proves the failure was reported.
  host.ExpectAllUsed();
}

}  // namespace
