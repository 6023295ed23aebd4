#include "platform/archivers/SevenZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Process.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/RarCodes.h"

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

// Moves a staged regular file to its place; false when it was not placed (and is gone).
bool Place(const std::string& staged, const std::string& folder, const std::string& relative) {
  struct stat staging {};
  if (!relative.empty() && lstat(staged.c_str(), &staging) == 0 && S_ISREG(staging.st_mode) &&
      MakeParents(folder, relative)) {
    const std::string target = folder + "/" + relative;
    if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    struct stat status {};
    // A regular file there is an earlier file of the same place: the later one wins.
    if (errno == EEXIST && lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        std::rename(staged.c_str(), target.c_str()) == 0)
      return true;
  }
  unlink(staged.c_str());
  return false;
}

constexpr std::string_view kStageMark = ".stage-";
constexpr std::string_view kListEnd = ".list";
// 7zz's list of names and the folder it unpacks into, inside the stage: no other user can make or
// replace a name there first.
constexpr std::string_view kProgramList = "/list";
constexpr std::string_view kProgramOutput = "/files";
constexpr size_t kStageRandomCharacters = 6;  // what mkdtemp puts for "XXXXXX"

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A stage beside the folder, so no stored name can meet a staged one; a name nobody can make
// first. "" when it cannot be made (`failure` says so).
std::string MakeStage(const std::string& folder, std::string& failure) {
  std::string stage = folder + std::string(kStageMark) + std::string(kStageRandomCharacters, 'X');
  if (mkdtemp(stage.data()) != nullptr) return stage;
  failure = "The folder " + stage + " cannot be made.";
  return "";
}

// 7zz's list of names and the folder it unpacks into, made in the stage; false (`failure` says
// which) when either is not there.
bool PrepareProgramStage(const std::string& list, const std::string& output, const std::string& names,
                         std::string& failure) {
  std::ofstream file(list, std::ios::binary);
  if (!(file << names && file.flush())) {
    failure = "The file " + list + " cannot be written.";
    return false;
  }
  if (mkdir(output.c_str(), 0700) == 0) return true;
  failure = "The folder " + output + " cannot be made.";
  return false;
}

Outcome OutcomeOf(int code) {
  switch (code) {
    case rar::kEndOfArchive:
    case unpack::kOverBudget:
      return Outcome::Done;
    case rar::kPasswordNeeded:
      return Outcome::Unreadable;
    case unpack::kNoRoom:
      return Outcome::NoRoom;
    default:
      return Outcome::Damaged;
  }
}

std::vector<std::string> CapArguments(const unpack::FileCaps& files) {
  return {std::to_string(files.maxPages), std::to_string(files.maxOtherFiles),
          unpack::JoinExtensions(files.pageExtensions)};
}

// 7zz with the request's common parts: its limits, the password, events while it runs.
ProcessRequest ProgramRequest(const std::string& program, const std::string& archive, const std::string& password) {
  ProcessRequest request;
  request.program = program;
  request.output = OutputMode::Capture;
  if (!password.empty()) request.input = password + "\n";
  request.limits = LimitsFor(BoundedProgram::SevenZip, InputBytes(archive));
  return request;
}

Outcome ProgramFailure(const ProcessResult& run, const std::string& program, std::string& failure) {
  if (run.status == ProcessStatus::StartFailed) {
    failure = "The program " + program + " could not be started.";
    return Outcome::Failed;
  }
  if (run.output.find("Wrong password") != std::string::npos) return Outcome::WrongPassword;
  return Outcome::Damaged;
}

// Where 7zz writes a stored name under its output folder: its "." levels left out. "" for a name
// that leads out of the folder or that a line of its list file cannot hold.
std::string ProgramPath(const std::string& name) {
  if (name.empty() || name.find_first_of("\n\r") != std::string::npos) return "";
  std::string path;
  std::istringstream levels(name);
  for (std::string level; std::getline(levels, level, '/');) {
    if (level.empty() || level == ".") continue;
    if (level == "..") return "";
    path += (path.empty() ? "" : "/") + level;
  }
  return path;
}

std::string Field(const std::string& line, const char* key) {
  const std::string start = std::string(key) + " = ";
  return line.rfind(start, 0) == 0 ? line.substr(start.size()) : std::string();
}

}  // namespace

std::optional<StageName> StageNameOf(std::string_view name) {
  StageName stage;
  if (name.ends_with(kListEnd)) {
    name.remove_suffix(kListEnd.size());
    stage.list = true;
  }
  if (name.size() <= kStageMark.size() + kStageRandomCharacters) return std::nullopt;
  const std::string_view random = name.substr(name.size() - kStageRandomCharacters);
  name.remove_suffix(kStageRandomCharacters);
  if (!name.ends_with(kStageMark) || !std::all_of(random.begin(), random.end(), IsLetterOrDigit)) return std::nullopt;
  name.remove_suffix(kStageMark.size());
  stage.folder = name;
  return stage;
}

std::vector<Entry> ParseProgramListing(const std::string& output) {
  std::vector<Entry> entries;
  std::istringstream lines(output + "\n\n");
  Entry entry;
  bool named = false, file = true;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (named && file) entries.push_back(entry);
      entry = Entry{};
      named = false;
      file = true;
    } else if (line.rfind("Path = ", 0) == 0) {
      entry.name = Field(line, "Path");
      named = true;
    } else if (line.rfind("Size = ", 0) == 0) {
      entry.size = std::strtoull(Field(line, "Size").c_str(), nullptr, 10);
    } else if (line == "Folder = +" || line.rfind("Attributes = D", 0) == 0) {
      file = false;
    } else if (const std::string mode = Field(line, "Mode"); !mode.empty() && mode[0] != '-') {
      file = false;
    } else if (!Field(line, "Symbolic Link").empty() || !Field(line, "Hard Link").empty()) {
      file = false;
    } else if (const std::string attributes = Field(line, "Attributes"); attributes.size() > 2 &&
                                                                         attributes.find(' ') != std::string::npos &&
                                                                         attributes[attributes.find(' ') + 1] != '-') {
      file = false;  // the Unix mode after the letters: a link or a device
    }
  }
  return entries;
}

std::vector<size_t> RunFiles(const std::vector<Entry>& entries, const Run& run) {
  std::vector<size_t> files;
  uint64_t taken = 0;
  for (size_t number = run.from; number < entries.size(); ++number) {
    if (entries[number].size > run.budgetBytes - taken) break;
    taken += entries[number].size;
    files.push_back(number);
  }
  return files;
}

Outcome ListWithLibrary(const std::string& archive, std::vector<Entry>& entries, std::string& failure,
                        const unpack::FileCaps& files) {
  failure.clear();
  entries.clear();
  rar::CoreListing answer;
  std::vector<std::string> arguments = {"contents", archive, std::to_string(rar::CurrentRunSettings().maxEntryBytes)};
  for (std::string& argument : CapArguments(files)) arguments.push_back(std::move(argument));
  if (!rar::RunHelper(archive, arguments, answer, failure)) return failure.empty() ? Outcome::Stopped : Outcome::Failed;
  for (const rar::CoreEntry& entry : answer.entries) entries.push_back({entry.name, entry.size});
  return answer.code == rar::kEndOfArchive ? Outcome::Done : OutcomeOf(answer.code);
}

Outcome ListWithProgram(const std::string& program, const std::string& archive, const std::string& password,
                        std::vector<Entry>& entries, std::string& failure, const unpack::FileCaps& files) {
  failure.clear();
  entries.clear();
  ProcessRequest request = ProgramRequest(program, archive, password);
  request.arguments = {"l", "-slt", "-ba", "--", archive};
  // Only the files that count are wanted: a listing of countless entries is read in part.
  request.maxCapturedBytes = 32u << 20;
  WaitOptions wait;
  wait.pump = rar::CurrentRunSettings().pump;
  const ProcessResult run = RunProcess(request, wait);
  if (!run.Succeeded()) return ProgramFailure(run, program, failure);
  unpack::FileCounter counter(files, rar::CurrentRunSettings().maxEntryBytes);
  for (Entry& entry : ParseProgramListing(run.output)) {
    if (counter.Full()) break;
    if (counter.Admit(entry.name, entry.size)) entries.push_back(std::move(entry));
  }
  return Outcome::Done;
}

Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place, const Run& run,
                          std::string& failure, const unpack::FileCaps& files, std::vector<std::string>* placed) {
  failure.clear();
  const std::string stage = MakeStage(folder, failure);
  if (stage.empty()) return Outcome::Failed;
  rar::CoreListing answer;
  std::vector<std::string> arguments = {"unpack",
                                        archive,
                                        stage,
                                        std::to_string(run.reserveBytes),
                                        std::to_string(rar::CurrentRunSettings().maxEntryBytes),
                                        std::to_string(run.budgetBytes)};
  for (std::string& argument : CapArguments(files)) arguments.push_back(std::move(argument));
  arguments.push_back(std::to_string(run.from));
  const bool answered =
      rar::RunHelper(archive, arguments, answer, failure, {.folder = stage, .budgetBytes = run.budgetBytes});
  // A helper stopped midway leaves files no answer names: they go with the stage.
  if (!answered) answer = rar::CoreListing{};
  for (size_t i = 0; i < answer.entries.size(); ++i) {
    const std::string relative = place(answer.entries[i].name);
    if (Place(stage + "/" + std::to_string(i), folder, relative) && placed != nullptr) placed->push_back(relative);
  }
  std::error_code error;
  fs::remove_all(stage, error);
  if (!failure.empty()) return Outcome::Failed;
  if (!answered) return Outcome::Stopped;
  return OutcomeOf(answer.code);
}

Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, const PlaceFn& place, const std::vector<Entry>& entries,
                          const Run& run, std::string& failure, std::vector<std::string>* placed) {
  failure.clear();
  // The program cannot be stopped before a file, as the library is: it does not start without
  // the room, and is stopped as soon as the room is gone.
  if (!RoomFor(folder, 0, run.reserveBytes)) return Outcome::NoRoom;
  std::vector<size_t> chosen;
  std::string names;
  for (const size_t number : RunFiles(entries, run)) {
    const std::string path = ProgramPath(entries[number].name);
    if (path.empty() || place(entries[number].name).empty()) continue;
    chosen.push_back(number);
    names += entries[number].name + "\n";
  }
  if (chosen.empty()) return Outcome::Done;
  const std::string stage = MakeStage(folder, failure);
  if (stage.empty()) return Outcome::Failed;
  const std::string list = stage + std::string(kProgramList), output = stage + std::string(kProgramOutput);
  if (!PrepareProgramStage(list, output, names, failure)) {
    std::error_code error;
    fs::remove_all(stage, error);
    return Outcome::Failed;
  }
  ProcessRequest request = ProgramRequest(program, archive, password);
  // The names are taken as they are (-spd), never as patterns that could match other files.
  request.arguments = {"x", "-y", "-bd", "-spd", "-scsUTF-8", "-i@" + list, "-o" + output, "--", archive};
  request.limits.writeBudgetBytes = run.budgetBytes;
  request.outputFolder = stage;
  WaitOptions wait;
  wait.pump = rar::CurrentRunSettings().pump;
  bool noRoom = false;
  wait.cancelRequested = [&] { return noRoom = !RoomFor(folder, 0, run.reserveBytes); };
  const ProcessResult result = RunProcess(request, wait);
  for (const size_t number : chosen) {
    const Entry& entry = entries[number];
    const std::string staged = output + "/" + ProgramPath(entry.name);
    std::error_code error;
    // A file cut short by a stop or by damage is no page.
    if (fs::file_size(staged, error) != entry.size || error) continue;
    const std::string relative = place(entry.name);
    if (Place(staged, folder, relative) && placed != nullptr) placed->push_back(relative);
  }
  std::error_code error;
  fs::remove_all(stage, error);
  if (noRoom) return Outcome::NoRoom;
  if (result.Succeeded()) return Outcome::Done;
  return ProgramFailure(result, program, failure);
}

}  // namespace platform::sevenzip
