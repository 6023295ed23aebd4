// open-comic PATH: opens PATH through OpenPath as the viewer opens the path of its command line,
// without showing a window, and prints the page count, then one page name per line in the page
// list's order. Exits 0 when pages were listed; 1 otherwise, with the messages the viewer would
// have shown on standard error; 2 for a wrong command line. Questions take their default
// answer and password windows are closed unanswered, so it never waits for a person.
#include <cstdio>
#include <string>

#include "BenchOpen.h"
#include "core/modMainStartState.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open-comic PATH\n");
    return 2;
  }
  benchopen::ViewerRun run;
  const bool listed = run.Open(argv[1]);
  if (listed) {
    modMainStart::IFileList& pages = modMainStart::FileList();
    std::printf("%d\n", pages.ListCount());
    for (int32_t i = 0; i < pages.ListCount(); ++i) std::printf("%s\n", pages.List(i).c_str());
  }
  std::fflush(stdout);
  return listed ? 0 : 1;
}
