// The settings menu's export and import on the real main window: a setting changed just before
// the export is in the file, an existing export is replaced only when the user agrees, and
// importing closes the window, which starts the program again minimised without writing over the
// imported files; the built program's start then repairs what the imported file got wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/SettingsTransfer.h"
#include "dialogs/frmImportConfig.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/FakeProcessRunner.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

// The program started anew: its request, and whether it was asked to start minimised.
struct Restart {
  int starts = 0;
  platform::ProcessRequest request;
  bool askedMinimised = false;
  void Started(const platform::ProcessRequest& started) {
    ++starts;
    request = started;
    const char* minimised = std::getenv("PELMORAD_START_MINIMISED");
    askedMinimised = minimised != nullptr && std::string(minimised) == "1";
  }
};

// A settings file's lines; line n + 1 holds slot n.
std::vector<std::string> SlotsOf(const std::string& text) {
  std::vector<std::string> slots;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    slots.push_back(text.substr(start, end - start));
  return slots;
}

class SettingsTransferCommandTest : public MainWindowTest {
 protected:
  SettingsTransferCommandTest() {
    // The folder the built program reads its settings from, for the restart's start.
    std::filesystem::create_directories(folder);
    modMainStart::AppConfig.ConfigFile.b_SetPath(cfg, false, true);
    modMainStart::AppConfig.WriteAll();
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    pmtest::WriteFile(folder + "/cbpos.pmp", "11 4\r\n");
    pmtest::WriteFile(folder + "/managcbstate.pmr", "0*0\r\n");
    processes.StandIn(std::filesystem::path(platform::RunningProgramFile()).filename().string(),
                      {.effect = [this](const platform::ProcessRequest& request) { starter.Started(request); }});
  }
  ~SettingsTransferCommandTest() override { platform::TakeStartMinimisedRequest(); }

  // Imports the export file at `path`, its configuration only.
  void ImportConfiguration(frmMain& form, const std::string& path) {
    host.AnswerOpenFile({true, {path}, 1});
    host.OnModal<frmImportConfig>([](frmImportConfig& d) {
      d.Check1[SettingsPartsForm::kConfig].SetValue(tk::vbChecked);
      d.cmdAceptar.SetValue(true);
    });
    form.menuImportAll.Click();
  }

  pmtest::IsolatedEnvironment environment;
  std::string folder = environment.config + "/pelmorad";
  std::string cfg = folder + "/pelmorad.cfg";
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  Restart starter;
  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(SettingsTransferCommandTest, ExportThenImportRoundTripRestarts) {
  frmMain& form = LoadMain();
  // Changed a moment ago: the writer has not run yet.
  modMainStart::AppConfig.Slot(5) = "/just/changed";
  modMainStart::AppConfig.ConfigDirty[5] = true;
  modMainStart::AppConfig.ConfigChanged = true;
  const std::string typed = environment.home + "/backup";
  host.AnswerSaveFile({true, {typed}, 1});
  host.AnswerMsgBox(tk::vbYes);
  form.menuExportAll.Click();
  const std::string exported = pmtest::ReadFile(typed + ".pmall");
  const std::string config = pmtest::ReadFile(cfg);
  EXPECT_NE(config.find("/just/changed\r\n"), std::string::npos);
  EXPECT_EQ(exported, "<|CFG|>\r\n" + config + "\r\n<|PMP|>\r\n11 4\r\n\r\n<|PMR|>\r\n0*0\r\n\r\n\r\n");

  // The stores change after the export; importing it puts the configuration back as exported.
  modMainStart::AppConfig.Slot(5) = "/later";
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
  ImportConfiguration(form, typed + ".pmall");
  EXPECT_EQ(form.ImportdlgFileName, typed + ".pmall");
  EXPECT_EQ(pmtest::ReadFile(cfg), config + "\r\n\r\n");
  EXPECT_EQ(starter.starts, 1);
  EXPECT_TRUE(starter.askedMinimised);
  EXPECT_TRUE(starter.request.arguments.empty());
  // The running program's own file, though the sandbox says the program folder is elsewhere.
  EXPECT_EQ(access(starter.request.program.c_str(), X_OK), 0) << starter.request.program;
}

TEST_F(SettingsTransferCommandTest, AnExistingExportIsReplacedOnlyWhenTheUserAgrees) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // the replace question's, then the export question's
    bool replaced;
  };
  const Case cases[] = {
      {"No keeps the old file", {tk::vbNo}, false},
      {"Yes replaces it", {tk::vbYes, tk::vbYes}, true},
  };
  frmMain& form = LoadMain();
  const std::string typed = environment.home + "/backup";
  const std::string target = typed + ".pmall";
  const std::string old = "old backup\r\nnot a settings export\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pmtest::WriteFile(target, old));
    const size_t asked = host.MsgBoxes().size();
    host.AnswerSaveFile({true, {typed}, 1});
    for (int answer : c.answers) host.AnswerMsgBox(answer);
    form.menuExportAll.Click();
    ASSERT_EQ(host.MsgBoxes().size(), asked + c.answers.size());
    EXPECT_EQ(host.MsgBoxes()[asked].prompt, "File already exists:\r\n" + target);
    EXPECT_EQ(host.MsgBoxes()[asked].buttons, tk::vbYesNo | tk::vbDefaultButton2 | tk::vbQuestion);
    const std::string now = pmtest::ReadFile(target);
    if (c.replaced) {
      EXPECT_TRUE(now.starts_with("<|CFG|>\r\n")) << now.substr(0, 40);
    } else {
      EXPECT_EQ(now, old);
    }
  }
}

// The restart runs the built program's own start on the imported file: values out of range
// come back at their defaults, and a file of a later version or of another layout is taken as
// any such file is.
TEST_F(SettingsTransferCommandTest, TheRestartedProgramRepairsAnImportedConfiguration) {
  frmMain& form = LoadMain();
  std::vector<std::string> slots = SlotsOf(pmtest::ReadFile(cfg));
  ASSERT_EQ(slots.size(), 361u);
  struct Slot {
    int slot;
    const char* imported;
    const char* afterRestart;
    const char* why;
  };
  const Slot table[] = {
      {1, "42", "0", "no such language: the desktop's, English under LC_ALL=C"},
      {302, "999", "5", "past its range"},
      {215, "9999", "2820", "a later version: stamped with this one's"},
      {208, "3", "0", "the reminder count starts again with the stamp"},
      {89, "3", "3", "valid, and not migrated: the file is no older one"},
      {28, "1", "201", "another layout"},
      {63, "7", "0", "a counter that another layout starts again"},
      {24, "1", "0", "the banner flag, which another layout clears"},
  };
  for (const Slot& s : table) slots[static_cast<size_t>(s.slot)] = s.imported;
  std::string text;
  for (const std::string& line : slots) text += line + "\r\n";
  const std::string exported = environment.home + "/in.pmall";
  ASSERT_TRUE(pmtest::WriteFile(exported, dialogs::BuildExportText(text, "", "")));

  ImportConfiguration(form, exported);
  ASSERT_EQ(starter.starts, 1);
  // Imported as it stands: only the restart repairs it.
  EXPECT_EQ(SlotsOf(pmtest::ReadFile(cfg))[302], "999");

  // The started copy, in this sandbox and with the environment the restart gave it; it ends as
  // soon as its start is done.
  std::vector<std::string> arguments = {"LC_ALL=C", "PELMORAD_QUIT_AFTER_START=1", PELMORAD_BINARY};
  arguments.insert(arguments.end(), starter.request.arguments.begin(), starter.request.arguments.end());
  platform::WaitOptions options;
  options.timeoutMs = 30000;
  const platform::ProcessResult run = platform::RunProcess({"/usr/bin/env", arguments}, options);
  ASSERT_EQ(run.status, platform::ProcessStatus::Exited);
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<std::string> repaired = SlotsOf(pmtest::ReadFile(cfg));
  ASSERT_EQ(repaired.size(), 361u);
  for (const Slot& s : table) {
    SCOPED_TRACE("slot " + std::to_string(s.slot) + ": " + s.why);
    EXPECT_EQ(repaired[static_cast<size_t>(s.slot)], s.afterRestart);
  }
}

TEST_F(SettingsTransferCommandTest, AWindowAskedToStartMinimisedIsSoOnce) {
  platform::AskNextStartMinimised();
  EXPECT_EQ(LoadMain().WindowState(), tk::vbMinimized);
  EXPECT_NE(LoadMain().WindowState(), tk::vbMinimized);
}

}  // namespace
