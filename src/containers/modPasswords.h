#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Archive passwords: the prompt the listers run when a page is encrypted, and the passwords the
// user asked to remember, kept scrambled in "cbps.pmp" beside the configuration file, one line
// per archive: the archive's quick identifier, one blank, EncodeString2 of the password. Lines
// without a blank belong to no archive and are carried along unchanged.
namespace modPasswords {

inline constexpr const char* kPasswordFileName = "cbps.pmp";
// The longest password the dialog takes.
constexpr int kMaxPasswordLength = 25;

// The prompt: flashes the main window's taskbar entry, sets PasswordArchivePath, shows
// frmPasswordInput titled with the archive's file name (modal, owned by the main window, a
// running slideshow paused meanwhile) and gives the focus back to the main window. The caller
// then reads PasswordGiven (False: the user gave up) and ArchivePassword.
void AskArchivePassword(const std::string& archivePath);

// "cbps.pmp" in the configuration file's folder; "" while no configuration file is bound.
std::string PasswordFilePath();

// The start: SavedPasswordKeys and SavedPasswordValues from the file's non-empty lines.
void ReadSavedPasswords();
// Counts the replacements of those two arrays, so that lookups indexing them follow.
uint64_t SavedPasswordsVersion();

// The remembered password of an archive (unscrambled); "" when none is remembered or there is
// no file; nullopt when the file or the archive cannot be read.
std::optional<std::string> FindRememberedPassword(const std::string& archivePath);

// The dialog's OK: the archive's line of "cbps.pmp" replaced, appended or (not `remember`)
// removed, the two arrays rebuilt, and the remember slot set to the choice. The file is created (private to the user)
// only to remember a password. Stops silently at the first failure, keeping what was written so far.
void StoreArchivePassword(const std::string& archivePath, const std::string& password, bool remember);

}  // namespace modPasswords
