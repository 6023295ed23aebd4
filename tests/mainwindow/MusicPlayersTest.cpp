// The players' title readers and each strip button's way through the players, with players held
// in memory in place of the session bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/players/modWinAudioGeneric.h"
#include "mainwindow/players/modWinSpotify.h"
#include "mainwindow/players/modWinamp.h"
#include "platform/players/MusicPlayers.h"

namespace {

using platform::MusicPlayerStatus;

// The part after the common MPRIS prefix names the player; this exact name is what sets Spotify
// apart from the generic players.
constexpr const char* kSpotify = "org.mpris.MediaPlayer2.spotify";
constexpr const char* kVlc = "org.mpris.MediaPlayer2.vlc";

// Builds one player entry with defaults for what a case does not care about. The address comes
// last here but before the volume in the struct, so the two are swapped in the return. An empty
// volume stands for a player that offers none to set.
MusicPlayerStatus Player(const std::string& busName, const std::string& status, std::vector<std::string> artists = {},
                         const std::string& title = "", std::optional<double> volume = 0.5,
                         const std::string& url = "") {
  return {busName, status, std::move(artists), title, url, volume};
}

// What a reader returned and what it wrote through its references. No reader reports 99, so
// finding it afterwards means the state was left alone.
struct Reading {
  bool found = false;
  std::string text;
  int16_t state = 99;
};

// The text starts as "before", so a case that expects an empty string proves the reader cleared it
// and did not merely skip it.
Reading Read(bool (*reader)(std::string&, int16_t&)) {
  Reading r;
  r.text = "before";
  r.found = reader(r.text, r.state);
  return r;
}

TEST(MusicPlayerTitles, EachReaderGivesTheShownTitleAndState) {
  // Fills the title up to one character short of the 45 that are shown, so the next character
  // decides how the cut behaves. With "bc" added the title has 46: the b stays, the c gives way to
  // two dots.
  const std::string a44(44, 'a');
  struct Case {
    const char* name;
    std::vector<MusicPlayerStatus> players;
    bool (*reader)(std::string&, int16_t&);
    bool found;
    std::string text;
    // 0 is playing, 1 stopped and 2 paused; -1 covers both a status outside these three and no
    // player at all.
    int16_t state;
  };
  const Case cases[] = {
      {"a paused Spotify shows no title",
       {Player(kSpotify, "Paused", {"A"}, "T")},
       modWinSpotify::GetSpotifySong,
       true,
       "",
       2},
      {"a playing Spotify", {Player(kSpotify, "Playing", {"A"}, "T")}, modWinSpotify::GetSpotifySong, true, "A-T", 0},
      {"no Spotify", {Player(kVlc, "Playing", {"A"}, "T")}, modWinSpotify::GetSpotifySong, false, "", -1},
      {"a generic player playing",
       {Player(kVlc, "Playing", {"Artist"}, "Title")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Artist-Title",
       0},
      {"a stopped one",
       {Player(kVlc, "Stopped", {"Artist"}, "Title")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Artist-Title",
       1},
      {"a state of its own",
       {Player(kVlc, "Buffering", {}, "Title")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Title",
       -1},
      {"the generic slot is never Spotify",
       {Player(kSpotify, "Playing", {"S"}, "s"), Player(kVlc, "Paused", {}, "v")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "v",
       2},
      {"several artists, dashes in the title",
       {Player(kVlc, "Playing", {"Ann", "Bo"}, "Live - 1999")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Ann, Bo-Live-1999",
       0},
      {"no title: the address's file name",
       {Player(kVlc, "Playing", {}, "", 0.5, "file:///music/My%20Song.MP3")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "My Song",
       0},
      {"46 characters: 45 and ..",
       {Player(kVlc, "Playing", {}, a44 + "bc")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       a44 + "b..",
       0},
      {"an emoji at the cut stays whole",
       {Player(kVlc, "Playing", {}, a44 + "\U0001F600" + "z")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       a44 + "\U0001F600..",
       0},
      {"control and direction characters go",
       {Player(kVlc, "Playing", {"Ar\x1Bt\u202E"}, "Ti\ntle.mp3")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Art-Title",
       0},
      {"an ampersand shows as one",
       {Player(kVlc, "Playing", {"Simon & Art"}, "Song")},
       modWinAudioGeneric::GetGenericPlayerTitle,
       true,
       "Simon && Art-Song",
       0},
      {"no player", {}, modWinAudioGeneric::GetGenericPlayerTitle, false, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the guard that installs it, so it is destroyed after the guard and is never
    // left installed once it is gone.
    platform::FakeMusicPlayers players;
    players.players = c.players;
    platform::ScopedMusicPlayers installed(players);
    const Reading r = Read(c.reader);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.state, c.state);
  }
}

TEST(MusicPlayerTitles, WinampIsNeverFoundAndLeavesTheStateAlone) {
  platform::FakeMusicPlayers players;
  players.players = {Player(kVlc, "Playing", {"A"}, "T")};
  platform::ScopedMusicPlayers installed(players);
  // A player is running, yet the reader reports none. It still empties the text, unlike the state,
  // which keeps its starting 99.
  const Reading r = Read(modWinamp::GetWinampSong);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.state, 99);
  EXPECT_FALSE(modWinamp::FindWinamp() || modWinMedia::FindWinMedia());
}

class MusicButtonsTest : public MainWindowTest {
 protected:
  // The order of these two members matters: the guard refers to the list, so the list must be
  // built first and destroyed last.
  platform::FakeMusicPlayers players;
  platform::ScopedMusicPlayers playersInstalled{players};
};

// Each button is clicked on one window while the players behind it are exchanged, so the choice of
// player has to be made anew at every click. In the first case VLC is listed first and is playing,
// and a paused Spotify still gets the command.
TEST_F(MusicButtonsTest, EachButtonGoesToSpotifyElseToTheLatestPlayerElseNowhere) {
  struct Press {
    const char* name;
    tk::CommandButton frmMain::*button;
  };
  // The position in this table is also the index into a case's expected commands, so a button
  // added or moved here needs the same change in every case. Play and pause both send PlayPause.
  const Press presses[] = {
      {"play", &frmMain::CmdWinampPlay},
      {"pause", &frmMain::CmdWinampPause},
      {"previous", &frmMain::CmdWinampRev},
      {"next", &frmMain::CmdWinampFw},
      {"volume down", &frmMain::CmdWinampVolumeDown},
      {"volume up", &frmMain::CmdWinampVolumeUp},
  };
  struct Case {
    const char* name;
    std::vector<MusicPlayerStatus> players;
    std::vector<std::string> sent;  // one per press, "" for nothing
  };
  const std::string s = kSpotify, v = kVlc;
  // A volume press moves the level by about 0.1373: from 0.5 to 0.3627 or 0.6373. From 0.95 the
  // upward step would pass 1 and is held at 1.0000. Both presses start from the listed level,
  // since the held players log a command without changing their volume.
  const Case cases[] = {
      {"Spotify beside a more recent player",
       {Player(kVlc, "Playing"), Player(kSpotify, "Paused", {}, "", 0.5)},
       {s + " PlayPause", s + " PlayPause", s + " Previous", s + " Next", s + " Volume 0.3627", s + " Volume 0.6373"}},
      {"only a generic player",
       {Player(kVlc, "Paused", {}, "", 0.95)},
       {v + " PlayPause", v + " PlayPause", v + " Previous", v + " Next", v + " Volume 0.8127", v + " Volume 1.0000"}},
      {"a player without a volume to set",
       {Player(kVlc, "Paused", {}, "", std::nullopt)},
       {v + " PlayPause", v + " PlayPause", v + " Previous", v + " Next", "", ""}},
      {"no player", {}, {"", "", "", "", "", ""}},
  };
  frmMain& form = LoadMain();
  for (const Case& c : cases) {
    players.players = c.players;
    for (size_t i = 0; i < std::size(presses); ++i) {
      SCOPED_TRACE(std::string(c.name) + ", " + presses[i].name);
      // Emptied before each click, so the comparison sees that one button's command and also
      // catches a button that sends two.
      players.sent.clear();
      (form.*presses[i].button).Click();
      EXPECT_EQ(players.sent, c.sent[i].empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent[i]});
    }
  }
  // The media operations answer true whether or not a player takes them.
  players.players.clear();
  for (bool (*media)() :
       {modWinAudioGeneric::MediaPlayPause, modWinAudioGeneric::MediaNextTrack, modWinAudioGeneric::MediaPreviousTrack,
        modWinAudioGeneric::MediaVolumeUp, modWinAudioGeneric::MediaVolumeDown})
    EXPECT_TRUE(media());
  EXPECT_TRUE(players.sent.empty());
}

TEST_F(MusicButtonsTest, TheTransportButtonsReadThePlayerAtOnceTheVolumeButtonsDoNot) {
  frmMain& form = LoadMain();
  players.players = {Player(kVlc, "Playing", {"A"}, "One")};
  form.LblWinamptitulo.SetCaption("old");
  // The colour before any click is the reference for both loops.
  const uint32_t plain = form.CmdWinampFw.BackColor();
  // The volume buttons go first: a transport click colours the play button, and after that an
  // unchanged colour could no longer be checked.
  for (tk::CommandButton* volume : {&form.CmdWinampVolumeDown, &form.CmdWinampVolumeUp}) {
    volume->Click();
    EXPECT_EQ(form.LblWinamptitulo.Caption(), "old");
    EXPECT_EQ(form.CmdWinampPlay.BackColor(), plain);
  }
  for (tk::CommandButton* transport :
       {&form.CmdWinampPlay, &form.CmdWinampPause, &form.CmdWinampRev, &form.CmdWinampFw}) {
    // The old caption is put back before each click, so each of the four buttons must refresh the
    // title itself. The colour is not reset, so from the second button on it shows just that the
    // play button stays marked.
    form.LblWinamptitulo.SetCaption("old");
    transport->Click();
    EXPECT_EQ(form.LblWinamptitulo.Caption(), "A-One");
    EXPECT_NE(form.CmdWinampPlay.BackColor(), plain);
  }
}

}  // namespace
