// The music players over a private bus (a dbus-daemon of the test's own) with fake players of
// our own (fake_mpris_player), each a process of its own as a real player is.
#include "platform/players/MusicPlayers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrivateBus.h"
#include "support/TestFolders.h"

namespace {

using platform::MusicPlayerStatus;
using platform::PlayerCommand;
using platform::SessionBusMusicPlayers;

std::vector<std::string> NamesOf(const std::vector<MusicPlayerStatus>& players) {
  std::vector<std::string> names;
  for (const MusicPlayerStatus& each : players) names.push_back(each.busName);
  return names;
}

class MusicPlayersBus : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureCoreApplication(); }
  void SetUp() override {
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to start";
  }
  ~MusicPlayersBus() override {
    for (auto& player : started) {
      player->kill();
      player->waitForFinished(2000);
    }
  }

  // Starts a fake player on the bus and waits until its name is taken.
  void StartPlayer(QStringList arguments) {
    auto player = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.address));
    player->setProcessEnvironment(environment);
    player->start(FAKE_MPRIS_PLAYER, arguments);
    ASSERT_TRUE(player->waitForReadyRead(5000)) << player->readAllStandardError().toStdString();
    ASSERT_EQ(player->readLine().trimmed().toStdString(), "ready");
    started.push_back(std::move(player));
  }

  // The lines the player logged, once `line` is among them (or after 5 s).
  std::vector<std::string> WaitForLog(const std::string& log, const std::string& line) {
    std::vector<std::string> lines;
    pmtest::RunEvents(5000, [&] {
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
  std::vector<MusicPlayerStatus> round = players.Players();
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].busName, "org.mpris.MediaPlayer2.first");
  EXPECT_EQ(round[0].playbackStatus, "Paused");
  EXPECT_EQ(round[0].artists, std::vector<std::string>({"Ann", "Bo"}));
  EXPECT_EQ(round[0].title, "Song");
  EXPECT_EQ(round[0].url, "file:///music/song.mp3");
  EXPECT_EQ(round[0].volume, 0.75);

  // A later player joins at the end; one without a volume offers none to set.
  const std::string log = pmtest::FreshFolder("players") + "/second.log";
  StartPlayer({"--name", "second", "--status", "Stopped", "--no-volume", "--log", QString::fromStdString(log)});
  round = players.Players();
  EXPECT_EQ(NamesOf(round),
            std::vector<std::string>({"org.mpris.MediaPlayer2.first", "org.mpris.MediaPlayer2.second"}));
  ASSERT_EQ(round.size(), 2u);
  EXPECT_FALSE(round[1].volume.has_value());

  // The second starts playing: it moves to the front and stays there after it pauses.
  players.Send("org.mpris.MediaPlayer2.second", PlayerCommand::Play);
  WaitForLog(log, "Play");
  EXPECT_EQ(NamesOf(players.Players()),
            std::vector<std::string>({"org.mpris.MediaPlayer2.second", "org.mpris.MediaPlayer2.first"}));
  players.Send("org.mpris.MediaPlayer2.second", PlayerCommand::Pause);
  WaitForLog(log, "Pause");
  EXPECT_EQ(NamesOf(players.Players()),
            std::vector<std::string>({"org.mpris.MediaPlayer2.second", "org.mpris.MediaPlayer2.first"}));
}

TEST_F(MusicPlayersBus, EveryCommandAndANewVolumeReachThePlayer) {
  SessionBusMusicPlayers players(bus.address);
  const std::string log = pmtest::FreshFolder("players") + "/player.log";
  StartPlayer({"--name", "listener", "--log", QString::fromStdString(log)});
  const std::string name = "org.mpris.MediaPlayer2.listener";
  for (PlayerCommand command : {PlayerCommand::Play, PlayerCommand::Pause, PlayerCommand::PlayPause,
                                PlayerCommand::Next, PlayerCommand::Previous})
    players.Send(name, command);
  players.SetVolume(name, 0.25);
  EXPECT_EQ(WaitForLog(log, "Volume 0.2500"),
            std::vector<std::string>({"Play", "Pause", "PlayPause", "Next", "Previous", "Volume 0.2500"}));
}

TEST_F(MusicPlayersBus, APlayerThatNeverAnswersIsLeftOutAndTheOthersAreStillRead) {
  StartPlayer({"--name", "hung", "--hang"});
  StartPlayer({"--name", "fine", "--status", "Playing", "--title", "Still here"});
  SessionBusMusicPlayers players(bus.address);
  QElapsedTimer elapsed;
  elapsed.start();
  const std::vector<MusicPlayerStatus> round = players.Players();
  // Far below the bus's own 25-s default: the round waited for the hung player within its bound.
  EXPECT_LT(elapsed.elapsed(), 5000);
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
