#pragma once

#include <string>

// The plain rules of the create command: the extensions of the chosen name and which program
// counts as rar. Extensions are those of the last path component only: a folder "my.comics" gives
// none.
namespace mainwindow {

// The save dialog's filters: 1 cbz, 2 cbr.
inline constexpr int kCbzFilter = 1, kCbrFilter = 2;

// The lower-cased text after the last "." of the file name; "" without one.
std::string FileExtension(const std::string& path);
// The path without the file name's last "." and what follows it; the path itself without one.
std::string WithoutFileExtension(const std::string& path);
// "cbr" for the cbr filter, else "cbz".
std::string ExtensionOfFilter(int filterIndex);

// The first dialog's name: kept when it ends in ".cbz" or ".cbr" (either, whatever the filter);
// otherwise without its trailing blanks and with the filter's extension appended.
std::string FirstChoiceWithExtension(const std::string& path, int filterIndex);
// The repeated dialog's name: the filter's extension appended unless it ends in that one already,
// so "x.cbr" under the cbz filter becomes "x.cbr.cbz".
std::string RepeatedChoiceWithExtension(const std::string& path, int filterIndex);

// The file name is "rar" (or "rar.exe", whatever the letter case).
bool IsRarProgramName(const std::string& path);

}  // namespace mainwindow
