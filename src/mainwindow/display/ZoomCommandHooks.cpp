#include "mainwindow/display/ZoomCommandHooks.h"

namespace mainwindow {

bool ZoomCommandHooks::ShowPage(int16_t page, const viewer::ShowPageOptions& options) {
  return viewer::ShowPage(page, options);
}

}  // namespace mainwindow
