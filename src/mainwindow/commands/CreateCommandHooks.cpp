#include "mainwindow/commands/CreateCommandHooks.h"

#include "containers/jobs/frmFileInfo.h"
#include "core/modManageFiles.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {

// The caption names the archive the user chose, never its temporary name.
void CreateCommandHooks::ShowfrmFileInfo(tk::Form& owner, const std::string& caption) {
  std::string shown = caption;
  for (size_t at = shown.find(".pmtmp"); at != std::string::npos; at = shown.find(".pmtmp", at)) shown.erase(at, 6);
  frmFileInfo& dialog = tk::FormOf<frmFileInfo>();
  dialog.SetCaption(shown);
  dialog.Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
