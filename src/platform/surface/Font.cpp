/*
 * Maps Windows font names to installed families through one fixed table, matching whole names
 * without regard to case.
 */
#include "platform/surface/Font.h"

#include <array>
#include <utility>

#include "platform/TextEncoding.h"

namespace tk {
namespace {

// Keys must be lower case, since the lookup lowers only the requested name. The declared count
// must equal the rows: a larger one would leave null pairs at the end for the comparison to read.
constexpr std::array<std::pair<const char*, const char*>, 22> kSubstitutes{{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},
    {"georgia", "DejaVu Serif"},
    {"book antiqua", "DejaVu Serif"},
    {"garamond", "DejaVu Serif"},
    {"lucida console", "DejaVu Sans Mono"},
    {"consolas", "DejaVu Sans Mono"},
    {"terminal", "DejaVu Sans Mono"},
    {"fixedsys", "DejaVu Sans Mono"},
}};

}  // namespace

std::string FontFamilyFor(const std::string& name) {
  std::string key = platform::LowerCase1252(name);
  for (const auto& [windows, installed] : kSubstitutes) {
    if (key == windows) return installed;
  }
  // Hands back the caller's own spelling, not the lowered key.
  return name;
}

}  // namespace tk
