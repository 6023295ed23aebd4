#include "platform/toolkit/FirstWindow.h"

#include <cstdlib>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace platform {

bool QuitAfterStartRequested() {
  const char* value = std::getenv("PELMORAD_QUIT_AFTER_START");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

int RunFirstWindow(int argc, char** argv, const std::string& title) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromStdString(title));
  window.resize(800, 600);
  window.show();
  if (QuitAfterStartRequested()) {
    // A zero timer fires once every event queued by start-up has been handled.
    QTimer::singleShot(0, &app, [] { QApplication::quit(); });
  }
  return app.exec();
}

}  // namespace platform
