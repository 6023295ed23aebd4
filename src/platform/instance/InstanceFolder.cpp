#include "platform/instance/InstanceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/shell/FileSystem.h"

namespace platform {
namespace {

constexpr const char* kFolderName = "/pelmorad";
constexpr const char* kReceiverFileName = "/ActiveWindow";
// Room for any decimal id with blanks around it; a larger file is not ours.
constexpr uint64_t kMaxReceiverFileBytes = 64;

}  // namespace

InstanceId OwnInstanceId() {
  return static_cast<InstanceId>(getpid());
}

std::string InstanceFolder() {
  const std::string runtime = RuntimeFolder();
  if (runtime.empty()) return "";
  const std::string folder = runtime + kFolderName;
  return MakePrivateFolder(folder) ? folder : "";
}

std::string ReceiverFilePath() {
  const std::string folder = InstanceFolder();
  return folder.empty() ? "" : folder + kReceiverFileName;
}

std::string ReadReceiverFile() {
  const std::string path = ReceiverFilePath();
  std::string text;
  if (path.empty() || ReadWholeFile(path, text, kMaxReceiverFileBytes) != ReadStatus::Ok) return "";
  return text;
}

bool WriteReceiverFile(const std::string& text) {
  const std::string path = ReceiverFilePath();
  if (path.empty() || !WriteFileAtomic(path, text)) return false;
  // A replaced file keeps its mode, so only the first write ever changes it.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && ((st.st_mode & 07777) == 0600 || chmod(path.c_str(), 0600) == 0);
}

bool RemoveReceiverFile() {
  const std::string path = ReceiverFilePath();
  return !path.empty() && (unlink(path.c_str()) == 0 || errno == ENOENT);
}

}  // namespace platform
