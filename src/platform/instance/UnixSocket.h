#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <string>
#include <string_view>

#include "platform/instance/InstanceFolder.h"

// What the sending and the listening side share about the copies' Unix-domain sockets.
namespace platform::detail {

// "<folder>/<id>.sock"
std::string SocketPathOf(const std::string& folder, InstanceId id);
// The id a socket's file name gives ("123.sock" → 123, the id as a process id is written); 0 for
// any other name.
InstanceId InstanceIdOfName(std::string_view name);

// The address of a socket file. A path too long for the address goes through a descriptor of
// its folder ("/proc/self/fd/N/name"), held as long as the address lives.
class SocketAddress {
 public:
  SocketAddress() = default;
  ~SocketAddress();
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool Set(const std::string& path);
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t Size() const { return sizeof address_; }

 private:
  sockaddr_un address_{};
  int folderFd_ = -1;
};

// The process at the other end of a connected socket, when it runs as this user.
bool PeerIsOurs(int fd, pid_t* pid);

// Writes every byte, without a SIGPIPE when the peer has gone.
bool SendAll(int fd, std::string_view bytes);

}  // namespace platform::detail
