// The thumbnails window: its controls, its load (sizing to the main window, placing the range and
// the buttons) and its activations.
#include "slideshow/frmPreview.h"

#include <algorithm>

#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "slideshow/PreviewControls.h"
#include "ui/DialogLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "ui/modViewerWaits.h"

namespace {

// While a closing window waits for loads that are still running, TimerUnload looks again at this
// interval, in milliseconds.
constexpr int kUnloadTickMs = 50;
// Size as designed, in twips. With the load's widening and heightening the labels end up 1215 x
// 260.
constexpr double kLabelWidth = 615, kLabelHeight = 230;
// The labels are widened at load, staying centred, and raised a little.
constexpr double kLabelWidening = 600, kLabelRaise = 20, kLabelHeightening = 30;
// The width also sets how far apart the two screen buttons stand, since PlaceRangeAndButtons
// aligns them with the range label's left and right edges.
constexpr double kRangeWidth = 1245, kRangeHeight = 280;
// The room between the range label and the screen buttons, in heights of the range label.
constexpr double kButtonsBelowRange = 1.05;
// The design's frame around its client area of 12180 x 7695; ours is the desktop's.
constexpr double kDesignFrameWidth = 90, kDesignFrameHeight = 420;

// The shift is relative to where the control stands now, so a second call would add to the first.
void MoveBy(tk::Control& control, slideshow::Shift shift) {
  control.SetLeft(control.Left() + shift.right);
  control.SetTop(control.Top() + shift.down);
}

// A hidden surface in pixels that takes the size of the picture put into it.
void MakeSourceBox(tk::PictureBox& box) {
  box.SetScaleMode(tk::vbPixels);
  box.SetBorderStyle(0);
  box.SetAutoSize(true);
  box.SetVisible(false);
}

}  // namespace

// Only designed places and handlers are set here. What depends on the main window, the language or
// the open document waits for Form_Load.
frmPreview::frmPreview() : Form("frmPreview") {
  ui::SetFixedDialogStyle(*this);
  PlaceDesignedControls();
  Wire();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// Lays the window out at its design size. SizeToMainWindow later shifts most controls from these
// places instead of computing new ones, so a place changed here moves the grown layout too.
void frmPreview::PlaceDesignedControls() {
  mnuPictures.SetVisible(false);  // before the sizes: a menu bar would take room
  // Taking off the design's frame and adding the real one keeps the client area at 12180 x 7695
  // whatever the frame's thickness: a frame 240 wide in all gives a window 12420 wide.
  SetWidth(slideshow::kDesignOuterWidth - kDesignFrameWidth + FrameWidth());
  SetHeight(slideshow::kDesignOuterHeight - kDesignFrameHeight + FrameHeight());
  for (int k = 0; k < slideshow::kPreviewCells; ++k) {
    tk::PictureBox& cell = Picture1[k];
    const slideshow::Rect slot = slideshow::CellSlot(k, slideshow::kDesignCellWidth, slideshow::kDesignCellHeight);
    cell.Move(slot.left, slot.top, slot.width, slot.height);
    cell.SetScaleMode(tk::vbPixels);
    cell.SetAutoRedraw(true);
    cell.SetBackColor(tk::vbWindowBackground);
    cell.SetBorderStyle(1);
    cell.SetTabStop(false);  // only the selected page's cell is one
    tk::Label& label = Label1[k];
    // Centred under its cell, starting at the cell's bottom edge. The left offset turns negative
    // when the label is wider than the cell, which still centres it.
    label.Move(slot.left + (slot.width - kLabelWidth) / 2, slot.top + slot.height, kLabelWidth, kLabelHeight);
    label.SetAlignment(tk::vbCenter);
    slideshow::SetBold(label);
    label.SetVisible(false);
  }
  txtPagina.SetBorderStyle(1);
  txtPagina.SetAlignment(tk::vbCenter);
  slideshow::SetBold(txtPagina);
  txtPagina.SetWidth(kRangeWidth);
  txtPagina.SetHeight(kRangeHeight);
  for (tk::CommandButton* button : {&cmdAnt, &cmdSig}) button->SetStyle(tk::vbButtonGraphical);
  cmdAceptar.Move(4740, 7185, 1140, 340);
  cmdCancelar.Move(6300, 7185, 1140, 340);

  lblDefaultInterv.Move(10365, 4920, 1215, 495);
  // Element 0 of txtTime is the common interval's box, the one that goes with lblDefaultInterv.
  tk::TextBox& commonTime = txtTime[0];
  commonTime.Move(11690, 5025, 400, 285);
  commonTime.SetAlignment(tk::vbCenter);
  slideshow::SetBold(commonTime);
  lblInfiniteLoop.Move(10365, 5520, 1215, 495);
  chkInfiniteLoop.Move(11565, 5520, 525, 495);
  cmdPreview.Move(10560, 6240, 1600, 340);
  for (tk::Label* label : {&lblDefaultInterv, &lblInfiniteLoop}) label->SetAlignment(tk::vbCenter);
  // These stay hidden for plain browsing; Form_Load calls SetUpPresentation only in presentation
  // mode.
  for (tk::Control* control : std::initializer_list<tk::Control*>{&lblDefaultInterv, &commonTime, &lblInfiniteLoop,
                                                                  &chkInfiniteLoop, &cmdPreview})
    control->SetVisible(false);

  pctBig.SetScaleMode(tk::vbPixels);
  pctBig.SetAutoRedraw(true);
  pctBig.SetVisible(false);
  MakeSourceBox(pctSource);
  MakeSourceBox(PicturePrevRotarAux);
  TimerUnload.SetInterval(kUnloadTickMs);
  // Off until StartClosing starts it, or Form_QueryUnload does when loads hold the window open.
  TimerUnload.SetEnabled(false);
}

void frmPreview::Wire() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  // The index is captured by value, so each handler keeps the number of its own cell after this
  // loop has gone on.
  Picture1.Wire([this](tk::PictureBox& cell, int k) {
    cell.Click = [this, k] { Picture1_Click(k); };
    cell.DblClick = [this, k] { Picture1_DblClick(k); };
    cell.MouseDown = [this, k](int Button, int, double X, double Y) { Picture1_MouseDown(k, Button, X, Y); };
    cell.MouseMove = [this, k](int, int, double X, double Y) { Picture1_MouseMove(k, X, Y); };
  });
  // A label acts as part of its cell for clicks and the right button, but the pointer over it
  // hides the enlarged view instead of tracking it.
  Label1.Wire([this](tk::Label& label, int k) {
    label.Click = [this, k] { Picture1_Click(k); };
    label.MouseDown = [this, k](int Button, int, double X, double Y) { Picture1_MouseDown(k, Button, X, Y); };
    label.MouseMove = [this](int, int, double, double) { HideEnlargedView(); };
  });
  pctBig.Click = [this] { pctBig_Click(); };
  pctBig.DblClick = [this] { pctBig_DblClick(); };
  pctBig.MouseDown = [this](int Button, int, double X, double Y) { pctBig_MouseDown(Button, X, Y); };
  pctBig.MouseMove = [this](int, int, double X, double Y) { pctBig_MouseMove(X, Y); };
  // The pointer anywhere else hides the enlarged view.
  for (tk::Control* control :
       std::initializer_list<tk::Control*>{this, &txtPagina, &cmdAnt, &cmdSig, &cmdAceptar, &cmdCancelar, &cmdPreview,
                                           &lblDefaultInterv, &lblInfiniteLoop})
    control->MouseMove = [this](int, int, double, double) { HideEnlargedView(); };
  txtTime.Wire([this](tk::TextBox& box, int index) {
    box.MouseMove = [this](int, int, double, double) { HideEnlargedView(); };
    box.KeyPress = [this, index](int& KeyAscii) { txtTime_KeyPress(index, KeyAscii); };
    // The index recorded here is what makes RunKey give Enter to this box instead of to OK. The
    // other flag keeps the arrow keys from moving the selection while a number is being edited.
    box.GotFocus = [this, index] {
      m_iFocusedTimeBox = static_cast<int16_t>(index);
      m_bControlHasFocus = true;
    };
    // Leaving the box applies it just as Enter does, so a number left with Tab is not lost. An
    // index of -1 means no time box has the focus, and Enter is OK again.
    box.LostFocus = [this, index] {
      m_iFocusedTimeBox = -1;
      m_bControlHasFocus = false;
      ApplyTimeBox(index);
    };
  });
  // While a button has the focus, the arrow keys are its own.
  for (tk::Control* control : std::initializer_list<tk::Control*>{&cmdAceptar, &cmdCancelar, &cmdAnt, &cmdSig,
                                                                  &cmdPreview, &chkInfiniteLoop}) {
    control->GotFocus = [this] { m_bControlHasFocus = true; };
    control->LostFocus = [this] { m_bControlHasFocus = false; };
  }
  chkInfiniteLoop.Click = [this] { chkInfiniteLoop_Click(); };
  cmdPreview.Click = [this] { cmdPreview_Click(); };
  WirePageMenu();
  cmdAnt.Click = [this] { cmdAnt_Click(); };
  cmdSig.Click = [this] { cmdSig_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  TimerUnload.Timer = [this] { TimerUnload_Timer(); };
}

// The title depends on PresentationMode, so the opener has to set that before the window loads.
// The page menu's captions come from the opener's items, which ShowOver stores before it shows the
// window.
void frmPreview::Uploadlanguage() {
  SetCaption(AppLanguage.GetString(modMainStart::PresentationMode ? "FRM2_TITLE" : "FRM1_MENUPREVIEWS"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  cmdPreview.SetCaption(AppLanguage.GetString("FRMPREVIEWPRESENTATION"));
  lblInfiniteLoop.SetCaption(AppLanguage.GetString("FRMPPREVIEW_INFINITE_LOOP"));
  lblDefaultInterv.SetCaption(AppLanguage.GetString("FRMPREVIEW_COMMONT_INTERVAL"));
  CopyMainPageItems();
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmPreview::Form_Load() {
  // SizeToMainWindow overwrites these only when the window grows; otherwise the design size holds.
  m_lCellWidth = slideshow::kDesignCellWidth;
  m_lCellHeight = slideshow::kDesignCellHeight;
  m_iSelectedPage = modMainStart::CurrentPage[0];
  // Has to come before PlaceRangeAndButtons, which reads the final places of the cells.
  SizeToMainWindow();
  Uploadlanguage();
  m_iFocusedTimeBox = -1;
  // With m_bActivated false, the next activation loads its screen. Equal load counters mean that
  // no load is running, so a close need not wait.
  m_bControlHasFocus = m_bActivated = m_bClosing = false;
  m_lLoadsStarted = m_lLoadsEnded = 0;
  m_sPageFormat = slideshow::PageNumberFormat(modMainStart::FileList().ListCount());
  PlaceRangeAndButtons();
  if (modMainStart::PresentationMode) SetUpPresentation();
  // Only OK accepts: a window closed otherwise (or hidden by the program's end) did not.
  modMainStart::PresentationAccepted = false;
  modToFlat::ToFlat(Controls(), 1, hWnd());
}

// Grows with the room the main window offers, never shrinks, and keeps the cells' shape.
void frmPreview::SizeToMainWindow() {
  // Done whether or not the window grows. Moving left by half the widening, 300, keeps the centre:
  // 615 becomes 1215, with 300 more on each side.
  for (int k = 0; k < slideshow::kPreviewCells; ++k) {
    tk::Label& label = Label1[k];
    label.Move(label.Left() - kLabelWidening / 2, label.Top() - kLabelRaise, label.Width() + kLabelWidening,
               label.Height() + kLabelHeightening);
  }
  // Without a main window both stay 0, and SizePreview gets 0 x 0 for it.
  double mainWidth = 0, mainHeight = 0;
  if (ui::MainWindowControls* main = ui::MainWindow()) {
    mainWidth = main->MainForm().Width();
    mainHeight = main->MainForm().Height();
  }
  const slideshow::PreviewSizing size =
      slideshow::SizePreview(ui::ScreenWidthTwips(), ui::ScreenHeightTwips(), mainWidth, mainHeight);
  if (!size.grown) return;
  SetWidth(size.outerWidth - kDesignFrameWidth + FrameWidth());
  SetHeight(size.outerHeight - kDesignFrameHeight + FrameHeight());
  // Only the sideways part of this shift lasts for OK and Cancel: PlaceRangeAndButtons sets their
  // tops anew.
  MoveBy(cmdAceptar, slideshow::ButtonShift(size));
  MoveBy(cmdCancelar, slideshow::ButtonShift(size));
  for (tk::Control* control : std::initializer_list<tk::Control*>{&cmdPreview, &lblDefaultInterv, &txtTime[0],
                                                                  &lblInfiniteLoop, &chkInfiniteLoop})
    MoveBy(*control, slideshow::PresentationShift(size));
  // The cells get absolute places from the new size, while the labels are shifted, which keeps the
  // widening and raising done above.
  for (int k = 0; k < slideshow::kPreviewCells; ++k) {
    const slideshow::Rect slot = slideshow::CellSlot(k, size.cellWidth, size.cellHeight);
    Picture1[k].Move(slot.left, slot.top, slot.width, slot.height);
    MoveBy(Label1[k], slideshow::LabelShift(k, size));
  }
  pctSource.SetWidth(size.cellWidth);
  pctSource.SetHeight(size.cellHeight);
  // Kept for the member CellSlot, so that later screens start their cells at the grown size.
  m_lCellWidth = size.cellWidth;
  m_lCellHeight = size.cellHeight;
}

// The range under the last column, the screen buttons below it, OK and Cancel level with them.
void frmPreview::PlaceRangeAndButtons() {
  // Comes first because the placing below uses the width and height of cmdSig.
  slideshow::SizeArrowButtons(cmdAnt, cmdSig);

  // The third row is one cell short, so its last cell does not reach the right edge. With 7
  // columns, index 13 ends the second row and gives that edge; index 19, the last cell, gives the
  // bottom.
  const tk::PictureBox& lastColumn = Picture1[2 * slideshow::kPreviewColumns - 1];
  const tk::PictureBox& lastCell = Picture1[slideshow::kPreviewCells - 1];
  txtPagina.SetLeft(lastColumn.Left() + lastColumn.Width() - txtPagina.Width());
  txtPagina.SetTop(lastCell.Top() + lastCell.Height());
  txtPagina.SetCaption("");
  // For a range label 280 high this is 294 below its top, a gap of 14.
  const double buttonsTop = txtPagina.Top() + kButtonsBelowRange * txtPagina.Height();
  cmdAnt.SetLeft(txtPagina.Left());
  cmdAnt.SetTop(buttonsTop);
  cmdSig.SetLeft(txtPagina.Left() + txtPagina.Width() - cmdSig.Width());
  cmdSig.SetTop(buttonsTop);
  // Centres OK and Cancel on the screen buttons' height: beside one 400 high, a button 340 high
  // starts 30 lower.
  for (tk::CommandButton* button : {&cmdAceptar, &cmdCancelar})
    button->SetTop(cmdSig.Top() + (cmdSig.Height() - button->Height()) / 2);
}

// Every activation selects the selected page's position again; the first also loads its screen.
void frmPreview::Form_Activate() {
  m_bClosing = false;
  if (!m_bActivated) {
    SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
    // Lets the window paint itself before the slower loading of pictures begins.
    Refresh();
    tk::DoEvents();
    // Closed during those events: the window is gone and nothing may touch its controls.
    if (m_bClosing || !IsLoaded()) return;
    // Set before the load, which lets events run: an activation arriving meanwhile must not start
    // the first load again.
    m_bActivated = true;
    // Pages count from 1 and screens from 0, hence the 1 taken off: page 20 gives 19 / 20 = 0,
    // page 21 gives screen 1. A presentation opens on the first screen whatever the current page.
    m_iScreen = modMainStart::PresentationMode
                    ? 0
                    : static_cast<int16_t>((modMainStart::CurrentPage[0] - 1) / slideshow::kPreviewCells);
    LoadPreviewScreen();
  }
  // Passes a position within the screen, not a page number. If the screen ends before that
  // position, the nearest earlier cell is taken.
  SelectThumbnailAtOrBefore(slideshow::PositionInScreen(m_iSelectedPage));
}

// Uses the same layout function as SizeToMainWindow with the sizes stored there, so both agree on
// where a cell belongs.
slideshow::Rect frmPreview::CellSlot(int k) const {
  return slideshow::CellSlot(k, m_lCellWidth, m_lCellHeight);
}
