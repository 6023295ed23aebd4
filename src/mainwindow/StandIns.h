#pragma once

#include <cstdint>
#include <string>

namespace tk {
class Form;
}

// Routines the main window calls whose own implementations live with other parts of the program
// that are still to come. Each stand-in does the least that keeps the window working; the real
// routine replaces it here, one at a time, and its callers then include the real header instead.
namespace standins {

// --- Page loading ---
// The file's last-modified date and time ("yyyy-MM-dd HH:mm:ss"); "" when the file is missing.
std::string GetExifDate(const std::string& path);

// --- The pickers ---
// The folder picker over `owner`, opened at `startFolder` when it exists; with `subfolderBox` it
// carries the box "open folder and subfolders", ticked unless setting 243 is "0", whose state is
// stored there when the picker is confirmed. The chosen folder; "" when cancelled or when the
// choice is no folder.
std::string BrowseForFolder(bool subfolderBox, tk::Form& owner, const std::string& title,
                            const std::string& startFolder);

}  // namespace standins
