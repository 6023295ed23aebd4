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

// The user's number locale; the C locale keeps its "." and groups with ",".
QLocale NumberLocale() {
  const std::string name = NumberLocaleName();
  if (name == "C" || name == "POSIX") return QLocale::c();
  // A name Qt does not know gives its C locale.
  return QLocale(QString::fromStdString(name));
}

QDateTime ToQt(const DateTimeParts& parts) {
  return QDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second));
}

}  // namespace

std::string UserShortDatePattern() {
  return QLocale::system().dateFormat(QLocale::ShortFormat).trimmed().toStdString();
}

std::string UserDecimalSeparator() {
  return NumberLocale().decimalPoint().toStdString();
}

// Digits stay ASCII whatever the locale's own digits are; only the separators are the user's.
std::string FormatGroupedNumber(int64_t value) {
  const QLocale locale = NumberLocale();
  const std::string separator = locale == QLocale::c() ? "," : locale.groupSeparator().toStdString();
  const std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

std::string FormatFixedNumber(double value, int decimals) {
  std::string text = QString::number(value, 'f', decimals).toStdString();
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, UserDecimalSeparator());
  return text;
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
