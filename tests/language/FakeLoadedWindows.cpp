/*
 * Plays one window's refresh by its Kind: a position out of range or a window without
 * Uploadlanguage answers false and records nothing, while a failing or throwing window is still
 * recorded, after the hook has run.
 */
#include "FakeLoadedWindows.h"

#include <stdexcept>

namespace langtest {

bool FakeLoadedWindows::CallUploadlanguage(int position) {
  if (position < 0 || position >= Count()) return false;
  // A copy, since the hook below may change the list and leave a reference dangling.
  const Window window = windows[position];
  if (window.kind == Kind::kNoUploadlanguage) return false;
  if (duringRefresh) duringRefresh(position);
  refreshed.push_back(window.name);
  if (window.kind == Kind::kThrows) throw std::runtime_error("refresh failed");
  return window.kind == Kind::kRefreshes;
}

}  // namespace langtest
