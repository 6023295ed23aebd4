#include "platform/instance/InstanceSockets.h"

#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/instance/HandOffMessage.h"
#include "platform/instance/UnixSocket.h"

namespace platform {
namespace {

using detail::SocketAddress;

// "taken" comes as soon as the copy has read the message, which it does within 2 s.
constexpr int kTakenWaitMs = 5000;
// A copy whose queue of waiting connections is full makes connect wait; this bounds that wait.
constexpr timeval kConnectWait{5, 0};

enum class Probe { Alive, Dead, Busy, Foreign };

int ReadByte(int fd, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&watched, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    unsigned char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? byte : -1;
  }
}

ino_t SocketInode(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid() ? st.st_ino : 0;
}

// A socket nobody listens on any more is left by a copy that died. The inode is compared before
// and after, so a copy that just put a new socket under the name keeps it.
void RemoveDeadSocket(const std::string& path, ino_t before) {
  if (before != 0 && SocketInode(path) == before) unlink(path.c_str());
}

// Connects to the copy `id`; the connected socket when it is alive, else -1.
int ConnectTo(const std::string& folder, InstanceId id, Probe& probe) {
  probe = Probe::Foreign;
  const std::string path = detail::SocketPathOf(folder, id);
  SocketAddress address;
  if (id <= 0 || !address.Set(path)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kConnectWait, sizeof kConnectWait);
  const ino_t inode = SocketInode(path);
  int result;
  do {
    result = connect(fd, address.Get(), address.Size());
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    close(fd);
    if (error == ECONNREFUSED || error == ENOENT) {
      probe = Probe::Dead;
      if (error == ECONNREFUSED) RemoveDeadSocket(path, inode);
    } else if (error == EAGAIN || error == ETIMEDOUT || error == EINPROGRESS) {
      probe = Probe::Busy;
    }
    return -1;
  }
  pid_t peer = 0;
  if (!detail::PeerIsOurs(fd, &peer) || peer != id) {
    close(fd);
    return -1;
  }
  probe = Probe::Alive;
  return fd;
}

Probe ProbeInstance(const std::string& folder, InstanceId id) {
  Probe probe;
  const int fd = ConnectTo(folder, id, probe);
  if (fd >= 0) close(fd);
  return probe;
}

}  // namespace

bool IsWindow(WindowHandle window) {
  const std::string folder = InstanceFolder();
  return !folder.empty() && ProbeInstance(folder, ProcessOfWindow(window)) == Probe::Alive;
}

bool AnotherInstanceRunning() {
  const std::string folder = InstanceFolder();
  if (folder.empty()) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) return false;
  const InstanceId own = OwnInstanceId();
  bool running = false;
  while (const dirent* entry = readdir(listing.get())) {
    const InstanceId id = detail::InstanceIdOfName(entry->d_name);
    if (id == 0 || id == own) continue;
    // A copy too busy to let us in still runs.
    const Probe probe = ProbeInstance(folder, id);
    running = running || probe == Probe::Alive || probe == Probe::Busy;
  }
  return running;
}

bool SendHandOff(WindowHandle window, const std::string& path) {
  const std::optional<std::string> message = EncodeHandOff(path);
  const std::string folder = InstanceFolder();
  if (!message || folder.empty()) return false;
  Probe probe;
  const int fd = ConnectTo(folder, ProcessOfWindow(window), probe);
  if (fd < 0) return false;
  const bool taken = detail::SendAll(fd, *message) && ReadByte(fd, kTakenWaitMs) == kHandOffTaken;
  // The answer comes once the copy has the path in hand (it opens it afterwards); a copy that
  // ends meanwhile closes the connection.
  if (taken) ReadByte(fd, -1);
  close(fd);
  return taken;
}

}  // namespace platform
