#include "platform/toolkit/qt/QtSessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include "platform/toolkit/Forms.h"

namespace tk::qt {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe lives as long as the process: a signal may come while no watch exists.
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t signalled = 0;

void OnSignal(int signal) {
  if (signalled != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  signalled = 1;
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
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  return true;
}

void DrainPipe() {
  char bytes[16];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

SessionEndWatch::SessionEndWatch() {
  static const bool installed = InstallSignalHandlers();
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
