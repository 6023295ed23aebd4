/*
 * Finds and changes which desktop entry opens a MIME type, through files below the XDG folders.
 * CurrentXdgFolders turns the environment into one XdgFolders value; the other public functions
 * take it as a parameter and build their paths from it, so nothing is cached between calls.
 * Reading and composing the file texts is left to the functions of DesktopFiles.h.
 * InstallMimePackage runs its update tool itself, while a change of desktop entries needs a
 * separate call of UpdateDesktopDatabase.
 */
#include "platform/shell/DesktopAssociations.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"
#include "platform/programs/Programs.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The desktop's tools finish in a moment; a hung one must not hold the program.
constexpr int64_t kToolTimeoutMs = 30000;
// Larger files are no mimeapps.list or desktop entry of ours.
constexpr uint64_t kMaxFileBytes = 1u << 20;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The absolute folders of a ":" list; `fallback` when it names none.
std::vector<std::string> FolderList(const std::string& value, const char* fallback) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(':', start);
    if (end == std::string::npos) end = value.size();
    const std::string folder = value.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') folders.push_back(WithoutTrailingSlashes(folder));
    start = end + 1;
  }
  // The fallback is split by the same code; passing nullptr for its own fallback ends the
  // recursion after one level.
  return folders.empty() && fallback != nullptr ? FolderList(fallback, nullptr) : folders;
}

// A missing, unreadable or too large file gives "" like an empty one, so a caller that must tell
// them apart reads the file itself, as SetDefaultApplication does.
std::string ReadText(const std::string& path) {
  std::string text;
  return ReadWholeFile(path, text, kMaxFileBytes) == ReadStatus::Ok ? text : std::string();
}

bool WriteInFolder(const std::string& path, const std::string& text) {
  std::error_code error;
  // The error is not looked at here: without the folder the write below fails, and that is what
  // the caller gets.
  fs::create_directories(fs::path(path).parent_path(), error);
  return WriteFileAtomic(path, text);
}

std::string ApplicationsFolder(const XdgFolders& xdg) {
  return xdg.dataHome + "/applications";
}

void RunToolIfInstalled(const std::string& name, const std::string& folder) {
  const std::string program = FindProgramInPath(name);
  if (program.empty()) return;
  ProcessRequest request;
  request.program = program;
  request.arguments = {folder};
  WaitOptions wait;
  wait.timeoutMs = kToolTimeoutMs;
  // The result is dropped, so a tool that fails or times out does not change what the caller
  // reports.
  RunProcess(request, wait);
}

}  // namespace

XdgFolders CurrentXdgFolders() {
  XdgFolders xdg;
  // A home of "/" becomes "", so that the join below gives "/.local/share" and not
  // "//.local/share".
  const std::string home = HomeFolder() == "/" ? std::string() : HomeFolder();
  const std::vector<std::string> dataHome = FolderList(Environment("XDG_DATA_HOME"), nullptr);
  // The variable names a single folder: a value such as "/a:/b" splits into two and falls back to
  // the default.
  xdg.dataHome = dataHome.size() == 1 ? dataHome.front() : home + "/.local/share";
  xdg.configHome = AppDataFolder();
  xdg.dataDirs = FolderList(Environment("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
  xdg.configDirs = FolderList(Environment("XDG_CONFIG_DIRS"), "/etc/xdg");
  const std::string desktops = Environment("XDG_CURRENT_DESKTOP");
  size_t start = 0;
  while (start < desktops.size()) {
    size_t end = desktops.find(':', start);
    if (end == std::string::npos) end = desktops.size();
    // Lower case because the names become file name prefixes: "ubuntu:GNOME" leads to
    // ubuntu-mimeapps.list and gnome-mimeapps.list.
    if (end > start) xdg.desktops.push_back(LowerCase1252(desktops.substr(start, end - start)));
    start = end + 1;
  }
  return xdg;
}

std::vector<std::string> MimeappsFiles(const XdgFolders& xdg) {
  std::vector<std::string> folders = {xdg.configHome};
  folders.insert(folders.end(), xdg.configDirs.begin(), xdg.configDirs.end());
  folders.push_back(ApplicationsFolder(xdg));
  for (const std::string& data : xdg.dataDirs) folders.push_back(data + "/applications");
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    for (const std::string& desktop : xdg.desktops) files.push_back(folder + "/" + desktop + "-mimeapps.list");
    files.push_back(folder + "/mimeapps.list");
  }
  return files;
}

std::string FindDesktopEntry(const XdgFolders& xdg, const std::string& desktopId) {
  // An id is a bare file name; with a slash it could point outside the applications folders.
  if (desktopId.empty() || desktopId.find('/') != std::string::npos) return "";
  std::vector<std::string> folders = {ApplicationsFolder(xdg)};
  for (const std::string& data : xdg.dataDirs) folders.push_back(data + "/applications");
  for (const std::string& folder : folders) {
    std::error_code error;
    const std::string path = folder + "/" + desktopId;
    // The error overload makes a folder that does not exist a plain "no" instead of an exception.
    if (fs::is_regular_file(path, error)) return path;
  }
  return "";
}

std::string DefaultDesktopEntry(const XdgFolders& xdg, const std::string& mimeType) {
  for (const std::string& file : MimeappsFiles(xdg)) {
    for (const std::string& id : DefaultsIn(ReadText(file), mimeType)) {
      // An id whose entry is not installed is passed over, and the search goes on with the next id
      // and then the later files.
      if (!FindDesktopEntry(xdg, id).empty()) return id;
    }
  }
  return "";
}

// Looks at the lines of every MIME type and does not ask whether the entry is installed, unlike
// DefaultDesktopEntry.
bool NamedByAnyDefault(const XdgFolders& xdg, const std::string& desktopId) {
  const std::vector<std::string> files = MimeappsFiles(xdg);
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string& file) { return NamedAsDefault(ReadText(file), desktopId); });
}

bool WriteDesktopEntry(const XdgFolders& xdg, const std::string& desktopId, DesktopEntryFields fields,
                       const std::string& mimeType) {
  const std::string path = ApplicationsFolder(xdg) + "/" + desktopId;
  // Read before the write below replaces the file, since the old icon and types are carried over
  // from it.
  const std::string earlier = ReadText(path);
  if (fields.icon.empty()) fields.icon = DesktopEntryValue(earlier, "Icon");
  std::vector<std::string> types = SplitList(DesktopEntryValue(earlier, "MimeType"));
  if (std::find(types.begin(), types.end(), mimeType) == types.end()) types.push_back(mimeType);
  // Types the caller put in the fields are replaced. An earlier "image/png;" with mimeType
  // "image/jpeg" gives both, in that order; a type already there is not added twice.
  fields.mimeTypes = std::move(types);
  return WriteInFolder(path, DesktopEntryText(fields));
}

bool SetDefaultApplication(const XdgFolders& xdg, const std::string& mimeType, const std::string& desktopId) {
  const std::string path = xdg.configHome + "/mimeapps.list";
  std::string text;
  // NotFound goes on, so that setting a first default creates the file.
  const ReadStatus status = ReadWholeFile(path, text, kMaxFileBytes);
  // A file that is there but cannot be read is left alone rather than replaced.
  if (status != ReadStatus::Ok && status != ReadStatus::NotFound) return false;
  const std::string changed = WithDefault(text, mimeType, desktopId);
  // A default that is already in place counts as success without touching the file.
  return changed == text || WriteInFolder(path, changed);
}

bool InstallIcon(const XdgFolders& xdg, const std::string& name, int size, const std::string& png) {
  const std::string side = std::to_string(size);
  const std::string path = xdg.dataHome + "/icons/hicolor/" + side + "x" + side + "/apps/" + name + ".png";
  std::error_code error;
  // Only the name is checked: an icon already there stays even when `png` differs, and counts as
  // success even when `png` is empty.
  if (fs::exists(path, error)) return true;
  return !png.empty() && WriteInFolder(path, png);
}

bool InstallMimePackage(const XdgFolders& xdg, const std::string& fileName, const std::string& xml) {
  const std::string mime = xdg.dataHome + "/mime";
  const std::string path = mime + "/packages/" + fileName;
  if (ReadText(path) == xml) return true;
  if (!WriteInFolder(path, xml)) return false;
  // Runs after the write because the tool builds the database from the packages folder.
  RunToolIfInstalled("update-mime-database", mime);
  return true;
}

// WriteDesktopEntry and RemoveUserDesktopEntry do not run the tool, so call this after them; one
// call can cover several changes.
void UpdateDesktopDatabase(const XdgFolders& xdg) {
  RunToolIfInstalled("update-desktop-database", ApplicationsFolder(xdg));
}

std::vector<std::string> UserDesktopEntries(const XdgFolders& xdg) {
  std::vector<std::string> ids;
  std::error_code error;
  // Errors end the loop rather than throw: a missing folder gives an empty list, and a failure
  // midway keeps the names found so far.
  for (fs::directory_iterator it(ApplicationsFolder(xdg), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    const std::string name = it->path().filename().string();
    // ".desktop" is 8 characters long, so a file with nothing before the suffix is left out.
    if (name.size() > 8 && name.ends_with(".desktop") && it->is_regular_file(kind)) ids.push_back(name);
  }
  // Directory order is unspecified; sorting gives the same list for the same files.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool RemoveUserDesktopEntry(const XdgFolders& xdg, const std::string& desktopId) {
  if (desktopId.empty() || desktopId.find('/') != std::string::npos) return false;
  std::error_code error;
  // False also when there was no such entry to remove.
  return fs::remove(ApplicationsFolder(xdg) + "/" + desktopId, error);
}

}  // namespace platform
