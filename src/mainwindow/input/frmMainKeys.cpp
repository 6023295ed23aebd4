// The main window's keyboard: Esc, the shortcut rows in their fixed order, then the zoom, arrow
// and hidden-command keys; and the lone Alt that brings the menu bar back in full screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/KeyRules.h"
#include "mainwindow/players/modWinSpotify.h"
#include "mainwindow/players/modWinamp.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr double kNormalGlideDivisor = 2.9;
constexpr double kFastGlideDivisor = 1.2;
constexpr float kNoPlayerWaitSeconds = 1.5f;

template <tk::Menu frmMain::*item>
bool ItemEnabled(frmMain& form) {
  return (form.*item).Enabled();
}

bool DocumentOpen(frmMain& /*form*/) {
  return modMainStart::OpenMode != modMainStart::OpenModes::Nothing;
}

// Home goes back, or shows the first page when the first show of a document was given up for
// another page and none is on screen.
bool FirstPageReachable(frmMain& form) {
  return form.MenuAnterior.Enabled() ||
         (DocumentOpen(form) && modMainStart::CurrentPage[0] < 1 && modMainStart::FileList().ListCount() > 0);
}

int16_t FirstPage(frmMain& /*form*/) {
  return 1;
}

int16_t LastPage(frmMain& /*form*/) {
  return static_cast<int16_t>(modMainStart::FileList().ListCount());
}

// Puts the scroll bars' glide back to its normal speed however the fast move ends.
class FastGlide {
 public:
  FastGlide() { modMainStart::SmoothScrollDivisor = kFastGlideDivisor; }
  ~FastGlide() { modMainStart::SmoothScrollDivisor = kNormalGlideDivisor; }
  FastGlide(const FastGlide&) = delete;
  FastGlide& operator=(const FastGlide&) = delete;
};

}  // namespace

// One test of the dispatcher: the rows whose key runs the action (the second -1 when only one),
// the condition without which the key does nothing (nullptr: none), what the key asks of the
// pages, for when it must wait (a toggle only where two runs leave all as it was, as in the input
// gate's table of commands), and a jump's page.
struct frmMain::ShortcutTest {
  std::array<int8_t, 2> rows;
  void (*action)(frmMain& form, int shift);
  bool (*condition)(frmMain& form);
  viewer::AskKind ask = viewer::AskKind::Other;
  int16_t (*page)(frmMain& form) = nullptr;
};

// The rows in the order they are tested: where two rows hold the same key, the earlier test wins.
const frmMain::ShortcutTest* frmMain::MatchingShortcut(int KeyCode, int Shift) {
  constexpr viewer::AskKind kTurn = viewer::AskKind::Turn, kJump = viewer::AskKind::Jump,
                            kToggle = viewer::AskKind::Toggle, kDocument = viewer::AskKind::Document,
                            kStep = viewer::AskKind::Step, kExit = viewer::AskKind::Exit;
  static const ShortcutTest kTests[] = {
      {{0, -1}, [](frmMain& f, int) { f.MenuUnaImagen_Click(); }, nullptr, kDocument},
      {{1, -1}, [](frmMain& f, int) { f.MenuListaArchivos_Click(); }, nullptr, kDocument},
      {{2, -1}, [](frmMain& f, int) { f.MenuDirectorio_Click(); }, nullptr, kDocument},
      {{4, -1}, [](frmMain& f, int) { f.MenuAbrirComprimido_Click(); }, nullptr, kDocument},
      {{5, -1}, [](frmMain& f, int) { f.menuSearch_Click(); }, nullptr},
      {{6, -1}, [](frmMain& f, int) { f.menuCrearComprimido_Click(); }, ItemEnabled<&frmMain::menuCrearComprimido>},
      {{7, -1}, [](frmMain& f, int) { f.menuExtraerACarpeta_Click(); }, ItemEnabled<&frmMain::menuExtraerACarpeta>},
      {{47, -1}, [](frmMain& f, int) { f.menuListFPExtraerDirect_click(); }, nullptr},
      {{8, -1}, [](frmMain& f, int) { f.mnuCopiarPortapapeles_Click(); }, ItemEnabled<&frmMain::mnuCopiarPortapapeles>},
      {{46, -1}, [](frmMain& f, int) { f.mnuSaltoDeLinea_Click(); }, ItemEnabled<&frmMain::mnuSaltoDeLinea>},
      {{10, 9}, [](frmMain& f, int) { f.PreviousPageByReader(); }, nullptr, kTurn},
      {{12, 11}, [](frmMain& f, int) { f.MenuSiguiente_Click(); }, ItemEnabled<&frmMain::MenuSiguiente>, kTurn},
      {{13, -1}, [](frmMain& f, int) { f.PrimeraPagina(); }, FirstPageReachable, kJump, FirstPage},
      {{14, -1}, [](frmMain& f, int) { f.ShowLastPageByKey(); }, DocumentOpen, kJump, LastPage},
      {{15, -1}, [](frmMain& f, int) { f.menuAutoShow_Click(); }, ItemEnabled<&frmMain::menuAutoShow>},
      {{16, -1}, [](frmMain& f, int) { f.mnuPrevCBFile_Click(); }, ItemEnabled<&frmMain::mnuPrevCBFile>, kStep},
      {{17, -1}, [](frmMain& f, int) { f.mnuNextCBFile_Click(); }, ItemEnabled<&frmMain::mnuNextCBFile>, kStep},
      {{19, 18}, [](frmMain& f, int) { f.menuFullScreen_Click(); }, nullptr, kToggle},
      {{20, -1}, [](frmMain& f, int) { f.mnuPreviews_Click(); }, ItemEnabled<&frmMain::mnuPreviews>},
      {{21, -1}, [](frmMain& f, int) { f.MenuReducir_Click(); }, ItemEnabled<&frmMain::MenuReducir>},
      {{22, -1}, [](frmMain& f, int) { f.MenuAumentar_Click(); }, ItemEnabled<&frmMain::MenuAumentar>},
      {{23, -1}, [](frmMain& f, int) { f.MenuVista100_Click(); }, ItemEnabled<&frmMain::MenuVista100>},
      {{24, -1}, [](frmMain& f, int) { f.MenuVerAncho_Click(); }, ItemEnabled<&frmMain::MenuVerAncho>},
      {{25, -1}, [](frmMain& f, int) { f.menuVerAmbos_Click(); }, ItemEnabled<&frmMain::menuVerAmbos>},
      {{27, 26}, [](frmMain& f, int) { f.SaltoDeLinea(); }, DocumentOpen},
      {{48, -1}, [](frmMain& f, int) { f.SaltoDeLineaInverso(); }, DocumentOpen},
      {{41, -1}, [](frmMain& f, int) { f.menuGirarHorario_Click(); }, ItemEnabled<&frmMain::menuGirarHorario>},
      {{42, -1}, [](frmMain& f, int) { f.menuGirarAntihorario_Click(); }, ItemEnabled<&frmMain::menuGirarAntihorario>},
      {{40, -1}, [](frmMain& f, int) { f.SwitchMangaOrderByKey(); }, nullptr},
      {{43, -1}, [](frmMain& f, int) { f.menuDoublePage_Click(); }, ItemEnabled<&frmMain::menuDoublePage>},
      {{44, -1}, [](frmMain& f, int) { f.CycleRotateAllByKey(); }, nullptr},
      {{45, -1},
       [](frmMain& f, int) { f.menuDoublePageChangePairs_Click(); },
       ItemEnabled<&frmMain::menuDoublePageChangePairs>},
      {{28, -1}, [](frmMain& f, int) { f.mnuConfNorm_Click(); }, ItemEnabled<&frmMain::mnuConfNorm>},
      {{29, -1}, [](frmMain& f, int) { f.mnuNormColor_Click(); }, ItemEnabled<&frmMain::mnuNormColor>},
      {{30, -1}, [](frmMain& f, int) { f.menuVerLista_Click(); }, ItemEnabled<&frmMain::menuVerLista>},
      {{31, -1},
       [](frmMain& f, int) { f.menuListFPRenameImageSub(false, false, false); },
       ItemEnabled<&frmMain::menuListFPRenameImage>},
      {{32, -1}, [](frmMain& f, int) { f.ToggleReduceMargin(); }, nullptr},
      {{33, -1},
       [](frmMain& f, int) { f.menuListFPBorrarDelDiscoSub(false, false, 0); },
       ItemEnabled<&frmMain::menuListFPBorrarDelDisco>},
      {{34, -1},
       [](frmMain& f, int) { f.menuListFPEliminarSub(false, false, 0); },
       ItemEnabled<&frmMain::menuListFPEliminar>},
      {{35, -1}, [](frmMain& f, int shift) { f.RunMusicKey(35, shift); }, nullptr},
      {{36, -1}, [](frmMain& f, int shift) { f.RunMusicKey(36, shift); }, nullptr},
      {{37, -1}, [](frmMain& f, int shift) { f.RunMusicKey(37, shift); }, nullptr},
      {{38, -1}, [](frmMain& f, int) { f.OcultarPrograma(); }, nullptr},
      {{39, -1}, [](frmMain& f, int) { tk::Unload(f); }, nullptr, kExit},
  };
  for (const ShortcutTest& test : kTests) {
    if (modShortcutKeys::ShortcutRowMatches(test.rows[0], KeyCode, Shift) ||
        (test.rows[1] >= 0 && modShortcutKeys::ShortcutRowMatches(test.rows[1], KeyCode, Shift)))
      return &test;
  }
  return nullptr;
}

void frmMain::Form_KeyDown(int& KeyCode, int& Shift) {
  AltAlone = KeyCode == tk::vk::kAlt && Shift == tk::vbAltMask;
  if (KeyCode != tk::vk::kAlt && Shift == tk::vbAltMask) AltCombined = true;
  RunKey(KeyCode, Shift);
  KeyCode = 0;
  Shift = 0;
}

// The rows whose action acts on no page (the comic manager, the page list, the music, the boss key):
// they hold no page, so a jump or Escape after them stops the show under way as without them.
static bool ActsOnNoPage(int8_t row) {
  constexpr int8_t kRowsOfNoPage[] = {5, 30, 35, 36, 37, 38};
  return std::find(std::begin(kRowsOfNoPage), std::end(kRowsOfNoPage), row) != std::end(kRowsOfNoPage);
}

// What a key asks of the pages, for when it must wait: Escape gives way, a row asks what its test
// says; two presses of the same toggle's key cancel out.
frmMain::InputAsk frmMain::KeyAsk(int KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEscape) return {viewer::AskKind::Stop};
  const ShortcutTest* test = MatchingShortcut(KeyCode, Shift);
  if (test == nullptr) return {};
  return {.kind = test->ask,
          .same = test->ask == viewer::AskKind::Toggle ? reinterpret_cast<uintptr_t>(test) : 0,
          .page = test->page != nullptr ? std::optional(test->page(*this)) : std::nullopt,
          .command = !ActsOnNoPage(test->rows[0])};
}

void frmMain::RunKey(int KeyCode, int Shift) {
  core::RunSkipping([&] {
    if (KeyCode == tk::vk::kEscape)
      PressEscape();
    else if (!RunShortcut(KeyCode, Shift))
      RunFixedKey(KeyCode, Shift);
  });
}

bool frmMain::KeyUpActs(int KeyCode, int Shift) {
  return KeyCode == tk::vk::kAlt && Shift == 0;
}

void frmMain::Form_KeyUp(int& KeyCode, int Shift) {
  if (!KeyUpActs(KeyCode, Shift)) {
    MenuBarByAlt = false;
    return;
  }
  if (m_bFullScreen && !AltCombined && !MenuArchivo.Visible() && AltAlone) {
    MenuBarByAlt = true;
    core::RunSkipping([this] { MostrarMenuPrincipal(false); });
    MenuBarByAlt = false;
  }
  AltCombined = false;
  AltAlone = false;
}

// Esc ends the magnifier first, full screen next; it always stops a folder being listed.
void frmMain::PressEscape() {
  modMainStart::FolderLoadCancelled = true;
  if (m_bModoZoom)
    cmdModoZoom_Click();
  else if (m_bFullScreen)
    PantallaCompleta(false);
}

// True when a row matched, whether or not its condition let it run.
bool frmMain::RunShortcut(int KeyCode, int Shift) {
  const ShortcutTest* test = MatchingShortcut(KeyCode, Shift);
  if (test == nullptr) return false;
  if (test->condition == nullptr || test->condition(*this)) test->action(*this, Shift);
  return true;
}

void frmMain::RunFixedKey(int KeyCode, int Shift) {
  switch (KeyCode) {
    case tk::vk::kPlus:
    case tk::vk::kKeypadPlus:
      if (Shift == 0 && MenuAumentar.Enabled()) MenuAumentar_Click();
      break;
    case tk::vk::kMinus:
    case tk::vk::kKeypadMinus:
      if (Shift == 0 && MenuReducir.Enabled()) MenuReducir_Click();
      break;
    case tk::vk::kUp:
    case tk::vk::kDown:
      ScrollVerticallyByKey(KeyCode == tk::vk::kUp, Shift);
      break;
    case tk::vk::kLeft:
    case tk::vk::kRight:
      ScrollHorizontallyByKey(KeyCode == tk::vk::kLeft, Shift);
      break;
    case tk::vk::kP:
      if (Shift == 0) ComandoOculto();
      break;
    default:
      break;
  }
}

// Up and Down scroll the page; where it does not scroll that way, or at the bar's end, they count
// towards a page turn.
void frmMain::ScrollVerticallyByKey(bool up, int Shift) {
  const bool pageScrolls = viewer::ScrollScale[0] > 0;
  const int limit = up ? VScroll1.Min() : VScroll1.Max();
  if (!pageScrolls || VScroll1.Value() == limit) {
    PressAtVerticalEdge(up, pageScrolls);
    return;
  }
  if (Shift == tk::vbShiftMask) {
    FastGlide fast;
    VScroll1.SetValue(limit);
    return;
  }
  VScroll1.SetValue(mainwindow::ArrowKeyScrollValue(VScroll1.Value(), VScroll1.Min(), VScroll1.Max(),
                                                    ui::ScreenHeightTwips(), viewer::ScrollScale[0], up));
}

// Left and Right only scroll, and only a page wider than the view.
void frmMain::ScrollHorizontallyByKey(bool left, int Shift) {
  if (!(viewer::ScrollScale[1] > 0)) return;
  if (Shift == tk::vbShiftMask) {
    FastGlide fast;
    HScroll1.SetValue(left ? HScroll1.Min() : HScroll1.Max());
    return;
  }
  HScroll1.SetValue(mainwindow::ArrowKeyScrollValue(HScroll1.Value(), HScroll1.Min(), HScroll1.Max(),
                                                    ui::ScreenWidthTwips(), viewer::ScrollScale[1], left));
}

// The last page has no command of its own; unlike the next page at the end of an archive it never
// runs the end-of-comic steps.
void frmMain::ShowLastPageByKey() {
  viewer::ShowPageWhenFree(LastPage(*this), {.a_bSetFocus = true, .a_bTransition = true});
}

// One key sets manga order and the start at the page's right edge together: both on or both off.
void frmMain::SwitchMangaOrderByKey() {
  if (MenuMangaDoublePage.Checked() && cfg::Flag(cfg::kRightToLeftSlot)) {
    modMainStart::AppConfig.ChangeSetting(cfg::kRightToLeftSlot, "0");
    MenuMangaDoublePage_Click();
    return;
  }
  if (!MenuMangaDoublePage.Checked()) MenuMangaDoublePage_Click();
  if (!cfg::Flag(cfg::kRightToLeftSlot)) modMainStart::AppConfig.ChangeSetting(cfg::kRightToLeftSlot, "1");
}

// Repeated presses cycle: none, all clockwise, all counter-clockwise, none (the counter-clockwise
// command unchecks the clockwise one and toggles itself).
void frmMain::CycleRotateAllByKey() {
  if (menuGirarTodasiHorario.Checked() || menuGirarTodasAntiHorario.Checked()) {
    if (menuGirarTodasAntiHorario.Enabled()) menuGirarTodasAntiHorario_Click();
  } else if (menuGirarTodasiHorario.Enabled()) {
    menuGirarTodasiHorario_Click();
  }
}

// The music rows (35 previous, 36 next, 37 play or pause). With a modifier held and no player
// found, the wait leaves the user time to let go of it before the media key is simulated.
void frmMain::RunMusicKey(int row, int Shift) {
  const bool spotify = modWinSpotify::FindSpotifyWindow();
  const bool winamp = modWinamp::FindWinamp();
  const bool media = modWinMedia::FindWinMedia();
  if (!spotify && !winamp && !media && Shift != 0) ui::WaitSeconds(kNoPlayerWaitSeconds);
  if (mnuWinampNone.Checked()) return;
  switch (row) {
    case 35:
      CmdWinampRev_Click();
      break;
    case 36:
      CmdWinampFw_Click();
      break;
    default:
      tmrWinampCaption_Timer();
      // Play is not lit: the player is not playing.
      if (CmdWinampPlay.BackColor() == CmdWinampFw.BackColor())
        CmdWinampPlay_Click();
      else
        CmdWinampPause_Click();
      break;
  }
}
