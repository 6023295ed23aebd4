// Beside the open commands: the thumbnails, the shown page on the clipboard, the toggles of the
// information window and of the page-list panel, and whether the pages stand in name order.
#include <string>
#include <vector>

#include "containers/PageNameOrder.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/commands/WindowOwners.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"
#include "ui/modMainStartPages.h"
#include "viewer/modViewerState.h"

// The boss key pressed in the thumbnails closes them and then hides the program.
void frmMain::mnuPreviews_Click() {
  {
    mainwindow::CommandFrame frame(*this, {.stopSlideshow = true});
    modMainStart::PreviewClosedByShortcut = false;
    frame.ShowWindow(
        [this](tk::Form& owner) { tk::FormOf<frmPreview>().ShowOver(owner, mainwindow::PreviewPageOwner(*this)); });
  }
  if (modMainStart::PreviewClosedByShortcut) OcultarPrograma();
  modMainStart::PreviewClosedByShortcut = false;
}

// A pair goes as the window composed it; a single page as it was decoded.
void frmMain::mnuCopiarPortapapeles_Click() {
  if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing) return;
  tk::ClipboardService& clipboard = tk::Clipboard();
  if (menuDoublePage.Checked()) {
    clipboard.Clear();
    clipboard.SetImage(ImageVisible.Image());
    return;
  }
  tk::PictureBox* first = viewer::ShownPictures[0];
  if (first == nullptr) return;
  clipboard.Clear();
  clipboard.SetImage(first->Picture() != nullptr ? *first->Picture() : first->Image());
}

void frmMain::mnuShowFileInfo_Click() {
  mainwindow::ToggleStored(mnuShowFileInfo, cfg::kShowInfoSlot);
}

// With nothing open the item only remembers that the panel is wanted with the next document.
void frmMain::menuVerLista_Click() {
  if (menuVerLista.Checked()) {
    FP_Ocultar();
  } else if (modMainStart::OpenMode != modMainStart::OpenModes::Nothing) {
    FP_Mostrar();
  } else {
    menuVerLista.SetChecked(true);
    modMainStart::AppConfig.ChangeSetting(cfg::kPageListPanelSlot, "1");
  }
}

bool frmMain::IsFilesInListSorted(const modMainStart::IFileList& list) {
  return containers::IsFilesInListSorted(list);
}

bool frmMain::IsFilesInListSorted(const tk::ListBox& list) {
  return containers::IsFilesInListSorted(list);
}
