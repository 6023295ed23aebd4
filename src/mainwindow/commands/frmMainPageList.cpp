// The page-list panel at the window's right edge: shown and hidden, placed, sized by its strip,
// and its lines built from the page list.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageListLines.h"
#include "mainwindow/commands/PageListRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/modViewerWaits.h"
#include "viewer/LayoutGeometry.h"

namespace {

std::vector<std::string> PageNames(const modMainStart::IFileList& list) {
  std::vector<std::string> names;
  const int32_t count = list.ListCount();
  names.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) names.push_back(list.List(i));
  return names;
}

// Inside an archive a page is an entry name; everything else lists file paths.
bool ArchiveNames() {
  return modMainStart::OpenMode == modMainStart::OpenModes::Archive;
}

}  // namespace

// Every showing starts at a tenth of the screen; the panel waits off the window until the layout
// places it.
void frmMain::FP_Mostrar() {
  pct_FP.SetWidth(ui::ScreenWidthTwips() / 10);
  pct_FPVisible = true;
  menuVerLista.SetChecked(true);
  modMainStart::AppConfig.ChangeSetting(cfg::kPageListPanelSlot, "1");
  pct_FP.SetLeft(-pct_FP.Width());
  pct_FP.SetVisible(true);
  Form_Resize();
  tk::DoEvents();
}

void frmMain::FP_Ocultar() {
  bResizingFP = false;
  pct_FP.SetVisible(false);
  pct_FPVisible = false;
  menuVerLista.SetChecked(false);
  modMainStart::AppConfig.ChangeSetting(cfg::kPageListPanelSlot, "0");
  Form_Resize();
}

void frmMain::menuListFPVerLista_Click() {
  FP_Ocultar();
}

// The viewport follows the strip at once, by the layout's own rule; the page is fitted again
// only when the strip is let go.
void frmMain::FP_Redimensionar(float delta) {
  const double clientWidth = ScaleWidth();
  const mainwindow::PanelResize resize =
      mainwindow::ResizePanel(pct_FP.Width(), delta, clientWidth, 1.5 * List_FP.Left());
  if (resize.kind == mainwindow::PanelResize::Nothing) return;
  if (resize.kind == mainwindow::PanelResize::Close) {
    FP_Ocultar();
    return;
  }
  pct_FP.SetWidth(resize.width);
  viewer::LayoutInput in = LayoutInputNow();
  in.panelLeft = clientWidth - resize.width;
  const viewer::LayoutResult out = viewer::LayoutWindow(in);
  pctImageVisible.Move(out.viewportLeft, out.viewportTop, out.viewportWidth, out.viewportHeight);
  ColocarPanelFP();
}

void frmMain::ColocarPanelFP() {
  if (!pct_FPVisible) return;
  const double clientWidth = ScaleWidth(), clientHeight = ScaleHeight();
  if (pct_FP.Width() > clientWidth / 2) pct_FP.SetWidth(clientWidth / 2);
  pct_FP.SetLeft(clientWidth - pct_FP.Width());
  List_FP.SetWidth(mainwindow::PanelListWidth(pct_FP.Width(), List_FP.Left()));
  cmdListActions.SetLeft(List_FP.Left());
  cmdListActions.SetWidth(List_FP.Width());
  if (VScroll1.Visible()) VScroll1.SetLeft(pct_FP.Left() - VScroll1.Width());
  if (HScroll1.Visible()) HScroll1.SetWidth(clientWidth - (VScroll1.Visible() ? VScroll1.Width() : 0) - pct_FP.Width());
  if (cfg::Flag(cfg::kToolbarSideSlot)) frmControles.SetLeft(pct_FP.Left() - frmControles.Width());
  if (2 * List_FP.Top() > clientHeight) return;
  pct_FP.SetHeight(clientHeight);
  const double listHeight = clientHeight - 2 * List_FP.Top() - cmdListActions.Height();
  if (listHeight > 0) List_FP.SetHeight(listHeight);
  cmdListActions.SetTop(List_FP.Top() + List_FP.Height());
}

void frmMain::ShowListFP() {
  if (!List_FP.Visible()) List_FP.SetVisible(true);
}

void frmMain::FP_CargarListBox() {
  FP_CargarListBox(modMainStart::FileList());
}

// The "+" label is away while the list fills, and the list reaches the screen in one go: the
// update's end repaints it once.
void frmMain::FP_CargarListBox(const modMainStart::IFileList& ListSource) {
  cmdListActions.SetVisible(false);
  const std::vector<std::string> names = PageNames(ListSource);
  const mainwindow::PageLineStyle style = mainwindow::PageLineStyleOf(names, ArchiveNames());
  b_show_last_folder = style.showFolder;
  List_FP.BeginUpdate();
  List_FP.Clear();
  for (size_t i = 0; i < names.size(); ++i)
    List_FP.AddItem(mainwindow::PageLine(static_cast<int>(i) + 1, names[i], style, true));
  List_FP.EndUpdate();
  cmdListActions.SetVisible(true);
  iDragFirst = iDragSecond = -1;
}

// Only lines whose text changes are written, so a move on a long list touches a few rows, which
// the next paint shows together. The folder names stay as the last rebuild decided.
void frmMain::FP_ActualizarListBox(const modMainStart::IFileList& ListSource) {
  const std::vector<std::string> names = PageNames(ListSource);
  mainwindow::PageLineStyle style = mainwindow::PageLineStyleOf(names, ArchiveNames());
  style.showFolder = b_show_last_folder;
  const int rows = std::min(List_FP.ListCount(), static_cast<int>(names.size()));
  for (int i = 0; i < rows; ++i) List_FP.SetList(i, mainwindow::PageLine(i + 1, names[i], style, false));
  iDragFirst = iDragSecond = -1;
}

// Only rows whose mark differs are touched: setting one runs the list's Click. A page turn asks
// three times; only a change is worth painting there and then. Each mark written moves the caret,
// the row the pop-up's items act on: one left on a row just unmarked (a turn back, a show put back)
// goes to the first page marked, so that they act on a page on screen.
void frmMain::SelectPagesInListFP(int16_t first, int16_t second) {
  bool changed = false;
  for (int i = 0; i < List_FP.ListCount(); ++i) {
    const bool wanted = i == first - 1 || i == second - 1;
    if (List_FP.Selected(i) == wanted) continue;
    List_FP.SetSelected(i, wanted);
    changed = true;
  }
  if (!List_FP.Selected(List_FP.ListIndex())) List_FP.SetListIndex(first - 1);
  if (changed) List_FP.Refresh();
}
