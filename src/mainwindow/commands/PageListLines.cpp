#include "mainwindow/commands/PageListLines.h"

#include <string_view>

#include "core/modMainStartPages.h"
#include "core/modManageFiles.h"
#include "mainwindow/display/CaptionTexts.h"

namespace mainwindow {
namespace {

// File paths are separated by "/" alone ("\" may stand in a name); archive entries by either.
std::string_view SeparatorsOf(bool archiveNames) {
  return archiveNames ? "\\/" : "/";
}

std::string FileNameOf(const std::string& name, std::string_view separators) {
  const size_t separator = name.find_last_of(separators);
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

// The folder that holds an entry, with the separator the entry uses: the text between its last
// two separators, or up to its only one; "" when it has none or only the root's.
std::string LastFolderName(const std::string& entry, std::string_view separators) {
  const size_t last = entry.find_last_of(separators);
  if (last == std::string::npos || last == 0) return std::string();
  const size_t previous = entry.find_last_of(separators, last - 1);
  return previous == std::string::npos ? entry.substr(0, last + 1) : entry.substr(previous + 1, last - previous);
}

std::string FolderNameOf(const std::string& name, const PageLineStyle& style) {
  return LastFolderName(modMainStart::WithoutCommonPrefix(name, style.commonPrefix),
                        SeparatorsOf(style.archiveNames));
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
  style.commonPrefix = modMainStart::GetCommonPrefixLength(names, SeparatorsOf(archiveNames));
  if (names.empty()) return style;
  const std::string first = FolderNameOf(names.front(), style);
  for (const std::string& name : names) {
    if (FolderNameOf(name, style) != first) {
      style.showFolder = true;
      break;
    }
  }
  return style;
}

std::string PageLine(int page, const std::string& name, const PageLineStyle& style, bool dropNumberPrefix) {
  std::string number = std::to_string(page);
  if (static_cast<int>(number.size()) < style.digits) number.insert(0, style.digits - number.size(), '0');
  std::string shown = modManageFiles::RemoveExtension(FileNameOf(name, SeparatorsOf(style.archiveNames)));
  const std::string prefix = number + "_";
  if (dropNumberPrefix && shown.size() > prefix.size() && shown.starts_with(prefix)) shown.erase(0, prefix.size());
  const std::string folder = style.showFolder ? FolderNameOf(name, style) : std::string();
  return number + ": " + CaptionSafe(folder + shown);
}

}  // namespace mainwindow
