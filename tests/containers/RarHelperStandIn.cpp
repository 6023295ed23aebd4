// Stands in for the RAR helper in tests, as a damaged archive can make it behave:
//   PELMORAD_STANDIN=sleep:PIDFILE  writes its process id (the file appears with it), then never
//                                   answers.
//   PELMORAD_STANDIN=part:PIDFILE   as sleep, after it began the temporary file of the target
//                                   of its extract verb.
// (The memory limit is the real helper's own; its test runs the real helper.)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* mode = std::getenv("PELMORAD_STANDIN");
  const std::string what = mode ? mode : "";
  const size_t colon = what.find(':');
  const std::string kind = what.substr(0, colon);
  if (colon == std::string::npos || (kind != "sleep" && kind != "part")) return 2;
  if (kind == "part") {
    for (int i = 1; i + 3 < argc; ++i) {
      if (std::string(argv[i]) != "extract") continue;
      if (FILE* file = std::fopen((std::string(argv[i + 3]) + ".part-Xy12Zw").c_str(), "w")) {
        std::fputs("half a page", file);
        std::fclose(file);
      }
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
