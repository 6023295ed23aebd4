/*
 * Checks how Qt's keys, characters and modifiers become virtual key codes, KeyAscii values and
 * shift masks, and how key, mouse, wheel and drop input reaches the handlers of a form and its
 * controls. The mapping tests run tables through plain functions. The others send input to
 * frmKeys, whose handlers append a line to the shared Log(), and compare the joined text, so both
 * the events and their order are tested. Double clicks are timed with the fixture's clock, which
 * the tests move by hand.
 */
#include <gtest/gtest.h>

#include <Qt>
#include <functional>

#include "ToolkitFixture.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/KeyMap.h"

namespace tktest {
namespace {

// The keypad flag is what separates keys that share a Qt code: Key_7 gives 103 with it, while the
// main row's 0 gives 48, and Key_Plus gives 187 without it and 107 with it. A key with no
// counterpart gives 0.
TEST(KeyMap, QtKeysBecomeVirtualKeyCodes) {
  struct Case {
    const char* name;
    int qtKey;
    bool keypad;
    int vk;
  };
  const Case cases[] = {
      {"A", Qt::Key_A, false, 65},
      {"Z", Qt::Key_Z, false, 90},
      {"0", Qt::Key_0, false, 48},
      {"keypad 7", Qt::Key_7, true, 103},
      {"F1", Qt::Key_F1, false, 112},
      {"F12", Qt::Key_F12, false, 123},
      {"Enter", Qt::Key_Return, false, 13},
      {"keypad Enter", Qt::Key_Enter, true, 13},
      {"Esc", Qt::Key_Escape, false, 27},
      {"Space", Qt::Key_Space, false, 32},
      {"PageUp", Qt::Key_PageUp, false, 33},
      {"PageDown", Qt::Key_PageDown, false, 34},
      {"End", Qt::Key_End, false, 35},
      {"Home", Qt::Key_Home, false, 36},
      {"Left", Qt::Key_Left, false, 37},
      {"Up", Qt::Key_Up, false, 38},
      {"Right", Qt::Key_Right, false, 39},
      {"Down", Qt::Key_Down, false, 40},
      {"Delete", Qt::Key_Delete, false, 46},
      {"Insert", Qt::Key_Insert, false, 45},
      {"Backspace", Qt::Key_Backspace, false, 8},
      {"Tab", Qt::Key_Tab, false, 9},
      {"Shift", Qt::Key_Shift, false, 16},
      {"Ctrl", Qt::Key_Control, false, 17},
      {"Alt", Qt::Key_Alt, false, 18},
      {"comma", Qt::Key_Comma, false, 188},
      {"period", Qt::Key_Period, false, 190},
      {"main plus", Qt::Key_Plus, false, 187},
      {"keypad plus", Qt::Key_Plus, true, 107},
      {"main minus", Qt::Key_Minus, false, 189},
      {"keypad minus", Qt::Key_Minus, true, 109},
      {"keypad star", Qt::Key_Asterisk, true, 106},
      {"shifted 1", Qt::Key_Exclam, false, 49},
      {"unknown", Qt::Key_Launch0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tk::VirtualKeyFromQt(c.qtKey, c.keypad), c.vk);
  }
}

// The digit row gives the codes of its positions and Latin letters their own, whatever the layout
// types; the character still reaches KeyPress. The native key is the X11 key code.
TEST(KeyMap, TheDigitRowAndLettersGiveTheCodesOfTheirKeysOnEveryLayout) {
  struct Case {
    const char* name;
    int qtKey;
    const char* text;
    int nativeKey;
    int vk;
    int ascii;
  };
  // Native codes 10 to 19 are the digit row, 1 to 9 and then 0, so code 16 gives 0x37 whether the
  // layout types an e grave or a slash. For Latin letters the Qt key wins over the position: A at
  // code 24 stays 0x41. The Russian letter has no Latin code, so its position, 38, gives 0x41.
  // With native code 0 there is no position to go by, and the ampersand falls back to 55, the 7
  // key of the US layout.
  const Case cases[] = {
      {"US 1", Qt::Key_1, "1", 10, 0x31, '1'},
      {"US shifted 1", Qt::Key_Exclam, "!", 10, 0x31, '!'},
      {"US shifted 0", Qt::Key_ParenRight, ")", 19, 0x30, ')'},
      {"US a", Qt::Key_A, "a", 38, 0x41, 'a'},
      {"US minus", Qt::Key_Minus, "-", 20, 189, '-'},
      {"French 1 key typing &", Qt::Key_Ampersand, "&", 10, 0x31, '&'},
      {"French shifted 1", Qt::Key_1, "1", 10, 0x31, '1'},
      {"French 2 key typing e acute", Qt::Key_Eacute, "\u00e9", 11, 0x32, 0xE9},
      {"French 7 key typing e grave", Qt::Key_Egrave, "\u00e8", 16, 0x37, 0xE8},
      {"French 0 key typing a grave", Qt::Key_Agrave, "\u00e0", 19, 0x30, 0xE0},
      {"French a where US has q", Qt::Key_A, "a", 24, 0x41, 'a'},
      {"French q where US has a", Qt::Key_Q, "q", 38, 0x51, 'q'},
      {"French m where US has ;", Qt::Key_M, "m", 47, 0x4D, 'm'},
      {"French comma where US has m", Qt::Key_Comma, ",", 58, 188, ','},
      {"German z where US has y", Qt::Key_Z, "z", 29, 0x5A, 'z'},
      {"German y where US has z", Qt::Key_Y, "y", 52, 0x59, 'y'},
      {"German shifted 7 typing /", Qt::Key_Slash, "/", 16, 0x37, '/'},
      {"German shifted 0 typing =", Qt::Key_Equal, "=", 19, 0x30, '='},
      {"Russian ef where US has a", 0x0424, "\u0444", 38, 0x41, 0},
      {"no native key: the character decides", Qt::Key_Ampersand, "&", 0, 55, '&'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tk::VirtualKeyFromQt(c.qtKey, false, c.nativeKey), c.vk);
    // The modifiers are passed as 0 even for the shifted rows: the character comes from the text,
    // which already holds the effect of Shift.
    EXPECT_EQ(tk::KeyAsciiFromQt(c.qtKey, 0, c.text), c.ascii);
  }
  EXPECT_EQ(tk::VirtualKeyFromQt(Qt::Key_1, true, 87), 97);  // the keypad keeps its own codes
}

// The mask adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift is 3 and all three are 7. For
// the event of a modifier key itself, the press or release decides its bit, not Qt's modifiers: a
// press of Alt gives 4 even with NoModifier, and its release gives 0 even with AltModifier.
TEST(KeyMap, ShiftMasksAndKeyAscii) {
  EXPECT_EQ(tk::ShiftMaskFromQt(Qt::AltModifier, Qt::Key_Alt, true), 4);  // Alt alone: KeyDown 18, Shift 4
  EXPECT_EQ(tk::ShiftMaskFromQt(Qt::NoModifier, Qt::Key_Alt, true), 4);
  EXPECT_EQ(tk::ShiftMaskFromQt(Qt::AltModifier, Qt::Key_Alt, false), 0);  // KeyUp 18, Shift 0
  EXPECT_EQ(tk::ShiftMaskFromQt(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A, true), 3);
  EXPECT_EQ(tk::ShiftMaskFromQt(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_F4, true), 7);

  struct Case {
    const char* name;
    int key;
    int modifiers;
    const char* text;
    int ascii;
  };
  // Text alone does not decide the result. Ctrl+Enter has no text and still gives 10, while Delete
  // and Alt+x have text and give 0. Other characters become their Windows-1252 byte, so the euro
  // sign is 0x80, and one that code page lacks gives 0.
  const Case cases[] = {
      {"Enter", Qt::Key_Return, 0, "\r", 13},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "", 10},
      {"keypad Enter", Qt::Key_Enter, 0, "\r", 13},
      {"Esc", Qt::Key_Escape, 0, "\x1b", 27},
      {"Backspace", Qt::Key_Backspace, 0, "\b", 8},
      {"Delete types nothing", Qt::Key_Delete, 0, "\x7f", 0},
      {"a", Qt::Key_A, 0, "a", 97},
      {"A", Qt::Key_A, Qt::ShiftModifier, "A", 65},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", 1},
      {"e acute", 0xC9, 0, "é", 0xE9},
      {"euro", Qt::Key_unknown, 0, "€", 0x80},
      {"Alt+x", Qt::Key_X, Qt::AltModifier, "x", 0},
      {"F1", Qt::Key_F1, 0, "", 0},
      {"not in 1252", Qt::Key_unknown, 0, "ж", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tk::KeyAsciiFromQt(c.key, c.modifiers, c.text), c.ascii);
  }
}

// A window that logs its key and mouse events and those of two controls.
class frmKeys : public tk::Form {
 public:
  frmKeys() : Form("frmKeys") {
    // The code comes by reference, and a handler stops the key by setting it to 0. It is logged
    // before that, so a swallowed key still shows in the log.
    KeyDown = [this](int& keyCode, int shift) {
      Log().push_back("Form_KeyDown " + std::to_string(keyCode) + "/" + std::to_string(shift));
      if (swallow) keyCode = 0;
    };
    KeyPress = [](int& keyAscii) { Log().push_back("Form_KeyPress " + std::to_string(keyAscii)); };
    txtCode.KeyDown = [](int& keyCode, int) { Log().push_back("txtCode_KeyDown " + std::to_string(keyCode)); };
    // Lets only the digits through. Any other character, control codes included, is logged and
    // then set to 0.
    txtCode.KeyPress = [](int& keyAscii) {
      Log().push_back("txtCode_KeyPress " + std::to_string(keyAscii));
      if (keyAscii < '0' || keyAscii > '9') keyAscii = 0;
    };
    cmdGo.Click = [] { Log().push_back("cmdGo_Click"); };
    pctView.MouseDown = [](int button, int, double x, double y) {
      Log().push_back("MouseDown " + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
    };
    pctView.MouseUp = [](int button, int, double, double) { Log().push_back("MouseUp " + std::to_string(button)); };
    pctView.Click = [] { Log().push_back("Click"); };
    pctView.DblClick = [] { Log().push_back("DblClick"); };
    MouseWheel = [](int keys, int delta) {
      Log().push_back("Wheel " + std::to_string(keys) + " " + std::to_string(delta));
    };
    pctView.OLEDragDrop = [](const tk::DropData& data, int, int, double, double) {
      Log().push_back("Drop " + std::to_string(data.Files.size()));
    };
  }
  tk::TextBox txtCode{this, "txtCode"};
  tk::CommandButton cmdGo{this, "cmdGo"};
  tk::PictureBox pctView{this, "pctView"};
  // While true, the form's KeyDown sets every key code to 0; KeyPress is not affected.
  bool swallow = false;
};

using InputTest = ToolkitTest;

TEST_F(InputTest, KeyPreviewShowsKeysToTheFormFirstAndKeyCodeZeroStopsThem) {
  frmKeys& form = tk::FormOf<frmKeys>();
  tk::input::KeyDown(form.txtCode, 65, 0);
  EXPECT_EQ(Joined(), "txtCode_KeyDown 65");

  // Until here the form did not preview keys, so only the text box logged the first one. From now
  // on the form's handler runs first.
  form.SetKeyPreview(true);
  Log().clear();
  tk::input::KeyDown(form.txtCode, 65, 2);
  EXPECT_EQ(Joined(), "Form_KeyDown 65/2 txtCode_KeyDown 65");

  form.swallow = true;
  Log().clear();
  // The return value is what the handlers left of the key. The form made it 0, so the text box's
  // handler is not called at all.
  EXPECT_EQ(tk::input::KeyDown(form.txtCode, tk::vk::kDelete, 0), 0);
  EXPECT_EQ(Joined(), "Form_KeyDown 46/0");

  Log().clear();
  EXPECT_EQ(tk::input::KeyPress(form.txtCode, 'x'), 0);  // the character filter swallows it
  EXPECT_EQ(tk::input::KeyPress(form.txtCode, '7'), '7');
  // The form still sees both characters, 120 for x and 55 for 7, because swallow is still set but
  // acts on KeyDown only.
  EXPECT_EQ(Joined(), "Form_KeyPress 120 txtCode_KeyPress 120 Form_KeyPress 55 txtCode_KeyPress 55");
}

// A form that unloads itself on a key keeps the key from its controls, whose windows went with it.
TEST_F(InputTest, AFormThatUnloadsOnAPreviewedKeyKeepsItFromItsControls) {
  struct Case {
    const char* name;
    std::function<int(tk::Control&)> send;
  } cases[] = {
      {"KeyDown", [](tk::Control& c) { return tk::input::KeyDown(c, tk::vk::kEscape, 0); }},
      {"KeyUp", [](tk::Control& c) { return tk::input::KeyUp(c, tk::vk::kEscape, 0); }},
      {"KeyPress", [](tk::Control& c) { return tk::input::KeyPress(c, '7'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round gets a new object with the constructor's handlers, since the one unloaded in the
    // round before is destroyed when events run at its end.
    frmKeys& form = tk::FormOf<frmKeys>();
    form.SetKeyPreview(true);
    form.KeyDown = [&form](int&, int) { tk::Unload(form); };
    form.KeyUp = [&form](int&, int) { tk::Unload(form); };
    form.KeyPress = [&form](int&) { tk::Unload(form); };
    // The constructor gives the text box no KeyUp handler, so without this one a KeyUp that got
    // past the form would leave no trace in the log.
    form.txtCode.KeyUp = [](int&, int) { Log().push_back("txtCode_KeyUp"); };
    Log().clear();
    EXPECT_EQ(c.send(form.txtCode), 0);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(Joined(), "");
    tk::DoEvents();  // the unloaded form's object goes
  }
}

// KeyPress alone is enough to press the button, with no KeyDown or KeyUp sent. The letter shows
// that other characters do not click.
TEST_F(InputTest, EnterOrSpaceOnAButtonPressesIt) {
  frmKeys& form = tk::FormOf<frmKeys>();
  tk::input::KeyPress(form.cmdGo, tk::vk::kEnter);
  tk::input::KeyPress(form.cmdGo, tk::vk::kSpace);
  tk::input::KeyPress(form.cmdGo, 'a');
  EXPECT_EQ(Joined(), "cmdGo_Click cmdGo_Click");
}

TEST_F(InputTest, AMouseUpThatUnloadsTheWindowIsNotFollowedByAClick) {
  frmKeys& form = tk::FormOf<frmKeys>();
  form.Show();
  // This replaces the logging MouseUp handler, but the constructor's Click handler stays, so a
  // click raised after the unload would show in the log.
  form.pctView.MouseUp = [&form](int, int, double, double) { tk::Unload(form); };
  tk::input::MouseRelease(form.pctView, tk::vbLeftButton, 0, 1, 1);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(Joined(), "");
}

TEST_F(InputTest, TheSecondPressWithinTheDoubleClickTimeIsADblClickForEveryButton) {
  frmKeys& form = tk::FormOf<frmKeys>();
  for (int button : {tk::vbLeftButton, tk::vbRightButton, tk::vbMiddleButton, tk::vbXButton2, tk::vbXButton1}) {
    SCOPED_TRACE(button);
    Log().clear();
    tk::input::MousePress(form.pctView, button, 0, 1, 2);
    tk::input::MouseRelease(form.pctView, button, 0, 1, 2);
    // Exactly the double-click time still counts as a double click; the limit is inclusive.
    clock.Advance(tk::input::DoubleClickMs());
    tk::input::MousePress(form.pctView, button, 0, 1, 2);
    tk::input::MouseRelease(form.pctView, button, 0, 1, 2);
    std::string b = std::to_string(button);
    std::string click = button == tk::vbLeftButton ? " Click" : "";
    // The position is sent in pixels and arrives in twips, 15 to the pixel, so 1,2 becomes 15,30.
    // The second press raises DblClick in place of MouseDown, its release raises no second Click,
    // and only the left button raises Click at all.
    EXPECT_EQ(Joined(), "MouseDown " + b + " 15,30 MouseUp " + b + click + " DblClick MouseUp " + b);
    // Leaves a gap far longer than the double-click time, so each button starts without a recent
    // press behind it.
    clock.Advance(10 * tk::input::DoubleClickMs());
  }
}

TEST_F(InputTest, APressTooLateOrAThirdPressIsAMouseDownAgain) {
  frmKeys& form = tk::FormOf<frmKeys>();
  // With the scale in pixels the handler gets 3,4 as sent, not 45,60.
  form.pctView.SetScaleMode(tk::vbPixels);
  tk::input::MousePress(form.pctView, 1, 0, 3, 4);
  // One millisecond past the limit makes the second press a first one again. The third pairs with
  // it as a DblClick, and the fourth is a MouseDown because a double click uses up the pair. The
  // last is a MouseDown because a press pairs only with one of the same button.
  clock.Advance(tk::input::DoubleClickMs() + 1);
  tk::input::MousePress(form.pctView, 1, 0, 3, 4);
  tk::input::MousePress(form.pctView, 1, 0, 3, 4);
  tk::input::MousePress(form.pctView, 1, 0, 3, 4);
  tk::input::MousePress(form.pctView, 2, 0, 3, 4);  // another button
  EXPECT_EQ(Joined(), "MouseDown 1 3,4 MouseDown 1 3,4 DblClick MouseDown 1 3,4 MouseDown 2 3,4");
}

TEST_F(InputTest, ACommandButtonHasNoDoubleClickEachPressIsAMouseDown) {
  frmKeys& form = tk::FormOf<frmKeys>();
  form.cmdGo.MouseDown = [](int button, int, double, double) {
    Log().push_back("MouseDown " + std::to_string(button));
  };
  // Set only so that a DblClick raised by mistake would show. The clock does not move in this
  // test, so both presses of each pair fall within the double-click time.
  form.cmdGo.DblClick = [] { Log().push_back("DblClick"); };
  for (int button : {tk::vbLeftButton, tk::vbRightButton, tk::vbLeftButton}) {
    tk::input::MousePress(form.cmdGo, button, 0, 1, 2);
    tk::input::MousePress(form.cmdGo, button, 0, 1, 2);
  }
  EXPECT_EQ(Joined(), "MouseDown 1 MouseDown 1 MouseDown 2 MouseDown 2 MouseDown 1 MouseDown 1");
}

TEST_F(InputTest, ADblClickArrivesWhileTheFirstMouseDownStillWaits) {
  frmKeys& form = tk::FormOf<frmKeys>();
  // The handler waits for a second click letting events run; the second press arrives inside.
  form.pctView.MouseDown = [&form, this](int, int, double, double) {
    Log().push_back("waiting");
    clock.Advance(100);
    tk::input::MouseRelease(form.pctView, 1, 0, 0, 0);
    // This press comes while the first MouseDown has not returned, so the first press must be on
    // record before its handler is called. Were it taken for a MouseDown, this handler would enter
    // itself again.
    tk::input::MousePress(form.pctView, 1, 0, 0, 0);
    Log().push_back("waited");
  };
  tk::input::MousePress(form.pctView, 1, 0, 0, 0);
  EXPECT_EQ(Joined(), "waiting MouseUp 1 Click DblClick waited");
}

TEST_F(InputTest, TheWheelReportsWholeNotchesWithTheKeyFlags) {
  frmKeys& form = tk::FormOf<frmKeys>();
  // The first number logged is the key flags, with 8 for Ctrl, and the second is always one notch
  // of 120, up or down.
  tk::input::Wheel(form, tk::input::MK_CONTROL, 120);
  tk::input::Wheel(form, 0, -240);                            // two notches at once
  // Steps smaller than a notch add up: three of 40 make one event of 120.
  for (int i = 0; i < 3; ++i) tk::input::Wheel(form, 0, 40);  // a touchpad's small steps
  tk::input::Wheel(form, 0, 60);
  // The 60 left over from the step before is dropped when the direction changes, so two steps of
  // -60 make a full notch. If it were kept, the sum would be 60 - 60 - 60 = -60 and no event would
  // come.
  tk::input::Wheel(form, 0, -60);  // turning back starts counting again
  tk::input::Wheel(form, 0, -60);
  EXPECT_EQ(Joined(), "Wheel 8 120 Wheel 0 -120 Wheel 0 -120 Wheel 0 120 Wheel 0 -120");
}

TEST_F(InputTest, DropsReachOnlyControlsThatTakeThem) {
  frmKeys& form = tk::FormOf<frmKeys>();
  // The picture box has a drop handler from the start, yet nothing is logged until its drop mode
  // is set to 1. After that both files arrive in a single event.
  tk::input::Drop(form.pctView, {"/a.cbz", "/b.cbz"}, 1, 0, 0, 0);
  EXPECT_TRUE(Log().empty());
  form.pctView.SetOLEDropMode(1);
  tk::input::Drop(form.pctView, {"/a.cbz", "/b.cbz"}, 1, 0, 0, 0);
  EXPECT_EQ(Joined(), "Drop 2");
}

}  // namespace
}  // namespace tktest
