#pragma once

#include <string>

#include "containers/ZipMessages.h"

// The ZIP reader's message seam wired to the program's catalogue and message boxes.
namespace ZipMessages {

// A message box of the toolkit (its style and buttons; "" titles it with the program's name)
// between SetFormsTopmost(True) and SetFormsTopmost(False). Returns the button pressed.
int ShowGuardedBox(const std::string& text, int style, const std::string& title);

// Wires both seams to the program: texts from AppLanguage, errors in a guarded box with the
// error icon. The start calls it once.
void UseProgramServices();

}  // namespace ZipMessages
