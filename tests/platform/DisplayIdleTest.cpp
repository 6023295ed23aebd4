// The X server's idle time restarted by a poke, on a private X server (Xvfb) that the test starts
// and reads through its screen saver extension, as a screen saver would.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <string>

#include "platform/shell/IdleInhibitor.h"

// Last: Xlib's macros (Status, Bool, None) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

constexpr int kDeadlineMs = 20000;

// An X server of the test's own, on the first free display number it picks itself.
class PrivateXServer {
 public:
  PrivateXServer() {
    const std::string program = QStandardPaths::findExecutable("Xvfb").toStdString();
    int fds[2];
    if (program.empty() || pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&wait, 1, kDeadlineMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  std::string name;  // "" when the server did not come up

 private:
  pid_t pid_ = -1;
};

// Milliseconds since the last input, as the server's screen saver extension counts them.
unsigned long IdleMs(Display* display) {
  XScreenSaverInfo info{};
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info);
  return info.idle;
}

// Runs the application's events until `done` holds or the deadline passes.
template <class Done>
bool WaitFor(Done done) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > kDeadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TEST(DisplayIdle, APokeWithoutTheDesktopsInhibitionRestartsTheIdleTimeOfX) {
  PrivateXServer server;
  if (server.name.empty()) GTEST_SKIP() << "no Xvfb to start";
  setenv("DISPLAY", server.name.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "platform_display_tests";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  Display* observer = XOpenDisplay(server.name.c_str());
  ASSERT_NE(observer, nullptr);
  int eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XScreenSaverQueryExtension(observer, &eventBase, &errorBase));

  // No session bus: the poke goes to the display itself.
  platform::DesktopIdleInhibitor inhibitor("");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WaitFor([&] { return IdleMs(observer) >= 500; }));
    const unsigned long before = IdleMs(observer);
    inhibitor.Poke();
    // The idle time only grows unless input, or a reset, comes.
    EXPECT_TRUE(WaitFor([&] { return IdleMs(observer) < before; }));
  }
  XCloseDisplay(observer);
}

}  // namespace
