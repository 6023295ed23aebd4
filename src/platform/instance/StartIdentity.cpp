#include "platform/instance/StartIdentity.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace platform {
namespace {

// The process's start time is the 22nd field of /proc/PID/stat. The second, the command name in
// parentheses, may hold blanks and parentheses itself: the fields from the third on follow the last ')'.
constexpr int kStartTimeField = 22;

uint64_t NumberOf(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

uint64_t StartTimeIn(std::string_view stat) {
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string_view::npos) return 0;
  std::string_view rest = stat.substr(nameEnd + 1);
  for (int field = 3;; ++field) {
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const size_t end = std::min(rest.find(' '), rest.size());
    if (field == kStartTimeField) return NumberOf(rest.substr(0, end));
    if (end == rest.size()) return 0;
    rest.remove_prefix(end);
  }
}

}  // namespace

StartIdentity OwnStart() {
  static const StartIdentity own = StartOfProcess(static_cast<InstanceId>(getpid()));
  return own;
}

StartIdentity StartOfProcess(InstanceId pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  // Whole: a name may even hold a line break.
  const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return {pid > 0 ? StartTimeIn(stat) : 0, pid};
}

}  // namespace platform
