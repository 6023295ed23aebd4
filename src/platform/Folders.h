#pragma once

#include <string>

// The folders the program works in. Paths use "/" only.
namespace platform {

// The path without trailing "/" (the root stays "/"), so that it names a link, not its target.
std::string WithoutTrailingSlashes(std::string path);

// The executable's folder, without a trailing "/"; PELMORAD_PROGRAM_DIR overrides it (tests).
std::string ProgramFolder();

// The running executable's own path, whatever the program folder is said to be.
std::string RunningProgramFile();

// Per-user settings folder: $XDG_CONFIG_HOME, else ~/.config; no trailing "/".
std::string AppDataFolder();

// $TMPDIR or /tmp, always ending with "/".
std::string SystemTempFolder();

// $XDG_RUNTIME_DIR when set; otherwise a private folder (mode 0700, owned by us) in the
// system temporary folder. No trailing "/". Empty when no safe folder can be had.
std::string RuntimeFolder();

// The user's home folder ($HOME, else the password database); no trailing "/".
std::string HomeFolder();

// The user's pictures folder as the desktop names it: $XDG_PICTURES_DIR, else its line in
// user-dirs.dirs of the settings folder ("$HOME/" read as the home folder). No trailing "/"; ""
// when neither names an absolute path. Whether it exists is the caller's test.
std::string PicturesFolder();

// Creates a folder with mode 0700, or accepts an existing one only when it is a real folder
// (not a link) owned by the current user. Parents must exist.
bool EnsurePrivateFolder(const std::string& path);

}  // namespace platform
