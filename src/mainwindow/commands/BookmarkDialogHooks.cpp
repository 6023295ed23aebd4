/*
 * Default behaviour of the bookmark clearing seam: the real form, shown modally over the caller's
 * window.
 */
#include "mainwindow/commands/BookmarkDialogHooks.h"

#include "manager/frmDeleteBookmark.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {

void BookmarkDialogHooks::ShowfrmDeleteBookmark(tk::Form& owner) {
  tk::FormOf<frmDeleteBookmark>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
