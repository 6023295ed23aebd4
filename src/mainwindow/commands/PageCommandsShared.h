#pragma once

#include <cstdint>
#include <string>

// What the main window's page commands share with the start and the hand-off: the saved page of a
// comic and the message of a page number that is no page.
namespace mainwindow {

// The comic manager's remembered page of a comic file (1 when none); a page beyond the 16-bit
// page numbers is no page of the comic.
int16_t GetSavedPage(const std::string& path);

// The message of a page that cannot be shown ("Input image number is not valid").
void ShowPageNotValid();

}  // namespace mainwindow
