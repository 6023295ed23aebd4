/*
 * Opens the real dialogs behind the main window's commands. Apart from the comic's information,
 * which goes through the core hooks, each method fetches the form of its class from the toolkit
 * and shows it modally over the owner passed in. Nothing is returned, so a caller learns of the
 * user's choice from what the dialog has stored.
 */
#include "mainwindow/commands/DialogCommandHooks.h"

#include "core/CoreHooks.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmMouseConfig.h"
#include "dialogs/frmNumAttempsKey.h"
#include "dialogs/frmRelatedPackages.h"
#include "dialogs/frmShortKeysCustom.h"
#include "exports/frmDesktop.h"
#include "manager/frmStatistics.h"
#include "platform/toolkit/Forms.h"
#include "printing/frmPrint.h"
#include "printing/frmProgressPrint.h"
#include "slideshow/frmAutoTime.h"

namespace mainwindow {

void DialogCommandHooks::ShowfrmFileInfoOutput(tk::Form& /*owner*/) {
  // The owner is not passed on, because the core hook takes no argument.
  core::CurrentCoreHooks().ShowFileInfoWindow();
}

void DialogCommandHooks::ShowfrmDesktop(tk::Form& owner) {
  tk::FormOf<frmDesktop>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmNumAttempsKey(tk::Form& owner) {
  tk::FormOf<frmNumAttempsKey>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmRelatedPackages(tk::Form& owner) {
  tk::FormOf<frmRelatedPackages>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmStatistics(tk::Form& owner) {
  tk::FormOf<frmStatistics>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmMouseConfig(tk::Form& owner) {
  tk::FormOf<frmMouseConfig>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmPrint(tk::Form& owner) {
  tk::FormOf<frmPrint>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmProgressPrint(tk::Form& owner) {
  // Has to follow frmPrint, since it runs the job that the OK of that dialog stores.
  tk::FormOf<frmProgressPrint>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmAutoTime(tk::Form& owner) {
  tk::FormOf<frmAutoTime>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmAbout(tk::Form& owner) {
  tk::FormOf<frmAbout>().Show(tk::vbModal, &owner);
}

void DialogCommandHooks::ShowfrmShortKeysCustom(tk::Form& owner) {
  tk::FormOf<frmShortKeysCustom>().Show(tk::vbModal, &owner);
}

}  // namespace mainwindow
