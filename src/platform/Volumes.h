#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The mounted file systems, each with the kind of drive it stands for. Drive letters do not
// exist here: every mount point is a drive of its own, "/" first. Pseudo file systems (proc,
// sysfs, cgroup and the like, and anything mounted inside them) are no drive and are never
// walked into.
namespace platform {

enum DriveType : int {
  kDriveUnknown = 0,  // no drive: pseudo and unrecognised file systems
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,  // network and user-space (fuse) mounts: a hung server must not freeze a walk
  kDriveCdRom = 5,
  kDriveRam = 6,
};

struct Volume {
  std::string mountPoint;
  std::string fsType;
  std::string source;  // the device or share as /proc/self/mounts names it
  int driveType = kDriveUnknown;
  bool pseudo = false;  // a kernel tree (proc, sysfs, ...): never entered, also by a folder walk
};

// One line of /proc/self/mounts, its octal escapes (\040 for a blank) undone.
struct MountEntry {
  std::string source, mountPoint, fsType;
};
std::vector<MountEntry> ParseMounts(const std::string& text);

// What /sys/block tells of a block device: removable media, or on a USB bus.
struct BlockFacts {
  bool removable = false;
};
// The drive type of a mount; `block` is asked only for sources that are block devices.
int ClassifyMount(const MountEntry& mount, const BlockFacts& block);
bool IsPseudoFileSystem(const std::string& fsType);

// The volumes of a mount table in the sorted order of their mount points ("/" first); a mount
// point mounted over keeps its last mount only, and a mount inside a pseudo file system is part
// of it. `blockFacts` is asked for each source that is a device.
std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts,
                              const std::function<BlockFacts(const std::string& device)>& blockFacts);
// Those of /proc/self/mounts and /sys/block. Tests install their own list with ScopedVolumes.
std::vector<Volume> MountedVolumes();

class ScopedVolumes {
 public:
  explicit ScopedVolumes(std::vector<Volume> volumes);
  ~ScopedVolumes();
  ScopedVolumes(const ScopedVolumes&) = delete;
  ScopedVolumes& operator=(const ScopedVolumes&) = delete;

 private:
  std::optional<std::vector<Volume>> previous_;
};

// The device of a folder itself (a link is not followed, an automount not triggered); none when
// it cannot be read.
std::optional<uint64_t> FolderDevice(const std::string& path);

}  // namespace platform
