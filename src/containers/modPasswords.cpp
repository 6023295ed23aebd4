/*
 * Keeps archive passwords in a text file and mirrors that file in two parallel arrays of keys and
 * scrambled values. The arrays are filled from the file at the start and rebuilt whenever a
 * password is stored or forgotten, with a counter raised each time. Storing reads all lines,
 * changes those of one archive and writes the lines back. Looking up one archive's password reads
 * the file afresh and doesn't use the arrays. The prompt is separate: it leaves its answer in
 * shared state for the caller.
 */
#include "containers/modPasswords.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "containers/ArchiveHooks.h"
#include "containers/frmPasswordInput.h"
#include "containers/modManageCompressFiles.h"
#include "core/CReadWriteFile.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modFormFlash.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TimerControl.h"
#include "ui/frmResources.h"

namespace modPasswords {
namespace {

namespace fs = std::filesystem;

uint64_t passwordsVersion = 0;

// A line's key and value, split at its first blank; false for a line without one.
bool SplitLine(const std::string& line, std::string& key, std::string& value) {
  // Only the first blank splits, so "K a b" gives key "K" and value "a b". Without a blank, `key`
  // and `value` keep what they held.
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  key = line.substr(0, blank);
  value = line.substr(blank + 1);
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  CReadWriteFile file;
  return file.b_SetPath(path, true, false) && file.b_ReadAllLinesNotemptyFile(lines);
}

// The file holds passwords: only its owner may read it, from its first byte on.
bool MakePrivate(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) std::ofstream(path, std::ios::binary).close();
  // `replace` sets exactly these two bits, so a file that already existed loses whatever group or
  // other access it had.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  return !ec && fs::exists(path, ec);
}

// Steps the lines past the archive's key, rebuilding the two arrays.
void UpdateLines(std::vector<std::string>& lines, const std::string& key, const std::string& password, bool remember) {
  using modMainStart::SavedPasswordKeys;
  using modMainStart::SavedPasswordValues;
  ++passwordsVersion;
  // Slot i of both arrays stands for line i; a line without a blank keeps an empty pair so that
  // later indexes don't shift.
  SavedPasswordKeys.assign(lines.size(), std::string());
  SavedPasswordValues.assign(lines.size(), std::string());
  bool found = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string lineKey, value;
    if (!SplitLine(lines[i], lineKey, value)) continue;
    SavedPasswordKeys[i] = lineKey;
    // The loop doesn't stop at a match: if the key occurs on several lines, all of them get the
    // new password or are all cleared.
    if (lineKey == key) {
      found = true;
      if (remember) {
        value = modPUC::EncodeString2(password);
        lines[i] = key + " " + value;
      } else {
        // The slot is emptied, not erased. Forgetting B in "A x", "B y" leaves keys {"A", ""} and
        // values {"x", ""}, though the file then has one line.
        SavedPasswordKeys[i].clear();
        value.clear();
        lines[i].clear();  // left out when written
      }
    }
    SavedPasswordValues[i] = value;
  }
  if (!found && remember) {
    SavedPasswordKeys.push_back(key);
    SavedPasswordValues.push_back(modPUC::EncodeString2(password));
    lines.push_back(key + " " + SavedPasswordValues.back());
  }
}

bool RewriteFile(const std::string& path, const std::string& key, const std::string& password, bool remember) {
  // With no file there is nothing to forget: this counts as success and creates no file.
  if (!modManageFiles::PathExists(path) && !remember) return true;
  // Must come before the reading, since it creates the file when it is missing.
  if (!MakePrivate(path)) return false;
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  UpdateLines(lines, key, password, remember);
  CReadWriteFile file;
  return file.b_SetPath(path, true, false) && file.b_WriteLines(lines, true);
}

}  // namespace

void AskArchivePassword(const std::string& archivePath) {
  modFormFlash::FlashMainWindow();
  modMainStart::PasswordArchivePath = archivePath;
  // Only the dialog's OK says yes; a dialog that could not be shown gave no password.
  modMainStart::PasswordGiven = false;
  containers::ArchiveHooks& hooks = containers::CurrentArchiveHooks();
  frmPasswordInput& dialog = tk::FormOf<frmPasswordInput>();
  dialog.SetCaption(modManageFiles::GetFileName(archivePath));
  // A running slideshow pauses while the password is asked.
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  // Only a slideshow that was running is started again afterwards; one already stopped stays
  // stopped.
  const bool pause = slideshow.Enabled();
  if (pause) slideshow.SetEnabled(false);
  dialog.Show(tk::vbModal, hooks.MainWindow());
  if (pause) slideshow.SetEnabled(true);
  tk::Form* main = hooks.MainWindow();
  if (!modMainStart::WorkerMode && main != nullptr) main->SetFocus();
}

std::string PasswordFilePath() {
  const std::string folder = modManageFiles::GetFolderPart(modMainStart::AppConfig.ConfigFile.GetPath());
  // The name is appended directly, so the folder part has to end with its separator.
  return folder.empty() ? std::string() : folder + kPasswordFileName;
}

void ReadSavedPasswords() {
  using modMainStart::SavedPasswordKeys;
  using modMainStart::SavedPasswordValues;
  std::vector<std::string> lines;
  const std::string path = PasswordFilePath();
  // On these early returns the arrays and the counter stay as they were.
  if (path.empty() || !modManageFiles::PathExists(path) || !ReadLines(path, lines)) return;
  ++passwordsVersion;
  SavedPasswordKeys.assign(lines.size(), std::string());
  SavedPasswordValues.assign(lines.size(), std::string());
  // The result can be ignored: a line that doesn't split leaves its two slots empty.
  for (size_t i = 0; i < lines.size(); ++i) SplitLine(lines[i], SavedPasswordKeys[i], SavedPasswordValues[i]);
}

uint64_t SavedPasswordsVersion() {
  return passwordsVersion;
}

std::optional<std::string> FindRememberedPassword(const std::string& archivePath) {
  const std::string path = PasswordFilePath();
  // Checked before the archive is identified, so without a password file even an unreadable
  // archive gives "" and not nullopt.
  if (path.empty() || !modManageFiles::PathExists(path)) return std::string();
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return std::nullopt;
  const std::string key = modManageCompressFiles::GetFileQuickIdText(archivePath);
  if (key.empty()) return std::nullopt;
  for (const std::string& line : lines) {
    std::string lineKey, value;
    // The first line with the key wins.
    if (SplitLine(line, lineKey, value) && lineKey == key) return modPUC::DecodeString2(value);
  }
  return std::string();
}

void StoreArchivePassword(const std::string& archivePath, const std::string& password, bool remember) {
  const std::string key = modManageCompressFiles::GetFileQuickIdText(archivePath);
  const std::string path = PasswordFilePath();
  // Any failure leaves the remember slot unchanged; forgetting when no file exists succeeds, so
  // the slot is still cleared.
  if (key.empty() || path.empty() || !RewriteFile(path, key, password, remember)) return;
  cfg::SetFlag(cfg::kRememberPasswordsSlot, remember);
}

}  // namespace modPasswords
