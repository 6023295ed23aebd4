// player-round ROUNDS: ROUNDS poll rounds of the music players on the session bus, as the strip's
// poll makes them (the players listed, each one's state, song and volume read), and the mean time
// of one round in milliseconds with the number of players the last round read:
//   round 0.412 ms, 1 players
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/players/MusicPlayers.h"
#include "platform/shell/IdleInhibitor.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: player-round ROUNDS\n");
    return 2;
  }
  platform::SessionBusMusicPlayers players(platform::SessionBusAddress());
  size_t found = players.Players().size();  // joins the bus
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) found = players.Players().size();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("round %.3f ms, %zu players\n", spent.count() / rounds, found);
  return 0;
}
