/*
 * Sorts an archive's entries, one Take call each, into pages, entries that are no page, and
 * archives inside the archive. Classify first rules out non-pages and yields the extension that
 * Take then judges. Once the entries are through, FillList shows the pages gathered, while
 * ShowNoPages picks its message by whether an inner archive was seen.
 */
#include "containers/ArchivePageListing.h"

#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/ListBox.h"

namespace containers {

PageListing::PageListing(const std::string& archivePath, bool askPassword, bool wantInfo, std::string& infoEntry,
                         std::string& presentationEntry)
    : archivePath_(archivePath),
      askPassword_(askPassword),
      wantInfo_(wantInfo),
      infoEntry_(infoEntry),
      presentationEntry_(presentationEntry) {}

// True when the entry is no page. An entry too large to be read as a description or a
// presentation is still no page, but it is never chosen.
bool PageListing::Classify(const ListedEntry& entry, std::string& extension) {
  // An entry of exactly the limit may still be chosen. For a larger one the info flag is switched
  // off, and the presentation name goes into a copy that is not written back.
  const bool oversized = entry.size > modArchiveInfo::kMaxInfoFileBytes;
  std::string presentation = presentationEntry_;
  const bool noPage = modArchiveInfo::ClassifyArchiveEntry(entry.name, wantInfo_ && !oversized, extension,
                                                           modMainStart::NormalColourSuspended, presentation,
                                                           infoEntry_, fileInfoSeen_, comicInfoSeen_);
  if (!oversized) presentationEntry_ = presentation;
  return noPage;
}

// False means only that the password was not given, and the listing should stop; skipped entries
// return true. The encrypted page is already in pages_ by then. Once a password is given, later
// encrypted pages do not ask again.
bool PageListing::Take(const ListedEntry& entry) {
  if (entry.directory) return true;
  std::string extension;
  if (Classify(entry, extension)) return true;
  if (modArchiveNames::IsPageExtension(extension)) {
    if (!places_.Take(entry.name)) return true;
    pages_.push_back(entry.name);
    // Only pages count: an archive whose pages are open never asks.
    if (askPassword_ && !passwordAsked_ && entry.encrypted) {
      modPasswords::AskArchivePassword(archivePath_);
      if (!modMainStart::PasswordGiven) return false;
      passwordAsked_ = true;
    }
  } else if (modArchiveNames::IsArchiveExtension(extension)) {
    archiveInside_ = true;
  }
  return true;
}

void PageListing::FillList(tk::ListBox& list, const std::string& prefix) const {
  list.BeginUpdate();
  list.Clear();
  // The prefix is joined as it stands, so it must bring its own separator.
  for (const std::string& page : pages_) list.AddItem(prefix + page);
  list.EndUpdate();
}

void PageListing::ShowNoPages() const {
  const char* key = archiveInside_ ? "FRMMSGBOX_NOPAGESINCOMPRFILEBUTOTHERCOMPRESSED" : "FRMMSGBOX_NOPAGESINCOMPRFILE";
  modMainStart::ShowGuardedBox(ZipMessages::GetString(key), tk::vbOKOnly, modManageFiles::GetFileName(archivePath_));
}

}  // namespace containers
