#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/ControlArray.h"

namespace tktest {
namespace {

using FormsTest = ToolkitTest;

TEST_F(FormsTest, TouchingAPropertyLoadsTheFormButTheConstructorDoesNot) {
  frmHost& host = tk::FormOf<frmHost>();
  EXPECT_FALSE(host.IsLoaded());
  EXPECT_TRUE(Log().empty());
  host.SetCaption("");  // setting the caption to the empty text loads it
  EXPECT_TRUE(host.IsLoaded());
  EXPECT_EQ(Joined(), "frmHost.Load");
  EXPECT_FALSE(host.Visible());
  // A control's property loads its form too.
  frmAsk& ask = tk::FormOf<frmAsk>();
  EXPECT_EQ(ask.txtName.Text(), "");
  EXPECT_TRUE(ask.IsLoaded());
}

TEST_F(FormsTest, ModelessShowRaisesLoadResizeActivateOnce) {
  frmHost& host = tk::FormOf<frmHost>();
  host.Show();
  host.Show();
  EXPECT_EQ(Joined(), "frmHost.Load frmHost.Resize frmHost.Activate");
  EXPECT_TRUE(host.Visible());
  EXPECT_EQ(tk::ActiveForm(), &host);
}

TEST_F(FormsTest, ModalShowRunsTheScriptAndTheOwnerIsActivatedAgain) {
  frmHost& main = tk::FormOf<frmHost>();
  main.Show();
  host.OnModal<frmAsk>([](frmAsk& dialog) {
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(tk::ActiveForm(), &dialog);
    dialog.txtName.SetText("Ana");
    dialog.cmdAceptar.SetValue(true);
  });
  Log().clear();
  frmAsk& dialog = tk::FormOf<frmAsk>();
  dialog.Show(tk::vbModal, &main);
  EXPECT_EQ(dialog.result, "Ana");  // the object outlives its unload until events run again
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_EQ(Joined(), "frmAsk.Load frmHost.Deactivate frmAsk.Activate frmAsk.Unload frmHost.Activate");
  EXPECT_EQ(host.ModalsShown(), std::vector<std::string>{"frmAsk"});
}

TEST_F(FormsTest, ModalWindowsNestAndEachReturnsWhenItCloses) {
  tk::FormOf<frmHost>().Show();
  host.OnModal<frmAsk>([this](frmAsk& outer) {
    host.OnModal<frmKept>([](frmKept& inner) {
      EXPECT_EQ(tk::Forms().size(), 3u);
      inner.Hide();  // hiding ends a modal showing as unloading does
    });
    tk::FormOf<frmKept>().Show(tk::vbModal, &outer);
    EXPECT_EQ(tk::ActiveForm(), &outer);
    outer.cmdCancelar.SetValue(true);
  });
  tk::FormOf<frmAsk>().Show(tk::vbModal);
  EXPECT_EQ(tk::ActiveForm(), &tk::FormOf<frmHost>());
  EXPECT_TRUE(tk::FormOf<frmKept>().IsLoaded());  // hidden, still loaded
}

TEST_F(FormsTest, AWindowThatUnloadsItselfOnActivationReturnsAtOnce) {
  frmAsk& progress = tk::FormOf<frmAsk>();
  progress.Activate = [&progress] {
    Log().push_back("job");
    tk::Unload(progress);
  };
  progress.Show(tk::vbModal);  // no script needed: it closed before the loop
  EXPECT_EQ(Joined(), "frmAsk.Load job frmAsk.Unload");
}

// How the end was asked when a modal window is asked for: the session's end under way, or a
// termination signal taken whose notice the loop has not read yet (the handler the signal came in
// goes on meanwhile, and may ask for the window).
struct EndAsked {
  const char* name;
  void (*ask)();
};

void PrintTo(const EndAsked& end, std::ostream* out) {
  *out << end.name;
}

class ModalWindowOnceTheEndIsAsked : public ToolkitTest, public testing::WithParamInterface<EndAsked> {};

// Nobody answers once the end is asked: a modal window asked then is not shown, and its first
// activation, where a progress window starts its job, never comes. The end's unload takes it.
TEST_P(ModalWindowOnceTheEndIsAsked, IsNotShownNorActivated) {
  tk::FormOf<frmHost>().Show();
  GetParam().ask();
  frmAsk& progress = tk::FormOf<frmAsk>();
  progress.Activate = [] { Log().push_back("job"); };
  Log().clear();
  progress.Show(tk::vbModal);
  EXPECT_EQ(Joined(), "frmAsk.Load");
  EXPECT_FALSE(progress.Visible());
  EXPECT_TRUE(host.ModalsShown().empty());
  tk::EndSession();  // the signal's notice, once read, begins it
  EXPECT_EQ(tk::RunMainLoop(), 0);
  EXPECT_TRUE(tk::Forms().empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ModalWindowOnceTheEndIsAsked,
                         testing::Values(EndAsked{"TheSessionsEndUnderWay", tk::EndSession},
                                         EndAsked{"ASignalsNoticeNotYetRead", platform::RequestEnd}),
                         [](const testing::TestParamInfo<EndAsked>& info) { return std::string(info.param.name); });

TEST_F(FormsTest, UnloadFromItsOwnHandlerDuringNestedDoEventsKeepsTheObjectAlive) {
  frmAsk& dialog = tk::FormOf<frmAsk>();
  dialog.Show();
  frmAsk* before = &dialog;
  dialog.cmdAceptar.Click = [&dialog] {
    tk::Unload(dialog);
    tk::DoEvents();  // a nested loop must not destroy the form under its handler
    dialog.result = "still here";
    Log().push_back(dialog.result);
  };
  dialog.cmdAceptar.SetValue(true);
  EXPECT_EQ(Log().back(), "still here");
  tk::DoEvents();  // now nothing of it runs: the fresh object goes
  frmAsk& again = tk::FormOf<frmAsk>();
  EXPECT_EQ(again.result, "");
  (void)before;
}

TEST_F(FormsTest, KeptWindowsKeepTheirVariablesAcrossOpenings) {
  frmKept& kept = tk::FormOf<frmKept>();
  kept.Show();
  tk::Unload(kept);
  tk::DoEvents();
  EXPECT_EQ(&tk::FormOf<frmKept>(), &kept);
  kept.Show();
  EXPECT_EQ(kept.openings, 2);

  // A kept window outlives a fresh owner: the owner's object going takes the ownership with it.
  frmAsk& owner = tk::FormOf<frmAsk>();
  owner.Show();
  kept.Show(tk::vbModeless, &owner);
  ASSERT_EQ(kept.Owner(), &owner);
  tk::Unload(owner);
  tk::DoEvents();  // the fresh owner's object goes
  EXPECT_EQ(kept.Owner(), nullptr);
}

TEST_F(FormsTest, QueryUnloadAndUnloadCanCancel) {
  struct Case {
    const char* name;
    int cancelInQuery;
    int cancelInUnload;
    bool unloads;
  };
  const Case cases[] = {{"none", 0, 0, true}, {"query", 1, 0, false}, {"unload", 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmAsk& dialog = tk::FormOf<frmAsk>();
    dialog.Show();
    dialog.QueryUnload = [&c](int& cancel, int mode) {
      EXPECT_EQ(mode, tk::vbFormControlMenu);
      cancel = c.cancelInQuery;
    };
    dialog.Unload = [&c](int& cancel) { cancel = c.cancelInUnload; };
    EXPECT_EQ(tk::Unload(dialog, tk::vbFormControlMenu), c.unloads);
    EXPECT_EQ(dialog.IsLoaded(), !c.unloads);
    dialog.QueryUnload = [](int&, int) {};
    dialog.Unload = [](int&) {};
    tk::Unload(dialog);
    tk::DoEvents();
  }
}

TEST_F(FormsTest, LoadedFormsAreListedInLoadingOrderAndReachedByName) {
  tk::Load(tk::FormOf<frmKept>());  // hidden forms count
  tk::FormOf<frmHost>().Show();
  tk::Load(tk::FormOf<frmAsk>());
  std::vector<std::string> names;
  for (tk::Form* form : tk::Forms()) names.push_back(form->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"frmKept", "frmHost", "frmAsk"}));

  Log().clear();
  int reached = 0;
  for (tk::Form* form : tk::Forms()) reached += tk::CallByName(*form, "UPLOADLANGUAGE") ? 1 : 0;
  EXPECT_EQ(reached, 1);  // the others have no such procedure, and that is no error
  EXPECT_EQ(Joined(), "Uploadlanguage");

  tk::Unload(tk::FormOf<frmKept>());
  EXPECT_EQ(tk::Forms().size(), 2u);
}

TEST_F(FormsTest, ControlsAreListedInCreationOrderWithTheirKind) {
  frmHost& main = tk::FormOf<frmHost>();
  std::vector<std::string> kinds;
  int withFont = 0;
  for (tk::Control* control : main.Controls()) {
    kinds.push_back(std::string(control->Kind()) + ":" + control->Name());
    withFont += control->HasFont() ? 1 : 0;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"Timer:tmrTick", "ListBox:lstItems", "PictureBox:pctView",
                                             "Menu:MenuArchivo", "Menu:menuAbrir", "Menu:menuSalir"}));
  EXPECT_EQ(withFont, 2);
}

TEST_F(FormsTest, ResizeIsRaisedWhenCodeChangesTheSize) {
  frmHost& main = tk::FormOf<frmHost>();
  main.Show();
  Log().clear();
  main.SetWidth(9000);
  main.SetWidth(9000);
  main.SetWindowState(tk::vbMaximized);
  EXPECT_EQ(Joined(), "frmHost.Resize frmHost.Resize");
  // The client area is the outer size without the frame (sizable: 4 px borders, 19 px caption).
  EXPECT_DOUBLE_EQ(main.ScaleWidth(), 9000 - 8 * 15);
  main.SetBorderStyle(tk::vbBSNone);
  EXPECT_DOUBLE_EQ(main.ScaleWidth(), 9000);
}

TEST_F(FormsTest, FullScreenTakesTheFrameAwayOverItsRectangleAndEndingItGivesTheFrameBackInPlace) {
  frmHost& main = tk::FormOf<frmHost>();
  main.Show();
  main.Move(1500, 1200, 9000, 6000);
  Log().clear();
  // The menu bar stays: only it lies between the outer rectangle and the client area.
  main.SetFullScreen(28800, 0, 28800, 18000);
  EXPECT_TRUE(main.FullScreen());
  EXPECT_EQ(Joined(), "frmHost.Resize");
  EXPECT_EQ((std::vector<double>{main.Left(), main.Top(), main.Width(), main.Height()}),
            (std::vector<double>{28800, 0, 28800, 18000}));
  EXPECT_DOUBLE_EQ(main.ScaleWidth(), 28800);
  EXPECT_DOUBLE_EQ(main.ScaleHeight(), 18000 - 19 * 15);
  EXPECT_EQ(main.BorderStyle(), tk::vbSizable);

  Log().clear();
  main.EndFullScreen();
  EXPECT_FALSE(main.FullScreen());
  EXPECT_EQ(Joined(), "frmHost.Resize");
  EXPECT_EQ((std::vector<double>{main.Left(), main.Top(), main.Width(), main.Height()}),
            (std::vector<double>{28800, 0, 28800, 18000}));
  EXPECT_DOUBLE_EQ(main.ScaleWidth(), 28800 - 8 * 15);
  EXPECT_DOUBLE_EQ(main.ScaleHeight(), 18000 - (8 + 19 + 19) * 15);
  main.EndFullScreen();
  EXPECT_EQ(Joined(), "frmHost.Resize");
}

TEST_F(FormsTest, PopupMenuRunsTheChosenItemsClickBeforeReturning) {
  frmHost& main = tk::FormOf<frmHost>();
  main.Show();
  host.OnPopup([&main](tk::Menu& menu) {
    EXPECT_EQ(&menu, &main.MenuArchivo);
    return &main.menuAbrir;
  });
  Log().clear();
  main.PopupMenu(main.MenuArchivo);
  EXPECT_EQ(Joined(), "menuAbrir_Click");
  EXPECT_EQ(main.MenuBar(), std::vector<tk::Menu*>{&main.MenuArchivo});
  main.OpenMenu(main.MenuArchivo);  // the access key's way in, as simulated keystrokes did
  EXPECT_EQ(host.Log().back(), "OpenMenu: MenuArchivo");
  EXPECT_EQ(main.MenuArchivo.Items(), (std::vector<tk::Menu*>{&main.menuAbrir, &main.menuSalir}));
}

// While the pop-up menu is open, a timer may unload the run-time item the user then picks.
TEST_F(FormsTest, APopupItemUnloadedWhileTheMenuIsOpenIsNotClicked) {
  frmHost& main = tk::FormOf<frmHost>();
  main.Show();
  tk::ControlArray<tk::Menu> mnuRecent{&main.MenuArchivo, "mnuRecent"};
  mnuRecent.Wire([](tk::Menu& item, int index) {
    item.Click = [index] { Log().push_back("mnuRecent_Click " + std::to_string(index)); };
  });
  ASSERT_TRUE(mnuRecent.Load(1));
  host.OnPopup([&mnuRecent](tk::Menu&) {
    tk::Menu* picked = &mnuRecent[1];
    EXPECT_TRUE(mnuRecent.Unload(1));
    return picked;
  });
  host.OnPopup([&mnuRecent](tk::Menu&) { return &mnuRecent[0]; });
  Log().clear();
  main.PopupMenu(main.MenuArchivo);
  EXPECT_EQ(Joined(), "");
  main.PopupMenu(main.MenuArchivo);
  EXPECT_EQ(Joined(), "mnuRecent_Click 0");
}

TEST(FormsWithoutScript, AnUnexpectedModalWindowFailsInsteadOfBlocking) {
  std::vector<std::string> failures;
  {
    tk::TestHost host([&failures](const std::string& message) { failures.push_back(message); });
    tk::FormOf<frmAsk>().Show(tk::vbModal);
    EXPECT_FALSE(tk::FormOf<frmAsk>().IsLoaded());
    tk::DestroyAllForms();
  }
  EXPECT_EQ(failures, std::vector<std::string>{"unexpected Modal: frmAsk"});
}

TEST(FormsWithoutScript, AScriptThatLeavesTheWindowOpenFails) {
  std::vector<std::string> failures;
  {
    tk::TestHost host([&failures](const std::string& message) { failures.push_back(message); });
    host.OnModal<frmAsk>([](frmAsk&) {});
    tk::FormOf<frmAsk>().Show(tk::vbModal);
    tk::DestroyAllForms();
  }
  EXPECT_EQ(failures, std::vector<std::string>{"modal window frmAsk still open after its script"});
}

}  // namespace
}  // namespace tktest

namespace tktest {
namespace {

TEST_F(FormsTest, HidingTheActiveWindowActivatesThePreviousOneAgain) {
  frmHost& main = tk::FormOf<frmHost>();
  frmAsk& tool = tk::FormOf<frmAsk>();
  main.Show();
  tool.Show();
  tool.Hide();
  main.SetFocus();  // already active: nothing more
  tool.Show();
  EXPECT_EQ(Joined(),
            "frmHost.Load frmHost.Resize frmHost.Activate frmAsk.Load frmHost.Deactivate frmAsk.Activate "
            "frmHost.Activate frmHost.Deactivate frmAsk.Activate");
  EXPECT_EQ(tool.activations, 2);
}

// The program's loop without a display, on the real clock.
TEST(MainLoop, EndsWhenTheLastFormUnloadsOrTheProgramEnds) {
  struct Case {
    const char* name;
    bool endProgram;
    int exitCode;
    bool endedBeforeTheLoop = false;
  };
  const Case cases[] = {{"last form unloads", false, 0},
                        {"program ends", true, 3},
                        {"program ended while starting, before the loop", false, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmHost& main = tk::FormOf<frmHost>();
    main.tmrTick.SetInterval(1);
    main.tmrTick.Timer = [&main, &c] { c.endProgram ? tk::EndProgram(c.exitCode) : (void)tk::Unload(main); };
    tk::Load(main);
    if (c.endedBeforeTheLoop) tk::EndProgram(c.exitCode);
    EXPECT_EQ(tk::RunMainLoop(), c.exitCode);
    EXPECT_TRUE(tk::Forms().empty());
  }
}

}  // namespace
}  // namespace tktest
