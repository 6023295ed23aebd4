/*
 * Works out the per-user folders from environment variables with fixed fallbacks, and makes the
 * private ones on demand. Nothing is remembered between calls, so a changed variable shows at the
 * next one. WorkFolderRoot and RuntimeFolder may both end in OwnCacheFolder, which makes and
 * checks its folder through MakeOwnPrivateFolder. Failure is told by an empty string or false,
 * never by an exception of its own. The only changeable state is the query pointer that tests set.
 */
#include "platform/Folders.h"

#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

bool HeldInMemory(const std::string& folder) {
  struct statfs info {};
  // A failed statfs counts as not in memory, which leaves WorkFolderRoot with the system's
  // temporary folder. The casts give both sides the field's own type, whose width and sign differ
  // between architectures.
  return statfs(folder.c_str(), &info) == 0 && (info.f_type == static_cast<decltype(info.f_type)>(TMPFS_MAGIC) ||
                                                info.f_type == static_cast<decltype(info.f_type)>(RAMFS_MAGIC));
}

// While null, WorkFolderRoot asks HeldInMemory. It has no lock, so set it before other threads
// ask.
MemoryFolderQuery memoryFolderQuery = nullptr;

// Disk and memory file systems that only this machine mounts: ext2 to ext4, XFS, Btrfs, F2FS,
// NILFS, ReiserFS, FAT, exFAT, tmpfs, ramfs, overlay, and ZFS, bcachefs and JFS, whose numbers
// the system headers lack.
constexpr std::array<unsigned long, 14> kLocalFileSystems = {
    EXT4_SUPER_MAGIC,      XFS_SUPER_MAGIC,   BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC, NILFS_SUPER_MAGIC,
    REISERFS_SUPER_MAGIC,  MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC, TMPFS_MAGIC,      RAMFS_MAGIC,
    OVERLAYFS_SUPER_MAGIC, 0x2FC12FC1,        0xCA451A4E,        0x3153464A};

// The folder, made private when missing; an existing real folder of ours is closed to others.
bool MakeOwnPrivateFolder(const std::string& path) {
  // Must come before the chmod, which follows links: this refuses a link or another user's folder
  // first.
  if (!EnsurePrivateFolder(path)) return false;
  chmod(path.c_str(), 0700);
  // Reads the mode back, so the chmod's own result need not be tested: a folder left at 0755 is
  // refused here.
  return IsPrivateFolder(path);
}

// The host's name as one folder-name part: several machines may share one home folder.
std::string HostPart() {
  char name[256] = {};
  // The last byte stays zero, so a name cut short still ends within the array.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  std::string part = name;
  for (char& c : part) {
    if (c == '/' || c == '\0') c = '_';
  }
  return part;
}

}  // namespace

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string RunningProgramFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ProgramFolder() {
  std::string overridden = EnvOrEmpty("PELMORAD_PROGRAM_DIR");
  if (!overridden.empty()) return WithoutTrailingSlashes(overridden);
  const std::string exe = RunningProgramFile();
  std::error_code ec;
  // Without a readable link the current folder stands in; if that fails too, the result is "".
  if (exe.empty()) return WithoutTrailingSlashes(std::filesystem::current_path(ec).string());
  return WithoutTrailingSlashes(std::filesystem::path(exe).parent_path().string());
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (home.empty()) {
    // getpwuid answers in storage that later calls may overwrite, so the folder is copied at once.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) home = pw->pw_dir;
  }
  return home.empty() ? std::string("/") : WithoutTrailingSlashes(home);
}

namespace {

// An XDG base folder: the variable's value, else its default under the home folder.
std::string XdgFolder(const char* variable, const char* underHome) {
  std::string folder = EnvOrEmpty(variable);
  // Relative values are invalid by the XDG rules and are ignored.
  if (!folder.empty() && folder.front() == '/') return WithoutTrailingSlashes(folder);
  std::string home = HomeFolder();
  // A home of "/" is dropped so the result is "/.config" and not "//.config".
  return (home == "/" ? std::string() : home) + underHome;
}

}  // namespace

std::string AppDataFolder() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string PicturesFolder() {
  std::string folder = EnvOrEmpty("XDG_PICTURES_DIR");
  // A relative value still keeps the file from being read, and the last line then turns it into
  // "".
  if (folder.empty()) {
    std::ifstream dirs(AppDataFolder() + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
      // The key must stand at the very start, so commented lines are passed over. The loop doesn't
      // stop at a match: the last complete line wins.
      if (line.rfind(key, 0) != 0) continue;
      const size_t end = line.find('"', key.size());
      if (end != std::string::npos) folder = line.substr(key.size(), end - key.size());
    }
    // With a home of "/home/u", "$HOME/Pictures" loses its first 5 characters and becomes
    // "/home/u/Pictures".
    if (folder.rfind("$HOME", 0) == 0) folder = HomeFolder() + folder.substr(5);
  }
  return !folder.empty() && folder.front() == '/' ? WithoutTrailingSlashes(folder) : std::string();
}

std::string CacheFolder() {
  return XdgFolder("XDG_CACHE_HOME", "/.cache");
}

std::string OwnCacheFolder() {
  const std::string cache = CacheFolder();
  // The user's own setting may well be a link to another disk.
  struct stat st {};
  // Makes one level only: when the parent is missing too, the result is "".
  if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) return "";
  // stat follows a link here, where the private folder below it is checked with lstat.
  if (stat(cache.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return "";
  const std::string folder = cache + "/pelmorad";
  return MakeOwnPrivateFolder(folder) ? folder : "";
}

std::string WorkFolderRoot() {
  const std::string tmp = EnvOrEmpty("TMPDIR");
  // An absolute TMPDIR wins even when it lies in memory; only the default "/tmp" is questioned.
  if (!tmp.empty() && tmp.front() == '/') return SystemTempFolder();
  const bool inMemory = memoryFolderQuery != nullptr ? memoryFolderQuery("/tmp") : HeldInMemory("/tmp");
  if (!inMemory) return SystemTempFolder();
  const std::string own = OwnCacheFolder();
  return own.empty() ? SystemTempFolder() : own + "/";
}

bool OnLocalFileSystem(const std::string& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return false;
  // Keeps the low 32 bits, so a number whose top bit was sign-extended, as 0xFFFFFFFFCA451A4E,
  // still matches 0xCA451A4E.
  const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
  return std::find(kLocalFileSystems.begin(), kLocalFileSystems.end(), type) != kLocalFileSystems.end();
}

void SetMemoryFolderQueryForTests(MemoryFolderQuery query) {
  memoryFolderQuery = query;
}

std::string SystemTempFolder() {
  std::string tmp = EnvOrEmpty("TMPDIR");
  if (tmp.empty() || tmp.front() != '/') tmp = "/tmp";
  tmp = WithoutTrailingSlashes(tmp);
  return tmp == "/" ? tmp : tmp + "/";
}

bool EnsurePrivateFolder(const std::string& path) {
  // Tries to make it without looking first, so of two processes starting together one makes it and
  // the other goes on with EEXIST.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  // The mode isn't tested: our own folder at 0755 passes here but fails IsPrivateFolder.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  // 077 covers the group's and others' bits: 0700 leaves 0, while 0750 leaves 050 and is refused.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
  std::string runtime = EnvOrEmpty("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/') return WithoutTrailingSlashes(runtime);
  // Has to exist before the fallback below it, since mkdir makes no parents.
  const std::string own = OwnCacheFolder();
  if (own.empty()) return "";
  const std::string fallback = own + "/runtime-" + HostPart();
  return MakeOwnPrivateFolder(fallback) ? fallback : "";
}

}  // namespace platform
