#include "platform/shell/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Folders.h"

namespace platform {

bool MakePrivateFolder(const std::string& path) {
  if (!EnsurePrivateFolder(path)) return false;
  // A folder that others can enter or write may already hold their files or links.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0;
}

long CurrentProcessId() {
  return static_cast<long>(getpid());
}

}  // namespace platform
