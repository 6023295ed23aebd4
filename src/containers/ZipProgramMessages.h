#pragma once

#include <string>

#include "containers/ZipMessages.h"

// The ZIP reader's message seam wired to the program's catalogue and message boxes.
namespace ZipMessages {

// Wires both seams to the program: texts from AppLanguage, errors in a guarded box with the
// error icon. The start calls it once.
void UseProgramServices();

}  // namespace ZipMessages
