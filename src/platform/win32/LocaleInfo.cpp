#include "platform/win32/LocaleInfo.h"

#include <QDateTime>
#include <QLocale>

namespace platform {
namespace {

QDateTime ToQt(const DateTimeParts& parts) {
  return QDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second));
}

}  // namespace

std::string UserShortDatePattern() {
  return QLocale::system().dateFormat(QLocale::ShortFormat).trimmed().toStdString();
}

bool IsValidDateTime(const DateTimeParts& parts) {
  return QDate::isValid(parts.year, parts.month, parts.day) && QTime::isValid(parts.hour, parts.minute, parts.second);
}

std::string FormatDateTime(const DateTimeParts& parts, const std::string& pattern) {
  return QLocale::system().toString(ToQt(parts), QString::fromStdString(pattern)).toStdString();
}

}  // namespace platform
