/*
 * Creates a temporary root for the process and rewrites the environment so that paths derived from
 * it land there. SetUpSandbox has to run first: it stores the root in `sandbox`, which FreshFolder
 * and TearDownSandbox read later. PointEnvironmentAt does the redirecting twice over, for the
 * whole process from SetUpSandbox and for a nested tree from IsolatedEnvironment. The environment
 * is shared by the whole process, so the scoped classes save values when made and write them back
 * when destroyed.
 */
#include "support/TestFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace pmtest {
namespace {

std::string sandbox;
// Atomic, so that calls from several threads still get different numbers.
std::atomic<int> counter{0};
// What IsolatedEnvironment saves and restores. A variable that PointEnvironmentAt starts to set
// belongs here too, or it would keep pointing into a finished test's folder.
constexpr const char* kVariables[] = {"HOME",
                                      "XDG_CONFIG_HOME",
                                      "XDG_CACHE_HOME",
                                      "XDG_DATA_HOME",
                                      "XDG_DATA_DIRS",
                                      "XDG_CONFIG_DIRS",
                                      "XDG_RUNTIME_DIR",
                                      "TMPDIR",
                                      "PELMORAD_PROGRAM_DIR"};

std::string MakeFolder(const std::string& path) {
  fs::create_directories(path);
  // Replacing the mode gives exactly 0700 whatever the umask is. Only the last folder of the path
  // gets it; parents made on the way keep the default mode.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  return path;
}

// Points the variables at fresh folders under `root`, recording what they were before.
void PointEnvironmentAt(const std::string& root, std::string& home, std::string& config, std::string& runtime,
                        std::string& temp, std::string& program) {
  home = MakeFolder(root + "/home");
  config = MakeFolder(root + "/home/.config");
  runtime = MakeFolder(root + "/runtime");
  temp = MakeFolder(root + "/tmp");
  program = MakeFolder(root + "/program");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // No test reads or writes the user's thumbnail cache.
  setenv("XDG_CACHE_HOME", MakeFolder(root + "/home/.cache").c_str(), 1);
  // Nor the desktop's associations: the user's and the system's folders are private too.
  setenv("XDG_DATA_HOME", MakeFolder(root + "/home/.local/share").c_str(), 1);
  const std::string systemData = MakeFolder(root + "/system/share");
  // The shared MIME database is the system's data that every program reads; the rest stays private.
  std::error_code ignored;
  // The error code keeps a machine without this database, or a link that cannot be made, from
  // throwing: the tests then run without it.
  if (fs::is_directory("/usr/share/mime", ignored))
    fs::create_directory_symlink("/usr/share/mime", systemData + "/mime", ignored);
  setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", MakeFolder(root + "/system/xdg").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("TMPDIR", temp.c_str(), 1);
  setenv("PELMORAD_PROGRAM_DIR", program.c_str(), 1);
  // No test reaches the session bus of the user who runs it.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace

namespace {

void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
  // The old value is copied before SetVariable runs, because setenv may invalidate the pointer
  // getenv returned. An unset variable leaves saved_ empty, which makes the destructor remove it
  // again. Only the pointer `name` is kept, so the text must outlive this object.
  if (const char* before = std::getenv(name)) saved_ = before;
  SetVariable(name, value);
}

ScopedVariable::~ScopedVariable() {
  SetVariable(name_, saved_);
}

void SetUpSandbox() {
  const char* base = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp, so the sandbox path is absolute and
  // survives a change of working directory.
  std::string root = (base != nullptr && *base == '/') ? base : "/tmp";
  std::string pattern = root + "/pelmorad-test-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name. Going on
  // without a folder would let tests touch the user's files, hence the abort.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  sandbox = pattern;
  std::string home, config, runtime, temp, program;
  PointEnvironmentAt(sandbox, home, config, runtime, temp, program);
  // No test, nor a program a test starts, sets the machine's wallpaper.
  setenv("PELMORAD_DESKTOP_FILE", (sandbox + "/desktop-wallpaper").c_str(), 1);
}

void TearDownSandbox() {
  std::error_code ec;
  // The variable's mere presence keeps the files, even with an empty value. Errors go to `ec` and
  // are dropped, so a failed removal does not change the test result.
  if (!sandbox.empty() && std::getenv("PELMORAD_KEEP_TEST_FILES") == nullptr) fs::remove_all(sandbox, ec);
}

const std::string& SandboxFolder() {
  return sandbox;
}

std::string FreshFolder(const std::string& hint) {
  // The first call with "env" in process 4711 gives "<sandbox>/env-4711-1". The process id keeps a
  // forked child, which inherits both the sandbox and the counter, from reusing its parent's
  // names.
  return MakeFolder(sandbox + "/" + hint + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FolderOf(const std::string& file) {
  return fs::path(file).parent_path().string();
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  // The mask drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

IsolatedEnvironment::IsolatedEnvironment() {
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value != nullptr ? value : "");
  }
  // Runs after the loop, since it overwrites the values being saved.
  PointEnvironmentAt(FreshFolder("env"), home, config, runtime, temp, program);
}

IsolatedEnvironment::~IsolatedEnvironment() {
  for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace pmtest
