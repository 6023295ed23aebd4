#include "viewer/PageWindow.h"

#include "platform/toolkit/Forms.h"

namespace viewer {

PageWindow* LoadedPageWindow() {
  for (tk::Form* form : tk::Forms()) {
    if (auto* window = dynamic_cast<PageWindow*>(form)) return window;
  }
  return nullptr;
}

}  // namespace viewer
