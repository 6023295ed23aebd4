#include "platform/NameNumbers.h"

#include <charconv>

namespace platform {

std::optional<uint64_t> NumberInName(std::string_view text, uint64_t lowest, uint64_t highest) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  uint64_t value = 0;
  // Unsigned: no sign is read, and a value past 64 bits is an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

std::optional<long> ProcessIdInName(std::string_view text) {
  const std::optional<uint64_t> id = NumberInName(text, 1, kHighestProcessId);
  return id ? std::optional<long>(static_cast<long>(*id)) : std::nullopt;
}

}  // namespace platform
