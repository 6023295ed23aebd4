#pragma once

#include <time.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigStore.h"
#include "core/modPUC.h"
#include "support/TestFolders.h"

// Configuration files for the tests: a few slots set, every other line empty.
namespace configtest {

using Slots = std::map<int, std::string>;

inline std::string ConfigText(const Slots& set, int lineCount = kConfigSlots) {
  std::string text;
  for (int i = 0; i < lineCount; ++i) {
    auto found = set.find(i);
    text += (found == set.end() ? std::string() : found->second) + "\r\n";
  }
  return text;
}

// The file's lines as the store reads them.
inline std::vector<std::string> FileSlots(const std::string& path) {
  CReadWriteFile file;
  std::vector<std::string> lines(kConfigSlots);
  file.b_SetPath(path, true, false);
  file.b_ReadLinesRequested(lines);
  return lines;
}

inline int LineCount(const std::string& path) {
  int count = 0;
  const std::string text = pmtest::ReadFile(path);
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
  return count;
}

// The start counter of slot 10 in plain text.
inline std::string Starts(const std::vector<std::string>& config) {
  return config[10].empty() ? "" : modPUC::DecodeString(config[10], false);
}

// A store bound to an existing file and read from it.
inline void Bind(ConfigStore& store, const std::string& path) {
  store.ConfigFile.b_SetPath(path, true, false);
  store.ReadAll();
}

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace configtest
