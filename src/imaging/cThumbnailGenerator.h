#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/CMemDC.h"

namespace imaging {

// A file's thumbnail through the desktop's thumbnail cache, fitted within the desired size.
class cThumbnailGenerator {
 public:
  int32_t Options = 0;  // kept for callers; no option changes the result
  int32_t DesiredWidth = 0;
  int32_t DesiredHeight = 0;
  std::string FileName;
  // The file's bytes when the caller has read them: the file is not read again.
  std::optional<std::string_view> FileBytes;

  // False for a name without a folder, a folder or file that is not there, a file that cannot be
  // decoded or an empty result; otherwise `out` is made at the thumbnail's own size.
  bool GetThumbnail(CMemDC& out) const;
};

}  // namespace imaging
