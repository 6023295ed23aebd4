// The settings menu's export, import and reset of the settings and the stored reading data. A
// successful import or reset closes the main window, which then skips what would overwrite the
// new files and starts the program again.
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/SettingsTransfer.h"
#include "dialogs/frmImportConfig.h"
#include "dialogs/frmResetConfig.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/frmMain.h"
#include "manager/StoreFiles.h"
#include "platform/Files.h"
#include "ui/frmResources.h"

namespace {

constexpr mainwindow::FrameSteps kSettingsDialog{.modalGuard = false, .keepArrow = true};
constexpr const char* kExportFilter = "*.pmall";

// Without a NUL, find gives npos and substr returns the whole text.
std::string UpToNul(const std::string& text) {
  return text.substr(0, text.find('\0'));
}

// The second button, No, is the default, so a stray Enter declines; every answer other than Yes
// counts as No.
bool AskYesNo(const std::string& text, const std::string& title) {
  return modMainStart::ShowGuardedBox(text, tk::vbYesNo | tk::vbDefaultButton2 | tk::vbQuestion, title) == tk::vbYes;
}

// An empty path or a failed read gives an empty text, so callers can't tell an unreadable file
// from an empty one. The clear also drops whatever a failed read may have left in the buffer.
std::string ContentOf(const std::string& path) {
  std::string content;
  if (path.empty() || platform::ReadWholeFile(path, content) != platform::ReadStatus::Ok) content.clear();
  return content;
}

std::string PartContent(SettingsPartsForm::Part part) {
  return ContentOf(SettingsPartsForm::PartPath(part));
}

}  // namespace

void frmMain::WireSettingsTransferCommands() {
  menuExportAll.Click = [this] { menuExportAll_Click(); };
  menuImportAll.Click = [this] { menuImportAll_Click(); };
  menuReset.Click = [this] { menuReset_Click(); };
}

void frmMain::menuExportAll_Click() {
  const std::string title = menuExportAll.Caption();
  tk::FileDialogRequest request;
  request.title = title;
  request.filters = {{kExportFilter, kExportFilter}};
  request.pathMustExist = true;
  request.owner = this;
  const tk::FileDialogResult result = tk::Dialogs().SaveFile(request);
  if (!result.accepted || result.files.empty()) return;
  const std::string chosen = UpToNul(result.files.front());
  if (chosen.empty()) return;
  const std::string path = dialogs::ExportFileName(chosen);
  // The save dialog asked about the name as typed; a file under the longer name is asked about here.
  if (path != chosen && modManageFiles::PathExists(path) &&
      !AskYesNo(AppLanguage.GetString("FRMMSGBOX_FILEALREADYEXISTS") + ":\r\n" + path, title))
    return;
  // This question comes even when the overwrite question was just answered with Yes.
  if (!AskYesNo(AppLanguage.GetString("FRMMAIN_EXPORT_PROMPT1") + ":\r\n" + path, title)) return;
  // The changes of the last seconds belong in the backup too.
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
  // The parts are read only after the timer handler above has run, so they include what it wrote.
  // A part that can't be read goes in as an empty text and doesn't stop the export.
  const std::string text =
      dialogs::BuildExportText(PartContent(SettingsPartsForm::kConfig), PartContent(SettingsPartsForm::kPositions),
                               PartContent(SettingsPartsForm::kRatings));
  if (!platform::WriteFileAtomic(path, text))
    modMainStart::ShowGuardedBox("error exporting data", tk::vbCritical, title);
}

void frmMain::menuImportAll_Click() {
  tk::FileDialogRequest request;
  request.title = menuImportAll.Caption();
  request.filters = {{kExportFilter, kExportFilter}};
  request.fileMustExist = request.pathMustExist = true;
  request.owner = this;
  const tk::FileDialogResult result = tk::Dialogs().OpenFile(request);
  // Messages still queued when the file dialog closes are handled while the window is disabled, so
  // leftover clicks and keys don't start commands in it. This happens after a cancel too.
  SetEnabled(false);
  tk::DoEvents();
  SetEnabled(true);
  if (!result.accepted || result.files.empty()) {
    // A cancelled dialog leaves no path from an earlier import behind.
    ImportdlgFileName.clear();
    return;
  }
  ImportdlgFileName = UpToNul(result.files.front());
  if (ImportdlgFileName.empty()) return;
  auto& dialog = tk::FormOf<frmImportConfig>();
  dialog.sourcePath = ImportdlgFileName;
  const SettingsPartsForm::Written written = RunSettingsDialog(dialog);
  // The message has to come before FinishSettingsDialog, which may unload this window.
  if (written.config && written.keptProgramPaths)
    tk::MsgBox("The paths of outside programs were kept from this computer's settings.", tk::vbInformation,
               AppLanguage.GetString("FRMMAIN_IMPORT"));
  FinishSettingsDialog();
}

void frmMain::menuReset_Click() {
  RunSettingsDialog(tk::FormOf<frmResetConfig>());
  FinishSettingsDialog();
}

// Shows the dialog modally and turns what it reports as written into the three m_ExitAfterImport
// flags. FinishSettingsDialog decides by these flags, so it must be called afterwards. They are
// cleared first, so a cancelled dialog can't inherit the result of an earlier one.
SettingsPartsForm::Written frmMain::RunSettingsDialog(SettingsPartsForm& dialog) {
  m_ExitAfterImportCfg = m_ExitAfterImportRat = m_ExitAfterImportPos = false;
  SettingsPartsForm::Written written;
  // The dialog gets the address of a local, which is good only while the modal Show below is
  // running.
  dialog.written = &written;
  {
    // The inner block ends the command frame before the results reach the members.
    mainwindow::CommandFrame frame(*this, kSettingsDialog);
    frame.ShowWindow([&dialog](tk::Form& owner) { dialog.Show(tk::vbModal, &owner); });
  }
  m_ExitAfterImportCfg = written.config;
  m_ExitAfterImportPos = written.positions;
  m_ExitAfterImportRat = written.ratings;
  return written;
}

// Closing restarts the program with the new files; otherwise the writer runs again.
void frmMain::FinishSettingsDialog() {
  // One written part is enough to close the window: importing only the ratings restarts the
  // program as well.
  if (m_ExitAfterImportCfg || m_ExitAfterImportRat || m_ExitAfterImportPos) {
    tk::Unload(*this);
    return;
  }
  auto& resources = tk::FormOf<frmResources>();
  // A writer timer that is still enabled needs no extra run. One that was stopped is started and
  // its handler called at once, so that changes don't wait for the next tick.
  if (resources.tmrReWriteCfg.Enabled()) return;
  resources.tmrReWriteCfg.SetEnabled(true);
  resources.tmrReWriteCfg_Timer();
}
