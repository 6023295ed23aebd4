// The main window's keyboard: the shortcut rows in their order, Esc, the fixed keys and the
// arrow keys at the page's edges.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/KeysFixture.h"
#include "platform/players/MusicPlayers.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/modViewerState.h"

namespace {

// These are the mask bits passed to Press, combined with |. The modifier index that Assign and
// ScopedShortcut store counts differently: Ctrl is 2 here but index 1, Shift is 1 here but index
// 2, and Alt is 4 here but index 3.
constexpr int kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4;
// The function keys have consecutive codes, so F(1) gives 112 and F(12) gives 123.
constexpr int F(int n) {
  return 111 + n;
}
using tk::vk::kDelete, tk::vk::kDown, tk::vk::kEnd, tk::vk::kEnter, tk::vk::kHome, tk::vk::kPageDown, tk::vk::kPageUp,
    tk::vk::kSpace, tk::vk::kUp;

// The number that starts each name is the shortcut row under test. Rows 39 and 44 are not in the
// table: 39 unloads the window and so is pressed after the loop, and 44 is given a key in
// RowsWithRulesOfTheirOwn.
TEST_F(KeysTest, TheDefaultKeyOfEveryRowRunsItsAction) {
  struct Case {
    const char* name;
    int key, shift;
    const char* runs;
  };
  const Case cases[] = {
      {"0 open an image", 'A', kCtrl, "MenuUnaImagen_Click"},
      {"1 open a list of files", 'S', kCtrl, "MenuListaArchivos_Click"},
      {"2 open a folder", 'D', kCtrl, "MenuDirectorio_Click"},
      {"4 open an archive", 'W', kCtrl, "MenuAbrirComprimido_Click"},
      {"5 comic manager", 'F', kCtrl, "menuSearch_Click"},
      {"6 create an archive", 'Q', kCtrl, "menuCrearComprimido_Click"},
      {"7 extract with the dialog", 'E', kCtrl, "menuExtraerACarpeta_Click"},
      {"8 copy the page", 'C', kCtrl, "mnuCopiarPortapapeles_Click"},
      {"9 previous page", F(3), kNone, "MenuAnterior_Click"},
      {"10 previous page", kPageUp, kNone, "MenuAnterior_Click"},
      {"11 next page", F(4), kNone, "MenuSiguiente_Click"},
      {"12 next page", kPageDown, kNone, "MenuSiguiente_Click"},
      {"13 first page", kHome, kNone, "PrimeraPagina"},
      {"14 last page", kEnd, kNone, "ShowPage 11 focus transition (read ahead)"},
      {"15 slideshow", F(5), kNone, "menuAutoShow_Click"},
      {"16 previous comic", 'B', kCtrl, "mnuPrevCBFile_Click"},
      {"17 next comic", 'N', kCtrl, "mnuNextCBFile_Click"},
      {"18 full screen", F(6), kNone, "menuFullScreen_Click"},
      {"19 full screen", kEnter, kAlt, "menuFullScreen_Click"},
      {"20 thumbnails", F(7), kNone, "mnuPreviews_Click"},
      {"21 zoom out", F(8), kNone, "MenuReducir_Click"},
      {"22 zoom in", F(9), kNone, "MenuAumentar_Click"},
      {"23 100 %", F(10), kNone, "MenuVista100_Click"},
      {"24 fit width", F(11), kNone, "MenuVerAncho_Click"},
      {"25 fit the page", F(12), kNone, "menuVerAmbos_Click"},
      {"26 line jump", kSpace, kNone, "SaltoDeLinea"},
      {"27 line jump", kEnter, kNone, "SaltoDeLinea"},
      {"28 colour settings", F(1), kCtrl, "mnuConfNorm_Click"},
      {"29 colour improvement", F(2), kCtrl, "mnuNormColor_Click"},
      {"30 page list", 'L', kNone, "menuVerLista_Click"},
      {"31 rename the file", F(2), kNone, "menuListFPRenameImageSub F F F 0"},
      {"32 margins", 'M', kNone, "ToggleReduceMargin"},
      {"33 delete the file", kDelete, kShift, "menuListFPBorrarDelDiscoSub F F 0"},
      {"34 remove from the list", kDelete, kNone, "menuListFPEliminarSub F F 0"},
      {"35 previous track", kPageUp, kCtrl, "CmdWinampRev_Click"},
      {"36 next track", kPageDown, kCtrl, "CmdWinampFw_Click"},
      {"37 play, the play button not lit", 'P', kCtrl, "CmdWinampPlay_Click"},
      {"38 boss key", 'X', kNone, "OcultarPrograma"},
      {"40 manga order", 'M', kCtrl, "MenuMangaDoublePage_Click"},
      {"41 turn clockwise", 'R', kShift, "menuGirarHorario_Click"},
      {"42 turn counter-clockwise", 'T', kShift, "menuGirarAntihorario_Click"},
      {"43 double page", 'D', kNone, "menuDoublePage_Click"},
      {"45 shift the pairs", 'E', kNone, "menuDoublePageChangePairs_Click"},
      {"46 line-jump settings", 'L', kCtrl, "mnuSaltoDeLinea_Click"},
      {"47 quick extraction", 'E', kShift, "menuListFPExtraerDirect_click"},
      {"48 line jump back", kSpace, kShift, "SaltoDeLineaInverso"},
      {"3 is never dispatched, whatever it holds", 'G', kCtrl, ""},
  };
  // Row 3 gets Ctrl+G, modifier index 1 and key index 6 + 13 = 19, so that its case presses a
  // shortcut that really is stored. The empty result then shows that the row is passed over, not
  // that it holds no key.
  Assign(3, 1, KeyIndexOf('G'));
  // One window serves the whole table, so whatever a command leaves behind is still there for the
  // next case.
  RecordingMain& form = LoadWithArchive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is reused, so without this the commands of earlier cases would still stand in
    // Calls().
    form.calls.clear();
    // Press also expects the key and the mask to come back as 0, so the row 3 case checks that the
    // key is consumed although nothing runs.
    Press(form, c.key, c.shift);
    EXPECT_EQ(form.Calls(), c.runs);
  }
  // Row 39, exit: the window unloads, so the recorder steps out of its way first.
  engine.Stop();
  // Alt+F4 must reach row 39 and not row 11, which holds F4 without a modifier. It comes last
  // because the window is no longer loaded afterwards.
  Press(form, F(4), kAlt);
  EXPECT_FALSE(form.IsLoaded());
}

// Each case loads its own window and holds its shortcuts only for its own pass, so neither a
// disabled item nor a moved row reaches the next case.
TEST_F(KeysTest, SharedKeysModifiersConditionsAndFixedKeys) {
  struct Shortcut {
    // Modifier and key are the stored indexes here, while key and shift in Case below are the key
    // code and mask of the press. Row 12 with modifier 2 and index 60, for example, is pressed as
    // kUp with kShift.
    int row, modifier, key;
  };
  struct Case {
    const char* name;
    std::vector<Shortcut> assigned;
    std::vector<const char*> disabled;
    int key, shift;
    const char* runs;
    int barValue;  // the vertical bar starts at 500
  };
  // Where two rows hold the same key, the case names the one that must win, and the single entry
  // in runs proves that the other stays silent. In the last case Up moves 16,200 / 20 / 10 = 81
  // units and one more, so the bar goes from 500 to 418.
  const Case cases[] = {
      {"row 47 comes before row 8", {{47, 1, KeyIndexOf('C')}}, {}, 'C', kCtrl, "menuListFPExtraerDirect_click", 500},
      {"row 46 comes before row 9", {{46, 0, 3}}, {}, F(3), kNone, "mnuSaltoDeLinea_Click", 500},
      {"row 46 comes before row 10", {{46, 0, kKeyIndexPageUp}}, {}, kPageUp, kNone, "mnuSaltoDeLinea_Click", 500},
      {"row 41 comes before row 40", {{41, 1, KeyIndexOf('M')}}, {}, 'M', kCtrl, "menuGirarHorario_Click", 500},
      {"row 42 comes before row 40", {{42, 1, KeyIndexOf('M')}}, {}, 'M', kCtrl, "menuGirarAntihorario_Click", 500},
      {"Ctrl+Alt+D runs no Ctrl+D row", {}, {}, 'D', kCtrl | kAlt, "", 500},
      {"Ctrl+Shift+A runs no Ctrl+A row", {}, {}, 'A', kCtrl | kShift, "", 500},
      {"a disabled item swallows its key", {}, {"MenuReducir"}, F(8), kNone, "", 500},
      {"a row's key swallowed by its disabled item does not scroll either",
       {{9, 0, kKeyIndexUp}},
       {"MenuAnterior"},
       kUp,
       kNone,
       "",
       500},
      {"Shift+Up with a row runs the row instead of jumping to the top",
       {{12, 2, kKeyIndexUp}},
       {},
       kUp,
       kShift,
       "MenuSiguiente_Click",
       500},
      {"an unassigned key does nothing", {}, {}, 'Q', kNone, "", 500},
      {"the main keyboard's plus zooms in", {}, {}, 187, kNone, "MenuAumentar_Click", 500},
      {"the keypad's plus zooms in", {}, {}, 107, kNone, "MenuAumentar_Click", 500},
      {"the main keyboard's minus zooms out", {}, {}, 189, kNone, "MenuReducir_Click", 500},
      {"the keypad's minus zooms out", {}, {}, 109, kNone, "MenuReducir_Click", 500},
      {"plus with Shift does nothing", {}, {}, 187, kShift, "", 500},
      {"plus while zoom in is disabled does nothing", {}, {"MenuAumentar"}, 107, kNone, "", 500},
      {"P opens the hidden command box", {}, {}, 'P', kNone, "ComandoOculto", 500},
      {"Shift+P opens nothing", {}, {}, 'P', kShift, "", 500},
      {"Up scrolls when no row holds it", {}, {}, kUp, kNone, "", 418},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ScopedShortcut can be neither copied nor moved, which rules out growing a vector of them; a
    // deque builds each one in place. Leaving the pass destroys them, which puts the old shortcuts
    // back before the next case.
    std::deque<ScopedShortcut> shortcuts;
    for (const Shortcut& s : c.assigned) shortcuts.emplace_back(s.row, s.modifier, s.key);
    RecordingMain& form = LoadWithArchive();
    // This has to follow LoadWithArchive, which enables every menu item and would undo it.
    for (const char* name : c.disabled) Item(form, name).SetEnabled(false);
    // The middle of the bar is away from both edges, so an arrow key that gets through shows as a
    // changed value and not as a page turn.
    SetVerticalBar(form, 500, 10);
    form.calls.clear();
    Press(form, c.key, c.shift);
    EXPECT_EQ(form.Calls(), c.runs);
    // The value catches a key that ran no command but still scrolled, which Calls() alone would
    // not show.
    EXPECT_EQ(form.VScroll1.Value(), c.barValue);
  }
}

// With both modes on, one Esc ends only one of them: the first press the magnifier, the second
// full screen, and the third finds nothing left to end.
TEST_F(KeysTest, EscapeEndsTheMagnifierFirstThenFullScreen) {
  RecordingMain& form = LoadWithArchive();
  form.m_bModoZoom = true;
  form.m_bFullScreen = true;
  const char* const expected[] = {"cmdModoZoom_Click", "PantallaCompleta off", ""};
  for (const char* runs : expected) {
    SCOPED_TRACE(runs);
    // The flag is cleared before each press, so each of the three has to set it again, even the
    // last one, which runs no command.
    modMainStart::FolderLoadCancelled = false;
    form.calls.clear();
    // 27 is the key code of Esc.
    Press(form, 27, kNone);
    EXPECT_EQ(form.Calls(), runs);
    EXPECT_TRUE(modMainStart::FolderLoadCancelled);
  }
  EXPECT_FALSE(form.m_bModoZoom);
  EXPECT_FALSE(form.m_bFullScreen);
}

// A press counts towards a page turn when the bar is already at the edge in that direction. A
// press that still moves the bar stops at the edge and does not turn, even with 302 at 1: Up from
// 30 by 41 units ends at 0, and Down from 980 ends at 1000.
TEST_F(KeysTest, UpAndDownScrollAndTurnAtTheEdges) {
  // Keys: U Up, D Down, C Ctrl+Down, S Shift+Down, s a scroll of the bar by the user.
  struct Case {
    const char* name;
    const char *turnAtLimit, *presses, *turnWhenFits;  // slots 301, 302, 304
    double twipsPerUnit;                               // 0: the page fits in height
    int value;
    const char* keys;
    const char* runs;
    int valueAfter;
    // The divisor expected of each glide. Only the Shift+Down case replaces the default, with 1.2.
    double glide = 2.9;
  };
  // For the count, take 302 at 2 and the keys UUU: the second Up turns the page and resets the
  // count, the third is press one again, so a single turn is recorded. In UUsUU the scroll resets
  // it after two, and the two that follow do not reach 3.
  const Case cases[] = {
      {"the third Up at the top turns back", "1", "3", "0", 10, 0, "UUU", "MenuAnterior_Click", 0},
      {"two Ups at the top only count", "1", "3", "0", 10, 0, "UU", "", 0},
      {"a scroll in between starts the count again", "1", "3", "0", 10, 0, "UUsUU", "", 0},
      {"after the scroll the third Up turns", "1", "3", "0", 10, 0, "UUsUUU", "MenuAnterior_Click", 0},
      {"after a turn the count starts again", "1", "2", "0", 10, 0, "UUU", "MenuAnterior_Click", 0},
      {"a whole page visible turns at the first Down, whatever 301 and 302", "0", "5", "1", 0, 0, "D",
       "MenuSiguiente_Click", 0},
      {"a page that scrolls does not turn at once", "1", "3", "1", 10, 0, "U", "", 0},
      {"with 304 0 a whole page counts like an edge", "1", "2", "0", 0, 0, "DD", "MenuSiguiente_Click", 0},
      {"301 0 and 304 0 never turn", "0", "1", "0", 10, 1000, "DDD", "", 1000},
      {"302 1 turns at every press", "1", "1", "0", 10, 1000, "DD", "MenuSiguiente_Click, MenuSiguiente_Click", 1000},
      // 16,200 / 20 / 20 = 40.5, which rounds to 40.
      {"Down moves a twentieth of the screen and one unit", "1", "3", "0", 20, 100, "D", "", 141},
      {"Ctrl+Down moves the same", "1", "3", "0", 20, 100, "C", "", 141},
      {"Up near the top stops at the top without turning", "1", "1", "0", 20, 30, "U", "", 0},
      {"Down near the bottom stops at the bottom", "1", "1", "0", 20, 980, "D", "", 1000},
      {"Shift+Down glides to the bottom faster", "1", "3", "0", 10, 100, "S", "", 1000, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 301 allows turning at an edge, 302 is the number of presses that takes, and 304 lets a page
    // that fits turn at the first press. Every case writes all three, so none depends on the one
    // before.
    SetSlot(301, c.turnAtLimit);
    SetSlot(302, c.presses);
    SetSlot(304, c.turnWhenFits);
    RecordingMain& form = LoadWithArchive();
    // A scale of 0 is what marks the page as fitting; the bar still runs from 0 to 1000. That is
    // why Down can turn the page in those cases although the value is 0 and not at the bottom.
    SetVerticalBar(form, c.value, c.twipsPerUnit);
    // The count starts at 0, so the letters in keys are the only presses that add to it.
    form.m_iEdgePresses = 0;
    form.calls.clear();
    form.glideDivisors.clear();
    for (const char* k = c.keys; *k != '\0'; ++k) {
      switch (*k) {
        case 'U':
          Press(form, kUp, kNone);
          break;
        case 'D':
          Press(form, kDown, kNone);
          break;
        case 'C':
          Press(form, kDown, kCtrl);
          break;
        case 'S':
          Press(form, kDown, kShift);
          break;
        default:
          // The handler is called directly and the value stays as it was, so the only effect under
          // test is that the press count starts again. A letter without a case of its own ends up
          // here too, so a new kind of key needs its own case above.
          form.VScroll1_Scroll();
          break;
      }
    }
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.VScroll1.Value(), c.valueAfter);
    for (double divisor : form.glideDivisors) EXPECT_EQ(divisor, c.glide);
    // The faster divisor of Shift holds only during the glide; afterwards the shared setting must
    // be back at 2.9, or later scrolls would glide at the wrong speed.
    EXPECT_EQ(modMainStart::SmoothScrollDivisor, 2.9);
  }
}

// Unlike Up and Down, these keys do not turn pages: at the end of the bar they run no command and
// leave the press count alone. The codes 37 and 39 are Left and Right.
TEST_F(KeysTest, LeftAndRightOnlyScrollAPageWiderThanTheView) {
  struct Case {
    const char* name;
    double twipsPerUnit;
    int value, key, shift, valueAfter;
  };
  const Case cases[] = {
      {"Left on a page that fits does nothing", 0, 500, 37, kNone, 500},
      {"Right on a page that fits does nothing", 0, 500, 39, kNone, 500},
      // 28,800 / 20 / 10 = 144 units and one more.
      {"Right moves a twentieth of the screen's width", 10, 500, 39, kNone, 645},
      {"Shift+Left goes to the start", 10, 500, 37, kShift, 0},
      {"Right at the end turns nothing", 10, 1000, 39, kNone, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMain& form = LoadWithArchive();
    // SetVerticalBar covers only the vertical bar and ScrollScale[0], so the horizontal bar and
    // its scale, ScrollScale[1], are set by hand.
    form.HScroll1.SetMin(0);
    form.HScroll1.SetMax(1000);
    form.HScroll1.SetValue(c.value);
    viewer::ScrollScale[1] = c.twipsPerUnit;
    // Starting at 1 makes both outcomes visible: a key that moves the page resets the count to 0,
    // and one that moves nothing leaves the 1.
    form.m_iEdgePresses = 1;
    form.calls.clear();
    Press(form, c.key, c.shift);
    EXPECT_EQ(form.HScroll1.Value(), c.valueAfter);
    EXPECT_EQ(form.Calls(), "");
    // The expected count follows from the case itself: 500 to 645 is a move and gives 0, while
    // 1000 to 1000 is none and keeps 1.
    EXPECT_EQ(form.m_iEdgePresses, c.valueAfter == c.value ? 1 : 0);
  }
}

// The parts below share one window and run in order, so each part sets the state it depends on
// before its first press.
TEST_F(KeysTest, RowsWithRulesOfTheirOwn) {
  RecordingMain& form = LoadWithArchive();

  // Manga order (Ctrl+M) and the start at the right edge (slot 26) go on or off together.
  struct Manga {
    const char* name;
    bool checked;
    const char* slot26;
    const char* runs;
    bool checkedAfter;
    const char* slot26After;
  };
  // Both go off only when both are on; in the other three cases both end up on. The menu command
  // runs only when its own tick has to change, so with manga on and the edge off the slot changes
  // and no command is recorded.
  const Manga mangaCases[] = {
      {"both on: both off", true, "1", "MenuMangaDoublePage_Click", false, "0"},
      {"manga on, edge off: the edge on", true, "0", "", true, "1"},
      {"both off: both on", false, "0", "MenuMangaDoublePage_Click", true, "1"},
      {"manga off, edge on: manga on", false, "1", "MenuMangaDoublePage_Click", true, "1"},
  };
  for (const Manga& c : mangaCases) {
    SCOPED_TRACE(c.name);
    form.MenuMangaDoublePage.SetChecked(c.checked);
    SetSlot(26, c.slot26);
    form.calls.clear();
    Press(form, 'M', kCtrl);
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.MenuMangaDoublePage.Checked(), c.checkedAfter);
    EXPECT_EQ(Slot(26), c.slot26After);
  }

  // Turning all pages cycles: none, clockwise, counter-clockwise, none.
  Assign(44, 0, KeyIndexOf('R'));
  // The calls are cleared once for the three presses, because their commands are compared together
  // after the loop.
  form.calls.clear();
  const std::pair<bool, bool> turns[] = {{true, false}, {false, true}, {false, false}};
  for (const auto& [clockwise, counter] : turns) {
    Press(form, 'R', kNone);
    EXPECT_EQ(form.menuGirarTodasiHorario.Checked(), clockwise);
    EXPECT_EQ(form.menuGirarTodasAntiHorario.Checked(), counter);
  }
  // The third press runs the counter-clockwise command a second time, which unticks that item, so
  // the cycle needs no command for the state with no turning.
  EXPECT_EQ(form.Calls(),
            "menuGirarTodasiHorario_Click, menuGirarTodasAntiHorario_Click, menuGirarTodasAntiHorario_Click");

  // The last page with nothing open does nothing; in an archive it shows the last page without the
  // next page's end-of-comic steps, reading the page before it; once it is on screen, the key only
  // hands the focus back, loading nothing again.
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
  form.calls.clear();
  Press(form, kEnd, kNone);
  EXPECT_EQ(form.Calls(), "");
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  Press(form, kEnd, kNone);
  // The archive has 11 pages, so 11 is the last one.
  EXPECT_EQ(form.Calls(), "ShowPage 11 focus transition (read ahead)");
  // The read ahead started by the first End is completed before the calls are cleared, so that
  // what is recorded next belongs to the second End alone.
  FinishReadAhead();
  form.calls.clear();
  Press(form, kEnd, kNone);
  EXPECT_EQ(form.Calls(), "ShowPage 11 focus");

  // The music keys with no player the wait looks for: with a modifier held they wait 1.5 s first.
  struct Music {
    const char* name;
    int key, shift;
    bool noStrip, playing;  // playing: another player plays, so the poll lights Play
    const char* runs;
    int64_t waitedMs;
  };
  // Row 36 moves from Ctrl+PageDown to plain K, index 10 + 13 = 23, because the case without a
  // wait needs a music key pressed with no modifier.
  Assign(36, 0, KeyIndexOf('K'));
  const Music musicCases[] = {
      {"Ctrl+PageUp waits, then sends", kPageUp, kCtrl, false, false, "CmdWinampRev_Click", 1500},
      {"with no strip it only waits", kPageUp, kCtrl, true, false, "", 1500},
      {"without a modifier it does not wait", 'K', kNone, false, false, "CmdWinampFw_Click", 0},
      {"play or pause: pause while play is lit", 'P', kCtrl, false, true, "CmdWinampPause_Click", 1500},
  };
  // The fake list of players stands in from here to the end of the test, so a player running on
  // the machine cannot change the result.
  platform::FakeMusicPlayers players;
  platform::ScopedMusicPlayers usePlayers{players};
  for (const Music& c : musicCases) {
    SCOPED_TRACE(c.name);
    form.mnuWinampNone.SetChecked(c.noStrip);
    // The list is emptied for each case, because a player left from an earlier one would light
    // Play and turn the next play command into a pause.
    players.players.clear();
    if (c.playing) players.players.push_back({"org.mpris.MediaPlayer2.vlc", "Playing"});
    form.calls.clear();
    // The time comes from the fixture's fake clock, so the wait can be compared as exactly 1500 or
    // 0 ms.
    const int64_t before = clock.Milliseconds();
    Press(form, c.key, c.shift);
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(clock.Milliseconds() - before, c.waitedMs);
  }
}

// The keys go in through the toolkit with the list as their target, not through Press, so this
// also covers the step in which the window takes a key before the control does.
TEST_F(KeysTest, KeysOnThePageListGoToTheDispatcherOnly) {
  SetSlot(301, "1");
  SetSlot(302, "1");
  RecordingMain& form = LoadWithArchive();
  for (const char* page : {"1.jpg", "2.jpg", "3.jpg"}) form.List_FP.AddItem(page);
  form.List_FP.SetListIndex(1);
  bool listSawAKey = false;
  // The handler exists only to notice a key that gets through to the list.
  form.List_FP.KeyDown = [&listSawAKey](int&, int) { listSawAKey = true; };

  SetVerticalBar(form, 500, 10);
  form.calls.clear();
  // A result of 0 means the key was consumed, which is what keeps the list from acting on it.
  EXPECT_EQ(tk::input::KeyDown(form.List_FP, kDown, kNone), 0);
  // 16,200 / 20 / 10 = 81 units and one more, so 500 becomes 582.
  EXPECT_EQ(form.VScroll1.Value(), 582);
  // At the bottom, with 301 and 302 both at 1, the next Down turns the page at the first press.
  SetVerticalBar(form, 1000, 10);
  EXPECT_EQ(tk::input::KeyDown(form.List_FP, kDown, kNone), 0);
  // Delete removes the shown page through its row; Backspace does nothing.
  EXPECT_EQ(tk::input::KeyDown(form.List_FP, kDelete, kNone), 0);
  EXPECT_EQ(tk::input::KeyDown(form.List_FP, tk::vk::kBackspace, kNone), 0);
  // Four keys leave two commands: the first Down only scrolled and Backspace ran nothing.
  EXPECT_EQ(form.Calls(), "MenuSiguiente_Click, menuListFPEliminarSub F F 0");
  EXPECT_EQ(form.List_FP.ListIndex(), 1);
  EXPECT_FALSE(listSawAKey);
}

}  // namespace
