// The import and reset dialogs through the test host, over a configuration folder of their own:
// the counted boxes, OK's enabling, what each way out writes, and a failed part writing nothing.
#include <gtest/gtest.h>

#include <unistd.h>
#include "platform/toolkit/KeyCodes.h"
#include "support/TestFolders.h"

#include <filesystem>
#include <functional>

#include "core/modMainStartState.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/SettingsTransfer.h"
#include "dialogs/frmImportConfig.h"
#include "dialogs/frmResetConfig.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;
using tk::vk::kEscape;

// Runs the import and reset dialogs over real files in a temporary folder and compares the files'
// exact bytes afterwards. Show is the common path: it gives the dialog its source and a Written
// record, plays the test's action while the dialog is modal, and returns which parts were written.
// Tests set up the files before that call, because the dialogs count records on opening. The
// rewrite timer starts switched on, so a test can tell whether a dialog turned it off.
class SettingsDialogsTest : public DialogsTest {
 protected:
  SettingsDialogsTest() {
    // The process id keeps test processes running side by side out of each other's folder;
    // anything left under the same name is removed first.
    folder_ = fs::temp_directory_path() / ("pm-settings-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    pmtest::WriteFile(Cfg(), "cfg\r\n");
    // Set before any dialog opens, so that the configuration written is the one in this folder.
    modMainStart::AppConfig.ConfigFile.b_SetPath(Cfg().string(), false, true);
    tk::FormOf<frmResources>().tmrReWriteCfg.SetEnabled(true);
  }
  ~SettingsDialogsTest() override {
    fs::permissions(folder_ / "managcbstate.pmr", fs::perms::owner_all, fs::perm_options::replace);
    fs::remove_all(folder_);
  }
  fs::path Cfg() const { return folder_ / "pelmorad.cfg"; }
  fs::path Pos() const { return folder_ / "cbpos.pmp"; }
  fs::path Rat() const { return folder_ / "managcbstate.pmr"; }
  fs::path Export() const { return folder_ / "in.pmall"; }

  // The import dialog over the export file, `act` run on it while it is shown; what it wrote.
  SettingsPartsForm::Written Import(const std::function<void(frmImportConfig&)>& act) {
    return Show<frmImportConfig>([&](frmImportConfig& d) { act(d); });
  }
  template <class Dialog>
  SettingsPartsForm::Written Show(const std::function<void(Dialog&)>& act) {
    // Counted beforehand because a test may show several dialogs; only the one opened here must be
    // added.
    const size_t shown = host.ModalsShown().size();
    SettingsPartsForm::Written written;
    auto& dialog = tk::FormOf<Dialog>();
    // Only the import dialog reads a source file. The path must be known before Show, since a
    // refused file keeps the dialog from appearing.
    if constexpr (std::is_same_v<Dialog, frmImportConfig>) dialog.sourcePath = Export().string();
    // Points at a local of this function, which is enough because the modal Show returns before
    // the local goes.
    dialog.written = &written;
    host.OnModal<Dialog>([&](Dialog& d) { act(d); });
    dialog.Show(tk::vbModal, &main);
    EXPECT_EQ(host.ModalsShown().size(), shown + 1);
    return written;
  }
  static void Tick(SettingsPartsForm& dialog, int part) { dialog.Check1[part].SetValue(tk::vbChecked); }

  fs::path folder_;
};

TEST_F(SettingsDialogsTest, ImportCountsEnablesAndWritesTheTickedParts) {
  // Against the export below, 11 is equal, 12 goes from 2 to 3 and 20, 21 and 22 are new, hence
  // the 3 new and 1 modified in the caption. 13 exists only here and must survive the import.
  pmtest::WriteFile(Pos(), "11 4\r\n12 2\r\n13 5\r\n");
  pmtest::WriteFile(Rat(), "0*0\r\n50*5\r\n");
  pmtest::WriteFile(Export(),
                    dialogs::BuildExportText("imported\r\n", "11 4\r\n12 3\r\n20 2\r\n21 2\r\n22 2\r\n", "50*5\r\n"));
  auto written = Import([](frmImportConfig& d) {
    EXPECT_EQ(d.Check1[SettingsPartsForm::kPositions].Caption(),
              "Import comic last positions (3 new record(s), 1 modified record(s))");
    EXPECT_TRUE(d.Check1[SettingsPartsForm::kPositions].Enabled());
    EXPECT_FALSE(d.Check1[SettingsPartsForm::kRatings].Enabled());  // nothing would change
    // Nothing is ticked yet; the first ticked part is what enables OK.
    EXPECT_FALSE(d.cmdAceptar.Enabled());
    Tick(d, SettingsPartsForm::kPositions);
    Tick(d, SettingsPartsForm::kConfig);
    EXPECT_TRUE(d.cmdAceptar.Enabled());
    d.cmdAceptar.SetValue(true);
  });
  EXPECT_TRUE(written.config && written.positions && !written.ratings);
  // The positions are merged, not replaced: 13 stays and the new keys follow at the end.
  EXPECT_EQ(pmtest::ReadFile(Pos()), "11 4\r\n12 3\r\n13 5\r\n20 2\r\n21 2\r\n22 2\r\n");
  EXPECT_EQ(pmtest::ReadFile(Rat()), "0*0\r\n50*5\r\n");
  // The configuration is replaced as a whole. One of the extra line ends is the blank line the
  // export puts after the section, the other is added when the file is written.
  EXPECT_EQ(pmtest::ReadFile(Cfg()), "imported\r\n\r\n\r\n");
  EXPECT_FALSE(tk::FormOf<frmResources>().tmrReWriteCfg.Enabled());  // the command switches it on again
}

TEST_F(SettingsDialogsTest, CancelEscAndUntickingWriteNothing) {
  pmtest::WriteFile(Pos(), "11 4\r\n");
  // The page differs from the local 4, so the positions box is enabled and there is something that
  // could be written.
  pmtest::WriteFile(Export(), dialogs::BuildExportText("imported\r\n", "11 9\r\n", ""));
  struct Case {
    const char* name;
    std::function<void(frmImportConfig&)> leave;
  } cases[] = {
      {"Cancel", [](frmImportConfig& d) { d.cmdCancelar.SetValue(true); }},
      {"Esc", [](frmImportConfig& d) { tk::input::KeyPress(d.cmdAceptar, kEscape); }},
      {"ticked and unticked",
       [](frmImportConfig& d) {
         d.Check1[SettingsPartsForm::kPositions].SetValue(tk::vbUnchecked);
         EXPECT_FALSE(d.cmdAceptar.Enabled());
         d.cmdCancelar.SetValue(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto written = Import([&](frmImportConfig& d) {
      // A part is ticked before each way out; otherwise an unchanged file would show nothing.
      Tick(d, SettingsPartsForm::kPositions);
      c.leave(d);
    });
    EXPECT_FALSE(written.config || written.positions || written.ratings);
    EXPECT_EQ(pmtest::ReadFile(Pos()), "11 4\r\n");
    EXPECT_EQ(pmtest::ReadFile(Cfg()), "cfg\r\n");
    // The timer is still on: only an import that goes through stops it.
    EXPECT_TRUE(tk::FormOf<frmResources>().tmrReWriteCfg.Enabled());
  }
}

TEST_F(SettingsDialogsTest, AFailedPartWritesNoPart) {
  pmtest::WriteFile(Pos(), "11 4\r\n");
  pmtest::WriteFile(Rat(), "0*0\r\n");
  // Makes the ratings the part that cannot be written, while the positions and the configuration
  // still could be.
  fs::permissions(Rat(), fs::perms::owner_read, fs::perm_options::replace);
  // Prepared before the dialog opens, since the message box comes up while OK is being handled.
  host.AnswerMsgBox(tk::vbOK);
  pmtest::WriteFile(Export(), dialogs::BuildExportText("imported\r\n", "11 9\r\n", "7*3\r\n"));
  auto written = Import([](frmImportConfig& d) {
    for (int part : {0, 1, 2}) Tick(d, part);
    d.cmdAceptar.SetValue(true);
  });
  ASSERT_FALSE(host.MsgBoxes().empty());
  EXPECT_EQ(host.MsgBoxes().back().prompt, "Error importing rating data");
  EXPECT_FALSE(written.config || written.positions || written.ratings);
  // This file was writable and its box ticked, yet it is unchanged: one failing part holds back
  // the others as well.
  EXPECT_EQ(pmtest::ReadFile(Pos()), "11 4\r\n");
  EXPECT_EQ(pmtest::ReadFile(Rat()), "0*0\r\n");
  EXPECT_EQ(pmtest::ReadFile(Cfg()), "cfg\r\n");
}

TEST_F(SettingsDialogsTest, ARefusedFileIsToldAndTheDialogNotShown) {
  // Has the configuration marker but not the other two, so the reader refuses it.
  pmtest::WriteFile(Export(), "<|CFG|>\r\nc\r\n");
  host.AnswerMsgBox(tk::vbOK);
  // Shown directly and not through the helper, which expects a dialog to appear.
  tk::FormOf<frmImportConfig>().sourcePath = Export().string();
  tk::FormOf<frmImportConfig>().Show(tk::vbModal, &main);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "error importing data, bad source file");
  EXPECT_TRUE(host.ModalsShown().empty());
}

TEST_F(SettingsDialogsTest, ResetCountsAndWritesTheExactContents) {
  // Neither the positions nor the ratings file exists at this point, so both counts are 0 and
  // their boxes are disabled.
  Show<frmResetConfig>([](frmResetConfig& d) {
    EXPECT_EQ(d.m_iPositionCount, 0);
    EXPECT_EQ(d.m_iRatingCount, 0);
    EXPECT_FALSE(d.Check1[SettingsPartsForm::kPositions].Enabled());
    EXPECT_FALSE(d.Check1[SettingsPartsForm::kRatings].Enabled());
    d.cmdCancelar.SetValue(true);
  });
  // Opening the dialog is enough to create both files, as this one was left with Cancel.
  EXPECT_TRUE(fs::exists(Pos()) && fs::exists(Rat()));  // made when missing

  pmtest::WriteFile(Pos(), "11 4\r\n12 2\r\n");
  pmtest::WriteFile(Rat(), "0*0\r\n");
  auto written = Show<frmResetConfig>([](frmResetConfig& d) {
    // The 0*0 line counts as a record here, so a ratings file holding nothing else still gives 1
    // and can be ticked.
    EXPECT_EQ(d.Check1[SettingsPartsForm::kRatings].Caption(), "Delete all comic ratings (1 record(s))");
    EXPECT_EQ(d.m_iPositionCount, 2);
    for (int part : {0, 1, 2}) Tick(d, part);
    d.cmdAceptar.SetValue(true);
  });
  EXPECT_TRUE(written.config && written.positions && written.ratings);
  // A reset file holds a single line end and is not empty.
  EXPECT_EQ(pmtest::ReadFile(Pos()), "\r\n");
  EXPECT_EQ(pmtest::ReadFile(Rat()), "\r\n");
  EXPECT_EQ(pmtest::ReadFile(Cfg()), dialogs::ResetConfigContent());
}

}  // namespace
