/*
 * Checks the toolbar's colour rules, first as plain functions of one colour and then on a whole
 * window. The plain tests fix when a colour counts as light and which colour a switched-on button
 * takes. The fixture tests recolour the toolbar frame, run SetButtonIcons and expect back colours
 * and icons that follow from the same rules. On and off are set up purely as back colours, so a
 * test has to set them before that call.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/surface/Colors.h"
#include "support/MainWindowStandIn.h"
#include "ui/frmResources.h"

namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
  return tk::RGB(r, g, b);
}

// The distance is the sum of the three channel differences, from cyan for a light colour and from
// blue for a dark one. At 280 the target itself is still the on colour, at 255 a red tone replaces
// it. Grey 230 is 230 + 25 + 25 = 280 from cyan and just keeps cyan.
TEST(ToolbarColours, LightTestAndOnColourFollowTheGreyAndTheDistanceToTheTarget) {
  struct Case {
    const char* name;
    uint32_t colour;
    bool light;
    uint32_t on;
  };
  const Case cases[] = {
      {"pure green: grey 180", Rgb(0, 255, 0), true, Rgb(255, 128, 128)},
      {"pure blue: grey 18", Rgb(0, 0, 255), false, Rgb(255, 0, 0)},
      {"grey 81 is light", Rgb(81, 81, 81), true, Rgb(0, 255, 255)},
      {"grey 80 is dark", Rgb(80, 80, 80), false, Rgb(0, 0, 255)},
      {"black: 255 from blue", Rgb(0, 0, 0), false, Rgb(255, 0, 0)},
      {"dark blue: 127 from blue", Rgb(0, 0, 128), false, Rgb(255, 0, 0)},
      {"white: 255 from cyan", Rgb(255, 255, 255), true, Rgb(255, 128, 128)},
      {"dark red: 383 from blue", Rgb(128, 0, 0), false, Rgb(0, 0, 255)},
      {"light grey: exactly 280 from cyan", Rgb(230, 230, 230), true, Rgb(0, 255, 255)},
      {"a system colour is translated first", tk::vbWindowBackground, true, Rgb(255, 128, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frmResources::EsColorClaro(c.colour), c.light);
    EXPECT_EQ(frmResources::GetColorActivado(c.colour), c.on);
  }
}

TEST(ToolbarColours, TranslateColorResolvesSystemColoursAndReturnsOtherValuesUnchanged) {
  tk::ResetSysColors();
  EXPECT_EQ(frmResources::TranslateColor(tk::vbButtonFace), tk::GetSysColor(15));
  EXPECT_EQ(frmResources::TranslateColor(Rgb(1, 2, 3)), Rgb(1, 2, 3));
  EXPECT_EQ(frmResources::TranslateColor(0x80000040u), 0x80000040u);  // names no system colour
}

class SetButtonIconsTest : public pmtest::MainWindowTest {};

// Each channel of the frame moves by 25, down on a light frame and up on a dark one: 255 gives
// 230, 0 gives 25, and 20 stops at 0. The on colour comes from this new plain colour: (0, 215, 75)
// is 40 + 180 = 220 from cyan, so its on colour is the red tone.
TEST_F(SetButtonIconsTest, ButtonsTakeThePlainOrTheNewOnColourAndTheIconSetOfTheirLightness) {
  struct Case {
    const char* name;
    uint32_t frame;
    uint32_t plain, lit, strip;
    bool darkIcons;
    uint32_t plusText;
  };
  const Case cases[] = {
      {"white frame", Rgb(255, 255, 255), Rgb(230, 230, 230), Rgb(0, 255, 255), Rgb(230, 230, 230), false,
       Rgb(0, 0, 0)},
      {"black frame", Rgb(0, 0, 0), Rgb(25, 25, 25), Rgb(0, 0, 255), Rgb(85, 85, 85), true, Rgb(255, 255, 255)},
      {"channels stop at 0 and 255", Rgb(20, 240, 100), Rgb(0, 215, 75), Rgb(255, 128, 128), Rgb(0, 215, 75), false,
       Rgb(0, 0, 0)},
  };
  using ui::MusicButton;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slideshow and full screen are on, and the music player is playing.
    const uint32_t before = main.cmdSig.BackColor();
    // The on colour depends on the colour the buttons have now, which the previous case changed,
    // so it is worked out afresh on each pass.
    main.cmdAuto.SetBackColor(frmResources::GetColorActivado(before));
    main.cmdFullScreen.SetBackColor(frmResources::GetColorActivado(before));
    main.CmdWinampPlay.SetBackColor(frmResources::GetColorActivado(main.CmdWinampFw.BackColor()));
    main.frmControles.SetBackColor(c.frame);

    resources.SetButtonIcons();

    auto buttons = main.ToolbarButtons();
    for (int k = 1; k <= 17; ++k) {
      const tk::CommandButton& button = *buttons[k - 1];
      SCOPED_TRACE(button.Name());
      const bool on = &button == &main.cmdAuto || &button == &main.cmdFullScreen;
      EXPECT_EQ(button.BackColor(), on ? c.lit : c.plain);
      EXPECT_EQ(button.Picture(), resources.ToolbarIcon(k, c.darkIcons).Picture());
      EXPECT_NE(button.Picture(), nullptr);
    }
    EXPECT_EQ(main.pct_FP.BackColor(), c.plain);
    EXPECT_EQ(main.cmdListActions.BackColor(), c.plain);
    EXPECT_EQ(main.cmdListActions.ForeColor(), c.plusText);
    // The strip's colour decides here, not the frame's: on the black frame it is grey 85, which is
    // light, so playing shows cyan while the lit toolbar buttons are blue.
    EXPECT_EQ(main.CmdWinampPlay.BackColor(), frmResources::GetColorActivado(c.strip));
    for (MusicButton other : {MusicButton::CmdWinampFw, MusicButton::CmdWinampPause, MusicButton::CmdWinampRev,
                              MusicButton::CmdWinampVolumeDown, MusicButton::CmdWinampVolumeUp})
      EXPECT_EQ(main.MusicButtonOf(other).BackColor(), c.strip) << main.MusicButtonOf(other).Name();
  }
}

// Picture sizes are in pixels and control sizes in twips: 26 pixels at 15 twips each make 390.
TEST_F(SetButtonIconsTest, TheIconSetsHoldSeventeenDistinctIconsOfTheButtonSize) {
  tk::Image* first[] = {&resources.But01, &resources.But01b};
  for (tk::Image* icon : first) {
    ASSERT_NE(icon->Picture(), nullptr);
    EXPECT_EQ(icon->Picture()->Width(), 26);
    EXPECT_EQ(icon->Width(), 390);
    EXPECT_EQ(icon->Height(), 390);
  }
  for (bool dark : {false, true}) {
    for (int k = 1; k <= 17; ++k) {
      for (int j = 1; j < k; ++j) {
        EXPECT_NE(resources.ToolbarIcon(k, dark).Picture()->Pixels(),
                  resources.ToolbarIcon(j, dark).Picture()->Pixels())
            << "icons " << j << " and " << k << (dark ? " (dark)" : " (light)");
      }
    }
  }
}

}  // namespace
