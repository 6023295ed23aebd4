// The create command: where the new comic goes, the question before a file is replaced, the
// archive's options, the rar program for a cbr, then the job and its progress window.
#include <optional>
#include <string>
#include <vector>

#include "containers/ZipProgramMessages.h"
#include "containers/jobs/frmFileInfo.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/commands/CreateRules.h"
#include "mainwindow/frmMain.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

using modMainStart::Setting;

// The save dialog as it first opens.
struct SaveStart {
  std::string folder;
  int filterIndex = mainwindow::kCbzFilter;
  std::string name;
};

// The folders last used, else the open comic's own folder and kind; the open document's path
// without its extension as the name. A name ending in blanks would keep them on this system.
SaveStart SaveDialogStart() {
  using modManageFiles::PathExists;
  SaveStart start;
  start.filterIndex = modMainStart::Integer16Of(Setting(cfg::kCreateFilterSlot)).value_or(mainwindow::kCbzFilter);
  const modMainStart::OpenModes mode = modMainStart::OpenMode;
  if (PathExists(Setting(cfg::kCreatedFolderSlot))) {
    start.folder = Setting(cfg::kCreatedFolderSlot);
  } else if (mode == modMainStart::OpenModes::Images && PathExists(Setting(cfg::kImagesFolderSlot))) {
    start.folder = Setting(cfg::kImagesFolderSlot);
  } else if (PathExists(Setting(cfg::kLastFolderSlot))) {
    start.folder = modManageFiles::GetFolderOrSelf(Setting(cfg::kLastFolderSlot));
  }
  const std::string archive = modMainStart::FileList().Tag();
  if (mode == modMainStart::OpenModes::Archive && PathExists(archive)) {
    start.folder = modManageFiles::GetFolderOrSelf(archive);
    const std::string extension = mainwindow::FileExtension(archive);
    if (extension == "cbr") start.filterIndex = mainwindow::kCbrFilter;
    if (extension == "cbz") start.filterIndex = mainwindow::kCbzFilter;
    start.name = mainwindow::WithoutFileExtension(archive);
  } else if (mode == modMainStart::OpenModes::Pdf) {
    start.name = mainwindow::WithoutFileExtension(modMainStart::SourceDocumentPath);
  } else if (mode == modMainStart::OpenModes::Video) {
    start.name = mainwindow::WithoutFileExtension(modMainStart::VideoSourcePath);
  }
  if (cfg::Flag(cfg::kNoStartFolderSlot)) start.folder.clear();
  return start;
}

tk::FileDialogRequest SaveRequest(frmMain& owner, const SaveStart& start) {
  tk::FileDialogRequest request;
  request.title = AppLanguage.GetString("FRM1_MENU_CREATECOMPRESSEDFILE");
  // The first pattern's blank is as it always was; the dialog matches past it.
  request.filters = {{"cbz file", " *.cbz"}, {"cbr file", "*.cbr"}};
  request.filterIndex = start.filterIndex;
  request.initialFolder = start.folder;
  request.fileName = start.name;
  request.pathMustExist = true;
  request.owner = &owner;
  return request;
}

// The one file a confirmed dialog chose; "" when it was cancelled.
std::string ChosenTarget(const tk::FileDialogResult& chosen) {
  return chosen.accepted && !chosen.files.empty() ? chosen.files.front() : std::string();
}

void ShowCreateError(const char* key) {
  modMainStart::ShowGuardedBox(AppLanguage.GetString(key), tk::vbExclamation, AppLanguage.GetString("ERROR"));
}

bool AllowedToReplace(const std::string& path) {
  const std::string question = AppLanguage.GetString("FRMMSGBOX_DELETEFILETOOVERWRITE");
  const int style = tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2;
  return modMainStart::ShowGuardedBox(question + "\n" + path, style, question) == tk::vbYes;
}

// The dialog comes again at an existing file the user does not want replaced, starting from its
// last answer, until a name is new, a replace is allowed or the dialog is cancelled ("").
std::string ConfirmedPath(mainwindow::CommandFrame& frame, tk::FileDialogRequest request, tk::FileDialogResult answer,
                          std::string path) {
  while (!path.empty() && modManageFiles::PathExists(path) && !AllowedToReplace(path)) {
    request.fileName = answer.files.front();
    request.initialFolder = modManageFiles::GetFolderOrSelf(request.fileName);
    request.filterIndex = answer.filterIndex;
    answer = tk::Dialogs().SaveFile(request);
    frame.AfterSystemDialog();
    path = ChosenTarget(answer);
    if (!path.empty()) path = mainwindow::RepeatedChoiceWithExtension(path, answer.filterIndex);
  }
  return path;
}

std::string InfoField(size_t index) {
  const std::vector<std::string>& fields = modMainStart::CbInfoFields;
  return index < fields.size() ? fields[index] : std::string();
}

// The options dialog, preset with the open comic's information; false when it was cancelled.
// After OK the open comic's information shows what was entered.
bool AskCreateOptions(mainwindow::CommandFrame& frame, const std::string& path) {
  using namespace modMainStart;
  if (OpenMode == modMainStart::OpenModes::Archive) {
    CreateInfoFromOpenFile = true;
    CreateInfoFields = {CbInfoComment, InfoField(0), InfoField(1), InfoField(2)};
  }
  CreateRequestCancelled = true;  // a dialog that never answers made no choice
  tk::FormOf<frmFileInfo>().SetCaption(modManageFiles::GetFileName(path));
  frame.ShowWindow(mainwindow::ShowModal<frmFileInfo>);
  if (CreateRequestCancelled) return false;
  CbInfoComment = CreateInfoFields[0];
  CbInfoFields = {CreateInfoFields[1], CreateInfoFields[2], CreateInfoFields[3]};
  return true;
}

bool IsRarProgram(const std::string& path) {
  return modManageFiles::IsExistingFile(path) && mainwindow::IsRarProgramName(path);
}

// The user points at the rar program; stored whatever the answer, so a cancel looks again next time.
std::optional<std::string> AskForRarProgram(mainwindow::CommandFrame& frame, frmMain& owner) {
  ShowCreateError("FRMMSGBOX_WINRARNECCESARY");
  tk::FileDialogRequest request;
  request.title = AppLanguage.GetString("FRMMSGBOX_WINRARNECCESARY2");
  request.filters = {{"rar", "rar"}};
  request.fileMustExist = true;
  request.owner = &owner;
  const tk::FileDialogResult chosen = tk::Dialogs().OpenFile(request);
  modMainStart::AppConfig.ChangeSetting(cfg::kRarSlot, ChosenTarget(chosen));
  frame.AfterSystemDialog();
  if (IsRarProgram(Setting(cfg::kRarSlot))) return Setting(cfg::kRarSlot);
  ShowCreateError("FRMMSGBOX_WINRARNECCESARY2");
  return std::nullopt;
}

// The program that makes a cbr: the stored rar, else the PATH's (stored), else "" for the
// program's own writer. That one cannot encrypt, so a password needs rar: nullopt when the user
// has none to give.
std::optional<std::string> RarProgramForCbr(mainwindow::CommandFrame& frame, frmMain& owner) {
  if (IsRarProgram(Setting(cfg::kRarSlot))) return Setting(cfg::kRarSlot);
  const std::string found = platform::FindProgramInPath("rar");
  if (!found.empty()) {
    modMainStart::AppConfig.ChangeSetting(cfg::kRarSlot, found);
    return found;
  }
  const bool password = modMainStart::CreatePasswordMode == 2 && !modMainStart::CreatePassword.empty();
  if (!password) return std::string();
  return AskForRarProgram(frame, owner);
}

void ShowCreationProgress(frmMain& main, mainwindow::CommandFrame& frame) {
  frame.ShowWindow(mainwindow::ShowModal<frmProgressCreateCb>);
  main.MarginItemsFollowSetting();
}

}  // namespace

// A running slideshow goes on while the file dialogs are open. The writers build the archive
// beside the chosen name and put it there only when whole, so the chosen name never holds half an
// archive and an old file survives a failed or cancelled creation. Nothing else beside the name
// is touched: what a killed creation left there goes at a later start, through its run's record
// (core::CreationRecord), and a name only like it may be the user's or another copy's.
void frmMain::menuCrearComprimido_Click() {
  mainwindow::CommandFrame frame(*this, {});
  modProcessProgress::JobPageView = modProcessProgress::JobViewOf(Settings());
  const SaveStart start = SaveDialogStart();
  const tk::FileDialogRequest request = SaveRequest(*this, start);
  const tk::FileDialogResult answer = tk::Dialogs().SaveFile(request);
  frame.AfterSystemDialog();
  std::string path = ChosenTarget(answer);
  if (!path.empty()) {
    if (answer.filterIndex != start.filterIndex)
      modMainStart::AppConfig.ChangeSetting(cfg::kCreateFilterSlot, std::to_string(answer.filterIndex));
    path = mainwindow::FirstChoiceWithExtension(path, answer.filterIndex);
  }
  modMainStart::CreateInfoFromOpenFile = false;
  path = ConfirmedPath(frame, request, answer, path);
  if (path.empty()) return;
  modMainStart::AppConfig.ChangeSetting(cfg::kCreatedFolderSlot, modManageFiles::GetFolderOrSelf(path));
  const std::string extension = mainwindow::FileExtension(path);
  if (extension != "cbz" && extension != "cbr") {
    ShowCreateError("FRMMSGBOX_NOTCBRCBZFILE");
    return;
  }
  if (!AskCreateOptions(frame, path)) return;
  tk::ListBox& pages = tk::FormOf<frmResources>().ListFilesToLoad;
  if (extension == "cbz") {
    modProcessProgress::SetCreateCbJob(pages, path, true, "");
    ShowCreationProgress(*this, frame);
    return;
  }
  const std::optional<std::string> rar = RarProgramForCbr(frame, *this);
  if (!rar) return;
  modProcessProgress::SetCreateCbJob(pages, path, false, *rar);
  ShowCreationProgress(*this, frame);
}
