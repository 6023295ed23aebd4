/*
 * Turns a copy's id into its socket path and back, makes an address from such a path, checks which
 * user is at the other end of a connection and sends bytes whole. Only a SocketAddress keeps state
 * between calls: the address and, for a long path, an open folder descriptor.
 */
#include "platform/instance/UnixSocket.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/NameNumbers.h"

namespace platform::detail {
namespace {

constexpr std::string_view kSocketSuffix = ".sock";

bool FitsAddress(const sockaddr_un& address, const std::string& path) {
  // The size must stay below the array's, so that a zero is left after the path: with Linux's 108
  // bytes, 107 characters fit and 108 do not.
  return path.size() < sizeof address.sun_path;
}

}  // namespace

std::string SocketPathOf(const std::string& folder, InstanceId id) {
  return folder + "/" + std::to_string(id) + std::string(kSocketSuffix);
}

InstanceId InstanceIdOfName(std::string_view name) {
  if (!name.ends_with(kSocketSuffix)) return 0;
  const std::optional<long> id = ProcessIdInName(name.substr(0, name.size() - kSocketSuffix.size()));
  return id ? static_cast<InstanceId>(*id) : 0;
}

SocketAddress::~SocketAddress() {
  if (folderFd_ >= 0) close(folderFd_);
}

bool SocketAddress::Set(const std::string& path) {
  address_ = {};
  address_.sun_family = AF_UNIX;
  if (FitsAddress(address_, path)) {
    std::memcpy(address_.sun_path, path.data(), path.size());
    return true;
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (folderFd_ >= 0) close(folderFd_);
  folderFd_ = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return false;
  // The slash stays in the tail: with descriptor 7, "<long folder>/123.sock" becomes
  // "/proc/self/fd/7/123.sock".
  const std::string shortPath = "/proc/self/fd/" + std::to_string(folderFd_) + path.substr(slash);
  if (!FitsAddress(address_, shortPath)) return false;
  std::memcpy(address_.sun_path, shortPath.data(), shortPath.size());
  return true;
}

bool PeerIsOurs(int fd, pid_t* pid) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  // Written before the users are compared, so the id may be set even when the result is false.
  if (pid != nullptr) *pid = credentials.pid;
  return credentials.uid == geteuid();
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    // send may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace platform::detail
