#include "containers/modUnZIP.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "containers/ArchiveHooks.h"
#include "containers/ArchivePageListing.h"
#include "containers/DocumentReaders.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modPasswords.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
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

bool ListInto(const std::string& archivePath, tk::ListBox& list, bool showErrors, bool useThirdReader,
              int32_t searchIndex, containers::PageListing& listing, bool& filled) {
  ListingReader reader;
  CZip& zip = reader.zip();
  if (!zip.IsZipFile(archivePath) || zip.FileCount() <= 0 || !zip.CanUnpack()) {
    if (showErrors) {
      const std::string& problem = zip.DirectoryProblem();
      ZipMessages::ShowError(archivePath + ": " +
                             (problem.empty() ? ZipMessages::GetString("UNKNOWN_FORMAT") : problem));
    }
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
  (useThirdReader ? ZipForPreview() : ZipForDocument()).Get_Contents(archivePath);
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

}  // namespace

CZip& ZipForListing() {
  static CZip zip;
  return zip;
}

namespace {

CZip PageReader() {
  CZip zip;
  zip.SetMaxEntrySize(kMaxPageBytes);
  return zip;
}

}  // namespace

CZip& ZipForDocument() {
  static CZip zip = PageReader();
  return zip;
}

CZip& ZipForPreview() {
  static CZip zip = PageReader();
  return zip;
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
  CZip& zip = useThirdReader ? ZipForPreview() : ZipForDocument();
  // An archive replaced or written while open is read as it is now: offsets of its old directory
  // would not fit it.
  if (zip.ZipName() == archivePath && zip.NameReachesAnotherFile()) zip.Get_Contents(archivePath);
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
  return ReportResult(result, archivePath, zip.Method(zip.FileNumber(entryName)), showErrors);
}

bool FirstEntryMadeByZip23Ntfs() {
  return ZipForDocument().GetFirstFileVersion() == modArchiveNames::kMadeByZip23Ntfs;
}

}  // namespace modUnZIP
