// The settings menu's export and import on the real main window: a setting changed just before
// the export is in the file, and importing it back closes the window, which starts the program
// again without writing over the imported files.
#include <gtest/gtest.h>


#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmImportConfig.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/shell/ClosingHooks.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

struct RecordingStarter : mainwindow::ClosingHooks {
  bool StartDetached(const platform::ProcessRequest&) override {
    ++starts;
    return true;
  }
  int starts = 0;
};

class SettingsTransferCommandTest : public MainWindowTest {
 protected:
  SettingsTransferCommandTest() {
    modMainStart::AppConfig.ConfigFile.b_SetPath(cfg, false, true);
    modMainStart::AppConfig.WriteAll();
    modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMTEMP", true);
    pmtest::WriteFile(environment.config + "/cbpos.pmp", "11 4\r\n");
    pmtest::WriteFile(environment.config + "/managcbstate.pmr", "0*0\r\n");
  }

  pmtest::IsolatedEnvironment environment;
  std::string cfg = environment.config + "/pelmorad.cfg";
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  RecordingStarter starter;
  mainwindow::ScopedClosingHooks starterInstalled{starter};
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
  host.AnswerOpenFile({true, {typed + ".pmall"}, 1});
  host.OnModal<frmImportConfig>([](frmImportConfig& d) {
    d.Check1[SettingsPartsForm::kConfig].SetValue(tk::vbChecked);
    d.cmdAceptar.SetValue(true);
  });
  form.menuImportAll.Click();
  EXPECT_EQ(form.ImportdlgFileName, typed + ".pmall");
  EXPECT_EQ(pmtest::ReadFile(cfg), config + "\r\n\r\n");
  EXPECT_EQ(starter.starts, 1);
}

}  // namespace
