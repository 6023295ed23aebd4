#include "viewer/PageWindow.h"

namespace viewer {
namespace {

PageWindow* attached = nullptr;

}  // namespace

void AttachPageWindow(PageWindow* window) {
  attached = window;
}

PageWindow* AttachedPageWindow() {
  return attached;
}

ViewSettings CurrentViewSettings() {
  return attached != nullptr ? attached->Settings() : ViewSettings{};
}

}  // namespace viewer
