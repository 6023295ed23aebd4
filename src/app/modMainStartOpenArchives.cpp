// The archive branch of OpenPath: the pages of an archive become the page list, then its info
// file and presentation file are read.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/modMainStartOpenBranches.h"
#include "containers/modArchiveNames.h"
#include "core/CReadWriteFile.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEscuchaba.h"
#include "ui/modMainStartPages.h"

namespace app {
namespace {

// Applied only to numbers read from a presentation file, so a line of "0" or a negative one gives
// its page 0.1 seconds.
constexpr double kShortestPageTime = 0.1;

// The viewport of the main window, if any, takes its page's pointer.
void SyncroMainPointers(frmMain* main) {
  if (main != nullptr) tk::FormOf<frmResources>().SyncroPointers(main->ImageVisible, main->pctImageVisible);
}

// Sets the program's pointer and the page image's own one, since each is kept separately.
// OpenArchive and ListOpenArchiveAgain both pair it with ClearHourglass, whether or not the
// listing worked.
void SetHourglass() {
  core::CurrentOpenerHooks().SetMainPointer(tk::vbHourglass);
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr) main->ImageVisible.SetMousePointer(tk::vbHourglass);
  SyncroMainPointers(main);
}

void ClearHourglass() {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  // Each pointer is reset only while it is still the hourglass, so another shape set during the
  // opening stays.
  if (hooks.MainPointer() == tk::vbHourglass) hooks.SetMainPointer(tk::vbArrow);
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr && main->ImageVisible.MousePointer() == tk::vbHourglass)
    main->ImageVisible.SetMousePointer(tk::vbDefault);
  SyncroMainPointers(main);
}

// The listed pages become the open document.
void ReplaceDocument(const std::string& path, const containers::ArchiveReader& reader) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  frmResources& resources = tk::FormOf<frmResources>();
  // The reading position and the rating belong to the document being left, so both steps run
  // before the page list, its tag and the open mode change.
  hooks.SavePagePosition();
  hooks.CheckAskRating();
  ++modMainStart::SessionComicsOpened;
  ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoad);
  modMainStart::FileList().SetTag(path);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  // The loop flag of the previous document must not carry over; ApplyPresentationText sets it
  // again if this archive brings a presentation file.
  modMainStart::PresentationFlags[0] = false;
  // Kept so that ListOpenArchiveAgain can find the same reader later.
  modMainStart::ArchiveKind = reader.kind;
  modMainStart::AppConfig.ChangeSetting(cfg::kComicFolderSlot, modManageFiles::GetFolderOrSelf(path));
  modEscuchaba::StopListeningIfSeparateInstances();
}

// The run's work folder, made when it is missing; "" when none can be made.
const std::string& WorkFolder() {
  // Checked on every call, so a folder that vanished during the run is replaced by a new one.
  if (modMainStart::TempFolder.empty() || !modManageFiles::PathExists(modMainStart::TempFolder))
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, false);
  return modMainStart::TempFolder;
}

// Extracts a special entry into the work folder under its file name, runs `use` on the file
// when that worked, and deletes the file in every case.
template <class Use>
void WithExtractedEntry(const std::string& archive, const std::string& entry, const containers::ArchiveReader& reader,
                        Use use) {
  // Only the last part of the name is kept, so the file lands directly in the work folder even
  // when the entry sits in a folder of the archive.
  const std::string name = modManageFiles::GetFileName(modArchiveNames::ExtractedFileName(entry));
  const std::string& folder = WorkFolder();
  // Leaves before the deletion below: with an empty name, the path built there would be the folder
  // itself.
  if (name.empty() || folder.empty() || !reader.extract) return;
  const std::string file = modManageFiles::AddBackslash(folder) + name;
  if (reader.extract(archive, entry, folder, name, false) && modManageFiles::IsExistingFile(file)) use(folder, name);
  // Also runs after a failed extraction, which may have left part of a file. `use` therefore has
  // to finish reading before it returns.
  modManageFiles::DeleteFileIfExists(file);
}

void ReadPresentationFile(const std::string& folder, const std::string& name) {
  std::error_code error;
  const auto size = std::filesystem::file_size(modManageFiles::AddBackslash(folder) + name, error);
  // The size is checked before the whole file is read into one string; a size that cannot be told
  // counts as a refusal too.
  if (error || size > modArchiveInfo::kMaxInfoFileBytes) return;
  CReadWriteFile file;
  std::string text;
  if (file.b_SetFile(folder, name, true, false) && file.b_ReadFileToString(text)) ApplyPresentationText(text);
}

// The text split at every CR LF, an empty piece after a final one included.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // What follows the last CR LF, or the whole text when there is none, so the result holds at
  // least one piece, even for an empty text.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

bool ApplyPresentationText(const std::string& text) {
  const std::string banner = modArchiveInfo::PresentationBanner();
  const size_t at = text.find(banner);
  // Piece 0 is whatever stands between the banner and the next CR LF, and is not used. A banner
  // followed by CR LF and the lines "1", "2.5" and "0" gives four pieces: looping on, page 1 at
  // 2.5 seconds, page 2 raised to 0.1, and later pages at 0.1 as well.
  const std::vector<std::string> lines = SplitLines(at == std::string::npos ? text : text.substr(at + banner.size()));
  if (lines.size() < 3) return false;
  modMainStart::PresentationFlags[0] = lines[1] != "0";
  // Starts from the present time of page 1, which therefore stays if its line is no number. Index
  // 0 of the times is left alone, as pages count from 1.
  double time = modMainStart::PageShowTimes.size() > 1 ? modMainStart::PageShowTimes[1] : 0;
  for (size_t page = 1; page < modMainStart::PageShowTimes.size(); ++page) {
    if (page + 1 < lines.size()) {
      if (const auto seconds = modMainStart::NumberOf(lines[page + 1]);
          seconds && modMainStart::IsNumericValue(*seconds))
        time = std::max(*seconds, kShortestPageTime);
    }
    modMainStart::PageShowTimes[page] = time;
  }
  modMainStart::PresentationRunning[0] = true;
  return true;
}

bool OpenArchive(const std::string& path, const std::string& extension, containers::ArchiveReader& reader,
                 int16_t startPage, bool fromOutside) {
  SetHourglass();
  frmResources& resources = tk::FormOf<frmResources>();
  std::string infoEntry, presentationEntry;
  bool listed = false;
  if (!reader.list) {
    RestoreMinimizedMainWindow();
    containers::ShowCannotOpenYet(reader.name, path);
  } else {
    listed = reader.list(path, resources.ListInputAux, true, true, extension == reader.comicExtension, infoEntry,
                         presentationEntry);
  }
  if (listed) {
    ReplaceDocument(path, reader);
    // A start page of 1 or less counts as the beginning. With page 5, both StartViewingList and
    // LoadFileInfo get false, even when there is an info file.
    const bool atStart = startPage <= 1;
    core::OpenerHooks& hooks = core::CurrentOpenerHooks();
    hooks.StartViewingList(startPage, !infoEntry.empty() && atStart);
    hooks.AñadirReciente(path);
    if (fromOutside)
      modEnqueueFromExplorer::BringMainToFront();
    else
      FocusMainWindowUnlessWorker();
    // The listing gave only the names of the two special entries; their contents are extracted
    // here, once the page list is in place and the show has been started.
    if (!infoEntry.empty()) {
      WithExtractedEntry(path, infoEntry, reader, [atStart](const std::string& folder, const std::string& name) {
        modArchiveInfo::LoadFileInfo(folder, name, name, atStart);
      });
    }
    if (!presentationEntry.empty()) WithExtractedEntry(path, presentationEntry, reader, ReadPresentationFile);
  }
  ClearHourglass();
  return listed;
}

// Unlike OpenArchive, this bypasses ReplaceDocument: the session count, the archive kind and the
// loop flag stay, and the names of the special entries are received but not used.
void ListOpenArchiveAgain(const std::string& path, int16_t page) {
  const containers::ArchiveReader& reader = containers::ArchiveReaderOfKind(modMainStart::ArchiveKind);
  if (!reader.list) return;
  SetHourglass();
  modMainStart::RestoreNormalColour();
  frmResources& resources = tk::FormOf<frmResources>();
  std::string infoEntry, presentationEntry;
  if (reader.list(path, resources.ListInputAux, true, true, false, infoEntry, presentationEntry)) {
    ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoad);
    modMainStart::FileList().SetTag(path);
    const int32_t count = modMainStart::FileList().ListCount();
    // Page 12 of a list now 8 long becomes 8, and an empty list gives 1. The comparison is made in
    // 32 bits and its result never exceeds the larger of `page` and 1, so the cast loses nothing.
    core::CurrentOpenerHooks().StartViewingList(static_cast<int16_t>(std::max(1, std::min<int32_t>(page, count))),
                                                false);
  }
  ClearHourglass();
}

}  // namespace app
