/*
 * Exercises the guard around modal dialogs: PauseForModalDialog withdraws this window as the
 * hand-off receiver, switches its drop targets off and, if asked, stops the slideshow, and
 * ResumeAfterModalDialog gives back what was taken. Pauses nest, so receiver and drops return with
 * the last resume. The fixture keeps the receiver in a file and puts the slideshow behind a
 * counting command, and it resets the guard and the file around each test, as both outlive a
 * single test. Two further tests cover separate instances and the flat look of dialog controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/toolkit/Look.h"
#include "platform/toolkit/Toolkit.h"
#include "support/MainWindowStandIn.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEscuchaba.h"
#include "ui/modToFlat.h"

namespace {

// The main window's slideshow command as the real one switches the slideshow timer.
class FakeSlideshowCommand : public core::OpenerHooks {
 public:
  explicit FakeSlideshowCommand(tk::TimerControl& slideshow) : slideshow_(slideshow) {}
  // This toggles, so a command too many would leave the timer in the wrong state; the count also
  // catches pairs of extra calls that cancel out.
  void menuAutoShow_Click() override {
    ++commands;
    slideshow_.SetEnabled(!slideshow_.Enabled());
  }

  int commands = 0;

 private:
  tk::TimerControl& slideshow_;
};

// The hand-off's stored receiver is the real one, in the test program's private folder.
class ModalGuardTest : public pmtest::MainWindowTest {
 protected:
  ModalGuardTest() {
    modEscuchaba::ResetModalGuard();
    Store(0);
  }
  ~ModalGuardTest() override {
    modEscuchaba::ResetModalGuard();
    Store(0);
  }

  static std::intptr_t Stored() { return modEnqueueFromExplorer::ReadActiveWindowHandle(); }
  // Names `window` as the receiver, or none for 0.
  static void Store(std::intptr_t window) {
    // No receiver means no file, not a file holding 0. The ASSERT below ends only this method, not
    // the calling test.
    if (window == 0) {
      platform::RemoveReceiverFile();
    } else {
      ASSERT_TRUE(platform::WriteReceiverFile(std::to_string(window)));
    }
  }

  // One mode per drop target, in the order of DropTargets: 1 normally, 0 during a pause.
  std::vector<int> DropModes() {
    std::vector<int> modes;
    for (tk::Control* target : main.DropTargets()) modes.push_back(target->OLEDropMode());
    return modes;
  }
  bool SlideshowRuns() { return resources.TimerAutoShow.Enabled(); }

  // Declared before the hooks that refer to it, because members are built in this order and
  // destroyed in reverse.
  FakeSlideshowCommand slideshow{resources.TimerAutoShow};
  core::ScopedOpenerHooks useSlideshow{slideshow};
  // Stands for a foreign window; it only has to differ from 0 and from main.hWnd().
  static constexpr std::intptr_t kOtherInstance = 0x7777;
};

TEST_F(ModalGuardTest, AfterTheDialogTheSlideshowRegistrationAndDropsAreBackAsTheRulesSay) {
  enum Receiver { Us, Nobody, Other };
  struct Case {
    const char* name;
    bool slideshow, pauseIt;
    Receiver receiver;
    const char* entry292;
    modMainStart::OpenModes openMode;
    bool stoppedDuring, registeredAfter;
  };
  // The window registers again if it was the receiver before the pause and either entry 292 is "1"
  // or neither an archive nor a PDF is open. With "0", Images and Nothing therefore register,
  // Archive and Pdf do not.
  const Case cases[] = {
      {"print with a slideshow running", true, true, Us, "1", modMainStart::OpenModes::Archive, true, true},
      {"opening a file leaves the slideshow running", true, false, Us, "1", modMainStart::OpenModes::Archive, false,
       true},
      {"images open, comics in separate instances", false, false, Us, "0", modMainStart::OpenModes::Images, false,
       true},
      {"nothing open, separate instances", false, false, Us, "0", modMainStart::OpenModes::Nothing, false, true},
      {"an archive open, separate instances", false, false, Us, "0", modMainStart::OpenModes::Archive, false, false},
      {"a PDF open, separate instances", false, true, Us, "0", modMainStart::OpenModes::Pdf, false, false},
      {"a PDF open, same instance", false, true, Us, "1", modMainStart::OpenModes::Pdf, false, true},
      {"this instance was not the receiver", true, true, Nobody, "1", modMainStart::OpenModes::Images, true, false},
      {"another instance is the receiver", false, false, Other, "1", modMainStart::OpenModes::Images, false, false},
  };
  const std::intptr_t us = main.hWnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resources.TimerAutoShow.SetEnabled(c.slideshow);
    Store(c.receiver == Us ? us : c.receiver == Other ? kOtherInstance : 0);
    modMainStart::AppConfig.Slot(292) = c.entry292;
    modMainStart::OpenMode = c.openMode;

    modEscuchaba::PauseForModalDialog(c.pauseIt);
    // A pause may only stop a running slideshow: with it off and pauseIt set, as in the PDF cases,
    // a blind toggle would start it.
    EXPECT_EQ(SlideshowRuns(), c.slideshow && !c.stoppedDuring);
    // Compared with us, not with 0, since another instance's entry has to survive the pause.
    EXPECT_NE(Stored(), us);
    EXPECT_EQ(DropModes(), (std::vector<int>{0, 0, 0, 0}));

    // Each pass resumes, so the next case starts from an unpaused guard.
    modEscuchaba::ResumeAfterModalDialog();
    EXPECT_EQ(SlideshowRuns(), c.slideshow);
    EXPECT_EQ(Stored() == us, c.registeredAfter);
    if (c.receiver == Other) {
      EXPECT_EQ(Stored(), kOtherInstance);
    }
    EXPECT_EQ(DropModes(), (std::vector<int>{1, 1, 1, 1}));
  }
}

TEST_F(ModalGuardTest, ClosingPausesWithoutAResumeAndAResumeWithoutAPauseDoesNothing) {
  const std::intptr_t us = main.hWnd();
  Store(us);
  modMainStart::AppConfig.Slot(292) = "1";
  modEscuchaba::ResumeAfterModalDialog();  // nothing to undo
  EXPECT_EQ(Stored(), us);
  EXPECT_EQ(DropModes(), (std::vector<int>{1, 1, 1, 1}));

  resources.TimerAutoShow.SetEnabled(true);
  modEscuchaba::PauseForModalDialog(false);  // the main window closes
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(DropModes(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(SlideshowRuns());
  // The slideshow was enabled on the timer itself, and a pause with false sends no command.
  EXPECT_EQ(slideshow.commands, 0);
}

TEST_F(ModalGuardTest, ADialogOpenedFromADialogKeepsTheFirstOnesStateUntilTheFirstCloses) {
  const std::intptr_t us = main.hWnd();
  Store(us);
  modMainStart::AppConfig.Slot(292) = "1";
  resources.TimerAutoShow.SetEnabled(true);

  modEscuchaba::PauseForModalDialog(true);   // print
  modEscuchaba::PauseForModalDialog(false);  // a message from inside it
  modEscuchaba::ResumeAfterModalDialog();
  EXPECT_FALSE(SlideshowRuns());
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(DropModes(), (std::vector<int>{0, 0, 0, 0}));
  // The remembered state is still that of the first pause; the inner one found the slideshow
  // stopped and no receiver, and must not store that.
  EXPECT_TRUE(modEscuchaba::SlideshowWasRunning());
  EXPECT_TRUE(modEscuchaba::ReceiverWasRegistered());

  modEscuchaba::ResumeAfterModalDialog();
  EXPECT_TRUE(SlideshowRuns());
  EXPECT_EQ(Stored(), us);
  EXPECT_EQ(DropModes(), (std::vector<int>{1, 1, 1, 1}));
  // One command to stop and one to start; the inner pair adds none.
  EXPECT_EQ(slideshow.commands, 2);
}

// A file dialog leaves the slideshow running; an extraction started inside it stops the slideshow
// for its own time only, and the outer pause still gives back what it took.
TEST_F(ModalGuardTest, AnInnerPauseStopsASlideshowTheOuterOneLetRunAndItsResumeStartsIt) {
  const std::intptr_t us = main.hWnd();
  Store(us);
  modMainStart::AppConfig.Slot(292) = "1";
  resources.TimerAutoShow.SetEnabled(true);

  modEscuchaba::PauseForModalDialog(false);
  EXPECT_TRUE(SlideshowRuns());
  modEscuchaba::PauseForModalDialog(true);
  EXPECT_FALSE(SlideshowRuns());
  modEscuchaba::ResumeAfterModalDialog();
  EXPECT_TRUE(SlideshowRuns());
  // The inner resume gives back only the slideshow; receiver and drops wait for the outer one.
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(DropModes(), (std::vector<int>{0, 0, 0, 0}));

  modEscuchaba::ResumeAfterModalDialog();
  EXPECT_TRUE(SlideshowRuns());
  EXPECT_EQ(Stored(), us);
  EXPECT_EQ(DropModes(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(slideshow.commands, 2);
}

TEST_F(ModalGuardTest, SeparateInstancesStopReceivingHandOffs) {
  struct Case {
    const char* entry292;
    bool registeredAfter;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
    SCOPED_TRACE(c.entry292);
    // Stores the handle only when none is there. The "0" pass leaves the entry empty, so the "1"
    // pass registers afresh.
    modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(main.hWnd());
    modMainStart::AppConfig.Slot(292) = c.entry292;
    modEscuchaba::StopListeningIfSeparateInstances();
    EXPECT_EQ(Stored() == main.hWnd(), c.registeredAfter);
    EXPECT_EQ(modMainStart::HandleRegistered, c.registeredAfter);
  }
}

// One control of each kind, each with its own colour.
class frmEveryKind : public tk::Form {
 public:
  frmEveryKind() : Form("frmEveryKind") {}
  tk::Label lblBorder{this, "lblBorder"};
  tk::Label lblPlain{this, "lblPlain"};
  tk::TextBox txtText{this, "txtText"};
  tk::PictureBox pctPicture{this, "pctPicture"};
  tk::CheckBox chkCheck{this, "chkCheck"};
  tk::OptionButton optOption{this, "optOption"};
  tk::Image imgImage{this, "imgImage"};
  tk::FileListBox filFiles{this, "filFiles"};
  tk::DirListBox dirFolders{this, "dirFolders"};
  tk::ListBox lstList{this, "lstList"};
  tk::CommandButton cmdButton{this, "cmdButton"};
  tk::ComboBox cmbCombo{this, "cmbCombo"};
  tk::Frame fraFrame{this, "fraFrame"};
  tk::HScrollBar hsbBar{this, "hsbBar"};
};

TEST_F(ModalGuardTest, FlatLookMakesTheBoxKindsFlatKeepsEveryColourAndShowsFocusRectangles) {
  frmEveryKind& dialog = tk::NewForm<frmEveryKind>();
  // The border is what sets the two labels apart: lblBorder has to become flat, lblPlain keeps
  // appearance 1.
  dialog.lblBorder.SetBorderStyle(1);
  const std::vector<tk::Control*> flat = {&dialog.lblBorder, &dialog.txtText,    &dialog.pctPicture,
                                          &dialog.chkCheck,  &dialog.optOption,  &dialog.imgImage,
                                          &dialog.filFiles,  &dialog.dirFolders, &dialog.lstList};
  uint32_t colour = 0x102030;
  // Steps of 0x010101 give every control its own colour, 0x112131 for the first, so a mix-up
  // between controls would show.
  for (tk::Control* control : dialog.Controls()) control->SetBackColor(colour += 0x010101);
  std::vector<uint32_t> before;
  for (tk::Control* control : dialog.Controls()) before.push_back(control->BackColor());
  // Hidden beforehand, so finding them shown after ToFlat proves that the value 1 turned them on.
  modToFlat::HideFocusRects(dialog.hWnd());

  modToFlat::ToFlat(dialog.Controls(), 1, dialog.hWnd());

  EXPECT_FALSE(tk::FocusRectsHidden(dialog.hWnd()));
  for (size_t i = 0; i < dialog.Controls().size(); ++i) {
    tk::Control* control = dialog.Controls()[i];
    SCOPED_TRACE(control->Name());
    const bool shouldBeFlat = std::find(flat.begin(), flat.end(), control) != flat.end();
    EXPECT_EQ(control->Appearance(), shouldBeFlat ? 0 : 1);
    EXPECT_EQ(control->BackColor(), before[i]);
  }

  // With no controls passed only the focus setting acts: 0 hides the rectangles, and 2 does not
  // bring them back.
  modToFlat::ToFlat({}, 0, dialog.hWnd());
  EXPECT_TRUE(tk::FocusRectsHidden(dialog.hWnd()));
  modToFlat::ToFlat({}, 2, dialog.hWnd());
  EXPECT_TRUE(tk::FocusRectsHidden(dialog.hWnd()));
}

}  // namespace
