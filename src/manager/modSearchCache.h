#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CReadWriteFile.h"

// What the program remembers about single comic files from one run to the next, each kept in a
// text file in the configuration file's folder and keyed by the file's quick id (two files with
// the same id are one comic here):
//   "managcbstate.pmr"  ratings, "key*rating", the dummy line "0*0" first, then ascending keys;
//   "managcblist.cfg"   the search scope, the search folder, then one "path*key" per result;
//   "cbpos.pmp"         reading positions, "key page", one line per comic whose page is above 1.
// Every write replaces its file whole (a temporary file renamed into place), and the changes that
// another running copy may make at the same time (a rating, a reading position) are made under a
// lock beside the file, after reading it again. A file that is there but cannot be read is never
// taken for an empty one, so nothing replaces it. Before the first save over a ratings file with
// unreadable lines, the file as it was is kept beside it as "<file>.damaged" (told once per run).
namespace modSearchCache {

// The key text of a quick id: its whole number in plain digits, as the files keep it (what
// modManageCompressFiles::QuickIdText gives, without its general formatting for whole numbers).
std::string KeyText(double quickId);

// --- The rating scale: 0 not seen, 1 started, 2 finished, 3 to 7 one to five stars ---

inline constexpr int16_t kRatingNotSeen = 0, kRatingStarted = 1, kRatingFinished = 2, kRatingBest = 7;

// The rating's symbols padded to 5, 5, 5, 5, 6, 7, 8 and 9 characters followed by a Tab, or
// (`trimmed`) without the blanks and the Tab. A value outside the scale shows like 0.
std::string GetRatingText(int16_t rating, bool trimmed);
// The rating as the scale's tables see it: values outside 0..7 (kept from an import) count as 0.
int16_t ScaleRating(int16_t rating);

// --- Ratings ---

// Parallel arrays: the dummy key 0 with rating 0 at index 0, then ascending keys. Empty until
// the first LoadRatings or SetRating of the run.
extern std::vector<double> RatingKeys;
extern std::vector<int16_t> RatingValues;
// Bound to "managcbstate.pmr" by every LoadRatings (and SetRating); absent before.
extern std::optional<CReadWriteFile> RatingsFile;

// Reads the ratings file into the arrays, sorted, with the last line of a repeated key winning
// and the dummy at index 0; lines that are not "key*rating" are left out. Lets pending events
// run once on the way. A missing file is made empty; one that cannot be read leaves the dummy
// alone, and no whole-array save replaces it until a later load reads it. Changes made in
// memory and not yet written (an import before its save, a failed save) stay over what it reads,
// as they do over every other reading of the file (SetRating's), until a write takes them.
void LoadRatings();
// Writes the arrays over the ratings file (pending events run twice first; the lines are made
// after that, so a rating stored meanwhile is written). False when not written.
bool SaveRatings();
// Looks a key up. Found: its index and rating. Not found: the index where it would be inserted
// and rating 0. -1 and false while there are no arrays or for a key that is not a number.
bool FindRatingIndex(double key, int32_t& index, int16_t& rating);
// The stored rating, 0 when there is none.
int16_t GetRating(double key);
// Stores a rating in the arrays: 0 removes the key, another value updates or inserts it; with
// `save`, a change is then written by SaveRatings. False on any failure (a key text that is not
// a number, no arrays, a failed save), with the "Error setting rating" box when `showError`;
// a change made in memory stays.
bool SetRatingEntry(int16_t rating, const std::string& keyText, bool showError, bool save);
// Stores the rating of a comic file: reads the ratings file again under its lock, makes the one
// change there, writes it when it changed and keeps the result as the arrays; then gives the
// first search result with exactly this path the new rating (also after a failure). False, with
// the box when `showError`, when the file cannot be read for its quick id, the ratings file
// cannot be read or written, or another copy kept the lock.
bool SetRating(int16_t rating, const std::string& path, bool showError);
// The import: stores without saving and without a box. True only for a rating of 0 to 7; any
// other value is stored all the same (the file keeps what the user had).
bool SetRatingByKey(double key, int16_t rating);
// "key*rating" (text after a second "*" ignored). False for an empty or malformed line.
bool ParseRatingLine(const std::string& line, double& key, int16_t& rating);

// --- The search cache ---

// One comic found by the manager's search.
struct SearchResultEntry {
  std::string FullPath;
  std::string FileName;  // the name part of FullPath
  double QuickId = 0;
  int16_t Rating = 0;
  bool InfoLoaded = false;  // the preview has read the three info texts
  std::string InfoAuthor, InfoDate, InfoType;
};

// The result list, with an index from a path to its first element that the list's own
// operations keep in step: change a path only through SetFullPath.
class SearchResultList {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const SearchResultEntry& operator[](size_t i) const { return entries_[i]; }
  // Every field but FullPath and FileName may be changed through this.
  SearchResultEntry& Entry(size_t i) { return entries_[i]; }
  const std::vector<SearchResultEntry>& Entries() const { return entries_; }

  void Append(SearchResultEntry entry);
  // A renamed or moved file: its path and name part.
  void SetFullPath(size_t i, const std::string& path);
  void Erase(size_t i);
  void Clear();
  // The first element with exactly this path (letter case counts), or -1.
  int32_t FindFirst(const std::string& path);

 private:
  void Reindex();

  std::vector<SearchResultEntry> entries_;
  std::unordered_map<std::string, size_t> first_;
};

extern SearchResultList SearchResults;
// 1 all drives, 2 the local fixed drives, 3 one folder.
extern int16_t SearchScope;
extern std::string LastSearchFolder;
// Bound to "managcblist.cfg" by LoadSearchCache; absent before, and after a load that was stopped.
extern std::optional<CReadWriteFile> SearchCacheFile;

// True while the list holds at least one result.
bool HasSearchResults();
// Reads the cache file: scope, folder (line 2 when the file has a result line and the folder
// exists; otherwise the folder of the last opened archive up to its second "/", or the home
// folder) and the results whose files still exist, with their ratings. Drives the progress
// window from 0.2 to 0.9; its stop request ends the load, keeping what was read, with the file
// unbound so that the next opening loads again.
void LoadSearchCache();
// Writes scope, folder and results over the cache file (binding it again when a load was
// stopped). Paths that a line cannot hold (CR, LF, invalid UTF-8) are left out of the file.
void SaveSearchCache();

// --- Reading positions and remembered passwords ---

// One line of "cbpos.pmp": the key before its first blank, and the page after it (1 when that
// is not a whole number above 0). False for a line without a blank (key "" and page 0).
bool ParsePagePosLine(const std::string& line, std::string& key, int32_t& page);
// The start: PagePosKeys and PagePosPages from "cbpos.pmp" (its empty lines left out). Nothing
// changes when the file is missing or cannot be read.
void LoadPagePositions();
// The page to open a comic file at: its remembered page, or 1 (reading positions off, a folder,
// not a cb* file, nothing remembered, any failure).
int32_t GetSavedPage(const std::string& path);
// Stores where reading of the open comic archive stopped, merged into "cbpos.pmp" as it stands
// now: the page shown first, or no line at all when the last page is shown or the page is 1.
// Does nothing unless reading positions are on (cfg::kRememberPositionsSlot) and a cb* archive is open.
void SavePagePosition();
// The remembered password of a comic, still scrambled; "" when there is none.
std::string GetSavedPassword(const std::string& keyText);

// --- Shared ---

// True for the comic archive extensions cbr, cbz, cba, cb7 and cbt (any letter case).
bool IsComicExtension(const std::string& path);
// Everything above back to its state before the first use (tests).
void ResetSearchCacheState();

}  // namespace modSearchCache
