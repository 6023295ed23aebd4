/*
 * Turns search results into sortable texts and visible lines, and keeps result indexes in sorted
 * order. SortedItemText puts the chosen order's key before the name; SortedResults receives such
 * texts through a callback, converts them with the toolkit's sort key and compares only those.
 * Positions in the list and indexes of results are separate numberings, joined by order_. Since
 * keys_ is addressed by result index, Remove has to follow each removal from the results
 * themselves.
 */
#include "manager/ResultList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/modManageFiles.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/ListItems.h"

namespace manager {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using namespace std::chrono;

constexpr int kPaddedDigits = 10;
constexpr long long kSizeBase = 9'000'000'000'000LL;
constexpr int16_t kRatings = 8;

constexpr sys_days kDateOrigin = sys_days{year{1899} / December / 30};
constexpr sys_days kDateEnd = sys_days{year{2200} / January / 1};
// Keys stay four-digit years, so their text order is their date order.
constexpr sys_days kLastKeyDay = sys_days{year{9999} / December / 31};

// The error_code overload reports a vanished or unreadable file without throwing, and the result
// then sorts with an empty key.
std::optional<uintmax_t> FileLength(const std::string& path) {
  std::error_code error;
  const uintmax_t length = fs::file_size(path, error);
  return error ? std::nullopt : std::optional<uintmax_t>(length);
}

std::optional<int64_t> FileModified(const std::string& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  // The file clock may have its own epoch, hence the conversion first; floor also rounds times
  // before 1970 down to the earlier second.
  return floor<seconds>(file_clock::to_sys(time)).time_since_epoch().count();
}

}  // namespace

RatingTable RatingLineTexts() {
  RatingTable table;
  for (int16_t r = 0; r < kRatings; ++r) table[r] = cache::GetRatingText(r, false);
  return table;
}

RatingTable RatingOrderKeys() {
  RatingTable table;
  // The best rating gets the smallest digit and so comes first.
  for (int16_t r = 0; r < kRatings; ++r) table[r] = std::to_string(cache::kRatingBest - r);
  return table;
}

RatingTable StartedFirstKeys() {
  RatingTable table{"1 ", "0 ", "2 "};
  // Rating 7 gives 3 and rating 3 gives 7, so higher stars come first, after the three fixed keys.
  for (int16_t r = 3; r < kRatings; ++r) table[r] = std::to_string(10 - r) + " ";
  return table;
}

std::string NaturalNameKey(const std::string& name) {
  std::string key;
  key.reserve(name.size() + 16);
  for (size_t i = 0; i < name.size();) {
    if (name[i] < '0' || name[i] > '9') {
      key += name[i++];
      continue;
    }
    size_t end = i;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    // The value's own digits: a run of any length keeps them all.
    size_t first = i;
    while (first + 1 < end && name[first] == '0') ++first;
    // Padding makes text order agree with number order: 7 becomes 0000000007 and sorts before
    // 0000000012. A run of zeros keeps its last zero, so digits is at least 1.
    const size_t digits = end - first;
    if (digits < kPaddedDigits) key.append(kPaddedDigits - digits, '0');
    key.append(name, first, digits);
    i = end;
  }
  // The blank sorts before digits and letters, so Vol comes ahead of Vol2.
  return key + " * ";
}

std::string SizeKey(std::optional<uintmax_t> length) {
  if (!length) return {};
  // Larger files get smaller keys: 1,000,000 bytes give 8999999000000. The comparison is made
  // unsigned, before the cast, so a huge length ends at 0 and not at a negative number.
  const long long rest = *length >= static_cast<uintmax_t>(kSizeBase) ? 0 : kSizeBase - static_cast<long long>(*length);
  char text[32];
  std::snprintf(text, sizeof text, "%013lld", rest);
  return text;
}

std::string DateKey(std::optional<int64_t> modified) {
  if (!modified) return {};
  const int64_t end = duration_cast<seconds>(kDateEnd.time_since_epoch()).count();
  // The 86399 seconds reach the last second of the final day.
  const int64_t longest = duration_cast<seconds>(kLastKeyDay - kDateOrigin).count() + 86399;
  // A file dated after 2200 gets the origin's key, one dated far back the last four-digit year.
  const int64_t before = std::clamp<int64_t>(end - *modified, 0, longest);
  // A file modified at midnight on 31 December 2199 lies 86400 seconds before the end, which gives
  // 18991231000000.
  const sys_seconds date = sys_seconds{kDateOrigin} + seconds{before};
  const sys_days day = floor<days>(date);
  const year_month_day ymd{day};
  const hh_mm_ss time{date - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::optional<std::string> SortedItemText(int order, const cache::SearchResultEntry& result, bool fullPath,
                                          const RatingTable& orderKeys, const RatingTable& startedFirstKeys) {
  const std::string& name = fullPath ? result.FullPath : result.FileName;
  const int16_t rating = cache::ScaleRating(result.Rating);
  switch (order) {
    case kByName:
      return NaturalNameKey(name) + name;
    case kByRating:
      return orderKeys[rating] + " " + name;
    case kStartedFirst:
      return startedFirstKeys[rating] + name;
    case kBySize:
      // The disk is read through the full path even when only the file name is shown, and only for
      // the size and date orders.
      return SizeKey(FileLength(result.FullPath)) + name;
    case kByDate:
      return DateKey(FileModified(result.FullPath)) + name;
    default:
      return std::nullopt;
  }
}

std::string GetDisplayPath(const cache::SearchResultEntry& result) {
  const std::string& folder = cache::LastSearchFolder;
  if (folder.empty() || cache::SearchScope != 3) return result.FullPath;
  // Only a path inside the folder: one beside it whose name merely begins alike keeps it whole.
  const std::string prefix = modManageFiles::AddBackslash(folder);
  // The size test is strict, so a path equal to the prefix is not shown as an empty line.
  if (result.FullPath.size() > prefix.size() && result.FullPath.compare(0, prefix.size(), prefix) == 0)
    return result.FullPath.substr(prefix.size());
  return result.FullPath;
}

std::string DisplayLine(const cache::SearchResultEntry& result, bool fullPath, const RatingTable& lineTexts) {
  return lineTexts[cache::ScaleRating(result.Rating)] + (fullPath ? GetDisplayPath(result) : result.FileName);
}

ListKey ListKeyAction(int keyCode) {
  switch (keyCode) {
    case '0':
      return {ListKey::Rating, cache::kRatingNotSeen};
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
      // Key 1 gives rating 3 and key 5 gives 7; keys 6 and 7 do nothing.
      return {ListKey::Rating, static_cast<int16_t>(keyCode - '1' + 3)};
    case '8':
      return {ListKey::Rating, cache::kRatingStarted};
    case '9':
      return {ListKey::Rating, cache::kRatingFinished};
    case tk::vk::kDelete:
    case tk::vk::kBackspace:
      return {ListKey::Delete};
    case tk::vk::kF2:
      return {ListKey::Rename};
    case tk::vk::kEnter:
      return {ListKey::Accept};
    default:
      return {};
  }
}

void SortedResults::Clear() {
  keys_.clear();
  order_.clear();
}

// Equal keys fall back to the index. std::sort is not stable, so without this the order of equal
// texts could change between rebuilds.
bool SortedResults::Before(int32_t a, int32_t b) const {
  const int c = keys_[a].compare(keys_[b]);
  return c < 0 || (c == 0 && a < b);
}

void SortedResults::Rebuild(int32_t count, const TextOf& textOf) {
  Clear();
  // Sized for every result, including those without a text, so that a result's index is also its
  // key's position.
  keys_.resize(static_cast<size_t>(std::max(count, 0)));
  order_.reserve(keys_.size());
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<std::string> text = textOf(i);
    if (!text) continue;
    keys_[i] = tk::ListSortKey(*text);
    order_.push_back(i);
  }
  std::sort(order_.begin(), order_.end(), [this](int32_t a, int32_t b) { return Before(a, b); });
}

void SortedResults::Remove(int32_t index) {
  if (index < 0) return;
  std::erase(order_, index);
  // Lowering the later indexes keeps their relative order, so no new sort is needed: removing 0
  // from 2, 0, 1 leaves 1, 0.
  for (int32_t& later : order_) later -= later > index ? 1 : 0;
  if (static_cast<size_t>(index) < keys_.size()) keys_.erase(keys_.begin() + index);
}

// The indexes must not be in the list yet, as an earlier place is not taken out and would remain
// beside the new one.
std::vector<std::pair<int, int32_t>> SortedResults::Insert(const std::vector<int32_t>& indexes, const TextOf& textOf) {
  std::vector<int32_t> added;
  for (int32_t index : indexes) {
    const std::optional<std::string> text = textOf(index);
    if (index < 0 || !text) continue;
    if (static_cast<size_t>(index) >= keys_.size()) keys_.resize(static_cast<size_t>(index) + 1);
    // Keys have to be stored before the sort and the searches below, because Before reads them by
    // index.
    keys_[index] = tk::ListSortKey(*text);
    added.push_back(index);
  }
  std::sort(added.begin(), added.end(), [this](int32_t a, int32_t b) { return Before(a, b); });
  // Each new one's place among the old ones by binary search; then one pass from the back moves
  // the old ones up and drops the new ones in.
  std::vector<size_t> slots(added.size());
  // All places are found before order_ grows, since the added zeros at its end would break the
  // sorted range that lower_bound needs.
  for (size_t j = 0; j < added.size(); ++j) {
    slots[j] = static_cast<size_t>(std::lower_bound(order_.begin(), order_.end(), added[j],
                                                    [this](int32_t a, int32_t b) { return Before(a, b); }) -
                                   order_.begin());
  }
  size_t end = order_.size();
  order_.resize(order_.size() + added.size());
  std::vector<std::pair<int, int32_t>> placed(added.size());
  // With A, C in the list and B, D added, the slots are 1 and 2. D goes to 2 + 1 = 3, C moves up
  // to 2, and B goes to 1 + 0 = 1. Working from the back moves each old entry at most once and
  // overwrites none that is still needed.
  for (size_t j = added.size(); j-- > 0;) {
    std::move_backward(order_.begin() + static_cast<std::ptrdiff_t>(slots[j]),
                       order_.begin() + static_cast<std::ptrdiff_t>(end),
                       order_.begin() + static_cast<std::ptrdiff_t>(end + j + 1));
    order_[slots[j] + j] = added[j];
    placed[j] = {static_cast<int>(slots[j] + j), added[j]};
    end = slots[j];
  }
  return placed;
}

}  // namespace manager
