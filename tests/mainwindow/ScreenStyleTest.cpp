// The main window's screen style: palette, fonts, back colour, stored entries and the menus.
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/CoolMenu.h"
#include "ui/frmMainScreenStyle.h"
#include "ui/frmResources.h"

namespace {

// Calls UpdateCustomizedConf on a loaded main window with a style number and a flag for changing
// the back colour, then reads back what the window, the menu styler and the stored entries hold.
// Tests seed entries with SetSlot as decimal text before the call, since the call takes its custom
// colours and font from there, and read results with Slot. Entry 99 receives the style and entry
// 22 the back colour. The open mode, the custom menu colours and the configuration are globals, so
// a test that needs a certain state sets it first. The last test reaches the style through its
// menu and a scripted dialog.
class ScreenStyleTest : public MainWindowTest {
 protected:
  ScreenStyleTest() : form(LoadMain()) {}
  frmMain& form;  // loaded first: the load makes the resource window anew
  // Members are initialised in the order they are declared, so this has to stay below form; placed
  // above it, the reference would be bound before the load replaces the window.
  frmResources& resources = tk::FormOf<frmResources>();
};

TEST_F(ScreenStyleTest, EachStyleColoursThePanelsListStripAndOverlaysAndFontsTheList) {
  struct Case {
    int16_t style;
    uint32_t control, list, text;
    const char* font;
    bool bold, italic;
  };
  // Colours are written blue, green, red, so 0x00FFFF is yellow. Style 6 is the one row whose
  // control and list colours differ, which shows up a mix-up of entries 221 and 222.
  const Case cases[] = {
      {1, 0x000000, 0x000000, 0x00FFFF, "Book Antiqua", false, true},
      {2, 0x6060FF, 0x6060FF, 0xFF0000, "Comic Sans MS", true, false},
      {3, 0xC0FFC0, 0xC0FFC0, 0x008000, "Impact", false, false},
      {4, 0xFF80FF, 0xFF80FF, 0x800080, "Garamond", false, false},
      {5, 0xFF9090, 0xFF9090, 0x800000, "Verdana", false, true},
      {6, 0x00FF00, 0x0000FF, 0xFF0000, "Tahoma", false, false},  // entries 222, 221, 223 and 224
  };
  // The entries are decimal: 255 is 0x0000FF for the list, 65280 is 0x00FF00 for the controls and
  // 16711680 is 0xFF0000 for the text.
  SetSlot(221, "255");
  SetSlot(222, "65280");
  SetSlot(223, "16711680");
  SetSlot(224, "Tahoma");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    form.UpdateCustomizedConf(c.style, false);
    EXPECT_EQ(MenuStyler->m_iType, c.style);
    EXPECT_EQ(form.frmControles.BackColor(), c.control);
    EXPECT_EQ(form.List_FP.BackColor(), c.list);
    for (tk::Control* box :
         std::initializer_list<tk::Control*>{&form.pctWinamp, &form.pctNumeroImagen, &form.pctLoading})
      EXPECT_EQ(box->BackColor(), c.list) << box->Name();
    for (tk::Control* label : std::initializer_list<tk::Control*>{&form.List_FP, &form.LblWinamptitulo, &form.imgWinamp,
                                                                  &form.lblNumeroImagen, &form.lblLoading})
      EXPECT_EQ(label->ForeColor(), c.text) << label->Name();
    EXPECT_EQ(form.List_FP.Font().Name, c.font);
    EXPECT_EQ(form.List_FP.Font().Size, 9.75);
    EXPECT_EQ(form.LblWinamptitulo.Font().Bold, c.bold);
    EXPECT_EQ(form.LblWinamptitulo.Font().Italic, c.italic);
    EXPECT_EQ(form.lblLoading.Font(), form.LblWinamptitulo.Font());
    EXPECT_EQ(Slot(99), std::to_string(c.style));
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[99]);
  }
}

TEST_F(ScreenStyleTest, BatIsBlackWithYellowTextAndButtonsOneShadeLighter) {
  SetSlot(232, "0");
  // Entry 22 starts away from black, so the "0" read below must have been written by the call.
  SetSlot(22, "123");
  form.UpdateCustomizedConf(1, true);
  EXPECT_EQ(form.BackColor(), 0u);
  EXPECT_EQ(form.pctImageVisible.BackColor(), 0u);
  EXPECT_EQ(form.ImageLupa.BackColor(), 0u);
  EXPECT_EQ(Slot(22), "0");
  // One shade lighter is 0x19, or 25, added to each channel of the black back colour.
  EXPECT_EQ(form.cmdSig.BackColor(), 0x191919u);
  EXPECT_EQ(form.pct_FP.BackColor(), 0x191919u);
  EXPECT_EQ(form.List_FP.BackColor(), 0u);
  EXPECT_EQ(form.List_FP.ForeColor(), 0x00FFFFu);
}

TEST_F(ScreenStyleTest, TheViewingAreaTakesItsColourUnlessTheAutomaticOneRulesAShownPage) {
  struct Case {
    const char* name;
    int16_t style;
    bool changeBack;
    const char* automatic;
    modMainStart::OpenModes openMode;
    std::string stored;
    uint32_t back;
  };
  // Differs from both fixed colours in the table, so a call that leaves the back colour alone
  // fails those rows.
  constexpr uint32_t kEarlier = 0x111111;
  platform::TintrelLibrary builtTintrel(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  // Declared after the library it installs, and therefore released before that library is
  // destroyed.
  platform::ScopedTintrel useBuilt(builtTintrel);
  // 14491680 is 0xDD2020. In the second row the page's colour reaches the window while entry 22
  // keeps "123": the automatic colour is applied without being stored.
  const Case cases[] = {
      {"Spider's own colour", 2, true, "0", modMainStart::OpenModes::Images, "14491680", 0xDD2020},
      {"automatic with a page takes the page's colour", 2, true, "1", modMainStart::OpenModes::Images, "123",
       composetest::kShownPageBack},
      {"automatic with nothing open still applies", 2, true, "1", modMainStart::OpenModes::Nothing, "14491680",
       0xDD2020},
      {"the stored colour without a change", 3, false, "0", modMainStart::OpenModes::Nothing, "123", 123},
      {"the desktop style has no colour of its own", 0, true, "0", modMainStart::OpenModes::Nothing, "123", 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(22, "123");
    SetSlot(232, c.automatic);
    form.SetBackColor(kEarlier);
    // A page is put in view even for the rows with nothing open, so the call has a picture to
    // remove there and one to keep in the Images rows.
    composetest::ShowSolidPage(form, composetest::kShownPage);
    modMainStart::OpenMode = c.openMode;
    form.UpdateCustomizedConf(c.style, c.changeBack);
    EXPECT_EQ(Slot(22), c.stored);
    EXPECT_EQ(form.BackColor(), c.back);
    EXPECT_EQ(composetest::ViewShows(form, composetest::kShownPage), c.openMode != modMainStart::OpenModes::Nothing);
  }
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
}

TEST_F(ScreenStyleTest, TheDesktopStyleTakesTheCommonFontPlainAgain) {
  // Style 2 is bold, which gives the desktop style something to undo; without it the plain-font
  // checks could pass on a window that was never styled.
  form.UpdateCustomizedConf(2, false);
  ASSERT_TRUE(form.LblWinamptitulo.Font().Bold);
  form.UpdateCustomizedConf(0, false);
  for (tk::Control* control : std::initializer_list<tk::Control*>{&form.List_FP, &form.LblWinamptitulo}) {
    SCOPED_TRACE(control->Name());
    EXPECT_FALSE(control->Font().Bold);
    EXPECT_FALSE(control->Font().Italic);
    EXPECT_EQ(control->Font().Name, resources.lblFont.Font().Name);
    EXPECT_EQ(control->ForeColor(), tk::vbWindowText);
  }
  EXPECT_EQ(form.List_FP.BackColor(), resources.FileSourceFolderCommand.BackColor());
  EXPECT_EQ(form.frmControles.BackColor(), tk::vbButtonFace);
}

TEST_F(ScreenStyleTest, TheCustomStyleDerivesGreyTextAndHighlight) {
  SetSlot(223, "0");         // black text
  SetSlot(221, "16777215");  // white menus
  form.UpdateCustomizedConf(6, false);
  // Black text gives a grey 80 higher in each channel (0x00 to 0x50), and white menus give a
  // highlight 50 lower (0xFF to 0xCD).
  EXPECT_EQ(modMainStart::CustomMenuColours[0], 0x505050);
  EXPECT_EQ(modMainStart::CustomMenuColours[1], 0xCDCDCD);
  // 17 and 13 are the Windows indexes for grey text and highlight; the styler must answer with the
  // same two colours.
  EXPECT_EQ(MenuStyler->GetSysColor2(17), 0x505050u);
  EXPECT_EQ(MenuStyler->GetSysColor2(13), 0xCDCDCDu);
}

TEST_F(ScreenStyleTest, BigButtonsEnlargeTheListFontOnceWhateverTheCalls) {
  form.mnuBarraAumentar.SetChecked(true);
  // The common size is fixed at 8.25, so the 14 expected for style 0 does not hang on the resource
  // window's own font.
  tk::FontSpec common = resources.lblFont.Font();
  common.Size = 8.25;
  resources.lblFont.SetFont(common);
  struct Case {
    int16_t style;
    double size;
  };
  for (const Case& c : {Case{1, 16}, Case{0, 14}}) {
    SCOPED_TRACE(c.style);
    // The second call would show a size enlarged from the already enlarged font instead of from
    // the style's base size.
    for (int call = 0; call < 2; ++call) {
      form.UpdateCustomizedConf(c.style, false);
      EXPECT_EQ(form.List_FP.Font().Size, c.size);
    }
  }
}

TEST_F(ScreenStyleTest, ADisabledNewVersionItemStaysHiddenAndThePopUpsStayHidden) {
  form.mnuNewVersion.SetEnabled(false);
  form.mnuNewVersion.SetVisible(false);
  for (int16_t style : {1, 0, 6}) {
    SCOPED_TRACE(style);
    form.UpdateCustomizedConf(style, false);
    EXPECT_FALSE(form.mnuNewVersion.Visible());
    EXPECT_FALSE(form.mnupopup.Visible());
    EXPECT_FALSE(form.MenuListFPPopUp.Visible());
    EXPECT_TRUE(form.MenuVer.Visible());
  }
  // Enabling does not show the item by itself here; the next styling call reads the enabled state
  // and makes it visible.
  form.mnuNewVersion.SetEnabled(true);
  form.UpdateCustomizedConf(1, false);
  EXPECT_TRUE(form.mnuNewVersion.Visible());
}

TEST_F(ScreenStyleTest, TheStyleDialogHoldsARunningSlideshowUntilItCloses) {
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  resources.TimerAutoShow.SetEnabled(true);
  resources.TimerCursorNull.SetEnabled(true);
  // Starts true so that a dialog handler that is not run fails the check below.
  bool runningInside = true;
  host.OnModal<frmMainScreenStyle>([&](frmMainScreenStyle& dialog) {
    runningInside = resources.TimerAutoShow.Enabled();
    // Setting a command button's value to true presses it, which lets the modal dialog end.
    dialog.cmdAceptar.SetValue(true);
  });
  form.menuCustom.Click();
  host.ExpectAllUsed();
  EXPECT_FALSE(runningInside);
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
  EXPECT_FALSE(resources.TimerCursorNull.Enabled());
}

}  // namespace
