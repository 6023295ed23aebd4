#pragma once

// A session bus of the test's own for the bus suites: a dbus-daemon listening in a folder of its
// own, without any service it could start, and the event loop run until a condition holds.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <string>

#include "support/TestFolders.h"
#include "support/Waits.h"

namespace pmtest {

inline void EnsureCoreApplication() {
  static int argc = 1;
  static char name[] = "platform_bus_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

// Lets events run for `ms` of real time, or until `done` holds; false when it never did.
inline bool RunEvents(
    int ms, const std::function<bool()>& done = [] { return false; }) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < ms) {
    if (done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done();
}

// The tests' deadline, as Qt's waits take it: only a failing test meets it.
inline int DeadlineMs() {
  return static_cast<int>(WaitDeadline().count());
}

// Lets events run until `done` holds or the deadline passes; false when it never did.
inline bool RunEventsUntil(const std::function<bool()>& done) {
  return RunEvents(DeadlineMs(), done);
}

// The number a bus gives the next connection it takes (":1.<n>", counted up), by taking one.
inline int NextConnectionNumber(const std::string& address) {
  const QString name = "counter";
  const QString unique = QDBusConnection::connectToBus(QString::fromStdString(address), name).baseService();
  QDBusConnection::disconnectFromBus(name);
  return unique.section('.', 1).toInt();
}

class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
    const std::string folder = pmtest::FreshFolder("bus");
    const std::string config = folder + "/bus.conf";
    pmtest::WriteFile(config,
                      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>session</type><listen>unix:dir=" +
                          folder +
                          "</listen><auth>EXTERNAL</auth>"
                          "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                          "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                          "</busconfig>\n");
    daemon_.start("dbus-daemon", {"--nofork", "--print-address=1", QString::fromStdString("--config-file=" + config)});
    if (daemon_.waitForReadyRead(DeadlineMs())) address = daemon_.readLine().trimmed().toStdString();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(2000);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  std::string address;

 private:
  QProcess daemon_;
};

}  // namespace pmtest
