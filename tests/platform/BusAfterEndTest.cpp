// Once the program's end is asked for, none of its own users of the session bus joins it, on a
// private bus (a dbus-daemon of the test's own) that numbers its connections in the order it takes
// them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/EndRequest.h"
#include "platform/PrivateBus.h"
#include "platform/players/MusicPlayers.h"
#include "platform/shell/IdleInhibitor.h"

namespace {

using pmtest::NextConnectionNumber;

constexpr int kLapseCheckMs = 10;
// Long enough for any join: the players wait for one under way at most this long.
constexpr int kJoinBoundMs = 5000;

// Each use, done to its end: whatever joined the bus for it has joined when it returns.
using Use = std::function<void(const std::string& address)>;

void ListPlayers(const std::string& address) {
  platform::SessionBusMusicPlayers players(address, kJoinBoundMs);
  players.Players();
}

void CommandAPlayer(const std::string& address) {
  platform::SessionBusMusicPlayers players(address, kJoinBoundMs);
  players.Send("org.mpris.MediaPlayer2.fake", platform::PlayerCommand::PlayPause);
  players.SetVolume("org.mpris.MediaPlayer2.fake", 0.5);
  // Waits for a join under way.
  players.Players();
}

void InhibitIdleness(const std::string& address) {
  // Its end waits for a join under way.
  platform::DesktopIdleInhibitor inhibitor(address, kLapseCheckMs);
  inhibitor.Poke();
}

TEST(BusAfterEnd, OnceTheEndIsAskedForNoUserOfTheBusJoinsIt) {
  pmtest::EnsureCoreApplication();
  pmtest::PrivateBus bus;
  if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to start";
  struct Case {
    const char* name;
    Use use;
  };
  const Case cases[] = {
      {"the players' list", ListPlayers},
      {"a player's command and volume", CommandAPlayer},
      {"the idle inhibition", InhibitIdleness},
  };
  for (const Case& c : cases) {
    for (const bool ending : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ending ? ", the end asked for" : ", running"));
      if (ending) platform::RequestEnd();
      const int before = NextConnectionNumber(bus.address);
      c.use(bus.address);
      const int joined = NextConnectionNumber(bus.address) - before - 1;
      platform::ClearEndRequest();
      EXPECT_EQ(joined, ending ? 0 : 1);
    }
  }
}

}  // namespace
