#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Every test process runs in a sandbox of its own: HOME, the XDG folders, TMPDIR and the
// program folder point into a fresh temporary folder that is removed at the end, so no
// test reads or writes the real user's files.
namespace pmtest {

// The sandbox of this test process (ends without "/").
const std::string& SandboxFolder();

// A new, empty folder inside the sandbox, unique for each call.
std::string FreshFolder(const std::string& hint = "t");

// Writes a file (creating nothing else); returns false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// The folder of a file (no trailing "/"), e.g. of a library the build put somewhere.
std::string FolderOf(const std::string& file);

// The permission bits of an entry itself (a link is not followed); 0 when there is none.
mode_t ModeOf(const std::string& path);

// Sets the process's umask for a test and puts the old one back after.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

// Points HOME, the XDG folders (config, cache, data, runtime, and the system's data and config
// folders), TMPDIR and PELMORAD_PROGRAM_DIR at fresh folders for one test, and restores the
// previous values when it ends.
class IsolatedEnvironment {
 public:
  IsolatedEnvironment();
  ~IsolatedEnvironment();
  IsolatedEnvironment(const IsolatedEnvironment&) = delete;
  IsolatedEnvironment& operator=(const IsolatedEnvironment&) = delete;

  std::string home, config, runtime, temp, program;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

// Sets a variable (or removes it, for nullopt) for one test and puts the old value back after, so
// a later test in the same process, and the programs it starts, see the environment as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Sets the sandbox up once per process; called by the shared test main.
void SetUpSandbox();
void TearDownSandbox();

}  // namespace pmtest
