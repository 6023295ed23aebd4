#pragma once

#include <string>

#include "containers/DocumentReaders.h"
#include "containers/modMultiThreadingExtract.h"
#include "containers/modUnRAR.h"
#include "containers/modUnZIP.h"
#include "core/HookSlot.h"

// The archive extractors the page loader uses, one per archive kind, and the background worker's
// copies. Each extractor writes one entry as folder + fileName and answers whether that worked
// (with showErrors it tells a failure itself). ZIP and RAR are the program's own readers; the other kinds
// answer through the reader table (DocumentReaders). Tests install fakes.
namespace imaging {

class PageExtractors {
 public:
  virtual ~PageExtractors() = default;

  // The worker's pre-extracted copy of a page: true with its path when that file exists.
  virtual bool GetPreExtractedFile(const std::string& pageName, std::string& path) {
    return modMultiThreadingExtract::GetPreExtractedFile(pageName, path);
  }
  virtual bool ExtractRarFile(const std::string& archive, const std::string& entry, const std::string& folder,
                              const std::string& fileName, bool showErrors) {
    return modUnRAR::ExtractRarFile(archive, entry, folder, fileName, showErrors);
  }
  virtual bool ExtractZipFile(const std::string& archive, const std::string& entry, const std::string& folder,
                              const std::string& fileName, bool showErrors, bool useThirdReader) {
    return modUnZIP::ExtractZipFile(archive, entry, folder, fileName, showErrors, useThirdReader);
  }
  virtual bool ExtractAceFile(const std::string& archive, const std::string& entry, const std::string& folder,
                              const std::string& fileName, bool showErrors) {
    return ExtractByTable(containers::kAceKind, archive, entry, folder, fileName, showErrors);
  }
  // 7z and tar: copied from the folder the archive was unpacked into whole.
  virtual bool Extract7ZipFile(const std::string& archive, const std::string& entry, const std::string& folder,
                               const std::string& fileName, bool showErrors) {
    return ExtractByTable(containers::k7ZipKind, archive, entry, folder, fileName, showErrors);
  }

 private:
  static bool ExtractByTable(int16_t kind, const std::string& archive, const std::string& entry,
                             const std::string& folder, const std::string& fileName, bool showErrors) {
    const containers::ExtractFileFn& extract = containers::ArchiveReaderOfKind(kind).extract;
    return extract && extract(archive, entry, folder, fileName, showErrors);
  }
};

inline PageExtractors& CurrentPageExtractors() {
  return core::HookSlot<PageExtractors>::Current();
}
using ScopedPageExtractors = core::HookSlot<PageExtractors>::Scoped;

// The extractor of an archive kind (0 RAR, 1 ZIP with the document's reader, 2 ACE, 3 7z or tar);
// false for any other kind.
inline bool ExtractPageOfKind(int16_t kind, const std::string& archive, const std::string& entry,
                              const std::string& folder, const std::string& fileName, bool showErrors) {
  PageExtractors& extractors = CurrentPageExtractors();
  switch (kind) {
    case 0:
      return extractors.ExtractRarFile(archive, entry, folder, fileName, showErrors);
    case 1:
      return extractors.ExtractZipFile(archive, entry, folder, fileName, showErrors, false);
    case 2:
      return extractors.ExtractAceFile(archive, entry, folder, fileName, showErrors);
    case 3:
      return extractors.Extract7ZipFile(archive, entry, folder, fileName, showErrors);
    default:
      return false;
  }
}

}  // namespace imaging
