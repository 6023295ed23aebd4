// The wheel over the hidden main window, notch by notch, with its commands recorded in place of
// their own and its scroll bar's moves recorded: a page turn opens the next page at its top, or
// the previous one where SavedScrollPos asks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "platform/toolkit/Forms.h"
#include "viewer/modViewerState.h"

namespace {

using mainwindow::HandleMouseWheel;
using mainwindow::WheelEdgeNotches;

// One notch is 120 units; a positive turn is away from the user and moves up, back or zooms in.
constexpr int kUp = 120, kDown = -120;
// Bits of one mask, joined with | when several keys or buttons are held.
constexpr int kCtrl = 8, kShift = 4, kLeftButton = 1;

// A main window whose page, zoom and slideshow commands write to a log in place of doing their
// work. A turn also moves the scroll bar to where the new page would open, so that the notches
// after it start from a realistic position.
class RecordingMainWindow : public frmMain {
 public:
  void MenuSiguiente_Click() override { Turn("next", VScroll1.Min()); }
  void MenuAnterior_Click() override {
    // Reads the saved position at the moment of the call, so the wheel handler has to store 1.0
    // before it runs this command. Stored later, the previous page would open at its top.
    Turn("previous", viewer::SavedScrollPos[0] == 1.0 ? VScroll1.Max() : VScroll1.Min());
  }
  void MenuAumentar_Click() override { Command("zoom in"); }
  void MenuReducir_Click() override { Command("zoom out"); }
  void menuAutoShow_Click() override { Command("slideshow"); }

  // Each move of the bar, as the wheel sets it; the bar at `barAt` of 0..100 in steps of 5.
  void Arrange(int barAt) {
    VScroll1.SetMin(0);
    VScroll1.SetMax(100);
    VScroll1.SetSmallChange(5);
    VScroll1.SetValue(barAt);
    // Attached after the range and the start value are set, so preparing the bar leaves nothing in
    // the log.
    VScroll1.Change = [this] {
      if (!turning_) calls.push_back("bar " + std::to_string(VScroll1.Value()));
    };
    for (tk::Menu* item : {&MenuSiguiente, &MenuAnterior}) item->SetEnabled(turnEnabled);
    for (tk::Menu* item : {&MenuAumentar, &MenuReducir}) item->SetEnabled(zoomEnabled);
  }

  // Arrange copies the two enabled flags to the menu items, so they must be set before it is
  // called. clickFails is read at each command.
  bool turnEnabled = true, zoomEnabled = true, clickFails = false;
  std::vector<std::string> calls;

 private:
  void Command(const std::string& name) {
    // Thrown before the log entry, so a failed command leaves no trace, and in Turn the bar does
    // not move either.
    if (clickFails) throw std::runtime_error("failed");
    calls.push_back(name);
  }
  // The new page opens at the top or bottom of its bar, which is no move of the wheel's.
  void Turn(const std::string& name, int barAt) {
    Command(name);
    // Raised just around the assignment: SetValue runs Change, which would otherwise log the new
    // page's opening position as a scroll of the wheel.
    turning_ = true;
    VScroll1.SetValue(barAt);
    turning_ = false;
  }
  bool turning_ = false;
};

class MouseWheel : public MainWindowTest {
 protected:
  // A freshly loaded main window whose commands record, over fresh page state; any earlier window
  // is destroyed first.
  static RecordingMainWindow& LoadRecordingMain() {
    // The old window goes before the viewer state is reset, so it cannot act on the fresh state.
    DestroyWindows();
    viewer::ResetViewerState();
    return LoadMainAs<RecordingMainWindow>();
  }
};
using StopAutoShow = MouseWheel;

// Decides ScrollScale[0] in the loop below: 0 for a page that fits, 15 for a tall one.
enum class Page { Fits, Tall };
constexpr int kTop = 0, kMiddle = 50, kBottom = 100;

TEST_F(MouseWheel, ScrollsZoomsAndTurnsPagesNotchByNotch) {
  struct Case {
    const char* name;
    Page page;
    int barAt;
    const char* turnPages;  // slot 32
    const char* edgeCount;  // slot 244
    // The counter of notches made at an edge. With a count setting of 4, four notches raise it
    // from 0 to 4 and the fifth turns. A turn from a tall page leaves -1, so the next notch only
    // brings it back to 0 and is swallowed; a turn from a fitting page leaves 0.
    int16_t counterBefore;
    std::vector<int> notches;
    std::vector<std::string> calls;
    int16_t counterAfter;
    // Becomes 1.0 in the rows that turn back from the top of a tall page, which asks the previous
    // page to open at its bottom. Forward turns and turns from a fitting page leave it at 0.
    double savedVertical = 0;
    // Zooming needs exactly Ctrl. With Shift added the notch scrolls, and with the left button
    // added it counts toward a turn.
    int keys = 0;
    // The default step is 2 * 2 * 5 = 20, so 50 goes to 70, 90 and then 100, where the bar ends.
    // With "0.25" it is 2.5, which rounds to the even 2, giving 48 and 46.
    const char* jump = "2";  // slot 33: steps of 2 x 2 x SmallChange 5
  };
  // clang-format off
  const Case cases[] = {
      {"down the middle of a tall page: steps of 2 x k x SmallChange, stopping at the bottom",
       Page::Tall, kMiddle, "1", "4", 3, {kDown, kDown, kDown}, {"bar 70", "bar 90", "bar 100"}, 0},
      {"up from the middle, stopping at the top",
       Page::Tall, kMiddle, "1", "4", 0, {kUp, kUp, kUp}, {"bar 30", "bar 10", "bar 0"}, 0},
      {"at the bottom four notches count, the fifth turns forward, the next is swallowed, then it scrolls",
       Page::Tall, kBottom, "1", "4", 0, {kDown, kDown, kDown, kDown, kDown, kDown, kDown}, {"next", "bar 20"}, 0},
      {"at the top the fifth notch turns back to the previous page's bottom",
       Page::Tall, kTop, "1", "4", 0, {kUp, kUp, kUp, kUp, kUp}, {"previous"}, -1, 1.0},
      {"the swallowed notch comes back up from the previous page's bottom",
       Page::Tall, kTop, "1", "4", 0, {kUp, kUp, kUp, kUp, kUp, kUp, kUp}, {"previous", "bar 80"}, 0, 1.0},
      {"N = 1 at the bottom: the second notch turns",
       Page::Tall, kBottom, "1", "1", 0, {kDown, kDown}, {"next"}, -1},
      {"slot 32 \"0\": the bottom of a tall page stays and never turns",
       Page::Tall, kBottom, "0", "1", 0, {kDown, kDown, kDown}, {}, 0},
      {"slot 32 \"0\": up at the top of a tall page stays and never turns back",
       Page::Tall, kTop, "0", "4", 0, {kUp, kUp, kUp, kUp, kUp, kUp}, {}, 0},
      {"slot 32 \"0\": the middle of a tall page scrolls as with \"1\"",
       Page::Tall, kMiddle, "0", "1", 0, {kDown, kUp}, {"bar 70", "bar 50"}, 0},
      {"N = 1 at the top: the second notch turns back to the previous page's bottom",
       Page::Tall, kTop, "1", "1", 0, {kUp, kUp}, {"previous"}, -1, 1.0},
      {"a notch without direction on a tall page starts the count again",
       Page::Tall, kBottom, "1", "4", 3, {0}, {}, 0},
      {"a fitting page turns forward on the fifth notch",
       Page::Fits, kTop, "1", "4", 0, {kDown, kDown, kDown, kDown, kDown}, {"next"}, 0},
      {"both directions count together and the fifth one's decides",
       Page::Fits, kTop, "1", "4", 0, {kDown, kUp, kDown, kUp, kUp}, {"previous"}, 0},
      {"slot 244 \"1\": a fitting page turns on every second notch",
       Page::Fits, kTop, "1", "1", 0, {kDown, kDown, kDown, kDown}, {"next", "next"}, 0},
      {"after a turn from a scrolled page a fitting one needs one notch more",
       Page::Fits, kTop, "1", "1", -1, {kDown, kDown, kDown}, {"next"}, 0},
      {"slot 32 \"0\": a fitting page does nothing",
       Page::Fits, kTop, "0", "1", 3, {kDown, kDown, kDown}, {}, 0},
      {"Ctrl zooms one step a notch, in away from the user, out toward",
       Page::Tall, kMiddle, "1", "4", 3, {kUp, kDown}, {"zoom in", "zoom out"}, 0, 0, kCtrl},
      {"Ctrl+Shift scrolls instead of zooming",
       Page::Tall, kMiddle, "1", "4", 0, {kUp}, {"bar 30"}, 0, 0, kCtrl | kShift},
      {"Ctrl with a button held counts toward a turn instead",
       Page::Fits, kTop, "1", "4", 0, {kUp}, {}, 1, 0, kCtrl | kLeftButton},
      {"a fractional step is rounded half to even",
       Page::Tall, kMiddle, "1", "4", 0, {kUp, kUp}, {"bar 48", "bar 46"}, 0, 0, 0, "0.25"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMainWindow& main = LoadRecordingMain();
    main.Arrange(c.barAt);
    modMainStart::AppConfig.Slot(32) = c.turnPages;
    modMainStart::AppConfig.Slot(33) = c.jump;
    modMainStart::AppConfig.Slot(244) = c.edgeCount;
    viewer::ScrollScale[0] = c.page == Page::Tall ? 15 : 0;
    // The counter lives outside the window, so a fresh window does not bring a fresh count; each
    // case sets its own.
    WheelEdgeNotches = c.counterBefore;

    for (int notch : c.notches) HandleMouseWheel(c.keys, notch);
    EXPECT_EQ(main.calls, c.calls);
    EXPECT_EQ(WheelEdgeNotches, c.counterAfter);
    EXPECT_EQ(viewer::SavedScrollPos[0], c.savedVertical);
  }
}

TEST_F(MouseWheel, WhatStopsANotch) {
  struct Case {
    const char* name;
    int keys;
    bool showingPage, zoomBusy, zoomEnabled, turnEnabled, clickFails;
    const char* edgeCount;
    std::vector<std::string> calls;
    // With a limit of 1 and a count of 1, this notch would turn the page. A notch that is ignored
    // or ends in an error keeps the 1; one that is handled but finds its command unavailable
    // resets it to 0.
    int16_t counterAfter;
  };
  // Each case turns the wheel toward the user once on a fitting page with a count of 1 so far.
  const Case cases[] = {
      {"a page being shown: ignored, the count kept", 0, true, false, true, true, false, "1", {}, 1},
      {"a zoom being applied: no zoom, the count reset", kCtrl, false, true, true, true, false, "1", {}, 0},
      {"zoom out disabled: no zoom, the count reset", kCtrl, false, false, false, true, false, "1", {}, 0},
      {"next page disabled: no turn, the count reset", 0, false, false, true, false, false, "1", {}, 0},
      {"a turn that fails keeps the count", 0, false, false, true, true, true, "1", {}, 1},
      {"a count that is no number ends the handling", 0, false, false, true, true, false, "abc", {}, 1},
      {"the turn", 0, false, false, true, true, false, "1", {"next"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMainWindow& main = LoadRecordingMain();
    main.zoomEnabled = c.zoomEnabled;
    main.turnEnabled = c.turnEnabled;
    main.clickFails = c.clickFails;
    main.Arrange(kTop);
    modMainStart::AppConfig.Slot(32) = "1";
    modMainStart::AppConfig.Slot(244) = c.edgeCount;
    // Set after the window is loaded, because LoadRecordingMain resets the viewer state.
    viewer::ShowingPage = c.showingPage;
    viewer::ZoomBusy = c.zoomBusy;
    WheelEdgeNotches = 1;

    // Called without any catch, so the rows with the failing command and the count "abc" also
    // require that no exception leaves the handler.
    HandleMouseWheel(c.keys, kDown);
    EXPECT_EQ(main.calls, c.calls);
    EXPECT_EQ(WheelEdgeNotches, c.counterAfter);
  }
}

// Each command is carried out by its own item: its handler runs, and only that item disabled stops it.
TEST_F(MouseWheel, EachCommandGoesToItsOwnItem) {
  struct Case {
    const char* name;
    int keys, notch;
    // Pointers to members, because each pass creates a new window and the item has to be looked up
    // in that one.
    tk::Menu frmMain::*own;
    tk::Menu frmMain::*other;  // the item of the opposite command
    const char* call;
  };
  const Case cases[] = {
      {"zoom in", kCtrl, kUp, &frmMain::MenuAumentar, &frmMain::MenuReducir, "zoom in"},
      {"zoom out", kCtrl, kDown, &frmMain::MenuReducir, &frmMain::MenuAumentar, "zoom out"},
      {"next page", 0, kDown, &frmMain::MenuSiguiente, &frmMain::MenuAnterior, "next"},
      {"previous page", 0, kUp, &frmMain::MenuAnterior, &frmMain::MenuSiguiente, "previous"},
  };
  for (const Case& c : cases) {
    // The opposite item is always given the reverse state. A handler that asked the wrong item
    // would stay silent in the first pass and run in the second.
    for (const bool ownEnabled : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ownEnabled ? "" : ", its item disabled"));
      RecordingMainWindow& main = LoadRecordingMain();
      // Arrange enables all four items, so the two lines after it must follow it to take effect.
      main.Arrange(kTop);
      (main.*c.own).SetEnabled(ownEnabled);
      (main.*c.other).SetEnabled(!ownEnabled);
      modMainStart::AppConfig.Slot(32) = "1";
      modMainStart::AppConfig.Slot(244) = "1";
      WheelEdgeNotches = 1;  // a fitting page: this notch turns

      HandleMouseWheel(c.keys, c.notch);
      EXPECT_EQ(main.calls, ownEnabled ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
  }
}

// The fixture's second name gives this test a suite of its own. It also hides the function of the
// same name, which is why the call below spells out its namespace.
TEST_F(StopAutoShow, SwitchesOnlyARunningSlideshowOffAndNeverInAWorker) {
  struct Case {
    const char* name;
    bool worker, checked;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a running slideshow", false, true, {"slideshow"}},
      {"no slideshow", false, false, {}},
      {"in a worker", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMainWindow& main = LoadRecordingMain();
    main.menuAutoShow.SetChecked(c.checked);
    modMainStart::WorkerMode = c.worker;
    mainwindow::StopAutoShow();
    // Put back before the check and the next case, as the flag is global and would make the next
    // window behave as a worker's.
    modMainStart::WorkerMode = false;
    EXPECT_EQ(main.calls, c.calls);
  }
}

}  // namespace
