#include "containers/modUn7Zip.h"

#include <filesystem>
#include <vector>

#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/ZipMessages.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Folders.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/programs/WriteBudget.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"

namespace modUn7Zip {

std::string Temp7ZipFolder;

namespace {

namespace fs = std::filesystem;
namespace sz = platform::sevenzip;
using sz::Outcome;

constexpr size_t kMaxPages = 10000;
// Side files, nested archives and whatever else a comic carries beside its pages: an archive of
// countless such files writes no more than these.
constexpr size_t kMaxOtherFiles = 1000;

// What an unpacking writes: the pages the listing can take and the other files above.
platform::unpack::FileCaps WrittenFiles() {
  return {kMaxPages, kMaxOtherFiles, modArchiveNames::PageExtensions()};
}

// A listing runs while events are dispatched; a second one then must not empty its folder.
bool listingRunning = false;

struct RunningFlag {
  RunningFlag() { listingRunning = true; }
  ~RunningFlag() { listingRunning = false; }
};

// The hourglass over the main window while the archive is unpacked; its pointer comes back
// however the listing ends.
class Hourglass {
 public:
  Hourglass() : window_(containers::CurrentArchiveHooks().MainWindow()) {
    if (window_ == nullptr) return;
    saved_ = window_->MousePointer();
    window_->SetMousePointer(tk::vbHourglass);
  }
  ~Hourglass() {
    if (window_ != nullptr) window_->SetMousePointer(saved_);
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  tk::Form* window_;
  int saved_ = 0;
};

void ShowSevenZipError(const std::string& archivePath) {
  containers::CurrentArchiveHooks().StopAutoShow();
  ZipMessages::ShowError(archivePath + " 7Zip Error");
}

void ShowNoRoom(const std::string& archivePath) {
  ZipMessages::ShowError(archivePath + ": not enough free space to unpack it (256 MiB must stay free).");
}

// The one work folder, emptied.
bool FreshWorkFolder() {
  if (!Temp7ZipFolder.empty()) modManageFiles::DeleteFolderTree(Temp7ZipFolder, true);
  Temp7ZipFolder = modManageFiles::CreateTempFolder("PMTEMP7Z", false);
  return !Temp7ZipFolder.empty();
}

std::string WorkFolder() {
  std::string folder = Temp7ZipFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// 7zz from cfg::kSevenZipSlot; when it is missing, the user may point at it ("" when not).
std::string SevenZipProgram() {
  std::string& slot = modMainStart::AppConfig.Slot(cfg::kSevenZipSlot);
  if (!slot.empty() && modManageFiles::PathExists(slot)) return slot;
  const int answer = modMainStart::ShowGuardedBox(ZipMessages::GetString("FRMPDF_7ZIPNECCESARY"),
                                                  tk::vbYesNo | tk::vbQuestion, ZipMessages::GetString("ERROR"));
  if (answer != tk::vbYes) return "";
  tk::FileDialogRequest request;
  request.title = ZipMessages::GetString("FRMPDF_7ZIPNECCESARY2");
  request.filters = {{"7z", "7z*"}};
  request.initialFolder = platform::ProgramFolder();
  request.fileMustExist = true;
  request.owner = containers::CurrentArchiveHooks().MainWindow();
  const tk::FileDialogResult chosen = tk::Dialogs().OpenFile(request);
  if (!chosen.accepted || chosen.files.empty()) return "";
  modMainStart::AppConfig.ChangeSetting(cfg::kSevenZipSlot, chosen.files.front());
  return chosen.files.front();
}

// The program's run after the library's; False when the listing fails (told with `showErrors`).
bool UnpackWithProgram(const std::string& archivePath, const std::string& program, bool showErrors) {
  std::string failure;
  const Outcome outcome = sz::UnpackWithProgram(program, archivePath, WorkFolder(), modMainStart::ArchivePassword,
                                                platform::kFreeSpaceFloor, failure, WrittenFiles());
  if (outcome == Outcome::Done) return true;
  FreshWorkFolder();
  if (!showErrors) return false;
  if (outcome == Outcome::Failed) {
    modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
  } else if (outcome == Outcome::NoRoom) {
    ShowNoRoom(archivePath);
  } else if (outcome == Outcome::WrongPassword) {
    containers::CurrentArchiveHooks().StopAutoShow();
    ZipMessages::ShowError(archivePath + ": " + ZipMessages::GetString("WRONG_PASSWORD"));
  } else {
    ShowSevenZipError(archivePath);
  }
  return false;
}

enum class Unpacked { Yes, No, GivenUp };

// The library first; the program where it cannot read the archive.
Unpacked Unpack(const std::string& archivePath, bool askPassword, bool showErrors) {
  std::string failure;
  const Outcome outcome = sz::UnpackWithLibrary(
      archivePath, WorkFolder(), [](const std::string& name) { return modArchiveNames::ExtractedFileName(name); },
      platform::kFreeSpaceFloor, failure, WrittenFiles());
  switch (outcome) {
    case Outcome::Done:
      return Unpacked::Yes;
    case Outcome::Failed:
      if (showErrors) modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
      return Unpacked::No;
    case Outcome::Stopped:
      FreshWorkFolder();
      if (showErrors) ShowSevenZipError(archivePath);
      return Unpacked::No;
    case Outcome::NoRoom:
      FreshWorkFolder();
      if (showErrors) ShowNoRoom(archivePath);
      return Unpacked::No;
    case Outcome::Damaged: {
      // Another unpacker may read more; without one, what was unpacked decides.
      const std::string& slot = modMainStart::AppConfig.Slot(cfg::kSevenZipSlot);
      if (slot.empty() || !modManageFiles::PathExists(slot)) return Unpacked::Yes;
      return UnpackWithProgram(archivePath, slot, showErrors) ? Unpacked::Yes : Unpacked::No;
    }
    default:
      break;
  }
  // Encryption or a method the library lacks. The preview asks nothing and finds no pages.
  if (!askPassword) return Unpacked::Yes;
  modPasswords::AskArchivePassword(archivePath);
  if (!modMainStart::PasswordGiven) return Unpacked::GivenUp;
  const std::string program = SevenZipProgram();
  if (program.empty()) return Unpacked::GivenUp;
  return UnpackWithProgram(archivePath, program, showErrors) ? Unpacked::Yes : Unpacked::No;
}

// The unpacked files, classified by their path inside the work folder.
void Collect(containers::PageListing& listing) {
  std::vector<std::string> files;
  modManageFiles::ListFilesRecursive(Temp7ZipFolder, files, true);
  for (const std::string& file : files) {
    if (listing.PageCount() >= kMaxPages) break;
    if (file.rfind(Temp7ZipFolder, 0) != 0) continue;
    std::error_code error;
    const uint64_t size = fs::file_size(file, error);
    listing.Take({file.substr(Temp7ZipFolder.size()), false, false, error ? 0 : size});
  }
}

// Copies the unpacked file onto `target`, replacing what is there.
bool CopyPage(const std::string& archivePath, const std::string& file, const std::string& target, bool showErrors) {
  std::error_code error;
  fs::create_directories(fs::path(target).parent_path(), error);
  modManageFiles::DeleteFileIfExists(target);
  const std::string temporary = target + ".part";
  fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(temporary, target, error);
  if (!error) return true;
  fs::remove(temporary, error);
  if (showErrors) ShowSevenZipError(archivePath);
  return false;
}

// The info and presentation entries go back as full paths.
void ToFullPath(std::string& entry, const std::string& before) {
  if (!entry.empty() && entry != before) entry = Temp7ZipFolder + entry;
}

}  // namespace

bool List7ZipImages(const std::string& archivePath, tk::ListBox& pageList, bool askPassword, bool showErrors,
                    bool wantInfo, std::string& infoEntry, std::string& presentationEntry) {
  if (listingRunning) return false;
  RunningFlag running;
  const Hourglass hourglass;
  if (!modManageFiles::PathExists(archivePath)) {
    if (showErrors) ShowSevenZipError(archivePath);
    return false;
  }
  if (!FreshWorkFolder()) {
    if (showErrors) ShowSevenZipError(archivePath);
    return false;
  }
  platform::rar::CurrentRunSettings().pump = [] { tk::DoEvents(); };
  switch (Unpack(archivePath, askPassword, showErrors)) {
    case Unpacked::Yes:
      break;
    case Unpacked::No:
    case Unpacked::GivenUp:
      return false;
  }
  const std::string infoBefore = infoEntry;
  const std::string presentationBefore = presentationEntry;
  containers::PageListing listing(archivePath, false, wantInfo, infoEntry, presentationEntry);
  Collect(listing);
  ToFullPath(infoEntry, infoBefore);
  ToFullPath(presentationEntry, presentationBefore);
  if (listing.PageCount() > 0 || !showErrors) {
    listing.FillList(pageList, Temp7ZipFolder);
    return true;
  }
  listing.ShowNoPages();
  return false;
}

bool Extract7ZipFile(const std::string& archivePath, const std::string& entry, const std::string& destFolder,
                     const std::string& destFileName, bool showErrors) {
  const std::string fileName = modArchiveNames::ExtractedFileName(destFileName);
  const std::string inside = entry.rfind(Temp7ZipFolder, 0) == 0 ? entry.substr(Temp7ZipFolder.size()) : "";
  std::error_code error;
  // Only a regular file inside the work folder is served.
  const bool served = !Temp7ZipFolder.empty() && !fileName.empty() && !inside.empty() &&
                      modArchiveNames::ExtractedFileName(inside) == inside &&
                      fs::is_regular_file(fs::symlink_status(entry, error));
  if (!served) {
    if (showErrors) ShowSevenZipError(archivePath);
    return false;
  }
  const std::string target = modManageFiles::AddBackslash(destFolder) + fileName;
  const uint64_t size = fs::file_size(entry, error);
  return containers::ExtractionBudget(archivePath).Write(inside, destFolder, error ? 0 : size, target, [&](uint64_t) {
    return CopyPage(archivePath, entry, target, showErrors);
  });
}

}  // namespace modUn7Zip
