/*
 * Turns a file's time stamp and the toolkit's folder picker into plain strings, with an empty
 * string for a failure or a refusal. The picker also reads and writes the setting behind its check
 * box.
 */
#include "mainwindow/StandIns.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"

namespace standins {

std::string GetExifDate(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return "";
  // The file clock has its own epoch and tick size, so the time is moved to the system clock and
  // cut to its ticks before to_time_t can take it.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "";
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return "";
  return text;
}

std::string BrowseForFolder(bool subfolderBox, tk::Form& owner, const std::string& title,
                            const std::string& startFolder) {
  constexpr int kSubfoldersSlot = 243;
  tk::FolderDialogRequest request;
  request.title = title;
  if (modManageFiles::PathExists(startFolder)) request.initialFolder = startFolder;
  if (subfolderBox) {
    request.checkBoxCaption = AppLanguage.GetString("FRM1_MENU_OPENDIRECTORYRECURSIVE");
    // Any value but "0" ticks the box, an empty one included.
    request.checkBoxValue = modMainStart::AppConfig.Slot(kSubfoldersSlot) != "0";
  }
  request.owner = &owner;
  const tk::FolderDialogResult chosen = tk::Dialogs().BrowseFolder(request);
  if (!chosen.accepted) return "";
  // Stored before the folder is checked, so the tick is kept even when the choice turns out to be
  // no folder.
  if (subfolderBox) modMainStart::AppConfig.ChangeSetting(kSubfoldersSlot, chosen.checkBoxValue ? "1" : "0");
  std::error_code error;
  return std::filesystem::is_directory(chosen.folder, error) ? chosen.folder : "";
}

}  // namespace standins
