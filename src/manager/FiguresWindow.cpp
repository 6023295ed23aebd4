/*
 * Gives a figures window its fixed dialog style and routes its button and key events to handlers
 * that all end in unloading the window.
 */
#include "manager/FiguresWindow.h"

#include <utility>

#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"

namespace manager {
namespace {}  // namespace

FiguresWindow::FiguresWindow(std::string name) : Form(std::move(name)) {
  ui::SetFixedDialogStyle(*this);
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  cmdAceptar.Click = [this] { tk::Unload(*this); };
}

void FiguresWindow::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEnter && KeyAscii != tk::vk::kEscape) return;
  KeyAscii = 0;
  tk::Unload(*this);
}

// Shift must equal the Ctrl mask exactly, so Enter with Ctrl and another modifier does not close
// here.
void FiguresWindow::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) tk::Unload(*this);
}

}  // namespace manager
