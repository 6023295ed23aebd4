#include "platform/toolkit/qt/QtSessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>

#include "platform/EndRequest.h"
#include "platform/toolkit/Forms.h"

namespace tk::qt {
namespace {

// The pipe lives as long as the process: a signal may come while no watch exists.
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t signalled = 0;  // the first signal caught, 0 before one

void OnSignal(int signal) {
  if (signalled != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  signalled = signal;
  // Work that never returns to the event loop sees this at once.
  platform::RequestEnd();
  const int saved = errno;
  const char byte = 1;
  if (write(pipeEnds[1], &byte, 1) < 0) {
    // A full pipe already holds the request.
  }
  errno = saved;
}

bool InstallSignalHandlers() {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : platform::EndSignals()) sigaction(signal, &action, nullptr);
  return true;
}

void DrainPipe() {
  char bytes[16];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
}

// Qt's warnings when the connection to the X server has broken (its own check of the connection,
// and Xlib's input-output error), each followed by exit(1).
constexpr const char* kBrokenConnection = "The X11 connection broke";
// As a start without a display.
constexpr int kDisplayLostExitCode = 1;

std::function<void()>& DisplayLostProcedure() {
  static std::function<void()> procedure;
  return procedure;
}
std::atomic<bool> displayLost{false};
QtMessageHandler passedOn = nullptr;

// " (X11 error N)" from Qt's "(error N)" or "(code N)"; "" without a number.
std::string ErrorNumberOf(const QString& message) {
  static const QRegularExpression number(R"(\((?:error|code) (\d+)\))");
  const QRegularExpressionMatch match = number.match(message);
  return match.hasMatch() ? " (X11 error " + match.captured(1).toStdString() + ")" : std::string();
}

bool OnWindowsThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// Instead of Qt's exit(1): the static destructors it would run delete windows after Qt's own
// storage is gone. Everything still lives here, so the program's procedure can save; then the
// process ends without a destructor. The procedure runs on the windows' thread only, and once:
// should the warning come again inside it, the process ends at once.
[[noreturn]] void EndForLostDisplay(const QString& message) {
  if (displayLost.exchange(true)) std::_Exit(kDisplayLostExitCode);
  std::fprintf(stderr, "%s: the connection to the display broke%s; the program ends\n",
               qPrintable(QCoreApplication::applicationName()), ErrorNumberOf(message).c_str());
  std::fflush(stderr);
  if (OnWindowsThread() && DisplayLostProcedure()) {
    try {
      DisplayLostProcedure()();
    } catch (...) {
    }
  }
  std::fflush(nullptr);
  std::_Exit(kDisplayLostExitCode);
}

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String(kBrokenConnection))) EndForLostDisplay(message);
  passedOn(type, context, message);
}

}  // namespace

bool DisplayLost() {
  return displayLost;
}

bool CatchEndSignals() {
  static const bool installed = InstallSignalHandlers();
  return installed;
}

void LeaveEndSignalsToTheirDefault() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : platform::EndSignals()) sigaction(signal, &action, nullptr);
  // Nothing writes into the pipe now; closed, it cannot sit where a child looks for its lifeline.
  for (int& end : pipeEnds) {
    if (end >= 0) close(end);
    end = -1;
  }
  if (signalled != 0) std::raise(signalled);
}

SessionEndWatch::SessionEndWatch() {
  const bool installed = CatchEndSignals();
  // For the rest of the process; every other message goes on as before.
  static const bool watching = (passedOn = qInstallMessageHandler(WatchMessages), true);
  (void)watching;
  if (installed) {
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
      DrainPipe();
      EndSession();
    });
  }
  // The session manager's request to end reaches the application as a Quit event.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SessionEndWatch::~SessionEndWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
  EndSession();
  return true;
}

}  // namespace tk::qt

namespace tk {

void SetDisplayLostProcedure(std::function<void()> procedure) {
  qt::DisplayLostProcedure() = std::move(procedure);
}

}  // namespace tk
