/*
 * Shows the form that FormOf supplies for frmRenameFile, modal over the caller's window.
 */
#include "mainwindow/commands/PageListHooks.h"

#include "manager/frmRenameFile.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {

void PageListHooks::ShowfrmRenameFile(tk::Form& owner) {
  tk::FormOf<frmRenameFile>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
