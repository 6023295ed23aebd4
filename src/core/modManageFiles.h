#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreHooks.h"

// The program's plain routines for paths and files. File-system paths use "/" only; "\" is an
// ordinary character of a name. No routine throws; each answers its failure value.
namespace modManageFiles {

// --- Path texts (no file-system access) ---

// "" stays ""; a path ending in "/" is kept; anything else gets one "/" appended.
std::string AddBackslash(const std::string& path);
// Drops one trailing "/", except from the root "/" itself.
std::string RemoveTrailingSeparator(const std::string& path);
// The text after the last "/" ("" when the path ends in one); the whole text without a "/".
std::string GetFileName(const std::string& path);
// The text up to and including the last "/"; "" without one.
std::string GetFolderPart(const std::string& path);
// GetFolderPart, or the path itself when that is "".
std::string GetFolderOrSelf(const std::string& path);
// The name between the last two "/" followed by the last "/" ("/comics/a.cbz" gives "comics/");
// with one "/" only, the text up to and including it, or "" when that is the root.
std::string GetLastFolderName(const std::string& path);
// The text before the second "/" ("/comics/a/b.jpg" gives "/comics"); the whole text with fewer.
std::string GetPathToSecondSeparator(const std::string& path);
// The text after the last "." anywhere in the text (folders do not stop the search); "" without one.
std::string GetExtension(const std::string& name);
// The text before the last "." anywhere in the text; the whole text without one.
std::string RemoveExtension(const std::string& name);

// --- File system ---

// An existing file or folder (links followed); false for "" and on any error.
bool PathExists(const std::string& path);
bool IsExistingFile(const std::string& path);
// An existing folder (links followed); false for "" and on any error.
bool IsExistingFolder(const std::string& path);
// The process's current folder; "" when it cannot be read.
std::string CurrentFolder();
// An existing file without write permission for its owner.
bool IsReadOnlyFile(const std::string& path);
// True at once when the path exists (a file of that name counts); otherwise creates the one
// folder (its parent must exist) and answers whether it exists afterwards.
bool CreateFolderIfMissing(const std::string& folder);
// Creates the file, or empties an existing one.
bool CanCreateFile(const std::string& file);
// True for "" and for a missing path; otherwise deletes the file (a link itself, never a folder).
bool DeleteFileIfExists(const std::string& file);
// Deletes the files directly inside a folder that a normal listing shows (no dot-files, no
// folders); the folder stays. Errors are ignored.
void DeleteFilesInFolder(const std::string& folder);
// Deletes the folder's normal files and, when asked, its sub-folders, then removes the folder.
// Never follows a link: a link inside the tree is removed, its target left alone. Errors are ignored.
void DeleteFolderTree(const std::string& folder, bool withSubFolders);
// Appends the full paths of the folder's normal files, then (when asked) those of its
// sub-folders, depth first, in name order. A list holding only "" has that entry filled first.
// Links to folders are neither listed nor entered.
void ListFilesRecursive(const std::string& folder, std::vector<std::string>& list, bool withSubFolders);

// --- Shell operations (permanent; nothing goes to a trash) ---

// Loads nothing on this platform; kept so the start runs the same steps.
void InitShellFileOperation();
// Deletes a file or a whole folder. With `ask`, a Yes/No box must answer Yes first. When the
// system refused a deletion that was tried, `failure` (if given) receives its reason; a No leaves
// it empty.
bool DeleteWithShell(const std::string& path, bool ask, std::string* failure = nullptr);

// Deletes one file, or a link itself, never a folder (false, nothing asked). With `ask`, a Yes/No
// box must answer Yes first. True when nothing is there (any more).
bool DeleteFileWithShell(const std::string& path, bool ask);

enum RenameResult { kRenameDone = 0, kRenameFailed = 1, kRenameNotPossible = 2 };
// Renames folder/oldName to folder/newName: 0 done or nothing to do, 1 failed, 2 source missing,
// a new name that is not one name inside the folder ("", ".", "..", or holding "/"), or a target
// present while an existing target is not allowed. Without that permission an existing target is
// never replaced, also one that appears while the call runs; with it, it is replaced.
int RenameWithShell(core::WindowHandle owner, const std::string& folder, const std::string& oldName,
                    const std::string& newName, bool allowExistingTarget, bool silent);
// Copies or moves a file or folder into a target folder (an existing folder, or a path ending
// in "/"), or to a full new name. A source that already lies in the target folder is left
// alone (true). With `ask`, replacing an existing file needs a Yes. A file copied over another is
// on the disk before it takes its name (platform::CopyFileIntoPlace). A move to another file
// system copies, on the disk whether it replaces a file or not, then removes the source.
bool CopyOrMoveWithShell(core::WindowHandle owner, const std::string& source, const std::string& target,
                         bool simpleProgress, bool ask, bool move);
// What such a copy or move came to: a replace the user declined changed nothing and is no failure.
enum class ShellCopyResult { Done, Declined, Failed };
ShellCopyResult CopyOrMoveWithShellResult(core::WindowHandle owner, const std::string& source,
                                          const std::string& target, bool simpleProgress, bool ask, bool move);

// --- Work folders and system folders ---

// The kinds of folder the program makes in the system temporary folder. One of a kind is named the
// kind's prefix, the process id in decimal and six letters or digits (platform::kUniqueTemplate):
// Run "PMTEMP", SevenZip "PMTEMP7Z", PageCache "PMTEMPCACHE_<n>_" (n counts the pre-extractions,
// each of which gets a folder of its own), Pdf "PMTEMPPDF" and PdfAlternate "PMTEMPPDFb", Preview
// "PMTEMPPREVIEW", Video "PMTEMPVIDEO", VideoInput "PMTEMPVIDEOINPUT" and VideoInputAlternate
// "PMTEMPVIDEOINPUTb". One table makes the names and reads them back (WorkFolderProcessId), so
// what the start's sweep takes is what the program makes, and nothing of the user's.
enum class WorkFolder { Run, SevenZip, PageCache, Pdf, PdfAlternate, Preview, Video, VideoInput, VideoInputAlternate };
inline constexpr int kWorkFolderKinds = static_cast<int>(WorkFolder::VideoInputAlternate) + 1;
// How every one of those names begins.
inline constexpr std::string_view kWorkFolderMark = "PMTEMP";

// A work folder of the run (mode 0700) of that kind in the system temporary folder, with its "/",
// so named that no other user can take the name first; unless `tempFolderOnly`, the program
// folder is the fallback. `number` is the page cache's count (0 for the other kinds). A second call
// for the same kind and number gives the folder of the first back, with what it holds, while that
// is still a real folder of ours closed to others. "" when none can be made.
std::string CreateTempFolder(WorkFolder kind, bool tempFolderOnly, int32_t number = 0);
// The process id in the name of a folder the program makes in the system temporary folder: one
// CreateTempFolder made, or the stage the 7z and tar reading unpacks into beside one
// (platform::sevenzip::StageNameOf). None for any other name, however it begins: such a name is
// never the program's.
std::optional<long> WorkFolderProcessId(std::string_view name);
// The same for a file the program made there: a stage's list of names, as older versions left it.
std::optional<long> WorkFileProcessId(std::string_view name);
// Whether the name is that of a run's own work folder (kind Run), none of the other kinds'.
bool IsRunFolderName(std::string_view name);
// Whether the name is that of a folder CreateTempFolder makes in this process, of any kind.
bool IsOwnWorkFolderName(std::string_view name);
// Whether `folder` (its "/" or none) is where CreateTempFolder puts a page cache of the process
// `pid`: a name of that kind carrying that id, directly in GetSystemTempFolder() as that spells it.
bool IsPageCacheFolderOf(const std::string& folder, long pid);
// The folder the last CreateTempFolder of this kind and number made in this run, with its "/"; ""
// when none was made.
std::string MadeTempFolder(WorkFolder kind, int32_t number = 0);
// Once the program has begun to end (the main window's unload), CreateTempFolder makes no new
// folder: it gives a folder it made before while that is still there, else "". So a page read late
// (the read-ahead's extraction, a worker started late) cannot leave a folder behind the clean-up.
// False puts the start's state back (for tests).
void SetWorkFoldersClosed(bool closed);
// Where the work folders go (platform::WorkFolderRoot: $TMPDIR, /tmp, or the user's cache folder
// when /tmp is held in memory), with exactly one trailing "/".
std::string GetSystemTempFolder();
// The program's folder inside the user's settings folder (no trailing "/").
std::string GetAppDataFolder();
// Always false here.
bool IsWindowsXPOrOlder();
// True when the text holds a non-ASCII character or "%" (unsafe in a command text).
bool HasNonAsciiOrPercent(const std::string& text);

// --- Names stored in DOS code page 850 ---
// Both take the raw bytes of a name and give UTF-8. Apply them only to names an archive does
// not mark as UTF-8.

// Plain look-alikes ("ae" for æ), for names of extracted files.
std::string OemToAsciiLookalike(const std::string& raw);
// The Windows-1252 reading of the name, for showing it.
std::string OemToAnsi(const std::string& raw);

}  // namespace modManageFiles
