/*
 * Turns three settings contents into one export text and back, working on strings alone without
 * touching a file. On import the bytes are checked, decoded, and cut at the three markers in
 * order; the position and rating sections are then merged line by line into the current lines,
 * while the configuration section is handed back as it came. The helpers pass string views into
 * the decoded text, so that text must outlive the merge, and lines are copied into the result.
 * KeepProgramPaths and JoinLines turn the merged data into file contents again.
 */
#include "dialogs/SettingsTransfer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/ConfigSlotNames.h"
#include "platform/TextEncoding.h"

namespace dialogs {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kConfigMarker = "<|CFG|>";
constexpr std::string_view kPositionsMarker = "<|PMP|>";
constexpr std::string_view kRatingsMarker = "<|PMR|>";
constexpr int kLargestPage = 32767;
constexpr int kLargestRating = 7;
// rar, pdftohtml, 7z, the complex pdftohtml method's program, pdftocairo, ffmpeg.
constexpr std::array<size_t, 6> kProgramSlots = {23, 43, 103, 220, 315, 331};
constexpr std::string_view kResetLayoutMark = "201";

// A marker counts where CR LF or a lone LF follows it. Where it stands and where its line ends.
std::optional<std::pair<size_t, size_t>> FindMarker(std::string_view text, std::string_view marker, size_t from) {
  // A marker without a line end after it is passed over and the search resumes one character
  // further on. At the very end of the text, substr gives an empty view, so a marker there does
  // not count either.
  for (size_t at = text.find(marker, from); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    size_t after = at + marker.size();
    if (text.substr(after, 2) == kCrLf) return std::pair{at, after + 2};
    if (text.substr(after, 1) == "\n") return std::pair{at, after + 1};
  }
  return std::nullopt;
}

// The text before the first marker and the text after it up to a second one.
std::optional<std::pair<std::string_view, std::string_view>> SplitAt(std::string_view text, std::string_view marker) {
  auto first = FindMarker(text, marker, 0);
  if (!first) return std::nullopt;
  // The search resumes after the first marker's line, so a repeated marker ends the section and
  // what follows it is dropped.
  auto second = FindMarker(text, marker, first->second);
  size_t end = second ? second->first : text.size();
  return std::pair{text.substr(0, first->first), text.substr(first->second, end - first->second)};
}

// Runs on the raw bytes, before decoding. Empty input is refused too. A line's length includes a
// CR but not the LF, so 65536 bytes still pass and 65537 do not.
bool IsHostile(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kLargestExportFile) return true;
  if (bytes.find('\0') != std::string_view::npos) return true;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end - start > kLongestExportLine) return true;
    start = end + 1;
  }
  return false;
}

// The pieces of a section, split at LF with a CR before it dropped.
std::vector<std::string_view> Pieces(std::string_view section) {
  // There is at least one piece, even for an empty section, and a final LF leaves an empty last
  // piece: "1 5\r\n" gives "1 5" and "".
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t end = section.find('\n', start);
    std::string_view piece = section.substr(start, end == std::string_view::npos ? end : end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    pieces.push_back(piece);
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number from `low` to `high`, or -1.
int WholeIn(std::string_view text, int low, int high) {
  // The limit of six digits keeps stoi from overflowing. Leading zeros count towards it: "000005"
  // is 5, "0000005" is -1. Callers pass a `low` of 0 or more, so -1 cannot be a valid result.
  if (!AllDigits(text) || text.size() > 6) return -1;
  int value = std::stoi(std::string(text));
  return value >= low && value <= high ? value : -1;
}

// The value of a text's leading digits (none: 0), compared as digit strings.
std::string NumericKey(std::string_view text) {
  // Digits stay text, so a key of any length can be compared without overflow. "007a" gives "7",
  // "000" gives "0" and "abc" gives "0".
  size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::string_view digits = text.substr(0, end);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits.empty() ? "0" : std::string(digits);
}

// Works only on NumericKey results: without leading zeros the shorter string is the smaller
// number, so "9" comes before "10", and equal lengths compare digit by digit.
bool NumericLess(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

int RatingValue(std::string_view text) {
  std::string key = NumericKey(text);
  // Three or more digits count as 99, above any rating an import can bring, and stoi sees two
  // digits at most.
  return key.size() > 2 ? 99 : std::stoi(key);
}

// The fields of a line split at every separator (empty fields kept).
std::vector<std::string_view> Fields(std::string_view line, char separator) {
  // A line that holds the separator gives at least two fields. The callers that read field 1
  // depend on this and test for the separator first.
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

struct Imported {
  std::string_view key;
  std::string_view value;
  std::string_view line;
};

// The valid imported lines of a section: a key of digits and a value the store can hold.
std::vector<Imported> ImportedLines(std::string_view section, char separator, int low, int high) {
  std::vector<Imported> lines;
  for (std::string_view piece : Pieces(section)) {
    if (piece.find(separator) == std::string_view::npos) continue;
    auto fields = Fields(piece, separator);
    if (!AllDigits(fields[0]) || WholeIn(fields[1], low, high) < 0) continue;
    // The whole line is kept beside its first two fields, so a line that is added keeps whatever
    // follows the value.
    lines.push_back({fields[0], fields[1], piece});
  }
  return lines;
}

// The current lines by key; only the lines there before the merge are looked up.
std::unordered_map<std::string, std::vector<size_t>> IndexByKey(const std::vector<std::string>& lines, char separator) {
  // Keys are compared as text, so "07" and "7" are different entries. Each key lists every line
  // that has it, and the index stores line numbers rather than references, which stay right when
  // lines are appended.
  std::unordered_map<std::string, std::vector<size_t>> index;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(separator) != std::string::npos) index[std::string(Fields(lines[i], separator)[0])].push_back(i);
  return index;
}

void MergePositions(std::string_view section, ImportMerge& merge) {
  auto& lines = merge.positionLines;
  auto index = IndexByKey(lines, ' ');
  for (const Imported& imported : ImportedLines(section, ' ', 1, kLargestPage)) {
    auto found = index.find(std::string(imported.key));
    if (found == index.end()) {
      lines.emplace_back(imported.line);
      ++merge.positionsAdded;
      continue;
    }
    for (size_t i : found->second) {
      if (Fields(lines[i], ' ')[1] == imported.value) continue;
      // An imported position replaces the current one whether it is higher or lower; if the import
      // repeats a key, the last value stands. Every current line with the key is updated and
      // counted.
      lines[i] = std::string(imported.key) + " " + std::string(imported.value);
      ++merge.positionsChanged;
    }
  }
}

// New ratings go before the first line whose key is greater, as the store inserts. Each one's
// gap among the old lines is the first whose running greatest key passes it; within one gap
// new lines stand in key order, equal keys as they came.
void InsertNewRatings(std::vector<std::string>& lines, const std::vector<Imported>& added) {
  // Example: old keys 5, 9, 7, 12 have the running greatest keys 5, 9, 9, 12. A new 8 is first
  // passed by the 9, so it goes into gap 1 and the result is 5, 8, 9, 7, 12. A new 9 goes before
  // the 12.
  std::vector<std::string> runningMax;
  std::string best;
  bool any = false;
  for (const std::string& line : lines) {
    if (line.find('*') != std::string::npos) {
      std::string key = NumericKey(Fields(line, '*')[0]);
      if (!any || NumericLess(best, key)) best = key;
      any = true;
    }
    // A line without a rating repeats the greatest key so far, or is empty before the first
    // rating. The list therefore never falls, which partition_point needs for its binary search.
    runningMax.push_back(any ? best : std::string());
  }
  struct Placed {
    size_t gap;
    std::string key;
    std::string_view line;
  };
  std::vector<Placed> placed;
  for (const Imported& item : added) {
    std::string key = NumericKey(item.key);
    auto gap = std::partition_point(runningMax.begin(), runningMax.end(),
                                    [&](const std::string& max) { return max.empty() || !NumericLess(key, max); });
    placed.push_back({static_cast<size_t>(gap - runningMax.begin()), key, item.line});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.gap != b.gap ? a.gap < b.gap : NumericLess(a.key, b.key);
  });
  std::vector<std::string> merged;
  merged.reserve(lines.size() + placed.size());
  size_t next = 0;
  // The loop runs one step past the last old line, because a key that no old key exceeds has the
  // gap lines.size() and belongs at the end.
  for (size_t i = 0; i <= lines.size(); ++i) {
    for (; next < placed.size() && placed[next].gap == i; ++next) merged.emplace_back(placed[next].line);
    if (i < lines.size()) merged.push_back(std::move(lines[i]));
  }
  lines = std::move(merged);
}

void MergeRatings(std::string_view section, ImportMerge& merge) {
  auto& lines = merge.ratingLines;
  auto index = IndexByKey(lines, '*');
  std::vector<Imported> added;
  for (const Imported& imported : ImportedLines(section, '*', 0, kLargestRating)) {
    auto found = index.find(std::string(imported.key));
    if (found == index.end()) {
      added.push_back(imported);
      ++merge.ratingsAdded;
      continue;
    }
    for (size_t i : found->second) {
      std::string_view current = Fields(lines[i], '*')[1];
      // Ratings only rise: a stored 4 stays when 3 is imported and becomes 5 when 5 is. "05"
      // against "5" is no change, since the values are equal.
      if (current == imported.value || RatingValue(imported.value) <= RatingValue(current)) continue;
      lines[i] = std::string(imported.key) + "*" + std::string(imported.value);
      ++merge.ratingsChanged;
    }
  }
  // New ratings wait until the loop is over, because inserting earlier would shift the line
  // numbers held in the index.
  InsertNewRatings(lines, added);
}

}  // namespace

std::string BuildExportText(std::string_view config, std::string_view positions, std::string_view ratings) {
  std::string text;
  // Three markers of 7 characters, a CR LF after each marker and each content, and the closing CR
  // LF make 35, so 40 covers them.
  text.reserve(config.size() + positions.size() + ratings.size() + 40);
  for (auto [marker, content] :
       {std::pair{kConfigMarker, config}, {kPositionsMarker, positions}, {kRatingsMarker, ratings}}) {
    text.append(marker).append(kCrLf).append(content).append(kCrLf);
  }
  return text.append(kCrLf);
}

std::string ExportFileName(const std::string& chosen) {
  // A dot before the last slash belongs to a folder: "a.b/list" has no extension and becomes
  // "a.b/list.pmall". Another extension is kept, so "x.cfg" becomes "x.cfg.pmall", and spaces at
  // the end are dropped before the suffix is added.
  size_t dot = chosen.rfind('.');
  size_t slash = chosen.rfind('/');
  std::string extension =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : chosen.substr(dot + 1);
  if (platform::LowerCase1252(extension) == "pmall") return chosen;
  std::string name = chosen;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + ".pmall";
}

std::optional<ImportMerge> ReadExportFile(std::string_view bytes, std::vector<std::string> positionLines,
                                          std::vector<std::string> ratingLines) {
  if (IsHostile(bytes)) return std::nullopt;
  // The sections below are views into this string, so it has to stay alive until both merges have
  // copied their lines.
  const std::string text = platform::DecodeText(bytes);
  auto afterConfig = SplitAt(text, kConfigMarker);
  if (!afterConfig) return std::nullopt;
  // Each split looks only at what followed the previous marker, which is what enforces the order.
  // Text before the configuration marker is ignored.
  auto config = SplitAt(afterConfig->second, kPositionsMarker);
  if (!config) return std::nullopt;
  auto sections = SplitAt(config->second, kRatingsMarker);
  if (!sections) return std::nullopt;
  ImportMerge merge;
  merge.configSection = std::string(config->first);
  merge.positionLines = std::move(positionLines);
  merge.ratingLines = std::move(ratingLines);
  MergePositions(sections->first, merge);
  MergeRatings(sections->second, merge);
  return merge;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(kCrLf);
  return text;
}

std::string KeepProgramPaths(const std::string& configSection, const std::vector<std::string>& current) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= configSection.size()) {
    size_t end = configSection.find('\n', start);
    if (end == std::string::npos) end = configSection.size();
    lines.push_back(configSection.substr(start, end - start));
    start = end + 1;
  }
  // The pieces keep their CR; the last piece is what follows the last LF.
  for (size_t slot : kProgramSlots) {
    std::string value = slot < current.size() ? current[slot] : std::string();
    // Slot n is line n, counted from 0. A section too short for a slot is filled with empty lines
    // before its last piece: with 3 pieces, slot 23 needs 25, so 22 are inserted. An empty value
    // adds none.
    if (slot + 1 >= lines.size()) {
      if (value.empty()) continue;
      while (slot + 1 >= lines.size()) lines.insert(lines.end() - 1, "\r");
    }
    // The line keeps the ending it had, CR LF or a lone LF.
    bool hasCr = !lines[slot].empty() && lines[slot].back() == '\r';
    lines[slot] = value + (hasCr ? "\r" : "");
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text.append(lines[i]).append(i + 1 < lines.size() ? "\n" : "");
  return text;
}

std::string ResetConfigContent() {
  std::string text;
  // One empty line for each slot before the layout slot puts the mark exactly on that slot's line.
  for (int i = 0; i < cfg::kLayoutSlot; ++i) text.append(kCrLf);
  return text.append(kResetLayoutMark).append(kCrLf);
}

int CountRecords(const std::vector<std::string>& lines, char separator) {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& line) { return line.find(separator) != std::string::npos; }));
}

}  // namespace dialogs
