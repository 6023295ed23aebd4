#include "platform/instance/InstanceSockets.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/instance/CopyWaits.h"
#include "platform/instance/HandOffMessage.h"
#include "platform/instance/UnixSocket.h"

namespace platform {
namespace {

using detail::SocketAddress;

// A copy that runs reads the message within 2 s and answers at once; on a loaded machine it may
// take longer, so each answer is waited for this long.
constexpr std::chrono::milliseconds kAnswerWait{5000};
// A copy whose queue of waiting connections is full lets nobody in until it takes one.
constexpr std::chrono::milliseconds kConnectWait{5000};

enum class Probe { Alive, Dead, Busy, Foreign };

// A connection to a copy, or why there is none: the probe, and how the wait to get in ended.
struct Link {
  int fd = -1;
  Probe probe = Probe::Foreign;
  CopyWait wait = CopyWait::Done;
};

// The next byte, when it comes within the slice (true): its value, or -1 when the copy closed.
bool ReadByteWithin(int fd, std::chrono::milliseconds slice, int& byte) {
  pollfd watched{fd, POLLIN, 0};
  const int ready = poll(&watched, 1, static_cast<int>(slice.count()));
  if (ready <= 0) return false;  // nothing yet, or a signal came: looked at again
  unsigned char got = 0;
  const ssize_t read = recv(fd, &got, 1, MSG_DONTWAIT);
  if (read < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  byte = read == 1 ? got : -1;
  return true;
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

// Connects without blocking, again while the copy's queue is full; the error of the last try.
int ConnectWithin(int fd, const SocketAddress& address, InstanceId id, CopyWait& wait) {
  int error = 0;
  wait = WaitOnCopy(
      kConnectWait, [id] { return id; },
      [&](std::chrono::milliseconds slice) {
        error = connect(fd, address.Get(), address.Size()) == 0 ? 0 : errno;
        if (error != EAGAIN && error != EINTR) return true;
        std::this_thread::sleep_for(slice);
        return false;
      });
  return wait == CopyWait::Done ? error : EAGAIN;
}

// Connects to the copy `id`: the connected socket when it is alive.
Link ConnectTo(const std::string& folder, InstanceId id) {
  Link link;
  const std::string path = detail::SocketPathOf(folder, id);
  SocketAddress address;
  if (id <= 0 || !address.Set(path)) return link;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return link;
  const ino_t inode = SocketInode(path);
  const int error = ConnectWithin(fd, address, id, link.wait);
  if (error != 0) {
    close(fd);
    if (error == ECONNREFUSED || error == ENOENT) {
      link.probe = Probe::Dead;
      if (error == ECONNREFUSED) RemoveDeadSocket(path, inode);
    } else if (error == EAGAIN) {
      link.probe = Probe::Busy;
    }
    return link;
  }
  pid_t peer = 0;
  if (!detail::PeerIsOurs(fd, &peer) || peer != id) {
    close(fd);
    return link;
  }
  // The message goes whole, as a blocking socket sends it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  link.fd = fd;
  link.probe = Probe::Alive;
  return link;
}

Probe ProbeInstance(const std::string& folder, InstanceId id) {
  const Link link = ConnectTo(folder, id);
  if (link.fd >= 0) close(link.fd);
  return link.probe;
}

HandOffResult ResultOf(CopyWait wait) {
  switch (wait) {
    case CopyWait::Stopped:
      return HandOffResult::Stopped;
    case CopyWait::TooLong:
      return HandOffResult::TooLong;
    case CopyWait::Done:
    case CopyWait::EndAsked:
      break;
  }
  return HandOffResult::NotTaken;
}

// "taken", then the answer, each within its bound; taken once both have come.
HandOffResult AwaitAnswers(int fd, InstanceId id) {
  for (const int expected : {int{kHandOffTaken}, int{kHandOffAnswer}}) {
    int byte = -1;
    const CopyWait wait = WaitOnCopy(
        kAnswerWait, [id] { return id; },
        [fd, &byte](std::chrono::milliseconds slice) { return ReadByteWithin(fd, slice, byte); });
    if (wait != CopyWait::Done) return ResultOf(wait);
    if (byte != expected) return HandOffResult::NotTaken;
  }
  return HandOffResult::Taken;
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
    // A copy too busy to let us in still runs, and so does a stopped one.
    const Probe probe = ProbeInstance(folder, id);
    running = running || probe == Probe::Alive || probe == Probe::Busy;
  }
  return running;
}

HandOffResult SendHandOff(WindowHandle window, const std::string& path) {
  const std::optional<std::string> message = EncodeHandOff(path);
  const std::string folder = InstanceFolder();
  if (!message || folder.empty()) return HandOffResult::NotTaken;
  const InstanceId id = ProcessOfWindow(window);
  const Link link = ConnectTo(folder, id);
  if (link.fd < 0) return ResultOf(link.wait);
  const HandOffResult result = detail::SendAll(link.fd, *message) ? AwaitAnswers(link.fd, id) : HandOffResult::NotTaken;
  // A copy given up on that reads the message later cannot answer any more, and takes nothing.
  close(link.fd);
  return result;
}

}  // namespace platform
