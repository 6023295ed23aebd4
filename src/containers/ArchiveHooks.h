#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

namespace tk {
class Form;
}  // namespace tk

// What the archive layer needs of the windows above it: the main window, the slideshow switch,
// the comic manager's list, and what the extraction reads and writes of the main window. A call
// up, installed at start; without it there is no main window and nothing is cancelled.
namespace containers {

class ArchiveHooks {
 public:
  virtual ~ArchiveHooks() = default;

  // frmMain: the owner of the password dialog, and where the focus goes back after it.
  virtual tk::Form* MainWindow() { return nullptr; }
  // StopAutoShow: switches a running slideshow off before an extraction failure is shown.
  virtual void StopAutoShow() {}
  // The comic manager gave up the preview listing started for its row `searchIndex`: it is
  // closing (frmSearchCb.waiting_unload) or another row of listVisible is selected.
  virtual bool PreviewListingAbandoned(int32_t /*searchIndex*/) { return false; }
  // frmMain.b_show_last_folder: the pages of the list lie in more than one folder.
  virtual bool ShowsLastFolder() { return false; }
  // The caption of frmMain.menuListFPExtraerDirect, which names the quick extraction's folder.
  virtual void SetQuickExtractCaption(const std::string& /*caption*/) {}
};

// The hooks in force; the program installs its own with core::HookSlot<ArchiveHooks>::Install.
inline ArchiveHooks& CurrentArchiveHooks() {
  return core::HookSlot<ArchiveHooks>::Current();
}
using ScopedArchiveHooks = core::HookSlot<ArchiveHooks>::Scoped;

}  // namespace containers
