#include "core/modMainStart.h"

#include "containers/ZipProgramMessages.h"
#include "platform/toolkit/FirstWindow.h"

namespace modMainStart {

int Main(int argc, char** argv) {
  ZipMessages::UseProgramServices();
  // Until the full start sequence exists, the program shows its empty main window.
  return platform::RunFirstWindow(argc, argv, "Pelmorad");
}

}  // namespace modMainStart
