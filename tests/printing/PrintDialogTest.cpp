// The print dialog's options through the test host: what the first opening and a reopening show,
// the range options, the boxes' keys and checks, the steppers, OK's job per range option, the
// typed list that holds no page, slot 319 on every closing, and the printer's settings.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "PrintDialogFixture.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "printing/modPrint.h"
#include "ui/frmResources.h"

namespace {

using printtest::PrintDialogTest;

using tk::vk::kEscape, tk::vk::kEnter;

bool Ticked(const tk::CheckBox& box) {
  return box.Value() == tk::vbChecked;
}

// Of the three texts only "1" picks all pages; "0" and an empty slot both give the page on screen,
// Option1. The filter box follows that pick, so chkSoloImpares is enabled in the first case alone.
TEST_F(PrintDialogTest, TheFirstOpeningTakesTheDefaultsAndSlot319PicksAllPages) {
  struct Case {
    const char* slot319;
    bool allPages;
  } cases[] = {{"1", true}, {"0", false}, {"", false}};
  // The second entry of the list is made current, so the name shown must come from the printer and
  // not from the list's first entry.
  printer.current = "Hall inkjet";
  view.on = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("slot 319 \"") + c.slot319 + "\"");
    // A closing leaves its choices to the next opening, so they are dropped here to make each case
    // a first opening.
    modPrint::ClearPrintSettings();
    modMainStart::AppConfig.Slot(319) = c.slot319;
    Open([&c](frmPrint& dialog) {
      EXPECT_EQ(dialog.Caption(), "Print");
      EXPECT_EQ(dialog.Option2.Value(), c.allPages);
      EXPECT_EQ(dialog.Option1.Value(), !c.allPages);
      EXPECT_EQ(dialog.cmbImpresoras.ListCount(), 2);
      EXPECT_EQ(dialog.cmbImpresoras.Text(), "Hall inkjet");  // the current printer
      EXPECT_TRUE(Ticked(dialog.chkUseDouble));
      EXPECT_TRUE(dialog.chkUseDouble.Enabled());
      EXPECT_TRUE(dialog.OptionVertical.Value());
      EXPECT_TRUE(Ticked(dialog.chkCentrar));
      EXPECT_EQ(dialog.txtZoom.Text(), "100");
      EXPECT_EQ(dialog.txtDesde.Text(), "1");
      EXPECT_EQ(dialog.txtHasta.Text(), "40");
      EXPECT_EQ(dialog.txtNumeroCopias.Text(), "1");
      EXPECT_EQ(dialog.txtInputPages.Text(), "1,3");
      EXPECT_EQ(dialog.chkSoloImpares.Enabled(), c.allPages);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// The first dialog ends in Cancel, not OK, and its choices are kept all the same, the printer
// picked in the list included. Nothing clears the settings between the two openings, which is what
// makes the second a reopening.
TEST_F(PrintDialogTest, AReopeningShowsTheChoicesOfTheLastClosing) {
  view.on = true;
  Open([](frmPrint& dialog) {
    dialog.cmbImpresoras.SetListIndex(1);
    // The from-to option comes first: it enables the two page boxes that Leave then gives the
    // focus to.
    dialog.Option3.SetValue(true);
    Leave(dialog, dialog.txtHasta, "12");
    Leave(dialog, dialog.txtDesde, "4");
    dialog.chkSoloPares.SetValue(tk::vbChecked);
    dialog.OptionHorizontal.SetValue(true);
    dialog.chkCentrar.SetValue(tk::vbUnchecked);
    dialog.chkUseDouble.SetValue(tk::vbUnchecked);
    Leave(dialog, dialog.txtZoom, "150");
    Leave(dialog, dialog.txtNumeroCopias, "3");
    // The typed list is disabled under the from-to option, so its text is put in without the
    // focus; it must be kept even though this option does not use it.
    dialog.txtInputPages.SetText("2-5");
    dialog.cmdCancelar.SetValue(true);
  });
  Open([](frmPrint& dialog) {
    EXPECT_EQ(dialog.cmbImpresoras.Text(), "Hall inkjet");
    EXPECT_TRUE(dialog.Option3.Value());
    EXPECT_TRUE(dialog.txtDesde.Enabled());
    EXPECT_EQ(dialog.txtDesde.Text(), "4");
    EXPECT_EQ(dialog.txtHasta.Text(), "12");
    EXPECT_TRUE(Ticked(dialog.chkSoloPares));
    EXPECT_FALSE(Ticked(dialog.chkSoloImpares));
    EXPECT_TRUE(dialog.OptionHorizontal.Value());
    EXPECT_FALSE(Ticked(dialog.chkCentrar));
    EXPECT_FALSE(Ticked(dialog.chkUseDouble));
    EXPECT_EQ(dialog.txtZoom.Text(), "150");
    EXPECT_EQ(dialog.txtNumeroCopias.Text(), "3");
    EXPECT_EQ(dialog.txtInputPages.Text(), "2-5");
    dialog.cmdCancelar.SetValue(true);
  });
}

// The box follows the view: off, it cannot be ticked, and the choice made while the view was on
// comes back with it.
TEST_F(PrintDialogTest, WithTheDoubleViewOffUseDoubleIsDisabledAndClear) {
  view.on = false;
  Open([](frmPrint& dialog) {
    EXPECT_FALSE(dialog.chkUseDouble.Enabled());
    EXPECT_FALSE(Ticked(dialog.chkUseDouble));
    dialog.cmdCancelar.SetValue(true);
  });
  view.on = true;
  // The first dialog closed with the box clear, yet it is ticked here: the clear state forced by
  // the view is not remembered as a choice.
  Open([](frmPrint& dialog) {
    EXPECT_TRUE(dialog.chkUseDouble.Enabled());
    EXPECT_TRUE(Ticked(dialog.chkUseDouble));
    dialog.cmdCancelar.SetValue(true);
  });
}

// Three things hang on the range option: the odd and even filters count for all pages and from-to,
// the page boxes for from-to alone, the list box for the typed list alone. The pairing column
// shows the fourth: with slot 81 at "1" the typed list still sets PrintPairingMode to "0", while
// the others give "1".
TEST_F(PrintDialogTest, EachRangeOptionSetsTheBoxesItUses) {
  struct Case {
    const char* name;
    std::function<tk::OptionButton&(frmPrint&)> option;
    bool filters, fromTo, list;
    const char* pairing;
  } cases[] = {
      {"page on screen", [](frmPrint& d) -> tk::OptionButton& { return d.Option1; }, false, false, false, "1"},
      {"all pages", [](frmPrint& d) -> tk::OptionButton& { return d.Option2; }, true, false, false, "1"},
      {"from-to", [](frmPrint& d) -> tk::OptionButton& { return d.Option3; }, true, true, false, "1"},
      {"typed list", [](frmPrint& d) -> tk::OptionButton& { return d.Option4; }, false, false, true, "0"},
  };
  modMainStart::AppConfig.Slot(81) = "1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "0" opens on the page on screen with the filters disabled, "1" on all pages with them
    // enabled, so the option under test has to change their state.
    modMainStart::AppConfig.Slot(319) = c.filters ? "0" : "1";  // start from the other kind
    modPrint::ClearPrintSettings();
    Open([&c](frmPrint& dialog) {
      // The filter must be enabled when it is ticked. Cases without filters open on all pages,
      // where it already is; the others open on the page on screen and need the from-to option
      // first. Choosing the tested option then either keeps the tick or clears it.
      if (c.filters) dialog.Option3.SetValue(true);
      dialog.chkSoloPares.SetValue(tk::vbChecked);
      c.option(dialog).SetValue(true);
      EXPECT_EQ(dialog.chkSoloPares.Enabled(), c.filters);
      EXPECT_EQ(dialog.chkSoloImpares.Enabled(), c.filters);
      EXPECT_EQ(Ticked(dialog.chkSoloPares), c.filters);  // kept where they count
      EXPECT_EQ(dialog.txtDesde.Enabled(), c.fromTo);
      EXPECT_EQ(dialog.txtHasta.Enabled(), c.fromTo);
      EXPECT_EQ(dialog.txtInputPages.Enabled(), c.list);
      EXPECT_EQ(modPrint::PrintPairingMode, c.pairing);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(PrintDialogTest, TickingOddOrEvenClearsTheOther) {
  // All pages is chosen on opening, so both filter boxes are enabled.
  modMainStart::AppConfig.Slot(319) = "1";
  Open([](frmPrint& dialog) {
    dialog.chkSoloImpares.SetValue(tk::vbChecked);
    dialog.chkSoloPares.SetValue(tk::vbChecked);
    EXPECT_FALSE(Ticked(dialog.chkSoloImpares));
    dialog.chkSoloImpares.SetValue(tk::vbChecked);
    EXPECT_FALSE(Ticked(dialog.chkSoloPares));
    // Unticking one does not tick the other: both may be clear, which prints odd and even pages
    // alike.
    dialog.chkSoloImpares.SetValue(tk::vbUnchecked);
    EXPECT_FALSE(Ticked(dialog.chkSoloPares));
    dialog.cmdCancelar.SetValue(true);
  });
}

// An empty box goes back to its widest value, 1 for the first page and 40 for the last. A number
// out of order is pulled to the other box: first 8 with last 5 becomes 5, last 2 with first 4
// becomes 4. Last page 0 therefore gives the first page, 1, and not 40. Copies and zoom are judged
// by value, so "00" and "000" count as zero and give 1 and 100.
TEST_F(PrintDialogTest, LeavingABoxPutsItsTextRight) {
  struct Case {
    const char* name;
    tk::TextBox frmPrint::*box;
    const char* text;
    tk::TextBox frmPrint::*other;
    const char* otherText;
    const char* after;
  } cases[] = {
      {"first page empty", &frmPrint::txtDesde, "", &frmPrint::txtHasta, "40", "1"},
      {"first page 0", &frmPrint::txtDesde, "0", &frmPrint::txtHasta, "40", "1"},
      {"first page after the last", &frmPrint::txtDesde, "8", &frmPrint::txtHasta, "5", "5"},
      {"first page in the range", &frmPrint::txtDesde, "3", &frmPrint::txtHasta, "5", "3"},
      {"last page past the end", &frmPrint::txtHasta, "900", &frmPrint::txtDesde, "1", "40"},
      {"last page empty", &frmPrint::txtHasta, "", &frmPrint::txtDesde, "1", "40"},
      {"last page before the first", &frmPrint::txtHasta, "2", &frmPrint::txtDesde, "4", "4"},
      {"last page 0", &frmPrint::txtHasta, "0", &frmPrint::txtDesde, "1", "1"},
      {"copies empty", &frmPrint::txtNumeroCopias, "", nullptr, "", "1"},
      {"copies 0", &frmPrint::txtNumeroCopias, "0", nullptr, "", "1"},
      {"copies 00", &frmPrint::txtNumeroCopias, "00", nullptr, "", "1"},
      {"copies 7", &frmPrint::txtNumeroCopias, "7", nullptr, "", "7"},
      {"zoom empty", &frmPrint::txtZoom, "", nullptr, "", "100"},
      {"zoom 0", &frmPrint::txtZoom, "0", nullptr, "", "100"},
      {"zoom 000", &frmPrint::txtZoom, "000", nullptr, "", "100"},
      {"zoom 50", &frmPrint::txtZoom, "50", nullptr, "", "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmPrint& dialog) {
      dialog.Option3.SetValue(true);
      // A reopened dialog shows what the case before left, so the box compared against is set each
      // time. It is set without the focus and is not checked itself; only the box that Leave goes
      // through is.
      if (c.other != nullptr) (dialog.*c.other).SetText(c.otherText);
      Leave(dialog, dialog.*c.box, c.text);
      EXPECT_EQ((dialog.*c.box).Text(), c.after);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// Keys are filtered one by one and the rest of the text closes up: "1e2" becomes "12", and "1-3,
// 5;x7" loses the space, the semicolon and the x to give "1-3,57". The page range plays no part
// while typing, so "1234" stands in a document of 40 pages; that check waits until the box is
// left.
TEST_F(PrintDialogTest, TheBoxesTakeDigitsOnlyAndTheListCommasAndDashes) {
  struct Case {
    tk::TextBox frmPrint::*box;
    const char* typed;
    const char* shown;
  } cases[] = {
      {&frmPrint::txtDesde, "1a,2-3 4", "1234"},         {&frmPrint::txtHasta, "x9.9", "99"},
      {&frmPrint::txtNumeroCopias, "-5+", "5"},          {&frmPrint::txtZoom, "1e2", "12"},
      {&frmPrint::txtInputPages, "1-3, 5;x7", "1-3,57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open([&c](frmPrint& dialog) {
      dialog.Option3.SetValue(true);
      tk::TextBox& box = dialog.*c.box;
      // Type adds to the text already in the box, so the default has to go first.
      box.SetText("");
      Type(box, c.typed);
      EXPECT_EQ(box.Text(), c.shown);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// A step that would pass the end is not taken at all, rather than cut to the end. Zoom moves by 5:
// 990 goes to 995 and stays, since 1000 is too much, while 994 reaches 999. Downwards 10 stops at
// 5 and 7 at 2. Copies move by 1 between 1 and 99, and an empty copies box stays empty.
TEST_F(PrintDialogTest, TheSteppersStopAtTheirEnds) {
  struct Case {
    const char* name;
    tk::CommandButton frmPrint::*button;
    tk::TextBox frmPrint::*box;
    const char* start;
    std::vector<std::string> after;  // after each click
  } cases[] = {
      {"copies up", &frmPrint::cmdMas, &frmPrint::txtNumeroCopias, "98", {"99", "99"}},
      {"copies down", &frmPrint::cmdMenos, &frmPrint::txtNumeroCopias, "2", {"1", "1"}},
      {"copies down from none", &frmPrint::cmdMenos, &frmPrint::txtNumeroCopias, "", {""}},
      {"zoom up from 990", &frmPrint::cmdZoomMas, &frmPrint::txtZoom, "990", {"995", "995"}},
      {"zoom up from 994", &frmPrint::cmdZoomMas, &frmPrint::txtZoom, "994", {"999", "999"}},
      {"zoom down from 10", &frmPrint::cmdZoomMenos, &frmPrint::txtZoom, "10", {"5", "5"}},
      {"zoom down from 7", &frmPrint::cmdZoomMenos, &frmPrint::txtZoom, "7", {"2", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmPrint& dialog) {
      (dialog.*c.box).SetText(c.start);
      // The clicks follow one another in the same dialog, so the second value starts from the
      // first; a repeated value shows the button standing still.
      for (const std::string& expected : c.after) {
        (dialog.*c.button).SetValue(true);
        EXPECT_EQ((dialog.*c.box).Text(), expected);
      }
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// The job strings read as StoredJob writes them. Copies 2, portrait 0, centred 0 and zoom 80 come
// from the settings common to all cases; the list, the range and the two filters come from the
// option chosen.
TEST_F(PrintDialogTest, OkStoresTheJobOfTheRangeOption) {
  struct Case {
    const char* name;
    // The second number is -1 when one page is on screen alone. {3, 4} gives the range 3 to 4, {5,
    // -1} gives 5 to 5.
    std::array<int16_t, 2> onScreen;
    std::function<void(frmPrint&)> choose;
    const char* job;
  } cases[] = {
      {"the pair on screen", {3, 4}, [](frmPrint& d) { d.Option1.SetValue(true); }, "pages 3 4 2 0 0 80 0 0 1"},
      {"a page alone on screen", {5, -1}, [](frmPrint& d) { d.Option1.SetValue(true); }, "pages 5 5 2 0 0 80 0 0 1"},
      {"all pages, odd only",
       {5, -1},
       [](frmPrint& d) {
         // The option goes before the tick, because the filters are disabled under the page on
         // screen and the typed list.
         d.Option2.SetValue(true);
         d.chkSoloImpares.SetValue(tk::vbChecked);
       },
       "pages 1 40 2 0 0 80 0 1 1"},
      {"from-to, even only",
       {5, -1},
       [](frmPrint& d) {
         d.Option3.SetValue(true);
         Leave(d, d.txtDesde, "4");
         Leave(d, d.txtHasta, "12");
         d.chkSoloPares.SetValue(tk::vbChecked);
       },
       "pages 4 12 2 0 0 80 1 0 1"},
      {"a typed list",
       {5, -1},
       [](frmPrint& d) {
         d.Option4.SetValue(true);
         // The four pages 5, 1, 2 and 3 go into a list of their own, so the job runs from 1 to 4:
         // places in that list, not page numbers of the document.
         d.txtInputPages.SetText("5,1-3");
       },
       "typed 1 4 2 0 0 80 0 0 1"},
  };
  // With the view on, the double box is enabled and ticked, hence the 1 that ends each job.
  view.on = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::CurrentPage = c.onScreen;
    Open([&c](frmPrint& dialog) {
      dialog.txtNumeroCopias.SetText("2");
      dialog.OptionHorizontal.SetValue(true);
      dialog.chkCentrar.SetValue(tk::vbUnchecked);
      dialog.txtZoom.SetText("80");
      c.choose(dialog);
      dialog.cmdAceptar.SetValue(true);
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_EQ(StoredJob(), c.job);
  }
  EXPECT_EQ(modPrint::PrintPairingMode, "0");
  // Page 5 is still first: the typed order is kept, not sorted.
  EXPECT_EQ(tk::FormOf<frmResources>().CustomFileSource.List(0), "Scans/p5.jpg");
}

// Ctrl+Enter leaves the focus in its box: the box is checked before the job takes its number.
TEST_F(PrintDialogTest, CtrlEnterChecksTheFocusedBoxFirst) {
  struct Case {
    const char* name;
    tk::TextBox frmPrint::*box;
    const char* text;
    const char* job;
  } cases[] = {
      {"copies empty", &frmPrint::txtNumeroCopias, "", "pages 2 30 1 1 1 100 0 0 0"},
      {"copies 00", &frmPrint::txtNumeroCopias, "00", "pages 2 30 1 1 1 100 0 0 0"},
      {"zoom empty", &frmPrint::txtZoom, "", "pages 2 30 1 1 1 100 0 0 0"},
      {"zoom 000", &frmPrint::txtZoom, "000", "pages 2 30 1 1 1 100 0 0 0"},
      {"last page empty", &frmPrint::txtHasta, "", "pages 2 40 1 1 1 100 0 0 0"},
      {"first page after the last", &frmPrint::txtDesde, "35", "pages 30 30 1 1 1 100 0 0 0"},
      {"first page empty", &frmPrint::txtDesde, "", "pages 1 30 1 1 1 100 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmPrint& dialog) {
      dialog.Option3.SetValue(true);
      // Both ends of the range are set anew in each case, since a reopened dialog would show those
      // of the case before.
      dialog.txtDesde.SetText("2");
      dialog.txtHasta.SetText("30");
      tk::TextBox& box = dialog.*c.box;
      ASSERT_TRUE(box.SetFocus());
      box.SetText(c.text);
      // No Cancel follows: Ctrl+Enter acts as OK, and an accepted job closes the dialog.
      PressCtrlEnter(box);
    });
    EXPECT_EQ(StoredJob(), c.job);
  }
}

// Each part of the text fails in its own way: 0 lies before the first page, 50-60 past the last
// page, 40, and 3-1 runs backwards.
TEST_F(PrintDialogTest, ATypedListWithoutAValidPageKeepsTheDialogOpen) {
  // The answer is given beforehand because the message box comes up inside the script, while the
  // dialog is still open.
  host.AnswerMsgBox(tk::vbOK);
  Open([this](frmPrint& dialog) {
    dialog.Option4.SetValue(true);
    dialog.txtInputPages.SetText("0,50-60,3-1");
    PressCtrlEnter(dialog.txtInputPages);
    EXPECT_TRUE(dialog.IsLoaded());
    // The refused OK has already written slot 319. Its text was "0" before as well, so the mark is
    // set even when the text does not change.
    EXPECT_EQ(AllPagesSlot(), "0 flagged");
    dialog.cmdCancelar.SetValue(true);
  });
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Input image number is not valid");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbInformation);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  // Neither the refused OK nor the Cancel after it stores a job.
  EXPECT_EQ(StoredJob(), "none");
}

TEST_F(PrintDialogTest, Slot319SaysWhetherAllPagesWasChosenOnEveryClosing) {
  struct Case {
    const char* name;
    bool allPages;
    std::function<void(frmPrint&)> close;
    const char* slot;
  } cases[] = {
      {"OK with all pages", true, [](frmPrint& d) { d.cmdAceptar.SetValue(true); }, "1 flagged"},
      {"OK with a range", false, [](frmPrint& d) { d.cmdAceptar.SetValue(true); }, "0 flagged"},
      {"Cancel with all pages", true, [](frmPrint& d) { d.cmdCancelar.SetValue(true); }, "1 flagged"},
      {"Esc with all pages", true, [](frmPrint& d) { tk::input::KeyPress(d.txtZoom, kEscape); }, "1 flagged"},
      {"Esc with a range", false, [](frmPrint& d) { tk::input::KeyPress(d.txtZoom, kEscape); }, "0 flagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot starts at the opposite of what is expected, so a closing that did not write it
    // would fail the case.
    modMainStart::AppConfig.Slot(319) = c.allPages ? "0" : "1";
    modMainStart::AppConfig.ConfigDirty[319] = false;
    Open([&c](frmPrint& dialog) {
      (c.allPages ? dialog.Option2 : dialog.Option3).SetValue(true);
      c.close(dialog);
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_EQ(AllPagesSlot(), c.slot);
  }
}

TEST_F(PrintDialogTest, EnterAloneDoesNothing) {
  Open([this](frmPrint& dialog) {
    ASSERT_TRUE(dialog.txtZoom.SetFocus());
    // Enter reaches the box as a key down and then a key press. Both are sent, without Ctrl, and
    // neither may close the dialog or store a job.
    tk::input::KeyDown(dialog.txtZoom, kEnter, 0);
    tk::input::KeyPress(dialog.txtZoom, kEnter);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(StoredJob(), "none");
    dialog.cmdCancelar.SetValue(true);
  });
}

// The print service has no driver dialog: the printer's own settings stand in, for the printer
// chosen in the list, and the preview is drawn again after them.
TEST_F(PrintDialogTest, TheSettingsButtonShowsThePrintersSettingsAndDrawsThePreviewAgain) {
  Open([this](frmPrint& dialog) {
    dialog.cmbImpresoras.SetListIndex(1);
    // Earlier calls are dropped, so the two entries below are those made by the settings button.
    printer.calls.clear();
    dialog.cmdConfigurar.SetValue(true);
    // The printer picked in the list becomes the current one as soon as its settings are asked
    // for, before OK.
    EXPECT_EQ(printer.current, "Hall inkjet");
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0], "settings dialog");
    EXPECT_EQ(printer.calls[1], "orientation 1");
    // Going back to the first entry after the settings shows that OK takes the printer in the list
    // at that moment, not the one whose settings were shown.
    dialog.cmbImpresoras.SetListIndex(0);
    dialog.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(printer.current, "Office laser");
}

}  // namespace
