// The helper that reads RAR archives for the viewer, out of its process:
//   pelmorad-rar-helper list ARCHIVE
//   pelmorad-rar-helper extract ARCHIVE INDEX TARGET NAME
//   pelmorad-rar-helper unpack ARCHIVE STAGE RESERVE     (7z and tar, every file into STAGE)
// It answers on standard output; the viewer bounds its memory and time and kills it past them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/archivers/RarCore.h"
#include "platform/archivers/UnpackCore.h"

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "list" && argc == 3) {
    const std::string text = platform::rar::Serialize(platform::rar::ListArchive(argv[2]));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (verb == "extract" && argc == 6) {
    const int code = platform::rar::ExtractEntry(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4], argv[5]);
    std::printf("C %d H-\n", code);
    return 0;
  }
  if (verb == "unpack" && argc == 5) {
    const platform::rar::CoreListing listing =
        platform::unpack::UnpackArchive(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10));
    const std::string text = platform::rar::Serialize(listing);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  std::fputs(
      "usage: pelmorad-rar-helper list ARCHIVE | extract ARCHIVE INDEX TARGET NAME | unpack ARCHIVE STAGE RESERVE\n",
      stderr);
  return 2;
}
