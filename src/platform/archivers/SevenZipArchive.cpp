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
#include <unordered_set>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/RarCodes.h"
#include "platform/programs/DiskBudget.h"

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

// Gives a staged regular file a second name at its place, so the stage still holds what the program
// wrote (a file system without links: moves it); false when it was not placed, as when something is
// there already, which stays.
bool Place(const std::string& staged, const std::string& folder, const std::string& relative) {
  struct stat staging {};
  if (relative.empty() || lstat(staged.c_str(), &staging) != 0 || !S_ISREG(staging.st_mode) ||
      !MakeParents(folder, relative))
    return false;
  const std::string target = folder + "/" + relative;
  if (link(staged.c_str(), target.c_str()) == 0) return true;
  if (errno != EPERM && errno != EOPNOTSUPP) return false;
  // No links: moved, unless something is there.
  if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  struct stat status {};
  return errno == EINVAL && lstat(target.c_str(), &status) != 0 && errno == ENOENT &&
         std::rename(staged.c_str(), target.c_str()) == 0;
}

constexpr std::string_view kStageMark = ".stage-";
constexpr std::string_view kListEnd = ".list";
// 7zz's list of names and the folder it unpacks into, inside the stage: no other user can make or
// replace a name there first.
constexpr std::string_view kProgramList = "/list";
constexpr std::string_view kProgramExcluded = "/excluded";
constexpr std::string_view kProgramOutput = "/files";
// A stage beside the folder, so no stored name can meet a staged one; a name nobody can make
// first. "" when it cannot be made (`failure` says so).
std::string MakeStage(const std::string& folder, std::string& failure) {
  std::string stage = folder + std::string(kStageMark) + std::string(kUniqueTemplate);
  if (mkdtemp(stage.data()) != nullptr) return stage;
  failure = "The folder " + stage + " cannot be made.";
  return "";
}

bool WriteList(const std::string& list, const std::string& names, std::string& failure) {
  std::ofstream file(list, std::ios::binary);
  if (file << names && file.flush()) return true;
  failure = "The file " + list + " cannot be written.";
  return false;
}

// 7zz's lists of names to take and to leave, and the folder it unpacks into, made in the stage;
// false (`failure` says which) when one is not there.
bool PrepareProgramStage(const std::string& stage, const std::string& names, const std::string& excluded,
                         std::string& failure) {
  if (!WriteList(stage + std::string(kProgramList), names, failure) ||
      !WriteList(stage + std::string(kProgramExcluded), excluded, failure))
    return false;
  const std::string output = stage + std::string(kProgramOutput);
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
  request.limits = ArchiveReaderLimits(BoundedProgram::SevenZip, rar::CurrentRunSettings().work, archive);
  return request;
}

std::string StartFailure(const std::string& program) {
  return "The program " + program + " could not be started.";
}

Outcome ProgramFailure(const ProcessResult& run, const std::string& program, std::string& failure) {
  if (run.status == ProcessStatus::StartFailed) {
    failure = StartFailure(program);
    return Outcome::Failed;
  }
  if (run.output.find("Wrong password") != std::string::npos) return Outcome::WrongPassword;
  return run.PastLimits() ? Outcome::Stopped : Outcome::Damaged;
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
  if (!EndsAsTemporaryName(name, kStageMark)) return std::nullopt;
  name.remove_suffix(kStageMark.size() + kUniqueTemplate.size());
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
  std::unordered_set<std::string> paths, folders;
  for (size_t number = run.from; number < entries.size(); ++number) {
    if (DiskBytesFor(entries[number].size) > run.budgetBytes - taken ||
        entries[number].size > rar::CurrentRunSettings().maxEntryBytes)
      break;
    const std::string path = ProgramPath(entries[number].name);
    const std::vector<std::string> levels = FolderLevels(path);
    if (folders.contains(path) ||
        std::any_of(levels.begin(), levels.end(), [&](const std::string& level) { return paths.contains(level); }))
      break;
    paths.insert(path);
    folders.insert(levels.begin(), levels.end());
    taken += DiskBytesFor(entries[number].size);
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
  if (!run.Succeeded()) {
    failure = rar::StoppedText(archive, "the list of pages", LimitMetText(run.status, request.limits));
    return failure.empty() ? ProgramFailure(run, program, failure) : Outcome::Failed;
  }
  unpack::FileCounter counter(files, rar::CurrentRunSettings().maxEntryBytes);
  for (Entry& entry : ParseProgramListing(run.output)) {
    if (counter.Full()) break;
    if (counter.Admit(entry.name, entry.size)) entries.push_back(std::move(entry));
  }
  return Outcome::Done;
}

// Nothing more is placed: the caller is gone.
UnpackRun::~UnpackRun() {
  child_.Kill();
  RemoveStage();
}

void UnpackRun::RemoveStage() {
  std::error_code error;
  if (!stage_.empty()) fs::remove_all(stage_, error);
  stage_.clear();
}

void UnpackRun::EndNow(Outcome outcome, const std::string& failure) {
  outcome_ = outcome;
  failure_ = failure;
  End();
}

void UnpackRun::EndUnstarted(const std::string& failure) {
  if (child_.Status() == ProcessStatus::Cancelled)
    EndNow(Outcome::Stopped);
  else
    EndNow(Outcome::Failed, failure);
}

bool UnpackRun::Poll() {
  if (!running_) return false;
  const bool alive = child_.IsRunning();
  PlaceWritten(!alive);
  if (alive && RoomGone()) child_.Kill();
  if (!alive || noRoom_) End();
  return running_;
}

bool UnpackRun::RoomGone() {
  if (!library_ && !RoomFor(folder_, 0, reserveBytes_)) noRoom_ = true;
  return noRoom_;
}

void UnpackRun::WaitUntil(const std::function<bool()>& enough) {
  if (!Poll() || enough()) return;
  WaitOptions wait;
  wait.pump = rar::CurrentRunSettings().pump;
  wait.cancelRequested = [this] { return RoomGone(); };  // the program's end stops any wait itself
  wait.until = [&] {
    PlaceWritten(false);
    return enough();
  };
  child_.Wait(wait);
  Poll();
}

void UnpackRun::Stop() {
  if (!running_) return;
  PlaceWritten(false);
  child_.Kill();
  stopped_ = true;
  End();
}

bool UnpackRun::Reached(size_t number) const {
  if (!running_) return true;
  if (library_) return number < from_ + told_;
  return landed_ == files_.size() || number < files_[landed_].first;
}

std::string UnpackRun::LimitMet() const {
  return LimitMetText(child_.Status(), child_.Limits());
}

void UnpackRun::PlaceWritten(bool ended) {
  if (!running_) return;
  if (library_)
    PlaceTold();
  else
    PlaceWhole(ended);
}

// Each file the helper told is whole: its answer names the files in the order written.
void UnpackRun::PlaceTold() {
  std::string_view answer(child_.Output());
  answer.remove_prefix(std::min(readTo_, answer.size()));
  for (rar::CoreEntry file; rar::ParseEntry(answer, file); ++told_)
    PlaceFile(stage_ + "/" + std::to_string(told_), from_ + told_, file.name);
  readTo_ = child_.Output().size() - answer.size();
}

// A file of 7zz is whole once it has its listed size: 7zz writes it in order and never sets its
// length first. Waiting for the next file would keep a page back as long as 7zz reads what lies
// between (a hole of terabytes). A file cut short by a stop or by damage is no page.
void UnpackRun::PlaceWhole(bool ended) {
  for (; landed_ < files_.size(); ++landed_) {
    const Entry& file = files_[landed_].second;
    const std::string staged = output_ + "/" + ProgramPath(file.name);
    std::error_code error;
    const bool whole = fs::file_size(staged, error) == file.size && !error;
    if (!whole && !ended) return;
    if (whole) PlaceFile(staged, files_[landed_].first, file.name);
  }
}

void UnpackRun::PlaceFile(const std::string& staged, size_t number, const std::string& name) {
  const std::string relative = place_(number, name);
  if (!Place(staged, folder_, relative)) return;
  placed_.push_back(relative);
  placedBytes_ += BytesOnDisk(folder_ + "/" + relative);
}

void UnpackRun::End() {
  const bool ran = running_;
  const ProcessResult run = child_.Wait();
  PlaceWritten(true);
  running_ = false;
  RemoveStage();
  if (!ran || stopped_) return;
  rar::CoreListing answer;
  if (noRoom_)
    outcome_ = Outcome::NoRoom;
  else if (library_)
    outcome_ = run.Succeeded() && rar::Parse(run.output, answer) ? OutcomeOf(answer.code) : Outcome::Stopped;
  else
    outcome_ = run.Succeeded() ? Outcome::Done : ProgramFailure(run, program_, failure_);
}

std::unique_ptr<UnpackRun> StartWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place,
                                            const Run& run, const unpack::FileCaps& files) {
  std::unique_ptr<UnpackRun> unpack(new UnpackRun(folder, place));
  unpack->library_ = true;
  unpack->from_ = run.from;
  std::string failure;
  unpack->stage_ = MakeStage(folder, failure);
  if (unpack->stage_.empty()) {
    unpack->EndNow(Outcome::Failed, failure);
    return unpack;
  }
  std::vector<std::string> arguments = {"unpack",
                                        archive,
                                        unpack->stage_,
                                        std::to_string(run.reserveBytes),
                                        std::to_string(rar::CurrentRunSettings().maxEntryBytes),
                                        std::to_string(run.budgetBytes)};
  for (std::string& argument : CapArguments(files)) arguments.push_back(std::move(argument));
  arguments.push_back(std::to_string(run.from));
  ProcessRequest request;
  if (!rar::HelperRequest(archive, arguments, {.folder = unpack->stage_, .budgetBytes = run.budgetBytes}, request,
                          failure)) {
    unpack->EndNow(Outcome::Failed, failure);
  } else if (!unpack->child_.Start(request)) {
    unpack->EndUnstarted(rar::HelperStartFailure(request.program));
  } else {
    unpack->running_ = true;
  }
  return unpack;
}

std::unique_ptr<UnpackRun> StartWithProgram(const std::string& program, const std::string& archive,
                                            const std::string& folder, const std::string& password,
                                            const PlaceFn& place, const std::vector<Entry>& entries, const Run& run) {
  std::unique_ptr<UnpackRun> unpack(new UnpackRun(folder, place));
  unpack->program_ = program;
  unpack->reserveBytes_ = run.reserveBytes;
  // The program cannot be stopped before a file, as the library is: it does not start without
  // the room, and is stopped as soon as the room is gone.
  if (!RoomFor(folder, 0, run.reserveBytes)) {
    unpack->EndNow(Outcome::NoRoom);
    return unpack;
  }
  // A folder named like a file of the run goes (a trailing "/" takes folders only): the file could
  // not be written beside it, and the run holds none of its files (RunFiles).
  std::string names, excluded;
  for (const size_t number : RunFiles(entries, run)) {
    const std::string path = ProgramPath(entries[number].name);
    if (path.empty() || place(number, entries[number].name).empty()) continue;
    unpack->files_.emplace_back(number, entries[number]);
    names += entries[number].name + "\n";
    excluded += entries[number].name + "/\n";
  }
  std::string failure;
  if (unpack->files_.empty()) {
    unpack->EndNow(Outcome::Done);
    return unpack;
  }
  unpack->stage_ = MakeStage(folder, failure);
  unpack->output_ = unpack->stage_ + std::string(kProgramOutput);
  if (unpack->stage_.empty() || !PrepareProgramStage(unpack->stage_, names, excluded, failure)) {
    unpack->EndNow(Outcome::Failed, failure);
    return unpack;
  }
  ProcessRequest request = ProgramRequest(program, archive, password);
  // The names are taken as they are (-spd), never as patterns that could match other files.
  // Of files stored under one name, only the first is written (-aos): a later one would replace the
  // staged file of the first, a page maybe placed already.
  request.arguments = {"x",
                       "-y",
                       "-bd",
                       "-spd",
                       "-scsUTF-8",
                       "-i@" + unpack->stage_ + std::string(kProgramList),
                       "-o" + unpack->output_,
                       "-x@" + unpack->stage_ + std::string(kProgramExcluded),
                       "-aos",
                       "--",
                       archive};
  request.limits.writeBudgetBytes = run.budgetBytes;
  request.outputFolder = unpack->stage_;
  if (!unpack->child_.Start(request))
    unpack->EndUnstarted(StartFailure(program));
  else
    unpack->running_ = true;
  return unpack;
}

namespace {

// A run waited for to its end.
Outcome Finished(UnpackRun& unpack, std::string& failure, std::vector<std::string>* placed) {
  unpack.WaitUntil([] { return false; });
  failure = unpack.Failure();
  if (placed != nullptr) *placed = unpack.Placed();
  return unpack.Result();
}

}  // namespace

Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place, const Run& run,
                          std::string& failure, const unpack::FileCaps& files, std::vector<std::string>* placed) {
  return Finished(*StartWithLibrary(archive, folder, place, run, files), failure, placed);
}

Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, const PlaceFn& place, const std::vector<Entry>& entries,
                          const Run& run, std::string& failure, std::vector<std::string>* placed) {
  return Finished(*StartWithProgram(program, archive, folder, password, place, entries, run), failure, placed);
}

}  // namespace platform::sevenzip
