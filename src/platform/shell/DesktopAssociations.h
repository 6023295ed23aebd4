#pragma once

#include <string>
#include <vector>

#include "platform/shell/DesktopFiles.h"

// File associations on the freedesktop desktop: the user's desktop entries, the defaults of
// mimeapps.list, icons of the hicolor theme and MIME packages, as the XDG base folders place
// them. Only the user's own folders are ever written; each file is written whole (a temporary
// name, then a rename). The desktop's tools (update-desktop-database, update-mime-database) run
// when they are installed; a missing one changes nothing.
namespace platform {

// The XDG folders, from the environment with the standard's defaults; relative paths are ignored.
struct XdgFolders {
  std::string dataHome;                 // $XDG_DATA_HOME, else ~/.local/share
  std::string configHome;               // $XDG_CONFIG_HOME, else ~/.config
  std::vector<std::string> dataDirs;    // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
  std::vector<std::string> configDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
  std::vector<std::string> desktops;    // $XDG_CURRENT_DESKTOP's names, lower case
};
XdgFolders CurrentXdgFolders();

// The mimeapps.list files of the look-up, in its order: for each of the config folders, then the
// applications folders of the data folders, the desktop-specific files and then the plain one.
std::vector<std::string> MimeappsFiles(const XdgFolders& xdg);

// The file of an installed desktop entry ("x.desktop") in the applications folders; "" when none.
std::string FindDesktopEntry(const XdgFolders& xdg, const std::string& desktopId);

// The default application of a type: the first installed entry named by the first file of the
// look-up that names one; "" when none does.
std::string DefaultDesktopEntry(const XdgFolders& xdg, const std::string& mimeType);

// Whether a [Default Applications] line of any file of the look-up names the entry.
bool NamedByAnyDefault(const XdgFolders& xdg, const std::string& desktopId);

// Writes the user's entry `desktopId`. An Icon= the fields leave empty keeps the entry's own, and
// MimeType= gets the entry's earlier types besides `mimeType`.
bool WriteDesktopEntry(const XdgFolders& xdg, const std::string& desktopId, DesktopEntryFields fields,
                       const std::string& mimeType);

// Makes the entry the type's default in the user's mimeapps.list.
bool SetDefaultApplication(const XdgFolders& xdg, const std::string& mimeType, const std::string& desktopId);

// The user's hicolor icon `name` of size x size pixels, written only when it is missing.
bool InstallIcon(const XdgFolders& xdg, const std::string& name, int size, const std::string& png);

// The user's MIME package `fileName`, written when its text differs from `xml`; the user's MIME
// database is then built again (update-mime-database). Whether the package is in place.
bool InstallMimePackage(const XdgFolders& xdg, const std::string& fileName, const std::string& xml);

// update-desktop-database over the user's applications folder.
void UpdateDesktopDatabase(const XdgFolders& xdg);

// The ids of the user's desktop entries (file names in the applications folder).
std::vector<std::string> UserDesktopEntries(const XdgFolders& xdg);
bool RemoveUserDesktopEntry(const XdgFolders& xdg, const std::string& desktopId);

}  // namespace platform
