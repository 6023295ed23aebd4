#include "containers/modUnRAR.h"

#include "containers/ArchiveBudget.h"
#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/archivers/RarArchive.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"

namespace modUnRAR {

bool RarUseTempName = false;

namespace {

namespace rar = platform::rar;
using rar::RarArchive;

void SetPassword(RarArchive& archive) {
  const std::string& password = modMainStart::ArchivePassword;
  archive.SetPassword(password.empty() ? rar::kPlaceholderPassword : password);
}

// A failure that is no code of the reader: its own text, the program's title.
void ShowFailure(const RarArchive& archive, bool stopSlideshow) {
  if (stopSlideshow) containers::CurrentArchiveHooks().StopAutoShow();
  modMainStart::ShowGuardedBox(archive.FailureText(), tk::vbExclamation, "");
}

void Report(const RarArchive& archive, const std::string& archivePath, int code, bool stopSlideshow = false) {
  if (code == rar::kStopped) return;  // the program ends: nothing to tell
  if (code == rar::kFailure) {
    ShowFailure(archive, stopSlideshow);
  } else {
    ShowRarError(modManageFiles::GetFileName(archivePath), code);
  }
}

bool Reopen(RarArchive& archive, const std::string& archivePath, rar::OpenMode mode, bool showErrors) {
  archive.Close();
  const int code = archive.Open(archivePath, mode);
  if (code == rar::kOk) return true;
  if (showErrors) Report(archive, archivePath, code);
  return false;
}

struct ListingRun {
  const std::string& archivePath;
  bool askPassword;
  bool showErrors;
  int32_t managerListIndex;
};

// The listing was given up: the password refused, the manager gone, or a failure told.
constexpr int kGivenUp = -2;

// The walk over the headers; the last code, with `skipFailed` when a skip ended it after pages.
int WalkHeaders(RarArchive& archive, rar::Header& header, int code, const ListingRun& run,
                containers::PageListing& listing, bool& skipFailed) {
  while (code == rar::kOk && listing.PageCount() < kMaxPages) {
    if (run.managerListIndex >= 0) {
      tk::DoEvents();
      if (containers::CurrentArchiveHooks().PreviewListingAbandoned(run.managerListIndex)) return kGivenUp;
    }
    if (!listing.Take({header.name, header.encrypted, header.directory, header.size})) return kGivenUp;
    if (archive.Skip() != rar::kOk) {
      if (listing.PageCount() == 0) {
        if (run.showErrors) Report(archive, run.archivePath, rar::kBadData);
        return kGivenUp;
      }
      skipFailed = true;
      return code;
    }
    code = archive.ReadHeader(header);
  }
  return code;
}

bool ListInto(const ListingRun& run, tk::ListBox& pageList, containers::PageListing& listing) {
  RarArchive archive;
  int code = archive.Open(run.archivePath, rar::OpenMode::List);
  if (code != rar::kOk) {
    if (run.showErrors) Report(archive, run.archivePath, code);
    return false;
  }
  rar::Header header;
  code = archive.ReadHeader(header);
  if (code == rar::kPasswordNeeded && run.askPassword) {
    modPasswords::AskArchivePassword(run.archivePath);
    if (!modMainStart::PasswordGiven) return false;
    if (!Reopen(archive, run.archivePath, rar::OpenMode::List, run.showErrors)) return false;
    SetPassword(archive);
    listing.PasswordAlreadyAsked();
    code = archive.ReadHeader(header);
  }
  bool skipFailed = false;
  code = WalkHeaders(archive, header, code, run, listing, skipFailed);
  if (code == kGivenUp) return false;
  // An archive with encrypted headers that may not ask simply has no pages.
  const bool ended = skipFailed || code == rar::kOk || code == rar::kEndOfArchive || code == rar::kPasswordNeeded;
  if (!ended) {
    if (run.showErrors) Report(archive, run.archivePath, code);
    return false;
  }
  archive.Close();
  if (listing.PageCount() > 0 || !run.showErrors) {
    listing.FillList(pageList);
    return true;
  }
  listing.ShowNoPages();
  return false;
}

// The code told for a failure on an entry.
int EntryFailure(bool encrypted) {
  return encrypted ? rar::kWrongPassword : rar::kBadData;
}

std::string Target(const std::string& destFolder, const std::string& destFileName) {
  return modManageFiles::AddBackslash(destFolder) + destFileName;
}

// The current entry written to `target` within the room the archive's budget gives it once its
// size is known (a larger page than the cap is the reader's to refuse, as damage): the reader's
// code, or kNoRoom. The claim ends with the write, before a failure is told: a box may wait for
// the user as long as he likes, and the budget is the other pages' meanwhile.
constexpr int kNoRoom = -3;

int ExtractWithinBudget(RarArchive& archive, const rar::Header& header, const std::string& archivePath,
                        const std::string& destFolder, const std::string& target) {
  containers::ArchiveWrite write(archivePath, destFolder);
  const std::optional<uint64_t> allowance = header.size > 0 ? write.Claim(header.size) : write.ClaimPage();
  if (!allowance) return kNoRoom;
  return archive.Extract(target, *allowance);
}

// One write of the entry as destFolder + fileName, through the temporary name when needed.
bool ExtractToTarget(const std::string& archivePath, const std::string& entryName, const std::string& destFolder,
                     const std::string& fileName, bool showErrors) {
  const std::string target = Target(destFolder, fileName);
  int16_t result = 0;
  if (!RarUseTempName) result = ExtractRarEntry(archivePath, entryName, destFolder, fileName, showErrors);
  if (RarUseTempName || (result == 2 && !modManageFiles::PathExists(target))) {
    RarUseTempName = true;
    const std::string targetFolder = modManageFiles::GetFolderOrSelf(target);
    if (!modManageFiles::PathExists(targetFolder)) modMainStart::MakeFolderPath(targetFolder);
    const std::string tempName = "tmp.exttmp." + modManageFiles::GetExtension(modManageFiles::GetFileName(fileName));
    result = ExtractRarEntry(archivePath, entryName, destFolder, tempName, showErrors);
    const std::string tempPath = Target(destFolder, tempName);
    if (result == 2 && modManageFiles::PathExists(tempPath)) {
      modManageFiles::CopyOrMoveWithShell(0, tempPath, target, false, false, true);
    }
  }
  return result != 0;
}

}  // namespace

void PrepareToolRun() {
  rar::RunSettings& settings = rar::CurrentRunSettings();
  settings.pump = [] { tk::DoEvents(); };
  std::string staging = modMainStart::TempFolder;
  while (staging.size() > 1 && staging.back() == '/') staging.pop_back();
  settings.stagingParent = staging;
}

std::string RarErrorText(int code) {
  switch (code) {
    case rar::kBadData:
      return ":File header broken";
    case rar::kBadVolume:
      return ": Bad volume";
    case rar::kUnknownFormat:
      return ": " + ZipMessages::GetString("UNKNOWN_FORMAT");
    case rar::kOpenError:
      return ": Volume open error";
    case rar::kCreateError:
      return ": File create error";
    case rar::kCloseError:
      return ": File close error";
    case rar::kReadError:
      return ": Read error";
    case rar::kWriteError:
      return ": Write error";
    case rar::kWrongPassword:
      return ":File header broken \u00BF\u00BF" + ZipMessages::GetString("WRONG_PASSWORD") + "??";
    default:
      return ": Error";
  }
}

void ShowRarError(const std::string& fileName, int code) {
  containers::CurrentArchiveHooks().StopAutoShow();
  ZipMessages::ShowError(fileName + RarErrorText(code));
}

bool ListRarImages(const std::string& archivePath, tk::ListBox& pageList, bool askPassword, bool showErrors,
                   bool wantInfo, std::string& infoEntry, std::string& presentationEntry, int32_t managerListIndex) {
  RarUseTempName = false;
  PrepareToolRun();
  containers::PageListing listing(archivePath, askPassword, wantInfo, infoEntry, presentationEntry);
  return ListInto({archivePath, askPassword, showErrors, managerListIndex}, pageList, listing);
}

int16_t ExtractRarEntry(const std::string& archivePath, const std::string& entryName, const std::string& destFolder,
                        const std::string& destFileName, bool showErrors) {
  PrepareToolRun();
  RarArchive archive;
  int code = archive.Open(archivePath, rar::OpenMode::Extract);
  if (code != rar::kOk) {
    if (showErrors) Report(archive, archivePath, code, true);
    return code == rar::kFailure ? 0 : 1;
  }
  rar::Header header;
  code = archive.ReadHeader(header);
  if (code == rar::kPasswordNeeded) {
    if (!Reopen(archive, archivePath, rar::OpenMode::Extract, showErrors)) return 1;
    SetPassword(archive);
    code = archive.ReadHeader(header);
  }
  // A folder is never the page: a file of its name may follow it.
  while (code == rar::kOk && (header.directory || header.name != entryName)) {
    if (archive.Skip() != rar::kOk) {
      if (showErrors) ShowRarError(modManageFiles::GetFileName(archivePath), EntryFailure(header.encrypted));
      return 1;
    }
    code = archive.ReadHeader(header);
  }
  if (code != rar::kOk) {
    if (code == rar::kFailure && showErrors) ShowFailure(archive, true);
    if (code != rar::kBadData) return 0;
    if (showErrors) ShowRarError(modManageFiles::GetFileName(archivePath), EntryFailure(header.encrypted));
    return 1;
  }
  if (header.encrypted) SetPassword(archive);
  // The writer's rules: the file stays inside the destination folder.
  const std::string safeName = modArchiveNames::ExtractedFileName(destFileName);
  if (safeName.empty()) return 0;
  code = ExtractWithinBudget(archive, header, archivePath, destFolder, Target(destFolder, safeName));
  if (code == rar::kOk) return 2;
  if (code == rar::kStopped || code == kNoRoom) return 0;  // the program ends, or no room: nothing to tell
  if (code == rar::kFailure) {
    if (showErrors) ShowFailure(archive, true);
    return 0;
  }
  if (showErrors) {
    // A target that cannot be written is told as such; the entry's own failure as damage.
    const bool targetProblem = code == rar::kCreateError || code == rar::kWriteError || code == rar::kCloseError;
    ShowRarError(modManageFiles::GetFileName(archivePath), targetProblem ? code : EntryFailure(header.encrypted));
  }
  return 1;
}

bool ExtractRarFile(const std::string& archivePath, const std::string& entryName, const std::string& destFolder,
                    const std::string& destFileName, bool showErrors) {
  // The writer's rules: the file, and the move onto it, stay inside the destination folder.
  const std::string fileName = modArchiveNames::ExtractedFileName(destFileName);
  if (fileName.empty()) return false;
  return ExtractToTarget(archivePath, entryName, destFolder, fileName, showErrors);
}

}  // namespace modUnRAR
