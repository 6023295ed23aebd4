/*
 * Finds an outside program by walking the PATH entries from left to right and testing each
 * candidate file on disk at the moment of the call.
 */
#include "platform/programs/Programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed because access also grants X_OK on a folder that may be
  // searched.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindProgramInPath(const std::string& name) {
  const char* variable = std::getenv("PATH");
  if (name.empty() || name.find('/') != std::string::npos || variable == nullptr) return "";
  std::string_view folders = variable;
  while (true) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry is the working folder, which a program of ours never searches.
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate(folder);
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    // Checked after the candidate, so the last entry, which no colon follows, is still tried.
    if (colon == std::string_view::npos) return "";
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace platform
