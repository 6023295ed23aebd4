// Beside the open commands: the thumbnails, the shown page on the clipboard, the toggles of the
// information window and of the page-list panel, and whether the pages stand in name order.
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/commands/OpenCommandWindows.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ListItems.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPanelWantedSlot = 25;
constexpr int kShowInfoSlot = 64;
constexpr int16_t kNothingOpen = -1, kArchiveOpen = 2;

}  // namespace

// The boss key pressed in the thumbnails closes them and then hides the program.
void frmMain::mnuPreviews_Click() {
  {
    mainwindow::CommandFrame frame(*this, {.stopSlideshow = true});
    modMainStart::PreviewClosedByShortcut = false;
    frame.ShowWindow([](tk::Form& owner) { mainwindow::CurrentOpenCommandWindows().ShowfrmPreview(owner); });
  }
  if (modMainStart::PreviewClosedByShortcut) OcultarPrograma();
  modMainStart::PreviewClosedByShortcut = false;
}

// A pair goes as the window composed it; a single page as it was decoded.
void frmMain::mnuCopiarPortapapeles_Click() {
  if (modMainStart::OpenMode == kNothingOpen) return;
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
  mainwindow::ToggleStored(mnuShowFileInfo, kShowInfoSlot);
}

// With nothing open the item only remembers that the panel is wanted with the next document.
void frmMain::menuVerLista_Click() {
  if (menuVerLista.Checked()) {
    FP_Ocultar();
  } else if (modMainStart::OpenMode != kNothingOpen) {
    FP_Mostrar();
  } else {
    menuVerLista.SetChecked(true);
    modMainStart::AppConfig.ChangeSetting(kPanelWantedSlot, "1");
  }
}

namespace {

// The names go into the resource window's sorted list in the order a sorted list keeps; the
// pages are in order when each name stands where that list has it, exactly, letter case included.
template <class PageList>
bool NamesInSortedOrder(const PageList& list) {
  tk::ListBox& sorted = tk::FormOf<frmResources>().ListAuxOrdenada;
  sorted.Clear();
  // Inside an archive "\" separates folders too; a file name on disk may hold one.
  const char* separators = modMainStart::OpenMode == kArchiveOpen ? "/\\" : "/";
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    const std::string page = list.List(i);
    const size_t cut = modMainStart::FindLastSeparator(page, separators);
    names.push_back(cut == std::string::npos ? page : page.substr(cut + 1));
    sorted.AddItem(names.back(), tk::SortedInsertPosition(sorted.Items(), names.back()));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string item = sorted.List(static_cast<int>(i));
    if (i > 0 && sorted.List(static_cast<int>(i) - 1) == item) return false;
    if (names[i] != item) return false;
  }
  return true;
}

}  // namespace

bool frmMain::IsFilesInListSorted(const modMainStart::IFileList& list) {
  return NamesInSortedOrder(list);
}

bool frmMain::IsFilesInListSorted(const tk::ListBox& list) {
  return NamesInSortedOrder(list);
}
