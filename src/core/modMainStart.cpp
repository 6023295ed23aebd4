#include "core/modMainStart.h"

#include "containers/ZipMessages.h"
#include "imaging/PageLoaderHooks.h"
#include "platform/toolkit/FirstWindow.h"
#include "viewer/modViewerWaits.h"

namespace modMainStart {

int Main(int argc, char** argv) {
  ZipMessages::UseProgramServices();
  imaging::InstallPageLoader();
  viewer::StartGdiPlus();
  // Until the full start sequence exists, the program shows its empty main window; the decoders
  // stop when it has closed.
  const int exitCode = platform::RunFirstWindow(argc, argv, "Pelmorad");
  viewer::StopGdiPlus();
  return exitCode;
}

}  // namespace modMainStart
