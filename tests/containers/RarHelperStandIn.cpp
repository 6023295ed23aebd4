// Stands in for the RAR helper in tests, as a damaged archive can make it behave:
//   PELMORAD_STANDIN=sleep:PIDFILE  writes its process id (the file appears with it), then never
//                                   answers.
//   PELMORAD_STANDIN=part:PIDFILE   as sleep, after it began the temporary file of the target
//                                   of its extract verb and told it as the helper does.
// (The memory limit is the real helper's own; its test runs the real helper.)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/archivers/RarCore.h"

namespace {

// The helper's own temporary file of `target`, begun and told on standard output.
void BeginPart(const std::string& target) {
  const std::string part = target + std::string(platform::rar::kPartMarker) + "Xy12Zw";
  FILE* file = std::fopen(part.c_str(), "w");
  if (file == nullptr) return;
  std::fputs("half a page", file);
  std::fclose(file);
  const auto folder = platform::IdentityOf(platform::SplitLastLevel(part).folder);
  const auto made = platform::IdentityOf(part);
  if (!folder || !made) return;
  const std::string line = platform::rar::SerializeMadePart({part, *folder, *made});
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = std::getenv("PELMORAD_STANDIN");
  const std::string what = mode ? mode : "";
  const size_t colon = what.find(':');
  const std::string kind = what.substr(0, colon);
  if (colon == std::string::npos || (kind != "sleep" && kind != "part")) return 2;
  if (kind == "part") {
    for (int i = 1; i + 3 < argc; ++i) {
      if (std::string(argv[i]) == "extract") BeginPart(argv[i + 3]);
    }
  }
  // Written whole under another name first: whoever sees the file finds the id in it.
  const std::string pidFile = what.substr(colon + 1), written = pidFile + ".part";
  if (FILE* file = std::fopen(written.c_str(), "w")) {
    std::fprintf(file, "%d", static_cast<int>(getpid()));
    if (std::fclose(file) == 0) std::rename(written.c_str(), pidFile.c_str());
  }
  for (;;) pause();
}
