/*
 * Tells a comic file's kind from its signature, lists or extracts its entries through the reader
 * for that kind, and prepares what the preview shows: label texts, info values and the cover's
 * rectangle. The kind from PreviewKindOf is what List and Extract switch on. An entry name goes
 * through InfoCopyName or CoverCopyName to become a plain file name for the extracted copy, and
 * ReadInfoValues can read an info file only once it is in the folder. The functions here keep no
 * state of their own between calls.
 */
#include "manager/ComicPreview.h"

#include <vector>

#include "containers/modArchiveNames.h"
#include "containers/modManageCompressFiles.h"
#include "containers/modUnACE.h"
#include "containers/modUnRAR.h"
#include "containers/modUnZIP.h"
#include "core/CReadWriteFile.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"
#include "platform/win32/LocaleInfo.h"

namespace manager {
namespace {

constexpr int16_t kInfoLabelLength = 25;
constexpr double kBytesPerMB = 1000000;

}  // namespace

// The first matching signature wins. Rar is returned without a test of its own, so it does not
// prove that the file is a RAR.
PreviewKind PreviewKindOf(const std::string& path) {
  using namespace modManageCompressFiles;
  if (HasZipSignature(path)) return PreviewKind::Zip;
  if (HasAceSignature(path)) return PreviewKind::Ace;
  if (Has7zSignature(path)) return PreviewKind::SevenZip;
  return PreviewKind::Rar;
}

// The presentation entry the readers report is dropped here. For SevenZip the answer is false,
// with the list and infoEntry left as they were passed.
bool PreviewArchiveHooks::List(PreviewKind kind, const std::string& path, tk::ListBox& list, bool wantInfo,
                               std::string& infoEntry, int32_t listIndex) {
  std::string presentationEntry;
  switch (kind) {
    case PreviewKind::Zip:
      return modUnZIP::ListZipImages(path, list, false, false, wantInfo, infoEntry, presentationEntry, true, listIndex);
    case PreviewKind::Ace:
      // The ACE lister takes no listIndex, so the caller's value has no effect for this kind.
      return modUnACE::ListAceImages(path, list, false, false, wantInfo, infoEntry, presentationEntry);
    case PreviewKind::Rar:
      return modUnRAR::ListRarImages(path, list, false, false, wantInfo, infoEntry, presentationEntry, listIndex);
    case PreviewKind::SevenZip:
      break;
  }
  return false;
}

bool PreviewArchiveHooks::Extract(PreviewKind kind, const std::string& path, const std::string& entry,
                                  const std::string& folder, const std::string& fileName) {
  switch (kind) {
    case PreviewKind::Zip:
      return modUnZIP::ExtractZipFile(path, entry, folder, fileName, false, true);
    case PreviewKind::Ace:
      return modUnACE::ExtractAceFile(path, entry, folder, fileName, false);
    case PreviewKind::Rar:
      return modUnRAR::ExtractRarFile(path, entry, folder, fileName, false);
    case PreviewKind::SevenZip:
      break;
  }
  return false;
}

// For example, 24 images and 12350000 bytes: 12350000 / 1000000 = 12.35.
std::string ImageCountLine(int count, uintmax_t bytes) {
  return std::to_string(count) + "    (" + platform::FormatFixedNumber(static_cast<double>(bytes) / kBytesPerMB, 2) +
         " MB)";
}

std::string InfoLabelText(const std::string& value) {
  return value.empty() ? "-" : modMainStart::ShortenText(value, kInfoLabelLength);
}

std::string InfoCopyName(const std::string& entry) {
  return modManageFiles::GetFileName(modArchiveNames::ExtractedFileName(entry));
}

std::optional<std::string> CoverCopyName(const std::string& entry) {
  const std::string name = InfoCopyName(entry);
  if (name.empty()) return std::nullopt;
  return modArchiveNames::TemporaryFileName(name);
}

// On false the caller's values stay untouched; on success all three are overwritten.
bool ReadInfoValues(const std::string& folder, const std::string& fileName, std::array<std::string, 3>& values) {
  CReadWriteFile file;
  if (!file.b_SetFile(folder, fileName, true, true)) return false;
  std::vector<std::string> read;
  bool done = false;
  // Lower-casing first lets "XML" match too.
  if (platform::LowerCase1252(modManageFiles::GetExtension(fileName)) == "xml") {
    std::string comment;
    done = modArchiveInfo::ReadComicInfoXml(file, comment, read, false);
  } else {
    std::string rest;
    const std::vector<std::string> headers(modMainStart::InfoHeaders.begin(), modMainStart::InfoHeaders.end());
    done = file.b_ReadAllLinesFileByHeader(headers, read, false, rest);
  }
  if (!done) return false;
  // Values the reader did not return become empty, and those past the third are ignored.
  for (size_t i = 0; i < values.size(); ++i) values[i] = i < read.size() ? read[i] : std::string();
  return true;
}

CoverPlacement PlaceCover(double coverWidth, double coverHeight, double areaWidth, double areaHeight) {
  CoverPlacement placement;
  // A size of zero or less gives the all-zero placement and keeps the divisions below from
  // dividing by zero.
  if (coverWidth <= 0 || coverHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return placement;
  const double rw = coverWidth / areaWidth;
  const double rh = coverHeight / areaHeight;
  // A 3000 x 4500 cover in a 3000 x 3000 area has ratios 1 and 1.5; dividing by 1.5 gives 2000 x
  // 3000, at left 500 and top 0.
  const double s = rh > rw ? rh : rw;
  placement.width = coverWidth / s;
  placement.height = coverHeight / s;
  placement.left = (areaWidth - placement.width) / 2;
  placement.top = (areaHeight - placement.height) / 2;
  return placement;
}

}  // namespace manager
