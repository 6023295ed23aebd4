// hostile-archives [CASE]: what hostile archives cost the program, one run of each case (or of
// CASE alone), each on a fixture made here:
//  - cbr-40g: a 20 MB cbr whose page01.jpg declares 40 GB and holds a packed stream that unpacks
//    to terabytes, extracted through ExtractRarFile;
//  - 7zz-writes: a stand-in 7zz that writes 64 MiB files up to 1 GiB and then never ends,
//    behind UnpackWithProgram;
//  - 7zz-sleeps: a stand-in 7zz that writes nothing and never ends.
// Each row: wall time, the peak resident memory of this process and of its largest child, the
// most the work folder held while it ran and what it holds after. A run still going after
// kWatchdogSeconds is ended here (its stand-in killed) and marked so.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchRuns.h"
#include "RarFixture.h"
#include "containers/modUnRAR.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/toolkit/Forms.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWatchdogSeconds = 120;
constexpr uint64_t kMiB = 1 << 20;

// What the folder takes on disk: its files' allocated blocks (a claim on the budget is a sparse
// file that takes none).
uint64_t FolderBytes(const std::string& folder) {
  uint64_t bytes = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    struct stat status {};
    if (lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
      bytes += static_cast<uint64_t>(status.st_blocks) * 512;
  }
  return bytes;
}

long PeakKiB(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// Runs `work` while watching `folder`; a stand-in whose id is in `pidFile` is killed past the
// watchdog's time.
void Measure(const char* name, const std::string& folder, const std::string& pidFile,
             const std::function<std::string()>& work) {
  std::atomic<bool> done{false};
  std::atomic<uint64_t> peak{0};
  std::atomic<bool> killed{false};
  const auto start = std::chrono::steady_clock::now();
  std::thread watcher([&] {
    while (!done) {
      peak = std::max<uint64_t>(peak, FolderBytes(folder));
      if (!pidFile.empty() && std::chrono::steady_clock::now() - start > std::chrono::seconds(kWatchdogSeconds)) {
        int pid = 0;
        std::ifstream file(pidFile);
        if (file >> pid && pid > 0 && !killed) {
          killed = true;
          kill(pid, SIGKILL);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  const std::string outcome = work();
  done = true;
  watcher.join();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("| %s | %s%s | %.1f s | %ld MB | %ld MB | %.0f MB | %.0f MB |\n", name, outcome.c_str(),
              killed ? " (still running: killed by the bench)" : "", took.count(), PeakKiB(RUSAGE_SELF) / 1024,
              PeakKiB(RUSAGE_CHILDREN) / 1024, static_cast<double>(peak) / kMiB,
              static_cast<double>(FolderBytes(folder)) / kMiB);
  std::fflush(stdout);
}

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

const char* OutcomeText(platform::sevenzip::Outcome outcome) {
  using platform::sevenzip::Outcome;
  switch (outcome) {
    case Outcome::Done:
      return "done";
    case Outcome::Damaged:
      return "damaged";
    case Outcome::Unreadable:
      return "unreadable";
    case Outcome::Stopped:
      return "stopped";
    case Outcome::NoRoom:
      return "no room";
    case Outcome::WrongPassword:
      return "wrong password";
    case Outcome::Failed:
      return "failed";
  }
  return "?";
}

// A stand-in 7zz that notes its id, runs `body` in the folder of its -o option, then never ends.
// It is asked for one page of 64 MiB in a run within the budget of its 1 MB archive; the folder
// watched holds the target folder and the stage beside it.
void SevenZipCase(const char* name, const std::string& work, const std::string& body) {
  const std::string folder = work + name + "/";
  const std::string target = folder + "pages";
  fs::create_directories(target);
  const std::string script = work + name + ".sh";
  const std::string pidFile = work + name + ".pid";
  WriteScript(script, "echo $$ > '" + pidFile + "'\nfor a; do case $a in -o*) cd \"${a#-o}\";; esac; done\n" + body +
                          "exec sleep 100000\n");
  const std::string archive = work + name + ".cb7";
  std::ofstream(archive) << std::string(1 << 20, 'x');
  const std::vector<platform::sevenzip::Entry> entries = {{"page.jpg", 64 * kMiB}};
  const platform::sevenzip::Run run{0, platform::ArchiveBudgetBytes(1 << 20), platform::kFreeSpaceFloor};
  Measure(name, folder, pidFile, [&] {
    std::string failure;
    return std::string(OutcomeText(platform::sevenzip::UnpackWithProgram(
        script, archive, target, "", [](size_t, const std::string& stored) { return stored; }, entries, run, failure)));
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  char* none[] = {argv[0], nullptr};
  const auto [runs, work] = benchruns::StartRuns(1, none);
  benchruns::PrintMachine();
  std::printf(
      "\n| case | outcome | wall | peak memory, ours | largest child | most on disk | left on disk |\n"
      "|---|---|---|---|---|---|---|\n");
  if (only.empty() || only == "cbr-40g") {
    // One bit per 4097 bytes: 20 MB of stream unpack to about 650 GB.
    const std::string archive = work + "bomb.cbr";
    const uint64_t repeats = 20 * kMiB * 8;
    std::ofstream(archive, std::ios::binary)
        << rartest::Rar5WithEntry("page01.jpg", rartest::Rar5BombStream(repeats), 40ull << 30, 0, 3);
    const std::string folder = work + "cbr/";
    fs::create_directories(folder);
    Measure("cbr-40g", folder, "", [&] {
      // A failure it told is true too: the page file says what came out.
      modUnRAR::ExtractRarFile(archive, "page01.jpg", folder, "page.jpg", false);
      return std::string(fs::exists(folder + "page.jpg") ? "a page written" : "no page");
    });
  }
  if (only.empty() || only == "7zz-writes") {
    SevenZipCase("7zz-writes", work, "i=0\nwhile [ $i -lt 16 ]; do head -c 64M /dev/zero > f$i; i=$((i+1)); done\n");
  }
  if (only.empty() || only == "7zz-sleeps") SevenZipCase("7zz-sleeps", work, "");
  tk::DestroyAllForms();
  fs::remove_all(work);
  return 0;
}
