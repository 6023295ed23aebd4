// The main window's texts: shortcut forms, the special items and the pop-up copies.
#include <map>
#include <string>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/OpenModes.h"

namespace {

// Reloads the main window's captions and tooltips through Uploadlanguage and compares them with
// the catalogue texts plus the shortcut built from the settings. A test writes its shortcut,
// language or folder, has the texts filled in again, then reads the controls. Expected words come
// from AppLanguage with the same language selected, so the tests pin how a text is composed, not
// its wording. The settings, the selected language and the open mode live outside the form, so
// they must be in place before the texts are filled.
class TextsTest : public MainWindowTest {
 protected:
  // Row r's modifier and key.
  static void SetShortcut(int row, const std::string& modifier, const std::string& key) {
    // Modifiers and keys sit in two parallel runs of slots: row 11 uses slots 126 and 172. The
    // modifiers used here are 0 for none, 1 Ctrl, 2 Shift and 3 Alt; key 0 means unset.
    SetSlot(115 + row, modifier);
    SetSlot(161 + row, key);
  }
  static std::string Text(const char* key) { return AppLanguage.GetString(key); }
};

// Row 11 feeds a menu item, its pop-up copy and a button, so one setting is checked in three
// places. With key 0 the modifier is dropped too: the caption still ends in its tab, but the
// tooltip gets no empty parentheses.
TEST_F(TextsTest, ShortcutsFollowCaptionsAfterATabAndTooltipsInParentheses) {
  struct Case {
    const char* name;
    int16_t language;
    const char* modifier;
    const char* key;
    std::string shortcut;
  };
  const Case cases[] = {
      {"a set key", 0, "0", "59", "Right"},
      {"an unset key", 0, "1", "0", ""},
      {"a letter alone", 0, "0", "13", "A"},
      {"Alt with F1", 0, "3", "1", "Alt+F1"},
      {"Spanish arrow names", 1, "2", "59", "Shift+Dcha"},
  };
  frmMain& form = LoadMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppLanguage.SetLanguageSelected(c.language);
    SetShortcut(11, c.modifier, c.key);
    form.Uploadlanguage();
    // Read after the language change, because Text answers in the language selected at that
    // moment.
    const std::string next = Text("FRM1_MENU_NEXTPAGE");
    EXPECT_EQ(form.MenuSiguiente.Caption(), next + "\t" + c.shortcut);
    EXPECT_EQ(form.MnuPopupSiguiente.Caption(), Text("FRM1POPUP_NEXTPAGE") + "\t" + c.shortcut);
    EXPECT_EQ(form.cmdSig.ToolTipText(), c.shortcut.empty() ? next : next + " (" + c.shortcut + ")");
  }
}

TEST_F(TextsTest, AMissingTextShowsTheMarkerWithItsShortcut) {
  frmMain& form = LoadMain();
  SetShortcut(11, "0", "59");
  AppLanguage.SetLanguageSelected(9);  // no such catalogue: every key is missing
  form.Uploadlanguage();
  const std::string marker = AppLanguage.GetNotFoundString();
  EXPECT_EQ(form.MenuSiguiente.Caption(), marker + "\tRight");
  EXPECT_EQ(form.cmdSig.ToolTipText(), marker + " (Right)");
  EXPECT_EQ(form.MenuArchivo.Caption(), marker);
  // This item is hidden when its text is missing, where MenuArchivo shows the marker instead.
  EXPECT_FALSE(form.mnuOpenCbInSameInstance.Visible());
}

TEST_F(TextsTest, TheRightClickHintFollowsTheShortcutOnFiveButtons) {
  // Set before the window loads, and Uploadlanguage is not called here, so loading must fill in
  // the texts itself.
  SetShortcut(18, "0", "11");  // F11
  frmMain& form = LoadMain();
  const std::string hint = Text("RIGHTCLICKTOCONFIGURE");
  EXPECT_EQ(form.cmdFullScreen.ToolTipText(), Text("FRM1_MENU_FULLSCREEN") + " (F11)" + hint);
  EXPECT_EQ(form.cmdModoZoom.ToolTipText(), Text("FRM1_MENU_LUPA") + hint);
  // The test sets no shortcut for these three, so only the end of their tooltips is compared.
  for (tk::CommandButton* button : {&form.cmdAuto, &form.cmdDoublePage, &form.cmdFilter})
    EXPECT_TRUE(button->ToolTipText().ends_with(hint)) << button->Name();
  for (tk::CommandButton* button : {&form.cmdSig, &form.cmdTrans, &form.CmdWinampVolumeUp})
    EXPECT_EQ(button->ToolTipText().find(hint), std::string::npos) << button->Name();
}

TEST_F(TextsTest, RotateAllBackShowsTheSharedShortcutTwiceOnlyWhenSet) {
  frmMain& form = LoadMain();
  const std::string back = Text("FRM1_MENU_ROTATEALLCOUNTERCLOCKWISE");
  SetShortcut(44, "1", "30");  // Ctrl+R
  form.Uploadlanguage();
  EXPECT_EQ(form.menuGirarTodasAntiHorario.Caption(), back + "\tCtrl+R(x2)");
  EXPECT_EQ(form.mnuPopupRotateAllCounter.Caption(), back + "\tCtrl+R(x2)");
  EXPECT_EQ(form.menuGirarTodasiHorario.Caption(), Text("FRM1_MENU_ROTATEALLCLOCKWISE") + "\tCtrl+R");
  // The modifier stays Ctrl while the key is cleared, so neither Ctrl nor a stray (x2) may remain
  // after the tab.
  SetShortcut(44, "1", "0");
  form.Uploadlanguage();
  EXPECT_EQ(form.menuGirarTodasAntiHorario.Caption(), back + "\t");
}

TEST_F(TextsTest, CataloguesWithoutTheSameInstanceTextHideItsItem) {
  frmMain& form = LoadMain();
  struct Case {
    int16_t language;
    bool shown;
  };
  // German, Czech, Serbian, Dutch; then English and Spanish show it again.
  for (const Case& c : {Case{5, false}, Case{6, false}, Case{7, false}, Case{8, false}, Case{0, true}, Case{1, true}}) {
    // The order matters: English comes straight after four hidden cases, so the item must be made
    // visible again, not merely left alone.
    SCOPED_TRACE(c.language);
    AppLanguage.SetLanguageSelected(c.language);
    form.Uploadlanguage();
    EXPECT_EQ(form.mnuOpenCbInSameInstance.Visible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(form.mnuOpenCbInSameInstance.Caption(), Text("FRM1_MENUOPENCBINSAMEINSTANCE"));
    }
  }
}

TEST_F(TextsTest, TheOpenImageItemReadsAddImagesWhileImagesAreOpen) {
  frmMain& form = LoadMain();
  SetShortcut(0, "1", "13");  // Ctrl+A
  for (const modMainStart::OpenModes mode : {pmtest::kNothing, pmtest::kImages, pmtest::kArchive}) {
    SCOPED_TRACE(pmtest::ModeText(mode));
    modMainStart::OpenMode = mode;
    form.Uploadlanguage();
    const char* key = mode == pmtest::kImages ? "FRM1_MENULISTFPADDIMAGE" : "FRM1_MENU_OPENIMAGE";
    EXPECT_EQ(form.MenuUnaImagen.Caption(), Text(key) + "\tCtrl+A");
    EXPECT_TRUE(form.MenuUnaImagen.Visible());
  }
  // OpenMode is global and outlives the form, so it is put back for the tests that follow.
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
}

TEST_F(TextsTest, TheQuickExtractionItemNamesItsFolder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* shown;
  };
  // /home/a/Comics, 14 characters long, is shown whole, while the longer /home/ana/Comics shrinks
  // to /Comics/. The leading blank belongs to the folder part, so an empty folder leaves no blank
  // before the tab.
  const Case cases[] = {
      {"14 characters whole", "/home/a/Comics", " /home/a/Comics/"},
      {"15 characters by the last name", "/home/ana/Comics", " /Comics/"},
      {"no folder yet: the text alone", "", ""},
  };
  frmMain& form = LoadMain();
  // This shortcut lies outside the rows of SetShortcut, whose two slots are 46 apart, so its
  // modifier and key are written directly.
  SetSlot(251, "2");
  SetSlot(256, "17");  // Shift+E
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(65, c.folder);
    form.Uploadlanguage();
    EXPECT_EQ(form.menuListFPExtraerDirect.Caption(), Text("FRM1_MENU_EXTRACTTOFOLDER2") + c.shown + "\tShift+E");
  }
}

// Every caption and tooltip of the window, by name.
std::map<std::string, std::string> AllTexts(frmMain& form) {
  std::map<std::string, std::string> texts;
  for (tk::Control* control : form.Controls()) {
    // Members of a control array share one name; without the index they would overwrite each other
    // in the map.
    const std::string name = control->Name() + "(" + std::to_string(control->Index()) + ")";
    if (auto* menu = dynamic_cast<tk::Menu*>(control)) texts[name] = menu->Caption();
    if (auto* button = dynamic_cast<tk::CommandButton*>(control)) texts[name] = button->ToolTipText();
  }
  return texts;
}

TEST_F(TextsTest, NewShortcutsReachEveryCopyAndASecondRunChangesNothing) {
  frmMain& form = LoadMain();
  SetShortcut(8, "1", "15");   // Ctrl+C
  SetShortcut(16, "2", "53");  // Shift+PageUp
  SetShortcut(17, "2", "52");
  SetShortcut(44, "3", "30");
  form.Uploadlanguage();
  const std::pair<tk::Menu*, tk::Menu*> copies[] = {
      {&form.mnuPopupRotateAllCounter, &form.menuGirarTodasAntiHorario},
      {&form.mnuPopupRotateAll, &form.menuGirarTodasiHorario},
      {&form.mnuPopUpCopiarPortapapelesASCII, &form.mnuCopiarPortapapelesASCII},
      {&form.mnuPopupCopyClipboard, &form.mnuCopiarPortapapeles},
      {&form.mnupopupnextcb, &form.mnuNextCBFile},
      {&form.MnuPopupSiguienteCb, &form.mnuNextCBFile},
      {&form.mnupopupprevcb, &form.mnuPrevCBFile},
      {&form.MnuPopupAnteriorCb, &form.mnuPrevCBFile},
  };
  // Each next or previous comic item has two pop-up copies, so its source appears twice in the
  // table.
  for (auto [copy, source] : copies) EXPECT_EQ(copy->Caption(), source->Caption()) << copy->Name();
  // Equal captions could both be out of date; the literal endings prove that the new shortcuts
  // arrived.
  EXPECT_TRUE(form.mnuPopupCopyClipboard.Caption().ends_with("\tCtrl+C"));
  EXPECT_TRUE(form.MnuPopupAnteriorCb.Caption().ends_with("\tShift+PageUp"));
  EXPECT_TRUE(form.mnuPopupRotateAll.Caption().ends_with("\tAlt+R"));

  // A run that added to the existing caption instead of rebuilding it would give two shortcuts
  // here and differ from the first.
  const auto first = AllTexts(form);
  form.Uploadlanguage();
  EXPECT_EQ(AllTexts(form), first);
}

}  // namespace
