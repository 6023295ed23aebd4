/*
 * Holds the one pointer through which the engine reaches the main window, and the helpers that
 * work with or without a window.
 */
#include "viewer/PageWindow.h"

#include "imaging/modVisualFunctions.h"

namespace viewer {
namespace {

// Not owned: whoever attaches a window must detach it before it is destroyed.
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

void NoticeMarginCropOff() {
  if (attached != nullptr) attached->Notice({.stage = PagesNotice::Stage::MarginCropOff});
}

modVisualFunctions::PageLoadResult LoadPageAsViewed(tk::PictureBox& target, const std::string& pageName,
                                                    const std::string& container) {
  const modVisualFunctions::PageLoadResult loaded = modVisualFunctions::LoadPageImage(
      target, pageName, container,
      modVisualFunctions::ForOpenDocument(WithViewSettings({.applyFilters = true}, CurrentViewSettings(), true)));
  // Told only after the load has returned, since its result carries the flag.
  if (loaded.marginCropSwitchedOff) NoticeMarginCropOff();
  return loaded;
}

}  // namespace viewer
