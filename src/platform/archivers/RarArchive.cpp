#include "platform/archivers/RarArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/EndRequest.h"
#include "platform/FileStreams.h"
#include "platform/Process.h"
#include "platform/archivers/RarHeaders.h"
#include "platform/archivers/RarTools.h"
#include "platform/shell/FileSystem.h"

namespace platform::rar {
namespace {

namespace fs = std::filesystem;

// The version is one line the helper writes before it reads anything.
constexpr int64_t kVersionTimeoutMs = 10000;

// The helper beside the running program; tools of the build that live elsewhere take the one
// the build made.
std::string HelperProgram() {
  const std::string& chosen = CurrentRunSettings().helper;
  if (!chosen.empty()) return chosen;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path beside = self.parent_path() / "pelmorad-rar-helper";
  if (!error && access(beside.c_str(), X_OK) == 0) return beside.string();
  return PELMORAD_RAR_HELPER_BUILT;
}

std::string FileStart(InputFile& file) {
  std::string start(64, '\0');
  const int64_t got = file.ReadAt(0, reinterpret_cast<uint8_t*>(start.data()), start.size());
  start.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return start;
}

// The helper's run with `arguments`, its output captured.
ProcessRequest CapturedRun(const std::string& helper, const std::vector<std::string>& arguments) {
  ProcessRequest request;
  request.program = helper;
#ifndef PELMORAD_SANITIZE
  // The helper limits itself before it reads anything. (AddressSanitizer reserves terabytes of
  // address space for its shadow: no limit fits it.)
  request.arguments.push_back(std::string(kAddressSpaceOption) +
                              std::to_string(CurrentRunSettings().addressSpaceBytes));
#endif
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  request.output = OutputMode::Capture;
  return request;
}

// What a run of the helper reads, for the words of its stop.
std::string WhatItReads(const std::vector<std::string>& arguments) {
  if (arguments.size() > 4 && arguments[0] == "extract") return "page " + arguments[4];
  if (arguments.size() > 0 && arguments[0] == "unpack") return "its pages";
  return "the list of pages";
}

}  // namespace

bool HelperRequest(const std::string& path, const std::vector<std::string>& arguments, const HelperWrites& writes,
                   ProcessRequest& request, std::string& failure) {
  const RunSettings& settings = CurrentRunSettings();
  const std::string helper = HelperProgram();
  if (access(helper.c_str(), X_OK) != 0) {
    failure = "The archive reader " + helper + " is missing.";
    return false;
  }
  request = CapturedRun(helper, arguments);
  LimitWork(request.limits, settings.work, path);
  // The helper keeps to its caps itself; the file limit and the budget hold even if it did not.
  request.limits.fileBytes =
      writes.fileBytes > 0 ? std::min(writes.fileBytes, settings.maxEntryBytes) : settings.maxEntryBytes;
  request.limits.writeBudgetBytes = writes.budgetBytes;
  request.outputFolder = writes.folder;
  return true;
}

std::string HelperStartFailure(const std::string& helper) {
  return "The archive reader " + helper + " could not be started.";
}

std::string StoppedText(const std::string& archive, const std::string& what, const std::string& limitMet) {
  if (limitMet.empty()) return "";
  return fs::path(archive).filename().string() + ": the archive reader was stopped while it read " + what + ": " +
         limitMet + ".";
}

namespace {

// RunHelper's run, ended: none when the helper is missing or could not be started (`failure` set).
std::optional<ProcessResult> EndedHelperRun(const std::string& path, const std::vector<std::string>& arguments,
                                            std::string& failure, const HelperWrites& writes) {
  ProcessRequest request;
  if (!HelperRequest(path, arguments, writes, request, failure)) return std::nullopt;
  WaitOptions wait;
  wait.pump = CurrentRunSettings().pump;
  ProcessResult run = RunProcess(request, wait);
  if (run.status == ProcessStatus::StartFailed) {
    failure = HelperStartFailure(request.program);
    return std::nullopt;
  }
  failure = StoppedText(path, WhatItReads(arguments), LimitMetText(run.status, request.limits));
  return run;
}

bool Answered(const std::optional<ProcessResult>& run, CoreListing& answer) {
  return run && run->Succeeded() && Parse(run->output, answer);
}

}  // namespace

bool RunHelper(const std::string& path, std::vector<std::string> arguments, CoreListing& answer, std::string& failure,
               const HelperWrites& writes) {
  return Answered(EndedHelperRun(path, arguments, failure, writes), answer);
}

std::string LibraryVersion() {
  const std::string helper = HelperProgram();
  if (access(helper.c_str(), X_OK) != 0) return "";
  WaitOptions wait;
  wait.timeoutMs = kVersionTimeoutMs;
  wait.pump = CurrentRunSettings().pump;
  const ProcessResult run = RunProcess(CapturedRun(helper, {"version"}), wait);
  if (!run.Succeeded()) return "";
  const std::string line = run.output.substr(0, run.output.find('\n'));
  return line.find_first_not_of(" \t\r") == std::string::npos ? "" : line;
}

RunSettings& CurrentRunSettings() {
  static RunSettings settings;
  return settings;
}

int RarArchive::Open(const std::string& path, OpenMode mode) {
  Close();
  InputFile file;
  if (!file.Open(path)) return kOpenError;
  const std::string start = FileStart(file);
  const RarVersion version = SniffRarVersion(start);
  if (version == RarVersion::None) return kUnknownFormat;
  headersEncrypted_ = version == RarVersion::Rar4 ? Rar4HeadersEncrypted(start) : Rar5HeadersEncrypted(start);
  path_ = path;
  open_ = true;
  mode_ = mode;
  return kOk;
}

void RarArchive::SetPassword(const std::string& password) {
  password_ = password;
  passwordSet_ = true;
}

void RarArchive::Close() {
  open_ = loaded_ = headersEncrypted_ = passwordSet_ = false;
  mode_ = OpenMode::List;
  password_.assign(password_.size(), '\0');
  password_.clear();
  path_.clear();
  listing_ = CoreListing{};
  toolIndexes_.clear();
  next_ = 0;
  current_ = SIZE_MAX;
}

// An extraction finds its entry by our own walk of the headers, so the helper runs once, to
// unpack; it checks the entry's name itself. Anything the walk cannot read as the library would
// (damage, RAR 4's Unicode names) takes the helper's listing.
bool RarArchive::LoadFromWalk() {
  const RarWalk walk = WalkRar(path_);
  if (!walk.complete) return false;
  CoreListing listing;
  for (const RarFileHeader& file : walk.files) {
    if (!file.plainName) return false;
    listing.entries.push_back(CoreEntry{DecodeStoredName(file.name), file.encrypted, file.directory, file.size});
  }
  listing.code = kEndOfArchive;
  listing_ = std::move(listing);
  return true;
}

int RarArchive::LoadFromHelper() {
  if (RunHelper(path_, {"list", path_}, listing_, failure_)) return kOk;
  listing_ = CoreListing{};
  // A helper that crashed, ran out of memory or time met a damaged archive.
  listing_.code = GivenUp() ? kStopped : failure_.empty() ? kBadData : kFailure;
  return kOk;
}

int RarArchive::LoadFromTools() {
  std::vector<ToolEntry> entries;
  const int code = ListWithTools(path_, password_, entries, failure_);
  listing_ = CoreListing{};
  listing_.code = code == kOk ? kEndOfArchive : code;
  for (ToolEntry& entry : entries) {
    listing_.entries.push_back(CoreEntry{entry.name, true, false, 0});
    toolIndexes_.push_back(entry.index);
  }
  return kOk;
}

int RarArchive::Load() {
  if (loaded_) return kOk;
  failure_.clear();
  if (headersEncrypted_ && !passwordSet_) return kPasswordNeeded;
  loaded_ = true;
  if (headersEncrypted_) return LoadFromTools();
  if (mode_ == OpenMode::Extract && LoadFromWalk()) return kOk;
  return LoadFromHelper();
}

int RarArchive::ReadHeader(Header& header) {
  if (!open_) return kOpenError;
  if (const int code = Load(); code != kOk) return code;
  if (next_ >= listing_.entries.size()) {
    current_ = SIZE_MAX;
    // A failed skip was the last entry's; the walk ended there. The signature was RAR's, so a
    // start the library does not recognise is damage.
    if (listing_.skipFailed || listing_.code == kUnknownFormat) return kBadData;
    return listing_.code;
  }
  current_ = next_++;
  const CoreEntry& entry = listing_.entries[current_];
  header = Header{entry.name, entry.encrypted, entry.directory, entry.size};
  return kOk;
}

int RarArchive::Skip() {
  if (current_ == SIZE_MAX) return kBadData;
  return listing_.skipFailed && current_ + 1 == listing_.entries.size() ? kBadData : kOk;
}

int RarArchive::Extract(const std::string& target, uint64_t maxBytes) {
  if (current_ == SIZE_MAX) return kBadData;
  failure_.clear();
  std::error_code error;
  const fs::path folder = fs::path(target).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return kCreateError;
  maxBytes = std::min(maxBytes, CurrentRunSettings().maxEntryBytes);
  return listing_.entries[current_].encrypted ? ExtractWithTools(target, maxBytes)
                                              : ExtractWithHelper(target, maxBytes);
}

int RarArchive::ExtractWithHelper(const std::string& target, uint64_t maxBytes) {
  CoreListing answer;
  const std::string& name = listing_.entries[current_].name;
  const std::vector<std::string> arguments = {"extract", path_, std::to_string(current_),
                                              target,    name,  std::to_string(maxBytes)};
  // One file: its own limit bounds the run, however busy its folder is.
  const std::optional<ProcessResult> run =
      EndedHelperRun(path_, arguments, failure_, {.fileBytes = std::max<uint64_t>(maxBytes, 1)});
  if (!Answered(run, answer)) {
    // A helper stopped or killed midway could not remove what it was writing: the file it told it
    // made goes, while it is that file. Any other name beside the target may be another's.
    if (const std::optional<MadeEntry> made = run ? ParseMadePart(run->output, target) : std::nullopt)
      RemoveMadeEntry(*made, {});
    if (GivenUp()) return kStopped;
    return failure_.empty() ? kBadData : kFailure;
  }
  // The helper walked the archive again; reaching its end means it changed under us.
  return answer.code == kEndOfArchive ? kBadData : answer.code;
}

int RarArchive::ToolIndex(std::string& index) {
  if (!toolIndexes_.empty()) {
    index = toolIndexes_[current_];
    return kOk;
  }
  std::vector<ToolEntry> entries;
  if (const int code = IndexWithTools(path_, entries, failure_); code != kOk) return code;
  // The same name can be stored twice: take the occurrence of the same rank.
  const std::string& name = listing_.entries[current_].name;
  size_t rank = 0;
  for (size_t i = 0; i < current_; ++i) rank += listing_.entries[i].name == name;
  for (const ToolEntry& entry : entries) {
    if (entry.name == name && rank-- == 0) {
      index = entry.index;
      return kOk;
    }
  }
  return kBadData;
}

int RarArchive::ExtractWithTools(const std::string& target, uint64_t maxBytes) {
  std::string index;
  if (const int code = ToolIndex(index); code != kOk) return code == kBadData ? kWrongPassword : code;
  return ExtractWithUnar(path_, index, passwordSet_ ? password_ : std::string(), target, failure_, maxBytes);
}

}  // namespace platform::rar
