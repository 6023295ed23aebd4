// The option states the main window takes from the settings when it loads, and the double-page
// marks it takes again on every activation: one table, run in its order. Only states are set
// here; no handler runs and no setting is written.
#include <functional>
#include <string>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageMenu.h"
#include "mainwindow/frmMain.h"
#include "ui/frmResources.h"

namespace {

// Which of the two passes runs a row: ApplyOptionStatesA or ApplyOptionStatesB. Each row belongs
// to exactly one.
enum class Group { A, B };
using Item = tk::Menu frmMain::*;

// One step of the table. The action receives the window when it runs, so the table itself holds no
// window.
struct OptionRow {
  Group group;
  bool onActivate;  // also run, in table order, by every activation
  std::function<void(frmMain&)> apply;
};

// Items are pointers to members, so the same list works on whichever window is passed in.
void Check(frmMain& form, const std::vector<Item>& items, bool on) {
  for (Item item : items) (form.*item).SetChecked(on);
}

// "On when not "0"": every other text, "" and "2" included, is on.
OptionRow OnUnlessZero(Group group, int slot, std::vector<Item> items, bool onActivate = false) {
  // The setting is read when the row runs, not when the table is built, so a later activation sees
  // the current text. Slot and items are copied into the action because the parameters are gone by
  // then.
  return {group, onActivate, [slot, items](frmMain& f) { Check(f, items, modMainStart::Setting(slot) != "0"); }};
}

// On only for exactly this text; any other text switches the items off. Rows on the same slot
// therefore act as a choice: with slot 290 at "2", mnuReduceMargin is cleared and
// mnuReduceMarginOnlyCb checked, and with "0" both are cleared. The action keeps the pointer
// `value`, not a copy, so pass a string literal.
OptionRow OnWhen(Group group, int slot, const char* value, std::vector<Item> items, bool onActivate = false) {
  return {group, onActivate,
          [slot, value, items](frmMain& f) { Check(f, items, modMainStart::Setting(slot) == value); }};
}

// On when the slot holds the value; otherwise the items keep their state.
OptionRow OnlyOnWhen(Group group, int slot, const char* value, std::vector<Item> items) {
  // Never unchecks anything: if slot 109 holds neither "1" nor "2", both pairs of rotation items
  // stay as they were.
  return {group, false, [slot, value, items](frmMain& f) {
            if (modMainStart::Setting(slot) == value) Check(f, items, true);
          }};
}

// For states that one slot and one text cannot express. Such a row is not repeated on activation.
OptionRow Step(Group group, std::function<void(frmMain&)> apply) {
  return {group, false, std::move(apply)};
}

// The background of cmdSig serves as the reference for a button that is off, so that button must
// not be given the "on" colour itself.
uint32_t PlainColour(frmMain& f) {
  return f.cmdSig.BackColor();
}

uint32_t OnColour(frmMain& f) {
  return frmResources::GetColorActivado(PlainColour(f));
}

// Exactly one language item is checked; an index outside the languages checks English.
void CheckLanguage(frmMain& f) {
  // The selected value is a language index, not a menu position, so the table is searched for the
  // position that carries it. If the value is in no entry, `chosen` stays -1 and the position of
  // index 0 is taken instead. The 9 must fit both the table and the menu array.
  const int16_t selected = AppLanguage.GetLanguageSelected();
  int english = 0, chosen = -1;
  for (int i = 0; i < 9; ++i) {
    if (language::kLanguageMenu[i].index == 0) english = i;
    if (language::kLanguageMenu[i].index == selected) chosen = i;
  }
  if (chosen < 0) chosen = english;
  for (int i = 0; i < 9; ++i) f.mnuIdiomaItem[i].SetChecked(i == chosen);
}

// Exactly one of the three marks ends up on: 1 checks mnuAutoOcultarBarra, 2 checks
// mnuAutoOcultarBarraSoloFullScreen and anything else checks mnuMostrarBarra. The shared
// ToolbarFixed is recomputed in the same step, after the marks are set.
void ToolbarMode(frmMain& f) {
  const bool always = cfg::Is(cfg::kToolbarAutoHideSlot, 1);
  const bool inFullScreen = cfg::Is(cfg::kToolbarAutoHideSlot, 2);
  f.mnuAutoOcultarBarra.SetChecked(always);
  f.mnuAutoOcultarBarraSoloFullScreen.SetChecked(inFullScreen);
  f.mnuMostrarBarra.SetChecked(!always && !inFullScreen);
  modMainStart::ToolbarFixed = f.ComputeToolbarFixed();
}

void ToolbarSide(frmMain& f) {
  const std::string& side = modMainStart::Setting(cfg::kToolbarSideSlot);
  // Compared as text, so only "0" to "3" match. The matching item is checked in both menus and the
  // others are not cleared.
  for (int i = 0; i < 4; ++i) {
    if (side != std::to_string(i)) continue;
    f.mnuBarraPos[i].SetChecked(true);
    f.mnuPopupBarraPos[i].SetChecked(true);
  }
}

// Double page on or off: its button's colour, and whether its options can be reached at all.
void DoublePageMode(frmMain& f) {
  const bool on = cfg::Flag(cfg::kDoublePageSlot);
  f.menuDoublePage.SetChecked(on);
  f.ShowDoublePageState(on);
}

void ColourNormalisation(frmMain& f) {
  f.mnuNormColor.SetChecked(cfg::Flag(cfg::kNormColorSlot));
  // Takes the colour from the mark set just above, so the two lines must keep this order.
  f.cmdFilter.SetBackColor(f.mnuNormColor.Checked() ? OnColour(f) : PlainColour(f));
}

void PlainButtons(frmMain& f) {
  // cmdFilter is not in this list, since ColourNormalisation has already given it a colour that
  // depends on its setting.
  const uint32_t plain = PlainColour(f);
  for (tk::CommandButton* button :
       {&f.cmdFullScreen, &f.cmdAuto, &f.cmdAjustar, &f.cmd100, &f.cmdAjustarAmbos, &f.cmdModoZoom})
    button->SetBackColor(plain);
}

void AutoSaveRotated(frmMain& f) {
  f.mnuAutoSaveRotated.SetChecked(cfg::Flag(cfg::kSaveRotatedSlot));
  // The menu entry is visible exactly when the mark is off.
  f.menuGuardarGirada.SetVisible(!f.mnuAutoSaveRotated.Checked());
}

// Built once, on the first call, and shared by the load passes and the activations. The rows run
// from top to bottom, so a row that reads what another has set must come after it.
const std::vector<OptionRow>& OptionTable() {
  using G = Group;
  using M = frmMain;
  static const std::vector<OptionRow> rows = {
      Step(G::A, CheckLanguage),
      OnUnlessZero(G::A, 293, {&M::mnuBarraAumentar}),
      OnUnlessZero(G::A, 296, {&M::mnuFullLoading}),
      Step(G::A,
           [](M& f) {
             // Copies the mark that the row for slot 293 has set, so this step must stay below
             // that row.
             for (Item twin : {&M::mnuPopUpBarraAumentar, &M::menuListFPBarraAumentar, &M::mnuBarraAumentar2})
               (f.*twin).SetChecked(f.mnuBarraAumentar.Checked());
           }),
      Step(G::A, ToolbarMode),
      OnWhen(G::A, 25, "1", {&M::menuVerLista}),
      OnWhen(G::A, 290, "1", {&M::mnuReduceMargin}),
      OnWhen(G::A, 290, "2", {&M::mnuReduceMarginOnlyCb}),
      OnUnlessZero(G::A, 298, {&M::mnuLupaZoomOnClick}),
      OnlyOnWhen(G::A, 109, "1", {&M::mnuPopupRotateAll, &M::menuGirarTodasiHorario}),
      OnlyOnWhen(G::A, 109, "2", {&M::mnuPopupRotateAllCounter, &M::menuGirarTodasAntiHorario}),
      Step(G::A, ToolbarSide),
      OnWhen(G::A, 210, "1", {&M::menuAutoShowByLine}),
      OnWhen(G::A, 27, "0", {&M::menuVerNumeroPagNo}),
      OnWhen(G::A, 27, "1", {&M::menuVerNumeroPagYes}),
      OnWhen(G::A, 27, "2", {&M::menuVerNumeroPagAuto}),
      OnWhen(G::A, 37, "1", {&M::menuHCentrarZoom}),
      OnWhen(G::A, 38, "1", {&M::menuVCentrarZoom}),
      Step(G::A, DoublePageMode),
      OnWhen(G::A, 100, "1", {&M::menuDoublePageShowLast}, true),
      OnWhen(G::A, 75, "1", {&M::menuDoublePageV}, true),
      OnWhen(G::A, 300, "1", {&M::mnuDoublePageIgualarSize}),
      OnUnlessZero(G::A, 79, {&M::MenuMangaDoublePage}, true),
      OnUnlessZero(G::A, 91, {&M::menudoublepagseparation}, true),
      OnWhen(G::A, 334, "1", {&M::menudoublepagShadow}, true),
      OnUnlessZero(G::A, 245, {&M::mnuDoublePageNativas}, true),
      OnWhen(G::A, 93, "0", {&M::menuLupaZoom1}),
      OnWhen(G::A, 93, "1", {&M::menuLupaZoom2}),
      OnWhen(G::A, 93, "2", {&M::menuLupaZoom3}),
      OnWhen(G::A, 94, "0", {&M::menuLupaSize1}),
      OnWhen(G::A, 94, "1", {&M::menuLupaSize2}),
      OnWhen(G::A, 94, "2", {&M::menuLupaSize3}),
      Step(G::A, ColourNormalisation),
      Step(G::A, PlainButtons),
      Step(G::A, AutoSaveRotated),
      Step(G::A, [](M& f) { f.mnuLupaActivate.SetChecked(false); }),

      OnUnlessZero(G::B, 64, {&M::mnuShowFileInfo}),
      OnUnlessZero(G::B, 292, {&M::mnuOpenCbInSameInstance}),
      OnUnlessZero(G::B, 231, {&M::MenuFullScreenMultiMonitor}),
      OnUnlessZero(G::B, 232, {&M::mnuPopupCambiarColorAutomatic, &M::menuCambiarColorAutomatic}),
      OnWhen(G::B, 80, "1", {&M::mnuInitFullScreen}),
      OnWhen(G::B, 213, "1", {&M::menuPermitirDeformarAlAjustar}),
      OnWhen(G::B, 95, "1", {&M::mnuContinuarUltVisionado}),
      OnWhen(G::B, 287, "1", {&M::mnuGuardarPosicion}),
      OnWhen(G::B, 207, "1", {&M::mnuDoNotSaveRecent}),
  };
  return rows;
}

// Walks the whole table in order and runs the rows the test picks. The test is a plain function
// pointer, so the lambdas passed in cannot capture anything.
void RunRows(frmMain& form, bool (*chosen)(const OptionRow&)) {
  for (const OptionRow& row : OptionTable()) {
    if (!chosen(row)) continue;
    // The wrapper goes around a single row rather than the loop, so it deals with one row at a
    // time.
    core::RunSkipping([&] { row.apply(form); });
  }
}

}  // namespace

// Includes the rows marked for activation, so the double-page marks get their first state here.
void frmMain::ApplyOptionStatesA() {
  RunRows(*this, [](const OptionRow& row) { return row.group == Group::A; });
}

// These rows set plain marks, each from a slot of its own, so their order among themselves does
// not matter.
void frmMain::ApplyOptionStatesB() {
  RunRows(*this, [](const OptionRow& row) { return row.group == Group::B; });
}

// Picks rows by their flag, whatever their group. The DoublePageMode step is not among them, so
// activation refreshes the marks of the options but not the double-page state itself. An empty
// setting leaves the options for slots 79, 91 and 245 on, and those for 100, 75 and 334 off.
void frmMain::RecheckDoublePageOptions() {
  RunRows(*this, [](const OptionRow& row) { return row.onActivate; });
}
