#include "containers/modUn7Zip.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/SevenZipReading.h"
#include "containers/ZipMessages.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace modUn7Zip {

std::string Temp7ZipFolder;

namespace {

namespace fs = std::filesystem;
namespace sz = platform::sevenzip;
using containers::SevenZipDocument;
using sz::Outcome;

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

// `failure`: what stopped the reader, in words; without it only that it failed.
void ShowSevenZipError(const std::string& archivePath, const std::string& failure = "") {
  // A run given up, for the program's end or by the reader, proves nothing about the archive.
  if (platform::GivenUp()) return;
  containers::CurrentArchiveHooks().StopAutoShow();
  ZipMessages::ShowError(failure.empty() ? archivePath + " 7Zip Error" : failure);
}

void ShowNoRoom(const std::string& archivePath) {
  ZipMessages::ShowError(archivePath + ": not enough free space to unpack it (256 MiB must stay free).");
}

std::string WorkFolder() {
  return platform::WithoutTrailingSlashes(Temp7ZipFolder);
}

// The archive listed last, while its folder holds its files.
SevenZipDocument& Document() {
  static SevenZipDocument document;
  return document;
}

// Whether the archive listed last has been the open document since: its run goes on only while it is.
bool shownSinceListed = false;

// The one work folder, emptied: it counts for the archive about to be listed.
bool FreshWorkFolder(const std::string& archivePath) {
  containers::StopRun(Document());
  shownSinceListed = false;
  if (!Temp7ZipFolder.empty()) {
    containers::ForgetWorkFolder(Temp7ZipFolder);
    modManageFiles::DeleteFolderTree(Temp7ZipFolder, true);
  }
  Document() = SevenZipDocument{};
  Temp7ZipFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::SevenZip, false);
  if (Temp7ZipFolder.empty()) return false;
  containers::ForgetPageUses();
  containers::UseWorkFolder(archivePath, Temp7ZipFolder, {modMainStart::TempFolder}, 0, true);
  Document().archive = archivePath;
  Document().folder = WorkFolder();
  return true;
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

// The 7zz of the settings when it is there, without asking.
std::string ConfiguredProgram() {
  const std::string& slot = modMainStart::AppConfig.Slot(cfg::kSevenZipSlot);
  return !slot.empty() && modManageFiles::PathExists(slot) ? slot : std::string();
}

// Tells a failed road: false in every case.
bool Told(const std::string& archivePath, Outcome outcome, const std::string& failure, bool showErrors) {
  if (!showErrors) return false;
  if (outcome == Outcome::Failed) {
    modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
  } else if (outcome == Outcome::NoRoom) {
    ShowNoRoom(archivePath);
  } else if (outcome == Outcome::WrongPassword) {
    containers::CurrentArchiveHooks().StopAutoShow();
    ZipMessages::ShowError(archivePath + ": " + ZipMessages::GetString("WRONG_PASSWORD"));
  } else {
    ShowSevenZipError(archivePath, outcome == Outcome::Stopped ? failure : "");
  }
  return false;
}

// The listing and the first run through 7zz; what the library wrote goes first.
bool ReadWithProgram(const std::string& archivePath, const std::string& program, bool showErrors) {
  SevenZipDocument& document = Document();
  std::string failure;
  if (!FreshWorkFolder(archivePath)) return Told(archivePath, Outcome::Stopped, failure, showErrors);
  document.program = program;
  document.password = modMainStart::ArchivePassword;
  Outcome outcome = containers::ListDocument(document, failure);
  if (outcome == Outcome::Done) outcome = containers::UnpackListed(document, failure);
  if (outcome == Outcome::Done) return true;
  FreshWorkFolder(archivePath);
  return Told(archivePath, outcome, failure, showErrors);
}

enum class Unpacked { Yes, No, GivenUp };

// The library first; the program where it cannot read the archive. Running out of the budget is
// no failure: the rest is unpacked as it is read.
Unpacked Unpack(const std::string& archivePath, bool askPassword, bool showErrors) {
  SevenZipDocument& document = Document();
  std::string failure;
  Outcome outcome = containers::ListDocument(document, failure);
  if (outcome == Outcome::Done && containers::NamesMayHaveBeenMadeAlike(document)) {
    const std::string program = ConfiguredProgram();
    if (!program.empty()) return ReadWithProgram(archivePath, program, showErrors) ? Unpacked::Yes : Unpacked::No;
  }
  if (outcome == Outcome::Done) outcome = containers::UnpackListed(document, failure);
  switch (outcome) {
    case Outcome::Done:
      return Unpacked::Yes;
    case Outcome::Failed:
      if (showErrors) modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
      return Unpacked::No;
    case Outcome::Stopped:
    case Outcome::NoRoom:
      FreshWorkFolder(archivePath);
      Told(archivePath, outcome, failure, showErrors);
      return Unpacked::No;
    case Outcome::Damaged: {
      // Another unpacker may read more; without one, what was read decides.
      const std::string program = ConfiguredProgram();
      if (program.empty()) return Unpacked::Yes;
      return ReadWithProgram(archivePath, program, showErrors) ? Unpacked::Yes : Unpacked::No;
    }
    default:
      break;
  }
  // Encryption or a method the library lacks. The preview asks nothing and finds no pages.
  if (!askPassword) {
    document.entries.clear();
    document.names.clear();
    document.places.clear();
    return Unpacked::Yes;
  }
  modPasswords::AskArchivePassword(archivePath);
  if (!modMainStart::PasswordGiven) return Unpacked::GivenUp;
  const std::string program = SevenZipProgram();
  if (program.empty()) return Unpacked::GivenUp;
  return ReadWithProgram(archivePath, program, showErrors) ? Unpacked::Yes : Unpacked::No;
}

// The listed files, classified by their page names: a file left out has none.
void Collect(containers::PageListing& listing) {
  const SevenZipDocument& document = Document();
  for (size_t number = 0; number < document.entries.size(); ++number) {
    const std::string& name = document.names[number];
    if (!name.empty()) listing.Take({name, false, false, document.entries[number].size});
  }
}

bool InWorkFolder(const std::string& file) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(file, error));
}

// A method the library lacks, or damage, in a later file: 7zz reads the document on from `inside`,
// when it is there and lists the archive.
std::optional<Outcome> ReadOnWithProgram(const std::string& inside, containers::ReadingWay way, std::string& failure) {
  const std::string program = ConfiguredProgram();
  if (program.empty()) return std::nullopt;
  SevenZipDocument byProgram = Document();
  byProgram.program = program;
  byProgram.password = modMainStart::ArchivePassword;
  if (containers::ListDocument(byProgram, failure) != Outcome::Done) return std::nullopt;
  SevenZipDocument& document = Document() = std::move(byProgram);
  const size_t again = containers::NumberOfName(document, inside);
  if (again >= document.entries.size()) return std::nullopt;
  return containers::UnpackFrom(document, again, way, failure);
}

// The path in the work folder of the page named `inside`; "" when the archive listed last has no
// such page.
std::string FileOfPage(const std::string& archivePath, const std::string& inside) {
  const SevenZipDocument& document = Document();
  const size_t number = containers::NumberOfName(document, inside);
  if (document.archive != archivePath || number >= document.entries.size()) return "";
  return Temp7ZipFolder + document.places[number];
}

// The file of the page named `inside` in the work folder, waited for while the run under way writes
// it, or unpacked now with the files next to it: its path, or "" when it cannot be: `quiet` when
// only room was missing, a run of other pages holds it back, another archive was listed meanwhile,
// the wait was given up or the program ends; otherwise `failure` says why when it can ("": the
// archive failed).
std::string EnsureUnpacked(const std::string& archivePath, const std::string& inside, bool& quiet,
                           std::string& failure) {
  SevenZipDocument& document = Document();
  containers::PollRun(document);
  const std::string file = FileOfPage(archivePath, inside);
  if (file.empty() || InWorkFolder(file)) return file;
  const containers::ReadingWay way = containers::CurrentPageRequest().way;
  Outcome outcome = containers::UnpackFrom(document, containers::NumberOfName(document, inside), way, failure);
  if ((outcome == Outcome::Unreadable || outcome == Outcome::Damaged) && document.program.empty()) {
    if (const std::optional<Outcome> byProgram = ReadOnWithProgram(inside, way, failure)) outcome = *byProgram;
  }
  // 7zz's listing, read on with, may place the page elsewhere.
  if (const std::string placed = FileOfPage(archivePath, inside); InWorkFolder(placed)) return placed;
  quiet = outcome == Outcome::Done || outcome == Outcome::NoRoom || Document().archive != archivePath ||
          platform::GivenUp();
  return "";
}

// A second name of the unpacked file at `target`, which takes no room, made beside it and renamed
// into place. The link is made under its name or not at all: whatever is there already, a link
// or a FIFO another user planted, is neither followed nor replaced.
bool LinkIntoPlace(const std::string& file, const std::string& target) {
  const std::string temporary = target + ".part";
  std::error_code error;
  fs::remove(temporary, error);
  fs::create_hard_link(file, temporary, error);
  if (error) return false;
  fs::rename(temporary, target, error);
  if (!error) return true;
  fs::remove(temporary, error);
  return false;
}

// Puts the unpacked file at `target`, replacing what is there: a second name of the same file; a
// copy, under a new name of its own, where that cannot be.
bool ServePage(const std::string& archivePath, const std::string& file, const std::string& target,
               const std::string& destFolder, bool showErrors) {
  std::error_code error;
  fs::create_directories(fs::path(target).parent_path(), error);
  modManageFiles::DeleteFileIfExists(target);
  if (LinkIntoPlace(file, target)) return true;
  containers::ArchiveWrite write(archivePath, destFolder);
  error.clear();
  const uintmax_t size = fs::file_size(file, error);
  if (!error && !write.Claim(size)) return false;  // no room: the page is not read now, unsaid
  if (!error && platform::CopyFileIntoPlace(file, target)) return true;
  if (showErrors) ShowSevenZipError(archivePath);
  return false;
}

// A run that goes on is looked at by the resource window's timer (PollRun).
void WatchRun() {
  if (containers::PollRun(Document())) tk::FormOf<frmResources>().tmrUnpackRun.SetEnabled(true);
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
  if (!FreshWorkFolder(archivePath)) {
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
    WatchRun();
    return true;
  }
  EndRun();
  listing.ShowNoPages();
  return false;
}

bool PollRun() {
  SevenZipDocument& document = Document();
  if (!document.run) return false;
  // The document is open once the listing's caller made it so; another one open ends its run.
  const bool open = modMainStart::FileList().Tag() == document.archive;
  shownSinceListed = shownSinceListed || open;
  if ((shownSinceListed && !open && !listingRunning) || platform::EndRequested()) containers::StopRun(document);
  return containers::PollRun(document);
}

void EndRun() {
  containers::StopRun(Document());
}

bool Extract7ZipFile(const std::string& archivePath, const std::string& entry, const std::string& destFolder,
                     const std::string& destFileName, bool showErrors) {
  const std::string fileName = modArchiveNames::ExtractedFileName(destFileName);
  const std::string inside = entry.rfind(Temp7ZipFolder, 0) == 0 ? entry.substr(Temp7ZipFolder.size()) : "";
  // Only a regular file inside the work folder is served.
  bool quiet = false;
  std::string failure;
  const std::string file = !Temp7ZipFolder.empty() && !fileName.empty() && !inside.empty() &&
                                   modArchiveNames::ExtractedFileName(inside) == inside
                               ? EnsureUnpacked(archivePath, inside, quiet, failure)
                               : std::string();
  WatchRun();
  if (file.empty()) {
    // No room now is no fault of the archive: the page is not read, unsaid, as on every road.
    if (showErrors && !quiet) ShowSevenZipError(archivePath, failure);
    return false;
  }
  containers::NotePageUse(file);
  return ServePage(archivePath, file, modManageFiles::AddBackslash(destFolder) + fileName, destFolder, showErrors);
}

}  // namespace modUn7Zip
