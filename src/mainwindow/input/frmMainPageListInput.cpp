// The mouse and keys on the page-list panel: its strip resizes it, a press on a line shows that
// page, a drag carries the shown page or pair to another place in the list, and the "+" label and
// the right button open the list's pop-up.
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/FlagRaised.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/commands/PageListRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

// After the list's pop-up closes, a click on "+" within this time does not open it again.
constexpr int kPopupRestMs = 300;

int ToPixels(double twips, double twipsPerPixel) {
  return static_cast<int>(modMainStart::RoundHalfToEven(twips / twipsPerPixel));
}

}  // namespace

void frmMain::WirePageList() {
  pct_FP.MouseDown = [this](int b, int s, double x, double y) { pct_FP_MouseDown(b, s, x, y); };
  pct_FP.MouseMove = [this](int b, int s, double x, double y) { pct_FP_MouseMove(b, s, x, y); };
  pct_FP.MouseUp = [this](int b, int s, double x, double y) { pct_FP_MouseUp(b, s, x, y); };
  List_FP.MouseDown = [this](int b, int s, double x, double y) { List_FP_MouseDown(b, s, x, y); };
  List_FP.MouseMove = [this](int b, int s, double x, double y) { List_FP_MouseMove(b, s, x, y); };
  List_FP.MouseUp = [this](int b, int s, double x, double y) { List_FP_MouseUp(b, s, x, y); };
  List_FP.KeyDown = [this](int& keyCode, int shift) { List_FP_KeyDown(keyCode, shift); };
  List_FP.LostFocus = [this] { List_FP_LostFocus(); };
  cmdListActions.MouseDown = [this](int b, int s, double x, double y) { cmdListActions_MouseDown(b, s, x, y); };
  menuListFPVerLista.Click = [this] { menuListFPVerLista_Click(); };
}

// --- The strip left of the list resizes the panel ---

void frmMain::pct_FP_MouseDown(int Button, int /*Shift*/, double X, double /*Y*/) {
  if (Button != tk::vbLeftButton || X >= List_FP.Left()) return;
  bResizingFP = true;
  iResizeStartX = static_cast<int32_t>(modMainStart::RoundHalfToEven(X));
  VScroll1.SetVisible(false);
}

// The start stays where it was: the panel's edge has moved with the pointer, so the pointer is
// back at the start in the panel's own coordinates.
void frmMain::pct_FP_MouseMove(int Button, int /*Shift*/, double X, double /*Y*/) {
  LeaveMagnifierOnMove(Button);
  if (X < List_FP.Left())
    SetMousePointer(tk::vbSizeWE);
  else if (MousePointer() == tk::vbSizeWE)
    SetMousePointer(tk::vbArrow);
  if ((Button & tk::vbLeftButton) != 0 && bResizingFP && X != iResizeStartX)
    FP_Redimensionar(static_cast<float>(X - iResizeStartX));
}

void frmMain::pct_FP_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
  if (!bResizingFP) return;
  Form_Resize();
  bResizingFP = false;
  if (viewer::ScrollScale[0] > 0) VScroll1.SetVisible(true);
}

// --- Presses on the list ---

bool frmMain::ShowListPage(int16_t page) {
  viewer::ShowPageOptions options;
  options.a_bTransition = true;
  if (viewer::ShowPage(page, options)) return true;
  mainwindow::ShowPageNotValid();
  return false;
}

void frmMain::List_FP_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  if (Button == tk::vbLeftButton) PressListRow();
  if (Button == tk::vbRightButton && !bListBusy) RightPressOnList(X, Y);
}

// A release while the page was being shown ends the press there, and the next release with it.
void frmMain::PressListRow() {
  iDragFirst = iDragSecond = -1;
  bListReleaseDone = false;
  bListMouseUp = false;
  ShowListPage(static_cast<int16_t>(List_FP.ListIndex() + 1));
  if (bListMouseUp) {
    bListReleaseDone = true;
    return;
  }
  RecordListPress();
}

// ShowPage has marked the shown page or pair; that is what a drag carries. A show that failed
// may leave other rows marked: those are no page or pair on screen, and carrying them as a pair
// would write one page's name over another's, so nothing is carried then.
void frmMain::RecordListPress() {
  std::vector<int> marked;
  for (int i = 0; i < List_FP.ListCount(); ++i) {
    if (List_FP.Selected(i)) marked.push_back(i);
  }
  if (marked.empty()) return;
  const int first = marked.front();
  const int second = marked.size() > 1 ? marked.back() : -1;
  if (second != -1 && second != first + 1) return;
  iDragFirst = static_cast<int16_t>(first);
  iDragSecond = static_cast<int16_t>(second);
}

void frmMain::EnableListItemsAt(int row) {
  menuListFPSubir.SetEnabled(row > 0);
  menuListFPBajar.SetEnabled(row < List_FP.ListCount() - 1);
  menuListFPEliminar.SetEnabled(true);
}

void frmMain::RightPressOnList(double X, double Y) {
  const int row = List_FP.ItemAt(ToPixels(X, tk::TwipsPerPixelX()), ToPixels(Y, tk::TwipsPerPixelY()));
  if (row < 0 || row >= List_FP.ListCount()) {
    for (tk::Menu* item : {&menuListFPSubir, &menuListFPBajar, &menuListFPEliminar}) item->SetEnabled(false);
    ShowStyledPopup(MenuListFPPopUp);
    return;
  }
  List_FP.SetListIndex(row);
  ShowListPage(static_cast<int16_t>(row + 1));
  if (viewer::ShowingPage) return;
  // Marking the shown pair moved the caret to the pair's last row; the pop-up's items that act on
  // the current row mean the row it opens on.
  List_FP.SetListIndex(row);
  EnableListItemsAt(row);
  ShowStyledPopup(MenuListFPPopUp);
}

// --- Dragging the pressed page or pair ---

// The picture is not drawn again: the dragged page is the one on screen, and the cache and
// CurrentPage follow it to its new number.
void frmMain::List_FP_MouseMove(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  if (!bResizingFP) SetMousePointer(tk::vbArrow);
  LeaveMagnifierOnMove(Button);
  if ((Button & tk::vbLeftButton) == 0 || bListBusy || iDragFirst == -1) return;
  // Lowered however the step ends, so one failure cannot leave the list refusing every later drag.
  const core::FlagRaised busy(bListBusy);
  const int target = List_FP.ListIndex();
  core::RunSkipping([this, target] {
    if (iDragSecond != -1)
      DragListPair(target);
    else
      DragListPage(target);
  });
}

void frmMain::DragListPage(int target) {
  const int count = modMainStart::FileList().ListCount();
  const int to = mainwindow::PageDragTarget(iDragFirst, target, count);
  if (to == iDragFirst || iDragFirst >= count) return;
  MovePagesInList(iDragFirst, to, false);
  SelectPagesInListFP(static_cast<int16_t>(to + 1), -1);
  bListReleaseDone = false;
  iDragFirst = static_cast<int16_t>(to);
}

// Pairs move by whole pairs and never split.
void frmMain::DragListPair(int target) {
  const int count = modMainStart::FileList().ListCount();
  const int to = mainwindow::PairDragTarget(iDragFirst, target, count);
  if (to == iDragFirst || iDragSecond >= count) return;
  MovePagesInList(iDragFirst, to, true);
  SelectPagesInListFP(static_cast<int16_t>(to + 1), static_cast<int16_t>(to + 2));
  bListReleaseDone = false;
  iDragFirst = static_cast<int16_t>(to);
  iDragSecond = static_cast<int16_t>(to + 1);
}

// --- Releases, keys and the focus ---

void frmMain::List_FP_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  bListMouseUp = true;
  if (Button == tk::vbLeftButton && !bListReleaseDone && !viewer::ShowingPage && menuDoublePage.Checked() &&
      iDragSecond == -1)
    ReleaseInDoublePage();
  FocusCmdHaveFocus();
}

// In double page a press that showed a page alone (or dragged it) shows it again with its
// partner, where it has one.
void frmMain::ReleaseInDoublePage() {
  const int16_t current = modMainStart::CurrentPage[0];
  iDragFirst = iDragSecond = -1;
  if (!mainwindow::ReleaseShowsPair(current, modMainStart::FileList().ListCount(),
                                    modMainStart::Setting(cfg::kPairingSlot)))
    return;
  viewer::ShowPageOptions options;
  options.a_bTransition = true;
  viewer::ShowPage(current, options);
}

// The window sees every key first and keeps them all, so this runs only where a key reaches the
// list itself.
void frmMain::List_FP_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode != tk::vk::kDelete && KeyCode != tk::vk::kBackspace) return;
  RemoveListPageByKey(Shift);
}

void frmMain::RemoveListPageByKey(int Shift) {
  if (Shift == 0 && menuListFPEliminar.Enabled())
    menuListFPEliminarSub(false, false, 0);
  else if (Shift == tk::vbShiftMask && menuListFPBorrarDelDisco.Enabled())
    menuListFPBorrarDelDiscoSub(false, false, 0);
}

void frmMain::List_FP_LostFocus() {
  FocusCmdHaveFocus();
}

// --- The "+" label ---

// The click that closes the pop-up lands on "+" again: the resting timer keeps it from reopening.
void frmMain::cmdListActions_MouseDown(int /*Button*/, int /*Shift*/, double X, double /*Y*/) {
  FocusCmdHaveFocus();
  tk::TimerControl& resting = tk::FormOf<frmResources>().tmrListActions;
  if (resting.Enabled()) return;
  EnableListItemsAt(List_FP.ListIndex());
  ShowStyledPopup(MenuListFPPopUp, pct_FP.Left() + cmdListActions.Left() + X, cmdListActions.Top() + pct_FP.Top());
  resting.SetInterval(kPopupRestMs);
  resting.SetEnabled(true);
}
