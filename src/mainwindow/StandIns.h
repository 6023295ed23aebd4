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

// --- The common look of windows ---
// The caption's room in twips; the failure value, so nothing is ever cut.
int32_t GetMaxTitleForm(tk::Form& form);
// The name, the page text and the shown suffix, joined uncut.
std::string FitFormTitle(tk::Form& form, int32_t width, const std::string& name, const std::string& pages,
                         const std::string& shown, const std::string& reserved);
void HideFocusRects(intptr_t window);
// The toolbar colours and icon set (nothing: the buttons keep the design colours).
void SetButtonIcons();
// False: no icon was set.
bool SetIcon(intptr_t window, intptr_t& bigIcon, intptr_t& smallIcon);
// The colour of a toolbar button whose option is on, for a plain button colour.
uint32_t GetColorActivado(uint32_t color);

// --- Monitors ---
// Keeps the position as given.
void KeepInsideDesktop(int32_t left, int32_t top, int32_t width, int32_t height, int32_t& outLeft, int32_t& outTop);

// --- Fit and zoom ---
// Lays the page out by a command (nothing: the page keeps its size).
void ApplyViewMode(int16_t command);

// --- Page loading ---
// The file's last-modified date and time ("yyyy-MM-dd HH:mm:ss"); "" when the file is missing.
std::string GetExifDate(const std::string& path);

// --- The main window's procedure and input ---
// Only lets paths from later copies in (MainWindowHooked).
void HookMainWindow(intptr_t window);
void HookPictureBoxMouse(intptr_t window, intptr_t& savedProcedure);

// --- The settings writer ---
// Writes the changed settings at once (what the writer's timer handler does when called).
void WriteSettingsNow();

}  // namespace standins
