#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/archivers/RarArchive.h"

// A test-only writer of stored RAR archives, from the public RAR 4 and RAR 5 block layouts; its
// RAR 5 blocks come from the program's own encoder (Rar5Blocks), with damaged and encrypted
// variants on top.
namespace rartest {

enum class RarFormat { Rar4, Rar5 };

struct RarEntry {
  std::string name;
  std::string data;
  bool encrypted = false;  // the mark only: the data stays as given
  bool directory = false;
};

struct RarBuilt {
  std::string bytes;
  std::vector<size_t> headerOffsets;  // where each entry's header block starts
  std::vector<size_t> dataOffsets;    // where each entry's data starts
};

// `headersEncrypted`: the archive only announces encrypted headers; what follows is noise.
RarBuilt BuildRar(RarFormat format, const std::vector<RarEntry>& entries, bool headersEncrypted = false);

// Writes the archive to `path`.
void WriteRar(const std::string& path, RarFormat format, const std::vector<RarEntry>& entries,
              bool headersEncrypted = false);

// Pages "p00001.jpg" ... of `size` bytes each.
std::vector<RarEntry> Pages(size_t count, size_t size = 16);

// Changes the helper's run settings for one test.
class ScopedRunSettings {
 public:
  ScopedRunSettings() : saved_(platform::rar::CurrentRunSettings()) {}
  ~ScopedRunSettings() { platform::rar::CurrentRunSettings() = saved_; }
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
  platform::rar::RunSettings* operator->() { return &platform::rar::CurrentRunSettings(); }

 private:
  platform::rar::RunSettings saved_;
};

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

// A program built beside the test binary.
std::string BesideTests(const std::string& program);
bool Alive(pid_t pid);
// Runs a tool from our own files, as the tests make them.
bool RunIn(const std::string& folder, const std::string& command);

}  // namespace rartest
