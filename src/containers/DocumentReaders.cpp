/*
 * Maps a file extension or an archive kind to the functions that list and extract that kind. One
 * table of rows, built at the first lookup and kept for the rest of the run, serves the lookups by
 * extension and by kind. They hand out the row itself, so a function swapped through a returned
 * pointer or reference is the one ExtractPageOfKind calls next.
 */
#include "containers/DocumentReaders.h"

#include <array>
#include <utility>

#include "containers/ZipProgramMessages.h"
#include "containers/modUn7Zip.h"
#include "containers/modUnACE.h"
#include "containers/modUnRAR.h"
#include "containers/modUnZIP.h"
#include "core/modMainStart.h"
#include "platform/archivers/RarArchive.h"
#include "platform/toolkit/Dialogs.h"

namespace containers {
namespace {

uint64_t pagesMissedByChange = 0;

// The viewer's ZIP reader: the document's reader object, never the comic manager's row.
bool ListZip(const std::string& archive, tk::ListBox& list, bool askPassword, bool reportNoPages, bool wantInfo,
             std::string& infoEntry, std::string& presentationEntry) {
  return modUnZIP::ListZipImages(archive, list, askPassword, reportNoPages, wantInfo, infoEntry, presentationEntry,
                                 false, -1);
}

// ExtractZipFile takes one argument more than ExtractFileFn passes, so this wrapper supplies it
// and fits into a row.
bool ExtractZip(const std::string& archive, const std::string& entry, const std::string& folder,
                const std::string& fileName, bool showErrors) {
  return modUnZIP::ExtractZipFile(archive, entry, folder, fileName, showErrors, false);
}

bool ListRar(const std::string& archive, tk::ListBox& list, bool askPassword, bool reportNoPages, bool wantInfo,
             std::string& infoEntry, std::string& presentationEntry) {
  return modUnRAR::ListRarImages(archive, list, askPassword, reportNoPages, wantInfo, infoEntry, presentationEntry, -1);
}

// Indexed by ArchiveKind.
std::array<ArchiveReader, 4>& Rows() {
  // The lookups index by position and don't search the kind field, so each row must stand at the
  // place its ArchiveKinds value gives, k7ZipKind at 3 for example.
  static std::array<ArchiveReader, 4> rows = {{
      {kRarKind, "cbr", "RAR archives", ListRar, modUnRAR::ExtractRarFile},
      {kZipKind, "cbz", "ZIP archives", ListZip, ExtractZip},
      {kAceKind, "cba", "ACE archives", modUnACE::ListAceImages, modUnACE::ExtractAceFile},
      {k7ZipKind, "cb7", "7z and tar archives", modUn7Zip::List7ZipImages, modUn7Zip::Extract7ZipFile},
  }};
  return rows;
}

constexpr std::array<std::pair<std::string_view, ArchiveKinds>, 10> kExtensions = {{
    {"zip", kZipKind},
    {"cbz", kZipKind},
    {"rar", kRarKind},
    {"cbr", kRarKind},
    {"7z", k7ZipKind},
    {"cb7", k7ZipKind},
    {"tar", k7ZipKind},
    {"cbt", k7ZipKind},
    {"ace", kAceKind},
    {"cba", kAceKind},
}};

}  // namespace

ArchiveReader* ArchiveReaderFor(std::string_view extension) {
  for (const auto& [name, kind] : kExtensions) {
    // The match is exact, so "CBZ" finds nothing. "cbt" gives k7ZipKind, hence index 3, the row
    // whose own comicExtension is "cb7".
    if (name == extension) return &Rows()[kind];
  }
  return nullptr;
}

ArchiveReader& ArchiveReaderOfKind(int16_t kind) {
  // A kind outside the table throws std::out_of_range; -1 does too, as the cast turns it into a
  // huge index.
  return Rows().at(static_cast<size_t>(kind));
}

bool ExtractPageOfKind(int16_t kind, const std::string& archive, const std::string& entry, const std::string& folder,
                       const std::string& fileName, bool showErrors) {
  // Unlike ArchiveReaderOfKind, a bad kind gives false here and no exception: -1 stops at the
  // first test, 4 at the second.
  if (kind < 0 || static_cast<size_t>(kind) >= Rows().size()) return false;
  const ExtractFileFn& extract = Rows()[static_cast<size_t>(kind)].extract;
  // Calling an empty std::function would throw, so it is tested first.
  return extract && extract(archive, entry, folder, fileName, showErrors);
}

uint64_t PagesMissedByChange() {
  return pagesMissedByChange;
}

void CountPageMissedByChange() {
  ++pagesMissedByChange;
}

void ShowCannotOpenYet(const std::string& name, const std::string& path) {
  modMainStart::ShowGuardedBox(name + " cannot be opened yet: " + path, tk::vbExclamation, "");
}

}  // namespace containers
