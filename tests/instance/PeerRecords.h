#pragma once

#include <string>
#include <vector>

// What the hand-off peer writes down and reads, shared by the peer and the tests. Each record is
// a kind and a text of any bytes ("<kind> <length>\n<text>\n"), appended in one write.
namespace pmtest {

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

}  // namespace pmtest
