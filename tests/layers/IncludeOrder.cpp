/*
 * Turns a text of folder levels into an Order, scans sources for quoted includes that reach the
 * same or a higher level, and splits the hits by a list of exceptions. Order::Parse comes first,
 * FindViolations needs its result, and Judge takes those violations together with what
 * Exceptions::Parse read. Nothing here reads the disk: paths are handled as text, and files arrive
 * with their content.
 */
#include "layers/IncludeOrder.h"

#include <filesystem>
#include <regex>
#include <sstream>

namespace layers {
namespace {

std::string StripComment(const std::string& line) {
  return line.substr(0, line.find('#'));
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Normal(const std::filesystem::path& path) {
  return path.lexically_normal().generic_string();
}

}  // namespace

Order Order::Parse(const std::string& text) {
  Order order;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> units = Words(StripComment(line));
    // Blank and comment-only lines must not use up a level number, as the number is the count of
    // levels stored so far.
    if (units.empty()) continue;
    for (const std::string& unit : units) order.level_of_[unit] = static_cast<int>(order.levels_.size());
    order.levels_.push_back(units);
  }
  return order;
}

std::string Order::UnitOf(const std::string& path) const {
  std::string best;
  for (const auto& [unit, level] : level_of_) {
    // The '/' test keeps "core" from claiming "core2/A.h". "containers/jobs/Extract.h" lies in
    // both "containers" and "containers/jobs", and the longer one wins.
    bool inside = path.size() > unit.size() && path.compare(0, unit.size(), unit) == 0 && path[unit.size()] == '/';
    if (inside && unit.size() > best.size()) best = unit;
  }
  return best;
}

int Order::LevelOf(const std::string& unit) const {
  auto found = level_of_.find(unit);
  return found == level_of_.end() ? -1 : found->second;
}

std::string Violation::Describe() const {
  return file + ":" + std::to_string(line) + ": #include \"" + include + "\" reaches " + target;
}

std::vector<Violation> FindViolations(const Order& order, const std::vector<SourceFile>& files) {
  std::set<std::string> known;
  // All paths are gathered first, so an include can resolve to a file that comes later in the
  // list.
  for (const SourceFile& file : files) known.insert(Normal(file.path));
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Violation> found;
  for (const SourceFile& file : files) {
    std::string unit = order.UnitOf(file.path);
    int level = order.LevelOf(unit);
    if (level < 0) continue;
    std::istringstream in(file.text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include_line)) continue;
      std::string include = match[1];
      // From "core/Config.cpp", "../ui/Look.h" becomes "ui/Look.h", while "core/Config.h" becomes
      // "core/core/Config.h", which is normally unknown, so the next line tries it from the root.
      std::string target = Normal(std::filesystem::path(file.path).parent_path() / include);
      if (!known.count(target)) target = Normal(include);
      if (!known.count(target)) continue;
      std::string target_unit = order.UnitOf(target);
      // Must come before the level test, because a folder is on its own level and >= would report
      // it.
      if (target_unit.empty() || target_unit == unit) continue;
      if (order.LevelOf(target_unit) >= level) found.push_back({file.path, number, include, target_unit});
    }
  }
  return found;
}

Exceptions Exceptions::Parse(const std::string& text) {
  Exceptions exceptions;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string file, include, reason;
    if (!(words >> file >> include)) continue;
    std::getline(words >> std::ws, reason);
    if (reason.empty()) {
      exceptions.missing_reason.push_back(line);
      continue;
    }
    exceptions.reasons[{file, include}] = reason;
  }
  return exceptions;
}

Verdict Judge(const std::vector<Violation>& found, const Exceptions& exceptions) {
  Verdict verdict;
  std::set<std::pair<std::string, std::string>> used;
  for (const Violation& violation : found) {
    // The line number is left out of the key, so one exception covers every such include in its
    // file, wherever it moves.
    std::pair<std::string, std::string> key{violation.file, violation.include};
    if (exceptions.reasons.count(key)) {
      used.insert(key);
    } else {
      verdict.unexcused.push_back(violation);
    }
  }
  for (const auto& [key, reason] : exceptions.reasons) {
    if (!used.count(key)) verdict.stale.push_back(key);
  }
  return verdict;
}

}  // namespace layers
