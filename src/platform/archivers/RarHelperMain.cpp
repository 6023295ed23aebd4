// The helper that reads RAR archives for the viewer, out of its process:
//   pelmorad-rar-helper [--address-space=BYTES] list ARCHIVE
//   pelmorad-rar-helper [--address-space=BYTES] extract ARCHIVE INDEX TARGET NAME MAXBYTES
//       (the temporary file beside TARGET told as soon as it is made: SerializeMadePart)
//   pelmorad-rar-helper [--address-space=BYTES] contents ARCHIVE MAXENTRY MAXPAGES MAXOTHERS PAGEEXTENSIONS
//       (7z and tar: the files that count, nothing unpacked; the extensions joined by commas)
//   pelmorad-rar-helper [--address-space=BYTES] unpack ARCHIVE STAGE RESERVE MAXENTRY BUDGET MAXPAGES
//       MAXOTHERS PAGEEXTENSIONS FROM   (7z and tar: the files from number FROM on into STAGE, within BUDGET,
//       each told as soon as it is written)
//   pelmorad-rar-helper [--address-space=BYTES] version   (the library's version text)
// It answers on standard output; the viewer bounds its work and kills it past it.
#include <sys/resource.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivers/RarCore.h"
#include "platform/archivers/UnpackCore.h"

namespace {

// Before anything is read: a damaged archive can make the library ask for gigabytes.
bool LimitAddressSpace(std::string_view bytesText) {
  char* end = nullptr;
  const std::string text(bytesText);
  const unsigned long long bytes = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || bytes == 0) return false;
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Tells the viewer the temporary file of an extraction before anything is written to it: killed
// midway, the helper leaves it to the viewer, which knows it then by this line alone.
class TellOnOutput : public platform::CreationNotices {
 public:
  void Made(const platform::MadeEntry& entry) override {
    const std::string line = platform::rar::SerializeMadePart(entry);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
  void Holds(const std::vector<platform::FileIdentity>&) override {}  // a file holds nothing
};

}  // namespace

int main(int argc, char** argv) {
  // The library hands names out in the locale's encoding, and a name it cannot convert is no
  // name at all: UTF-8 whatever the user's locale, which every name can take.
  std::setlocale(LC_ALL, "C.UTF-8");
  int first = 1;
  const std::string_view option = platform::rar::kAddressSpaceOption;
  if (argc > 1 && std::string_view(argv[1]).substr(0, option.size()) == option) {
    if (!LimitAddressSpace(std::string_view(argv[1]).substr(option.size()))) {
      std::fputs("pelmorad-rar-helper: the address-space limit cannot be set\n", stderr);
      return 3;  // never read without it
    }
    first = 2;
  }
  const int count = argc - first;
  char** args = argv + first;
  const std::string verb = count > 0 ? args[0] : "";
  if (verb == "list" && count == 2) {
    const std::string text = platform::rar::Serialize(platform::rar::ListArchive(args[1]));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (verb == "extract" && count == 6) {
    TellOnOutput tell;
    const int code = platform::rar::ExtractEntry(args[1], std::strtoull(args[2], nullptr, 10), args[3], args[4],
                                                 std::strtoull(args[5], nullptr, 10), &tell);
    std::printf("C %d H-\n", code);
    return 0;
  }
  if (verb == "version" && count == 1) {
    std::printf("%s\n", platform::rar::LibraryVersionText().c_str());
    return 0;
  }
  if (verb == "contents" && count == 6) {
    const platform::unpack::FileCaps files{std::strtoull(args[3], nullptr, 10), std::strtoull(args[4], nullptr, 10),
                                           platform::unpack::SplitExtensions(args[5])};
    const std::string text =
        platform::rar::Serialize(platform::unpack::ListContents(args[1], files, std::strtoull(args[2], nullptr, 10)));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (verb == "unpack" && count == 10) {
    const platform::unpack::UnpackCaps caps{std::strtoull(args[4], nullptr, 10),
                                            std::strtoull(args[5], nullptr, 10),
                                            std::strtoull(args[3], nullptr, 10),
                                            {std::strtoull(args[6], nullptr, 10), std::strtoull(args[7], nullptr, 10),
                                             platform::unpack::SplitExtensions(args[8])}};
    // Each file is told as soon as it is whole, so the viewer places it while the run goes on.
    const platform::rar::CoreListing listing = platform::unpack::UnpackArchive(
        args[1], args[2], caps, std::strtoull(args[9], nullptr, 10), [](const platform::rar::CoreEntry& file) {
          const std::string line = platform::rar::SerializeEntry(file);
          std::fwrite(line.data(), 1, line.size(), stdout);
          std::fflush(stdout);
        });
    const std::string text = platform::rar::SerializeEnd(listing);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  std::fputs(
      "usage: pelmorad-rar-helper [--address-space=BYTES] list ARCHIVE | extract ARCHIVE INDEX TARGET NAME MAXBYTES"
      " | contents ARCHIVE MAXENTRY MAXPAGES MAXOTHERS PAGEEXTENSIONS"
      " | unpack ARCHIVE STAGE RESERVE MAXENTRY BUDGET MAXPAGES MAXOTHERS PAGEEXTENSIONS FROM | version\n",
      stderr);
  return 2;
}
