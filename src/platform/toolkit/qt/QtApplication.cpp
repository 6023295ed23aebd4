#include "platform/toolkit/qt/QtApplication.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <QAccessible>
#include <QByteArray>
#include <QStringList>
#include <QThreadPool>

#include "platform/EndRequest.h"
#include "platform/shell/IdleInhibitor.h"

namespace tk::qt {
namespace {

// The platform Qt will take: a -platform argument, else QT_QPA_PLATFORM (may list several, split
// by ';'), else the default (which needs a display server).
std::string PlatformWanted(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return argv[i + 1];
  }
  const char* variable = std::getenv("QT_QPA_PLATFORM");
  return variable != nullptr ? variable : "";
}

// Platforms that draw without a display server (offscreen, minimal, vnc, the frame buffer).
bool NeedsDisplayServer(const std::string& platforms) {
  if (platforms.empty()) return true;
  for (const QString& entry : QString::fromStdString(platforms).split(';', Qt::SkipEmptyParts)) {
    const QString name = entry.section(':', 0, 0);
    if (name != "xcb" && name != "wayland" && !name.startsWith("wayland-")) return false;
  }
  return true;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void SayNoDisplay() {
  std::fprintf(stderr, "%s\n", kNoDisplayMessage);
  std::fflush(stderr);
}

// While the application is made: Qt's fatal "no platform plugin could be initialised" becomes our
// message and exit code 1, instead of an abort with a core dump. Other messages pass as Qt writes
// them.
void FatalMeansNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    SayNoDisplay();
    std::_Exit(1);
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address no library connects to, at once: the bus is not there.
constexpr const char* kNoBus = "disabled:";

// Qt's own services join the session bus the first time one asks (the accessibility bridge when the
// first widget is made, from any later moment of the start), and the bus library, given no
// address, runs "dbus-launch" to start a bus. Here they ask once, before any window, with the
// address the program's own bus users take (SessionBusAddress: never a bus started for the
// asking); the library keeps the address it was given first. Once the end has been asked for,
// they get none at all. Only the library's first look sees the variable: the programs this one
// starts get it as it was.
void SettleSessionBus() {
  if (platform::EndRequested()) {
    setenv(kBusVariable, kNoBus, 1);
    return;
  }
  const char* given = std::getenv(kBusVariable);
  const std::string before = given != nullptr ? given : "";
  const std::string address = platform::SessionBusAddress();
  setenv(kBusVariable, address.empty() ? kNoBus : address.c_str(), 1);
  {
    const platform::EndSignalsHeldBack held;
    QAccessible::isActive();
  }
  if (given != nullptr) {
    setenv(kBusVariable, before.c_str(), 1);
  } else {
    unsetenv(kBusVariable);
  }
}

// Qt's painting, smooth scaling and conversions share large work out over its global thread pool,
// which makes its threads at the first large fill and lets each go after 30 s idle, so a paint could
// start threads at any later moment, the end's included, and the pool cannot be told to start none.
// They are made here, with the display, and kept: the pool starts a thread for each task while the
// others hold theirs, and each task holds its thread until all have one (or the bound has passed:
// the pool then makes the rest when it needs them, as before). Nothing waits for them here.
constexpr std::chrono::seconds kMeetingBound{2};

void MakeQtPoolThreads() {
  struct Meeting {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
  };
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int count = pool->maxThreadCount();
  auto meeting = std::make_shared<Meeting>();
  const auto allArrived = [meeting, count] { return meeting->arrived >= count; };
  const platform::EndSignalsHeldBack held;
  for (int i = 0; i < count; ++i) {
    pool->start([meeting, allArrived] {
      std::unique_lock lock(meeting->mutex);
      ++meeting->arrived;
      meeting->changed.notify_all();
      meeting->changed.wait_for(lock, kMeetingBound, allArrived);
    });
  }
}

}  // namespace

void UseDevicePixels() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
  UseDevicePixels();
  if (NeedsDisplayServer(PlatformWanted(argc, argv)) && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    SayNoDisplay();
    return nullptr;
  }
  // The program's menu bars are its own, drawn in its windows: Qt never looks for a desktop's
  // global menu (on the session bus) for them.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QtMessageHandler previous = qInstallMessageHandler(FatalMeansNoDisplay);
  std::unique_ptr<QApplication> app;
  {
    // The display's threads (its connection's reader here, the bus's and Qt's pool below) leave the
    // end's signals to this one.
    const platform::EndSignalsHeldBack held;
    app = std::make_unique<QApplication>(argc, argv);
  }
  qInstallMessageHandler(previous);
  SettleSessionBus();
  if (!platform::EndRequested()) MakeQtPoolThreads();
  return app;
}

}  // namespace tk::qt
