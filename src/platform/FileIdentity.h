#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Which file or folder a path reaches, so that a walk over folders can tell a folder it has
// already been in, whatever link or mount led there again; and which contents a file holds, so that
// work done on a file is not taken for another put in its place.
namespace platform {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
  size_t operator()(const FileIdentity& id) const { return static_cast<size_t>(id.device * 1000003u ^ id.inode); }
};

// The identity of what the path reaches after following links; none when it cannot be reached.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The identity of what a descriptor is open on; none when it cannot be read.
std::optional<FileIdentity> IdentityOfOpen(int fd);

// A new entry made beside a path (CreateTemporaryBeside, MakeFolderBeside): its path, and the
// identities of the folder it was made in and of the entry itself, read from what was made rather
// than looked up again by name.
struct MadeEntry {
  std::string path;
  FileIdentity folder;
  FileIdentity entry;
  bool operator==(const MadeEntry&) const = default;
};

// A file and the state of its contents: another file renamed over the path, or the file written,
// grown or cut since, gives another stamp (every write moves the change time).
struct FileStamp {
  FileIdentity identity;
  uint64_t size = 0;
  int64_t changedNs = 0;  // the change time (ctime), in nanoseconds
  bool operator==(const FileStamp&) const = default;
};

// The stamp of what the path reaches after following links; none when it cannot be reached.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace platform
