// The print dialog's preview through the test host, over fake pages: the sheet in its frame, the
// page where the print puts it, the first sheet of each range, the filters' moves and the arrows,
// a typed list's pairs, a missing page, and a drawing that fails or is interrupted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrintDialogFixture.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "printing/modPrint.h"
#include "ui/frmResources.h"
#include "viewer/modDoublePages.h"

namespace {

using printtest::PrintDialogTest;

// Grey or black: the placeholder's lines and words, smoothed at the preview's scale.
bool Inked(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 0xC0 && ((pixel >> 8) & 0xFF) < 0xC0 && (pixel & 0xFF) < 0xC0;
}

bool White(uint32_t pixel) {
  return (pixel & 0xF0F0F0) == 0xF0F0F0;
}

// Leaves the range from..to in its boxes, the last page first so neither is corrected.
void ChooseRange(frmPrint& dialog, const std::string& from, const std::string& to) {
  dialog.Option3.SetValue(true);
  dialog.txtDesde.SetText("1");
  dialog.txtHasta.SetText("40");
  dialog.txtHasta.SetFocus();
  dialog.txtHasta.SetText(to);
  dialog.txtDesde.SetFocus();
  dialog.txtDesde.SetText(from);
  dialog.cmdCancelar.SetFocus();
}

TEST_F(PrintDialogTest, TheSheetIsFittedAndCentredInItsFrame) {
  struct Case {
    const char* name;
    bool installed;
    int32_t width, height;  // the printer's portrait sheet
    bool landscape;
    double left, top, shownWidth, shownHeight;
  } cases[] = {
      {"A4 portrait", true, 11906, 16838, false, 153, 0, 3638, 5145},
      {"A4 landscape", true, 11906, 16838, true, 0, 1178, 3945, 2789},
      {"Letter portrait", true, 12240, 15840, false, 0, 20, 3945, 5105},
      {"no printer, portrait", false, 0, 0, false, 153, 0, 3638, 5145},
      {"no printer, landscape", false, 0, 0, true, 0, 1178, 3945, 2789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer.names = c.installed ? std::vector<std::string>{"Office laser"} : std::vector<std::string>{};
    printer.current = c.installed ? "Office laser" : "";
    printer.portraitWidth = c.width;
    printer.portraitHeight = c.height;
    Open([&c](frmPrint& dialog) {
      (c.landscape ? dialog.OptionHorizontal : dialog.OptionVertical).SetValue(true);
      EXPECT_TRUE(dialog.pctHoja.Visible());
      EXPECT_EQ(dialog.pctHoja.Left(), c.left);
      EXPECT_EQ(dialog.pctHoja.Top(), c.top);
      EXPECT_NEAR(dialog.pctHoja.Width(), c.shownWidth, 1);
      EXPECT_NEAR(dialog.pctHoja.Height(), c.shownHeight, 1);
      EXPECT_EQ(dialog.cmbImpresoras.ListCount(), c.installed ? 1 : 0);
      dialog.cmdAceptar.SetValue(true);
    });
    // Without a printer the job is stored all the same: the print loop tells there is none.
    EXPECT_NE(StoredJob(), "none");
  }
}

// The preview's page sits on its sheet where the print puts it on paper: the same placement, at
// the preview's scale.
TEST_F(PrintDialogTest, ThePageSitsOnTheSheetWhereThePrintPutsIt) {
  struct Case {
    const char* name;
    const char* zoom;
    bool centre, landscape;
  } cases[] = {
      {"100 %, centred", "100", true, false},
      {"50 %, centred, landscape", "50", true, true},
      {"60 %, in the corner", "60", false, false},
      {"300 %, fitted back", "300", true, true},
  };
  ListPages({1, 2}, 1000, 800);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double left = 0, top = 0, width = 0, height = 0;
    Open([&](frmPrint& dialog) {
      (c.landscape ? dialog.OptionHorizontal : dialog.OptionVertical).SetValue(true);
      dialog.chkCentrar.SetValue(c.centre ? tk::vbChecked : tk::vbUnchecked);
      PrintDialogTest::Leave(dialog, dialog.txtZoom, c.zoom);
      ASSERT_TRUE(dialog.Imagen.Visible());
      const double sheetWidth = dialog.pctHoja.Width(), sheetHeight = dialog.pctHoja.Height();
      left = dialog.Imagen.Left() / sheetWidth;
      top = dialog.Imagen.Top() / sheetHeight;
      width = dialog.Imagen.Width() / sheetWidth;
      height = dialog.Imagen.Height() / sheetHeight;
      dialog.cmdAceptar.SetValue(true);
    });
    namespace jobs = modProcessProgress;
    printer.paints.clear();
    printtest::RecordingProgress progress;
    modPrint::PrintList(*jobs::JobList,
                        {jobs::PrintFirstPage, jobs::PrintLastPage, jobs::PrintCopies, jobs::PrintPortrait != 0,
                         jobs::PrintCentred != 0, jobs::PrintZoom, false, false, false},
                        printer, progress);
    ASSERT_EQ(printer.paints.size(), 1u);
    const auto& paint = printer.paints[0];
    const double W = printer.Width(), H = printer.Height();
    EXPECT_NEAR(left, paint.x / W, 0.01);
    EXPECT_NEAR(top, paint.y / H, 0.01);
    EXPECT_NEAR(width, paint.width / W, 0.01);
    EXPECT_NEAR(height, paint.height / H, 0.01);
  }
}

TEST_F(PrintDialogTest, ThePreviewStartsAtTheFirstSheetOfTheRange) {
  struct Case {
    const char* name;
    const char* pairing;
    int16_t onScreen;
    std::function<void(frmPrint&)> choose;
    const char* shown;
  } cases[] = {
      {"4..9 by pairs from 1", "0", 1, [](frmPrint& d) { ChooseRange(d, "4", "9"); }, "4"},
      {"4..9 with page 1 alone", "1", 1, [](frmPrint& d) { ChooseRange(d, "4", "9"); }, "4-5"},
      {"page 7 on screen, page 1 alone", "1", 7, [](frmPrint& d) { d.Option1.SetValue(true); }, "6-7"},
      {"page 1 on screen, page 1 alone", "1", 1, [](frmPrint& d) { d.Option1.SetValue(true); }, "1"},
      {"page 4 on screen, by pairs from 1", "0", 4, [](frmPrint& d) { d.Option1.SetValue(true); }, "3-4"},
      {"page 40 on screen, by pairs from 1", "0", 40, [](frmPrint& d) { d.Option1.SetValue(true); }, "39-40"},
  };
  view.on = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(81) = c.pairing;
    modMainStart::CurrentPage = {c.onScreen, -1};
    modMainStart::AppConfig.Slot(319) = "1";
    modPrint::ClearPrintSettings();
    Open([&c](frmPrint& dialog) {
      c.choose(dialog);
      EXPECT_EQ(dialog.txtPagina.Text(), c.shown);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(PrintDialogTest, OddOrEvenMovesThePreviewToASheetThatPrints) {
  // Single pages, 1..2: even-only shows page 2; odd-only from there goes back to page 1.
  Open([](frmPrint& dialog) {
    ChooseRange(dialog, "1", "2");
    EXPECT_EQ(dialog.txtPagina.Text(), "1");
    dialog.chkSoloPares.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.txtPagina.Text(), "2");
    dialog.chkSoloImpares.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.txtPagina.Text(), "1");
    dialog.cmdCancelar.SetValue(true);
  });
  // Pairs, 1..6: odd-only counts sheets, so 3-4 moves on to 5-6, and the arrows skip 3-4.
  view.on = true;
  Open([](frmPrint& dialog) {
    dialog.chkSoloImpares.SetValue(tk::vbUnchecked);
    ChooseRange(dialog, "1", "6");
    EXPECT_EQ(dialog.txtPagina.Text(), "1-2");
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "3-4");
    dialog.chkSoloImpares.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.txtPagina.Text(), "5-6");
    EXPECT_FALSE(dialog.cmdSig.Enabled());
    dialog.cmdAnt.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "1-2");
    EXPECT_FALSE(dialog.cmdAnt.Enabled());
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "5-6");
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(PrintDialogTest, TheArrowsStepThroughTheSheetsOfTheRange) {
  struct Case {
    const char* name;
    bool pairs;
    std::vector<std::string> shown;  // on opening, then after each "next"
  } cases[] = {
      {"single pages", false, {"2", "3", "4", "5"}},
      {"pairs", true, {"2", "3-4", "5"}},  // 2 and 5 alone: their partners lie outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.on = c.pairs;
    Open([&c](frmPrint& dialog) {
      ChooseRange(dialog, "2", "5");
      for (size_t i = 0; i < c.shown.size(); ++i) {
        if (i > 0) dialog.cmdSig.SetValue(true);
        EXPECT_EQ(dialog.txtPagina.Text(), c.shown[i]);
      }
      EXPECT_FALSE(dialog.cmdSig.Enabled());
      dialog.cmdSig.SetValue(true);  // refused past the end
      EXPECT_EQ(dialog.txtPagina.Text(), c.shown.back());
      dialog.cmdAnt.SetValue(true);
      EXPECT_EQ(dialog.txtPagina.Text(), c.shown[c.shown.size() - 2]);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// With spread detection on, the preview shows the sheets the print makes of the view's pairs: a
// spread alone, a page whose partner is a spread alone, the pages after a spread paired anew.
TEST_F(PrintDialogTest, ThePreviewShowsPagesTheViewShowsAloneAlone) {
  modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot) = "1";
  viewer::SinglePageRatio = 100.0 / 150;
  for (int spread : {3, 7}) pages.pages["Scans/" + printtest::PageName(spread)].width = 200;
  view.on = true;
  Open([](frmPrint& dialog) {
    ChooseRange(dialog, "1", "9");
    std::vector<std::string> shown{dialog.txtPagina.Text()};
    while (dialog.cmdSig.Enabled()) {
      dialog.cmdSig.SetValue(true);
      shown.push_back(dialog.txtPagina.Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1-2", "3", "4-5", "6", "7", "8-9"}));
    dialog.cmdAnt.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "7");
    // Odd sheets only: the second sheet, page 3, moves on to the third.
    dialog.cmdAnt.SetValue(true);
    dialog.cmdAnt.SetValue(true);
    dialog.cmdAnt.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "3");
    dialog.chkSoloImpares.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.txtPagina.Text(), "4-5");
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "7");
    dialog.cmdCancelar.SetValue(true);
  });
  // The spread on screen alone is the page on screen.
  modMainStart::CurrentPage = {3, -1};
  Open([](frmPrint& dialog) {
    dialog.Option1.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "3");
    dialog.cmdCancelar.SetValue(true);
  });
  viewer::ResetDoublePageState();
}

// A typed list pairs each entry with the next, whatever their numbers.
TEST_F(PrintDialogTest, ATypedListShowsItsEntriesInPairs) {
  view.on = true;
  modMainStart::CurrentPage = {7, -1};
  Open([](frmPrint& dialog) {
    dialog.txtInputPages.SetText("5,1-3");
    dialog.Option4.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "5-1");
    EXPECT_FALSE(dialog.cmdAnt.Enabled());
    EXPECT_TRUE(dialog.cmdSig.Enabled());
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "2-3");
    EXPECT_FALSE(dialog.cmdSig.Enabled());
    EXPECT_TRUE(dialog.cmdAnt.Enabled());
    // A new list that still holds the page shown starts there.
    PrintDialogTest::Leave(dialog, dialog.txtInputPages, "9,2,6");
    EXPECT_EQ(dialog.txtPagina.Text(), "2-6");
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(PrintDialogTest, AMissingPageShowsThePlaceholderBesideItsPartner) {
  view.window.settings.turnAll = PageRotation::QuarterClockwise;
  pages.pages.clear();
  ListPages({1, 2, 3, 4}, 497, 144, {1});
  view.on = true;
  modMainStart::CurrentPage = {1, 2};
  Open([](frmPrint& dialog) {
    EXPECT_EQ(dialog.txtPagina.Text(), "1-2");
    const tk::Bitmap32& drawn = *dialog.Imagen.Picture();
    const int half = drawn.Width() / 2;

    int white = 0, inked = 0;
    for (int y = 0; y < drawn.Height(); ++y) {
      for (int x = 0; x < half - 1; ++x) {
        white += White(drawn.At(x, y));
        inked += Inked(drawn.At(x, y));
      }
    }
    EXPECT_GT(white, 0);  // the placeholder's ground
    EXPECT_GT(inked, 0);  // its frame and words
    EXPECT_EQ(drawn.At(half + half / 2, drawn.Height() / 2), printtest::PageColour(2));
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(pages.loads.front(), "Scans/p1.jpg filters turn-all");
}

TEST_F(PrintDialogTest, AFailedDrawingShowsThePlaceholderAndFreesTheArrows) {
  modMainStart::AppConfig.Slot(319) = "1";
  Open([this](frmPrint& dialog) {
    pages.onLoad = [](const std::string& name) {
      if (name == "Scans/p2.jpg") throw std::runtime_error("broken page");
    };
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.Imagen.Picture(), tk::FormOf<frmResources>().ImageFileNotValid.Picture());
    pages.onLoad = nullptr;
    dialog.cmdSig.SetValue(true);
    EXPECT_EQ(dialog.txtPagina.Text(), "3");
    EXPECT_EQ(dialog.Imagen.Picture()->At(0, 0), printtest::PageColour(3));
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(PrintDialogTest, AnArrowPressedWhileASheetIsDrawnDoesNothing) {
  view.window.settings.turnAll = PageRotation::QuarterClockwise;
  modMainStart::AppConfig.Slot(319) = "1";
  Open([this](frmPrint& dialog) {
    pages.loads.clear();
    pages.onLoad = [&dialog](const std::string&) { dialog.cmdSig.SetValue(true); };
    dialog.cmdSig.SetValue(true);
    pages.onLoad = nullptr;
    EXPECT_EQ(dialog.txtPagina.Text(), "2");
    EXPECT_EQ(pages.loads, std::vector<std::string>{"Scans/p2.jpg filters turn-all"});
    dialog.cmdCancelar.SetValue(true);
  });
}

}  // namespace
