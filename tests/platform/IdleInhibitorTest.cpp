// The desktop's idle inhibition against a private bus (a dbus-daemon of the test's own) with a
// small screen saver service of the test's own, on a fake program clock.
#include "platform/shell/IdleInhibitor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PrivateBus.h"
#include "support/TestFolders.h"

namespace {

using pmtest::EnsureCoreApplication;
using pmtest::PrivateBus;
using pmtest::RunEvents;
using pmtest::RunEventsUntil;
using pmtest::ScopedVariable;

constexpr int kCheckEveryMs = 10;

// The desktop's screen saver as far as idle inhibition goes: answers Inhibit with a new cookie
// and logs every call.
class FakeScreenSaver : public QDBusVirtualObject {
 public:
  QString introspect(const QString& /*path*/) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != "org.freedesktop.ScreenSaver") return false;
    std::string call = message.member().toStdString();
    for (const QVariant& argument : message.arguments()) call += " " + argument.toString().toStdString();
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    if (message.member() == "Inhibit") {
      connection.send(message.createReply(QVariant::fromValue(++cookie_)));
    } else {
      connection.send(message.createReply());
    }
    return true;
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  size_t CallCount() { return Calls().size(); }

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  uint cookie_ = 41;
};

class IdleInhibitorBus : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureCoreApplication(); }
  void SetUp() override {
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to start";
  }
  ~IdleInhibitorBus() override {
    if (serviceConnection) QDBusConnection::disconnectFromBus("fake-screensaver");
  }

  // The fake service takes its name on the bus.
  void OfferService() {
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address), "fake-screensaver");
    ASSERT_TRUE(connection.isConnected());
    ASSERT_TRUE(connection.registerVirtualObject("/org/freedesktop/ScreenSaver", &service));
    ASSERT_TRUE(connection.registerService("org.freedesktop.ScreenSaver"));
    serviceConnection = true;
  }
  bool WaitForCalls(size_t count) {
    return RunEventsUntil([&] { return service.CallCount() >= count; });
  }

  PrivateBus bus;
  FakeScreenSaver service;
  bool serviceConnection = false;
  platform::FakeClock clock{5000};
  platform::ScopedClock clockInstalled{clock};
};

TEST_F(IdleInhibitorBus, TheFirstPokeInhibitsAndTwoSecondsWithoutOneGiveItBack) {
  OfferService();
  {
    platform::DesktopIdleInhibitor inhibitor(bus.address, kCheckEveryMs);
    inhibitor.Poke();
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(service.Calls(), std::vector<std::string>({"Inhibit Pelmorad Slideshow"}));

    // Pokes less than 2 s apart ask for nothing more, however long they go on.
    for (int i = 0; i < 3; ++i) {
      clock.Advance(1500);
      inhibitor.Poke();
      RunEvents(50);
    }
    clock.Advance(platform::kIdleLapseMs - 1);
    RunEvents(100);
    EXPECT_EQ(service.CallCount(), 1u);

    clock.Advance(1);
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(service.Calls()[1], "UnInhibit 42");

    // The next slideshow takes a new inhibition.
    inhibitor.Poke();
    ASSERT_TRUE(WaitForCalls(3));
    EXPECT_EQ(service.Calls()[2], "Inhibit Pelmorad Slideshow");
    RunEvents(50);
  }
  // Its end gives the inhibition it holds back.
  ASSERT_TRUE(WaitForCalls(4));
  EXPECT_EQ(service.Calls()[3], "UnInhibit 43");
}

TEST_F(IdleInhibitorBus, WithoutTheServiceNothingIsAskedAgainUntilThePokesHaveStopped) {
  QDBusConnection observer = QDBusConnection::connectToBus(QString::fromStdString(bus.address), "observer");
  ASSERT_TRUE(observer.isConnected());
  const auto clients = [&observer] { return observer.interface()->registeredServiceNames().value().size(); };
  const qsizetype before = clients();
  platform::DesktopIdleInhibitor inhibitor(bus.address, kCheckEveryMs);
  inhibitor.Poke();
  // Its question goes out as soon as it is on the bus, and the bus refuses it at once.
  ASSERT_TRUE(RunEventsUntil([&] { return clients() > before; }));
  RunEvents(300);
  // The service comes up while the slideshow runs: it is not asked during this one.
  OfferService();
  for (int i = 0; i < 5; ++i) {
    clock.Advance(100);
    inhibitor.Poke();
    RunEvents(20);
  }
  RunEvents(100);
  EXPECT_EQ(service.CallCount(), 0u);

  clock.Advance(platform::kIdleLapseMs);
  RunEvents(100);
  inhibitor.Poke();
  ASSERT_TRUE(WaitForCalls(1));
  EXPECT_EQ(service.Calls(), std::vector<std::string>({"Inhibit Pelmorad Slideshow"}));
  QDBusConnection::disconnectFromBus("observer");
}

TEST(IdleInhibitor, WithoutABusEveryPokeRestartsTheDisplaysIdleTime) {
  EnsureCoreApplication();
  for (const char* address : {"", "unix:path=/nonexistent/pelmorad-bus"}) {
    SCOPED_TRACE(address);
    int resets = 0;
    platform::DesktopIdleInhibitor inhibitor(address, kCheckEveryMs, [&resets] { ++resets; });
    for (int i = 0; i < 3; ++i) {
      inhibitor.Poke();
      RunEvents(50);
    }
    EXPECT_EQ(resets, 3);
  }
}

// The display's idle time is restarted until the desktop holds an inhibition, and again once it
// has been given back; a refusing bus leaves it to the display at every poke.
TEST_F(IdleInhibitorBus, TheDisplaysIdleTimeIsRestartedWhileNoInhibitionIsHeld) {
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "the service answers" : "no service");
    if (offered && !serviceConnection) OfferService();
    int resets = 0;
    platform::DesktopIdleInhibitor inhibitor(offered ? bus.address : "unix:path=/nonexistent/pelmorad-bus",
                                             kCheckEveryMs, [&resets] { ++resets; });
    inhibitor.Poke();
    EXPECT_EQ(resets, 1);  // the answer is still out
    if (!offered) {
      for (int i = 0; i < 5; ++i) {
        clock.Advance(100);
        inhibitor.Poke();
        RunEvents(20);
      }
      EXPECT_EQ(resets, 6);
      continue;
    }
    // Once the inhibition is held, a poke leaves the display alone.
    const auto pokeLeavesDisplay = [&] {
      const int before = resets;
      inhibitor.Poke();
      return resets == before;
    };
    ASSERT_TRUE(RunEventsUntil(pokeLeavesDisplay));
    EXPECT_TRUE(pokeLeavesDisplay());
    clock.Advance(platform::kIdleLapseMs);
    const size_t calls = service.CallCount();
    ASSERT_TRUE(WaitForCalls(calls + 1));  // given back
    const int before = resets;
    inhibitor.Poke();
    EXPECT_EQ(resets, before + 1);
    RunEvents(50);
  }
}

// A socket file at `path`, left for the test to find.
void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

TEST(IdleInhibitor, TheSessionBusIsTheVariablesOrTheRuntimeFoldersSocket) {
  const std::string withSocket = pmtest::FreshFolder("run with socket");
  MakeSocket(withSocket + "/bus");
  const std::string withFile = pmtest::FreshFolder("run");
  pmtest::WriteFile(withFile + "/bus", "");
  std::string escaped;
  for (char c : withSocket + "/bus") escaped += c == ' ' ? std::string("%20") : std::string(1, c);
  struct Case {
    const char* name;
    std::optional<std::string> address, runtime;
    std::string expected;
  } cases[] = {
      {"the variable", "unix:path=/run/user/7/bus", withSocket, "unix:path=/run/user/7/bus"},
      {"the runtime folder's socket", std::nullopt, withSocket, "unix:path=" + escaped},
      {"an empty variable counts as unset", "", withSocket, "unix:path=" + escaped},
      {"a plain file named bus", std::nullopt, withFile, ""},
      {"no runtime folder", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
    ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(platform::SessionBusAddress(), c.expected);
  }
}

}  // namespace
