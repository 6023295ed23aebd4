#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manager/modSearchCache.h"

// The order, the lines and the keys of the comic manager's result list, without its window. A result's
// line in the hidden sorted list is a sort key followed by its name, compared as the system's
// sorted lists compare (case-blind, blanks and "*" before digits, digits before letters); the
// keys are built so that this gives the five orders.
namespace manager {

enum SortOrder : int { kByName = 0, kByRating = 1, kStartedFirst = 2, kBySize = 3, kByDate = 4 };
inline constexpr int kSortOrders = 5;
using RatingTable = std::array<std::string, 8>;

// The three tables the window fills at its load, indexed by rating: the padded symbols with their
// Tab, 7 - rating, and "1 ", "0 ", "2 " then 10 - rating and a blank (started, not seen, finished,
// then five stars down to one).
RatingTable RatingLineTexts();
RatingTable RatingOrderKeys();
RatingTable StartedFirstKeys();

// Order 0's key: every run of digits as its value with at least 10 digits, then " * ".
std::string NaturalNameKey(const std::string& name);
// Order 3's: 9,000,000,000,000 less the length, 13 digits; "" when the length is unknown.
std::string SizeKey(std::optional<uintmax_t> length);
// Order 4's: 1 January 2200 less the modification time (seconds since 1970, UTC) as a date
// counted from 30 December 1899, "yyyymmddhhmmss": the later the file, the smaller the key;
// "" when the time is unknown.
std::string DateKey(std::optional<int64_t> modified);

// The text of a result in the hidden list: the key of the order, then its full path (full paths
// shown) or its name. Length and date are read from the disk. An order outside 0..4 gives none.
std::optional<std::string> SortedItemText(int order, const modSearchCache::SearchResultEntry& result, bool fullPath,
                                          const RatingTable& orderKeys, const RatingTable& startedFirstKeys);
// The shown text of a result's path with full paths on: relative to the folder of a folder
// search when it lies inside it, else the full path.
std::string GetDisplayPath(const modSearchCache::SearchResultEntry& result);
// A visible line: the rating's padded symbols and Tab, then the path or the name.
std::string DisplayLine(const modSearchCache::SearchResultEntry& result, bool fullPath, const RatingTable& lineTexts);

// What a key pressed on the list does, by its key code (the shift state does not count): the
// main row's digits rate the selected comic (0 not seen, 1 to 5 one to five stars, 8 started,
// 9 finished), Delete and Backspace delete it, F2 renames it, Enter opens it.
struct ListKey {
  enum Kind { None, Rating, Delete, Rename, Accept } kind = None;
  int16_t rating = 0;
};
ListKey ListKeyAction(int keyCode);

// The hidden sorted list: result indexes ordered by their texts' sort keys, each key made once;
// results with equal texts stay in index order.
class SortedResults {
 public:
  using TextOf = std::function<std::optional<std::string>(int32_t index)>;

  void Clear();
  // Every result from 0 to count - 1 that has a text.
  void Rebuild(int32_t count, const TextOf& textOf);
  // Inserts results at their sorted places; gives, for each one that has a text, its final
  // position and its index, by ascending position.
  std::vector<std::pair<int, int32_t>> Insert(const std::vector<int32_t>& indexes, const TextOf& textOf);
  // A result taken out of the results: its place goes, and the later results' indexes move down
  // one, as the results' own do.
  void Remove(int32_t index);

  int Count() const { return static_cast<int>(order_.size()); }
  int32_t IndexAt(int position) const { return order_[static_cast<size_t>(position)]; }

 private:
  bool Before(int32_t a, int32_t b) const;

  std::vector<std::string> keys_;  // by result index
  std::vector<int32_t> order_;
};

}  // namespace manager
