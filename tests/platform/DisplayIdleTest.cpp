// The X server's idle time restarted by a poke, on a private X server (Xvfb) that the test starts
// and reads through its screen saver extension, as a screen saver would.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "platform/PrivateXServer.h"
#include "platform/shell/IdleInhibitor.h"

// Last: Xlib's macros (Status, Bool, None) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

using pmtest::PrivateXServer;

constexpr int kDeadlineMs = 20000;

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
