#pragma once

#include <string>

#include "containers/modUnZIP.h"
#include "core/HookSlot.h"

// The archive extractors the page loader uses, one per archive kind, and the background worker's
// copies. Each extractor writes one entry as folder + fileName and answers whether that worked
// (with showErrors it tells a failure itself). ZIP is the program's own reader; the other kinds
// and the worker arrive with their subsystems: until then their extractors answer "not extracted"
// and there is no worker copy. Tests install fakes.
namespace imaging {

class PageExtractors {
 public:
  virtual ~PageExtractors() = default;

  // The worker's pre-extracted copy of a page: true with its path when that file exists.
  virtual bool GetPreExtractedFile(const std::string& /*pageName*/, std::string& /*path*/) { return false; }
  virtual bool ExtractRarFile(const std::string& /*archive*/, const std::string& /*entry*/,
                              const std::string& /*folder*/, const std::string& /*fileName*/, bool /*showErrors*/) {
    return false;
  }
  virtual bool ExtractZipFile(const std::string& archive, const std::string& entry, const std::string& folder,
                              const std::string& fileName, bool showErrors, bool useThirdReader) {
    return modUnZIP::ExtractZipFile(archive, entry, folder, fileName, showErrors, useThirdReader);
  }
  virtual bool ExtractAceFile(const std::string& /*archive*/, const std::string& /*entry*/,
                              const std::string& /*folder*/, const std::string& /*fileName*/, bool /*showErrors*/) {
    return false;
  }
  // 7z and tar: copied from the folder the archive was unpacked into whole.
  virtual bool Extract7ZipFile(const std::string& /*archive*/, const std::string& /*entry*/,
                               const std::string& /*folder*/, const std::string& /*fileName*/, bool /*showErrors*/) {
    return false;
  }
};

inline PageExtractors& CurrentPageExtractors() {
  return core::HookSlot<PageExtractors>::Current();
}
using ScopedPageExtractors = core::HookSlot<PageExtractors>::Scoped;

}  // namespace imaging
