// zip-extract ARCHIVE FOLDER [PASSWORD]: extracts every entry of an archive with the program's
// own ZIP reader, keeping the entries' folders, to compare its speed with other extractors.
// Prints one line per failed entry and the speed at the end; exits with 1 when any entry failed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/CZip.h"
#include "containers/ZipMessages.h"
#include "containers/modUnzipDiskIO.h"
#include "platform/TextEncoding.h"

namespace {

// The name a file gets on disk: UTF-8 names as they are, others from the DOS code page.
std::string DiskName(const std::string& entryName) {
  return platform::IsValidUtf8(entryName) ? entryName : platform::Cp437ToUtf8(entryName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: zip-extract ARCHIVE FOLDER [PASSWORD]\n");
    return 2;
  }
  const std::string archive = argv[1], folder = argv[2], password = argc == 4 ? argv[3] : "";
  std::vector<std::string> messages;
  ZipMessages::SetErrorBox([&](const std::string&, const std::string& text) { messages.push_back(text); });

  auto start = std::chrono::steady_clock::now();
  CZip zip;
  if (!zip.IsZipFile(archive)) {
    std::fprintf(stderr, "%s: not a readable ZIP archive\n", archive.c_str());
    return 2;
  }
  std::filesystem::create_directories(folder);
  uint64_t bytes = 0;
  int failed = 0;
  for (int32_t i = 1; i <= zip.FileCount(); ++i) {
    const std::string name = zip.FileName(i);
    const std::string diskName = DiskName(name);
    if (zip.IsDir(i)) {
      std::string relative = modUnzipDiskIO::SafeRelativePath(diskName.substr(0, diskName.size() - 1));
      if (relative.empty() || !modUnzipDiskIO::CreateFolderTree(folder + "/" + relative)) {
        std::printf("FAILED %s: unsafe or unwritable folder\n", diskName.c_str());
        ++failed;
      }
      continue;
    }
    messages.clear();
    int16_t result = zip.UnPackOneFile(archive, name, folder, diskName, password);
    if (result != 0 || !messages.empty()) {
      std::printf("FAILED %s: result %d%s%s\n", diskName.c_str(), result, messages.empty() ? "" : ", ",
                  messages.empty() ? "" : messages.back().c_str());
      ++failed;
      continue;
    }
    bytes += zip.FileSize(zip.FileNumber(name));  // the size of the entry unpacked, checked
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d entries, %d failed, %.1f MB in %.3f s: %.1f MB/s\n", zip.FileCount(), failed, bytes / 1e6, seconds,
              seconds > 0 ? bytes / 1e6 / seconds : 0.0);
  return failed > 0 ? 1 : 0;
}
