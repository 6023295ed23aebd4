#pragma once

#include <string>
#include <vector>

#include <sys/un.h>

// What the hand-off peer and the tests share: the peer's records and commands, and sockets made
// by hand.
namespace pmtest {

// A record is a kind and a text of any bytes ("<kind> <length>\n<text>\n"), appended in one write.

struct PeerRecord {
  std::string kind;
  std::string text;
  bool operator==(const PeerRecord&) const = default;
};

void AppendRecord(const std::string& file, const std::string& kind, const std::string& text);
std::vector<PeerRecord> ReadRecords(const std::string& file);

// A command for the peer, put in place whole; the peer takes it (reads and removes it).
void GiveCommand(const std::string& file, const std::string& command);
std::string TakeCommand(const std::string& file);

// The address of a socket file (its path must fit).
sockaddr_un SocketAddressOf(const std::string& path);
// A socket file nobody listens on, as a copy that crashed leaves it.
bool LeaveDeadSocket(const std::string& path);

}  // namespace pmtest
