#include "platform/toolkit/FirstWindow.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "platform/Folders.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/qt/QtApplication.h"
#include "platform/toolkit/qt/QtSessionEnd.h"

namespace platform {
namespace {

std::unique_ptr<QApplication> application;
constexpr const char* kStartMinimisedVariable = "PELMORAD_START_MINIMISED";

}  // namespace

bool QuitAfterStartRequested() {
  const char* value = std::getenv("PELMORAD_QUIT_AFTER_START");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

void AskNextStartMinimised() {
  setenv(kStartMinimisedVariable, "1", 1);
}

bool TakeStartMinimisedRequest() {
  const char* value = std::getenv(kStartMinimisedVariable);
  const bool asked = value != nullptr && std::string(value) == "1";
  unsetenv(kStartMinimisedVariable);
  return asked;
}

bool OpenDisplay(const std::string& programName, const std::string& title) {
  if (application) return true;
  // Qt wants a private runtime folder; give it ours when the session has none.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const std::string runtime = RuntimeFolder();
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  // Qt keeps the count and the array for the application's lifetime.
  static std::string name;
  static char* argv[2] = {};
  static int argc = 1;
  name = programName;
  argv[0] = name.data();
  application = tk::qt::OpenDisplay(argc, argv);
  if (!application) return false;
  // The backend watches for the end of the session: a signal that comes from here on (the instance
  // socket already tells others we run) ends the program through its unload.
  tk::detail::ActiveBackend();
  tk::App::SetTitle(title);
  return true;
}

void CatchEndSignals() {
  tk::qt::CatchEndSignals();
}

void LeaveEndSignalsToTheirDefault() {
  tk::qt::LeaveEndSignalsToTheirDefault();
}

bool DisplayOpen() {
  return application != nullptr;
}

int RunProgramLoop() {
  if (QuitAfterStartRequested()) {
    // A zero timer fires once every event queued by start-up has been handled.
    if (application) {
      QTimer::singleShot(0, application.get(), [] { tk::EndProgram(0); });
    } else {
      tk::EndProgram(0);
    }
  }
  const int code = tk::RunMainLoop();
  application.reset();
  return code;
}

}  // namespace platform
