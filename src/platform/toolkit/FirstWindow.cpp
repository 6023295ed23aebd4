#include "platform/toolkit/FirstWindow.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "platform/Folders.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/qt/QtApplication.h"

namespace platform {

bool QuitAfterStartRequested() {
  const char* value = std::getenv("PELMORAD_QUIT_AFTER_START");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

int RunFirstWindow(int argc, char** argv, const std::string& title, const std::function<void()>& showFirstWindow) {
  // Qt wants a private runtime folder; give it ours when the session has none.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const std::string runtime = RuntimeFolder();
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  std::unique_ptr<QApplication> app = tk::qt::OpenDisplay(argc, argv);
  if (!app) return 1;
  tk::App::SetTitle(title);
  showFirstWindow();
  if (QuitAfterStartRequested()) {
    // A zero timer fires once every event queued by start-up has been handled.
    QTimer::singleShot(0, app.get(), [] { tk::EndProgram(0); });
  }
  return tk::RunMainLoop();
}

}  // namespace platform
