/*
 * Shows the real zoom-limit dialog by default, keeping the form includes out of the header.
 */
#include "mainwindow/display/ZoomCommandHooks.h"

#include "dialogs/frmZoomMas.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {

void ZoomCommandHooks::ShowfrmZoomMas(tk::Form& owner) {
  tk::FormOf<frmZoomMas>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
