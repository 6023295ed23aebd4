// The start's clean-up of work folders that earlier runs left in the system temporary folder.
#include <ctime>
#include <string_view>
#include <vector>

#include "app/modMainStartSteps.h"
#include "core/modManageFiles.h"
#include "core/modManageFilesListing.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/shell/FileSystem.h"

namespace app {
namespace {

constexpr std::string_view kWorkFolderPrefix = "PMTEMP";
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

}  // namespace

int32_t DayBoundariesBetween(std::chrono::system_clock::time_point earlier,
                             std::chrono::system_clock::time_point later) {
  const std::optional<int64_t> first = LocalDay(earlier);
  const std::optional<int64_t> last = LocalDay(later);
  return first && last ? static_cast<int32_t>(*last - *first) : 0;
}

void DeleteOldTempEntries(std::chrono::system_clock::time_point now) {
  const std::string temp = modManageFiles::GetSystemTempFolder();
  std::vector<std::string> marked;
  for (const modManageFiles::listing::Entry& entry : modManageFiles::listing::NormalEntries(temp)) {
    if (!entry.name.starts_with(kWorkFolderPrefix)) continue;
    const platform::EntryStatus status = platform::StatusNoFollow(temp + entry.name);
    // Another user's entry is theirs to keep, whatever its name.
    if (status.exists && status.ownedByUser && IsOld(status, now)) marked.push_back(temp + entry.name);
  }
  // A link goes as a link: its target is never entered.
  for (const std::string& path : marked) modManageFiles::DeleteWithShell(path, false);
}

void CleanUpOldTempFolders() {
  // A running copy's folders may be old and still in use.
  if (platform::AnotherInstanceRunning()) return;
  DeleteOldTempEntries(platform::CurrentClock().WallTime());
}

}  // namespace app
