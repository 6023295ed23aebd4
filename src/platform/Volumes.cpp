/*
 * Turns the kernel's mount table into a sorted list of volumes, each with a drive type. Text from
 * /proc/self/mounts is split into entries, and each entry is classified by file system type, mount
 * point and source, with sysfs consulted for sources under /dev/. A second pass then marks mounts
 * lying below a pseudo file system as pseudo too. A process-wide override, set and restored by a
 * scope object, takes the place of the whole reading while it is installed.
 */
#include "platform/Volumes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Empty optional: the system is read. An installed empty list still counts as installed and gives
// no volumes.
std::optional<std::vector<Volume>> installedVolumes;

constexpr std::array<std::string_view, 24> kPseudoTypes = {
    "proc",        "sysfs",    "devtmpfs",   "devpts", "cgroup",    "cgroup2", "securityfs", "debugfs",
    "tracefs",     "configfs", "bpf",        "autofs", "mqueue",    "pstore",  "hugetlbfs",  "fusectl",
    "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "selinuxfs", "nfsd",    "sockfs",     "pipefs"};
constexpr std::array<std::string_view, 13> kRemoteTypes = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "virtiofs", "vboxsf", "afs", "ceph", "glusterfs", "lustre"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// rfind at position 0 is a prefix test: "fuse.sshfs" passes, while "fuseblk" has no dot and goes
// on to be judged by its /dev/ source.
bool IsUserSpaceMount(const std::string& fsType) {
  // fuseblk is a disk's own file system (NTFS, exFAT) read through fuse: a local drive.
  return fsType == "fuse" || (fsType.rfind("fuse.", 0) == 0 && fsType != "fuseblk");
}

// \040, \011, \012 and \134 as the kernel writes blanks, tabs, line ends and backslashes.
std::string Unescape(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // An escape needs three characters after the backslash; a shorter or non-octal one is copied
    // as it stands. In "My\040Disk" the digits 040 are octal for 32, a blank; i skips them and the
    // loop's own step lands on "D".
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Removable media or a USB bus, read from the device's sysfs folder (a partition's own folder
// has no "removable": its disk's has).
BlockFacts BlockFactsOf(const std::string& source) {
  BlockFacts facts;
  std::error_code error;
  // Resolves links such as those under /dev/disk, since sysfs lists devices by their kernel name.
  // A source that does not resolve keeps the default, not removable.
  const fs::path device = fs::canonical(source, error);
  if (error) return facts;
  const fs::path sys = fs::canonical(fs::path("/sys/class/block") / device.filename(), error);
  if (error) return facts;
  if (sys.string().find("/usb") != std::string::npos) facts.removable = true;
  // The device's own folder comes first, then its parent, which for a partition is the disk; the
  // first readable value ends the search. A USB finding made above is kept even if the value is 0.
  for (const fs::path& folder : {sys, sys.parent_path()}) {
    std::ifstream removable(folder / "removable");
    char value = '0';
    if (removable >> value) {
      facts.removable = facts.removable || value == '1';
      break;
    }
  }
  return facts;
}

// Inside a pseudo file system's tree ("/sys/fs/cgroup" under "/sys"): part of that tree.
bool InsidePseudo(const std::string& mountPoint, const std::vector<Volume>& pseudo) {
  for (const Volume& v : pseudo) {
    // The added slash keeps "/system" from counting as inside "/sys".
    if (v.mountPoint != "/" && mountPoint.size() > v.mountPoint.size() && mountPoint.rfind(v.mountPoint + "/", 0) == 0)
      return true;
  }
  return false;
}

}  // namespace

std::vector<MountEntry> ParseMounts(const std::string& text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    MountEntry mount;
    // Fields are split before they are unescaped, or a blank in a mount point would cut it in two.
    // Lines with fewer than three fields are skipped, further fields ignored.
    if (!(fields >> mount.source >> mount.mountPoint >> mount.fsType)) continue;
    mount.source = Unescape(mount.source);
    mount.mountPoint = Unescape(mount.mountPoint);
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

bool IsPseudoFileSystem(const std::string& fsType) {
  return OneOf(kPseudoTypes, fsType);
}

// The first matching test decides, so the order matters: an nfs root is remote and a tmpfs root is
// ram, while an overlay is fixed at "/" and unknown elsewhere.
int ClassifyMount(const MountEntry& mount, const BlockFacts& block) {
  const std::string& type = mount.fsType;
  if (IsPseudoFileSystem(type)) return kDriveUnknown;
  if (type == "iso9660" || type == "udf") return kDriveCdRom;
  if (type == "tmpfs" || type == "ramfs") return kDriveRam;
  if (OneOf(kRemoteTypes, type) || IsUserSpaceMount(type)) return kDriveRemote;
  // The root counts as a fixed disk whatever holds it (a container's overlay among them).
  if (mount.mountPoint == "/") return kDriveFixed;
  if (mount.source.rfind("/dev/", 0) == 0) return block.removable ? kDriveRemovable : kDriveFixed;
  // Pools whose source names no device.
  if (type == "zfs") return kDriveFixed;
  return kDriveUnknown;
}

std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts,
                              const std::function<BlockFacts(const std::string& device)>& blockFacts) {
  // The last mount of a mount point hides the earlier ones; the map keeps the sorted order.
  std::map<std::string, Volume> byPoint;
  for (const MountEntry& mount : mounts) {
    Volume volume{mount.mountPoint, mount.fsType, mount.source, kDriveUnknown, IsPseudoFileSystem(mount.fsType)};
    if (!volume.pseudo) {
      const bool device = mount.source.rfind("/dev/", 0) == 0;
      volume.driveType = ClassifyMount(mount, device ? blockFacts(mount.source) : BlockFacts{});
    }
    byPoint[mount.mountPoint] = std::move(volume);
  }
  std::vector<Volume> pseudo;
  // The pseudo mounts are copied out first, because the next loop moves the volumes away while it
  // still compares against them.
  for (const auto& [point, volume] : byPoint) {
    if (volume.pseudo) pseudo.push_back(volume);
  }
  std::vector<Volume> volumes;
  for (auto& [point, volume] : byPoint) {
    // A tmpfs on "/sys/fs/cgroup" was classified as ram above; below a sysfs on "/sys" it becomes
    // pseudo and loses that type.
    if (!volume.pseudo && InsidePseudo(point, pseudo)) {
      volume.pseudo = true;
      volume.driveType = kDriveUnknown;
    }
    volumes.push_back(std::move(volume));
  }
  return volumes;
}

// The table is read anew on each call. If it cannot be opened, the text stays empty and so does
// the list.
std::vector<Volume> MountedVolumes() {
  if (installedVolumes) return *installedVolumes;
  std::ifstream file("/proc/self/mounts");
  std::stringstream text;
  text << file.rdbuf();
  return VolumesOf(ParseMounts(text.str()), BlockFactsOf);
}

// The former list is saved before it is replaced, so scopes can nest if they end in reverse order.
// Sorting gives the order VolumesOf yields.
ScopedVolumes::ScopedVolumes(std::vector<Volume> volumes) : previous_(installedVolumes) {
  std::sort(volumes.begin(), volumes.end(),
            [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
  installedVolumes = std::move(volumes);
}

ScopedVolumes::~ScopedVolumes() {
  installedVolumes = previous_;
}

std::optional<uint64_t> FolderDevice(const std::string& path) {
  struct stat info {};
  // A relative path starts from the current folder. Only a link in the last part of the path is
  // left unfollowed.
  if (path.empty() || ::fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
    return std::nullopt;
  return static_cast<uint64_t>(info.st_dev);
}

}  // namespace platform
