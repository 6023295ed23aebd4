#include "containers/modUnZIP.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/PathOpenerHooks.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/ListBox.h"

namespace modUnZIP {

bool ZipTempNameMode = false;

namespace {

// Takes one entry into the listing; false when the user gave up at the password.
bool TakeEntry(const CZip& zip, int32_t number, containers::PageListing& listing) {
  return listing.Take({zip.FileNameUtf8(number), zip.Encrypted(number), zip.IsDir(number), zip.FileSize(number)});
}

// A listing that pumps events can be interrupted by another listing; that one reads into a
// reader of its own so the interrupted one keeps its archive's directory.
class ListingReader {
 public:
  ListingReader() {
    if (depth_ > 0) nested_.emplace();
    ++depth_;
  }
  ~ListingReader() { --depth_; }
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;
  CZip& zip() { return nested_ ? *nested_ : ZipForListing(); }

 private:
  static inline int depth_ = 0;
  std::optional<CZip> nested_;  // made only for a listing that interrupts another
};

// A reader of pages, and what it met of its archive since a listing loaded it.
struct PageReader {
  PageReader() { zip.SetMaxEntrySize(kMaxPageBytes); }
  CZip zip;
  // Its directory was read again since: the archive's name reached another file.
  bool changed = false;
  // The change was told and the comic listed again; the next read of the directory forgets it.
  bool told = false;
};

PageReader& ReaderOf(bool preview) {
  static PageReader document, previewReader;
  return preview ? previewReader : document;
}

// Why the reader's last directory read found no archive it can read.
std::string WhyUnreadable(const CZip& zip) {
  if (zip.CutShort()) return ZipMessages::GetString("ARCHIVE_CUTSHORT");
  const std::string& problem = zip.DirectoryProblem();
  return problem.empty() ? ZipMessages::GetString("UNKNOWN_FORMAT") : problem;
}

void TellUnreadable(const CZip& zip, const std::string& archivePath) {
  ZipMessages::ShowError(archivePath + ": " + WhyUnreadable(zip));
}

bool ListInto(const std::string& archivePath, tk::ListBox& list, bool showErrors, bool useThirdReader,
              int32_t searchIndex, containers::PageListing& listing, bool& filled) {
  ListingReader reader;
  CZip& zip = reader.zip();
  // An archive without entries is read: it is one without pages.
  if (!zip.IsZipFile(archivePath) || !zip.CanUnpack()) {
    if (showErrors) TellUnreadable(zip, archivePath);
    return false;
  }
  const int32_t last = std::min(zip.FileCount(), kMaxListedEntries);
  for (int32_t number = 1; number <= last; ++number) {
    if (searchIndex != -1) {
      tk::DoEvents();
      if (containers::CurrentArchiveHooks().PreviewListingAbandoned(searchIndex)) return false;
    }
    if (!TakeEntry(zip, number, listing)) return false;
  }
  if (listing.PageCount() == 0 && showErrors) {
    listing.ShowNoPages();
    return false;
  }
  listing.FillList(list);
  filled = true;
  PageReader& loaded = ReaderOf(useThirdReader);
  loaded.changed = loaded.told = false;
  loaded.zip.Get_Contents(archivePath);
  return true;
}

// The second road: unpack under a fixed temporary name, then move the file into place.
int16_t ExtractThroughTempName(CZip& zip, const std::string& archivePath, const std::string& entryName,
                               const std::string& folder, const std::string& fileName, bool useThirdReader) {
  ZipTempNameMode = true;
  const std::string target = modManageFiles::AddBackslash(folder) + fileName;
  const std::string targetFolder = modManageFiles::GetFolderOrSelf(target);
  if (!modManageFiles::PathExists(targetFolder)) modMainStart::MakeFolderPath(targetFolder);
  const std::string tempName = "tmp.exttmp." + modManageFiles::GetExtension(modManageFiles::GetFileName(fileName));
  // The temporary file is looked for where it was written.
  const std::string tempFolder = useThirdReader ? targetFolder : folder;
  int16_t result = zip.UnPackOneFile(archivePath, entryName, tempFolder, tempName, modMainStart::ArchivePassword);
  const std::string tempPath = modManageFiles::AddBackslash(tempFolder) + tempName;
  if (result == CZip::kUnpackOk && modManageFiles::PathExists(tempPath)) {
    modManageFiles::CopyOrMoveWithShell(0, tempPath, target, false, false, true);
  }
  return result;
}

void ShowExtractionFailure(const std::string& archivePath, const std::string& what) {
  containers::CurrentArchiveHooks().StopAutoShow();
  ZipMessages::ShowError(modManageFiles::GetFileName(archivePath) + what);
}

// `method`: the name of the entry's method, for a refusal.
bool ReportResult(int16_t result, const std::string& archivePath, const std::string& method, bool showErrors) {
  switch (result) {
    case CZip::kUnpackOk:
      return true;
    case CZip::kUnpackWrongPassword:
      if (showErrors) ShowExtractionFailure(archivePath, ": \u00BF" + ZipMessages::GetString("WRONG_PASSWORD") + "?");
      return true;
    case CZip::kUnpackStopped:
      return false;  // the program ends: nothing to tell
    case CZip::kUnpackDamaged:
      // The reader has told what was wrong with the entry.
      if (showErrors) containers::CurrentArchiveHooks().StopAutoShow();
      return false;
    case CZip::kUnpackUnsupportedMethod:
      if (showErrors) ShowExtractionFailure(archivePath, ": Not supported format (" + method + ")");
      return false;
    default:
      if (showErrors) ShowExtractionFailure(archivePath, ": Error");
      return false;
  }
}

// The entry unpacked, through the temporary name when needed: the reader's result.
int16_t UnpackEntry(CZip& zip, const std::string& archivePath, const std::string& entryName, const std::string& folder,
                    const std::string& fileName, bool useThirdReader) {
  int16_t result = CZip::kUnpackNotFound;
  if (!ZipTempNameMode) {
    result = zip.UnPackOneFile(archivePath, entryName, folder, fileName, modMainStart::ArchivePassword);
  }
  if (ZipTempNameMode ||
      (result == CZip::kUnpackOk && !modManageFiles::PathExists(modManageFiles::AddBackslash(folder) + fileName))) {
    result = ExtractThroughTempName(zip, archivePath, entryName, folder, fileName, useThirdReader);
  }
  return result;
}

// An archive replaced or written while open is read as it is now: offsets of its old directory
// would not fit it.
void FollowChange(PageReader& reader, const std::string& archivePath) {
  if (reader.zip.ZipName() != archivePath || !reader.zip.NameReachesAnotherFile()) return;
  reader.zip.Get_Contents(archivePath);
  reader.changed = true;
  reader.told = false;
}

// A page that the archive's change on disk took away is still a page (the caller leaves it in the
// list). Told with the errors: an archive that cannot be read now says why, at every page; one
// that was read says once that it changed, and is listed again at the page asked for, which every
// page missed until then tells.
void TellMissedByChange(PageReader& reader, const std::string& archivePath, bool showErrors) {
  containers::CountPageMissedByChange();
  if (!showErrors) return;
  containers::CurrentArchiveHooks().StopAutoShow();
  if (!reader.zip.DirectoryRead()) {
    TellUnreadable(reader.zip, archivePath);
    return;
  }
  if (!std::exchange(reader.told, true)) {
    const std::string name = modManageFiles::GetFileName(archivePath);
    modMainStart::ShowGuardedBox(FillPlaces(ZipMessages::GetString("ARCHIVE_CHANGEDONDISK"), {name}),
                                 tk::vbExclamation);
  }
  core::CurrentPathOpenerHooks().ListArchiveAgain(archivePath);
}

}  // namespace

CZip& ZipForListing() {
  static CZip zip;
  return zip;
}

CZip& ZipForDocument() {
  return ReaderOf(false).zip;
}

CZip& ZipForPreview() {
  return ReaderOf(true).zip;
}

bool ListZipImages(const std::string& archivePath, tk::ListBox& list, bool askPassword, bool showErrors, bool wantInfo,
                   std::string& infoEntry, std::string& presentationEntry, bool useThirdReader, int32_t searchIndex) {
  ZipTempNameMode = false;
  bool filled = false;
  try {
    containers::PageListing listing(archivePath, askPassword, wantInfo, infoEntry, presentationEntry);
    return ListInto(archivePath, list, showErrors, useThirdReader, searchIndex, listing, filled);
  } catch (const std::exception& error) {
    if (showErrors) modMainStart::ShowGuardedBox(error.what(), tk::vbExclamation, "");
    return filled;
  }
}

bool ExtractZipFile(const std::string& archivePath, const std::string& entryName, const std::string& folder,
                    const std::string& fileName, bool showErrors, bool useThirdReader) {
  PageReader& reader = ReaderOf(useThirdReader);
  CZip& zip = reader.zip;
  FollowChange(reader, archivePath);
  // The claim ends with the unpacking, before a failure is told: a box may wait for the user as
  // long as he likes, and the budget is the other pages' meanwhile.
  ZipMessages::HeldErrors told;
  int16_t result = CZip::kUnpackNotFound;
  {
    // The reader unpacks no more than the entry declares; a page without room is not read, unsaid.
    containers::ArchiveWrite write(archivePath, folder);
    if (!write.Claim(zip.FileSize(zip.FileNumber(entryName)))) return false;
    result = UnpackEntry(zip, archivePath, entryName, folder, fileName, useThirdReader);
  }
  told.Show();
  if (result == CZip::kUnpackNotFound && reader.changed) {
    TellMissedByChange(reader, archivePath, showErrors);
    return false;
  }
  return ReportResult(result, archivePath, zip.Method(zip.FileNumber(entryName)), showErrors);
}

bool FirstEntryMadeByZip23Ntfs() {
  return ZipForDocument().GetFirstFileVersion() == modArchiveNames::kMadeByZip23Ntfs;
}

}  // namespace modUnZIP
