// The music players over a private bus (a dbus-daemon of the test's own) with fake players of
// our own (fake_mpris_player), each a process of its own as a real player is.
#include "platform/players/MusicPlayers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrivateBus.h"
#include "support/TestFolders.h"

namespace {

using platform::MusicPlayerStatus;
using platform::PlayerCommand;
using platform::SessionBusMusicPlayers;
using Round = std::vector<MusicPlayerStatus>;

std::vector<std::string> NamesOf(const Round& players) {
  std::vector<std::string> names;
  for (const MusicPlayerStatus& each : players) names.push_back(each.busName);
  return names;
}

// The state the round gives the player, "" when it is not listed.
std::string StateIn(const Round& round, const std::string& busName) {
  for (const MusicPlayerStatus& each : round)
    if (each.busName == busName) return each.playbackStatus;
  return "";
}

// Rounds until one shows what `done` looks for (or the tests' deadline passes): the bus is joined,
// and the players answer, as fast as the machine lets them. Returns the last round.
Round RoundWhen(SessionBusMusicPlayers& players, const std::function<bool(const Round&)>& done) {
  Round round;
  pmtest::RunEventsUntil([&] {
    round = players.Players();
    if (done(round)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return false;
  });
  return round;
}

class MusicPlayersBus : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureCoreApplication(); }
  void SetUp() override {
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to start";
  }
  ~MusicPlayersBus() override { StopPlayers(); }

  void StopPlayers() {
    for (auto& player : started) {
      player->kill();
      player->waitForFinished(2000);
    }
    started.clear();
  }

  // Starts a fake player on the bus and waits until its name is taken.
  void StartPlayer(QStringList arguments) {
    auto player = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.address));
    player->setProcessEnvironment(environment);
    player->start(FAKE_MPRIS_PLAYER, arguments);
    ASSERT_TRUE(player->waitForReadyRead(pmtest::DeadlineMs())) << player->readAllStandardError().toStdString();
    ASSERT_EQ(player->readLine().trimmed().toStdString(), "ready");
    started.push_back(std::move(player));
  }

  // The lines the player logged, once `line` is among them (or once the tests' deadline passed).
  std::vector<std::string> WaitForLog(const std::string& log, const std::string& line) {
    std::vector<std::string> lines;
    pmtest::RunEventsUntil([&] {
      lines.clear();
      QFile file(QString::fromStdString(log));
      if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& each : file.readAll().split('\n'))
          if (!each.isEmpty()) lines.push_back(each.toStdString());
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
    return lines;
  }

  pmtest::PrivateBus bus;
  std::vector<std::unique_ptr<QProcess>> started;
};

TEST_F(MusicPlayersBus, PlayersAreReadAndListedMostRecentlyActiveFirst) {
  SessionBusMusicPlayers players(bus.address);
  StartPlayer({"--name", "first", "--status", "Paused", "--artist", "Ann", "--artist", "Bo", "--title", "Song", "--url",
               "file:///music/song.mp3", "--volume", "0.75"});
  Round round = RoundWhen(players, [](const Round& r) { return !r.empty(); });
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].busName, "org.mpris.MediaPlayer2.first");
  EXPECT_EQ(round[0].playbackStatus, "Paused");
  EXPECT_EQ(round[0].artists, std::vector<std::string>({"Ann", "Bo"}));
  EXPECT_EQ(round[0].title, "Song");
  EXPECT_EQ(round[0].url, "file:///music/song.mp3");
  EXPECT_EQ(round[0].volume, 0.75);

  // A later player joins at the end; one without a volume offers none to set.
  const std::string second = "org.mpris.MediaPlayer2.second";
  const std::string log = pmtest::FreshFolder("players") + "/second.log";
  StartPlayer({"--name", "second", "--status", "Stopped", "--no-volume", "--log", QString::fromStdString(log)});
  round = RoundWhen(players, [](const Round& r) { return r.size() == 2; });
  EXPECT_EQ(NamesOf(round), std::vector<std::string>({"org.mpris.MediaPlayer2.first", second}));
  ASSERT_EQ(round.size(), 2u);
  EXPECT_FALSE(round[1].volume.has_value());

  // The second starts playing: it moves to the front and stays there after it pauses.
  players.Send(second, PlayerCommand::Play);
  WaitForLog(log, "Play");
  round = RoundWhen(players, [&](const Round& r) { return StateIn(r, second) == "Playing"; });
  EXPECT_EQ(NamesOf(round), std::vector<std::string>({second, "org.mpris.MediaPlayer2.first"}));
  players.Send(second, PlayerCommand::Pause);
  WaitForLog(log, "Pause");
  round = RoundWhen(players, [&](const Round& r) { return StateIn(r, second) == "Paused"; });
  EXPECT_EQ(NamesOf(round), std::vector<std::string>({second, "org.mpris.MediaPlayer2.first"}));
}

TEST_F(MusicPlayersBus, APlayerThatAnswersLateKeepsItsPlaceAndItsLateAnswerIsTaken) {
  struct Case {
    const char* name;
    int boundMs;
  };
  // The late player answers ten times the round's bound late; a round that waits for nothing
  // finds the bus's list of names late too.
  for (const Case& c :
       {Case{"rounds that wait their bound", platform::kPlayerCallBoundMs}, Case{"rounds that wait for nothing", 0}}) {
    SCOPED_TRACE(c.name);
    SessionBusMusicPlayers players(bus.address, c.boundMs);
    const std::string prompt = "org.mpris.MediaPlayer2.prompt";
    const std::string late = "org.mpris.MediaPlayer2.late";
    const std::string log = pmtest::FreshFolder("players") + "/late.log";
    StartPlayer({"--name", "prompt", "--status", "Paused"});
    RoundWhen(players, [](const Round& r) { return !r.empty(); });
    StartPlayer({"--name", "late", "--status", "Paused", "--delay", "1000", "--log", QString::fromStdString(log)});
    EXPECT_EQ(NamesOf(RoundWhen(players, [](const Round& r) { return r.size() == 2; })),
              std::vector<std::string>({prompt, late}));

    // While the answer to the next round is on its way, the player is listed as it last answered.
    players.Send(late, PlayerCommand::Play);
    WaitForLog(log, "Play");
    const Round asked = players.Players();
    EXPECT_EQ(NamesOf(asked), std::vector<std::string>({prompt, late}));
    EXPECT_EQ(StateIn(asked, late), "Paused");
    // A later round takes the answer, and the player moves to the front.
    EXPECT_EQ(NamesOf(RoundWhen(players, [&](const Round& r) { return StateIn(r, late) == "Playing"; })),
              std::vector<std::string>({late, prompt}));
    StopPlayers();
  }
}

TEST_F(MusicPlayersBus, EveryCommandAndANewVolumeReachThePlayer) {
  struct Case {
    const char* name;
    bool joinedFirst;
  };
  for (const Case& c : {Case{"the bus joined before", true}, Case{"sent while the bus is still being joined", false}}) {
    SCOPED_TRACE(c.name);
    // A bound of 0 waits for no join: the commands are given before it is done.
    SessionBusMusicPlayers players(bus.address, c.joinedFirst ? platform::kPlayerCallBoundMs : 0);
    const std::string log = pmtest::FreshFolder("players") + "/player.log";
    StartPlayer({"--name", "listener", "--log", QString::fromStdString(log)});
    const std::string name = "org.mpris.MediaPlayer2.listener";
    if (c.joinedFirst) RoundWhen(players, [](const Round& r) { return !r.empty(); });
    for (PlayerCommand command : {PlayerCommand::Play, PlayerCommand::Pause, PlayerCommand::PlayPause,
                                  PlayerCommand::Next, PlayerCommand::Previous})
      players.Send(name, command);
    players.SetVolume(name, 0.25);
    std::vector<std::string> received = WaitForLog(log, "Volume 0.2500");
    std::erase(received, "GetAll");
    EXPECT_EQ(received, std::vector<std::string>({"Play", "Pause", "PlayPause", "Next", "Previous", "Volume 0.2500"}));
    StopPlayers();
  }
}

TEST_F(MusicPlayersBus, APlayerThatNeverAnswersIsLeftOutAndTheOthersAreStillRead) {
  StartPlayer({"--name", "fine", "--status", "Playing", "--title", "Still here"});
  SessionBusMusicPlayers players(bus.address);
  RoundWhen(players, [](const Round& r) { return !r.empty(); });
  StartPlayer({"--name", "hung", "--hang"});
  QElapsedTimer elapsed;
  elapsed.start();
  const Round round = players.Players();
  // Below the bus's own 25-s default, however loaded the machine: the round waited for the hung
  // player within its bound of a tenth of a second, not for the bus to give up.
  EXPECT_LT(elapsed.elapsed(), 20000);
  ASSERT_EQ(NamesOf(round), std::vector<std::string>({"org.mpris.MediaPlayer2.fine"}));
  EXPECT_EQ(round[0].title, "Still here");
}

TEST_F(MusicPlayersBus, WithoutABusNothingIsFoundAndNothingFails) {
  struct Case {
    const char* name;
    std::string address;
  };
  for (const Case& c : {Case{"no address", ""}, Case{"no daemon there", "unix:path=/nonexistent/bus"}}) {
    SCOPED_TRACE(c.name);
    SessionBusMusicPlayers players(c.address);
    EXPECT_TRUE(players.Players().empty());
    players.Send("org.mpris.MediaPlayer2.any", PlayerCommand::Next);
    players.SetVolume("org.mpris.MediaPlayer2.any", 0.5);
    EXPECT_TRUE(players.Players().empty());
  }
}

}  // namespace
