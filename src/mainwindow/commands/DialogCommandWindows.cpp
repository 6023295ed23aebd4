/*
 * Shows the windows of the main window's dialog commands modally over the owner, with the comic's
 * information sent through the core hooks instead. The shortcut command differs: it opens nothing
 * and only clears the waiting pointers.
 */
#include "mainwindow/commands/DialogCommandWindows.h"

#include "core/CoreHooks.h"
#include "exports/frmDesktop.h"
#include "mainwindow/frmMain.h"
#include "manager/frmStatistics.h"
#include "platform/toolkit/Forms.h"
#include "printing/frmPrint.h"
#include "printing/frmProgressPrint.h"
#include "slideshow/frmAutoTime.h"
#include "ui/frmResources.h"

namespace mainwindow {

void DialogCommandWindows::ShowfrmFileInfoOutput(tk::Form& /*owner*/) {
  core::CurrentCoreHooks().ShowFileInfoWindow();
}

void DialogCommandWindows::ShowfrmDesktop(tk::Form& owner) {
  tk::FormOf<frmDesktop>().Show(tk::vbModal, &owner);
}

void DialogCommandWindows::ShowfrmStatistics(tk::Form& owner) {
  tk::FormOf<frmStatistics>().Show(tk::vbModal, &owner);
}

void DialogCommandWindows::ShowfrmPrint(tk::Form& owner) {
  tk::FormOf<frmPrint>().Show(tk::vbModal, &owner);
}

void DialogCommandWindows::ShowfrmProgressPrint(tk::Form& owner) {
  tk::FormOf<frmProgressPrint>().Show(tk::vbModal, &owner);
}

void DialogCommandWindows::ShowfrmAutoTime(tk::Form& owner) {
  tk::FormOf<frmAutoTime>().Show(tk::vbModal, &owner);
}

// Until the dialog exists, the pointers its loading would put back are put back here, so the
// hourglass does not stay.
void DialogCommandWindows::ShowfrmShortKeysCustom(tk::Form& owner) {
  // The owner must be the main window: static_cast does not check it, and another kind of form
  // here would be undefined behaviour.
  auto& main = static_cast<frmMain&>(owner);
  main.ImageVisible.SetMousePointer(tk::vbArrow);
  tk::FormOf<frmResources>().SyncroPointers();
  // CommandFrame lays the hourglass on the window only over a default pointer, so the default is
  // what it replaced.
  main.SetMousePointer(tk::vbDefault);
}

}  // namespace mainwindow
