#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The numbers in the names the program makes and later reads back (work folders, disk claims,
// desktop entries, instance sockets, creation records). A name is the program's only when each of
// its numbers is exactly what the program writes there: std::to_string of a value the program can
// give, so no sign, no blank, no leading zero, and no value past what the writer's type holds.
namespace platform {

// The highest process id a kernel gives (its PID_MAX_LIMIT).
inline constexpr uint64_t kHighestProcessId = 4194304;

// The value of `text` when it is a number as std::to_string writes it, from `lowest` to `highest`:
// decimal digits only, without a leading zero ("0" alone is zero); none otherwise.
std::optional<uint64_t> NumberInName(std::string_view text, uint64_t lowest, uint64_t highest);

// A process id so written: from 1 to kHighestProcessId.
std::optional<long> ProcessIdInName(std::string_view text);

}  // namespace platform
