#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The music players of the desktop session: every service on the session bus that offers the
// common media-player remote interface (org.mpris.MediaPlayer2.*). A round lists them, most
// recently active first (a player seen playing moves to the front; the rest keep the order in
// which they were first seen), and reads each one's state, song and volume. A round waits for its
// answers at most kPlayerCallBoundMs (everything asked side by side); an answer that comes later
// is taken by a later round, and meanwhile the player is listed as it last answered. A player that
// never answered, or gave no answer for kPlayerAnswerKeptMs, is left out. Commands go out without
// waiting. No bus, or no player, is simply an empty list.
namespace platform {

inline constexpr int kPlayerCallBoundMs = 100;
inline constexpr int kPlayerAnswerKeptMs = 5000;

struct MusicPlayerStatus {
  std::string busName;         // e.g. "org.mpris.MediaPlayer2.vlc"
  std::string playbackStatus;  // "Playing", "Paused", "Stopped", or whatever the player says
  std::vector<std::string> artists;
  std::string title;
  std::string url;
  // The volume, 0 to 1; absent when the player offers none that can be set.
  std::optional<double> volume;
};

enum class PlayerCommand { Play, Pause, PlayPause, Next, Previous };

class MusicPlayers {
 public:
  virtual ~MusicPlayers() = default;
  // The players as one round finds them, most recently active first.
  virtual std::vector<MusicPlayerStatus> Players() = 0;
  // Sent without waiting for an answer; an unknown player is no error.
  virtual void Send(const std::string& busName, PlayerCommand command) = 0;
  virtual void SetVolume(const std::string& busName, double volume) = 0;
};

// The players in force: the session bus's (made at first use) unless a test installed others.
MusicPlayers& CurrentMusicPlayers();
// Installs players (not owned); nullptr restores the session bus's.
void SetMusicPlayers(MusicPlayers* players);

class ScopedMusicPlayers {
 public:
  explicit ScopedMusicPlayers(MusicPlayers& players) { SetMusicPlayers(&players); }
  ~ScopedMusicPlayers() { SetMusicPlayers(nullptr); }
  ScopedMusicPlayers(const ScopedMusicPlayers&) = delete;
  ScopedMusicPlayers& operator=(const ScopedMusicPlayers&) = delete;
};

// Players held in memory (tests): `players` is what every round finds, in that order; what was
// sent is logged as "<bus name> <command>" or "<bus name> Volume <value>".
class FakeMusicPlayers : public MusicPlayers {
 public:
  std::vector<MusicPlayerStatus> Players() override {
    ++rounds;
    return players;
  }
  void Send(const std::string& busName, PlayerCommand command) override;
  void SetVolume(const std::string& busName, double volume) override;

  std::vector<MusicPlayerStatus> players;
  std::vector<std::string> sent;
  int rounds = 0;
};

// The name of a command as the players' interface spells it ("PlayPause").
const char* PlayerCommandName(PlayerCommand command);

// The players on the bus at `busAddress` ("" for none). The bus is joined from a thread of its
// own, waited for at most `boundMs`; until it is joined a round finds nothing, and commands wait
// to go out once it is. A round less than `reuseMs` old (real time) is answered again without
// asking the bus, so the several readers of one poll share it.
class SessionBusMusicPlayers : public MusicPlayers {
 public:
  explicit SessionBusMusicPlayers(std::string busAddress, int boundMs = kPlayerCallBoundMs, int reuseMs = 0);
  ~SessionBusMusicPlayers() override;
  SessionBusMusicPlayers(const SessionBusMusicPlayers&) = delete;
  SessionBusMusicPlayers& operator=(const SessionBusMusicPlayers&) = delete;

  std::vector<MusicPlayerStatus> Players() override;
  void Send(const std::string& busName, PlayerCommand command) override;
  void SetVolume(const std::string& busName, double volume) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
