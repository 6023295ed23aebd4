#pragma once

#include <string>

// A folder on a btrfs file system of its own, for one test: btrfs reports each subvolume's files
// on a device of their own, not the file system's device the kernel names elsewhere (its list of
// locks). The image lies in the sandbox and is mounted on a loop device in a private mount
// namespace of the calling thread: the processes it starts see the folder, the rest of the machine
// never does. Needs root, mkfs.btrfs (btrfs-progs), a free loop device and btrfs in the kernel.
namespace pmtest {

class BtrfsFolder {
 public:
  BtrfsFolder();
  // Unmounts the folder and puts the thread back in its own mount namespace and working folder.
  ~BtrfsFolder();
  BtrfsFolder(const BtrfsFolder&) = delete;
  BtrfsFolder& operator=(const BtrfsFolder&) = delete;

  // The folder, the file system's top (mode 0700); "" when it could not be made, and why in Missing().
  const std::string& Path() const { return path_; }
  const std::string& Missing() const { return missing_; }

 private:
  // Makes the image; false, with `missing_` set, when it cannot.
  bool MakeImage(const std::string& image);
  // Mounts it in a namespace of the thread's own; false, with `missing_` set, when it cannot.
  bool MountPrivately(const std::string& image, const std::string& folder);

  std::string path_;
  std::string missing_;
  int ownNamespace_ = -1;  // the thread's mount namespace before, while it is in another
  int ownFolder_ = -1;     // its working folder then
};

}  // namespace pmtest
