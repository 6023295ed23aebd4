/*
 * Runs three dialogs, the comic search, the video window and the thumbnails, each from the form
 * that FormOf supplies, modal over the caller's window and with no result returned.
 */
#include "mainwindow/commands/OpenCommandHooks.h"

#include "exports/frmToVideo.h"
#include "manager/frmSearchCb.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"

namespace mainwindow {

void OpenCommandHooks::ShowfrmSearchCb(tk::Form& owner) {
  tk::FormOf<frmSearchCb>().Show(tk::vbModal, &owner);
}

void OpenCommandHooks::ShowfrmToVideo(tk::Form& owner) {
  tk::FormOf<frmToVideo>().Show(tk::vbModal, &owner);
}

void OpenCommandHooks::ShowfrmPreview(tk::Form& owner) {
  tk::FormOf<frmPreview>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
