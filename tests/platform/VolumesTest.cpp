/*
 * Checks how the mount table becomes a list of volumes with drive types. The text is first split
 * into entries, each entry is classified from its source, mount point, file system and whether its
 * device is removable, and the entries are then merged into a sorted list. The first tests feed
 * made-up entries to one stage at a time, while the last reads the running system's own table and
 * then puts a fixed list in its place.
 */
#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::MountEntry;

// Blanks separate the fields, so a blank inside a name is written as \040, octal for 32. The empty
// line and the one with a single field are dropped, leaving two entries of four lines.
TEST(Volumes, MountLinesAreSplitAndTheirEscapesUndone) {
  const auto mounts = platform::ParseMounts(
      "/dev/sda1 / ext4 rw 0 0\n"
      "//server/My\\040Comics /mnt/My\\040Comics cifs rw 0 0\n"
      "\n"
      "broken\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].mountPoint, "/");
  EXPECT_EQ(mounts[1].source, "//server/My Comics");
  EXPECT_EQ(mounts[1].mountPoint, "/mnt/My Comics");
  EXPECT_EQ(mounts[1].fsType, "cifs");
}

// The file system alone does not decide: an overlay is a fixed drive at "/" but unknown elsewhere.
// A disc stays a CD-ROM drive although its device is removable, and a pool is fixed although its
// source is no path under /dev.
TEST(Volumes, EachMountGetsTheDriveTypeItStandsFor) {
  struct Case {
    const char* name;
    MountEntry mount;
    bool removable;
    int type;
  } cases[] = {
      {"a disk", {"/dev/sda2", "/home", "ext4"}, false, platform::kDriveFixed},
      {"a USB stick", {"/dev/sdb1", "/media/u/STICK", "vfat"}, true, platform::kDriveRemovable},
      {"an NTFS disk through fuse", {"/dev/sdc1", "/mnt/win", "fuseblk"}, false, platform::kDriveFixed},
      {"the root of a container", {"overlay", "/", "overlay"}, false, platform::kDriveFixed},
      {"another overlay", {"overlay", "/var/lib/x/merged", "overlay"}, false, platform::kDriveUnknown},
      {"a pool", {"tank/comics", "/tank/comics", "zfs"}, false, platform::kDriveFixed},
      {"NFS", {"server:/export", "/mnt/nfs", "nfs4"}, false, platform::kDriveRemote},
      {"SMB", {"//server/share", "/mnt/smb", "cifs"}, false, platform::kDriveRemote},
      {"sshfs", {"u@host:", "/mnt/ssh", "fuse.sshfs"}, false, platform::kDriveRemote},
      {"a disc", {"/dev/sr0", "/media/cd", "iso9660"}, true, platform::kDriveCdRom},
      {"RAM", {"tmpfs", "/run/user/1000", "tmpfs"}, false, platform::kDriveRam},
      {"proc", {"proc", "/proc", "proc"}, false, platform::kDriveUnknown},
      {"cgroups", {"cgroup2", "/sys/fs/cgroup", "cgroup2"}, false, platform::kDriveUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ClassifyMount(c.mount, {c.removable}), c.type);
  }
}

// Seven entries give six volumes, because /media/stick is mounted twice and the later tmpfs hides
// the stick. The tmpfs below /sys counts as pseudo and unknown, where the same file system at
// /media/stick is RAM.
TEST(Volumes, TheTableIsSortedTheLastMountWinsAndPseudoTreesSwallowTheirMounts) {
  const std::vector<MountEntry> mounts = {
      {"sysfs", "/sys", "sysfs"},
      {"tmpfs", "/sys/fs/cgroup", "tmpfs"},
      {"/dev/sdb1", "/media/stick", "vfat"},
      {"/dev/sda1", "/", "ext4"},
      {"proc", "/proc", "proc"},
      {"tmpfs", "/media/stick", "tmpfs"},
      {"/dev/sda2", "/home", "ext4"},
  };
  // The callback stands in for asking the system about a device. It calls only /dev/sda2
  // removable, which is why /home is expected to be removable despite its ext4.
  const auto volumes = platform::VolumesOf(
      mounts, [](const std::string& device) { return platform::BlockFacts{device == "/dev/sda2"}; });
  std::vector<std::string> points;
  for (const platform::Volume& v : volumes) points.push_back(v.mountPoint);
  // The indexes used below rely on this order.
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/home", "/media/stick", "/proc", "/sys", "/sys/fs/cgroup"}));
  EXPECT_EQ(volumes[0].driveType, platform::kDriveFixed);
  EXPECT_EQ(volumes[1].driveType, platform::kDriveRemovable);
  EXPECT_EQ(volumes[2].driveType, platform::kDriveRam);  // mounted over the stick
  EXPECT_TRUE(volumes[3].pseudo);
  EXPECT_TRUE(volumes[5].pseudo);
  EXPECT_EQ(volumes[5].driveType, platform::kDriveUnknown);
}

TEST(Volumes, TheRealTableHoldsTheRootAsAFixedDriveAndProcAsNone) {
  const auto volumes = platform::MountedVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().mountPoint, "/");
  EXPECT_EQ(volumes.front().driveType, platform::kDriveFixed);
  // The place of /proc depends on what the machine has mounted, so it is searched for; only "/" is
  // sure to sort first.
  const auto proc = std::find_if(volumes.begin(), volumes.end(), [](const auto& v) { return v.mountPoint == "/proc"; });
  ASSERT_NE(proc, volumes.end());
  EXPECT_TRUE(proc->pseudo);

  // From here MountedVolumes answers with these two instead of the real table. They are given in
  // reverse, so finding "/a" first shows that a replaced list is sorted as well. Here the mount
  // point comes before the source, unlike in MountEntry.
  platform::ScopedVolumes fake({{"/b", "ext4", "/dev/b", platform::kDriveFixed}, {"/a", "tmpfs", "tmpfs", 6}});
  ASSERT_EQ(platform::MountedVolumes().size(), 2u);
  EXPECT_EQ(platform::MountedVolumes()[0].mountPoint, "/a");
}

}  // namespace
