/*
 * Holds one process-wide, non-owning pointer to the main window, null until one is set.
 */
#include "ui/MainWindowControls.h"

namespace ui {
namespace {
MainWindowControls* installed = nullptr;
}  // namespace

MainWindowControls* MainWindow() {
  return installed;
}

void SetMainWindow(MainWindowControls* window) {
  installed = window;
}

}  // namespace ui
