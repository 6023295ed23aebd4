#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {
class ListControl;
}

// The routines of modMainStart that work on lists of page names: the natural page order, the
// folder that all pages share, and the pages a range text chooses.
namespace ui {

// Every run of digits written as its value with at least `width` digits, zeros in front; all
// other characters as they are ("p7" and "p007" both give "p0000000007" for width 10).
std::string NaturalSortKey(const std::string& text, size_t width);

// The entries in the order a reader expects pages: numbers by value, a folder's own entries
// before its subfolders', the rest in the locale's order ignoring case, entries with equal keys
// by their exact text. A "._x" entry is dropped when "x" is listed in the same folder. Entries
// are file paths or archive entry names ("/" and "\" both separate folders). `workItems`
// receives the sort's work items in the same order.
std::vector<std::string> NaturalOrder(const std::vector<std::string>& entries, std::vector<std::string>& workItems);

// NaturalOrder of the source list's entries into the output list, its work items into the work
// list (ListAuxOrdenada). An empty source empties the output list only. The source stays as it is.
void SortListNatural(const tk::ListControl& source, tk::ListControl& work, tk::ListControl& output);

// How many leading bytes the folder parts of all entries share (an entry without a folder counts
// whole): 9999 for an empty list, 0 when some entry is empty or the parts differ. The count is
// in bytes of UTF-8, not in characters ("/bd/andré/" gives 11): cut names with
// WithoutCommonPrefix, never by character counts.
int16_t GetCommonPrefixLength(const tk::ListControl& list);
// The same over names whose folders end at any of `separators` ("/" for file paths, both "\" and
// "/" for archive entry names).
int16_t GetCommonPrefixLength(const std::vector<std::string>& entries, std::string_view separators);
// Where the last of the characters `separators` stands in `text` at or before `from` (npos: none).
size_t FindLastSeparator(std::string_view text, std::string_view separators, size_t from = std::string_view::npos);

// The entry without its first `prefixLength` bytes (a GetCommonPrefixLength count). A cut that
// would fall inside a character moves back to that character's start, so the rest is whole
// UTF-8; a negative length cuts nothing, one past the end leaves "".
std::string WithoutCommonPrefix(const std::string& entry, int16_t prefixLength);

// The pages a range text such as "1-3,5" chooses, in the order of the text, repeats kept: into
// `pages` (element 0 holds 0 when none was chosen) and, as page names of FileList(), into the
// resource window's CustomFileSource, whose tag becomes FileList()'s tag. Unreadable items,
// reversed ranges and pages past the end are skipped.
void ParsePageList(const std::string& text, std::vector<int32_t>& pages);

}  // namespace ui
