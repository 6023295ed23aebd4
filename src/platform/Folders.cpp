#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
  if (exe.empty()) return WithoutTrailingSlashes(std::filesystem::current_path(ec).string());
  return WithoutTrailingSlashes(std::filesystem::path(exe).parent_path().string());
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) home = pw->pw_dir;
  }
  return home.empty() ? std::string("/") : WithoutTrailingSlashes(home);
}

std::string AppDataFolder() {
  std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (!config.empty() && config.front() == '/') return WithoutTrailingSlashes(config);
  std::string home = HomeFolder();
  return (home == "/" ? std::string() : home) + "/.config";
}

std::string PicturesFolder() {
  std::string folder = EnvOrEmpty("XDG_PICTURES_DIR");
  if (folder.empty()) {
    std::ifstream dirs(AppDataFolder() + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
      if (line.rfind(key, 0) != 0) continue;
      const size_t end = line.find('"', key.size());
      if (end != std::string::npos) folder = line.substr(key.size(), end - key.size());
    }
    if (folder.rfind("$HOME", 0) == 0) folder = HomeFolder() + folder.substr(5);
  }
  return !folder.empty() && folder.front() == '/' ? WithoutTrailingSlashes(folder) : std::string();
}

std::string SystemTempFolder() {
  std::string tmp = EnvOrEmpty("TMPDIR");
  if (tmp.empty() || tmp.front() != '/') tmp = "/tmp";
  tmp = WithoutTrailingSlashes(tmp);
  return tmp == "/" ? tmp : tmp + "/";
}

bool EnsurePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

std::string RuntimeFolder() {
  std::string runtime = EnvOrEmpty("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/') return WithoutTrailingSlashes(runtime);
  std::string fallback = SystemTempFolder() + "pelmorad-runtime-" + std::to_string(geteuid());
  if (!EnsurePrivateFolder(fallback)) return std::string();
  chmod(fallback.c_str(), 0700);
  return fallback;
}

}  // namespace platform
