#pragma once

// Timing whole runs that start other programs: the best wall and the best processor time (this
// process and its finished children) of several runs, a program run with its arguments, and the
// page list a lister fills.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Process.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/ListBox.h"

namespace benchruns {

// The processor time of this process and its finished children, in milliseconds.
inline double ProcessorMs() {
  double total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  }
  return total;
}

struct Times {
  double wall = 1e18;
  double cpu = 1e18;
};

// The best of `runs` runs of `work`, each after `prepare` (not timed); a failed run ends the
// program.
inline Times Best(int runs, const std::function<bool()>& work, const std::function<void()>& prepare = {}) {
  Times best;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    const double cpuStart = ProcessorMs();
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best.wall = std::min(best.wall, took.count());
    best.cpu = std::min(best.cpu, ProcessorMs() - cpuStart);
  }
  return best;
}

// Runs the program (the first word) with the rest as its arguments; true when it succeeded.
inline bool Run(std::vector<std::string> command) {
  platform::ProcessRequest request;
  request.program = command.front();
  request.arguments.assign(command.begin() + 1, command.end());
  return platform::RunProcess(request).Succeeded();
}

// A hidden window holding the page list a lister fills.
class PageListHolder : public tk::Form {
 public:
  PageListHolder() : Form("PageListHolder") {}
  tk::ListBox pages{this, "pages"};
};

// The runs asked on the command line (its first argument, 5 by default) and the run's temporary
// folder, made for the benchmark; the texts are English.
struct Start {
  int runs = 5;
  std::string work;  // ends with "/"
};
inline Start StartRuns(int argc, char** argv) {
  Start start;
  if (argc > 1) start.runs = std::atoi(argv[1]);
  start.work = modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  return start;
}

// The machine's cores and load average, as the first lines of a report.
inline void PrintMachine() {
  std::printf("machine: %u cores, load average ", std::thread::hardware_concurrency());
  std::fflush(stdout);
  std::system("cut -d' ' -f1-3 /proc/loadavg");
}

}  // namespace benchruns
