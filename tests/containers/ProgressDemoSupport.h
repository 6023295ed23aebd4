#pragma once

#include <QString>

#include <string>

#include "platform/toolkit/Toolkit.h"

// What the progress windows' demonstrations share: English texts, the resource window, the names
// of the stand-in pages and the picture of a window as the screen shows it.
namespace progressdemo {

constexpr int kPages = 12;
constexpr int kShotAtPage = 6;
constexpr float kSecondsPerPage = 0.15f;

void LoadProgram();
std::string PageName(int page);
bool SaveWindow(const tk::Form& form, const QString& target);

}  // namespace progressdemo
