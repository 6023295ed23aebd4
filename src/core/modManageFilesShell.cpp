// The shell operations and the work folders of modManageFiles.
#include "core/modManageFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <map>

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modManageFilesListing.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/NameNumbers.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/shell/FileSystem.h"

namespace fs = std::filesystem;

namespace modManageFiles {
namespace {

bool ExistsNoFollow(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(fs::symlink_status(platform::WithoutTrailingSlashes(path), ec));
}

// A Yes/No box inside the message-box guard.
bool Ask(core::ShellQuestion question, const std::string& path) {
  modMainStart::SetFormsTopmost(true);
  bool yes = core::CurrentCoreHooks().AskShellQuestion(question, path);
  modMainStart::SetFormsTopmost(false);
  return yes;
}

bool IsFolderTarget(const std::string& target) {
  std::error_code ec;
  return target.back() == '/' || fs::is_directory(fs::status(target, ec));
}

// Whether the path is the folder or lies below it, once links are resolved.
bool IsWithinFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path realFolder = fs::weakly_canonical(platform::WithoutTrailingSlashes(folder), ec);
  if (ec) return false;
  const fs::path relative = real.lexically_relative(realFolder);
  return !relative.empty() && *relative.begin() != "..";
}

// A copied file appears under its final name only when complete.
bool CopyItem(const fs::path& source, const fs::path& destination,
              platform::Durability durability = platform::Durability::WhenReplacing) {
  std::error_code ec;
  if (!fs::is_directory(fs::status(source, ec))) return platform::CopyFileIntoPlace(source, destination, durability);
  fs::copy(source, destination,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool MoveItem(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  fs::rename(source, destination, ec);
  if (!ec) return true;
  // Another file system (the temporary folder is often one): copy, on the disk before the source
  // goes, then remove the source.
  if (ec != std::errc::cross_device_link || !CopyItem(source, destination, platform::Durability::Always)) return false;
  fs::remove_all(source, ec);
  return !ec;
}

bool IsOneName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string MakeWorkFolder(const std::string& base, const std::string& name) {
  const std::string folder = platform::MakeNewPrivateFolder(base, name);
  return folder.empty() ? std::string() : folder + "/";
}

// The folder each prefix was given in this run.
std::map<std::string, std::string>& MadeFolders() {
  static std::map<std::string, std::string> folders;
  return folders;
}

bool workFoldersClosed = false;

// Each kind's prefix, after kWorkFolderMark, in the order of WorkFolder; the page cache's is
// followed by its count and "_".
constexpr std::array<std::string_view, kWorkFolderKinds> kKindMarks = {
    "", "7Z", "CACHE_", "PDF", "PDFb", "PREVIEW", "VIDEO", "VIDEOINPUT", "VIDEOINPUTb"};
// No name reads as two kinds: every mark but the run's is there and ends in a non-digit, so a kind
// whose mark begins another's never takes the rest of that mark for digits of a process id.
static_assert(kKindMarks[0].empty() && std::all_of(kKindMarks.begin() + 1, kKindMarks.end(), [](std::string_view mark) {
                return !mark.empty() && (mark.back() < '0' || mark.back() > '9');
              }));
// The beginning of every name of the kind; the page cache's count follows it.
std::string KindPrefix(WorkFolder kind) {
  return std::string(kWorkFolderMark) + std::string(kKindMarks[static_cast<size_t>(kind)]);
}

// What CreateTempFolder puts before the process id.
std::string WorkFolderPrefix(WorkFolder kind, int32_t number) {
  return kind == WorkFolder::PageCache ? KindPrefix(kind) + std::to_string(number) + "_" : KindPrefix(kind);
}

// The process id in what follows a kind's prefix: the id, then the unique part.
std::optional<long> ProcessIdBeforeUniquePart(std::string_view rest) {
  constexpr size_t kUnique = platform::kUniqueTemplate.size();
  if (rest.size() <= kUnique || !platform::IsUniquePart(rest.substr(rest.size() - kUnique))) return std::nullopt;
  return platform::ProcessIdInName(rest.substr(0, rest.size() - kUnique));
}

// The process id in the name of a folder of `kind`.
std::optional<long> ProcessIdOfKind(std::string_view name, WorkFolder kind) {
  const std::string_view mark = kKindMarks[static_cast<size_t>(kind)];
  if (!name.starts_with(kWorkFolderMark)) return std::nullopt;
  std::string_view rest = name.substr(kWorkFolderMark.size());
  if (!rest.starts_with(mark)) return std::nullopt;
  rest.remove_prefix(mark.size());
  if (kind == WorkFolder::PageCache) {
    // The count as CreateTempFolder writes it, of its type.
    const size_t countEnd = rest.find('_');
    if (countEnd == std::string_view::npos ||
        !platform::NumberInName(rest.substr(0, countEnd), 0, std::numeric_limits<int32_t>::max()))
      return std::nullopt;
    rest.remove_prefix(countEnd + 1);
  }
  return ProcessIdBeforeUniquePart(rest);
}

// The process id in the name of a folder CreateTempFolder made, of whichever kind.
std::optional<long> MadeFolderProcessId(std::string_view name) {
  for (int kind = 0; kind < kWorkFolderKinds; ++kind) {
    if (const std::optional<long> pid = ProcessIdOfKind(name, static_cast<WorkFolder>(kind))) return pid;
  }
  return std::nullopt;
}

}  // namespace

std::optional<long> WorkFolderProcessId(std::string_view name) {
  const std::optional<platform::sevenzip::StageName> stage = platform::sevenzip::StageNameOf(name);
  if (stage && !stage->list) return MadeFolderProcessId(stage->folder);
  return MadeFolderProcessId(name);
}

bool IsRunFolderName(std::string_view name) {
  return ProcessIdOfKind(name, WorkFolder::Run).has_value();
}

bool IsOwnWorkFolderName(std::string_view name) {
  return MadeFolderProcessId(name) == platform::CurrentProcessId();
}

bool IsPageCacheFolderOf(const std::string& folder, long pid) {
  const std::string path = platform::WithoutTrailingSlashes(folder);
  return ProcessIdOfKind(GetFileName(path), WorkFolder::PageCache) == pid &&
         GetFolderPart(path) == GetSystemTempFolder();
}

std::optional<long> WorkFileProcessId(std::string_view name) {
  const std::optional<platform::sevenzip::StageName> stage = platform::sevenzip::StageNameOf(name);
  return stage && stage->list ? MadeFolderProcessId(stage->folder) : std::nullopt;
}

void InitShellFileOperation() {}

bool DeleteWithShell(const std::string& path, bool ask, std::string* failure) {
  const std::string item = platform::WithoutTrailingSlashes(path);
  if (!ExistsNoFollow(item)) return true;
  if (item == "/") return false;
  if (ask && !Ask(core::ShellQuestion::PermanentDelete, item)) return false;
  // remove_all removes a link itself, never what it points to.
  std::error_code ec;
  fs::remove_all(item, ec);
  if (!ec && !ExistsNoFollow(item)) return true;
  if (failure != nullptr) *failure = ec ? ec.message() : "it is still there";
  return false;
}

bool DeleteFileWithShell(const std::string& path, bool ask) {
  const platform::EntryStatus status = platform::StatusNoFollow(path);
  if (!status.exists) return true;
  if (status.isFolder) return false;
  if (ask && !Ask(core::ShellQuestion::PermanentDelete, platform::WithoutTrailingSlashes(path))) return false;
  return DeleteFileIfExists(path);
}

int RenameWithShell(core::WindowHandle /*owner*/, const std::string& folder, const std::string& oldName,
                    const std::string& newName, bool allowExistingTarget, bool /*silent*/) {
  if (newName == oldName) return kRenameDone;
  // A name that would lead out of the folder is no name in it.
  if (!IsOneName(newName)) return kRenameNotPossible;
  const std::string f = AddBackslash(folder);
  const std::string source = f + oldName;
  const std::string target = f + newName;
  if (!allowExistingTarget) {
    switch (platform::RenameNoReplace(source, target)) {
      case platform::RenameOutcome::Done:
        return kRenameDone;
      case platform::RenameOutcome::TargetExists:
      case platform::RenameOutcome::SourceMissing:
        return kRenameNotPossible;
      case platform::RenameOutcome::Failed:
        return kRenameFailed;
    }
  }
  if (!ExistsNoFollow(source)) return kRenameNotPossible;
  std::error_code ec;
  fs::rename(source, target, ec);
  return ec ? kRenameFailed : kRenameDone;
}

bool CopyOrMoveWithShell(core::WindowHandle owner, const std::string& source, const std::string& target,
                         bool simpleProgress, bool ask, bool move) {
  return CopyOrMoveWithShellResult(owner, source, target, simpleProgress, ask, move) == ShellCopyResult::Done;
}

ShellCopyResult CopyOrMoveWithShellResult(core::WindowHandle /*owner*/, const std::string& source,
                                          const std::string& target, bool /*simpleProgress*/, bool ask, bool move) {
  using enum ShellCopyResult;
  if (!PathExists(source) || target.empty()) return Failed;
  const bool intoFolder = IsFolderTarget(target);
  const std::string destination =
      intoFolder ? AddBackslash(target) + GetFileName(platform::WithoutTrailingSlashes(source)) : target;
  std::error_code ec;
  // Already there (the same file, however the paths are spelt): nothing to do.
  if (PathExists(destination) && fs::equivalent(source, destination, ec)) return Done;
  // A folder copied into itself would copy its own copy again, level after level.
  if (fs::is_directory(fs::status(source, ec)) && IsWithinFolder(destination, source)) return Failed;
  if (intoFolder) fs::create_directories(target, ec);
  if (ask && ExistsNoFollow(destination) && !Ask(core::ShellQuestion::ReplaceFile, destination)) return Declined;
  return (move ? MoveItem(source, destination) : CopyItem(source, destination)) ? Done : Failed;
}

std::string CreateTempFolder(WorkFolder kind, bool tempFolderOnly, int32_t number) {
  const std::string prefix = WorkFolderPrefix(kind, number);
  const std::string root = GetSystemTempFolder();
  const std::string fallback = AddBackslash(platform::ProgramFolder());
  std::string& made = MadeFolders()[prefix];
  const std::string madeIn = GetFolderPart(platform::WithoutTrailingSlashes(made));
  if ((madeIn == root || (madeIn == fallback && !tempFolderOnly)) &&
      platform::IsPrivateFolder(platform::WithoutTrailingSlashes(made)))
    return made;
  if (workFoldersClosed) return std::string();
  const std::string name = prefix + std::to_string(platform::CurrentProcessId());
  std::string folder = MakeWorkFolder(root, name);
  if (folder.empty() && !tempFolderOnly) folder = MakeWorkFolder(fallback, name);
  made = folder;
  return folder;
}

void SetWorkFoldersClosed(bool closed) {
  workFoldersClosed = closed;
}

std::string MadeTempFolder(WorkFolder kind, int32_t number) {
  const auto found = MadeFolders().find(WorkFolderPrefix(kind, number));
  return found != MadeFolders().end() ? found->second : std::string();
}

std::string GetSystemTempFolder() {
  return AddBackslash(platform::WorkFolderRoot());
}

std::string GetAppDataFolder() {
  std::string folder = platform::AppDataFolder();
  return folder.empty() ? std::string() : folder + "/pelmorad";
}

bool IsWindowsXPOrOlder() {
  return false;
}

bool HasNonAsciiOrPercent(const std::string& text) {
  for (char c : text) {
    if (c == '%' || static_cast<unsigned char>(c) >= 128) return true;
  }
  return false;
}

}  // namespace modManageFiles
