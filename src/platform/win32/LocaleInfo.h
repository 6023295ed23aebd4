#pragma once

#include <string>

// What the user's locale says about formats.
namespace platform {

// The user's short-date picture in the Qt date pattern language (for example "dd/MM/yyyy"),
// taken from the environment's locale (LC_ALL, LC_TIME, LANG); empty when none is known.
std::string UserShortDatePattern();

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};
// Whether the parts name a real date and time of day.
bool IsValidDateTime(const DateTimeParts& parts);
// The date and time in a Qt date pattern, names (of months, days) in the user's language.
std::string FormatDateTime(const DateTimeParts& parts, const std::string& pattern);

}  // namespace platform
