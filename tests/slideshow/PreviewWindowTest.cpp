// The thumbnails window over the main window through the test host, its pages from a fake loader:
// its size and places, the screens and their loads, selection by keys and mouse, the enlarged
// view, and closing.
#include "slideshow/PreviewWindowFixture.h"

namespace {

using namespace preview_test;

// Each row opens the window anew and checks the designed places plus the growth that the layout
// arithmetic gives for that main window. Whole multiples of dw and dh belong to the cells, halves
// to what is centred on a column or row.
TEST_F(PreviewWindowTest, ItGrowsWithTheMainWindowAndPlacesItsControls) {
  struct AlwaysOnTop : core::CoreHooks {
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  core::ScopedCoreHooks onTopInstalled(onTop);
  struct Case {
    const char* name;
    double mainWidth, mainHeight, dw, dh;
  } cases[] = {
      {"a low main window: the designed size", 15000, 9000, 0, 0},
      {"tall and narrow: the width decides", 15000, 16200, 176, 219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pages that are not found leave every cell hidden at its sized place.
    for (int page = 1; page <= 20; ++page) loader.missing.insert(page);
    mainSize = {c.mainWidth, c.mainHeight};
    Open(20, 1, [&](frmPreview& dialog) {
      EXPECT_EQ(dialog.Caption(), "Show thumbnails");
      EXPECT_TRUE(dialog.Topmost());
      EXPECT_EQ(dialog.BorderStyle(), tk::vbFixedSingle);
      EXPECT_FALSE(dialog.ControlBox());
      EXPECT_TRUE(dialog.KeyPreview());
      EXPECT_EQ(dialog.StartUpPosition(), tk::vbStartUpOwner);
      // The client area is the outer 12270 x 8115 less 90 and 420 twips, and it grows by seven
      // columns and three rows.
      EXPECT_EQ(dialog.ScaleWidth(), 12180 + 7 * c.dw);
      EXPECT_EQ(dialog.ScaleHeight(), 7695 + 3 * c.dh);
      const std::pair<int, std::pair<double, double>> cells[] = {
          {0, {160, 60}}, {6, {10340 + 6 * c.dw, 60}}, {19, {8640 + 5 * c.dw, 4780 + 2 * c.dh}}};
      for (const auto& [k, place] : cells) {
        SCOPED_TRACE(k);
        const tk::PictureBox& cell = dialog.Picture1[k];
        EXPECT_EQ(cell.Left(), place.first);
        EXPECT_EQ(cell.Top(), place.second);
        EXPECT_EQ(cell.Width(), 1680 + c.dw);
        EXPECT_EQ(cell.Height(), 2095 + c.dh);
        // Centred under its cell, 1215 x 260, its top 20 above the cell's bottom.
        const tk::Label& label = dialog.Label1[k];
        // Centres are compared because the label keeps its width of 1215 while the cell grows, so
        // their left edges do not move alike.
        EXPECT_EQ(label.Left() + label.Width() / 2, cell.Left() + cell.Width() / 2);
        EXPECT_EQ(label.Top(), cell.Top() + cell.Height() - 20);
        EXPECT_EQ(label.Width(), 1215);
        EXPECT_EQ(label.Height(), 260);
      }
      EXPECT_EQ(dialog.cmdAceptar.Left(), 4740 + 3.5 * c.dw);
      EXPECT_EQ(dialog.cmdCancelar.Left(), 6300 + 3.5 * c.dw);
      EXPECT_EQ(dialog.cmdPreview.Left(), 10560 + 6.5 * c.dw);
      EXPECT_EQ(dialog.cmdPreview.Top(), 6240 + 2.5 * c.dh);
      EXPECT_EQ(dialog.txtTime[0].Left(), 11690 + 6.5 * c.dw);
      EXPECT_FALSE(dialog.cmdPreview.Visible());
      // The range under the last column, the screen buttons below it, OK and Cancel level with them.
      const tk::PictureBox& thirteen = dialog.Picture1[13];
      // Cell 13 gives the right edge, as the third row ends one column earlier with cell 19. Cell
      // 19 gives the top: its bottom is at 4780 + 2095 = 6875 in the designed size.
      EXPECT_EQ(dialog.txtPagina.Left() + dialog.txtPagina.Width(), thirteen.Left() + thirteen.Width());
      EXPECT_EQ(dialog.txtPagina.Top(), dialog.Picture1[19].Top() + dialog.Picture1[19].Height());
      EXPECT_EQ(dialog.cmdAnt.Left(), dialog.txtPagina.Left());
      EXPECT_EQ(dialog.cmdSig.Left() + dialog.cmdSig.Width(), dialog.txtPagina.Left() + dialog.txtPagina.Width());
      EXPECT_EQ(dialog.cmdAnt.Top(), dialog.txtPagina.Top() + 1.05 * 280);
      EXPECT_EQ(dialog.cmdAnt.Width(), dialog.cmdSig.Width());
      EXPECT_GT(dialog.cmdSig.Width(), 0);
      // OK is 340 high and the screen buttons may differ, so level means equal centres here, not
      // equal tops.
      EXPECT_EQ(dialog.cmdAceptar.Top() + 340 / 2.0, dialog.cmdSig.Top() + dialog.cmdSig.Height() / 2);
      EXPECT_FALSE(modMainStart::PresentationAccepted);  // until OK
      Press(dialog, kEscape);
    });
    EXPECT_FALSE(tk::FormOf<frmPreview>().IsLoaded());
  }
}

// Page p opens screen (p - 1) / 20 with cell (p - 1) % 20 selected: page 27 gives screen 1 and
// cell 6, while page 40 still belongs to screen 1 as its cell 19.
TEST_F(PreviewWindowTest, ItOpensOnTheScreenOfTheCurrentPageWithThatPageSelected) {
  struct Case {
    const char* name;
    int pages;
    int16_t current;
    const char* range;
    int cells, selected;
    bool previous, next;
  } cases[] = {
      {"45 pages, screen 0", 45, 3, "01 - 20", 20, 2, false, true},
      {"45 pages, screen 1", 45, 27, "21 - 40", 20, 6, true, true},
      {"45 pages, the last screen", 45, 45, "41 - 45", 5, 4, true, false},
      {"40 pages, the last screen", 40, 40, "21 - 40", 20, 19, true, false},
      {"150 pages", 150, 1, "001 - 020", 20, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.pages, c.current, [&](frmPreview& dialog) {
      EXPECT_EQ(dialog.txtPagina.Caption(), c.range);
      EXPECT_EQ(VisibleCells(dialog), c.cells);
      EXPECT_EQ(dialog.cmdAnt.Enabled(), c.previous);
      EXPECT_EQ(dialog.cmdSig.Enabled(), c.next);
      EXPECT_EQ(MarkedLabel(dialog), c.selected);
      EXPECT_EQ(dialog.ActiveControl(), &dialog.Picture1[c.selected]);
      // The selected cell alone is a tab stop, so Tab enters the cells at the selection and leaves
      // them in one step.
      for (int k = 0; k < slideshow::kPreviewCells; ++k) EXPECT_EQ(dialog.Picture1[k].TabStop(), k == c.selected) << k;
      // stoi reads leading zeros as decimal and stops at the first character that is no digit, so
      // "001 - 020" gives 1.
      const int first = std::stoi(c.range);
      EXPECT_EQ(dialog.Label1[c.cells - 1].Caption(), std::to_string(first + c.cells - 1));
      // On a short screen the labels past the last page must be hidden along with their cells.
      EXPECT_FALSE(dialog.Label1[19].Visible() && c.cells < 20);
      Press(dialog, kEscape);
    });
  }
}

// Each row: the keys pressed from the opening page, the screen then shown, the label marked and
// what OK does afterwards.
TEST_F(PreviewWindowTest, ArrowsAndScreenKeysMoveTheSelection) {
  // An empty ok means the selection is still the page that the main window shows, for which OK
  // makes no jump. Pages count from 1 and cells from 0, so current 14 starts at cell 13.
  struct Case {
    const char* name;
    int pages;
    int16_t current;
    std::vector<int> keys;
    const char* range;
    int marked;
    const char* ok;
  } cases[] = {
      {"Down from cell 13: the next screen's first cell",
       45,
       14,
       {kDown},
       "21 - 40",
       0,
       "ShowPage 21 focus transition"},
      {"Up from cell 6: the previous screen's last cell", 45, 27, {kUp}, "01 - 20", 19, "ShowPage 20 focus transition"},
      {"Up from cell 3", 45, 24, {kUp}, "01 - 20", 17, "ShowPage 18 focus transition"},
      {"Down from cell 15 to a short screen", 30, 16, {kDown}, "21 - 30", 1, "ShowPage 22 focus transition"},
      {"Left on the first screen's first cell: nothing", 45, 1, {kLeft}, "01 - 20", 0, ""},
      {"Right on page 45 stays on page 45", 45, 45, {kRight}, "41 - 45", 4, ""},
      {"Right on the last cell without a next screen", 40, 40, {kRight}, "21 - 40", 19, ""},
      {"Page Up on the first screen: nothing", 45, 2, {kPageUp}, "01 - 20", 1, ""},
      // The selection stays behind on its own screen; arrows start from its position there.
      {"Page Down leaves the selection behind",
       45,
       5,
       {kLeft, kPageDown},
       "21 - 40",
       -1,
       "ShowPage 4 focus transition"},
      {"an arrow after Page Down", 45, 5, {kLeft, kPageDown, kRight}, "21 - 40", 4, "ShowPage 25 focus transition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.pages, c.current, [&](frmPreview& dialog) {
      // In the last two rows Left goes from page 5 to page 4, cell 3. Page Down changes the screen
      // but not the selection, so no label is marked (-1) and OK still goes to page 4. A Right
      // after it counts from cell 3 and selects cell 4 of the screen shown, page 25.
      for (int key : c.keys) Press(dialog, key);
      EXPECT_EQ(dialog.txtPagina.Caption(), c.range);
      EXPECT_EQ(MarkedLabel(dialog), c.marked);
      // The log is emptied before Enter, so the text compared after closing comes from OK and not
      // from the keys before it.
      TakeLog();
      Press(dialog, kEnter);
    });
    EXPECT_EQ(TakeLog(), c.ok);
  }
}

TEST_F(PreviewWindowTest, AnArrowPressedWhileAnotherMovesTheSelectionIsDropped) {
  Open(45, 20, [&](frmPreview& dialog) {
    // Right from cell 19 loads the next screen; a second Right arrives while it loads.
    loader.during[22] = [&] { Press(dialog, kRight); };
    Press(dialog, kRight);
    EXPECT_EQ(dialog.txtPagina.Caption(), "21 - 40");
    EXPECT_EQ(MarkedLabel(dialog), 0);
    // OK must be a tab stop once the move is over and the second arrow has been dropped.
    EXPECT_TRUE(dialog.cmdAceptar.TabStop());
    TakeLog();
    Press(dialog, kEnter);
  });
  EXPECT_EQ(TakeLog(), "ShowPage 21 focus transition");
}

TEST_F(PreviewWindowTest, TheMouseSelectsAndADoubleClickTurnsTheMainWindow) {
  Open(45, 1, [&](frmPreview& dialog) {
    // A click selects at once and takes the tab stop along: the new cell gains it and the old one
    // loses it.
    ClickOn(dialog.Picture1[4]);
    EXPECT_EQ(MarkedLabel(dialog), 4);
    EXPECT_TRUE(dialog.Picture1[4].TabStop());
    EXPECT_FALSE(dialog.Picture1[0].TabStop());
    ClickOn(dialog.Label1[9]);
    EXPECT_EQ(MarkedLabel(dialog), 9);
    // The right button selects too. The handler stands ready before the click that opens the menu,
    // and returns no item, so no command runs.
    host.OnPopup([](tk::Menu&) { return nullptr; });  // the page menu, closed
    ClickOn(dialog.Picture1[2], tk::vbRightButton);
    EXPECT_EQ(MarkedLabel(dialog), 2);
    // Clicks on the enlarged view go to the cell it shows.
    PointAt(dialog.Picture1[7]);
    ASSERT_TRUE(dialog.pctBig.Visible());
    // The click lands near the view's corner, which stands at 0, 1582, while cell 7 begins at 160,
    // 2420. It must therefore go by the page shown and not by what lies under the pointer.
    ClickOn(dialog.pctBig);
    EXPECT_EQ(MarkedLabel(dialog), 7);
    // The clicks so far have only selected; none has turned the main window.
    EXPECT_EQ(TakeLog(), "");
    // Press, release and press again at one point make the double click. It acts on the second
    // press and closes the window, so no second release is sent. Cell 5 is page 6.
    tk::input::MousePress(dialog.Picture1[5], tk::vbLeftButton, 0, 5, 5);
    tk::input::MouseRelease(dialog.Picture1[5], tk::vbLeftButton, 0, 5, 5);
    tk::input::MousePress(dialog.Picture1[5], tk::vbLeftButton, 0, 5, 5);
  });
  EXPECT_EQ(TakeLog(), "ShowPage 6 focus transition");
  EXPECT_FALSE(tk::FormOf<frmPreview>().IsLoaded());
}

TEST_F(PreviewWindowTest, ClosingGoesToTheSelectedPageOnlyWithOk) {
  // The log and the acceptance are separate results: OK on the page already shown still accepts,
  // but has no page to turn to.
  struct Case {
    const char* name;
    std::function<void(frmPreview&)> close;
    const char* log;
    bool accepted, bossKey;
  } cases[] = {
      {"OK on the current page", [](frmPreview& d) { d.cmdAceptar.SetValue(true); }, "", true, false},
      {"a double click on the current page's cell",
       [](frmPreview& d) {
         // The window opens on page 3, which is cell 2, so this double click accepts without a
         // jump.
         tk::input::MousePress(d.Picture1[2], tk::vbLeftButton, 0, 5, 5);
         tk::input::MousePress(d.Picture1[2], tk::vbLeftButton, 0, 5, 5);
       },
       "", true, false},
      {"OK on another page",
       [](frmPreview& d) {
         ClickOn(d.Picture1[7]);
         d.cmdAceptar.SetValue(true);
       },
       "ShowPage 8 focus transition", true, false},
      {"Cancel on another page",
       [](frmPreview& d) {
         ClickOn(d.Picture1[7]);
         d.cmdCancelar.SetValue(true);
       },
       "", false, false},
      {"Esc", [](frmPreview& d) { Press(d, kEscape); }, "", false, false},
      {"the boss key", [](frmPreview& d) { Press(d, 'X'); }, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags outlive the window. This one is cleared here for each row; the acceptance is not,
    // so after a row that accepted, the check at the start of the script also proves that opening
    // clears it.
    modMainStart::PreviewClosedByShortcut = false;
    Open(45, 3, [&](frmPreview& dialog) {
      EXPECT_FALSE(modMainStart::PresentationAccepted);  // only OK accepts
      c.close(dialog);
    });
    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(modMainStart::PresentationAccepted, c.accepted);
    EXPECT_EQ(modMainStart::PreviewClosedByShortcut, c.bossKey);
    EXPECT_FALSE(tk::FormOf<frmPreview>().IsLoaded());
  }
}

// Rows of the shortcut settings are tested after Esc, Enter and the screen keys, and before the
// arrows; the page commands' rows take their keys but do nothing yet.
TEST_F(PreviewWindowTest, KeysAreTestedInTheirOrder) {
  // The keyIndex is the text put into the key slot of that settings row, and key is what is then
  // pressed. A marked of -1 means that the selection is not on the screen shown.
  struct Case {
    const char* name;
    int row;
    const char* keyIndex;
    int key;
    const char* range;
    int marked;
    bool closed;
  } cases[] = {
      {"the boss key on Left closes", 38, "58", kLeft, "01 - 20", 2, true},
      {"Page Down stays the next screen", 38, "52", kPageDown, "21 - 40", -1, false},
      {"a page command on Right keeps the selection", 33, "59", kRight, "01 - 20", 2, false},
      {"an unbound Right moves", 33, "0", kRight, "01 - 20", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both slots are written before each opening, so Right in the last row is not still bound by
    // the row before it.
    SetSlot(modShortcutKeys::ModifierSlot(c.row), "0");
    SetSlot(modShortcutKeys::KeySlot(c.row), c.keyIndex);
    modMainStart::PreviewClosedByShortcut = false;
    Open(45, 3, [&](frmPreview& dialog) {
      // The window starts at page 3, cell 2: a marked 2 means that the key moved nothing, and 3
      // that Right got through to the arrows.
      Press(dialog, c.key);
      EXPECT_EQ(dialog.IsLoaded(), !c.closed);
      // After the boss key the window is gone, so there is no range or label to read and no Esc to
      // press.
      if (c.closed) return;
      EXPECT_EQ(dialog.txtPagina.Caption(), c.range);
      EXPECT_EQ(MarkedLabel(dialog), c.marked);
      Press(dialog, kEscape);
    });
    EXPECT_EQ(modMainStart::PreviewClosedByShortcut, c.closed);
  }
}

TEST_F(PreviewWindowTest, InPresentationModeOnlyTheScreensAndClosingWork) {
  modMainStart::PresentationMode = true;
  // Page 27 is current, yet the window must start on the first screen and mark no label, unlike
  // outside this mode.
  Open(45, 27, [&](frmPreview& dialog) {
    EXPECT_EQ(dialog.Caption(), "Slideshow interval in seconds");
    EXPECT_EQ(dialog.txtPagina.Caption(), "01 - 20");
    EXPECT_EQ(dialog.Label1[0].Caption(), "1:");
    EXPECT_EQ(MarkedLabel(dialog), -1);
    // Elsewhere X closes the window and the arrows select; here all three must do nothing. Writing
    // int{'X'} gives the braced list a single element type, without which the loop does not
    // compile.
    for (int key : {int{'X'}, kRight, kDown}) Press(dialog, key);
    ClickOn(dialog.Picture1[4]);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(MarkedLabel(dialog), -1);
    Press(dialog, kPageDown);
    EXPECT_EQ(dialog.txtPagina.Caption(), "21 - 40");
    // While 27 is current, OK would log nothing in either mode, as that page is already shown.
    // Only with another current page does the empty log prove that no jump was made.
    modMainStart::CurrentPage = {1, -1};  // OK would turn to page 27 outside presentation mode
    Press(dialog, kEnter);
  });
  EXPECT_EQ(TakeLog(), "");
  EXPECT_TRUE(modMainStart::PresentationAccepted);
  EXPECT_FALSE(modMainStart::PreviewClosedByShortcut);
}

TEST_F(PreviewWindowTest, TheLoaderIsAskedForThumbnailsAtTheCellsSizeAfterTheLabels) {
  struct Case {
    const char* name;
    double mainHeight;
    int32_t cellPixels, enlargedPixels;
  } cases[] = {
      {"designed cells", 9000, 140, 251},  // 1680 x 2095 twips
      {"grown cells", 16200, 154, 278},    // 1856 x 2314 twips, as the main window is 15000 x 16200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool labelsFirst = false;
    // The fake loader drops this call before running it, so it sees page 1's thumbnail load alone.
    // Run again for the enlarged view, also of page 1, it would find cells drawn and turn
    // labelsFirst false.
    loader.during[1] = [&] {
      frmPreview& dialog = tk::FormOf<frmPreview>();
      labelsFirst = VisibleCells(dialog) == 0;
      for (int k = 0; k < slideshow::kPreviewCells; ++k) labelsFirst = labelsFirst && dialog.Label1[k].Visible();
    };
    mainSize.second = c.mainHeight;
    Open(45, 1, [&](frmPreview& dialog) {
      // Pointing at cell 0 asks for page 1 a second time, at the enlarged size: the 21st request.
      PointAt(dialog.Picture1[0]);
      Press(dialog, kEscape);
    });
    EXPECT_TRUE(labelsFirst);
    ASSERT_EQ(loader.requests.size(), 21u);
    for (size_t i = 0; i < loader.requests.size(); ++i) {
      const FakePages::Request& request = loader.requests[i];
      EXPECT_EQ(request.page, i < 20 ? static_cast<int>(i) + 1 : 1);
      // The larger side in pixels, rounded: for grown cells 2314 / 15 = 154.3 gives 154, and 1.8 *
      // 2314 / 15 = 277.7 gives 278.
      EXPECT_EQ(request.size, i < 20 ? c.cellPixels : c.enlargedPixels);
      EXPECT_EQ(request.target, "pctSource");
      EXPECT_EQ(request.workBox, "PicturePrevRotarAux");
      EXPECT_EQ(request.container, "/doc");
      EXPECT_FALSE(request.showErrors);
      EXPECT_TRUE(request.filters);
      EXPECT_FALSE(request.skipExif);
      EXPECT_FALSE(request.turnAll);
    }
  }
}

TEST_F(PreviewWindowTest, APageIsDrawnFittedToTheBottomCentreOfItsCell) {
  loader.sizes[1] = {40, 60};  // 600 x 900 twips: grows by 15 %
  loader.sizes[2] = {300, 200};
  loader.missing.insert(3);
  Open(45, 1, [&](frmPreview& dialog) {
    const tk::PictureBox& small = dialog.Picture1[0];
    EXPECT_EQ(small.Width(), 690);
    EXPECT_EQ(small.Height(), 1035);
    // The picture is centred across but stands on the cell's bottom, next to its label: left is
    // 160 + 495 = 655, and with the bottom at 2155 a height of 1035 puts the top at 1120.
    EXPECT_EQ(small.Left(), 160 + (1680 - 690) / 2);
    EXPECT_EQ(small.Top() + small.Height(), 60 + 2095);
    // 300 x 200 pixels are 4500 x 3000 twips, so the width decides: 3000 * 1680 / 4500 = 1120.
    const tk::PictureBox& wide = dialog.Picture1[1];
    EXPECT_EQ(wide.Width(), 1680);
    EXPECT_EQ(wide.Height(), 1120);
    EXPECT_EQ(wide.Top() + wide.Height(), 60 + 2095);
    EXPECT_EQ(dialog.Picture1[1].Image().At(20, 20), ColourOf(2));
    // A page that is not found hides its cell but keeps its label, so the numbers on the screen
    // have no gap.
    EXPECT_FALSE(dialog.Picture1[2].Visible());
    EXPECT_TRUE(dialog.Label1[2].Visible());
    // The box that the loader fills must be empty again after the screen, so it does not hold on
    // to the last page's picture.
    EXPECT_EQ(dialog.pctSource.Picture(), nullptr);
    Press(dialog, kEscape);
  });
}

// A cell shrunk around a small page on one screen is whole again for the next screen's page.
TEST_F(PreviewWindowTest, EachScreenFitsItsPagesToTheSizedCell) {
  loader.sizes[1] = {40, 60};
  loader.sizes[41] = {40, 60};
  Open(45, 1, [&](frmPreview& dialog) {
    EXPECT_EQ(dialog.Picture1[0].Width(), 690);
    // The screens shown are 1, 2 and 1 again. Page 41 is small too, so cell 0 has just been shrunk
    // to 690 when page 21 returns to it; a fit that started from the cell's present size would
    // draw page 21 too small.
    for (int key : {kPageDown, kPageDown, kPageUp}) Press(dialog, key);
    EXPECT_EQ(dialog.txtPagina.Caption(), "21 - 40");
    EXPECT_EQ(dialog.Picture1[0].Left(), 160);
    EXPECT_EQ(dialog.Picture1[0].Width(), 1680);
    EXPECT_EQ(dialog.Picture1[0].Height(), 2095);
    Press(dialog, kPageUp);
    EXPECT_EQ(dialog.Picture1[0].Width(), 690);
    EXPECT_EQ(dialog.Picture1[0].Height(), 1035);
    Press(dialog, kEscape);
  });
}

// A newer load takes over the cells: the older one stops as soon as its load returns, so none of
// its pages lands under the new screen's labels.
TEST_F(PreviewWindowTest, ANewerLoadStopsTheOlderOne) {
  // Page Down runs inside the loader's call for page 2, so pages 21 to 40 are all loaded before
  // that call returns to the older load.
  loader.during[2] = [this] { Press(tk::FormOf<frmPreview>(), kPageDown); };
  Open(45, 1, [&](frmPreview& dialog) {
    EXPECT_EQ(dialog.txtPagina.Caption(), "21 - 40");
    // Cell 1 is the one at risk: page 2's picture arrives after the new screen is complete and
    // must not be drawn over page 22.
    for (int k = 0; k < slideshow::kPreviewCells; ++k)
      EXPECT_EQ(dialog.Picture1[k].Image().At(20, 20), ColourOf(21 + k)) << k;
    Press(dialog, kEscape);
  });
  std::vector<int> expected = {1, 2};
  for (int page = 21; page <= 40; ++page) expected.push_back(page);
  EXPECT_EQ(loader.RequestedPages(), expected);
}

// The session ending while page 2 loads (a termination signal, a log-off): the load stops as soon
// as the loader returns, and the program's loop then unloads every window.
TEST_F(PreviewWindowTest, TheEndOfTheSessionStopsTheScreensLoad) {
  // The loader still delivers page 2 after the session has ended; a request list that stops at 2
  // shows that the load looked for the end before asking for page 3.
  loader.during[2] = [] { tk::EndSession(); };
  // The script does nothing, not even Esc, so the unloading is left to the main loop.
  Open(45, 1, [](frmPreview&) {});
  EXPECT_EQ(loader.RequestedPages(), (std::vector<int>{1, 2}));
  EXPECT_EQ(tk::RunMainLoop(), 0);
  EXPECT_TRUE(tk::Forms().empty());
}

// Closing while page 2 loads: the load stops when the loader returns, and the window goes at the
// unload timer's next tick.
TEST_F(PreviewWindowTest, ClosedDuringALoadTheWindowUnloadsOnlyAfterTheLoadEnded) {
  struct Case {
    const char* name;
    std::function<void(frmPreview&)> close;
    const char* log;
    bool accepted;
  } cases[] = {
      {"OK, twice",
       [](frmPreview& d) {
         // Page 6 is chosen by its label because the cells from page 2 on are not drawn yet. The
         // second OK must add nothing: the log may hold one ShowPage only.
         ClickOn(d.Label1[5]);
         d.cmdAceptar.SetValue(true);
         d.cmdAceptar.SetValue(true);
       },
       "ShowPage 6 focus transition", true},
      {"closed from its frame",
       [](frmPreview& d) {
         ClickOn(d.Label1[5]);
         // Closing from the frame is put off like OK but counts as a cancel: page 6 is selected,
         // yet there is no jump and no acceptance.
         tk::Unload(d, tk::vbFormControlMenu);
       },
       "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool loadedAfterClosing = false;
    loader.during[2] = [&] {
      frmPreview& dialog = tk::FormOf<frmPreview>();
      c.close(dialog);
      // The window must still be loaded here, as the screen's load has yet to return from the
      // loader to the window's controls.
      loadedAfterClosing = dialog.IsLoaded();
    };
    Open(45, 1, [&](frmPreview& dialog) {
      // The jump is made at OK and not at the unload, so the log holds it already; the empty log
      // after closing shows that the unload adds no second one.
      EXPECT_EQ(TakeLog(), c.log);
      EXPECT_TRUE(dialog.IsLoaded());
      NextTick();
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_TRUE(loadedAfterClosing);
    EXPECT_EQ(loader.RequestedPages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(modMainStart::PresentationAccepted, c.accepted);
    EXPECT_EQ(TakeLog(), "");
  }
}

// The places follow from the designed client area of 12180 x 7695: 5248 - 672 = 4576, 12180 - 3024
// = 9156, 2420 - 838 = 1582, 7695 - 3771 = 3924 and 8640 - 672 = 7968. The fake pages have the
// cell's shape, so the view takes its full 3024 x 3771.
TEST_F(PreviewWindowTest, TheEnlargedViewStandsOverItsCellAtTheEdgesOfItsRow) {
  struct Case {
    int k;
    double left, top;
  } cases[] = {{0, 0, 0}, {3, 4576, 0}, {6, 9156, 0}, {7, 0, 1582}, {13, 9156, 1582}, {14, 0, 3924}, {19, 7968, 3924}};
  Open(45, 1, [&](frmPreview& dialog) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.k);
      PointAt(dialog.Picture1[c.k]);
      ASSERT_TRUE(dialog.pctBig.Visible());
      // The Tag names the view's page as text, cell k being page k + 1 on this first screen; it is
      // empty when the pointer is on no page.
      EXPECT_EQ(dialog.pctBig.Tag(), std::to_string(c.k + 1));
      EXPECT_EQ(dialog.pctBig.Left(), c.left);
      EXPECT_EQ(dialog.pctBig.Top(), c.top);
      EXPECT_EQ(dialog.pctBig.Width(), 3024);
      EXPECT_EQ(dialog.pctBig.Height(), 3771);
      EXPECT_EQ(dialog.pctBig.Image().At(40, 40), ColourOf(c.k + 1));
    }
    // The same page again loads nothing; the view itself tracks the cell under it.
    const size_t loads = loader.requests.size();
    PointAt(dialog.Picture1[19]);
    // At 15 twips per pixel the point is 7968 + 1050 = 9018 across and 3924 + 1080 = 5004 down,
    // inside cell 19, which spans 8640 to 10320 and 4780 to 6875.
    tk::input::MouseMove(dialog.pctBig, 0, 0, 70, 72);  // over cell 19
    EXPECT_EQ(dialog.pctBig.Tag(), "20");
    EXPECT_EQ(loader.requests.size(), loads);
    PointAt(dialog.txtPagina);
    EXPECT_FALSE(dialog.pctBig.Visible());
    EXPECT_EQ(dialog.pctBig.Tag(), "");
    Press(dialog, kEscape);
  });
}

TEST_F(PreviewWindowTest, TheEnlargedViewGivesUpWhenThePointerMovedOnDuringItsLoad) {
  Open(45, 1, [&](frmPreview& dialog) {
    // Set once the screen is complete, so the call runs in page 1's next load, the enlarged
    // view's. It moves the pointer onto the bare form, and the picture that then arrives must not
    // be shown.
    loader.during[1] = [&] { PointAt(dialog); };
    loader.missing.insert(9);  // gone since its thumbnail was drawn
    PointAt(dialog.Picture1[0]);
    EXPECT_FALSE(dialog.pctBig.Visible());
    // A page that is not found shows nothing and is not asked for again while pointed at.
    PointAt(dialog.Picture1[8]);
    const size_t loads = loader.requests.size();
    PointAt(dialog.Picture1[8]);
    EXPECT_EQ(loader.requests.size(), loads);
    EXPECT_FALSE(dialog.pctBig.Visible());
    // The Tag stays on page 9 although nothing is shown, which marks the page as already tried;
    // otherwise each small movement over the cell would ask the loader again.
    EXPECT_EQ(dialog.pctBig.Tag(), "9");
    Press(dialog, kEscape);
  });
}

// The window waits for an enlarged view being loaded as for a screen, and the view draws nothing.
TEST_F(PreviewWindowTest, ClosingWhileTheEnlargedViewLoadsWaitsForIt) {
  Open(45, 1, [&](frmPreview& dialog) {
    bool loadedAfterEsc = false;
    // Pointing at cell 3 loads page 4, and Esc comes inside that load. The window has to outlive
    // the call, and the picture it brings must leave the view hidden.
    loader.during[4] = [&] {
      Press(dialog, kEscape);
      loadedAfterEsc = dialog.IsLoaded();
    };
    PointAt(dialog.Picture1[3]);
    EXPECT_TRUE(loadedAfterEsc);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.pctBig.Visible());
    // The load has ended by now, so the unload timer's tick can take the window.
    NextTick();
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_FALSE(tk::FormOf<frmPreview>().IsLoaded());
}

// Esc among the events the first activation lets run before its screen loads.
TEST_F(PreviewWindowTest, ClosedBeforeItsFirstScreenTheWindowLoadsNothing) {
  // Posted before the window opens, the key waits until events are let run and looks up the form
  // only then. The script must not run at all, unlike that of a window closed during a load, which
  // still runs before the unload.
  tk::PostDeferred([] { tk::input::KeyDown(tk::FormOf<frmPreview>(), kEscape, 0); });
  Open(45, 1, [](frmPreview&) { ADD_FAILURE() << "shown after it closed"; });
  EXPECT_TRUE(loader.requests.empty());
  EXPECT_FALSE(tk::FormOf<frmPreview>().IsLoaded());
  EXPECT_FALSE(modMainStart::PresentationAccepted);
}

TEST_F(PreviewWindowTest, ThePreviewsCommandShowsItOverTheMainWindow) {
  // The fixture's Open is not used, because the menu command itself has to show the window; only
  // the document and the script are prepared.
  OpenDocument(kImages, 45);
  window->cmdHaveFocus.GotFocus = nullptr;
  host.OnModal<frmPreview>([&](frmPreview& dialog) {
    EXPECT_EQ(dialog.Owner(), window);
    ClickOn(dialog.Picture1[2]);
    Press(dialog, kEnter);
  });
  window->mnuPreviews_Click();
  // The list has exactly one entry, so the command showed one modal window and no other dialog
  // before or after it.
  EXPECT_EQ(host.ModalsShown(), std::vector<std::string>{"frmPreview"});
  EXPECT_EQ(TakeLog(), "ShowPage 3 focus transition");
}

}  // namespace
