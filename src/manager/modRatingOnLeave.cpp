#include "manager/modRatingOnLeave.h"

#include <array>
#include <optional>
#include <string>

#include "containers/modManageCompressFiles.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "manager/ManagerHooks.h"
#include "manager/frmAskRating.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"

namespace modRatingOnLeave {
namespace {

namespace cache = modSearchCache;

// Comics shorter than this are never taken as read to their end.
constexpr int32_t kShortestEnded = 3;
// A comic left before this page is not marked started.
constexpr int16_t kFirstStartedPage = 4;

// The stored rating of the archive, read from the file again; none when it cannot be read.
std::optional<int16_t> StoredRating(const std::string& archive) {
  const std::optional<double> id = modManageCompressFiles::GetFileQuickId(archive);
  if (!id) return std::nullopt;
  cache::LoadRatings();
  return cache::GetRating(*id);
}

void LeftBeforeTheEnd(const std::string& archive, int16_t firstShown) {
  if (firstShown < kFirstStartedPage) return;
  const std::optional<int16_t> rating = StoredRating(archive);
  if (rating && *rating == cache::kRatingNotSeen) cache::SetRating(cache::kRatingStarted, archive, false);
}

void MarkFinished(const std::string& archive) {
  const std::optional<int16_t> rating = StoredRating(archive);
  if (!rating) return;
  if (*rating < cache::kRatingFinished) cache::SetRating(cache::kRatingFinished, archive, true);
  modMainStart::RatingAskedForOpenComic = true;
}

void AskForRating(const std::string& archive) {
  // A vanished archive has no rating to ask for.
  if (!modManageCompressFiles::GetFileQuickId(archive)) return;
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  hooks.SetDropsAccepted(false);
  hooks.ShowArrowPointer();
  hooks.SyncroPointers();
  hooks.StopCursorHider();
  hooks.DispatchEvents();
  tk::FormOf<frmAskRating>().Show(tk::vbModal, hooks.MainWindow());
  if (!modMainStart::WorkerMode) hooks.FocusMainWindow();
  hooks.SetDropsAccepted(true);
  modMainStart::RatingAskedForOpenComic = true;
}

}  // namespace

void CheckAskRating() {
  const std::string archive = modMainStart::FileList().Tag();
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive || !cache::IsComicExtension(archive)) return;
  const int32_t count = modMainStart::FileList().ListCount();
  const std::array<int16_t, 2> shown = manager::CurrentManagerHooks().CurrentPage();
  const bool atEnd = count >= kShortestEnded && (shown[0] >= count || shown[1] >= count);
  if (!atEnd) {
    LeftBeforeTheEnd(archive, shown[0]);
  } else if (!modMainStart::RatingAskedForOpenComic) {
    if (cfg::Flag(cfg::kAskRatingSlot))
      AskForRating(archive);
    else
      MarkFinished(archive);
  }
}

}  // namespace modRatingOnLeave
