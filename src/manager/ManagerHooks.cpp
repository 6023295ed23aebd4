/*
 * Gives the hooks whose defaults need the catalogue or another form, so a manager without a main
 * window still works.
 */
#include "manager/ManagerHooks.h"

#include "language/CLanguage.h"
#include "manager/frmProgressSearchCb.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"

namespace manager {

std::string ManagerHooks::BookmarkMenuCaption() {
  return AppLanguage.GetString("FRM1_GETBOOKMARKS");
}

std::string ManagerHooks::DeleteBookmarksCaption() {
  return AppLanguage.GetString("FRM1_CLEANALLBOOKMARKS");
}

void ManagerHooks::SyncroPointers() {
  frmResources& resources = tk::FormOf<frmResources>();
  viewer::PageWindow* main = viewer::AttachedPageWindow();
  // The page window is dereferenced for its picture and viewport, so a missing one skips the call.
  if (resources.IsLoaded() && main != nullptr) resources.SyncroPointers(main->PagePicture(), main->Viewport());
}

void ManagerHooks::StopCursorHider() {
  tk::FormOf<frmResources>().TimerCursorNull.SetEnabled(false);
}

void ManagerHooks::SetSearchProgress(double value) {
  frmProgressSearchCb& progress = tk::FormOf<frmProgressSearchCb>();
  // Progress reported while the window is not loaded is dropped.
  if (progress.IsLoaded()) progress.SetProgreso(value);
}

bool ManagerHooks::SearchCancelled() {
  // Read from the class, so no form is looked up.
  return frmProgressSearchCb::SearchCancelled;
}

}  // namespace manager
