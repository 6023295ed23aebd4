#pragma once

#include <cstdint>
#include <string>

// Routines the main window calls whose own implementations live with other parts of the program
// that are still to come. Each stand-in does the least that keeps the window working; the real
// routine replaces it here, one at a time, and its callers then include the real header instead.
namespace standins {

// --- Page loading ---
// The file's last-modified date and time ("yyyy-MM-dd HH:mm:ss"); "" when the file is missing.
std::string GetExifDate(const std::string& path);

}  // namespace standins
