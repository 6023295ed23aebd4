#pragma once

#include <cstdint>
#include <string>

// What the user's locale says about formats.
namespace platform {

// The user's short-date picture in the Qt date pattern language (for example "dd/MM/yyyy"),
// taken from the environment's locale (LC_ALL, LC_TIME, LANG); empty when none is known.
std::string UserShortDatePattern();

// The user's decimal separator ("." or "," in most languages), from the first of LC_ALL,
// LC_NUMERIC and LANG that is set, read at each call; "." for the C locale or none.
std::string UserDecimalSeparator();
// Fixes the locale whose separator UserDecimalSeparator answers, as a name such as "de_DE"; ""
// gives the environment's back. Tests use it so their results do not depend on the machine.
void SetNumberLocale(const std::string& name);
// A whole number with its thousands grouped by the user's separator ("#,##0": "1,234,567" in
// English, "1.234.567" in German); the C locale groups with ",".
std::string FormatGroupedNumber(int64_t value);
// A number with exactly `decimals` decimals, the user's decimal separator and no grouping
// ("0.00": "12.35", "12,35" in German).
std::string FormatFixedNumber(double value, int decimals);

class ScopedNumberLocale {
 public:
  explicit ScopedNumberLocale(const std::string& name) { SetNumberLocale(name); }
  ~ScopedNumberLocale() { SetNumberLocale(""); }
  ScopedNumberLocale(const ScopedNumberLocale&) = delete;
  ScopedNumberLocale& operator=(const ScopedNumberLocale&) = delete;
};

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};
// Whether the parts name a real date and time of day.
bool IsValidDateTime(const DateTimeParts& parts);
// The date and time in a Qt date pattern, names (of months, days) in the user's language.
std::string FormatDateTime(const DateTimeParts& parts, const std::string& pattern);

}  // namespace platform
