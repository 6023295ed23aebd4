/*
 * Works out which setting texts the closing window, the open document and the run's counters call
 * for. The functions return slot and text pairs and store nothing themselves; only the step made
 * by StatisticsStep writes, into the store it is handed when it runs.
 */
#include "mainwindow/shell/ClosingRules.h"

#include <algorithm>
#include <limits>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"

namespace mainwindow {
namespace {

constexpr int64_t kLargestStored = std::numeric_limits<int32_t>::max();

// The cast to an integer keeps decimals out of the text: 1200.4 becomes "1200".
std::string WholeTwips(double length) {
  return std::to_string(static_cast<int64_t>(modMainStart::RoundHalfToEven(length)));
}

// The sum is made in 64 bits and limited afterwards, so it cannot wrap: 2147483640 plus 10 is
// stored as "2147483647". With no usable number, a default of 1 and a count of 30 give "31".
std::string SumText(const std::string& fileValue, int64_t whenNoNumber, int64_t count) {
  const int64_t held = modMainStart::NumberValue(fileValue, true).value_or(whenNoNumber);
  return std::to_string(std::clamp<int64_t>(held + count, 0, kLargestStored));
}

}  // namespace

SettingTexts WindowStateToStore(const ClosingWindow& window, const std::string& slot110) {
  if (!window.visible || window.minimised || window.fullScreen || window.switchingFullScreen) return {};
  SettingTexts texts;
  const std::string maximised = window.maximised ? "1" : "0";
  if (slot110 != maximised) texts.emplace_back(cfg::kMaximisedSlot, maximised);
  if (window.maximised) return texts;
  const double rectangle[] = {window.left, window.top, window.width, window.height};
  // Counts on the four slots being consecutive, in the order left, top, width, height.
  for (int k = 0; k < 4; ++k) texts.emplace_back(cfg::kWindowLeftSlot + k, WholeTwips(rectangle[k]));
  return texts;
}

SettingTexts DocumentToStore(modMainStart::OpenModes openMode, int32_t pageCount, const std::array<int16_t, 2>& shown,
                             const std::string& listTag, const std::string& sourceDocumentPath) {
  // Pages count from 1 here: of 20 pages, {19, 20} shows the last one and {19, -1} does not.
  const bool lastPageShown = shown[0] >= pageCount || shown[1] >= pageCount;
  if (!lastPageShown && openMode == modMainStart::OpenModes::Nothing) return {};
  std::string document, page;
  if (!lastPageShown && (openMode == modMainStart::OpenModes::Archive || openMode == modMainStart::OpenModes::Pdf)) {
    document = openMode == modMainStart::OpenModes::Archive ? listTag : sourceDocumentPath;
    // Of a pair, the first shown page is the one kept.
    page = std::to_string(shown[0]);
  }
  return {{cfg::kLastDocumentSlot, document}, {cfg::kLastPageSlot, page}};
}

SettingTexts SessionStatistics(const std::vector<std::string>& fileLines, const SessionCounts& counts) {
  // A file with too few lines gives "" for the slot, which SumText then replaces with its default.
  const auto line = [&fileLines](int slot) {
    return static_cast<size_t>(slot) < fileLines.size() ? fileLines[static_cast<size_t>(slot)] : std::string();
  };
  SettingTexts texts{{cfg::kMinutesOfUseSlot, SumText(line(cfg::kMinutesOfUseSlot), 1, counts.minutes)}};
  const std::pair<int, int64_t> counters[] = {{63, counts.comicsOpened},     {66, counts.foldersOpened},
                                              {83, counts.pdfsOpened},       {288, counts.comicsCreated},
                                              {289, counts.imagesExtracted}, {85, counts.imagesPrinted}};
  for (const auto& [slot, count] : counters) texts.emplace_back(slot, SumText(line(slot), 0, count));
  return texts;
}

ConfigStore::MergeStep StatisticsStep(const SessionCounts& counts) {
  // The counts are captured by value, because the step may run after the caller's object is gone.
  return [counts](const std::vector<std::string>& fileLines, ConfigStore& store) {
    for (const auto& [slot, text] : SessionStatistics(fileLines, counts)) store.ChangeSetting(slot, text);
  };
}

}  // namespace mainwindow
