/*
 * Lists the pages of an ACE archive and extracts single pages by running outside tools rather than
 * decoding anything itself. Listing and extraction both prepare the tool run and then index the
 * archive; extraction keeps nothing from an earlier listing, so it looks the entry up by name
 * again and hands its index to unar. A kFailure code comes with its own text, which is shown as it
 * is, while other failures are told through ShowACEError.
 */
#include "containers/modUnACE.h"

#include <optional>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/ZipMessages.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modUnRAR.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/RarTools.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"

namespace modUnACE {
namespace {

namespace rar = platform::rar;

// The only code the callers pass.
constexpr int kListingCode = 100;
constexpr int kUnknownMethod = 132;
constexpr size_t kMaxPages = 10000;

// lsar names an archive comment like an entry; it is none.
bool IsComment(const rar::ToolEntry& entry) {
  return entry.name.empty();
}

}  // namespace

// The text brings its own colon, so it is put straight after the name. Code 100, which stands for
// general failures here, has no case and gives ": Error"; 132 gives the text about the compression
// method.
std::string AceErrorText(int code) {
  switch (code) {
    case 5:
      return ": Volume open error";
    case 6:
      return ": Read error";
    case 7:
      return ": Write error";
    case 12:
      return ":File header broken";
    case 13:
      return ": Bad volume";
    case 14:
      return ": " + ZipMessages::GetString("UNKNOWN_FORMAT");
    case 16:
      return ": File create error";
    case 17:
      return ": File close error";
    case 69:
      return ":File header broken \u00BF\u00BF" + ZipMessages::GetString("WRONG_PASSWORD") + "??";
    case 132:
      return ": ACE compression method not known in this version";
    default:
      return ": Error";
  }
}

void ShowACEError(const std::string& name, int code) {
  containers::CurrentArchiveHooks().StopAutoShow();
  ZipMessages::ShowError(name + AceErrorText(code));
}

bool ListAceImages(const std::string& archivePath, tk::ListBox& pageList, bool /*askPassword*/, bool showErrors,
                   bool wantInfo, std::string& infoEntry, std::string& presentationEntry) {
  // Sets the event pump and the staging folder for the tools, so it has to come before
  // IndexWithTools.
  modUnRAR::PrepareToolRun();
  std::vector<rar::ToolEntry> entries;
  std::string failure;
  const int code = rar::IndexWithTools(archivePath, entries, failure);
  if (code == rar::kFailure) {
    if (showErrors) modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
    return false;
  }
  if (code != rar::kOk) {
    if (showErrors) ShowACEError(archivePath, kListingCode);
    return false;
  }
  containers::PageListing listing(archivePath, false, wantInfo, infoEntry, presentationEntry);
  for (const rar::ToolEntry& entry : entries) {
    // Tested before an entry is taken: the one that brings the count to 10000 stays, and nothing
    // after it is looked at.
    if (listing.PageCount() >= kMaxPages) break;
    // Entries are passed as not encrypted and with size 0, so Take's result, a sign of giving up
    // at the password, is not needed.
    if (!IsComment(entry)) listing.Take({entry.name, false, entry.directory, 0});
  }
  if (listing.PageCount() > 0 || !showErrors) {
    listing.FillList(pageList);
    return true;
  }
  listing.ShowNoPages();
  return false;
}

bool ExtractAceFile(const std::string& archivePath, const std::string& entry, const std::string& destFolder,
                    const std::string& destFileName, bool showErrors) {
  modUnRAR::PrepareToolRun();
  // The file lands flat in the folder, under the asked name; nothing leads out of it.
  const std::string fileName = modManageFiles::GetFileName(modArchiveNames::ExtractedFileName(destFileName));
  std::vector<rar::ToolEntry> entries;
  std::string failure;
  int code = rar::IndexWithTools(archivePath, entries, failure);
  // A folder is never the page: a file of its name may follow it.
  const rar::ToolEntry* found = nullptr;
  for (const rar::ToolEntry& candidate : entries) {
    // The names must match exactly, and the first of several equal ones wins.
    if (!IsComment(candidate) && !candidate.directory && candidate.name == entry) {
      found = &candidate;
      break;
    }
  }
  // A missing entry or an empty file name joins the failures told below, as ": Error". An index
  // failure keeps its own code, and found is used only while the code is kOk.
  if (code == rar::kOk && (found == nullptr || fileName.empty())) code = rar::kBadData;
  if (code == rar::kOk) {
    const std::string target = modManageFiles::AddBackslash(destFolder) + fileName;
    // lsar names no sizes: the room of one page is claimed, and unar takes it as its budget.
    containers::ArchiveWrite write(archivePath, destFolder);
    const std::optional<uint64_t> allowance = write.ClaimPage();
    // No room ends quietly, even with showErrors.
    if (!allowance) return false;
    code = rar::ExtractWithUnar(archivePath, found->index, modMainStart::ArchivePassword, target, failure, *allowance);
  }
  if (code == rar::kOk) return true;
  if (!showErrors) return false;
  // This box does not stop the slideshow itself, as ShowACEError does, so that is done first.
  if (code == rar::kFailure) {
    containers::CurrentArchiveHooks().StopAutoShow();
    modMainStart::ShowGuardedBox(failure, tk::vbExclamation, "");
  } else {
    // unar refuses what it cannot decode (ACE 2.0 methods, encrypted entries).
    ShowACEError(archivePath, code == rar::kWrongPassword ? kUnknownMethod : kListingCode);
  }
  return false;
}

}  // namespace modUnACE
