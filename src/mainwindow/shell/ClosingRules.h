#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigStore.h"
#include "core/OpenModes.h"
#include "core/modMainStart.h"

// The plain rules of the main window's unload: what it stores of the window, of the document
// being read and of the run's counters. Lengths in twips.
namespace mainwindow {

// Settings to store, each a slot and its text, in the order they are stored.
using SettingTexts = std::vector<std::pair<int, std::string>>;

// The window as the unload finds it.
struct ClosingWindow {
  bool visible = true;
  bool minimised = false;
  bool maximised = false;
  bool fullScreen = false;
  bool switchingFullScreen = false;  // m_bPasandoAFullScreen
  double left = 0, top = 0, width = 0, height = 0;
};

// Nothing for a window that is hidden, minimised, in full screen or on its way into or out of
// it. Otherwise cfg::kMaximisedSlot ("1" maximised, "0" not) when `slot110` differs, and for a window that
// is not maximised cfg::kWindowLeftSlot to cfg::kWindowHeightSlot with its left, top, width and height as whole twips,
// each stored even when unchanged. A maximised window keeps its earlier normal rectangle.
SettingTexts WindowStateToStore(const ClosingWindow& window, const std::string& slot110);

// The document to reopen (cfg::kLastDocumentSlot) and its page (cfg::kLastPageSlot), from the open mode, the page count
// of the list and the shown pages (the second -1 when one page shows alone). With the last page shown (as either page
// of a pair) both become "", as they do for image lists, video frames and any other mode than an archive (the archive's
// path `listTag`) or a PDF (`sourceDocumentPath`); with nothing open (-1) nothing is stored.
SettingTexts DocumentToStore(modMainStart::OpenModes openMode, int32_t pageCount, const std::array<int16_t, 2>& shown,
                             const std::string& listTag, const std::string& sourceDocumentPath);

// What the run adds to the statistics.
using SessionCounts = modMainStart::SessionCounts;

// The statistics lines 11 (minutes of use), 63, 66, 83, 288, 289 and 85 (comics, folders and PDF
// files opened, comics created, images extracted, images printed), each the file's value plus the
// run's count. A value that is not a whole number of 1 or more counts as 1 for the minutes and as
// 0 for the others. A sum stops at 2,147,483,647, which the next start still reads as a number.
SettingTexts SessionStatistics(const std::vector<std::string>& fileLines, const SessionCounts& counts);

// The merge step that stores those sums from the lines the settings writer has just read under
// its lock, so two copies closing together both add their runs.
ConfigStore::MergeStep StatisticsStep(const SessionCounts& counts);

}  // namespace mainwindow
