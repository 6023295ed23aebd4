#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIdentity.h"

namespace platform {

// When a new version put in place under a name reaches the disk. Until it does, a crash (a power
// cut) may leave the name short or empty, while the file it replaced is already gone.
enum class Durability {
  // Its data before the rename and the folder after it, new or not.
  Always,
  // Its data always; the folder only for a new name, so that a crash soon after a rename over a
  // file may still show that file, whole, but never lose it. For files rewritten often, in bursts,
  // whose previous version is an acceptable state.
  ReplacedNameMayLag,
  // Its data and the folder only when it replaces a file: a new name is left for the system to
  // write when it will, as nothing earlier is lost with it. For what its sources, which stay, can
  // make again: the pages of an extraction, put in one by one; a print.
  WhenReplacing,
};

// Puts `temp`, a new version of `path` beside it, in place: its data on the disk as `durability`
// says (through `fd`, open on it, which is closed), then `temp` renamed over `path`, then the
// folder on the disk. Until the rename the file there stays as it was. False with errno set when a
// step failed; `temp` stays then. Every file of the user's or of the program's own that a new
// version replaces goes through here; the work folders' files, made again at will, do not.
bool PutInPlace(int fd, const std::string& temp, const std::string& path, Durability durability);

// Writes `data` to a temporary file beside the target ("<path>.pmtmp" and a random suffix, so
// processes writing one file at once never share it) and puts it in place: a crash leaves either
// the old file or the new one, never half of one, and a reader sees one whole version. A replaced
// file keeps its permissions; a new one gets 0666 less the umask. A failed write removes its
// temporary file.
bool WriteFileAtomic(const std::string& path, std::string_view data, Durability durability = Durability::Always);

// Copies a regular file to `path` through a temporary name beside it, put in place, so no reader
// ever sees half of it. By default a copy reaches the disk before its name only when it replaces a
// file (the source stays); one whose source goes right after asks for Always. The copy is a file
// of the user's like any the program writes: it keeps the mode of the file it replaces, and a new
// one gets 0666 less the umask, whatever the source's mode (work files are private). The holes of
// a sparse file stay holes.
bool CopyFileIntoPlace(const std::string& source, const std::string& path,
                       Durability durability = Durability::WhenReplacing);

// While one lives on this thread, the folders that placements would put on the disk one by one are
// put there once each, when it ends: for a job that puts many files into one folder. A crash before
// then may still show some earlier files under their names, whole.
class FolderSyncBatch {
 public:
  FolderSyncBatch();
  ~FolderSyncBatch();
  FolderSyncBatch(const FolderSyncBatch&) = delete;
  FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
  void Add(const std::string& folder);

 private:
  FolderSyncBatch* outer_;
  std::vector<std::string> folders_;
};

// Told of a new entry beside a path once it is made, and, for a folder made so, of the files that
// come to be in it: a record kept elsewhere can then name what a creation made and nothing else,
// even when the process is killed a moment later. An entry made but not yet told of is named by no
// record.
class CreationNotices {
 public:
  virtual ~CreationNotices() = default;
  virtual void Made(const MadeEntry& entry) = 0;
  // The regular files in the folder made, each by identity, as they are now.
  virtual void Holds(const std::vector<FileIdentity>& files) = 0;
};

// Makes a new empty file beside `path` under a name no other writer uses ("<path>.pmtmp" and six
// random letters), exclusively: an entry already under a name, a link or a FIFO planted there,
// is never opened. For a writer that opens the file by its name and renames it into place. The
// name, or "" when none could be made.
std::string MakeTemporaryBeside(const std::string& path);
// The same file open for writing (close-on-exec, 0666 less the umask), its name in `temp`: the
// descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string& temp, CreationNotices* notices = nullptr);
// A new folder (mode 0700) of the user's beside `path` under such a name, made the same way; none,
// with errno set, when none could be made.
std::optional<MadeEntry> MakeFolderBeside(const std::string& path, CreationNotices* notices = nullptr);

// Gives `path`, a new version about to be renamed over `replaced`, the mode of the file there;
// nothing when none is, nor when it is not the user's own (a file planted by another user does
// not give them the new one). False when the mode could not be set.
bool TakeModeOfReplaced(const std::string& path, const std::string& replaced);
bool TakeModeOfReplaced(int fd, const std::string& replaced);

// Why an entry under `path` may not be replaced by a new file: 0 when there is none or it is a
// regular file; else EISDIR for a folder, ELOOP for a link, EINVAL for anything else.
int ReplacementRefusal(const std::string& path);

// Puts `temp`, a new version of `path` beside it that another program or library wrote by its
// name, in place (see PutInPlace).
bool RenameIntoPlace(const std::string& temp, const std::string& path, Durability durability = Durability::Always);

// Tests only: while set, a placement writes its temporary file and then fails at the rename, as a
// crash at that moment would leave things (what WriteFileAtomic or CopyFileIntoPlace wrote stays).
void SetAtomicRenameFailsForTests(bool fail);

// Tests only: the steps placements take, in their order, while one lives (one at a time).
struct PlacementStep {
  enum class Kind { DataSynced, Renamed, FolderSynced };
  Kind kind;
  std::string path;  // the new version's temporary name; for FolderSynced, the folder
  std::string to;    // for Renamed, the name it took
};
class ScopedPlacementRecord {
 public:
  ScopedPlacementRecord();
  ~ScopedPlacementRecord();
  ScopedPlacementRecord(const ScopedPlacementRecord&) = delete;
  ScopedPlacementRecord& operator=(const ScopedPlacementRecord&) = delete;
  std::vector<PlacementStep> Steps() const;
  void Add(PlacementStep step);

 private:
  mutable std::mutex mutex_;
  std::vector<PlacementStep> steps_;
};

enum class ReadStatus { Ok, NotFound, TooLarge, Failed, Stopped };

// Reads a whole regular file into `out`, refusing files larger than `maxBytes`; anything else
// (a folder, a FIFO, a device) is Failed. For files that may take long to read, `stopped` (when
// given) is asked before each piece, and once it answers true the read ends as Stopped, without
// bytes.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, uint64_t maxBytes = 64ull << 20,
                         const std::function<bool()>& stopped = {});

// What mkstemp and mkdtemp replace with six letters or digits, and MakeTemporaryBeside draws the
// same way: the part of a name made in a shared folder that nobody can take first. Every name the
// program makes so ends in it, and is told apart from a name of the user's by it (IsUniquePart).
inline constexpr std::string_view kUniqueTemplate = "XXXXXX";
// Whether `text` is such a part: six ASCII letters or digits, no more, no fewer.
bool IsUniquePart(std::string_view text);

// Whether `name` is `base`, `marker` and six letters or digits: the names MakeTemporaryBeside and
// its kin give ("<path>.pmtmp" and six), as mkstemp gives its own. A name that goes on past them,
// or has fewer, is someone else's ("out.cbz.pmtmp.bak").
bool IsTemporaryName(std::string_view name, std::string_view base, std::string_view marker = ".pmtmp");
// Whether `name` is some name of one character or more, `marker` and six letters or digits.
bool EndsAsTemporaryName(std::string_view name, std::string_view marker = ".pmtmp");

// Removes the temporary files that atomic writes of `path` left beside it when their process died
// mid-write (IsTemporaryName), those last written before `before` (a live writer's file is
// newer). Folders, links, other users' files and every other name stay. For a file of the
// program's own folder (the settings, the library), where no one else writes such names; beside a
// file of the user's, only a record of what a run made may name what goes. The number removed.
int RemoveLeftoverTemporaries(const std::string& path, std::chrono::system_clock::time_point before);

// A path without its trailing "/" split into the folder its last level lies in ("." when it names
// none, "/" for the root) and that level.
struct LastLevelParts {
  std::string folder, name;
};
LastLevelParts SplitLastLevel(std::string path);

// The folders a relative path ("/" between levels) leads through, outermost first: "a/b/c" gives
// "a" and "a/b".
std::vector<std::string> FolderLevels(const std::string& path);

}  // namespace platform
