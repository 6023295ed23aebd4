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

// Where the work folders of a run go, ending with "/": $TMPDIR when the user set it; otherwise
// /tmp, unless /tmp is held in memory (a tmpfs): pages pre-extracted by the hundred would take
// that much memory, so they go to the user's own folder on disk, OwnCacheFolder(), instead ("/tmp/"
// when that cannot be had).
std::string WorkFolderRoot();

// Whether a folder lies on a disk or memory file system of this machine's own, which no other
// machine writes to. False for network and user-space file systems (a home folder shared by
// several machines may hold their work folders, whose process ids mean nothing here), for any
// other kind, and when it cannot be told.
bool OnLocalFileSystem(const std::string& folder);

// Tests: whether a folder lies on a file system held in memory. nullptr puts the real question
// (statfs) back.
using MemoryFolderQuery = bool (*)(const std::string& folder);
void SetMemoryFolderQueryForTests(MemoryFolderQuery query);

// Per-user cache folder: $XDG_CACHE_HOME, else ~/.cache; no trailing "/".
std::string CacheFolder();

// "<cache folder>/pelmorad", made when missing (the cache folder too) and closed to everyone else;
// "" when it is anything but a real folder of ours. No trailing "/".
std::string OwnCacheFolder();

// $XDG_RUNTIME_DIR when set; otherwise "runtime-<host name>" in OwnCacheFolder(), private (mode
// 0700, owned by us): a name in the shared temporary folder could be taken first by another user,
// and every copy of ours must find the same folder. No trailing "/". Empty when no safe folder
// can be had.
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

// Whether the path is a real folder (not a link) of the current user closed to everyone else.
bool IsPrivateFolder(const std::string& path);

}  // namespace platform
