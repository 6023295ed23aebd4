// The first-run settings shown by the start over the hidden main window through the test
// host, the associations answered and recorded by a stand-in store: the language the list opens
// on and what choosing one does at once, the image box's first state, and what OK applies.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/modMainStartReminder.h"
#include "core/AssociationStore.h"
#include "core/modMainStartState.h"
#include "dialogs/frmInitialSettings.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "ui/modEscuchaba.h"

namespace {

using tk::vk::kEnter, tk::vk::kEscape;
// Position of English in the language list and in the main window's language menu, which share one
// order. It is not the language id: English is stored as "0" but sits at entry 2.
constexpr int kEnglishEntry = 2;

// Stands in for the association store: it answers versions from a map that the test fills and
// writes down the extensions it is asked to register, in call order, without registering anything
// itself.
class RecordingAssociations : public core::AssociationStore {
 public:
  std::map<std::string, int32_t> versions;  // the others are another program's
  std::vector<std::string> registered;
  int32_t GetAssociationVersion(const std::string& extension, bool /*claimForeign*/) override {
    // An extension missing from the map reads as unclaimed, so a test lists just the kinds it
    // wants to be ours.
    const auto found = versions.find(extension);
    return found != versions.end() ? found->second : core::kUnclaimedAssociation;
  }
  void RegisterFileExtension(const std::string& extension, const std::string&, const std::string&, const std::string&,
                             const std::string&, const core::IconDrawer&) override {
    registered.push_back(extension);
  }
};

// The order matters in both lists, because the recorded extensions are compared as whole vectors.
const std::vector<std::string> kComicKinds = {"cbr", "cbz", "cb7", "cbt"};
const std::vector<std::string> kImageKinds = {"jpeg", "jpe", "jpg", "bmp", "png", "webp", "tif", "jfif"};

class FirstRunSettings : public MainWindowTest {
 protected:
  FirstRunSettings() {
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    SetSlot(1, "0");
    // The flags are cleared after the slot is set, so a flag seen later comes from what the test
    // did.
    ClearDirty();
  }
  ~FirstRunSettings() override {
    modEscuchaba::ResetModalGuard();
    // The selected language lives in the global AppLanguage and outlasts the fixture, so it goes
    // back to id 0 (English) for whichever test runs next.
    AppLanguage.SetLanguageSelected(0);
  }

  // The dialog as the start shows it; `script` plays in it and leaves it loaded or closed.
  void Play(const std::function<void(frmInitialSettings&)>& script) {
    // The expectations sit inside a callback. If the dialog never opened they would not run and
    // the test would pass empty, so this flag is checked at the end.
    bool played = false;
    host.OnModal<frmInitialSettings>([&](frmInitialSettings& dialog) {
      played = true;
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
      // A script that just looks at the dialog leaves it open; unloading it here ends the modal
      // showing without pressing OK.
      if (dialog.IsLoaded()) tk::Unload(dialog);
    });
    app::ShowFirstRunSettings();
    EXPECT_TRUE(played);
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }

  frmMain* main = nullptr;
  RecordingAssociations associations;
  // Declared after the store it is given and so destroyed before it, which means the installed
  // store never outlives its object.
  core::ScopedAssociationStore associationsInstalled{associations};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST(FirstRunLanguageList, EachStoredIdOpensOnItsEntry) {
  struct Case {
    const char* stored;
    int entry;
  };
  // The stored text is matched as a whole, not read as a number: "01" opens on entry 2, whereas
  // "1" opens on entry 3. Empty, unknown and negative values fall back to English at entry 2. The
  // ids and the entries follow different orders, so neither can be used in place of the other.
  const Case cases[] = {{"0", 2}, {"1", 3}, {"2", 7}, {"3", 5}, {"4", 4}, {"5", 1},  {"6", 0},
                        {"7", 8}, {"8", 6}, {"", 2},  {"9", 2}, {"x", 2}, {"01", 2}, {"-1", 2}};
  for (const Case& c : cases) EXPECT_EQ(LanguageEntryOf(c.stored), c.entry) << '"' << c.stored << '"';
}

// Opening selects the stored language, and selecting runs its handler: another language than the
// one in use is switched to and stored, the one in use is left alone.
TEST_F(FirstRunSettings, TheListOpensOnTheStoredLanguageAndSwitchesToIt) {
  struct Case {
    const char* name;
    int inUseEntry;
    const char* stored;
    int entry;
    int16_t language;
    const char* storedAfter;
    bool flagged;
  };
  // The slot is rewritten when the language really changes. "9" with Spanish in use falls back to
  // English, which is a switch, so "0" is stored and flagged. "x" with English in use also lands
  // on English, but nothing switches, so the odd "x" stays in the slot unflagged.
  const Case cases[] = {
      {"Spanish stored, English in use", kEnglishEntry, "1", 3, 1, "1", true},
      {"English stored and in use", kEnglishEntry, "0", kEnglishEntry, 0, "0", false},
      {"empty, Spanish in use", 3, "", kEnglishEntry, 0, "0", true},
      {"9, Spanish in use", 3, "9", kEnglishEntry, 0, "0", true},
      {"x, English in use", kEnglishEntry, "x", kEnglishEntry, 0, "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The menu click comes first to put a language in use. The slot and the flags are set after
    // it, so whatever the click itself stores cannot be mistaken for the dialog's work.
    main->mnuIdiomaItem_Click(c.inUseEntry);
    SetSlot(1, c.stored);
    ClearDirty();
    Play([&](frmInitialSettings& dialog) {
      ASSERT_EQ(dialog.Combo1.ListCount(), 9);
      EXPECT_EQ(dialog.Combo1.List(3), "Español");
      EXPECT_EQ(dialog.Combo1.List(7), "Português");
      EXPECT_EQ(dialog.Combo1.ListIndex(), c.entry);
      EXPECT_EQ(dialog.Combo1.Text(), dialog.Combo1.List(c.entry));
      // The expected text is looked up after the opening has switched the language, so this also
      // shows that the caption was set in the new one.
      EXPECT_EQ(dialog.Caption(), AppLanguage.GetString("FRM1_MENU_MENUCONFIG"));
    });
    EXPECT_EQ(AppLanguage.GetLanguageSelected(), c.language);
    EXPECT_TRUE(main->mnuIdiomaItem[c.entry].Checked());
    EXPECT_EQ(Slot(1), c.storedAfter);
    EXPECT_EQ(Flagged(1), c.flagged);
  }
}

TEST_F(FirstRunSettings, ChoosingALanguageSwitchesEveryWindowAtOnceAndStoresItBeforeOk) {
  // Taken before the dialog opens, as the text that must have changed once another language is
  // chosen.
  const std::string englishFileMenu = main->MenuArchivo.Caption();
  Play([&](frmInitialSettings& dialog) {
    EXPECT_EQ(dialog.Caption(), "Settings");
    // Entry 8 is language id 7, the same pair as in the table of stored ids above.
    dialog.Combo1.UserSelected(8);  // Srpski
    EXPECT_EQ(AppLanguage.GetLanguageSelected(), 7);
    EXPECT_EQ(Slot(1), "7");
    EXPECT_TRUE(Flagged(1));
    EXPECT_TRUE(main->mnuIdiomaItem[8].Checked());
    EXPECT_FALSE(main->mnuIdiomaItem[kEnglishEntry].Checked());
    EXPECT_NE(main->MenuArchivo.Caption(), englishFileMenu);
    EXPECT_EQ(dialog.Caption(), "Podesavanja");
    EXPECT_EQ(dialog.Check1.Caption(), AppLanguage.GetString("FRM1_MENU_ASSOCIATECBRCBZ"));
    // The language takes effect at once, but the associations wait for OK.
    EXPECT_TRUE(associations.registered.empty());
  });
  // The dialog was closed without OK, and the chosen language is still stored.
  EXPECT_EQ(Slot(1), "7");
}

// Any of the three JPEG kinds already ours ticks the image box.
TEST_F(FirstRunSettings, TheImageBoxStartsTickedWhenAnyJpegKindIsOurs) {
  struct Case {
    const char* name;
    std::map<std::string, int32_t> versions;
    bool ticked;
  };
  // What counts is whether a kind is claimed, not how recent its version is: "jpeg" at version 0
  // ticks the box. One claimed JPEG kind is enough even with "jpg" unclaimed beside it, while a
  // claimed "png" does not tick it.
  const Case cases[] = {
      {"none ours", {}, false},
      {"only .jpe ours", {{"jpe", 2820}, {"jpg", core::kUnclaimedAssociation}, {"jpeg", 100000}}, true},
      {"only .jpeg ours, an old build", {{"jpeg", 0}}, true},
      {"a non-JPEG kind ours", {{"png", 2820}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    associations.versions = c.versions;
    Play([&](frmInitialSettings& dialog) {
      // The comics box starts ticked in each case, whatever the image kinds say.
      EXPECT_EQ(dialog.Check1.Value(), tk::vbChecked);
      EXPECT_EQ(dialog.Check2.Value(), c.ticked ? tk::vbChecked : tk::vbUnchecked);
    });
  }
}

TEST_F(FirstRunSettings, OkAppliesExactlyTheTickedBoxesAndEscDoesNothing) {
  struct Case {
    const char* name;
    bool comics, images;
    std::vector<std::string> registered;
  };
  // With both boxes ticked the comic kinds must be registered before the image kinds, as the
  // vectors are compared in order.
  std::vector<std::string> both = kComicKinds;
  both.insert(both.end(), kImageKinds.begin(), kImageKinds.end());
  const Case cases[] = {
      {"both", true, true, both},
      {"comics", true, false, kComicKinds},
      {"images", false, true, kImageKinds},
      {"neither", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store and slot 297 are shared by the cases, so both are reset; otherwise a "1" left by
    // "both" would carry over into "images".
    associations.registered.clear();
    SetSlot(297, "0");
    bool closedByEsc = false, closedByEnter = false;
    Play([&](frmInitialSettings& dialog) {
      dialog.Check1.SetValue(c.comics ? tk::vbChecked : tk::vbUnchecked);
      dialog.Check2.SetValue(c.images ? tk::vbChecked : tk::vbUnchecked);
      // Esc and Enter go to the same open dialog in this order. Esc must leave it open with
      // nothing registered, and then Enter acts as OK.
      tk::input::KeyPress(dialog, kEscape);
      closedByEsc = !dialog.IsLoaded();
      EXPECT_TRUE(associations.registered.empty());
      tk::input::KeyPress(dialog, kEnter);
      closedByEnter = !dialog.IsLoaded();
    });
    EXPECT_FALSE(closedByEsc);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(associations.registered, c.registered);
    // Slot 297 follows the comics box alone: "images" registers eight kinds and still leaves "0".
    EXPECT_EQ(Slot(297), c.comics ? "1" : "0");
  }
}

}  // namespace
