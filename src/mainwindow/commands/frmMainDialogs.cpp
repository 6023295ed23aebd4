// The main window's commands that only open a dialog of another part: the comic's information,
// the wallpaper, page turning by arrow keys, related programs, statistics, mouse actions, printing,
// the slideshow interval, keyboard shortcuts and the about window. Each dialog stores its own
// settings; only printing reads anything back.
#include "containers/jobs/modProcessProgress.h"
#include "core/CoreHooks.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmMouseConfig.h"
#include "dialogs/frmNumAttempsKey.h"
#include "dialogs/frmRelatedPackages.h"
#include "dialogs/frmShortKeysCustom.h"
#include "exports/frmDesktop.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/frmMain.h"
#include "manager/frmStatistics.h"
#include "printing/frmPrint.h"
#include "printing/frmProgressPrint.h"
#include "slideshow/frmAutoTime.h"

namespace {

using mainwindow::FrameSteps;
using mainwindow::ShowModal;
using Window = void (*)(tk::Form& owner);

// The four ways a command stands around its dialog. The plain ones leave the hand-off receiver
// and the drops as they are; the page keeps the arrow afterwards, except after the wallpaper.
constexpr FrameSteps kPlain{.modalGuard = false, .keepArrow = true};
constexpr FrameSteps kPlainWithHourglass{.modalGuard = false, .keepArrow = true, .hourglass = true};
constexpr FrameSteps kWallpaper{.bringBack = true};
constexpr FrameSteps kPrint{.stopSlideshow = true, .keepArrow = true};

void RunDialog(frmMain& main, const FrameSteps& steps, Window window) {
  mainwindow::CommandFrame frame(main, steps);
  frame.ShowWindow(window);
}

// The open comic's information, in the one window the path opener shows it in too.
void ShowFileInformation(tk::Form& /*owner*/) {
  core::CurrentCoreHooks().ShowFileInfoWindow();
}

}  // namespace

void frmMain::WireDialogCommands() {
  menuFileInfo.Click = [this] { menuFileInfo_Click(); };
  menuSetDesktop.Click = [this] { menuSetDesktop_Click(); };
  MenuTeclasAttemps.Click = [this] { MenuTeclasAttemps_Click(); };
  menuRelatedPackages.Click = [this] { menuRelatedPackages_Click(); };
  menuStatistics.Click = [this] { menuStatistics_Click(); };
  MenuMouseConfig.Click = [this] { MenuMouseConfig_Click(); };
  mnuSaltoDeLinea.Click = [this] { mnuSaltoDeLinea_Click(); };
  menuImprimir.Click = [this] { menuImprimir_Click(); };
  menuSelecIntervaloAutoShow.Click = [this] { menuSelecIntervaloAutoShow_Click(); };
  MenuTeclasRapidas.Click = [this] { MenuTeclasRapidas_Click(); };
  MenuAcerca.Click = [this] { MenuAcerca_Click(); };
}

void frmMain::menuFileInfo_Click() {
  RunDialog(*this, kPlain, ShowFileInformation);
}

void frmMain::menuSetDesktop_Click() {
  RunDialog(*this, kWallpaper, ShowModal<frmDesktop>);
}

void frmMain::MenuTeclasAttemps_Click() {
  RunDialog(*this, kPlain, ShowModal<frmNumAttempsKey>);
}

void frmMain::menuRelatedPackages_Click() {
  RunDialog(*this, kPlain, ShowModal<frmRelatedPackages>);
}

void frmMain::menuStatistics_Click() {
  RunDialog(*this, kPlain, ShowModal<frmStatistics>);
}

void frmMain::MenuMouseConfig_Click() {
  RunDialog(*this, kPlain, ShowModal<frmMouseConfig>);
}

// A job left from an earlier dialog that never ran is dropped, so a cancelled dialog prints
// nothing; the progress window runs the job its dialog stored.
void frmMain::menuImprimir_Click() {
  mainwindow::CommandFrame frame(*this, kPrint);
  frame.ShowWindow([](tk::Form& owner) {
    modProcessProgress::PrintJobPending = false;
    ShowModal<frmPrint>(owner);
    if (modProcessProgress::PrintJobPending) ShowModal<frmProgressPrint>(owner);
  });
}

void frmMain::menuSelecIntervaloAutoShow_Click() {
  RunDialog(*this, kPlain, ShowModal<frmAutoTime>);
}

void frmMain::MenuTeclasRapidas_Click() {
  RunDialog(*this, kPlainWithHourglass, ShowModal<frmShortKeysCustom>);
}

void frmMain::MenuAcerca_Click() {
  RunDialog(*this, kPlain, ShowModal<frmAbout>);
}
