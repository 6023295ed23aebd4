/*
 * Shows the form that FormOf supplies for frmSearchCb, modal over the caller's window.
 */
#include "mainwindow/commands/OpenCommandWindows.h"

#include "manager/frmSearchCb.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {

void OpenCommandWindows::ShowfrmSearchCb(tk::Form& owner) {
  tk::FormOf<frmSearchCb>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
