/*
 * Keeps the desktop from going idle for as long as pokes keep coming, through the session bus. The
 * first poke starts a thread that connects; its result is queued back to the event loop, where the
 * inhibition is asked for and the answer stores the cookie needed to give it back. A timer
 * compares the time of the last poke with the program clock and releases the inhibition after the
 * lapse. The state has no lock, so pokes must come from the thread that made the object.
 */
#include "platform/shell/IdleInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/Clock.h"
#include "platform/EndRequest.h"

namespace platform {
namespace {

// Not owned: an installed inhibitor must outlive its installation, since later calls go straight
// through this pointer.
IdleInhibitor* installed = nullptr;

QDBusMessage ScreenSaverCall(const char* method) {
  return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                        "org.freedesktop.ScreenSaver", method);
}

// A value inside a bus address: bytes outside the plain set go as %xx.
std::string EscapedAddressValue(const std::string& value) {
  constexpr std::string_view kPlain = "-_/.\\*";
  std::string escaped;
  // Unsigned, so a byte such as 0xC3 becomes "%c3"; a negative char would be widened to ffffffc3
  // before printing.
  for (const unsigned char c : value) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       kPlain.find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      escaped += static_cast<char>(c);
    } else {
      // Room for "%", two digits and the terminating zero: a space gives "%20".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      escaped += hex;
    }
  }
  return escaped;
}

}  // namespace

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return "";
  const std::string socket = std::string(runtime) + "/bus";
  std::error_code error;
  if (!std::filesystem::is_socket(socket, error)) return "";
  return "unix:path=" + EscapedAddressValue(socket);
}

struct DesktopIdleInhibitor::Impl {
  // None is final: a connection that failed is not tried again by this object.
  enum class Bus { NotAsked, Connecting, Ready, None };
  // Asking keeps further pokes from sending a second Inhibit, whose cookie would overwrite the
  // first.
  enum class Hold { None, Asking, Held };

  Impl(std::string busAddress, int checkEveryMs, std::function<void()> resetDisplayIdle)
      : address(std::move(busAddress)), resetIdle(std::move(resetDisplayIdle)) {
    // Qt keeps bus connections by name for the whole process, so each object numbers its own and
    // closes no other's.
    static std::atomic<int> serial{0};
    name = QStringLiteral("pelmorad-idle-%1").arg(++serial);
    lapseCheck.setInterval(checkEveryMs);
    QObject::connect(&lapseCheck, &QTimer::timeout, &context, [this] { CheckLapse(); });
  }

  // The thread is joined first because it uses `this` and `context`. A Connected call it queued
  // but that has not run yet is dropped when `context` is destroyed. The release goes before the
  // disconnect, which takes away the connection it is sent on.
  ~Impl() {
    lapseCheck.stop();
    if (connector.joinable()) connector.join();
    if (hold == Hold::Held) Release();
    if (bus != Bus::NotAsked) QDBusConnection::disconnectFromBus(name);
  }

  void Poke() {
    AskBus();
    if (hold != Hold::Held && resetIdle) resetIdle();
  }

  void AskBus() {
    // With any of these the time is not stamped and the timer not started, so a poke costs nothing
    // more than the display reset.
    if (address.empty() || bus == Bus::None || QCoreApplication::instance() == nullptr || EndRequested()) return;
    lastPoke = CurrentClock().Milliseconds();
    if (!wanted) {
      wanted = true;
      lapseCheck.start();
    }
    // While connecting nothing is done here: Connected asks as soon as the bus is ready.
    if (bus == Bus::NotAsked) {
      Connect();
    } else if (bus == Bus::Ready) {
      Ask();
    }
  }

  // Connecting waits for the bus's greeting, so it happens off the calling thread.
  void Connect() {
    bus = Bus::Connecting;
    // Address and name are copied into the thread, so it reads no member that the owning thread
    // may change.
    connector = std::thread([this, target = QString::fromStdString(address), name = name] {
      const bool connected = QDBusConnection::connectToBus(target, name).isConnected();
      // Queued to the thread of `context`, so `bus` and `hold` are never changed from the
      // connecting thread.
      QMetaObject::invokeMethod(
          &context, [this, connected] { Connected(connected); }, Qt::QueuedConnection);
    });
  }

  void Connected(bool connected) {
    bus = connected ? Bus::Ready : Bus::None;
    if (connected) Ask();
  }

  // Runs on each poke once the bus is ready, and once after connecting, when the pokes may have
  // lapsed already; `wanted` then stops it.
  void Ask() {
    if (!wanted || refused || hold != Hold::None || EndRequested()) return;
    hold = Hold::Asking;
    QDBusMessage call = ScreenSaverCall("Inhibit");
    call << QStringLiteral("Pelmorad") << QStringLiteral("Slideshow");
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(name).asyncCall(call), &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context, [this](QDBusPendingCallWatcher* answer) {
      Answered(*answer);
      answer->deleteLater();
    });
  }

  void Answered(const QDBusPendingCallWatcher& answer) {
    const QDBusPendingReply<uint> reply = answer;
    // A refusal is remembered, or every following tick would ask again; CheckLapse clears it.
    if (reply.isError()) {
      hold = Hold::None;
      refused = true;
      return;
    }
    cookie = reply.value();
    hold = Hold::Held;
    // The pokes stopped while the question was out.
    if (!wanted) Release();
  }

  // With a last poke at 10000, a check at 11900 changes nothing (1900 is below 2000), and one at
  // 12150 lapses. If the answer is still out then, `hold` stays Asking and Answered gives the
  // inhibition back, unless new pokes have set `wanted` again by that time.
  void CheckLapse() {
    if (CurrentClock().Milliseconds() - lastPoke < kIdleLapseMs) return;
    wanted = false;
    refused = false;
    lapseCheck.stop();
    if (hold == Hold::Held) Release();
  }

  void Release() {
    hold = Hold::None;
    // Once the end is asked for, the bus lifts the inhibition with the connection.
    if (EndRequested()) return;
    QDBusMessage call = ScreenSaverCall("UnInhibit");
    call << cookie;
    QDBusConnection(name).send(call);
  }

  // Destroyed last: the answers and the checks it carries end with it.
  QObject context;
  QTimer lapseCheck;
  std::string address;
  std::function<void()> resetIdle;
  QString name;
  std::thread connector;
  Bus bus = Bus::NotAsked;
  Hold hold = Hold::None;
  bool wanted = false;
  bool refused = false;
  int64_t lastPoke = 0;
  // Means something only while `hold` is Held; UnInhibit has to name the same number that Inhibit
  // returned.
  uint cookie = 0;
};

DesktopIdleInhibitor::DesktopIdleInhibitor(std::string busAddress, int checkEveryMs,
                                           std::function<void()> resetDisplayIdle)
    : impl_(std::make_unique<Impl>(std::move(busAddress), checkEveryMs, std::move(resetDisplayIdle))) {}

DesktopIdleInhibitor::~DesktopIdleInhibitor() = default;

void DesktopIdleInhibitor::Poke() {
  impl_->Poke();
}

IdleInhibitor& CurrentIdleInhibitor() {
  if (installed != nullptr) return *installed;
  // Never destroyed: the bus may be gone with the application object at exit.
  static DesktopIdleInhibitor* session = new DesktopIdleInhibitor(SessionBusAddress());
  return *session;
}

void SetIdleInhibitor(IdleInhibitor* inhibitor) {
  installed = inhibitor;
}

}  // namespace platform
