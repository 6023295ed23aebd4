#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

namespace manager {

// What the two statistics windows share: they only show figures, set once at their load, and
// close by their button, Enter or Esc (their characters consumed) and Ctrl+Enter.
class FiguresWindow : public tk::Form {
 public:
  explicit FiguresWindow(std::string name);

  tk::CommandButton cmdAceptar{this, "cmdAceptar"};

 protected:
  void Form_KeyPress(int& KeyAscii);
  void Form_KeyDown(int& KeyCode, int Shift);
};

}  // namespace manager
