#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIdentity.h"

// File-system services the shell routines need beyond std::filesystem: ownership and the
// process identity that names the run's work folders.
namespace platform {

// Creates a folder with mode 0700, or accepts an existing one only when it is a real folder
// (not a link), owned by the current user and closed to everyone else. Parents must exist.
bool MakePrivateFolder(const std::string& path);

// Makes a new folder with mode 0700 in `parent`, named `prefix` and six random characters: a name
// that exists already, whoever made it, is passed over for another, so nobody can make it first.
// The path without a trailing "/", or "" when none could be made.
std::string MakeNewPrivateFolder(const std::string& parent, const std::string& prefix);

// The identifier that names the run's folders (the process id).
long CurrentProcessId();
// That of the process that started this one (1, or a reaper's, once that one has ended).
long ParentProcessId();
// Whether a process with this id exists now, whoever runs it (one that has ended but was not yet
// reaped counts).
bool ProcessExists(long pid);

// Removes a file, a link (never what it points to) or a folder with all it holds; the walk never
// leaves the folder through a link. Leaves off as soon as `stop` asks, what is left staying. True
// when the entry is gone.
bool RemoveTree(const std::string& path, const std::stop_token& stop);

// Removes what a creation made beside a chosen name, `made`, and nothing else, wherever others may
// write (a shared folder without the sticky bit, where anyone may rename or plant entries): only
// while its folder is the one it was made in and the entry under its name is the very one made, of
// the user's own, never a link. A file loses that name alone (another name of it stays). A folder
// loses only its regular files that `files` names by identity, and itself when that left it
// empty: no tree is walked. Each is taken relative to the folder opened and checked, so the entry
// checked is the entry removed; what another user may rename onto a name between the check and the
// removal is at most an entry that user could remove himself. True when the entry went.
bool RemoveMadeEntry(const MadeEntry& made, const std::vector<FileIdentity>& files);

// The regular files in the folder `made`, each by identity, while it is that folder (opened
// without following a link); none otherwise.
std::optional<std::vector<FileIdentity>> FilesOfMadeFolder(const MadeEntry& made);

// What a path itself is, a link not followed.
struct EntryStatus {
  bool exists = false;
  bool isLink = false;
  bool isFolder = false;  // a real folder, not a link to one
  bool ownedByUser = false;
  // The last change of the entry itself; none when it cannot be read.
  std::optional<std::chrono::system_clock::time_point> modified;
};
EntryStatus StatusNoFollow(const std::string& path);

// Calls `visit` with the name and status (StatusNoFollow) of each entry of a folder whose name
// begins with `prefix` ("" for all; "." and ".." never), in the order the folder lists them: one
// read of the folder and one status for each such entry, taken relative to the open folder. An
// entry gone meanwhile is passed over. False when the folder cannot be read or `visit` returned
// false, which ends the scan.
using EntryVisitor = std::function<bool(std::string_view name, const EntryStatus& status)>;
bool ScanEntries(const std::string& folder, std::string_view prefix, const EntryVisitor& visit);

// Renames a file without ever replacing one: an entry that exists under the target name, even one
// made a moment before the call, stays as it is. One step where the file system offers it
// (renameat2 with RENAME_NOREPLACE); on one that does not, a second name made with link() and the
// first removed, so the file is never without a name. Links are renamed themselves.
enum class RenameOutcome { Done, TargetExists, SourceMissing, Failed };
RenameOutcome RenameNoReplace(const std::string& source, const std::string& target);
// Tests only: while set, RenameNoReplace takes the link-and-unlink road as on a file system
// without the one-step rename.
void SetRenameNoReplaceUnsupportedForTests(bool unsupported);

}  // namespace platform
