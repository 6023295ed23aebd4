// What Qt's own services do on the session bus while a program's display opens and its first
// window shows, in a private X server (Xvfb) with a private bus (a dbus-daemon of the test's own)
// that numbers its connections in the order it takes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/PrivateBus.h"
#include "platform/PrivateXServer.h"
#include "platform/Process.h"
#include "support/TestFolders.h"

namespace {

using pmtest::NextConnectionNumber;

namespace fs = std::filesystem;

// A "dbus-launch" first on the path, which only leaves a mark that it ran.
std::string FakeBusLauncher(const std::string& mark) {
  const std::string folder = pmtest::FreshFolder("launcher");
  const std::string program = folder + "/dbus-launch";
  pmtest::WriteFile(program, "#!/bin/sh\necho ran > '" + mark + "'\nexit 1\n");
  fs::permissions(program, fs::perms::owner_all);
  return folder + ":" + std::getenv("PATH");
}

bool RunProbe(bool ending) {
  platform::ProcessRequest request{SESSION_BUS_PROBE, {}};
  if (ending) request.arguments.push_back("end");
  request.output = platform::OutputMode::Inherit;
  return platform::RunProcess(request).Succeeded();
}

class SessionBusStart : public testing::Test {
 protected:
  void SetUp() override {
    if (server.name.empty()) GTEST_SKIP() << "no Xvfb to start";
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to start";
  }

  pmtest::IsolatedEnvironment environment;
  pmtest::PrivateXServer server;
  pmtest::PrivateBus bus;
  pmtest::ScopedVariable display{"DISPLAY", server.name};
  pmtest::ScopedVariable platform{"QT_QPA_PLATFORM", "xcb"};
};

// Without a session bus, none is started: no "dbus-launch" runs, whatever a window asks for.
TEST_F(SessionBusStart, WithoutABusNoneIsStarted) {
  const std::string mark = environment.temp + "/launched";
  const pmtest::ScopedVariable path("PATH", FakeBusLauncher(mark));
  const pmtest::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  EXPECT_TRUE(RunProbe(false));
  EXPECT_FALSE(fs::exists(mark));
}

// Qt's services join the bus while the display opens, unless the end has been asked for by then:
// then nothing joins it, the first window's widgets included.
TEST_F(SessionBusStart, OnceTheEndIsAskedForQtJoinsNoBus) {
  const pmtest::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address);
  for (const bool ending : {true, false}) {
    SCOPED_TRACE(ending ? "the end asked for" : "running");
    const int before = NextConnectionNumber(bus.address);
    EXPECT_TRUE(RunProbe(ending));
    const int joined = NextConnectionNumber(bus.address) - before - 1;
    if (ending) {
      EXPECT_EQ(joined, 0);
    } else {
      EXPECT_GE(joined, 1);
    }
  }
}

}  // namespace
