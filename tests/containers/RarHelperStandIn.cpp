// Stands in for the RAR helper in tests, as a damaged archive can make it behave:
//   PELMORAD_STANDIN=sleep:PIDFILE  writes its process id, then never answers;
//   PELMORAD_STANDIN=allocate       takes and touches 128 MiB, then answers with one page.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  if (what == "allocate") {
    for (int i = 0; i < 128; ++i) {
      void* block = std::malloc(1u << 20);
      if (block == nullptr) std::abort();
      std::memset(block, 1, 1u << 20);
    }
    std::fputs("E -- 1 5 p.jpg\nC 10 H-\n", stdout);
    return 0;
  }
  return 2;
}
