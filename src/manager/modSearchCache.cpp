// The ratings of modSearchCache: the scale, the sorted arrays and the ratings file.
#include "manager/modSearchCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "containers/modManageCompressFiles.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCacheDetail.h"
#include "platform/Files.h"
#include "platform/toolkit/Dialogs.h"

namespace modSearchCache {

std::vector<double> RatingKeys;
std::vector<int16_t> RatingValues;
std::optional<CReadWriteFile> RatingsFile;

namespace {

using manager::StoreRead;

constexpr const char* kPaddedTexts[] = {"     ",  ">    ",   "-    ",    "*    ",
                                        "* *   ", "* * *  ", "* * * * ", "* * * * *"};
constexpr const char* kErrorSettingRating = "Error setting rating";

struct RatingsState {
  bool unreadable = false;   // the last read found the file there but could not read it
  int damagedLines = 0;      // lines of the file as last read that are not "key*rating"
  bool noticeShown = false;  // the damage box of this run
  std::string pendingNotice;
  uint64_t changes = 0;  // counts every change of the arrays
  // Changes made in memory and not yet written (an import before its save, a failed save), in
  // order: every re-read of the file puts them back over it.
  std::vector<std::pair<double, int16_t>> unsaved;
};

RatingsState& State() {
  static RatingsState state;
  return state;
}

using Rating = std::pair<double, int16_t>;

// Ascending keys, the last line of a repeated key winning, after the dummy (0, 0) at index 0,
// so the search finds every rating whatever the file's order.
void SetArrays(std::vector<Rating>& ratings) {
  const auto byKey = [](const Rating& a, const Rating& b) { return a.first < b.first; };
  if (!std::is_sorted(ratings.begin(), ratings.end(), byKey)) std::stable_sort(ratings.begin(), ratings.end(), byKey);
  RatingKeys.assign(1, 0.0);
  RatingValues.assign(1, 0);
  RatingKeys.reserve(ratings.size() + 1);
  RatingValues.reserve(ratings.size() + 1);
  for (size_t i = 0; i < ratings.size(); ++i) {
    if (ratings[i].first == 0) continue;
    if (i + 1 < ratings.size() && ratings[i + 1].first == ratings[i].first) continue;
    RatingKeys.push_back(ratings[i].first);
    RatingValues.push_back(ratings[i].second);
  }
  ++State().changes;
}

// The unsaved changes over the arrays as read, the last change of a key winning; 0 removes.
void MergeUnsaved() {
  std::map<double, int16_t> changes;
  for (const auto& [key, rating] : State().unsaved) changes[key] = rating;
  std::vector<double> keys{0.0};
  std::vector<int16_t> values{0};
  keys.reserve(RatingKeys.size() + changes.size());
  values.reserve(keys.capacity());
  size_t i = 1;
  auto change = changes.begin();
  while (i < RatingKeys.size() || change != changes.end()) {
    if (change == changes.end() || (i < RatingKeys.size() && RatingKeys[i] < change->first)) {
      keys.push_back(RatingKeys[i]);
      values.push_back(RatingValues[i++]);
      continue;
    }
    if (i < RatingKeys.size() && RatingKeys[i] == change->first) ++i;
    if (change->second != 0) {
      keys.push_back(change->first);
      values.push_back(change->second);
    }
    ++change;
  }
  RatingKeys.swap(keys);
  RatingValues.swap(values);
}

// Reads the ratings file into the arrays. With `dispatch`, pending events run once on the way;
// true is then answered in `changedMeanwhile` when a handler changed the arrays during them.
StoreRead ReadRatings(bool dispatch, bool& changedMeanwhile) {
  RatingsFile.emplace();
  std::vector<std::string> lines;
  const StoreRead read = manager::ReadStore(*RatingsFile, manager::StorePath(manager::kRatingsFileName), lines, false);
  RatingsState& state = State();
  state.unreadable = read == StoreRead::Unreadable;
  const uint64_t changes = state.changes;
  const size_t eventsAt =
      lines.empty() ? 0 : static_cast<size_t>(modMainStart::RoundHalfToEven(static_cast<double>(lines.size() - 1) / 4));
  std::vector<Rating> ratings;
  ratings.reserve(lines.size());
  int damaged = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (dispatch && i == eventsAt) manager::CurrentManagerHooks().DispatchEvents();
    Rating rating;
    if (ParseRatingLine(lines[i], rating.first, rating.second))
      ratings.push_back(rating);
    else if (!lines[i].empty())
      ++damaged;
  }
  changedMeanwhile = state.changes != changes;
  state.damagedLines = damaged;
  SetArrays(ratings);
  if (!state.unsaved.empty()) MergeUnsaved();
  return read;
}

enum class Change { Failed, None, Made };

Change ApplyRating(double key, int16_t rating) {
  int32_t index = -1;
  int16_t stored = 0;
  const bool found = FindRatingIndex(key, index, stored);
  // Index 0 is the dummy, no comic's.
  if (index <= 0) return Change::Failed;
  const auto at = static_cast<size_t>(index);
  if (found && rating == 0) {
    RatingKeys.erase(RatingKeys.begin() + index);
    RatingValues.erase(RatingValues.begin() + index);
  } else if (found) {
    if (rating == stored) return Change::None;
    RatingValues[at] = rating;
  } else {
    if (rating == 0) return Change::None;
    RatingKeys.insert(RatingKeys.begin() + index, key);
    RatingValues.insert(RatingValues.begin() + index, rating);
  }
  ++State().changes;
  return Change::Made;
}

// A change of the arrays that a write has still to take to the file.
Change ApplyUnsaved(const std::string& keyText, int16_t rating) {
  const std::optional<double> key = modMainStart::NumberOf(keyText);
  const Change change = key ? ApplyRating(*key, rating) : Change::Failed;
  if (change == Change::Made) State().unsaved.emplace_back(*key, rating);
  return change;
}

// Before the first save replaces a file with unreadable lines, the file as it was is kept
// beside it (an earlier copy stays), and the user is told once per run.
bool KeepDamagedCopy(const std::string& path) {
  const std::string copy = path + ".damaged";
  bool made = false;
  if (!modManageFiles::PathExists(copy)) {
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    if (!platform::WriteFileAtomic(copy, bytes)) return false;
    made = true;
  }
  RatingsState& state = State();
  if (!state.noticeShown) {
    state.pendingNotice = "The ratings file " + path + " had " + std::to_string(state.damagedLines) +
                          " unreadable lines; the ratings on them are left out. " +
                          (made ? "The file as it was is kept as " : "An earlier copy of a damaged file is kept as ") +
                          copy + ".";
  }
  return true;
}

void ShowPendingNotice() {
  RatingsState& state = State();
  if (state.pendingNotice.empty() || state.noticeShown) return;
  state.noticeShown = true;
  modMainStart::ShowGuardedBox(std::exchange(state.pendingNotice, std::string()), tk::vbExclamation, "Ratings");
}

// Writes the arrays; the caller holds the file's lock.
bool WriteRatings() {
  RatingsState& state = State();
  if (!RatingsFile || RatingsFile->GetPath().empty() || state.unreadable) return false;
  if (state.damagedLines > 0 && !KeepDamagedCopy(RatingsFile->GetPath())) return false;
  std::vector<std::string> lines;
  lines.reserve(RatingKeys.size());
  for (size_t i = 0; i < RatingKeys.size(); ++i)
    lines.push_back(KeyText(RatingKeys[i]) + "*" + std::to_string(RatingValues[i]));
  if (!RatingsFile->b_WriteLines(lines, true)) return false;
  state.damagedLines = 0;
  state.unsaved.clear();
  return true;
}

// The one change of SetRating, made on the file as it stands under its lock.
bool StoreOneRating(int16_t rating, const std::string& keyText) {
  const std::string path = manager::StorePath(manager::kRatingsFileName);
  manager::StoreLock lock;
  if (path.empty() || !lock.Take(path)) return false;
  bool changedMeanwhile = false;
  if (ReadRatings(false, changedMeanwhile) == StoreRead::Unreadable) return false;
  if (ApplyUnsaved(keyText, rating) == Change::Failed) return false;
  // Written when this change, or an earlier one, is not in the file yet.
  return State().unsaved.empty() || WriteRatings();
}

void ShowSettingError() {
  modMainStart::ShowGuardedBox(kErrorSettingRating, tk::vbOKOnly, kErrorSettingRating);
}

}  // namespace

std::string KeyText(double quickId) {
  // Every double below 2^53 is exact; every real quick id is whole and far below it.
  constexpr double kWholeLimit = 9007199254740992.0;
  if (std::fabs(quickId) >= kWholeLimit || quickId != std::trunc(quickId))
    return modManageCompressFiles::QuickIdText(quickId);
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<int64_t>(quickId)).ptr;
  return std::string(text, end);
}

std::string GetRatingText(int16_t rating, bool trimmed) {
  const std::string_view padded = kPaddedTexts[ScaleRating(rating)];
  if (!trimmed) return std::string(padded) + "\t";
  const size_t first = padded.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  return std::string(padded.substr(first, padded.find_last_not_of(' ') - first + 1));
}

int16_t ScaleRating(int16_t rating) {
  return rating >= 0 && rating <= kRatingBest ? rating : kRatingNotSeen;
}

void LoadRatings() {
  bool changedMeanwhile = false;
  ReadRatings(true, changedMeanwhile);
  // A handler stored a rating while events ran: the file has it, the lines read before do not.
  if (changedMeanwhile) ReadRatings(false, changedMeanwhile);
}

bool SaveRatings() {
  if (!RatingsFile) return false;
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  hooks.DispatchEvents();
  hooks.DispatchEvents();
  bool saved = false;
  if (RatingsFile && !RatingsFile->GetPath().empty()) {
    manager::StoreLock lock;
    saved = lock.Take(RatingsFile->GetPath()) && WriteRatings();
  }
  ShowPendingNotice();
  return saved;
}

bool FindRatingIndex(double key, int32_t& index, int16_t& rating) {
  index = -1;
  rating = 0;
  if (RatingKeys.empty() || RatingKeys.size() != RatingValues.size() || std::isnan(key)) return false;
  if (key == RatingKeys.front()) {
    index = 0;
    rating = RatingValues.front();
    return true;
  }
  const auto at = std::lower_bound(RatingKeys.begin() + 1, RatingKeys.end(), key);
  index = static_cast<int32_t>(at - RatingKeys.begin());
  if (at == RatingKeys.end() || *at != key) return false;
  rating = RatingValues[static_cast<size_t>(index)];
  return true;
}

int16_t GetRating(double key) {
  int32_t index = -1;
  int16_t rating = 0;
  FindRatingIndex(key, index, rating);
  return rating;
}

bool SetRatingEntry(int16_t rating, const std::string& keyText, bool showError, bool save) {
  const Change change = ApplyUnsaved(keyText, rating);
  bool done = change != Change::Failed;
  if (change == Change::Made && save) done = SaveRatings();
  if (!done && showError) ShowSettingError();
  return done;
}

bool SetRating(int16_t rating, const std::string& path, bool showError) {
  const std::string keyText = modManageCompressFiles::GetFileQuickIdText(path);
  const bool done = !keyText.empty() && StoreOneRating(rating, keyText);
  ShowPendingNotice();
  if (!done && showError) ShowSettingError();
  const int32_t result = SearchResults.FindFirst(path);
  if (result >= 0) SearchResults.Entry(static_cast<size_t>(result)).Rating = rating;
  return done;
}

bool SetRatingByKey(double key, int16_t rating) {
  SetRatingEntry(rating, KeyText(key), false, false);
  return rating >= kRatingNotSeen && rating <= kRatingBest;
}

bool ParseRatingLine(const std::string& line, double& key, int16_t& rating) {
  const size_t star = line.find('*');
  if (line.empty() || star == std::string::npos) return false;
  const std::string_view text(line);
  const size_t end = line.find('*', star + 1);
  const std::optional<double> number = modMainStart::NumberOf(text.substr(0, star));
  const std::optional<int16_t> value = modMainStart::Integer16Of(
      text.substr(star + 1, end == std::string::npos ? std::string_view::npos : end - star - 1));
  if (!number || !value) return false;
  key = *number;
  rating = *value;
  return true;
}

bool IsComicExtension(const std::string& path) {
  std::string extension = modManageFiles::GetExtension(path);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "cbr" || extension == "cbz" || extension == "cba" || extension == "cb7" || extension == "cbt";
}

void ResetSearchCacheState() {
  detail::ResetRatingsState();
  detail::ResetListState();
  detail::ResetPositionsState();
}

void detail::ResetRatingsState() {
  RatingKeys.clear();
  RatingValues.clear();
  RatingsFile.reset();
  State() = RatingsState();
}

}  // namespace modSearchCache
