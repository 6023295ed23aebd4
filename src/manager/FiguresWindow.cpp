#include "manager/FiguresWindow.h"

#include <utility>

#include "ui/DialogLayout.h"

namespace manager {
namespace {

constexpr int kKeyEnter = 13, kKeyEscape = 27;

}  // namespace

FiguresWindow::FiguresWindow(std::string name) : Form(std::move(name)) {
  ui::SetFixedDialogStyle(*this);
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  cmdAceptar.Click = [this] { tk::Unload(*this); };
}

void FiguresWindow::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii != kKeyEnter && KeyAscii != kKeyEscape) return;
  KeyAscii = 0;
  tk::Unload(*this);
}

void FiguresWindow::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == kKeyEnter && Shift == tk::vbCtrlMask) tk::Unload(*this);
}

}  // namespace manager
