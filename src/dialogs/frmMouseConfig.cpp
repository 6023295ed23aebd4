/*
 * Edits the actions of the mouse buttons and the wheel's page turning. Each row of kLists ties one
 * list to its button, its click kind and its two setting numbers, so the same loops serve filling,
 * selecting and storing for both sides. Uploadlanguage selects from the action tables in memory;
 * the lists then hold the choices until cmdAceptar_Click copies them back into the tables and
 * writes the settings from there. Check1 switches between one frame for the whole picture and one
 * for each half.
 */
#include "dialogs/frmMouseConfig.h"

#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/MouseActionLists.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

// The bar takes these as its ends, and their sum, 51, is what mirrors its value into the number
// shown.
constexpr int kAttemptsMin = 1, kAttemptsMax = 50;
// The order follows the stored setting, which counts from 1: entry 0 is stored as "1", entry 2 as
// "3".
const char* const kWheelJumpKeys[] = {"FRM1_MENU_LITTLEJUMP", "FRM1_MENU_MEDIUMJUMP", "FRM1_MENU_BIGJUMP"};

// Layout (twips): the side frames, their lists in three columns around the drawing of a mouse.
constexpr double kFrameTop = 480, kFrameWidth = 5415, kFrameHeight = 5340;
constexpr double kListWidth = 1700, kListHeight = 315, kCaptionHeight = 240;
// The columns leave narrow gaps: a list at 120 ends at 1820 before 1858, the next ends at 3558
// before 3595, and the last ends at 5295 within the frame's 5415.
constexpr double kColumnLeft = 120, kColumnMiddle = 1858, kColumnRight = 3595;
constexpr double kWheelTop = 5940, kButtonsTop = 7560, kWindowHeight = 8500;

void PlaceAt(tk::Control& control, double left, double top, double width, double height) {
  control.SetLeft(left);
  control.SetTop(top);
  control.SetWidth(width);
  control.SetHeight(height);
}

// A caption above its list, both at one column and height.
void PlaceListPair(tk::Label& label, tk::ComboBox& list, double left, double top) {
  // A pair takes 555 twips in height: with top 300 the caption fills 300 to 540 and the list 540
  // to 855, which leaves room for the next pair at 900.
  PlaceAt(label, left, top, kListWidth, kCaptionHeight);
  PlaceAt(list, left, top + kCaptionHeight, kListWidth, kListHeight);
}

void PlaceLine(tk::Line& line, double x1, double y1, double x2, double y2) {
  line.SetX1(x1);
  line.SetY1(y1);
  line.SetX2(x2);
  line.SetY2(y2);
}

// Returns a reference into the program's own table, so a value assigned through it takes effect at
// once and not only in the stored settings.
int16_t& TableEntry(bool doubleClick, int button, int side) {
  auto& table = doubleClick ? modMainStart::MouseDblClickActions : modMainStart::MouseClickActions;
  return table[static_cast<size_t>(dialogs::MouseTableIndex(button, side))];
}

}  // namespace

// In the order the lists are filled and stored; buttons 5 and 6 are the lists labelled 4 and 5.
const std::array<frmMouseConfig::ListSlot, 10> frmMouseConfig::kLists = {{
    {&Side::cmbLeft, false, false, 1, 29, 276},
    {&Side::cmbRight, false, false, 2, 31, 278},
    {&Side::cmbMiddle, false, false, 4, 30, 277},
    {&Side::cmdButton4, true, false, 5, 272, 282},
    {&Side::cmdButton5, true, false, 6, 273, 283},
    {&Side::cmbLeftDouble, true, true, 1, 39, 279},
    {&Side::cmbRightDouble, true, true, 2, 41, 281},
    {&Side::cmbMiddleDouble, true, true, 4, 40, 280},
    {&Side::cmdButton4Double, true, true, 5, 274, 284},
    {&Side::cmdButton5Double, true, true, 6, 275, 285},
}};

// The index goes unused: both sides give their controls the same names and differ only in the
// frame that holds them.
frmMouseConfig::Side::Side(tk::Frame* frame, int /*index*/)
    : cmbLeft(frame, "cmbLeft"),
      cmbMiddle(frame, "cmbMiddle"),
      cmbRight(frame, "cmbRight"),
      cmdButton4(frame, "cmdButton4"),
      cmdButton5(frame, "cmdButton5"),
      cmbLeftDouble(frame, "cmbLeftDouble"),
      cmbMiddleDouble(frame, "cmbMiddleDouble"),
      cmbRightDouble(frame, "cmbRightDouble"),
      cmdButton4Double(frame, "cmdButton4Double"),
      cmdButton5Double(frame, "cmdButton5Double"),
      lblLeft(frame, "lblLeft"),
      lblMiddle(frame, "lblMiddle"),
      lblRight(frame, "lblRight"),
      lblButton4(frame, "lblButton4"),
      lblButton5(frame, "lblButton5"),
      lblLeftDouble(frame, "lblLeftDouble"),
      lblMiddleDouble(frame, "lblMiddleDouble"),
      lblRightDouble(frame, "lblRightDouble"),
      lblButton4Double(frame, "lblButton4Double"),
      lblButton5Double(frame, "lblButton5Double"),
      Image1(frame, "Image1"),
      Line1(frame, "Line1"),
      Line2(frame, "Line2"),
      Line3(frame, "Line3") {}

frmMouseConfig::frmMouseConfig() : Form("frmMouseConfig") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  // Drop-down lists take no typed text, so a choice can only be one of the filled entries.
  for (Side& side : sides)
    for (const ListSlot& slot : kLists) (side.*slot.list).SetStyle(tk::vbComboDropdownList);
  cmbWheel.SetStyle(tk::vbComboDropdownList);
  txtNumAtt.SetLocked(true);
  txtNumAtt.SetAlignment(tk::vbCenter);
  // The number changes only through the scroll bar's arrows; neither keeps the focus.
  txtNumAtt.SetTabStop(false);
  VScroll1.SetTabStop(false);
  VScroll1.SetMin(kAttemptsMin);
  VScroll1.SetMax(kAttemptsMax);
  Frame2.SetVisible(false);
  // Wired after the setup above, so that setting the bar's range or the visibility cannot reach a
  // handler before the form is loaded.
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmMouseConfig::PlaceControls() {
  SetWidth(kNarrowWidth);
  SetHeight(kWindowHeight);
  PlaceAt(Check1, 213, 120, 5415, 255);
  PlaceAt(Frame3, 213, kFrameTop, kFrameWidth, kFrameHeight);
  // Starts to the right of Frame3, which ends at 5628, and reaches 11295, within the wide window's
  // 11595. In the narrow window of 5910 there is no room for it, so it stays hidden there.
  PlaceAt(Frame2, 5880, kFrameTop, kFrameWidth, kFrameHeight);
  for (Side& side : sides) PlaceSide(side);
  PlaceAt(Frame1, 213, kWheelTop, kFrameWidth, 1500);
  PlaceAt(Label1, 120, 330, 1800, kCaptionHeight);
  PlaceAt(cmbWheel, 1980, 270, kListWidth, kListHeight);
  PlaceAt(chkWheel, 120, 700, 5100, 255);
  PlaceAt(lblAttemps, 120, 1100, 4200, kCaptionHeight);
  PlaceAt(txtNumAtt, 4380, 1040, 600, 315);
  PlaceAt(VScroll1, 4980, 1040, 255, 315);
  PlaceAt(cmdAceptar, 1560, kButtonsTop, 1335, 375);
  PlaceAt(cmdCancelar, 3120, kButtonsTop, 1335, 375);
}

// Both sides are laid out with the same numbers, because positions count from the frame that holds
// the control.
void frmMouseConfig::PlaceSide(Side& side) {
  PlaceListPair(side.lblMiddle, side.cmbMiddle, kColumnMiddle, 300);
  PlaceListPair(side.lblMiddleDouble, side.cmbMiddleDouble, kColumnMiddle, 900);
  PlaceListPair(side.lblLeft, side.cmbLeft, kColumnLeft, 1700);
  PlaceListPair(side.lblLeftDouble, side.cmbLeftDouble, kColumnLeft, 2300);
  PlaceListPair(side.lblRight, side.cmbRight, kColumnRight, 1700);
  PlaceListPair(side.lblRightDouble, side.cmbRightDouble, kColumnRight, 2300);
  PlaceListPair(side.lblButton4, side.cmdButton4, kColumnLeft, 4000);
  PlaceListPair(side.lblButton4Double, side.cmdButton4Double, kColumnLeft, 4600);
  PlaceListPair(side.lblButton5, side.cmdButton5, kColumnRight, 4000);
  PlaceListPair(side.lblButton5Double, side.cmdButton5Double, kColumnRight, 4600);
  // The mouse: a rounded body between the columns, its buttons' lines running to their lists.
  side.Image1.SetShapeKind(tk::vbShapeRoundedRectangle);
  side.Image1.SetBorderWidth(2);
  PlaceAt(side.Image1, 2108, 1800, 1200, 2000);
  // Runs from the bottom of the middle double-click list (900 + 240 + 315 = 1455) to the top of
  // the body at 1800, on the body's centre line (2108 + 600 = 2708). Moving either one means
  // changing these numbers too.
  PlaceLine(side.Line1, 2708, 1455, 2708, 1800);
  // The side lines start at the lists' inner edges and end 192 twips inside the body, at 2300 and
  // 3116.
  PlaceLine(side.Line2, kColumnLeft + kListWidth, 2100, 2300, 2100);
  PlaceLine(side.Line3, kColumnRight, 2100, 3116, 2100);
}

void frmMouseConfig::WireEvents() {
  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Check1.Click = [this] { Check1_Click(); };
  chkWheel.Click = [this] { chkWheel_Click(); };
  // Only these three lists are built from the full set of actions and can therefore offer moving
  // the image, so only they need the rule that keeps both sides alike. The handler captures list
  // and member by value, since the loop variables are gone when it runs.
  for (int member = 0; member < 2; ++member)
    for (tk::ComboBox Side::*list : {&Side::cmbLeft, &Side::cmbMiddle, &Side::cmbRight})
      (sides[member].*list).Click = [this, list, member] { SingleClickList_Click(list, member); };
  VScroll1.Change = [this] { VScroll1_Change(); };
  // Passes the focus on to the form itself, as does the bar's handler below.
  txtNumAtt.GotFocus = [this] { SetFocus(); };
  VScroll1.GotFocus = [this] { SetFocus(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

bool frmMouseConfig::Separated() const {
  return Check1.Value() == tk::vbChecked;
}

// A short list leaves out moving the image and the click magnifier, so entries behind them sit at
// lower positions than in the full list. The conversions between position and action code must
// therefore be given the same shortList value as was used for filling.
void frmMouseConfig::FillActionCombo(bool shortList, tk::ComboBox& list) {
  list.Clear();
  for (int full = 0; full < dialogs::kFullActionCount; ++full) {
    if (shortList && (full == dialogs::kMoveImagePosition || full == dialogs::kMagnifierOnClickPosition)) continue;
    list.AddItem(AppLanguage.GetString(dialogs::kMouseActions[static_cast<size_t>(full)].textKey));
  }
}

void frmMouseConfig::ActionToComboIndex(bool shortList, tk::ComboBox& list, int code) {
  list.SetListIndex(dialogs::ActionToListPosition(shortList, code));
}

void frmMouseConfig::ComboIndexToAction(bool shortList, const tk::ComboBox& list, int16_t& entry) {
  const int16_t code = dialogs::ListPositionToAction(shortList, list.ListIndex());
  // A position that converts to 0 leaves the entry as it was, so a list without a usable selection
  // does not wipe the stored action.
  if (code != 0) entry = code;
}

void frmMouseConfig::Uploadlanguage() {
  // Filling and selecting the lists can run their Click handlers. The flag makes
  // SingleClickList_Click return at once, so it neither compares lists that are only partly set up
  // nor changes the other side's.
  m_bLoading = true;
  SetCaption(AppLanguage.GetString("FRMMOUSECONFIG_CAPTION"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  Label1.SetCaption(AppLanguage.GetString("FRMMOUSECONFIG_OPTIONWHEELJUMPS"));
  chkWheel.SetCaption(AppLanguage.GetString("FRMMOUSECONFIG_OPTIONWHEEL"));
  Check1.SetCaption(AppLanguage.GetString("FRMMOUSECONFIG_DIFFERENTSIDECONFIG"));
  // The stored setting is asked rather than Check1, because Form_Load calls this before it ticks
  // the box.
  Frame3.SetCaption(cfg::Flag(cfg::kSeparateHalvesSlot) ? " " + AppLanguage.GetString("FRMMOUSECONFIG_LEFTSIDE") + " "
                                                        : "");
  Frame2.SetCaption(" " + AppLanguage.GetString("FRMMOUSECONFIG_RIGHTSIDE") + " ");
  for (int side = 0; side < 2; ++side)
    for (const ListSlot& slot : kLists) FillActionCombo(slot.shortList, sides[side].*slot.list);
  // The selections come from the action tables in memory, not from what the lists showed before,
  // since filling has cleared them.
  for (int side = 0; side < 2; ++side)
    for (const ListSlot& slot : kLists)
      ActionToComboIndex(slot.shortList, sides[side].*slot.list, TableEntry(slot.doubleClick, slot.button, side));
  cmbWheel.Clear();
  for (const char* key : kWheelJumpKeys) cmbWheel.AddItem(AppLanguage.GetString(key));
  // A stored "2" selects entry 1, the medium jump. A text that is no whole number counts as 1, the
  // little jump.
  cmbWheel.SetListIndex(modMainStart::WholeNumberOf(modMainStart::Setting(cfg::kWheelJumpSlot)).value_or(1) - 1);
  const std::string single = AppLanguage.GetString("FRMMOUSECONFIG_SINGLECLICK"),
                    dbl = AppLanguage.GetString("FRMMOUSECONFIG_DOUBLECLICK");
  const std::string button = AppLanguage.GetString("FRMMOUSECONFIG_BUTTON");
  for (Side& side : sides) {
    for (tk::Label* label : {&side.lblMiddle, &side.lblLeft, &side.lblRight}) label->SetCaption(single);
    for (tk::Label* label : {&side.lblMiddleDouble, &side.lblLeftDouble, &side.lblRightDouble}) label->SetCaption(dbl);
    side.lblButton4.SetCaption(button + " 4 " + single);
    side.lblButton4Double.SetCaption(button + " 4 " + dbl);
    side.lblButton5.SetCaption(button + " 5 " + single);
    side.lblButton5Double.SetCaption(button + " 5 " + dbl);
  }
  lblAttemps.SetCaption(AppLanguage.GetString("NUMBERATTEMPS_TURNPAGE"));
  const int attempts =
      modMainStart::WholeNumberOf(modMainStart::Setting(cfg::kWheelEdgeCountSlot)).value_or(kAttemptsMin);
  // Mirrored because the bar runs upside down: 3 attempts put the bar at 50 + 1 - 3 = 48, and
  // VScroll1_Change turns 48 back into 3. An unreadable setting counts as 1 and puts the bar at
  // 50.
  VScroll1.SetValue(kAttemptsMax + kAttemptsMin - attempts);
  // Called directly as well, so the text is filled even when the bar already stood at this value
  // and raises no change.
  VScroll1_Change();
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
  m_bLoading = false;
}

void frmMouseConfig::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  chkWheel.SetValue(cfg::Flag(cfg::kWheelTurnsSlot) ? tk::vbChecked : tk::vbUnchecked);
  // Needed here because setting chkWheel to the value it already has may run no click.
  ShowAttemptsEnabled();
  // Ticking runs Check1's click, which widens the window from its narrow design.
  if (!cfg::Is(cfg::kSeparateHalvesSlot, 0)) Check1.SetValue(tk::vbChecked);
  // Sets width and visibility for an unticked box too, where no click has run. The moves by kShift
  // are left out on purpose: they are relative, so they may run only once for each change of
  // Check1.
  SetWidth(Separated() ? kWideWidth : kNarrowWidth);
  Frame2.SetVisible(Separated());
}

void frmMouseConfig::Form_KeyDown(int& KeyCode, int Shift) {
  // Shift must equal the Ctrl mask exactly, so Ctrl+Shift+Enter does not accept.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmMouseConfig::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
}

// When MoveImageForBothSides says that the choice concerns both halves, the same button's list is
// set to moving the image on each side. Setting the other list can run this handler again; by then
// both lists stand at that position, so the test in the loop ends the chain.
void frmMouseConfig::SingleClickList_Click(tk::ComboBox Side::*list, int member) {
  if (m_bLoading) return;
  if (!dialogs::MoveImageForBothSides((sides[member].*list).ListIndex(), member, Separated())) return;
  for (Side& side : sides)
    if ((side.*list).ListIndex() != dialogs::kMoveImagePosition) (side.*list).SetListIndex(dialogs::kMoveImagePosition);
}

// The window keeps its centre; the wheel frame and the buttons stay centred in it.
void frmMouseConfig::Check1_Click() {
  // Check1 already holds its new value here. Widening adds 5685 twips, so the window goes left by
  // half of that, 2842.5, and the wheel frame and buttons go right by as much. Unticking uses the
  // opposite sign and brings each back to where it was.
  const double shift = Separated() ? kShift : -kShift;
  if (Separated()) {
    // The right half's lists come into use only now, so the rule for moving the image is applied
    // starting from them, member 1.
    for (tk::ComboBox Side::*list : {&Side::cmbMiddle, &Side::cmbLeft, &Side::cmbRight}) SingleClickList_Click(list, 1);
    Frame3.SetCaption(" " + AppLanguage.GetString("FRMMOUSECONFIG_LEFTSIDE") + " ");
  } else {
    Frame3.SetCaption("");
  }
  SetWidth(Separated() ? kWideWidth : kNarrowWidth);
  Frame2.SetVisible(Separated());
  SetLeft(Left() - shift);
  for (tk::Control* control : std::initializer_list<tk::Control*>{&Frame1, &cmdAceptar, &cmdCancelar})
    control->SetLeft(control->Left() + shift);
}

void frmMouseConfig::chkWheel_Click() {
  ShowAttemptsEnabled();
}

// Disabling leaves the number as it is, and OK stores it even when the wheel does not turn pages.
void frmMouseConfig::ShowAttemptsEnabled() {
  const bool on = chkWheel.Value() == tk::vbChecked;
  lblAttemps.SetEnabled(on);
  txtNumAtt.SetEnabled(on);
  VScroll1.SetEnabled(on);
}

// The bar runs upside down: its upper arrow raises the number.
void frmMouseConfig::VScroll1_Change() {
  // The upper arrow lowers the bar's value: from 48 to 47 the number goes from 3 to 4.
  txtNumAtt.SetText(std::to_string(VScroll1.Max() + VScroll1.Min() - VScroll1.Value()));
}

void frmMouseConfig::cmdAceptar_Click() {
  // All lists go into the tables before any setting is written, because the settings below are
  // read from the tables. An entry that ComboIndexToAction left alone is thus stored with its old
  // action. Both sides are kept, also while the halves are together.
  for (int side = 0; side < 2; ++side)
    for (const ListSlot& slot : kLists)
      ComboIndexToAction(slot.shortList, sides[side].*slot.list, TableEntry(slot.doubleClick, slot.button, side));
  // These are side 0 setting numbers, used for both sides to find the row in kLists. A row whose
  // number is absent here would change its table but never be stored.
  constexpr int kWriteOrder[] = {29, 30, 31, 39, 40, 41, 272, 273, 274, 275};
  for (int side = 0; side < 2; ++side)
    for (const int setting : kWriteOrder) {
      for (const ListSlot& slot : kLists) {
        if (slot.settingSide0 != setting) continue;
        // Number 272 finds the row of button 5 with a single click; side 0 writes setting 272 and
        // side 1 writes 282.
        const int entry = side == 0 ? slot.settingSide0 : slot.settingSide1;
        modMainStart::AppConfig.ChangeSetting(entry, std::to_string(TableEntry(slot.doubleClick, slot.button, side)));
      }
    }
  cfg::SetFlag(cfg::kSeparateHalvesSlot, Separated());
  modMainStart::AppConfig.ChangeSetting(cfg::kWheelJumpSlot, std::to_string(cmbWheel.ListIndex() + 1));
  cfg::SetFlag(cfg::kWheelTurnsSlot, chkWheel.Value() == tk::vbChecked);
  // The text holds the number of attempts, while the bar's own value is its mirror image and would
  // be the wrong one to store.
  modMainStart::AppConfig.ChangeSetting(cfg::kWheelEdgeCountSlot, txtNumAtt.Text());
  tk::Unload(*this);
}

void frmMouseConfig::cmdCancelar_Click() {
  tk::Unload(*this);
}
