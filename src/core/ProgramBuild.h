#pragma once

// This build of the program: what --version says, and the dates the new-version reminder goes by.
namespace modMainStart {

inline constexpr const char* kVersionText = "Pelmorad 2.82.00";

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
