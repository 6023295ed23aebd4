#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Keeping the desktop awake while the program shows pages by itself: no screen saver, screen lock
// or display power-off, and the pointer stays where it is. The desktops' own idle inhibition over
// the session bus does this (org.freedesktop.ScreenSaver, which KDE, XFCE and GNOME's settings
// daemon serve): the first poke takes an inhibition, and once the pokes have stopped for
// kIdleLapseMs of the program clock it is given back. Nothing here ever waits for the bus on the
// calling thread. Every poke while no inhibition is held (no bus, no such service, a refusal, or
// the answer still out) restarts the X server's idle time instead, as user input would, which
// keeps a plain X session's screen saver and display power-off away; elsewhere nothing happens.
namespace platform {

inline constexpr int64_t kIdleLapseMs = 2000;

class IdleInhibitor {
 public:
  virtual ~IdleInhibitor() = default;
  // The user is as good as active now; call it often (every slideshow tick).
  virtual void Poke() = 0;
};

// The inhibitor in force: the session bus's (made at first use) unless a test installed another.
IdleInhibitor& CurrentIdleInhibitor();
// Installs an inhibitor (not owned); nullptr restores the session bus's.
void SetIdleInhibitor(IdleInhibitor* inhibitor);

class ScopedIdleInhibitor {
 public:
  explicit ScopedIdleInhibitor(IdleInhibitor& inhibitor) { SetIdleInhibitor(&inhibitor); }
  ~ScopedIdleInhibitor() { SetIdleInhibitor(nullptr); }
  ScopedIdleInhibitor(const ScopedIdleInhibitor&) = delete;
  ScopedIdleInhibitor& operator=(const ScopedIdleInhibitor&) = delete;
};

// Counts the pokes (tests).
class FakeIdleInhibitor : public IdleInhibitor {
 public:
  void Poke() override { ++pokes; }
  int pokes = 0;
};

// Restarts the X server's idle time (what its screen saver and display power-off count) where the
// program runs on X11; nothing on another display system.
void ResetDisplayIdleTime();

// The address of the user's session bus: DBUS_SESSION_BUS_ADDRESS, else the socket "bus" in
// XDG_RUNTIME_DIR when it exists; "" when there is none. A bus is never started for the asking.
std::string SessionBusAddress();

// The inhibition on the bus at `busAddress` ("" for none). The bus is reached from a thread of its
// own; the calls go out without waiting and their answers come back through the event loop, which
// also looks every `checkEveryMs` of real time whether the pokes have stopped. It needs the
// toolkit's application object; without one it only restarts the display's idle time. A service
// that refuses (or is not there) is asked again only after the pokes have stopped once.
// `resetDisplayIdle` is what a poke without an inhibition calls (tests count it).
class DesktopIdleInhibitor : public IdleInhibitor {
 public:
  explicit DesktopIdleInhibitor(std::string busAddress, int checkEveryMs = 250,
                                std::function<void()> resetDisplayIdle = ResetDisplayIdleTime);
  // Gives an inhibition it holds back.
  ~DesktopIdleInhibitor() override;
  DesktopIdleInhibitor(const DesktopIdleInhibitor&) = delete;
  DesktopIdleInhibitor& operator=(const DesktopIdleInhibitor&) = delete;

  void Poke() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
