#include "platform/archivers/SevenZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Process.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/RarCodes.h"
#include "platform/archivers/UnpackCore.h"

namespace platform::sevenzip {
namespace {

namespace fs = std::filesystem;

// Makes the folders of `relative` under `folder` one level at a time; an existing level must be
// a real folder, never a link.
bool MakeParents(const std::string& folder, const std::string& relative) {
  std::string path = folder;
  size_t start = 0;
  for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
    path += "/" + relative.substr(start, slash - start);
    start = slash + 1;
    if (mkdir(path.c_str(), 0700) == 0) continue;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  }
  return true;
}

void Place(const std::string& staged, const std::string& folder, const std::string& relative) {
  if (!relative.empty() && MakeParents(folder, relative)) {
    const std::string target = folder + "/" + relative;
    if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
    struct stat status {};
    // A regular file there is an earlier entry of the same place: the later one wins.
    if (errno == EEXIST && lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        std::rename(staged.c_str(), target.c_str()) == 0)
      return;
  }
  unlink(staged.c_str());
}

// Walks without following links and removes what is neither a regular file nor a folder.
void KeepFilesAndFolders(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> strays;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error) break;
    if (!fs::is_regular_file(status) && !fs::is_directory(status)) strays.push_back(it->path());
  }
  for (const fs::path& stray : strays) fs::remove(stray, error);
}

// Whether the folder holds more than `count` regular files; the walk stops there.
bool MoreFilesThan(const std::string& folder, size_t count) {
  if (count == SIZE_MAX) return false;
  std::error_code error;
  size_t seen = 0;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (fs::is_regular_file(it->symlink_status(error)) && ++seen > count) return true;
  }
  return false;
}

Outcome OutcomeOf(int code) {
  switch (code) {
    case rar::kEndOfArchive:
      return Outcome::Done;
    case rar::kPasswordNeeded:
      return Outcome::Unreadable;
    case unpack::kNoRoom:
      return Outcome::NoRoom;
    default:
      return Outcome::Damaged;
  }
}

}  // namespace

Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place,
                          uint64_t reserveBytes, std::string& failure, const unpack::FileCaps& files) {
  failure.clear();
  // Beside the folder, so no stored name can meet a staged one; a name nobody can make first.
  std::string stage = folder + ".stage-XXXXXX";
  if (mkdtemp(stage.data()) == nullptr) {
    failure = "The folder " + stage + " cannot be made.";
    return Outcome::Failed;
  }
  std::error_code error;
  rar::CoreListing answer;
  const uint64_t maxEntry = rar::CurrentRunSettings().maxEntryBytes;
  const uint64_t budget = ArchiveBudgetBytes(InputBytes(archive), maxEntry);
  const std::vector<std::string> arguments = {"unpack",
                                              archive,
                                              stage,
                                              std::to_string(reserveBytes),
                                              std::to_string(maxEntry),
                                              std::to_string(budget),
                                              std::to_string(files.maxPages),
                                              std::to_string(files.maxOtherFiles),
                                              unpack::JoinExtensions(files.pageExtensions)};
  const bool answered = rar::RunHelper(archive, arguments, answer, failure, {.folder = stage, .budgetBytes = budget});
  // A helper stopped midway leaves files no answer names: they go with the stage.
  if (!answered) answer = rar::CoreListing{};
  for (size_t i = 0; i < answer.entries.size(); ++i) {
    Place(stage + "/" + std::to_string(i), folder, place(answer.entries[i].name));
  }
  fs::remove_all(stage, error);
  if (!failure.empty()) return Outcome::Failed;
  if (!answered) return Outcome::Stopped;
  return OutcomeOf(answer.code);
}

Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, uint64_t reserveBytes, std::string& failure,
                          const unpack::FileCaps& files) {
  failure.clear();
  // The program cannot be stopped before an entry, as the library is: it does not start without
  // the room, and is stopped as soon as the room is gone.
  if (!RoomFor(folder, 0, reserveBytes)) return Outcome::NoRoom;
  ProcessRequest request;
  request.program = program;
  request.arguments = {"x", "-y", "-bd", "-o" + folder, "--", archive};
  request.output = OutputMode::Capture;
  if (!password.empty()) request.input = password + "\n";
  request.limits = LimitsFor(BoundedProgram::SevenZip, InputBytes(archive));
  request.outputFolder = folder;
  WaitOptions wait;
  wait.pump = rar::CurrentRunSettings().pump;
  bool noRoom = false, enough = false;
  const size_t maxFiles =
      files.maxPages > SIZE_MAX - files.maxOtherFiles ? SIZE_MAX : files.maxPages + files.maxOtherFiles;
  int polls = 0;
  wait.cancelRequested = [&] {
    if (!RoomFor(folder, 0, reserveBytes)) return noRoom = true;
    // A walk of the folder costs: every tenth poll.
    return ++polls % 10 == 0 && (enough = MoreFilesThan(folder, maxFiles));
  };
  const ProcessResult run = RunProcess(request, wait);
  KeepFilesAndFolders(folder);
  if (run.status == ProcessStatus::StartFailed) {
    failure = "The program " + program + " could not be started.";
    return Outcome::Failed;
  }
  if (noRoom) return Outcome::NoRoom;
  if (enough) return Outcome::Done;
  // Past its time or its budget the archive is taken for damaged.
  if (run.Succeeded()) return Outcome::Done;
  return run.output.find("Wrong password") != std::string::npos ? Outcome::WrongPassword : Outcome::Damaged;
}

}  // namespace platform::sevenzip
