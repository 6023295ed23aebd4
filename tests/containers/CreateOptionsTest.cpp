// The creation options dialog: the improvement rules as a plain function, and the dialog over a
// stand-in main window through the test host: what it opens with, the password pair, what OK
// writes and hands over, the slideshow preview, the keys, the info texts and the Caps Lock label.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "ArchiveFixture.h"
#include "containers/PresentationPreviewHooks.h"
#include "containers/jobs/CreateOptionRules.h"
#include "containers/jobs/frmFileInfo.h"
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/win32/KeyboardState.h"
#include "support/OpenModes.h"
#include "ui/frmResources.h"
#include "viewer/ViewerHooks.h"

namespace archivetest {
namespace {

using modMainStart::AppConfig;
using pmtest::kArchive, pmtest::kImages;
using tk::vk::kEnter, tk::vk::kEscape;

// Improvement is offered with normalisation "1", margin "1", margin "2" while a .cbz in any letter
// case is open as an archive, or the ASCII view. The mark box needs normalisation and a ticked
// improvement. The quality row shows when improvement is both offered and ticked, or when the
// format is not 0. So the last row, with improvement unticked but format 4, still wants the
// quality row.
TEST(CreateOptionRules, TheImprovementBoxesAndTheQualityRowFollowTheSettingsAndTheDocument) {
  struct Case {
    const char* name;
    const char* normalise;
    const char* margin;
    modMainStart::OpenModes openMode;
    // Only the extension matters here: /c/A.CBZ counts as a comic with margin "2", while /c/a.zip
    // and a folder do not.
    const char* container;
    bool ascii;
    bool improve, mark;  // as the settings or the user left them
    int format;
    containers::CreateOptionStates want;  // improve enabled, ticked; mark enabled, ticked; quality
  };
  // clang-format off
  const Case cases[] = {
      {"nothing to improve in a cbz", "0", "0", kArchive, "/c/a.cbz", false, true, true, 0,
       {false, false, false, false, false}},
      {"nothing to improve, a format chosen", "0", "0", kArchive, "/c/a.cbz", false, true, true, 2,
       {false, false, false, false, true}},
      {"normalisation, both ticked", "1", "0", kArchive, "/c/a.cbz", false, true, true, 0,
       {true, true, true, true, true}},
      {"normalisation, improvement unticked", "1", "0", kArchive, "/c/a.cbz", false, false, true, 0,
       {true, false, false, true, false}},
      {"margins always, a folder, no normalisation", "0", "1", kImages, "/c/pages", false, true, true, 0,
       {true, true, false, true, true}},
      {"margins for comics, an open cbz", "0", "2", kArchive, "/c/A.CBZ", false, true, false, 0,
       {true, true, false, false, true}},
      {"margins for comics, a folder", "0", "2", kImages, "/c/pages", false, true, true, 0,
       {false, false, false, false, false}},
      {"margins for comics, a zip", "0", "2", kArchive, "/c/a.zip", false, true, true, 0,
       {false, false, false, false, false}},
      {"the ASCII view, a folder", "0", "0", kImages, "/c/pages", true, true, false, 0,
       {true, true, false, false, true}},
      {"the ASCII view, a zip", "0", "2", kArchive, "/c/a.zip", true, false, false, 4,
       {true, false, false, false, true}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The inputs go in by position, so their order here has to match the fields of the rules'
    // input struct.
    const containers::CreateOptionStates got = containers::CreateOptionRules(
        {c.normalise, c.margin, c.openMode, c.container, c.ascii, c.improve, c.mark, c.format});
    EXPECT_EQ(got.improveEnabled, c.want.improveEnabled);
    EXPECT_EQ(got.improveTicked, c.want.improveTicked);
    EXPECT_EQ(got.markEnabled, c.want.markEnabled);
    EXPECT_EQ(got.markTicked, c.want.markTicked);
    EXPECT_EQ(got.qualityShown, c.want.qualityShown);
  }
}

// A preview that the test scripts: accepted or not, and what it saw.
struct ScriptedPreview : containers::PresentationPreviewHooks {
  // May be changed between two presses of OK, so one dialog can meet a refusal first and an
  // acceptance later.
  bool accept = true;
  int shown = 0;
  // Copied during the call because PresentationMode is false again by the time a test can look at
  // it.
  bool modeWhileShown = false;
  tk::Form* owner = nullptr;
  bool Available() override { return true; }
  void ShowPreview(tk::Form& over) override {
    ++shown;
    owner = &over;
    modeWhileShown = modMainStart::PresentationMode;
    // The answer travels back through this global, not through a return value, so it must be set
    // before the call ends.
    modMainStart::PresentationAccepted = accept;
  }
};

// Gives each test the same starting settings and one way to run the dialog. The tests then steer
// it through AppConfig slots and modMainStart globals, which are also where the results of OK and
// Cancel are read.
class CreateOptionsTest : public ArchiveTest {
 protected:
  CreateOptionsTest() {
    tk::FormOf<frmResources>();  // its page list is the one in force
    modMainStart::FileList().SetTag("/comics/Comic.cbz");
    modMainStart::OpenMode = kArchive;
    // In these tests slot 24 is the banner, 86 normalisation, 290 margins, 294 the improvement
    // tick and 295 the mark tick. With 86 and 290 at "0" nothing is offered for improvement until
    // a test changes one of them.
    for (int slot : {24, 86, 290, 294}) AppConfig.Slot(slot) = "0";
    // Slot 92 holds the list index of the quality as text: "1" opens as "High quality", and
    // choosing entry 2 makes it "2".
    AppConfig.Slot(92) = "1";
    AppConfig.Slot(295) = "1";
    // Comes after the slots are filled, so that a flag found set later stems from the dialog and
    // not from this setup.
    ClearFlags();
  }

  static void ClearFlags() {
    // Assigning with the old size keeps one flag per slot, which Written() relies on when it
    // indexes the vector.
    AppConfig.ConfigDirty.assign(AppConfig.ConfigDirty.size(), false);
    AppConfig.ConfigChanged = false;
  }
  // Shows the dialog over the stand-in main window, as the create command does, and plays `script`.
  void Play(const std::function<void(frmFileInfo&)>& script) {
    // The script has to be registered before the modal Show, which runs it and returns only when
    // the dialog has closed. Each script therefore ends by pressing OK or Cancel, and whatever
    // follows Play sees the state left behind.
    host.OnModal<frmFileInfo>([&script](frmFileInfo& dialog) { script(dialog); });
    frmFileInfo& dialog = tk::FormOf<frmFileInfo>();
    dialog.SetCaption("new.cbz");
    dialog.Show(tk::vbModal, &holder);
  }
  // Setting the value also runs the box's own handler, as a click would; the tests count on
  // dependent controls having changed right after it.
  static void Tick(tk::CheckBox& box, bool on) { box.SetValue(on ? tk::vbChecked : tk::vbUnchecked); }
  // Looks at the dirty flag rather than the value, so a slot rewritten with the value it already
  // had is told apart from one left alone.
  static bool Written(int slot) { return AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
};

TEST_F(CreateOptionsTest, ItOpensAsTheSettingsSayAndTheBoxesFollowTheRules) {
  struct OnTop : core::CoreHooks {
    // Answers for the main window's always-on-top setting, which the dialog is expected to take
    // over as Topmost.
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  core::ScopedCoreHooks onTopInstalled(onTop);
  // Together with the "1" that the fixture puts in slot 295, these two settings give the rules'
  // case of normalisation with both boxes ticked.
  AppConfig.Slot(86) = "1";
  AppConfig.Slot(294) = "1";
  Play([this](frmFileInfo& dialog) {
    EXPECT_EQ(dialog.Caption(), "new.cbz");
    EXPECT_EQ(dialog.Owner(), &holder);
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_TRUE(modMainStart::CreateRequestCancelled);  // until OK
    EXPECT_EQ(dialog.lblFormatoImagenes.Caption(), "Image format:       ");
    EXPECT_EQ(dialog.lblCalidadguardado.Caption(), "Save quality:       ");
    EXPECT_EQ(dialog.cmbFormatoImagenes.Text(), "Original");
    EXPECT_EQ(dialog.cmbCalidadGuardado.Text(), "High quality");
    // Both lists stand at the wider label's left plus 1.15 times its width.
    const double wider = std::max(dialog.lblFormatoImagenes.Width(), dialog.lblCalidadguardado.Width());
    // 390 is the left edge of the labels. If the wider one measured 1000, both lists would start
    // at 390 + 1150 = 1540.
    EXPECT_DOUBLE_EQ(dialog.cmbFormatoImagenes.Left(), 390 + 1.15 * wider);
    EXPECT_DOUBLE_EQ(dialog.cmbCalidadGuardado.Left(), dialog.cmbFormatoImagenes.Left());
    EXPECT_EQ(dialog.Text1[0].Font().Name, "Courier New");
    EXPECT_TRUE(dialog.chkUsarMejoraDeColores.Enabled());
    EXPECT_EQ(dialog.chkUsarMejoraDeColores.Value(), tk::vbChecked);
    EXPECT_TRUE(dialog.chkUsarMejoraDeColores2.Enabled());
    EXPECT_EQ(dialog.chkUsarMejoraDeColores2.Value(), tk::vbChecked);
    EXPECT_TRUE(dialog.cmbCalidadGuardado.Visible());
    // The password boxes stay disabled until the protection box is ticked.
    EXPECT_FALSE(dialog.txtPassword.Enabled());
    EXPECT_FALSE(dialog.txtPassword2.Enabled());
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    EXPECT_EQ(dialog.txtPassword.PasswordChar(), "*");
    // Without the preview's presentation mode no archive can become a slideshow.
    EXPECT_FALSE(dialog.chkPresentation.Enabled());

    // With "Original" chosen, the improvement tick alone keeps the quality row visible, so taking
    // it away hides the row and disables the mark box.
    Tick(dialog.chkUsarMejoraDeColores, false);
    EXPECT_FALSE(dialog.chkUsarMejoraDeColores2.Enabled());
    EXPECT_FALSE(dialog.cmbCalidadGuardado.Visible());
    EXPECT_FALSE(dialog.lblCalidadguardado.Visible());
    // Any format other than entry 0 needs a quality, so the row returns although improvement is
    // still unticked.
    dialog.cmbFormatoImagenes.SetListIndex(2);
    EXPECT_TRUE(dialog.cmbCalidadGuardado.Visible());
    EXPECT_TRUE(dialog.lblCalidadguardado.Enabled());
    // Setting a button's value to true presses it; without this the modal Show would not return.
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(CreateOptionsTest, ThePasswordIsTakenOnlyWhenBothEntriesAreTheSame) {
  struct Case {
    const char* name;
    bool protect;
    const char *first, *second;
    // Mode 1 stands for no password and 2 for a password. The 9 in the mismatch row is never
    // compared, because the Cancel after it sets 0.
    int32_t mode;
    const char* password;
    bool mismatch;
  };
  const Case cases[] = {
      {"unticked with text", false, "abc", "xyz", 1, "old", false},
      {"ticked, both empty", true, "", "", 1, "old", false},
      {"ticked, equal", true, "Secret", "Secret", 2, "Secret", false},
      {"ticked, differing in case", true, "Secret", "secret", 9, "old", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither OK nor Cancel leaves 9 or "old" behind by itself, so a changed value shows that the
    // dialog stored something.
    modMainStart::CreatePasswordMode = 9;
    modMainStart::CreatePassword = "old";
    modMainStart::CreateImageFormat = 0;
    modMainStart::CreateInfoFields = {"kept", "", "", ""};
    ClearFlags();
    const size_t boxes = host.MsgBoxes().size();
    // The message box opens inside Play while OK is handled, so its answer must be waiting
    // beforehand, and only in the row that expects a box.
    if (c.mismatch) host.AnswerMsgBox(tk::vbOK);
    Play([&c](frmFileInfo& dialog) {
      Tick(dialog.chkPassw, c.protect);
      if (c.protect) {
        // Ticking the protection box moves the focus straight to the first entry.
        EXPECT_EQ(dialog.ActiveControl(), &dialog.txtPassword);
      }
      dialog.txtPassword.SetText(c.first);
      dialog.txtPassword2.SetText(c.second);
      dialog.cmbFormatoImagenes.SetListIndex(1);
      dialog.cmdAceptar.SetValue(true);
      // Only the mismatch keeps the dialog open, and the next line then cancels it so that Show
      // can return.
      EXPECT_EQ(dialog.IsLoaded(), c.mismatch);
      if (dialog.IsLoaded()) dialog.cmdCancelar.SetValue(true);
    });
    if (c.mismatch) {
      ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
      EXPECT_EQ(host.MsgBoxes().back().prompt, "Passwords typed do not match");
      EXPECT_EQ(host.MsgBoxes().back().title, "Error");
      EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbOKOnly);
      // Nothing of OK was stored; the Cancel that followed set the mode.
      EXPECT_EQ(modMainStart::CreatePasswordMode, 0);
      // The script chose format 1, so the 0 shows that the password check comes before OK stores
      // the format.
      EXPECT_EQ(modMainStart::CreateImageFormat, 0);
      EXPECT_FALSE(Written(24));
      EXPECT_TRUE(modMainStart::CreateRequestCancelled);
    } else {
      EXPECT_EQ(host.MsgBoxes().size(), boxes);
      EXPECT_EQ(modMainStart::CreatePasswordMode, c.mode);
      EXPECT_EQ(modMainStart::CreateImageFormat, 1);
      EXPECT_FALSE(modMainStart::CreateRequestCancelled);
    }
    // "old" also survives an OK without a password, so the mode and not this text tells whether
    // the archive is to be protected.
    EXPECT_EQ(modMainStart::CreatePassword, c.password);
  }
}

TEST_F(CreateOptionsTest, OkWritesTheQualityAndTheImprovementsOnlyWhileTheirBoxesAreOffered) {
  struct Case {
    const char* name;
    const char* normalise;
    const char* margin;
    int format;
    bool untickMark;
    // Being written follows from being offered, not from a changed value: with margins always,
    // slot 294 goes from "1" to "1" and still counts as written.
    bool quality, improve, mark;  // written
    const char* improveValue;
    const char* markValue;
  };
  const Case cases[] = {
      {"Original, nothing to improve", "0", "0", 0, false, false, false, false, "1", "1"},
      {".PNG, nothing to improve", "0", "0", 2, false, true, false, false, "1", "1"},
      {"normalisation, the mark unticked", "1", "0", 0, true, true, true, true, "1", "0"},
      {"margins always, no normalisation", "0", "1", 0, false, true, true, false, "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppConfig.Slot(86) = c.normalise;
    AppConfig.Slot(290) = c.margin;
    // Set again in each round because OK changes them: the row that unticks the mark leaves slot
    // 295 at "0" and slot 92 at "2".
    AppConfig.Slot(294) = "1";
    AppConfig.Slot(295) = "1";
    AppConfig.Slot(92) = "1";
    ClearFlags();
    Play([&c](frmFileInfo& dialog) {
      // The format goes first, since it helps decide whether the quality row is visible on the
      // next line. It is set even for entry 0, because the dialog opens with the format of the
      // last OK.
      dialog.cmbFormatoImagenes.SetListIndex(c.format);
      if (dialog.cmbCalidadGuardado.Visible()) dialog.cmbCalidadGuardado.SetListIndex(2);
      if (c.untickMark) Tick(dialog.chkUsarMejoraDeColores2, false);
      Tick(dialog.chkBanner, true);
      dialog.cmdAceptar.SetValue(true);
    });
    EXPECT_EQ(Written(92), c.quality);
    EXPECT_EQ(AppConfig.Slot(92), c.quality ? "2" : "1");
    EXPECT_EQ(Written(294), c.improve);
    EXPECT_EQ(AppConfig.Slot(294), c.improveValue);
    EXPECT_EQ(Written(295), c.mark);
    EXPECT_EQ(AppConfig.Slot(295), c.markValue);
    // The banner slot and ConfigChanged do not depend on the improvement rules, so the same result
    // is expected in every row.
    EXPECT_TRUE(Written(24));
    EXPECT_EQ(AppConfig.Slot(24), "1");
    EXPECT_FALSE(modMainStart::CreateAddBanner);
    EXPECT_TRUE(AppConfig.ConfigChanged);
  }
}

TEST_F(CreateOptionsTest, ASlideshowIsMadeOnlyAfterThePreviewWasAccepted) {
  ScriptedPreview preview;
  // Must be in place before the dialog opens, as the slideshow box is enabled only when a preview
  // is available.
  containers::ScopedPresentationPreviewHooks previewInstalled(preview);
  // Makes the info texts start switched on, so that the comment typed below counts when OK goes
  // through.
  modMainStart::CreateInfoFromOpenFile = true;
  modMainStart::CreateInfoFields = {"old comment", "", "", ""};
  preview.accept = false;
  Play([&preview](frmFileInfo& dialog) {
    EXPECT_TRUE(dialog.chkPresentation.Enabled());
    Tick(dialog.chkPresentation, true);
    dialog.Text1[0].SetText("new comment");
    dialog.cmbFormatoImagenes.SetListIndex(3);
    // The preview refuses this first OK, so the dialog stays open and can be confirmed again.
    dialog.cmdAceptar.SetValue(true);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(preview.owner, &dialog);
    // Steps before the preview stay stored; the info texts and the end of OK wait.
    EXPECT_EQ(modMainStart::CreateImageFormat, 3);
    EXPECT_EQ(modMainStart::CreatePasswordMode, 1);
    EXPECT_EQ(modMainStart::CreateInfoFields[0], "old comment");
    EXPECT_FALSE(modMainStart::CreatePresentation);
    // This flag is set only at the end of OK, which a refused preview does not reach.
    EXPECT_FALSE(AppConfig.ConfigChanged);
    preview.accept = true;
    dialog.cmdAceptar.SetValue(true);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  // One preview for each press of OK: the refusal is not remembered, and the second press asks
  // again.
  EXPECT_EQ(preview.shown, 2);
  EXPECT_TRUE(preview.modeWhileShown);
  EXPECT_FALSE(modMainStart::PresentationMode);
  EXPECT_TRUE(modMainStart::CreatePresentation);
  EXPECT_EQ(modMainStart::CreateInfoFields[0], "new comment");

  // The next load of the run starts from this OK's format and slideshow choice.
  Play([](frmFileInfo& dialog) {
    EXPECT_EQ(dialog.cmbFormatoImagenes.Text(), ".WEBP");
    EXPECT_EQ(dialog.chkPresentation.Value(), tk::vbChecked);
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(CreateOptionsTest, EnterIsOkOnlyWhileTheInfoTextsAreOffEscAndTheCloseRequestCancel) {
  struct Case {
    const char* name;
    bool infoOn;
    int key, shift;
    bool closeRequest;
    bool closes, cancelled;
  };
  const Case cases[] = {
      {"Enter in the comment, texts on", true, kEnter, 0, false, false, false},
      {"Enter in the comment, texts off", false, kEnter, 0, false, true, false},
      {"Ctrl+Enter in the comment, texts on", true, kEnter, tk::vbCtrlMask, false, true, false},
      {"Esc", true, kEscape, 0, false, true, true},
      {"the desktop's close request", true, 0, 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cancel sets 0 and an OK without a password sets 1, so 5 could only remain if neither had
    // run.
    modMainStart::CreatePasswordMode = 5;
    Play([&c](frmFileInfo& dialog) {
      Tick(dialog.Check1, c.infoOn);
      tk::TextBox& comment = dialog.Text1[0];
      if (c.closeRequest) {
        // Unloads with the reason that a window's own close button gives, which the dialog must
        // treat like Cancel.
        tk::Unload(dialog, tk::vbFormControlMenu);
      } else if (tk::input::KeyDown(comment, c.key, c.shift) != 0 && dialog.IsLoaded()) {
        const int passed = tk::input::KeyPress(comment, c.key);
        // A key the window leaves alone reaches the box, where Enter starts a new line.
        if (!c.closes) {
          EXPECT_EQ(passed, kEnter);
        }
      }
      EXPECT_EQ(dialog.IsLoaded(), !c.closes);
      if (dialog.IsLoaded()) dialog.cmdCancelar.SetValue(true);
    });
    // A row that stays open was ended by the script's own Cancel, so the globals say nothing about
    // the key.
    if (!c.closes) continue;
    EXPECT_EQ(modMainStart::CreateRequestCancelled, c.cancelled);
    EXPECT_EQ(modMainStart::CreatePasswordMode, c.cancelled ? 0 : 1);
  }
}

TEST_F(CreateOptionsTest, UntickedInfoTextsStayButHiddenAndLockedAndOkEmptiesThem) {
  modMainStart::CreateInfoFromOpenFile = false;
  modMainStart::CreateInfoFields = {"a comment", "an author", "a date", "a type"};
  Play([](frmFileInfo& dialog) {
    EXPECT_EQ(dialog.Check1.Value(), tk::vbUnchecked);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(dialog.Text1[i].Text().empty());
      EXPECT_TRUE(dialog.Text1[i].Locked());
      // Text in the colour of its background is how the contents are hidden without being lost.
      EXPECT_EQ(dialog.Text1[i].ForeColor(), dialog.Text1[i].BackColor());
    }
    dialog.Text1[2].SetFocus();
    // A locked box does not keep the focus but passes it on to the OK button.
    EXPECT_EQ(dialog.ActiveControl(), &dialog.cmdAceptar);
    Tick(dialog.Check1, true);
    EXPECT_FALSE(dialog.Text1[2].Locked());
    EXPECT_EQ(dialog.Text1[2].ForeColor(), static_cast<uint32_t>(tk::vbWindowText));
    dialog.Text1[2].SetFocus();
    // Entering an unlocked box selects its whole text, and "a date" has 6 characters.
    EXPECT_EQ(dialog.Text1[2].SelLength(), 6);
    Tick(dialog.Check1, false);
    dialog.cmdAceptar.SetValue(true);
  });
  // The boxes still held all four texts when OK was pressed; the unticked Check1 is what turns
  // them into empty strings.
  EXPECT_EQ(modMainStart::CreateInfoFields, (std::array<std::string, 4>{}));

  // Preset from the open comic, the texts are on and taken as typed.
  modMainStart::CreateInfoFromOpenFile = true;
  modMainStart::CreateInfoFields = {"", "", "", "a type"};
  Play([](frmFileInfo& dialog) {
    EXPECT_EQ(dialog.Check1.Value(), tk::vbChecked);
    EXPECT_FALSE(dialog.Text1[3].Locked());
    dialog.Text1[1].SetText("  someone ");
    dialog.cmdAceptar.SetValue(true);
  });
  // The blanks around "someone" stay, so the texts are handed over untrimmed.
  EXPECT_EQ(modMainStart::CreateInfoFields, (std::array<std::string, 4>{"", "  someone ", "", "a type"}));
}

TEST_F(CreateOptionsTest, TheCapsLockLabelFollowsTheKeyWhileThePasswordIsAsked) {
  int capsLock = 1;
  // The source ignores which key is asked for and reads the local variable by reference, so a
  // later assignment to it acts as a key press. Bit 0 is the toggle state, as in GetKeyState.
  platform::SetKeyStateSource([&capsLock](int) { return static_cast<int16_t>(capsLock); });
  Play([&](frmFileInfo& dialog) {
    // Moves the test clock on and lets the due timer run. The label stays hidden although Caps
    // Lock is on, because no password is asked for yet.
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    Tick(dialog.chkPassw, true);
    // Visible at once, with no clock step in between: ticking the box checks the key itself.
    EXPECT_TRUE(dialog.lblBloqMay.Visible());
    capsLock = 0;
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    capsLock = 1;
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_TRUE(dialog.lblBloqMay.Visible());
    Tick(dialog.chkPassw, false);
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    // One more timer round with Caps Lock still on makes sure that the timer does not bring the
    // label back.
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    dialog.cmdCancelar.SetValue(true);
  });
  // The source refers to a local variable, so it has to be removed before the test returns.
  platform::SetKeyStateSource(nullptr);
}

}  // namespace
}  // namespace archivetest
