/*
 * Drives the screen style dialog from scripts and checks what it leaves in the configuration
 * entries, on its own controls and in its calls to the main window. The fixture puts a fake main
 * window behind the hooks, fills the entries and opens the dialog modally, so a script runs inside
 * the Show call and has to close the dialog itself. Choices take effect at once through the fake,
 * which writes the style and sometimes the back colour into the same entries the assertions read.
 * OK keeps that state, while Cancel has to put the opening values back.
 */
#include "ui/frmMainScreenStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/TestHost.h"
#include "ui/CoolMenu.h"
#include "ui/ScreenStyleHooks.h"
#include "ui/frmResources.h"

namespace {

// Entries hold colours as signed decimal text: 0x0A0B0C becomes "658188", and a value with the top
// bit set, such as 0x80000005, becomes "-2147483643".
std::string Text(uint32_t colour) {
  return std::to_string(static_cast<int32_t>(colour));
}

// The main window as the dialog sees it: restyling records its calls, takes the style into the
// menu styler and entry 99, and with ChangeBackColour the style's back colour into entry 22 while
// the automatic back colour is off.
struct FakeMainWindow : ui::ScreenStyleHooks, core::CoreHooks {
  void UpdateCustomizedConf(int16_t NewType, bool ChangeBackColour) override {
    restyles.emplace_back(NewType, ChangeBackColour);
    // The styler has to change before colour 40 is read below, or entry 22 would get the back
    // colour of the style being left.
    MenuStyler->m_iType = NewType;
    modMainStart::Setting(cfg::kScreenStyleSlot) = std::to_string(NewType);
    // Style 0 is left out, so a back colour that turns up in entry 22 on choosing the default
    // style was put there by the dialog, not by this fake.
    if (ChangeBackColour && NewType != 0 && modMainStart::Setting(cfg::kAutoBackColourSlot) == "0")
      modMainStart::Setting(cfg::kBackColourSlot) = Text(MenuStyler->GetSysColor2(40));
  }
  void SetAutomaticBackColourChecked(bool checked) override { automaticItems = checked ? 1 : 0; }
  bool IsAlwaysOnTopChecked() override { return true; }

  // Style and ChangeBackColour flag of each call, in order; the tests look at the last pair or at
  // how far the list has grown.
  std::vector<std::pair<int, bool>> restyles;
  // -1 stands for "hook not called", which keeps a dialog that leaves the menu items alone apart
  // from one that unchecks them (0).
  int automaticItems = -1;
};

// The hooks are members, so they are installed before the constructor's body runs and stay so
// until after the destructor's body. Each test starts in style 0 with a manual back colour and
// calls OpenIn and changes entries before Run, as the dialog is loaded there.
class ScreenStyleDialog : public testing::Test {
 protected:
  ScreenStyleDialog() {
    modMainStart::ResetCoreState();
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
    MenuStyler = std::make_shared<CoolMenu>();
    // Entry 232 at "0" makes the back colour manual, without which the fake would not write entry
    // 22. The other colours all differ, so a mix-up between entries shows.
    const std::map<int, std::string> settings = {{22, Text(0x0A0B0C)},  {232, "0"},
                                                 {221, Text(0xF0F0F0)}, {222, Text(0xE0E0E0)},
                                                 {223, Text(0x101010)}, {224, "DejaVu Serif"}};
    for (const auto& [slot, value] : settings) modMainStart::Setting(slot) = value;
    OpenIn(0);
  }
  ~ScreenStyleDialog() override {
    // The forms go first, while the styler and the hooks they were opened with still exist.
    tk::DestroyAllForms();
    MenuStyler.reset();
    modMainStart::ResetCoreState();
  }
  // Keeps entry 99 and the styler in step, as a restyle by the main window would; setting one
  // alone would give the dialog two different current styles.
  void OpenIn(int style) {
    modMainStart::Setting(cfg::kScreenStyleSlot) = std::to_string(style);
    MenuStyler->m_iType = style;
  }
  // Opens the dialog modally and runs a script in it; the script closes it.
  void Run(std::function<void(frmMainScreenStyle&)> script) {
    // The script has to be handed over before Show, because a modal Show returns only after the
    // form has closed. For the same reason scripts may capture locals by reference.
    host.OnModal<frmMainScreenStyle>(std::move(script));
    tk::FormOf<frmMainScreenStyle>().Show(tk::vbModal);
    host.ExpectAllUsed();
  }

  // ADD_FAILURE does not stop the test, so a complaint from the host is reported and the rest of
  // the script still runs and closes the dialog.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  FakeMainWindow main;
  ui::ScopedScreenStyleHooks installed{main};
  core::ScopedCoreHooks coreInstalled{main};
  frmResources& resources = tk::FormOf<frmResources>();
};

TEST_F(ScreenStyleDialog, LoadingShowsTheStyleTheWindowHasWithoutRestylingIt) {
  OpenIn(4);
  Run([this](frmMainScreenStyle& dialog) {
    EXPECT_EQ(dialog.Width(), 4110);
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_EQ(dialog.Caption(), "Screen style");
    ASSERT_EQ(dialog.Combo1.ListCount(), 7);
    // A row's position in the list is the style number, so 0 is the default style, 1 to 5 are the
    // fixed ones and 6 is the custom one.
    const std::vector<std::string> names = {"Default", "Bat", "Spider", "Hulky", "Pinky", "Sky", "Customize"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dialog.Combo1.List(i), names[static_cast<size_t>(i)]);
    EXPECT_EQ(dialog.Combo1.ListIndex(), 4);
    EXPECT_EQ(dialog.Image1.Picture(), resources.pctPink.Picture());
    EXPECT_EQ(dialog.Command1[0].BackColor(), 0xFF80FFu);
    EXPECT_EQ(dialog.Command1[2].BackColor(), 0x0A0B0Cu);  // entry 22 on the first run
    EXPECT_TRUE(dialog.m_bLoaded);
    // Selecting row 4 while loading must not count as a choice, or merely opening the dialog would
    // restyle the window.
    EXPECT_TRUE(main.restyles.empty());
    dialog.cmdAceptar.SetValue(true);
  });
}

TEST_F(ScreenStyleDialog, DefaultAndCustomEachGetBackTheirOwnBackColour) {
  struct Case {
    const char* name;
    int opening;
    int first, second;  // the styles chosen, in order
    uint32_t afterFirst, afterSecond;
  };
  // In the first case entry 22 holds 0x0A0B0C as the custom colour; choosing style 0 puts black
  // there, and going back to 6 returns 0x0A0B0C. Opened in style 0, the same entry value counts as
  // the default style's colour as well, so it is still there after both changes.
  const Case cases[] = {
      {"opened in custom", 6, 0, 6, 0x000000, 0x0A0B0C},
      {"opened in default", 0, 6, 0, 0x0A0B0C, 0x0A0B0C},
      {"opened in a fixed style", 3, 0, 6, 0x000000, 0x0A0B0C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entry 22 is what the dialog takes its remembered colours from, so each case needs the same
    // starting value.
    modMainStart::Setting(cfg::kBackColourSlot) = Text(0x0A0B0C);
    OpenIn(c.opening);
    Run([&c](frmMainScreenStyle& dialog) {
      dialog.Combo1.SetListIndex(c.first);
      EXPECT_EQ(modMainStart::Setting(cfg::kBackColourSlot), Text(c.afterFirst));
      dialog.Combo1.SetListIndex(c.second);
      EXPECT_EQ(modMainStart::Setting(cfg::kBackColourSlot), Text(c.afterSecond));
      EXPECT_EQ(dialog.Command1[2].BackColor(), c.afterSecond);
      dialog.cmdAceptar.SetValue(true);
    });
  }
}

TEST_F(ScreenStyleDialog, AColourPickedInCustomBecomesItsBackColourAndTheOthersTheirEntries) {
  OpenIn(6);
  // Button index and the entry it edits. The back colour, button 2, comes last, so the entry it
  // writes is not followed by another button's pick.
  const std::pair<int, int> buttons[] = {{0, 221}, {1, 222}, {3, 223}, {2, 22}};
  // Answers are used up in the order they are queued, so this loop and the clicks in the script
  // have to go through the buttons in the same order.
  for (const auto& [index, slot] : buttons) host.AnswerColor({true, 0x300000u + static_cast<uint32_t>(index)});
  // The refused answer still carries a colour: a dialog that overlooked the refusal would leave
  // 0x777777 in entry 223 instead of 0x300003.
  host.AnswerColor({false, 0x777777});
  Run([&](frmMainScreenStyle& dialog) {
    for (const auto& [index, slot] : buttons) {
      SCOPED_TRACE(index);
      // Read before the click, since the click replaces the swatch and the picker should have been
      // preset with the old colour.
      const uint32_t before = dialog.Command1[index].BackColor();
      dialog.Command1[index].SetValue(true);
      EXPECT_EQ(host.ColorRequests().back().color, frmResources::TranslateColor(before));
      EXPECT_TRUE(host.ColorRequests().back().fullOpen);
      EXPECT_EQ(modMainStart::Setting(slot), Text(0x300000u + static_cast<uint32_t>(index)));
      EXPECT_EQ(dialog.Command1[index].BackColor(), 0x300000u + static_cast<uint32_t>(index));
      // The flag has to be false here: with true the fake would put the styler's colour 40 into
      // entry 22, over the colour just picked.
      EXPECT_EQ(main.restyles.back(), std::make_pair(6, false));
    }
    EXPECT_EQ(dialog.m_lCustomBackColour, 0x300002u);
    const size_t restyled = main.restyles.size();
    dialog.Command1[3].SetValue(true);  // cancelled: nothing changes
    EXPECT_EQ(modMainStart::Setting(cfg::kCustomTextColourSlot), Text(0x300003));
    EXPECT_EQ(main.restyles.size(), restyled);
    // Leaving custom and coming back shows that the picked 0x300002 replaced the custom colour
    // remembered from the opening.
    dialog.Combo1.SetListIndex(0);
    dialog.Combo1.SetListIndex(6);
    EXPECT_EQ(modMainStart::Setting(cfg::kBackColourSlot), Text(0x300002));
    dialog.cmdAceptar.SetValue(true);
  });
}

TEST_F(ScreenStyleDialog, FixedStylesShowTheirColoursAndTakeTheirBackColourWhenItIsManual) {
  Run([this](frmMainScreenStyle& dialog) {
    // Styles 0 and 6 are left out because their back colours are remembered by the dialog and not
    // taken from the styler.
    for (int style = 1; style <= 5; ++style) {
      SCOPED_TRACE(style);
      dialog.Combo1.SetListIndex(style);
      // With the flag true and entry 232 at "0", the fake copies colour 40 into entry 22, which is
      // what the two checks below compare.
      EXPECT_EQ(main.restyles.back(), std::make_pair(style, true));
      EXPECT_EQ(dialog.Command1[2].BackColor(), MenuStyler->GetSysColor2(40));
      EXPECT_EQ(modMainStart::Setting(cfg::kBackColourSlot), Text(MenuStyler->GetSysColor2(40)));
      EXPECT_EQ(dialog.Command1[0].BackColor(), MenuStyler->GetSysColor2(4));
      EXPECT_EQ(dialog.Command1[1].BackColor(), MenuStyler->GetSysColor2(41));
      EXPECT_EQ(dialog.Command1[3].BackColor(), MenuStyler->GetSysColor2(7));
      EXPECT_EQ(dialog.Image1.Picture(), resources.GetpctIcon(style)->Picture());
      EXPECT_EQ(dialog.Command1[4].Font().Name, resources.GetLblFont(style)->Font().Name);
    }
    dialog.cmdAceptar.SetValue(true);
  });
}

TEST_F(ScreenStyleDialog, TheBackColourEditorsFollowTheAutomaticColourInEveryStyle) {
  for (const char* automatic : {"1", "0"}) {
    SCOPED_TRACE(automatic);
    modMainStart::Setting(cfg::kAutoBackColourSlot) = automatic;
    Run([automatic](frmMainScreenStyle& dialog) {
      for (int style = 0; style <= 6; ++style) {
        SCOPED_TRACE(style);
        dialog.Combo1.SetListIndex(style);
        const bool manual = std::string(automatic) == "0";
        // The back colour button and its label depend on the automatic setting alone, whatever the
        // style; the other editors checked here depend on style 6 alone.
        EXPECT_EQ(dialog.Command1[2].Enabled(), manual);
        EXPECT_EQ(dialog.Label1[2].Enabled(), manual);
        EXPECT_EQ(dialog.Frame1.Enabled(), style == 6);
        EXPECT_EQ(dialog.Command1[0].Enabled(), style == 6);
        EXPECT_EQ(dialog.Label1[4].Enabled(), style == 6);
      }
      dialog.cmdAceptar.SetValue(true);
    });
  }
}

TEST_F(ScreenStyleDialog, ClearingTheAutomaticColourTakesTheSwatchAsBackColour) {
  modMainStart::Setting(cfg::kAutoBackColourSlot) = "1";
  OpenIn(2);
  Run([this](frmMainScreenStyle& dialog) {
    EXPECT_EQ(dialog.chkColorAuto.Value(), tk::vbChecked);
    dialog.chkColorAuto.SetValue(tk::vbUnchecked);
    EXPECT_EQ(modMainStart::Setting(cfg::kAutoBackColourSlot), "0");
    // With the automatic colour off, entry 22 counts again, so it takes the colour on show; the
    // restyle then passes false so that this value stays.
    EXPECT_EQ(modMainStart::Setting(cfg::kBackColourSlot), Text(dialog.Command1[2].BackColor()));
    EXPECT_EQ(main.restyles.back(), std::make_pair(2, false));
    EXPECT_TRUE(dialog.Command1[2].Enabled());
    dialog.cmdAceptar.SetValue(true);
  });
}

TEST_F(ScreenStyleDialog, TheFontButtonShowsShortNamesWholeAndCutsLongOnes) {
  struct Case {
    const char* name;
    const char* caption;
  };
  // Up to 13 characters stay whole; from 14 on, the first 10 are followed by three dots. "Ñandú
  // Sans Pro" has 14 characters but 16 bytes in UTF-8, and a cut after 10 bytes would give "Ñandú
  // Sa...".
  const Case cases[] = {
      {"Liberation Se", "Liberation Se"},  // 13 characters
      {"Liberation Ser", "Liberation..."},
      {"Ñandú Sans Pro", "Ñandú Sans..."},  // counted in characters
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frmMainScreenStyle::FontCaption(c.name), c.caption);
  }
  modMainStart::Setting(cfg::kCustomFontSlot) = "Liberation Sans Narrow";
  OpenIn(6);
  Run([](frmMainScreenStyle& dialog) {
    EXPECT_EQ(dialog.Command1[4].Caption(), "Liberation...");
    // Only the caption is cut; the button's font keeps the full family name, as a shortened one
    // would name no such family.
    EXPECT_EQ(dialog.Command1[4].Font().Name, "Liberation Sans Narrow");
    dialog.cmdAceptar.SetValue(true);
  });
}

TEST_F(ScreenStyleDialog, TheFontPickerListsEachFamilyOnceAndItsOkTakesTheChoice) {
  tk::FixedScreen screen;
  // Unsorted and with one duplicate, so the list should come out as Abyssinica, DejaVu Sans,
  // Liberation Serif: three rows from four names.
  screen.SetFontFamilies({"Liberation Serif", "DejaVu Sans", "Liberation Serif", "Abyssinica"});
  tk::SetScreenService(&screen);
  modMainStart::Setting(cfg::kCustomFontSlot) = "Liberation Serif";
  OpenIn(6);
  Run([this](frmMainScreenStyle& dialog) {
    // The second opening shows that the list is not filled twice and that the cancelled pick is
    // forgotten: again three rows, with row 2 selected.
    for (int opening = 0; opening < 2; ++opening) {
      dialog.Command1[4].SetValue(true);
      EXPECT_TRUE(dialog.frmFont.Visible());
      EXPECT_FALSE(dialog.Combo1.Enabled());
      ASSERT_EQ(dialog.ListFont.ListCount(), 3);
      EXPECT_EQ(dialog.ListFont.List(0), "Abyssinica");
      EXPECT_EQ(dialog.ListFont.List(2), "Liberation Serif");
      EXPECT_EQ(dialog.ListFont.ListIndex(), 2);
      EXPECT_EQ(dialog.lblFont.Caption(), "abcdefghijklmnopqrstuvwyz\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ");
      EXPECT_EQ(dialog.lblFont.Font().Size, 8);
      dialog.ListFont.SetListIndex(1);
      EXPECT_EQ(dialog.lblFont.Font().Name, "DejaVu Sans");
      if (opening == 0) {
        // Both buttons serve two purposes: while the picker is visible they close just the picker,
        // and after that they close the dialog, as the last click of this script does.
        dialog.cmdCancelar.SetValue(true);  // drops the pick, the dialog stays
        EXPECT_EQ(modMainStart::Setting(cfg::kCustomFontSlot), "Liberation Serif");
      } else {
        dialog.cmdAceptar.SetValue(true);
        EXPECT_EQ(modMainStart::Setting(cfg::kCustomFontSlot), "DejaVu Sans");
        EXPECT_EQ(dialog.Command1[4].Caption(), "DejaVu Sans");
        EXPECT_EQ(main.restyles.back(), std::make_pair(6, false));
      }
      EXPECT_FALSE(dialog.frmFont.Visible());
      EXPECT_TRUE(dialog.Combo1.Enabled());
      EXPECT_TRUE(dialog.IsLoaded());
    }
    dialog.cmdAceptar.SetValue(true);
  });
  // The service points at a local object, so it has to be taken back before that object goes out
  // of scope.
  tk::SetScreenService(nullptr);
}

TEST_F(ScreenStyleDialog, CancelGivesBackAllSevenSettingsAndRestylesOnceWithTheOldStyle) {
  OpenIn(2);
  // Copied before the dialog opens, since the script changes these entries in place.
  const std::map<int, std::string> opening = {{22, modMainStart::Setting(cfg::kBackColourSlot)},
                                              {232, modMainStart::Setting(cfg::kAutoBackColourSlot)},
                                              {99, modMainStart::Setting(cfg::kScreenStyleSlot)},
                                              {221, modMainStart::Setting(cfg::kCustomMenuColourSlot)},
                                              {222, modMainStart::Setting(cfg::kCustomControlColourSlot)},
                                              {223, modMainStart::Setting(cfg::kCustomTextColourSlot)},
                                              {224, modMainStart::Setting(cfg::kCustomFontSlot)}};
  host.AnswerColor({true, 0x123456});
  host.AnswerColor({true, 0x654321});
  Run([this](frmMainScreenStyle& dialog) {
    dialog.Combo1.SetListIndex(6);
    dialog.Command1[0].SetValue(true);
    dialog.Command1[2].SetValue(true);
    dialog.Command1[4].SetValue(true);
    dialog.ListFont.SetListIndex(0);
    dialog.cmdAceptar.SetValue(true);  // the picker's OK
    dialog.chkColorAuto.SetValue(tk::vbChecked);
    dialog.Combo1.SetListIndex(5);
    const size_t before = main.restyles.size();
    // KeyPress takes the key by reference, so a literal would not do; 27 is Escape.
    int escape = 27;
    dialog.KeyPress(escape);
    EXPECT_EQ(main.restyles.size(), before + 1);
  });
  // False again, because entry 22 has been given back itself and, with entry 232 at "0", true
  // would let the fake overwrite it with colour 40 of style 2.
  EXPECT_EQ(main.restyles.back(), std::make_pair(2, false));
  for (const auto& [slot, value] : opening) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(modMainStart::Setting(slot), value);
    // Entries given back are marked as changed too, so that the next write of the settings carries
    // the old values.
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]);
  }
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  EXPECT_EQ(main.automaticItems, -1);
}

TEST_F(ScreenStyleDialog, OkMarksTheSevenSettingsAndSetsTheAutomaticColourItems) {
  struct Case {
    const char* name;
    int key, shift;  // pressed on the dialog
    bool closes;
  };
  const Case cases[] = {{"Ctrl+Enter", 13, tk::vbCtrlMask, true}, {"Enter alone", 13, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Marks left by an earlier case would let the checks below pass without the dialog having set
    // them.
    modMainStart::AppConfig.ConfigDirty.assign(modMainStart::AppConfig.ConfigDirty.size(), false);
    main.automaticItems = -1;
    modMainStart::Setting(cfg::kAutoBackColourSlot) = "1";
    Run([&c](frmMainScreenStyle& dialog) {
      dialog.chkColorAuto.SetValue(tk::vbUnchecked);
      int key = c.key;
      dialog.KeyDown(key, c.shift);
      EXPECT_EQ(dialog.IsLoaded(), !c.closes);
      // Enter alone leaves the dialog open, and Show would not return until something closes it.
      if (dialog.IsLoaded()) dialog.cmdCancelar.SetValue(true);
    });
    if (!c.closes) continue;
    EXPECT_EQ(main.automaticItems, 0);
    // The list includes entries this script never touched, such as the font: OK marks all seven
    // regardless of what changed.
    for (int slot : {22, 99, 221, 222, 223, 224, 232})
      EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]) << slot;
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(modMainStart::Setting(cfg::kAutoBackColourSlot), "0");
  }
}

}  // namespace
