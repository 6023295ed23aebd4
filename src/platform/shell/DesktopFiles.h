#pragma once

#include <string>
#include <vector>

// The text of the freedesktop files behind file associations: a desktop entry (what the desktop
// starts for a file) and mimeapps.list (which entry is a type's default). Pure functions of the
// text; DesktopAssociations.h reads and writes the files.
namespace platform {

// The desktop ids a mimeapps.list names as the default of a type, in its order: the first line of
// that type in a [Default Applications] group, split at ";". None when the file has no such line.
std::vector<std::string> DefaultsIn(const std::string& mimeapps, const std::string& mimeType);

// Whether any line of a [Default Applications] group names the desktop id.
bool NamedAsDefault(const std::string& mimeapps, const std::string& desktopId);

// mimeapps.list with `mimeType=desktopId` as the type's default: the type's line of the first
// [Default Applications] group replaced, else added after that group's last line, else the group
// added at the end. Every other byte stays as it was.
std::string WithDefault(const std::string& mimeapps, const std::string& mimeType, const std::string& desktopId);

// The Exec value that starts a program with the one file opened: its path quoted as the
// desktop-entry rules want (inside the quotes `"`, `` ` ``, `$` and `\` escaped, `%` doubled, then
// the value's own escapes), followed by " %f".
std::string ExecOpeningFile(const std::string& programPath);

// A value of the [Desktop Entry] group with its escapes undone; "" when the key is missing.
std::string DesktopEntryValue(const std::string& entry, const std::string& key);

struct DesktopEntryFields {
  std::string name;
  std::string exec;  // as ExecOpeningFile gives it
  std::string icon;  // an icon name; "" writes no Icon line
  std::vector<std::string> mimeTypes;
};
// A hidden application entry (NoDisplay: an opener of files, not a second launcher in the menus).
std::string DesktopEntryText(const DesktopEntryFields& fields);

// The parts of a list value ("a;b;"), empty ones left out.
std::vector<std::string> SplitList(const std::string& value);

}  // namespace platform
