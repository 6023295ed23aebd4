#include "mainwindow/commands/PageCommandsShared.h"

#include <limits>

#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Dialogs.h"

namespace mainwindow {

int16_t GetSavedPage(const std::string& path) {
  // The path may be the comic being read: its remembered page must be the one on screen now.
  modSearchCache::SavePagePosition();
  const int32_t page = modSearchCache::GetSavedPage(path);
  return page <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(page) : int16_t{1};
}

void ShowPageNotValid() {
  modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_PAGENOTVALID"), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
}

}  // namespace mainwindow
