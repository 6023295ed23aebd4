// budget-count FOLDER...: what an archive's disk budget counts for the folders now
// (platform::FolderBytes, the measure every writer of its pages keeps to), beside the bytes the
// regular files under them name and the blocks they take, each file once, for a look beside `du`.
// Prints one line: "budget BYTES apparent BYTES blocks BYTES files N". Built against the budget of
// any version (it only needs platform/programs/DiskBudget.cpp), it tells what that version counts.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/programs/DiskBudget.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: budget-count FOLDER...\n");
    return 2;
  }
  const std::vector<std::string> folders(argv + 1, argv + argc);
  std::set<std::pair<dev_t, ino_t>> seen;
  uint64_t apparent = 0, blocks = 0, files = 0;
  for (const std::string& folder : folders) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      struct stat status {};
      if (lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
      if (!seen.insert({status.st_dev, status.st_ino}).second) continue;
      apparent += static_cast<uint64_t>(status.st_size);
      blocks += static_cast<uint64_t>(status.st_blocks) * 512;
      ++files;
    }
  }
  std::printf("budget %llu apparent %llu blocks %llu files %llu\n",
              static_cast<unsigned long long>(platform::FolderBytes(folders)),
              static_cast<unsigned long long>(apparent), static_cast<unsigned long long>(blocks),
              static_cast<unsigned long long>(files));
  return 0;
}
