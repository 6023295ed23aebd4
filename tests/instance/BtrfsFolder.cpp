#include "instance/BtrfsFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace pmtest {
namespace {

// Above the least mkfs.btrfs takes with its default profiles; sparse, so it costs little of the disk.
constexpr off_t kImageBytes = off_t{128} << 20;

// Runs a tool to its end; "" when it succeeded, else what it said.
std::string RunTool(const std::string& program, const std::vector<std::string>& arguments) {
  platform::WaitOptions bound;
  bound.timeoutMs = WaitDeadline().count();
  const platform::ProcessResult result =
      platform::RunProcess({program, arguments, "", platform::OutputMode::Capture}, bound);
  if (result.Succeeded()) return "";
  return result.status == platform::ProcessStatus::StartFailed ? "no " + program : program + ": " + result.output;
}

}  // namespace

BtrfsFolder::BtrfsFolder() {
  if (geteuid() != 0) {
    missing_ = "mounting an image needs root";
    return;
  }
  const std::string sandbox = FreshFolder("btrfs");
  const std::string image = sandbox + "/image", folder = sandbox + "/mounted";
  if (!MakeImage(image) || !MountPrivately(image, folder)) return;
  if (chmod(folder.c_str(), 0700) != 0) {
    missing_ = std::string("the mounted folder keeps its mode: ") + std::strerror(errno);
    return;
  }
  path_ = folder;
}

BtrfsFolder::~BtrfsFolder() {
  if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);  // the loop device goes with the mount
  if (ownNamespace_ >= 0) {
    setns(ownNamespace_, CLONE_NEWNS);
    close(ownNamespace_);
  }
  if (ownFolder_ >= 0) {
    // Joining a namespace moves the thread to its root.
    if (fchdir(ownFolder_) != 0) {
      // The tests name their files by whole paths.
    }
    close(ownFolder_);
  }
}

bool BtrfsFolder::MakeImage(const std::string& image) {
  const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool sized = fd >= 0 && ftruncate(fd, kImageBytes) == 0;
  if (fd >= 0) close(fd);
  if (!sized) {
    missing_ = std::string("no image file: ") + std::strerror(errno);
    return false;
  }
  // Where Debian's btrfs-progs puts it, which a user's PATH may leave out.
  missing_ = RunTool("/usr/sbin/mkfs.btrfs", {"-q", image});
  return missing_.empty();
}

bool BtrfsFolder::MountPrivately(const std::string& image, const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0) {
    missing_ = std::string("no mount point: ") + std::strerror(errno);
    return false;
  }
  ownNamespace_ = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
  ownFolder_ = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  // Private all the way down, so the mount reaches no other namespace.
  if (ownNamespace_ < 0 || ownFolder_ < 0 || unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    missing_ = std::string("no private mount namespace: ") + std::strerror(errno);
    return false;
  }
  missing_ = RunTool("mount", {"-t", "btrfs", "-o", "loop", image, folder});
  return missing_.empty();
}

}  // namespace pmtest
