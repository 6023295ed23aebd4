#include "viewer/PageFileWatch.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "ui/modViewerWaits.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace viewer {
namespace {

// The modification time of a page's file, at the file system's full resolution; none when the
// page is not in the list or its file cannot be asked.
std::optional<std::chrono::system_clock::time_point> PageFileTime(int16_t page) {
  modMainStart::IFileList& pages = modMainStart::FileList();
  if (page < 1 || page > pages.ListCount()) return std::nullopt;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(pages.List(page - 1), error);
  if (error) return std::nullopt;
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
}

}  // namespace

void ReloadRewrittenPages() {
  // A show, pictures waiting for the image queue (the slots may hold the pages of a list they
  // replace) or the reader's asks hold the slots: the next tick looks again.
  if (modMainStart::OpenMode != modMainStart::OpenModes::Images || PagesHeldBack()) return;
  for (PictureCache& slot : PageCacheSlots) {
    if (slot.mFileDateTime <= std::chrono::system_clock::time_point{} || slot.mPagNumber <= -1) continue;
    const auto written = PageFileTime(slot.mPagNumber);
    if (!written) return;
    if (*written <= slot.mFileDateTime) continue;
    const std::array<int16_t, 2> shown = modMainStart::CurrentPage;
    const bool onScreen = slot.mPagNumber == shown[0] || slot.mPagNumber == shown[1];
    slot.Reset();
    if (!onScreen) continue;
    // Gives the program writing the file time to finish.
    ui::WaitSeconds(1);
    ShowPage(modMainStart::CurrentPage[0], {.a_bReload = true, .a_bKeepScroll = true, .a_bNoReadAhead = true});
  }
}

}  // namespace viewer
