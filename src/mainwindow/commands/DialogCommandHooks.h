#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The dialogs of other parts that the main window's dialog commands show, each modal over `owner`
// and each storing its own settings. Each default shows the real dialog.
// A seam because a modal dialog waits for a person: tests install their own to play its answers.
namespace mainwindow {

class DialogCommandHooks {
 public:
  virtual ~DialogCommandHooks() = default;

  // The open comic's information (frmFileInfoOutput), shown as the path opener shows it
  // (core::CoreHooks::ShowFileInfoWindow), so both roads reach one window.
  virtual void ShowfrmFileInfoOutput(tk::Form& owner);
  // The wallpaper maker (frmDesktop); applying a wallpaper hides the main window.
  virtual void ShowfrmDesktop(tk::Form& owner);
  // Page turning by the arrow keys (frmNumAttempsKey).
  virtual void ShowfrmNumAttempsKey(tk::Form& owner);
  virtual void ShowfrmRelatedPackages(tk::Form& owner);
  virtual void ShowfrmStatistics(tk::Form& owner);
  // The mouse actions (frmMouseConfig): its OK updates the action tables read at each press.
  virtual void ShowfrmMouseConfig(tk::Form& owner);
  // The print dialog (frmPrint): its OK stores a job (modProcessProgress::SetPrintJob).
  virtual void ShowfrmPrint(tk::Form& owner);
  // The print progress (frmProgressPrint), which runs the stored job.
  virtual void ShowfrmProgressPrint(tk::Form& owner);
  // The slideshow interval (frmAutoTime).
  virtual void ShowfrmAutoTime(tk::Form& owner);
  // The keyboard shortcuts (frmShortKeysCustom): the end of its loading puts back the page's arrow
  // and the main window's default pointer, which its command turned into the hourglass.
  virtual void ShowfrmShortKeysCustom(tk::Form& owner);
  virtual void ShowfrmAbout(tk::Form& owner);
};

inline DialogCommandHooks& CurrentDialogCommandHooks() {
  return core::HookSlot<DialogCommandHooks>::Current();
}
using ScopedDialogCommandHooks = core::HookSlot<DialogCommandHooks>::Scoped;

}  // namespace mainwindow
