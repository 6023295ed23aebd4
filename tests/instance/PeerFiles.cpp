/*
 * Passes messages between a test and its peer process through plain files. Records pile up in one
 * file and are parsed from its start at every read, while a command sits alone in its file until
 * it is taken. The socket helpers build a Unix address and bind a socket file that stays behind
 * after its descriptor is closed.
 */
#include "instance/PeerFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pmtest {

void AppendRecord(const std::string& file, const std::string& kind, const std::string& text) {
  const std::string record = kind + " " + std::to_string(text.size()) + "\n" + text + "\n";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!write(fd, record.data(), record.size());
  close(fd);
}

std::vector<PeerRecord> ReadRecords(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<PeerRecord> records;
  size_t at = 0;
  while (at < all.size()) {
    const size_t blank = all.find(' ', at);
    // With no blank found, this search starts at npos and finds nothing either, so one check
    // covers both.
    const size_t end = all.find('\n', blank);
    if (blank == std::string::npos || end == std::string::npos) break;
    const size_t length = std::stoul(all.substr(blank + 1, end - blank - 1));
    // Counts header, text and closing newline: "a 2\nhi\n" has end at 3, and 3+1+2+1 = 7 is its
    // whole size. A record not yet complete stops the reading, and a later call picks it up.
    if (end + 1 + length + 1 > all.size()) break;
    records.push_back({all.substr(at, blank - at), all.substr(end + 1, length)});
    at = end + 1 + length + 1;
  }
  return records;
}

void GiveCommand(const std::string& file, const std::string& command) {
  const std::string temporary = file + ".new";
  std::ofstream(temporary, std::ios::binary) << command;
  // The rename swaps the finished file in at once, so the reader cannot meet half a command. A
  // command not yet taken is replaced.
  std::rename(temporary.c_str(), file.c_str());
}

std::string TakeCommand(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  return command;
}

sockaddr_un SocketAddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the field holds; the zeroed struct supplies the ending null.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

bool LeaveDeadSocket(const std::string& path) {
  const sockaddr_un address = SocketAddressOf(path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace pmtest
