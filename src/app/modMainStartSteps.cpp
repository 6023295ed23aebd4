// The start's plain steps: the clock's step, the outside programs and the path to open.
#include "app/modMainStartSteps.h"

#include <array>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/programs/Programs.h"

namespace app {
namespace {

// Reads of an unchanged clock before the step sleeps between reads: a clock that never moves
// by itself (a test's) must not hold the start for ever.
constexpr int kSpinsBeforeSleeping = 1 << 20;

struct OutsideProgram {
  int slot;
  std::vector<const char*> inProgramFolder;
  std::vector<const char*> onPath;
};

// Keeps a slot that names an existing path; else the first candidate found.
void FindProgram(ConfigStore& store, const OutsideProgram& program, const std::string& programFolder,
                 const std::function<std::string(const std::string&)>& findInPath) {
  std::string& slot = store.Slot(program.slot);
  if (modManageFiles::PathExists(slot)) return;
  for (const char* name : program.inProgramFolder) {
    const std::string candidate = modManageFiles::AddBackslash(programFolder) + name;
    if (!programFolder.empty() && platform::IsExecutableFile(candidate)) {
      slot = candidate;
      return;
    }
  }
  for (const char* name : program.onPath) {
    const std::string found = findInPath(name);
    if (!found.empty()) {
      slot = found;
      return;
    }
  }
}

}  // namespace

int32_t MeasureTimerStep(platform::Clock& clock) {
  if (clock.Milliseconds() == 0) return kUnmeasuredTimerStep;
  for (;;) {
    const int64_t t0 = clock.Milliseconds();
    int64_t t1 = t0;
    for (int spins = 0; t1 == t0; ++spins) {
      if (spins >= kSpinsBeforeSleeping) clock.Sleep(1);
      t1 = clock.Milliseconds();
    }
    // A clock that went back yields no value; the measurement starts again.
    if (t1 > t0) return static_cast<int32_t>(t1 - t0);
  }
}

void FindOutsidePrograms(ConfigStore& store, const std::string& programFolder,
                         const std::function<std::string(const std::string&)>& findInPath) {
  // Debian's 7zip package gives 7zz; older systems the p7zip names.
  const std::array<OutsideProgram, 2> programs = {
      OutsideProgram{cfg::kRarSlot, {"rar"}, {"rar"}},
      OutsideProgram{cfg::kSevenZipSlot, {"7zz", "7z"}, {"7zz", "7z", "7za"}},
  };
  for (const OutsideProgram& program : programs) FindProgram(store, program, programFolder, findInPath);
}

StartDocument ChooseStartDocument(const std::string& commandPath, const ConfigStore& store,
                                  const DocumentServices& services) {
  StartDocument document{commandPath, 1};
  if (!document.path.empty() && !services.exists(document.path)) document.path = services.repair(document.path);
  const bool reopenLast = cfg::Flag(store, cfg::kResumeLastSlot);
  const std::string& last = store.Slot(cfg::kLastDocumentSlot);
  if (!document.path.empty() && (!reopenLast || last != document.path)) {
    document.page = services.savedPage(document.path);
  } else if (reopenLast && services.exists(last)) {
    document.path = last;
    document.page = modMainStart::Integer16Of(store.Slot(cfg::kLastPageSlot)).value_or(1);
  }
  return document;
}

}  // namespace app
