// The language menu: each item selects its language, relabels every loaded window and stores it.
#include <string>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"

namespace {

// Another loaded window that counts its relabellings.
class CountingWindow : public tk::Form {
 public:
  CountingWindow() : Form("CountingWindow") {
    // The main window reaches other windows through this exposed name, so a window without it
    // would not be relabelled.
    Expose("Uploadlanguage", [this] {
      ++relabelled;
      caption = AppLanguage.GetString("FRM1_MENU_FILE");
    });
  }
  int relabelled = 0;
  std::string caption;
};

class LanguagesTest : public MainWindowTest {
 protected:
  // Gives the index of the ticked item when it is the only one. Otherwise the result is negative
  // and tells the count: no tick gives -1, two give -3, so it can never pass for a valid index.
  static int Ticked(frmMain& form) {
    int ticked = -1, count = 0;
    for (int i = 0; i < 9; ++i) {
      if (!form.mnuIdiomaItem[i].Checked()) continue;
      ticked = i;
      ++count;
    }
    return count == 1 ? ticked : -count - 1;
  }
};

TEST_F(LanguagesTest, EachItemSelectsItsLanguageTicksItselfAloneAndStoresIt) {
  struct Case {
    int index;
    const char* caption;
    void (frmMain::*handler)();
    // The stored number belongs to the language, not to its place in the menu: English is item 2
    // but stores 0.
    const char* stored;
  };
  const Case cases[] = {
      {0, "Cestina", &frmMain::mnuCheco_Click, "6"},
      {1, "Deutsch", &frmMain::mnuAleman_Click, "5"},
      {2, "English", &frmMain::mnuIngles_Click, "0"},
      {3, "Español", &frmMain::mnuespañol_Click, "1"},
      {4, "Français", &frmMain::mnuFrances_Click, "4"},
      {5, "Italiano", &frmMain::mnuItaliano_Click, "3"},
      {6, "Nederlands", &frmMain::mnuHolandes_Click, "8"},
      {7, "Português Brasileiro", &frmMain::mnuPortugues_Click, "2"},
      {8, "Srpski", &frmMain::mnuSerbio_Click, "7"},
  };
  frmMain& form = LoadMain();
  // The second pass begins with item 8 still selected, so its first choice, item 0, is a real
  // change again. Choosing the ticked item would store nothing and leave the slot's dirty flag
  // unset.
  for (bool byMenu : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.caption) + (byMenu ? " from the menu" : " by its handler"));
      ClearDirty();
      if (byMenu) {
        form.mnuIdiomaItem[c.index].Click();
      } else {
        (form.*c.handler)();
      }
      EXPECT_EQ(form.mnuIdiomaItem[c.index].Caption(), c.caption);
      EXPECT_EQ(Ticked(form), c.index);
      EXPECT_EQ(std::to_string(AppLanguage.GetLanguageSelected()), c.stored);
      EXPECT_EQ(Slot(1), c.stored);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[1]);
      EXPECT_EQ(form.MenuArchivo.Caption(), AppLanguage.GetString("FRM1_MENU_FILE"));
    }
  }
}

TEST_F(LanguagesTest, TheTickedItemChangesNothingAndOtherIndexesAreIgnored) {
  frmMain& form = LoadMain();
  form.mnuespañol_Click();
  CountingWindow& other = tk::FormOf<CountingWindow>();
  tk::Load(other);
  ClearDirty();
  // No language stores this text, so any write to the slot would show.
  SetSlot(1, "stale");
  // Item 3 is the one already ticked; -1 and 9 lie just outside the valid range of 0 to 8.
  form.mnuIdiomaItem_Click(3);
  form.mnuIdiomaItem_Click(-1);
  form.mnuIdiomaItem_Click(9);
  EXPECT_EQ(other.relabelled, 0);
  EXPECT_EQ(Slot(1), "stale");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  EXPECT_EQ(Ticked(form), 3);
}

TEST_F(LanguagesTest, EveryLoadedWindowIsRelabelledInTheSameClickBeforeTheChoiceIsStored) {
  frmMain& form = LoadMain();
  CountingWindow& other = tk::FormOf<CountingWindow>();
  tk::Load(other);
  std::string storedWhileRelabelling = "unset";
  // This replaces the handler set in the constructor, so one click still counts as one. It reads
  // the slot while the labels change, and the old 0 found there proves that storing comes
  // afterwards.
  other.Expose("Uploadlanguage", [&] {
    ++other.relabelled;
    other.caption = AppLanguage.GetString("FRM1_MENU_FILE");
    storedWhileRelabelling = Slot(1);
  });
  SetSlot(1, "0");
  form.mnuIdiomaItem[1].Click();  // Deutsch
  EXPECT_EQ(other.relabelled, 1);
  EXPECT_EQ(other.caption, AppLanguage.GetString("FRM1_MENU_FILE"));
  EXPECT_EQ(storedWhileRelabelling, "0");
  EXPECT_EQ(form.MenuArchivo.Caption(), other.caption);
  // The choice of language also decides whether this item is shown: hidden in German, visible in
  // English.
  EXPECT_FALSE(form.mnuOpenCbInSameInstance.Visible());
  form.mnuIdiomaItem[2].Click();  // English
  EXPECT_TRUE(form.mnuOpenCbInSameInstance.Visible());
  EXPECT_EQ(other.relabelled, 2);
}

}  // namespace
