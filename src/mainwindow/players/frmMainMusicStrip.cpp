// The music strip: its six buttons, its placement, its three display modes and when it shows and
// hides itself.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/players/modWinAudioGeneric.h"
#include "mainwindow/players/modWinSpotify.h"
#include "mainwindow/players/modWinamp.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modViewerState.h"

namespace mainwindow {

// One button's players, tried in this order until one takes the command.
struct PlayerCommands {
  bool (*spotify)();
  bool (*winMedia)();
  bool (*winamp)();
  bool (*mediaKey)();
};

}  // namespace mainwindow

namespace {

using mainwindow::PlayerCommands;

constexpr PlayerCommands kPlay{modWinSpotify::SpotifyPlayPause, modWinMedia::WinMediaPlayPause, modWinamp::WinampPlay,
                               modWinAudioGeneric::MediaPlayPause};
constexpr PlayerCommands kPause{modWinSpotify::SpotifyPlayPause, modWinMedia::WinMediaPlayPause, modWinamp::WinampPause,
                                modWinAudioGeneric::MediaPlayPause};
constexpr PlayerCommands kPrevious{modWinSpotify::SpotifyPreviousTrack, modWinMedia::WinMediaPrevious,
                                   modWinamp::WinampPrevious, modWinAudioGeneric::MediaPreviousTrack};
constexpr PlayerCommands kNext{modWinSpotify::SpotifyNextTrack, modWinMedia::WinMediaNext, modWinamp::WinampNext,
                               modWinAudioGeneric::MediaNextTrack};
constexpr PlayerCommands kVolumeDown{modWinSpotify::SpotifyVolumeDown, modWinMedia::WinMediaVolumeDown,
                                     modWinamp::WinampVolumeDown, modWinAudioGeneric::MediaVolumeDown};
constexpr PlayerCommands kVolumeUp{modWinSpotify::SpotifyVolumeUp, modWinMedia::WinMediaVolumeUp,
                                   modWinamp::WinampVolumeUp, modWinAudioGeneric::MediaVolumeUp};

bool ToolbarAtBottom() {
  return cfg::Is(cfg::kToolbarSideSlot, 3);
}

bool AnyPlayerFound() {
  return modWinAudioGeneric::FindMusicPlayerWindow() || modWinMedia::FindWinMedia() || modWinamp::FindWinamp() ||
         modWinSpotify::FindSpotifyWindow();
}

// The poll's interval while a player answers, and while none does.
constexpr int kPlayerPollMs = 700;
constexpr int kNoPlayerPollMs = 1500;

// True when the button's colour changed.
bool SetBackColorIfDifferent(tk::Control& button, uint32_t color) {
  if (button.BackColor() == color) return false;
  button.SetBackColor(color);
  return true;
}

}  // namespace

void frmMain::WireMusicStrip() {
  CmdWinampPlay.Click = [this] { CmdWinampPlay_Click(); };
  CmdWinampPause.Click = [this] { CmdWinampPause_Click(); };
  CmdWinampRev.Click = [this] { CmdWinampRev_Click(); };
  CmdWinampFw.Click = [this] { CmdWinampFw_Click(); };
  CmdWinampVolumeDown.Click = [this] { CmdWinampVolumeDown_Click(); };
  CmdWinampVolumeUp.Click = [this] { CmdWinampVolumeUp_Click(); };
  for (tk::Control* over : MusicButtons()) over->MouseMove = [this](int, int, double, double) { LiftPctWinamp(); };
  LblWinamptitulo.MouseMove = [this](int, int, double, double) { LiftPctWinamp(); };
  imgWinamp.Click = [this] { LiftPctWinamp(); };
  LblWinamptitulo.MouseDown = [this](int b, int, double, double) { PopupMnuWinamp(b); };
  imgWinamp.MouseDown = [this](int b, int, double, double) { PopupMnuWinamp(b); };
  LblWinamptitulo.Change = [this] { LblWinamptitulo_Change(); };
  pctWinamp.MouseMove = [this](int b, int s, double x, double y) { pctWinamp_MouseMove(b, s, x, y); };
}

// --- The buttons ---

void frmMain::CmdWinampPlay_Click() {
  RunPlayerButton(kPlay, true);
}

void frmMain::CmdWinampPause_Click() {
  RunPlayerButton(kPause, true);
}

void frmMain::CmdWinampRev_Click() {
  RunPlayerButton(kPrevious, true);
}

void frmMain::CmdWinampFw_Click() {
  RunPlayerButton(kNext, true);
}

void frmMain::CmdWinampVolumeDown_Click() {
  RunPlayerButton(kVolumeDown, false);
}

void frmMain::CmdWinampVolumeUp_Click() {
  RunPlayerButton(kVolumeUp, false);
}

// The transport buttons poll at once, so the title and the lit button follow the change.
void frmMain::RunPlayerButton(const mainwindow::PlayerCommands& commands, bool pollAfter) {
  core::RunSkipping([&] {
    if (!commands.spotify() && !commands.winMedia() && !commands.winamp()) commands.mediaKey();
  });
  if (pollAfter) core::RunSkipping([this] { tmrWinampCaption_Timer(); });
  FocusCmdHaveFocus();
}

// --- Placement ---

double frmMain::PctWinampTop(MusicStripPlace place) {
  switch (place) {
    case MusicStripPlace::AboveToolbar:
      return frmControles.Top() - pctWinamp.Height();
    case MusicStripPlace::AboveScrollBar:
      return ScaleHeight() - pctWinamp.Height() - HScroll1.Height();
    case MusicStripPlace::Bottom:
      break;
  }
  return ScaleHeight() - pctWinamp.Height();
}

// Above a visible bottom toolbar, else above a visible horizontal bar, else at the bottom.
frmMain::MusicStripPlace frmMain::ShownPctWinampPlace() {
  if (ToolbarAtBottom() && frmControles.Visible()) return MusicStripPlace::AboveToolbar;
  return HScroll1.Visible() ? MusicStripPlace::AboveScrollBar : MusicStripPlace::Bottom;
}

void frmMain::AjustarPosicionPctWinamp() {
  if (!pctWinamp.Visible()) return;
  pctWinamp.SetTop(PctWinampTop(ShownPctWinampPlace()));
}

// The strip's title sizes itself; the mark follows it and the strip ends just after the mark.
void frmMain::LblWinamptitulo_Change() {
  imgWinamp.SetLeft(LblWinamptitulo.Left() + LblWinamptitulo.Width() + 20);
  pctWinamp.SetWidth(imgWinamp.Left() + imgWinamp.Width() + 90);
}

// In full screen a page wider than the view brings its hidden bar back under the strip.
void frmMain::LiftPctWinamp() {
  if (!m_bFullScreen || viewer::ScrollScale[1] <= 0 || HScroll1.Visible()) return;
  HScroll1.SetVisible(true);
  pctWinamp.SetTop(PctWinampTop(ToolbarAtBottom() ? MusicStripPlace::AboveToolbar : MusicStripPlace::AboveScrollBar));
}

void frmMain::pctWinamp_MouseMove(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  LetGoLupaWithoutButton(Button);
  ResetLupa();
  LiftPctWinamp();
}

void frmMain::PopupMnuWinamp(int Button) {
  if (Button != tk::vbRightButton) return;
  PopupMenu(mnuWinamp, tk::vbRightButton);
}

// --- Showing and hiding in the auto-hide mode ---

void frmMain::SacarPctWinamp() {
  tk::FormOf<frmResources>().tmrShowTitle.SetEnabled(false);
  if (!mnuWinampAutohideEvents.Checked() || pctWinamp.Visible() || !AnyPlayerFound()) return;
  pctWinamp.SetTop(PctWinampTop(ShownPctWinampPlace()));
  pctWinamp.SetVisible(true);
}

void frmMain::MeterPctWinamp() {
  if (mnuWinampAutohideEvents.Checked() && !tk::FormOf<frmResources>().tmrShowTitle.Enabled())
    pctWinamp.SetVisible(false);
}

void frmMain::tmrWinampCaption_Timer() {
  std::string title;
  int16_t state = -1;
  const bool found = modWinSpotify::GetSpotifySong(title, state) || modWinamp::GetWinampSong(title, state) ||
                     modWinAudioGeneric::GetGenericPlayerTitle(title, state);
  bool changed = false;
  if (LblWinamptitulo.Caption() != title) {
    LblWinamptitulo.SetCaption(title);
    changed = true;
  }
  frmResources& resources = tk::FormOf<frmResources>();
  resources.tmrWinampCaption.SetInterval(found ? kPlayerPollMs : kNoPlayerPollMs);
  const uint32_t plain = CmdWinampFw.BackColor();
  const uint32_t lit = frmResources::GetColorActivado(plain);
  changed = SetBackColorIfDifferent(CmdWinampPlay, found && state == 0 ? lit : plain) || changed;
  changed = SetBackColorIfDifferent(CmdWinampPause, found && state == 2 ? lit : plain) || changed;
  if (found && changed && mnuWinampAutohideEvents.Checked()) {
    SacarPctWinamp();
    resources.tmrShowTitle.SetEnabled(true);
  }
}

// The pointer near the bottom-left corner shows the strip for as long as it stays there.
// Over the picture the horizontal bar's height counts against the band.
void frmMain::PctWinampFollowsPointer(double x, double y, bool overPicture) {
  if (!mnuWinampAutohideEvents.Checked()) return;
  const double W = pctWinamp.Width(), H = pctWinamp.Height(), T = pctWinamp.Top();
  if (overPicture ? mainwindow::MusicStripWantedOverPicture(x, y, W, H, T, HScroll1.Height())
                  : mainwindow::MusicStripWantedOverBackground(x, y, W, H, T))
    SacarPctWinamp();
  else
    MeterPctWinamp();
}

// --- The display modes ---

void frmMain::CheckPctWinampMode(tk::Menu& mode, const char* stored) {
  for (tk::Menu* each : {&mnuWinampNone, &mnuWinampAutohideEvents, &mnuWinampVisible}) each->SetChecked(each == &mode);
  // The start runs the stored mode's handler: the same text again is nothing to write.
  if (modMainStart::Setting(cfg::kMusicStripSlot) != stored)
    modMainStart::AppConfig.ChangeSetting(cfg::kMusicStripSlot, stored);
}

void frmMain::mnuWinampNone_Click() {
  CheckPctWinampMode(mnuWinampNone, "0");
  tk::FormOf<frmResources>().tmrWinampCaption.SetEnabled(false);
  pctWinamp.SetVisible(false);
}

void frmMain::mnuWinampAutohideEvents_Click() {
  CheckPctWinampMode(mnuWinampAutohideEvents, "2");
  core::RunSkipping([this] { tmrWinampCaption_Timer(); });
  tk::FormOf<frmResources>().tmrWinampCaption.SetEnabled(true);
  SacarPctWinamp();
}

// Above a bottom toolbar even while it is out of sight.
void frmMain::mnuWinampVisible_Click() {
  CheckPctWinampMode(mnuWinampVisible, "3");
  core::RunSkipping([this] { tmrWinampCaption_Timer(); });
  tk::FormOf<frmResources>().tmrWinampCaption.SetEnabled(true);
  const MusicStripPlace place = ToolbarAtBottom()    ? MusicStripPlace::AboveToolbar
                                : HScroll1.Visible() ? MusicStripPlace::AboveScrollBar
                                                     : MusicStripPlace::Bottom;
  pctWinamp.SetTop(PctWinampTop(place));
  pctWinamp.SetVisible(true);
}
