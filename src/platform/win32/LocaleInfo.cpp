#include "platform/win32/LocaleInfo.h"

#include <QDateTime>
#include <QLocale>
#include <cstdlib>

namespace platform {
namespace {

std::string& FixedNumberLocale() {
  static std::string name;
  return name;
}

// The numeric locale's name as the environment gives it, without its code set and modifier
// ("de_DE.UTF-8@euro" is "de_DE").
std::string NumberLocaleName() {
  if (!FixedNumberLocale().empty()) return FixedNumberLocale();
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string name = value;
    return name.substr(0, name.find_first_of(".@"));
  }
  return "C";
}

QDateTime ToQt(const DateTimeParts& parts) {
  return QDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second));
}

}  // namespace

std::string UserShortDatePattern() {
  return QLocale::system().dateFormat(QLocale::ShortFormat).trimmed().toStdString();
}

std::string UserDecimalSeparator() {
  const std::string name = NumberLocaleName();
  if (name == "C" || name == "POSIX") return ".";
  // A name Qt does not know gives its C locale, whose separator is ".".
  return QLocale(QString::fromStdString(name)).decimalPoint().toStdString();
}

void SetNumberLocale(const std::string& name) {
  FixedNumberLocale() = name;
}

bool IsValidDateTime(const DateTimeParts& parts) {
  return QDate::isValid(parts.year, parts.month, parts.day) && QTime::isValid(parts.hour, parts.minute, parts.second);
}

std::string FormatDateTime(const DateTimeParts& parts, const std::string& pattern) {
  return QLocale::system().toString(ToQt(parts), QString::fromStdString(pattern)).toStdString();
}

}  // namespace platform
