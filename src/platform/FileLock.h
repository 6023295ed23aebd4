#pragma once

#include <string>

namespace platform {

// An advisory, exclusive lock on a lock file (flock), held until the object is destroyed or
// released. Processes of the program that take the same lock file never overlap in what they
// do under it; nothing stops a program that does not ask.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  enum class Result { Locked, Busy, NoLockFile };
  // Opens (creating) the lock file and waits up to about `waitMs` for the lock. NoLockFile
  // when the file cannot be opened (a folder that takes no files) or its file system has no
  // locks; Busy when another holder kept it for the whole wait.
  Result Acquire(const std::string& lockPath, int waitMs);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
