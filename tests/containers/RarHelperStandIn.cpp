// Stands in for the RAR helper in tests, as a damaged archive can make it behave:
//   PELMORAD_STANDIN=sleep:PIDFILE  writes its process id, then never answers.
// (The memory limit is the real helper's own; its test runs the real helper.)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  const char* mode = std::getenv("PELMORAD_STANDIN");
  const std::string what = mode ? mode : "";
  if (what.rfind("sleep:", 0) == 0) {
    if (FILE* file = std::fopen(what.substr(6).c_str(), "w")) {
      std::fprintf(file, "%d", static_cast<int>(getpid()));
      std::fclose(file);
    }
    for (;;) pause();
  }
  return 2;
}
