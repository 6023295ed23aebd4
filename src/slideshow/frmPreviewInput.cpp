// The thumbnails window's keys (the window sees them before its controls), its mouse, the screen
// buttons and closing.
#include <array>
#include <optional>

#include "core/FlagRaised.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/KeyCodes.h"
#include "slideshow/frmPreview.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"

namespace {

constexpr int kBossKeyRow = 38;

std::optional<slideshow::ArrowKey> ArrowOf(int keyCode) {
  switch (keyCode) {
    case tk::vk::kLeft:
      return slideshow::ArrowKey::Left;
    case tk::vk::kUp:
      return slideshow::ArrowKey::Up;
    case tk::vk::kRight:
      return slideshow::ArrowKey::Right;
    case tk::vk::kDown:
      return slideshow::ArrowKey::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

void frmPreview::Form_KeyDown(int& KeyCode, int Shift) {
  const int key = KeyCode;
  bool consumed = false;
  core::RunSkipping([&] { consumed = RunKey(key, Shift); });
  if (consumed) KeyCode = 0;
}

// True when the key is consumed.
bool frmPreview::RunKey(int key, int shift) {
  switch (key) {
    case tk::vk::kEscape:
      cmdCancelar_Click();
      return true;
    case tk::vk::kEnter:
      // A time box that has the focus takes Enter as its own: it applies the box.
      if (modMainStart::PresentationMode && m_iFocusedTimeBox != -1)
        ApplyTimeBox(m_iFocusedTimeBox);
      else
        cmdAceptar_Click();
      return true;
    case tk::vk::kPageDown:
      if (cmdSig.Enabled()) cmdSig_Click();
      return true;
    case tk::vk::kPageUp:
      if (cmdAnt.Enabled()) cmdAnt_Click();
      return true;
    default:
      break;
  }
  if (modMainStart::PresentationMode) return false;
  if (modShortcutKeys::ShortcutRowMatches(kBossKeyRow, key, shift)) {
    modMainStart::PreviewClosedByShortcut = true;
    cmdCancelar_Click();
    return true;
  }
  if (RunPageShortcut(key, shift)) return false;
  const std::optional<slideshow::ArrowKey> arrow = ArrowOf(key);
  if (!arrow || bArrowBusy || m_bControlHasFocus) return false;
  MoveSelectionByArrow(*arrow);
  return true;
}

bool frmPreview::RunPageShortcut(int key, int shift) {
  // The rows in the order they are tested (-1: no second row).
  struct PageShortcut {
    std::array<int, 2> rows;
    PageCommand command;
  };
  static const PageShortcut kShortcuts[] = {
      {{31, 32}, PageCommand::Rename},     {{7, -1}, PageCommand::Extract}, {{47, -1}, PageCommand::ExtractDirectly},
      {{33, -1}, PageCommand::DeleteFile}, {{34, -1}, PageCommand::Remove},
  };
  for (const PageShortcut& shortcut : kShortcuts) {
    for (int row : shortcut.rows) {
      if (row < 0 || !modShortcutKeys::ShortcutRowMatches(row, key, shift)) continue;
      RunPageCommand(shortcut.command);
      return true;
    }
  }
  return false;
}

// Space opens the page menu at the selected page's cell; with that page on another screen there
// is no cell to open it at.
void frmPreview::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter && modMainStart::PresentationMode && m_iFocusedTimeBox != -1) {
    KeyAscii = 0;
  } else if (KeyAscii == tk::vk::kSpace && !modMainStart::PresentationMode) {
    KeyAscii = 0;
    core::RunSkipping([this] {
      const int k = m_iSelectedPage - (slideshow::kPreviewCells * m_iScreen + 1);
      if (k < 0 || k >= slideshow::kPreviewCells) return;
      const tk::PictureBox& cell = Picture1[k];
      ShowPageMenu(cell.Left() + cell.Width() / 2, cell.Top() + cell.Height() / 2);
    });
  }
}

// The buttons leave the tab order meanwhile, so that the focus stays among the cells.
void frmPreview::MoveSelectionByArrow(slideshow::ArrowKey key) {
  const core::FlagRaised busy(bArrowBusy);
  SetButtonsInTabOrder(false);
  core::RunSkipping([&] {
    const slideshow::ArrowMove move = slideshow::MoveByArrow(key, slideshow::PositionInScreen(m_iSelectedPage));
    if (move.screenStep < 0) {
      if (!cmdAnt.Enabled()) return;
      cmdAnt_Click();
    } else if (move.screenStep > 0) {
      if (!cmdSig.Enabled()) return;
      cmdSig_Click();
    }
    SelectThumbnailAtOrBefore(move.target);
  });
  SetButtonsInTabOrder(true);
}

void frmPreview::SetButtonsInTabOrder(bool on) {
  for (tk::CommandButton* button : {&cmdAceptar, &cmdCancelar, &cmdSig, &cmdAnt}) button->SetTabStop(on);
}

void frmPreview::Picture1_DblClick(int /*k*/) {
  if (!modMainStart::PresentationMode) cmdAceptar_Click();
}

void frmPreview::Picture1_MouseDown(int k, int Button, double /*X*/, double /*Y*/) {
  if (Button != tk::vbRightButton || modMainStart::PresentationMode) return;
  Picture1_Click(k);
  ShowPageMenu(-1, -1);
}

void frmPreview::Picture1_MouseMove(int k, double X, double Y) {
  const tk::PictureBox& cell = Picture1[k];
  TrackPointerOverThumbnails(cell.Left() + X * tk::TwipsPerPixelX(), cell.Top() + Y * tk::TwipsPerPixelY());
}

// The enlarged view stands for the cell it shows.
void frmPreview::pctBig_Click() {
  if (!pctBig.Tag().empty()) core::RunSkipping([this] { Picture1_Click(m_iHoverIndex); });
}

void frmPreview::pctBig_DblClick() {
  if (!pctBig.Tag().empty()) core::RunSkipping([this] { Picture1_DblClick(m_iHoverIndex); });
}

void frmPreview::pctBig_MouseDown(int Button, double X, double Y) {
  if (!pctBig.Tag().empty()) core::RunSkipping([&] { Picture1_MouseDown(m_iHoverIndex, Button, X, Y); });
}

void frmPreview::pctBig_MouseMove(double X, double Y) {
  TrackPointerOverThumbnails(pctBig.Left() + X * tk::TwipsPerPixelX(), pctBig.Top() + Y * tk::TwipsPerPixelY());
}

void frmPreview::cmdAnt_Click() {
  --m_iScreen;
  LoadPreviewScreen();
}

void frmPreview::cmdSig_Click() {
  ++m_iScreen;
  LoadPreviewScreen();
}

// The jump is made after the unload has started, from a copy of the selected page: the window
// may be gone by then.
void frmPreview::cmdAceptar_Click() {
  if (m_bClosing) return;
  modMainStart::PresentationAccepted = true;
  const int16_t page = m_iSelectedPage;
  const bool jump = !modMainStart::PresentationMode && page != modMainStart::CurrentPage[0];
  StartClosing();
  if (jump) viewer::ShowPageWhenFree(page, {.a_bSetFocus = true, .a_bTransition = true});
}

void frmPreview::cmdCancelar_Click() {
  modMainStart::PresentationAccepted = false;
  if (!m_bClosing) StartClosing();
}

void frmPreview::StartClosing() {
  m_bClosing = true;
  platform::RequestGiveUp();  // a picture being loaded is not waited for
  TimerUnload.SetEnabled(true);
  TimerUnload_Timer();
}

// A load still running stops at its next look at m_bClosing; the window goes once all have ended.
void frmPreview::TimerUnload_Timer() {
  if (LoadsRunning()) return;
  TimerUnload.SetEnabled(false);
  tk::Unload(*this);
}

bool frmPreview::LoadsRunning() const {
  return m_lLoadsEnded < m_lLoadsStarted || m_lEnlargedLoads > 0;
}

// Closed from its frame (the desktop's close key): as Cancel, and not before the loads running
// have ended.
void frmPreview::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != tk::vbFormControlMenu) return;
  modMainStart::PresentationAccepted = false;
  if (!LoadsRunning()) return;
  Cancel = 1;
  m_bClosing = true;
  platform::RequestGiveUp();
  TimerUnload.SetEnabled(true);
}
