#pragma once

#include <string>

// This build of the program: what --version and the about window say, and the dates the
// new-version reminder goes by.
namespace modMainStart {

inline constexpr const char* kVersionText = "Pelmorad 2.82.00";

// The kinds of build the about window names after the version (the CMake options PELMORAD_BETA and
// PELMORAD_PORTABLE; Debug is the build type). A build for Wine is never made here.
struct BuildVariant {
  bool beta = false;
  bool debug = false;
  bool forWine = false;
  bool portable = false;
};
BuildVariant ThisBuildVariant();
// "Pelmorad v2.82 r00" followed by the variant's marks in their fixed order.
std::string AboutVersionText(BuildVariant variant);

struct BuildMonth {
  int year;
  int month;  // 1..12
};

constexpr BuildMonth MonthsLater(BuildMonth from, int months) {
  const int index = from.year * 12 + (from.month - 1) + months;
  return {index / 12, index % 12 + 1};
}

// The month this build was released.
inline constexpr BuildMonth kBuildReleased{2026, 12};
// The first month in which the new-version reminder shows itself and may ask: by then a newer
// build can be expected to exist, and a new installation of this one is not asked at once.
inline constexpr BuildMonth kNewVersionReminderFrom = MonthsLater(kBuildReleased, 18);

}  // namespace modMainStart
