// The main window behind the seams of the lower parts.
#include "app/MainWindowHooks.h"

#include <gtest/gtest.h>

#include "app/modEnqueueFromExplorerReceiver.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecordingMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"

namespace {

TEST_F(MainWindowTest, SeamsAnswerFromTheLoadedWindow) {
  app::MainWindowCoreHooks core;
  app::MainWindowViewerHooks viewer;
  app::MainWindowArchiveHooks archive;
  app::MainWindowOpenerHooks opener;

  // No main window yet: the seams' own answers.
  EXPECT_EQ(core.MainWindow(), 0);
  EXPECT_FALSE(core.IsAlwaysOnTopChecked());
  EXPECT_EQ(archive.MainWindow(), nullptr);
  EXPECT_FALSE(opener.IsFullScreen());

  frmMain& form = LoadMain();
  EXPECT_EQ(core.MainWindow(), form.hWnd());
  EXPECT_EQ(archive.MainWindow(), &form);

  form.mnuSiempreEncima.SetChecked(true);
  form.mnuShowFileInfo.SetChecked(true);
  EXPECT_TRUE(core.IsAlwaysOnTopChecked());
  EXPECT_TRUE(core.IsShowFileInfoChecked());
  form.MenuTeclasRapidas.SetCaption("");
  core.MainWindowUploadlanguage();
  EXPECT_EQ(form.MenuTeclasRapidas.Caption(), "Hotkeys");

  core.SetNormColorChecked(true);
  EXPECT_TRUE(form.mnuNormColor.Checked());
  EXPECT_TRUE(core.IsNormColorChecked());
  const uint32_t plain = form.cmdSig.BackColor();
  core.ShowFilterButtonActive(true);
  EXPECT_EQ(form.cmdFilter.BackColor(), frmResources::GetColorActivado(plain));
  core.ShowFilterButtonActive(false);
  EXPECT_EQ(form.cmdFilter.BackColor(), plain);

  opener.SetMainPointer(tk::vbHourglass);
  EXPECT_EQ(form.MousePointer(), tk::vbHourglass);
  EXPECT_EQ(opener.MainPointer(), tk::vbHourglass);
  opener.SetMainCaption("Comic.cbz");
  EXPECT_EQ(form.Caption(), "Comic.cbz");
  form.m_bFullScreen = true;
  EXPECT_TRUE(opener.IsFullScreen());

  form.menuDoublePage.SetChecked(true);
  form.menuAutoShow.SetChecked(true);
  EXPECT_TRUE(opener.IsDoublePageChecked());
  EXPECT_TRUE(opener.IsAutoShowChecked());
}

// The slideshow switch the modal guard pauses and resumes with is the window's own command.
TEST_F(MainWindowTest, TheOpenerRunsTheWindowsCommands) {
  app::MainWindowOpenerHooks opener;
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  form.calls.clear();
  opener.menuAutoShow_Click();
  EXPECT_EQ(form.Calls(), "menuAutoShow_Click");
}

// A path handed over by a later copy reaches the path opener: a missing one is told.
TEST_F(MainWindowTest, HandOffOpensThroughThePathOpener) {
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  LoadMain();
  host.AnswerMsgBox(tk::vbOK);
  app::ReceivePathFromInstance("/no/such/comic.cbz");
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "File cannot be read: /no/such/comic.cbz");
}

// The panel's selection through the engine's door touches only what changes: the marks, and the
// caret when it was left on a row no longer marked.
TEST_F(MainWindowTest, ThePageEngineAndThePanelAreReachedThroughTheWindow) {
  frmMain& form = LoadMain();

  tk::ListBox& list = form.List_FP;
  list.SetMultiSelect(tk::vbMultiSelectSimple);
  for (const char* page : {"1", "2", "3", "4", "5"}) list.AddItem(page, -1);
  int clicks = 0;
  list.Click = [&clicks] { ++clicks; };
  viewer::PageWindow& door = form;
  door.Notice({.stage = viewer::PagesNotice::Stage::Chosen, .first = 2, .second = 3});
  EXPECT_EQ(clicks, 2);
  door.Notice({.stage = viewer::PagesNotice::Stage::Chosen, .first = 3});
  EXPECT_EQ(clicks, 4);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Selected(i), i == 2) << i;
  EXPECT_EQ(list.ListIndex(), 2);

  // A load that switched margin cropping off: both items unticked, the button plain.
  const uint32_t plain = form.cmdSig.BackColor();
  for (tk::Menu* item : {&form.mnuReduceMargin, &form.mnuReduceMarginOnlyCb}) {
    SCOPED_TRACE(item->Name());
    item->SetChecked(true);
    form.CmdReduceMargin.SetBackColor(frmResources::GetColorActivado(plain));
    door.Notice({.stage = viewer::PagesNotice::Stage::MarginCropOff});
    EXPECT_FALSE(form.mnuReduceMargin.Checked());
    EXPECT_FALSE(form.mnuReduceMarginOnlyCb.Checked());
    EXPECT_EQ(form.CmdReduceMargin.BackColor(), plain);
  }
  EXPECT_EQ(clicks, 4);

  // The panel: the list shown, and filled from the page list when the engine says the list changed.
  for (const char* page : {"/c/1.jpg", "/c/2.jpg"}) modMainStart::FileList().AddItem(page, -1);
  list.SetVisible(false);
  form.ShowListFP();
  door.Notice({.stage = viewer::PagesNotice::Stage::ListChanged});
  EXPECT_TRUE(list.Visible());
  ASSERT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(1), "2: 2");
}

// The page engine's door and the shared look's door answer with the window's own controls.
TEST_F(MainWindowTest, ThePageEnginesDoorAnswersWithTheWindowsOwnControls) {
  frmMain& form = LoadMain();
  viewer::PageWindow& door = form;
  ui::MainWindowControls& look = form;
  struct Control {
    const char* name;
    tk::Control& control;
  };
  const Control controls[] = {
      {"pctImageVisible", door.Viewport()},     {"ImageVisible", door.PagePicture()},
      {"ImageTrans", door.TransitionSurface()}, {"pctLupa", door.Magnifier()},
      {"ImageLupa", door.MagnifiedPicture()},   {"frmControles", look.ToolbarFrame()},
  };
  for (const Control& c : controls) EXPECT_EQ(c.control.Name(), c.name);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TheStyleDialogsSeamRestylesTheWindowAndTicksBothAutomaticItems) {
  app::MainWindowScreenStyleHooks style;
  style.UpdateCustomizedConf(2, false);  // no window yet: nothing
  EXPECT_EQ(Slot(99), "0");
  frmMain& form = LoadMain();
  style.UpdateCustomizedConf(2, false);
  EXPECT_EQ(Slot(99), "2");
  EXPECT_EQ(form.List_FP.BackColor(), 0x6060FFu);
  for (bool checked : {true, false}) {
    style.SetAutomaticBackColourChecked(checked);
    EXPECT_EQ(form.menuCambiarColorAutomatic.Checked(), checked);
    EXPECT_EQ(form.mnuPopupCambiarColorAutomatic.Checked(), checked);
  }
}

}  // namespace
