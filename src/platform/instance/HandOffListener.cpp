#include "platform/instance/HandOffListener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/instance/HandOffMessage.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/UnixSocket.h"

namespace platform {
namespace {

constexpr int kMessageWaitMs = 2000;
constexpr int kBacklog = 64;
// Copies hand over one path each, at once: more connections open than this are a flood, and the
// oldest idle one makes room for the next.
constexpr size_t kMaxConnections = 16;

// One sender's connection until its message is in. Its Qt objects go with deleteLater, since
// the connection usually ends inside one of their own signals.
struct Connection {
  int fd = -1;
  StartIdentity sender;
  HandOffReader reader;
  QSocketNotifier* notifier = nullptr;
  QTimer* deadline = nullptr;
  // When the sender was last heard from (accepted, or bytes read), in the listener's own count.
  uint64_t heard = 0;
};

// Bytes from the sender wait to be read: its connection is not idle, whatever came before.
bool HasBytesWaiting(const Connection& connection) {
  char byte;
  return recv(connection.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

class Listener {
 public:
  bool Start(HandOffReceiver receiver);
  void Stop();
  bool Listening() const { return fd_ >= 0; }
  // The socket's file, when it is still the one this copy bound (for the end of the process).
  void RemoveOwnSocketFile() const;

 private:
  void AcceptPending();
  // The connection longest unheard among those with no bytes waiting, else among all.
  int OldestIdle() const;
  void ReadFrom(int key);
  void Handle(int key, const std::string& path);
  // Detaches a connection and gives its descriptor to the caller.
  int Release(int key);
  void Drop(int key);

  int fd_ = -1;
  std::string path_;
  ino_t inode_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  HandOffReceiver receiver_;
  std::map<int, Connection> connections_;
  int nextKey_ = 0;
  uint64_t heardCount_ = 0;
};

Listener& TheListener() {
  // Never destroyed: its Qt objects must not outlive the application's loop into static
  // destruction; the end of the process closes the socket, and the handler below its file.
  static auto* listener = new Listener;
  return *listener;
}

void RemoveSocketAtExit() {
  TheListener().RemoveOwnSocketFile();
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A listening socket under the final name, bound first under a name no other copy looks at.
int ListenAt(const std::string& temporary, const std::string& final) {
  detail::SocketAddress address;
  if (!address.Set(temporary)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  unlink(temporary.c_str());
  const bool ok = bind(fd, address.Get(), address.Size()) == 0 && chmod(temporary.c_str(), 0600) == 0 &&
                  listen(fd, kBacklog) == 0 && std::rename(temporary.c_str(), final.c_str()) == 0;
  if (ok) return fd;
  close(fd);
  unlink(temporary.c_str());
  return -1;
}

bool Listener::Start(HandOffReceiver receiver) {
  if (Listening()) return true;
  const std::string folder = InstanceFolder();
  if (QCoreApplication::instance() == nullptr || folder.empty()) return false;
  const std::string final = detail::SocketPathOf(folder, OwnInstanceId());
  fd_ = ListenAt(final + ".pmtmp", final);
  if (fd_ < 0) return false;
  path_ = final;
  inode_ = InodeOf(final);
  receiver_ = std::move(receiver);
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { AcceptPending(); });
  static const bool exitHandler = std::atexit(RemoveSocketAtExit) == 0;
  (void)exitHandler;
  return true;
}

void Listener::Stop() {
  if (!Listening()) return;
  notifier_->setEnabled(false);
  notifier_->deleteLater();
  notifier_ = nullptr;
  RemoveOwnSocketFile();
  close(fd_);
  fd_ = -1;
  while (!connections_.empty()) Drop(connections_.begin()->first);
}

void Listener::RemoveOwnSocketFile() const {
  if (!path_.empty() && inode_ != 0 && InodeOf(path_) == inode_) unlink(path_.c_str());
}

void Listener::AcceptPending() {
  for (;;) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && errno == EINTR) continue;
    if (fd < 0) return;
    pid_t sender = 0;
    if (!detail::PeerIsOurs(fd, &sender)) {
      close(fd);
      continue;
    }
    if (connections_.size() >= kMaxConnections) Drop(OldestIdle());
    const int key = nextKey_++;
    Connection& connection = connections_[key];
    connection.fd = fd;
    // Now, while the sender is connected: should it end, its answers fail and nothing is taken.
    connection.sender = StartOfProcess(sender);
    connection.heard = ++heardCount_;
    connection.notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(connection.notifier, &QSocketNotifier::activated, connection.notifier,
                     [this, key] { ReadFrom(key); });
    connection.deadline = new QTimer;
    connection.deadline->setSingleShot(true);
    QObject::connect(connection.deadline, &QTimer::timeout, connection.deadline, [this, key] { Drop(key); });
    connection.deadline->start(kMessageWaitMs);
  }
}

int Listener::OldestIdle() const {
  auto oldest = connections_.end();
  bool oldestBusy = true;
  for (auto it = connections_.begin(); it != connections_.end(); ++it) {
    const bool busy = HasBytesWaiting(it->second);
    if (oldest == connections_.end() || (oldestBusy && !busy) ||
        (busy == oldestBusy && it->second.heard < oldest->second.heard)) {
      oldest = it;
      oldestBusy = busy;
    }
  }
  return oldest == connections_.end() ? -1 : oldest->first;
}

void Listener::ReadFrom(int key) {
  auto found = connections_.find(key);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  char buffer[1024];
  while (connection.reader.Current() == HandOffReader::State::Incomplete) {
    const size_t wanted = std::min(sizeof buffer, connection.reader.Wanted());
    const ssize_t got = recv(connection.fd, buffer, wanted, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) break;
    connection.heard = ++heardCount_;
    connection.reader.Feed(std::string_view(buffer, static_cast<size_t>(got)));
  }
  if (connection.reader.Current() == HandOffReader::State::Complete) {
    Handle(key, connection.reader.Path());
  } else {
    Drop(key);
  }
}

void Listener::Handle(int key, const std::string& message) {
  const std::string path = message;  // the connection goes now, and its reader with it
  const StartIdentity sender = connections_.at(key).sender;
  const int fd = Release(key);
  // Taking the path may run events, and with them other connections or even Stop; this one no
  // longer belongs to the listener. A sender that gave up on this copy meanwhile (it was stopped)
  // opens the path itself: the answers then find nobody, and the path is not taken here too.
  if (receiver_.accepting && receiver_.accepting() && detail::SendAll(fd, std::string(1, char(kHandOffTaken))) &&
      detail::SendAll(fd, std::string(1, char(kHandOffAnswer))) && receiver_.receive) {
    receiver_.receive(path, sender);
  }
  close(fd);
}

int Listener::Release(int key) {
  auto found = connections_.find(key);
  if (found == connections_.end()) return -1;
  Connection& connection = found->second;
  connection.notifier->setEnabled(false);
  connection.notifier->deleteLater();
  connection.deadline->stop();
  connection.deadline->deleteLater();
  const int fd = connection.fd;
  connections_.erase(found);
  return fd;
}

void Listener::Drop(int key) {
  const int fd = Release(key);
  if (fd >= 0) close(fd);
}

}  // namespace

bool StartHandOffListener(HandOffReceiver receiver) {
  return TheListener().Start(std::move(receiver));
}

void StopHandOffListener() {
  TheListener().Stop();
}

bool HandOffListening() {
  return TheListener().Listening();
}

}  // namespace platform
