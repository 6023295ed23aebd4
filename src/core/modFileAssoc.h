#pragma once

#include <cstdint>
#include <string>

#include "core/AssociationStore.h"

// The program's file associations and the registry reads built on them. On this desktop an
// association is a desktop entry of the user's (the ProgID "Pelmorad_2_820" is the entry
// "pelmorad_2_820.desktop"), made the default of the extension's MIME type in the user's
// mimeapps.list; the registry's keys for extensions and ProgIDs are read from those files.
// Associations are written, never deleted; only older entries of the program's own (named exactly
// as a ProgID of its gives, "pelmorad_<n>_<n>.desktop") that no default names any more are removed
// when a newer one is written.
namespace modFileAssoc {

// The registry roots a caller names; only the classes root holds anything here.
enum RegistryRoot : uint32_t {
  HKEY_CLASSES_ROOT = 0x80000000u,
  HKEY_CURRENT_USER = 0x80000001u,
  HKEY_LOCAL_MACHINE = 0x80000002u,
};

// The MIME type that stands for an extension (without its dot, any case); "" for one the program
// does not associate.
std::string MimeTypeOfExtension(const std::string& extension);

// The desktop id of a ProgID: lower case, with ".desktop".
std::string DesktopIdOf(const std::string& progId);

// Makes the program (folder, file name) the opener of the extension's type under `progId`: the
// entry named `description`, opening one file; with a drawer the program's own icon, drawn at each
// of the theme's sizes, else the entry's earlier icon stays. "cba" also installs the type's MIME package. Every
// failure is skipped and the remaining steps still run; nothing is reported.
void RegisterFileExtension(const std::string& extension, const std::string& programFolder,
                           const std::string& programName, const std::string& progId, const std::string& description,
                           const core::IconDrawer& icon);

// The ProgID the extension's type opens with (its default entry, without ".desktop"); "" when
// none is installed.
std::string GetExtensionProgID(const std::string& extension);

// The build number of the program's association of the extension: the digits after "pelmorad"
// in its ProgID, 0 without digits, and for another program's or none 0 with `claimForeign`, else
// core::kUnclaimedAssociation.
int32_t GetAssociationVersion(const std::string& extension, bool claimForeign);

// A key's value under the classes root: "." + extension gives its ProgID, a ProgID its
// description, "ProgID\DefaultIcon" its icon and "ProgID\shell\open\command" its command, all
// as the default value ("" as the value name). Anything else gives `defaultText`.
std::string RegQueryStringValue(uint32_t root, const std::string& key, const std::string& valueName,
                                const std::string& defaultText);
// The same default values; "" for anything else.
std::string RegQueryDefaultValue(const std::string& key, uint32_t root = HKEY_CLASSES_ROOT);

}  // namespace modFileAssoc
