// The hidden code box and the hidden picture window through the test host: what the box stores on
// each way out, the picture and caption of each id, and the slideshow around the picture window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modMainStartState.h"
#include "dialogs/DialogPictures.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/frmSC.h"
#include "dialogs/frmSCI.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"

namespace {

using tk::vk::kEnter, tk::vk::kEscape;

// Opens the code box from the main window and returns what the global SecretCodeTyped holds after
// it has closed.
class HiddenCodeTest : public DialogsTest {
 protected:
  // The box opened after an earlier opening stored "earlier", `typed` put into it and `leave` run.
  std::string Typed(const std::string& typed, const std::function<void(frmSCI&)>& leave) {
    // A leftover value is planted so that the empty text seen inside the box proves that opening
    // clears it, rather than that it was empty all along.
    modMainStart::SecretCodeTyped = "earlier";
    host.OnModal<frmSCI>([&](frmSCI& box) {
      EXPECT_EQ(modMainStart::SecretCodeTyped, "");
      box.txtSecretCode.SetText(typed);
      // Each way out has to close the box by itself, which the next expectation checks; the helper
      // does not unload it.
      leave(box);
      EXPECT_FALSE(box.IsLoaded());
    });
    tk::FormOf<frmSCI>().Show(tk::vbModal, &main);
    return modMainStart::SecretCodeTyped;
  }
};

TEST_F(HiddenCodeTest, TheBoxStoresTheTextAsTypedOnlyWhenConfirmed) {
  // The ways out differ in the control that gets the key as well as in the key. Plain Enter on
  // Cancel cancels, but Ctrl+Enter confirms even with Cancel as its target.
  struct Case {
    const char* name;
    std::function<void(frmSCI&)> leave;
    bool stored;
  } cases[] = {
      {"OK", [](frmSCI& b) { b.cmdAceptar.SetValue(true); }, true},
      {"Enter in the box, which takes no character",
       [](frmSCI& b) { EXPECT_EQ(tk::input::KeyPress(b.txtSecretCode, kEnter), 0); }, true},
      {"Ctrl+Enter on Cancel", [](frmSCI& b) { tk::input::KeyDown(b.cmdCancelar, kEnter, tk::vbCtrlMask); }, true},
      {"Cancel", [](frmSCI& b) { b.cmdCancelar.SetValue(true); }, false},
      {"Enter on Cancel", [](frmSCI& b) { tk::input::KeyPress(b.cmdCancelar, kEnter); }, false},
      {"Esc in the box", [](frmSCI& b) { tk::input::KeyPress(b.txtSecretCode, kEscape); }, false},
      {"the window closed", [](frmSCI& b) { tk::Unload(b, tk::vbFormControlMenu); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mixed case and the blanks would show any trimming or change of case. A refused box
    // leaves "", not "earlier", because the opening had already cleared the old text.
    EXPECT_EQ(Typed("Mixed Case Word", c.leave), c.stored ? "Mixed Case Word" : "");
  }
}

TEST_F(HiddenCodeTest, TheBoxTakesItsTextsAndLimit) {
  // Set before the box is shown, as the box is expected to be topmost by the time the script runs.
  hooks.alwaysOnTop = true;
  host.OnModal<frmSCI>([this](frmSCI& box) {
    EXPECT_EQ(box.Caption(), "Secret code");
    EXPECT_EQ(box.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(box.cmdCancelar.Caption(), "Cancel");
    EXPECT_EQ(box.txtSecretCode.MaxLength(), 25);
    EXPECT_FALSE(box.ControlBox());
    EXPECT_TRUE(box.Topmost());
    EXPECT_EQ(box.Owner(), &main);
    box.cmdCancelar.SetValue(true);
  });
  tk::FormOf<frmSCI>().Show(tk::vbModal, &main);
}

// Ids are matched exactly: "Vusk", "VUSK" and "vusk " with a trailing blank are all wrong codes,
// just like the empty text. A wrong code still opens the window, with its caption and no picture.
TEST_F(HiddenCodeTest, EachIdShowsItsPictureAndCaptionAndAnyOtherWrongCode) {
  struct Case {
    const char* id;
    const char* caption;
    tk::PictureRef picture;
    int width, height;
  } cases[] = {
      {"vusk", "Vusk", dialogs::FigurePicture(), 115, 115},
      {"tepa", "Tepa", dialogs::TurtlePicture(), 139, 141},
      {"bolmi", "Bolmi", dialogs::CatPicture(), 115, 115},
      {"windlantern", "Hero versus hero", dialogs::CostumesPicture(), 115, 115},
      {"Vusk", "Wrong code", nullptr, 0, 0},
      {"VUSK", "Wrong code", nullptr, 0, 0},
      {"vusk ", "Wrong code", nullptr, 0, 0},
      {"", "Wrong code", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.id + "\"");
    host.OnModal<frmSC>([this, &c](frmSC& window) {
      // The title repeats the first argument, the text as typed, and does not depend on the id: it
      // reads "VuSk typed" for the wrong codes too.
      EXPECT_EQ(window.Caption(), "Secret code: VuSk typed");
      EXPECT_EQ(window.lblSecret.Caption(), c.caption);
      EXPECT_EQ(window.ImageSecret.Picture(), c.picture);
      // A wrong code expects no picture, so there is no size to read and the null reference must
      // not be followed.
      if (c.picture) {
        EXPECT_EQ(c.picture->Width(), c.width);
        EXPECT_EQ(c.picture->Height(), c.height);
      }
      EXPECT_EQ(window.Owner(), &main);
      EXPECT_EQ(window.BorderStyle(), tk::vbFixedToolWindow);
      EXPECT_FALSE(window.ShowInTaskbar());
      EXPECT_EQ(window.BackColor(), tk::vbActiveTitleBar);
      EXPECT_EQ(window.lblSecret.ForeColor(), tk::vbTitleBarText);
      // Enter goes first because Esc closes the window, after which there would be nothing left to
      // try.
      tk::input::KeyPress(window.lblSecret, kEnter);  // does nothing here
      EXPECT_TRUE(window.IsLoaded());
      tk::input::KeyPress(window.lblSecret, kEscape);
      EXPECT_FALSE(window.IsLoaded());
    });
    tk::FormOf<frmSC>().OpenSecret("VuSk typed", c.id);
  }
  // These scripts set no flag to show they ran, so this check has to catch a window that never
  // opened and whose expectations were skipped.
  host.ExpectAllUsed();
}

TEST_F(HiddenCodeTest, ASlideshowWaitsForThePictureWindowAndOnlyARunningOneRunsOn) {
  // This timer belongs to the shared resources form, not to the picture window, so its state
  // carries over from one opening to the next and each round sets it anew.
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    slideshow.SetEnabled(running);
    host.OnModal<frmSC>([&slideshow](frmSC& window) {
      // While the window is open the timer is off in both rounds.
      EXPECT_FALSE(slideshow.Enabled());
      tk::Unload(window, tk::vbFormControlMenu);
    });
    tk::FormOf<frmSC>().OpenSecret("tepa", "tepa");
    // The earlier state comes back: running goes on, off, on, and stopped remains off throughout.
    // Simply switching the timer on at closing would pass the first round and fail the second.
    EXPECT_EQ(slideshow.Enabled(), running);
  }
}

}  // namespace
