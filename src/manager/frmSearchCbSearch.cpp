// The comic manager's search: a walk over the chosen scope that lists the comic files it admits
// while it runs, the stop request, and the keys of the filter and path boxes.
#include <utility>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/KeyCodes.h"

namespace {

namespace cache = modSearchCache;
namespace search = modComicSearch;

constexpr int16_t kScopeAll = 1, kScopeFixed = 2, kScopeFolder = 3;

}  // namespace

void frmSearchCb::cmdSearch_Click() {
  EmptyPreview();
  cmbRating.SetVisible(false);
  const bool filterOn = chkFiltro.Value() == tk::vbChecked;
  modMainStart::SearchFilterOn = filterOn;
  modMainStart::SearchFilterText = txtfiltro.Text();
  cache::LastSearchFolder = txtPath.Text();
  stop_search = false;
  const search::SearchPatterns patterns = search::BuildSearchPatterns(filterOn, txtfiltro.Text());
  SetSearching(true);

  cache::SearchResults.Clear();
  listVisible.Clear();
  ListNoVisibleForSorting.Clear();
  last_selected_index = -1;
  if (optLocal.Value()) {
    cache::SearchScope = kScopeFixed;
    SearchDrives(patterns, false);
  } else if (optGlobal.Value()) {
    cache::SearchScope = kScopeAll;
    SearchDrives(patterns, true);
  } else {
    cache::SearchScope = kScopeFolder;
    const std::string& folder = txtPath.Text();
    SearchFolder(folder.empty() || folder.back() != '/' ? folder + "/" : folder, patterns);
  }

  const bool found = cache::HasSearchResults();
  if (search::SavesSearchCache(found, filterOn, modMainStart::SearchFilterText)) cache::SaveSearchCache();
  // The end of the session unloaded the window during the walk: nothing is left to show.
  if (!IsLoaded()) return;
  lblBuscando.SetCaption(found ? std::to_string(cache::SearchResults.size()) + " " +
                                     AppLanguage.GetString("FRMSEARCH_FILESFOUND")
                               : AppLanguage.GetString("FRMSEARCH_NOFOUND"));
  SetSearching(false);
  listVisible.SetListIndex(-1);
}

void frmSearchCb::cmdStop_Click() {
  stop_search = true;
}

void frmSearchCb::SearchDrives(const search::SearchPatterns& patterns, bool allTypes) {
  const std::vector<platform::Volume> volumes = platform::MountedVolumes();
  const search::WalkLimits limits = search::LimitsFor(volumes, true);
  for (const std::string& root : search::DriveRoots(volumes, allTypes)) {
    if (stop_search) break;
    search::WalkFolder(root, patterns, limits, WalkCallsOf());
    if (!IsLoaded()) return;
    AddResultsToList(std::exchange(pending_results_, {}));
  }
}

void frmSearchCb::SearchFolder(const std::string& folder, const search::SearchPatterns& patterns) {
  search::WalkFolder(folder, patterns, search::LimitsFor(platform::MountedVolumes(), false), WalkCallsOf());
  if (IsLoaded()) AddResultsToList(std::exchange(pending_results_, {}));
}

// Each folder shows itself and the comics found in the folder before it, then lets pending
// events run (the Stop button, Esc, repainting): once per folder, not per file.
search::WalkCalls frmSearchCb::WalkCallsOf() {
  search::WalkCalls calls;
  calls.enterFolder = [this](const std::string& folder) {
    if (!IsLoaded()) return false;
    lblBuscando.SetCaption(folder);
    AddResultsToList(std::exchange(pending_results_, {}));
    manager::CurrentManagerHooks().DispatchEvents();
    return !stop_search && IsLoaded();
  };
  calls.found = [this](std::string path, double quickId) {
    cache::SearchResultEntry entry;
    entry.FileName = modManageFiles::GetFileName(path);
    entry.FullPath = std::move(path);
    entry.QuickId = quickId;
    entry.Rating = cache::GetRating(quickId);
    cache::SearchResults.Append(std::move(entry));
    pending_results_.push_back(static_cast<int32_t>(cache::SearchResults.size() - 1));
  };
  calls.stopRequested = [this] { return stop_search; };
  return calls;
}

void frmSearchCb::SetSearching(bool searching) {
  SetMousePointer(searching ? tk::vbHourglass : tk::vbDefault);
  for (tk::Control* control : std::initializer_list<tk::Control*>{
           &menuGBookmark, &mnuFavorites, &cmdRatingStats, &cmdRename, &cmdRemove, &txtfiltro, &cmdSearch, &listVisible,
           &cmdAceptar, &cmdCancelar, &chkFiltro, &optNoGlobal, &optLocal, &optGlobal, &chkFullPath, &cmbOrdenar}) {
    control->SetEnabled(!searching);
  }
  cmdFolder.SetEnabled(!searching && optNoGlobal.Value());
  txtPath.SetLocked(searching);
  cmdStop.SetEnabled(searching);
  if (searching) {
    lblBuscando.SetCaption(txtPath.Text());
    lblBuscando.SetVisible(true);
  }
}

void frmSearchCb::EmptyPreview() {
  ImagePreview.SetVisible(false);
  ImagePreview.SetPicture(nullptr);
  for (tk::Label* label : {&lblAuthorInput, &lblDateInput, &lblTypeInput, &lblNumImagesInput}) label->SetCaption("");
}

// Typing a filter text switches the filter on without the box's own focus jump.
void frmSearchCb::txtfiltro_KeyUp(int& /*KeyCode*/, int /*Shift*/) {
  if (txtfiltro.Text().empty() || chkFiltro.Value() == tk::vbChecked) return;
  txtfiltro.SetBackColor(tk::vbWindowBackground);
  updating_filter_check = true;
  chkFiltro.SetValue(tk::vbChecked);
  updating_filter_check = false;
}

void frmSearchCb::txtfiltro_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEnter) return;
  KeyAscii = 0;
  cmdSearch_Click();
}

void frmSearchCb::txtPath_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEnter) return;
  KeyAscii = 0;
  // The box is locked while a search runs: Enter there starts no second one.
  if (!txtPath.Locked()) cmdSearch_Click();
}
