#include "ui/modMainStartPages.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/Collation.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace ui {
namespace {

constexpr size_t kLeastNumberWidth = 10;
constexpr int16_t kNoEntries = 9999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where the name starts: after the last "\" or "/" (entries may be archive names).
size_t NameStart(std::string_view entry) {
  size_t separator = entry.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// The digits of the longest number in the entries, leading zeros not counted, and at least 10:
// padding every number to it keeps longer numbers in value order too.
size_t NumberWidth(const std::vector<std::string>& entries) {
  size_t width = kLeastNumberWidth;
  for (const std::string& entry : entries) {
    size_t significant = 0;
    bool leading = true;
    for (char c : entry) {
      if (!IsDigit(c)) {
        significant = 0;
        leading = true;
        continue;
      }
      leading = leading && c == '0';
      if (!leading) width = std::max(width, ++significant);
    }
  }
  return width;
}

// A "._x" entry (the resource companion that some archivers leave beside a file) whose "x" is
// listed in the same folder.
bool IsListedCompanion(const std::string& entry, const std::unordered_set<std::string_view>& listed) {
  const size_t nameStart = NameStart(entry);
  if (entry.compare(nameStart, 2, "._") != 0) return false;
  const std::string partner = entry.substr(0, nameStart) + entry.substr(nameStart + 2);
  return listed.count(partner) > 0;
}

// Key's folder, four blanks, key's name, " * ", the entry: ordered by folder first, and the
// blanks put a folder's own entries before those of its subfolders.
std::string WorkItem(const std::string& entry, size_t numberWidth) {
  const std::string key = NaturalSortKey(entry, numberWidth);
  const size_t nameStart = NameStart(key);
  return key.substr(0, nameStart) + "    " + key.substr(nameStart) + " * " + entry;
}

// Fills a list in the given order, even a sorted one.
void Refill(tk::ListControl& list, const std::vector<std::string>& texts) {
  list.BeginUpdate();
  list.Clear();
  for (size_t i = 0; i < texts.size(); ++i) list.AddItem(texts[i], static_cast<int>(i));
  list.EndUpdate();
}

// The pieces of a text between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The length GetCommonPrefixLength gives, over any list of entries.
template <class Entries, class TextOf>
int16_t CommonPrefixLength(const Entries& entries, TextOf textOf, std::string_view separators) {
  if (entries.empty()) return kNoEntries;
  // Each entry's folder with its separator, or the whole entry without one.
  auto folderOrSelf = [separators](std::string_view entry) {
    const size_t separator = FindLastSeparator(entry, separators);
    return separator == std::string_view::npos ? entry : entry.substr(0, separator + 1);
  };
  std::string_view shortest = folderOrSelf(textOf(*entries.begin()));
  for (const auto& entry : entries) {
    std::string_view folder = folderOrSelf(textOf(entry));
    if (folder.size() < shortest.size()) shortest = folder;
  }
  if (shortest.empty()) return 0;
  for (const auto& entry : entries) {
    if (!folderOrSelf(textOf(entry)).starts_with(shortest)) return 0;
  }
  return static_cast<int16_t>(std::min<size_t>(shortest.size(), std::numeric_limits<int16_t>::max()));
}

}  // namespace

std::string NaturalSortKey(const std::string& text, size_t width) {
  std::string key;
  key.reserve(text.size() + 2 * width);
  size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      key += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    while (i + 1 < end && text[i] == '0') ++i;  // the value's own digits; "0" stays
    if (end - i < width) key.append(width - (end - i), '0');
    key.append(text, i, end - i);
    i = end;
  }
  return key;
}

std::vector<std::string> NaturalOrder(const std::vector<std::string>& entries, std::vector<std::string>& workItems) {
  const std::unordered_set<std::string_view> listed(entries.begin(), entries.end());
  std::vector<const std::string*> kept;
  kept.reserve(entries.size());
  for (const std::string& entry : entries) {
    if (!IsListedCompanion(entry, listed)) kept.push_back(&entry);
  }
  // The collated sort keeps this order among equal work items: by the exact entry text.
  std::stable_sort(kept.begin(), kept.end(), [](const std::string* a, const std::string* b) { return *a < *b; });

  const size_t width = NumberWidth(entries);
  std::vector<std::string> items;
  items.reserve(kept.size());
  for (const std::string* entry : kept) items.push_back(WorkItem(*entry, width));

  std::vector<std::string> ordered;
  ordered.reserve(kept.size());
  workItems.clear();
  workItems.reserve(kept.size());
  for (size_t i : platform::CollatedOrder(items)) {
    workItems.push_back(std::move(items[i]));
    ordered.push_back(*kept[i]);
  }
  return ordered;
}

void SortListNatural(const tk::ListControl& source, tk::ListControl& work, tk::ListControl& output) {
  std::vector<std::string> entries;
  entries.reserve(source.Items().size());
  for (const tk::ListItem& item : source.Items()) entries.push_back(item.text);
  if (entries.empty()) {
    output.Clear();
    return;
  }
  std::vector<std::string> workItems;
  const std::vector<std::string> ordered = NaturalOrder(entries, workItems);
  Refill(work, workItems);
  Refill(output, ordered);
}

// A plain loop: find_last_of looks each character up in the set by a library call.
size_t FindLastSeparator(std::string_view text, std::string_view separators, size_t from) {
  if (text.empty()) return std::string_view::npos;
  for (size_t at = std::min(from, text.size() - 1);; --at) {
    for (char separator : separators) {
      if (text[at] == separator) return at;
    }
    if (at == 0) return std::string_view::npos;
  }
}

int16_t GetCommonPrefixLength(const tk::ListControl& list) {
  return CommonPrefixLength(
      list.Items(), [](const tk::ListItem& item) -> std::string_view { return item.text; }, "\\/");
}

int16_t GetCommonPrefixLength(const std::vector<std::string>& entries, std::string_view separators) {
  return CommonPrefixLength(
      entries, [](const std::string& entry) -> std::string_view { return entry; }, separators);
}

std::string WithoutCommonPrefix(const std::string& entry, int16_t prefixLength) {
  size_t cut = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(prefixLength, 0)), entry.size());
  // UTF-8 continuation bytes are 10xxxxxx: back up to the first byte of the character.
  while (cut > 0 && cut < entry.size() && (static_cast<unsigned char>(entry[cut]) & 0xC0) == 0x80) --cut;
  return entry.substr(cut);
}

void ParsePageList(const std::string& text, std::vector<int32_t>& pages) {
  tk::ListBox& chosen = tk::FormOf<frmResources>().CustomFileSource;
  modMainStart::IFileList& fileList = modMainStart::FileList();
  chosen.Clear();
  chosen.SetTag(fileList.Tag());
  pages.assign(1, 0);
  const int32_t pageCount = fileList.ListCount();
  for (std::string_view item : Split(text, ',')) {
    const std::vector<std::string_view> ends = Split(item, '-');
    const std::optional<int32_t> first = modMainStart::NumberValue(ends.front(), true);
    const std::optional<int32_t> last = modMainStart::NumberValue(ends.back(), true);
    if (!first || !last || *first > *last) continue;
    // Pages past the end are ignored: stopping there spares counting up to a huge last page.
    for (int32_t page = *first; page <= std::min(*last, pageCount); ++page) {
      chosen.AddItem(fileList.List(page - 1), -1);
      if (pages[0] == 0)
        pages[0] = page;
      else
        pages.push_back(page);
    }
  }
}

}  // namespace ui
