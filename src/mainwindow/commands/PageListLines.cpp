#include "mainwindow/commands/PageListLines.h"

#include <algorithm>
#include <string_view>

#include "mainwindow/display/CaptionTexts.h"
#include "ui/modMainStartPages.h"

namespace mainwindow {
namespace {

// File paths are separated by "/" alone ("\" may stand in a name); archive entries by either.
std::string_view SeparatorsOf(bool archiveNames) {
  return archiveNames ? "\\/" : "/";
}

std::string_view FileNameOf(std::string_view name, std::string_view separators) {
  const size_t separator = ui::FindLastSeparator(name, separators);
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// The text before the last "."; the whole text without one.
std::string_view WithoutExtension(std::string_view name) {
  return name.substr(0, name.rfind('.'));
}

// The folder that holds an entry, with the separator the entry uses: the text between its last
// two separators, or up to its only one; "" when it has none or only the root's.
std::string_view LastFolderName(std::string_view entry, std::string_view separators) {
  const size_t last = ui::FindLastSeparator(entry, separators);
  if (last == std::string_view::npos || last == 0) return {};
  const size_t previous = ui::FindLastSeparator(entry, separators, last - 1);
  return previous == std::string_view::npos ? entry.substr(0, last + 1) : entry.substr(previous + 1, last - previous);
}

// The shared prefix ends at a separator, so cutting there never splits a character.
std::string_view FolderNameOf(std::string_view name, const PageLineStyle& style) {
  const size_t shared = std::min(static_cast<size_t>(std::max<int16_t>(style.commonPrefix, 0)), name.size());
  return LastFolderName(name.substr(shared), SeparatorsOf(style.archiveNames));
}

}  // namespace

int PageNumberDigits(int count) {
  if (count <= 9) return 1;
  if (count <= 99) return 2;
  if (count <= 999) return 3;
  return 4;
}

PageLineStyle PageLineStyleOf(const std::vector<std::string>& names, bool archiveNames) {
  PageLineStyle style;
  style.digits = PageNumberDigits(static_cast<int>(names.size()));
  style.archiveNames = archiveNames;
  style.commonPrefix = ui::GetCommonPrefixLength(names, SeparatorsOf(archiveNames));
  if (names.empty()) return style;
  const std::string_view first = FolderNameOf(names.front(), style);
  style.showFolder = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& name) { return FolderNameOf(name, style) != first; });
  return style;
}

std::string PageLine(int page, const std::string& name, const PageLineStyle& style, bool dropNumberPrefix) {
  const std::string number = PaddedNumber(page, style.digits);
  std::string_view shown = WithoutExtension(FileNameOf(name, SeparatorsOf(style.archiveNames)));
  const bool numbered = shown.size() > number.size() + 1 && shown.starts_with(number) && shown[number.size()] == '_';
  if (dropNumberPrefix && numbered) shown.remove_prefix(number.size() + 1);
  const std::string_view folder = style.showFolder ? FolderNameOf(name, style) : std::string_view();
  std::string line;
  line.reserve(number.size() + 2 + folder.size() + shown.size());
  line += number;
  line += ": ";
  AppendCaptionSafe(line, folder);
  AppendCaptionSafe(line, shown);
  return line;
}

}  // namespace mainwindow
