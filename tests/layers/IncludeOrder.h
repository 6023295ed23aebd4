#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The include-order check: which folder a file belongs to, on which level, and which
// `#include "…"` lines reach a folder on the same level or above.
namespace layers {

class Order {
 public:
  // One level a line from the bottom, its folders separated by blanks; '#' starts a comment.
  static Order Parse(const std::string& text);

  // The folder a path (relative to src/) belongs to: the longest listed folder it lies in;
  // empty for a path in none.
  std::string UnitOf(const std::string& path) const;
  int LevelOf(const std::string& unit) const;  // -1 for an unlisted folder
  const std::vector<std::vector<std::string>>& Levels() const { return levels_; }

 private:
  std::vector<std::vector<std::string>> levels_;
  std::map<std::string, int> level_of_;
};

struct SourceFile {
  std::string path;  // relative to src/
  std::string text;
};

struct Violation {
  std::string file;
  int line = 0;
  std::string include;  // as written
  std::string target;   // the folder it reaches
  std::string Describe() const;
};

// Every include line that runs upward or sideways. An include is resolved against the including
// file's folder first, then src/; one that names no file of `files` (a system or generated
// header) is not checked, nor are files in no listed folder.
std::vector<Violation> FindViolations(const Order& order, const std::vector<SourceFile>& files);

// "<file> <include>  <reason>" lines; a line without a reason is returned in `missing_reason`.
struct Exceptions {
  std::map<std::pair<std::string, std::string>, std::string> reasons;
  std::vector<std::string> missing_reason;
  static Exceptions Parse(const std::string& text);
};

struct Verdict {
  std::vector<Violation> unexcused;
  std::vector<std::pair<std::string, std::string>> stale;  // exceptions no include line needs
};
Verdict Judge(const std::vector<Violation>& found, const Exceptions& exceptions);

}  // namespace layers
