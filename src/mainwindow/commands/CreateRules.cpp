/*
 * Settles file name extensions by string work alone, without looking at the disk. ExtensionDot
 * finds the dot that counts, and the functions that read, remove or add an extension build on it.
 */
#include "mainwindow/commands/CreateRules.h"

#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"

namespace mainwindow {
namespace {

// Where the file name's extension begins (its "."), or npos.
size_t ExtensionDot(const std::string& path) {
  const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  const size_t dot = path.rfind('.');
  // A dot before the last "/" belongs to a folder: in "/my.comics/story" the name starts at 11 and
  // the dot is at 3, so there is no extension.
  return dot != std::string::npos && dot >= nameStart ? dot : std::string::npos;
}

}  // namespace

std::string FileExtension(const std::string& path) {
  const size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? std::string() : platform::LowerCase1252(path.substr(dot + 1));
}

std::string WithoutFileExtension(const std::string& path) {
  // Without an extension the length is npos, for which substr gives the whole path.
  return path.substr(0, ExtensionDot(path));
}

std::string ExtensionOfFilter(int filterIndex) {
  return filterIndex == kCbrFilter ? "cbr" : "cbz";
}

std::string FirstChoiceWithExtension(const std::string& path, int filterIndex) {
  const std::string extension = FileExtension(path);
  if (extension == "cbr" || extension == "cbz") return path;
  const size_t end = path.find_last_not_of(' ');
  // A name of blanks only leaves just the extension, such as ".cbz".
  return (end == std::string::npos ? std::string() : path.substr(0, end + 1)) + "." + ExtensionOfFilter(filterIndex);
}

std::string RepeatedChoiceWithExtension(const std::string& path, int filterIndex) {
  const std::string wanted = ExtensionOfFilter(filterIndex);
  // FileExtension lower-cases its result, so "Story.CBZ" under the cbz filter is kept as it is.
  return FileExtension(path) == wanted ? path : path + "." + wanted;
}

bool IsRarProgramName(const std::string& path) {
  const std::string name = platform::LowerCase1252(modManageFiles::GetFileName(path));
  return name == "rar" || name == "rar.exe";
}

}  // namespace mainwindow
