// The start's clean-up of work folders that earlier runs left in the system temporary folder. It
// runs on a thread of its own, so a temporary folder crowded with other users' entries delays no
// window; the UI thread only gathers what the sweep needs.
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "app/modMainStartSteps.h"
#include "core/CreationRecord.h"
#include "core/modManageFiles.h"
#include "platform/EndRequest.h"
#include "platform/Folders.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/shell/FileSystem.h"

namespace app {
namespace {

constexpr int32_t kDaysKept = 2;

// The local calendar day of a moment, counted from an arbitrary fixed day.
std::optional<int64_t> LocalDay(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return std::chrono::sys_days(date).time_since_epoch().count();
}

bool IsOld(const platform::EntryStatus& status, std::chrono::system_clock::time_point now) {
  return !status.modified || DayBoundariesBetween(*status.modified, now) > kDaysKept;
}

// The process id of the run that made the entry: a folder or file of a name and kind the program
// makes (the process id read strictly from the name). None for any other entry, however its name
// begins ("PMTEMPLATES", "PMTEMP-mine.txt"): that is the user's. A link is never a run's own.
std::optional<long> MakingRun(std::string_view name, const platform::EntryStatus& status) {
  if (status.isLink) return std::nullopt;
  return status.isFolder ? modManageFiles::WorkFolderProcessId(name) : modManageFiles::WorkFileProcessId(name);
}

bool IsToGo(const TempSweep& sweep, std::string_view name, const platform::EntryStatus& status) {
  // Another user's entry is theirs to keep, whatever its name.
  if (!status.exists || !status.ownedByUser) return false;
  const std::optional<long> run = MakingRun(name, status);
  if (!run) return false;
  // A live process with the run's id may be another program that got the id again: its entry is
  // kept all the same, and ages like any other.
  return (sweep.endedRuns && !platform::ProcessExists(*run)) || (sweep.oldEntries && IsOld(status, sweep.now));
}

// The entries to delete; none once the sweep is asked to stop.
std::vector<std::string> EntriesToGo(const TempSweep& sweep, const std::stop_token& stop) {
  std::vector<std::string> marked;
  platform::ScanEntries(sweep.folder, modManageFiles::kWorkFolderMark,
                        [&](std::string_view name, const platform::EntryStatus& status) {
                          if (IsToGo(sweep, name, status)) marked.push_back(sweep.folder + std::string(name));
                          return !stop.stop_requested();
                        });
  if (stop.stop_requested()) marked.clear();
  return marked;
}

std::unique_ptr<platform::BackgroundLane>& Lane() {
  static std::unique_ptr<platform::BackgroundLane> lane;
  return lane;
}

}  // namespace

int32_t DayBoundariesBetween(std::chrono::system_clock::time_point earlier,
                             std::chrono::system_clock::time_point later) {
  const std::optional<int64_t> first = LocalDay(earlier);
  const std::optional<int64_t> last = LocalDay(later);
  return first && last ? static_cast<int32_t>(*last - *first) : 0;
}

void SweepTempFolder(const TempSweep& sweep, const std::stop_token& stop) {
  for (const std::string& path : EntriesToGo(sweep, stop)) {
    // What a creation of that run left beside the name the user chose goes while its record names it.
    core::RemoveRecordedCreations(path, stop);
    // A link goes as a link: its target is never entered.
    platform::RemoveTree(path, stop);
  }
}

TempSweep CurrentTempSweep() {
  TempSweep sweep;
  sweep.folder = modManageFiles::GetSystemTempFolder();
  sweep.now = platform::CurrentClock().WallTime();
  sweep.endedRuns = platform::OnLocalFileSystem(sweep.folder);
  // A running copy's folders may be old and still in use; their process id keeps them from the
  // other rule.
  sweep.oldEntries = !platform::AnotherInstanceRunning();
  return sweep;
}

platform::BackgroundLane& TempCleanupLane() {
  if (!Lane()) Lane() = std::make_unique<platform::BackgroundLane>(1);
  return *Lane();
}

void StartTempCleanup() {
  const TempSweep sweep = CurrentTempSweep();
  // A run asked to end at once leaves the sweep to a later start.
  if (sweep.folder.empty() || platform::EndRequested()) return;
  TempCleanupLane().Post([sweep](std::stop_token stop) {
    SweepTempFolder(sweep, stop);
    return platform::Completion();
  });
}

void WaitForTempCleanup() {
  if (Lane()) Lane()->WaitIdle();
}

void StopTempCleanup() {
  // The sweep leaves off at its next entry; what is left goes at a later start.
  Lane().reset();
}

}  // namespace app
