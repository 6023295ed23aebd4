#include "platform/win32/LocaleInfo.h"

#include <QLocale>

namespace platform {

std::string UserShortDatePattern() {
  return QLocale::system().dateFormat(QLocale::ShortFormat).trimmed().toStdString();
}

}  // namespace platform
