// The PDF window around its run: loading, clicks before the first activation, closing after a
// run, the setting of the play box, the languages and the links. Tools are scripts here.
#include <gtest/gtest.h>

#include <string>

#include "PdfFixture.h"
#include "containers/jobs/PdfConversionRules.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "support/RecordingOpener.h"
#include "ui/frmResources.h"

namespace pdftest {
namespace {

namespace rules = PdfConversionRules;

// The loop leaves the last argument in $last, which is the output root, as ToolArguments puts it
// at the end. The script then makes two empty page pictures and the HTML file beside them, named
// as pdftohtml names them.
constexpr const char* kWritesPages =
    "for a in \"$@\"; do last=$a; done\n: > \"$last-1_1.jpg\"; : > \"$last-2_1.jpg\"; : > \"$last.html\"";
// Prints a message and leaves no file, so the run ends without pages.
constexpr const char* kWritesNothing = "echo 'Error: nothing here'";

TEST_F(PdfWindowTest, LoadingShowsTheSettingsAndStopsTheSlideshow) {
  struct Case {
    const char* name;
    int16_t startPage;
    const char* method;
    bool playVisible;
    int selected;
  };
  const Case cases[] = {
      {"page 1, PDFtoHTML", 1, "0", true, 0},
      {"page 5, Complex PDFtoHTML", 5, "1", false, 1},
      {"page 1, PDFToCairo", 1, "2", true, 2},
  };
  const std::string cairo = FakeTool("PDFtoCairo/pdftocairo", "");
  modMainStart::SourceDocumentPath = folder + "/books/Manual.pdf";
  // Slot 43 comes back in the pdftohtml path box, slot 355 in the play box and slot 219 in the
  // selected option.
  modMainStart::AppConfig.Slot(43) = "/usr/bin/pdftohtml";
  modMainStart::AppConfig.Slot(355) = "1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::PdfToOpen = c.startPage;
    modMainStart::AppConfig.Slot(219) = c.method;
    // Reset for each case, because the single "slideshow off" expected below has to come from this
    // load.
    viewer.autoShow = true;
    viewer.calls.clear();
    frmPDF& window = tk::FormOf<frmPDF>();
    tk::Load(window);
    // The box is shown only for a document opened at page 1, but it takes its stored value even
    // while hidden.
    EXPECT_EQ(window.chkPlayFinish.Visible(), c.playVisible);
    EXPECT_EQ(window.chkPlayFinish.Value(), tk::vbChecked);
    for (int method = 0; method < rules::kMethodCount; ++method)
      EXPECT_EQ(window.Option1[method].Value(), method == c.selected) << method;
    EXPECT_EQ(window.Caption(), "Manual.pdf");
    EXPECT_EQ(window.txtPDFTOHTMLPATH.Text(), "/usr/bin/pdftohtml");
    // The program folder's own pdftocairo, for this run only.
    EXPECT_EQ(window.Text2.Text(), cairo);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[315]);
    EXPECT_EQ(viewer.calls, Strings{"slideshow off"});
    // Selecting the option during the load must not count as a click, or merely opening the window
    // would mark the method for saving.
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[219]);
    tk::Unload(window);
  }
}

TEST_F(PdfWindowTest, ClicksBeforeTheFirstActivationAreIgnored) {
  modMainStart::AppConfig.Slot(219) = "2";
  frmPDF& window = tk::FormOf<frmPDF>();
  // Load builds the window without showing it, so it has not been activated when the two clicks
  // arrive.
  tk::Load(window);
  window.Option1[rules::kPdfToHtml].SetValue(true);
  window.Command1[rules::kPdfToCairo].SetValue(true);  // no file dialog comes
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "2");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[219]);
  EXPECT_FALSE(window.Timer2.Enabled());
  tk::Unload(window);
}

// After the loop the window closes itself when the play box asks for it and the pages are on
// screen, and always for a document opened at another page; every close stores the play box.
TEST_F(PdfWindowTest, TheWindowClosesAfterARunAsThePlayBoxAndTheStartPageSay) {
  struct Case {
    const char* name;
    bool play;
    bool pagesShown;
    int16_t startPage;
    bool closedByLoop;
  };
  const Case cases[] = {
      {"play, pages shown", true, true, 1, true},
      {"no play, pages shown", false, true, 1, false},
      {"play, nothing shown", true, false, 1, false},
      {"another page, pages shown", false, true, 5, true},
      {"another page, nothing shown", true, false, 5, true},
  };
  // Method 0 makes the run use the fake pdftohtml, which each case writes anew with or without
  // pages.
  modMainStart::AppConfig.Slot(219) = "0";
  const std::string pdf = Pdf("x.pdf", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTool("pdftohtml", c.pagesShown ? kWritesPages : kWritesNothing);
    modMainStart::AppConfig.Slot(355) = c.play ? "1" : "0";
    // The slot already holds the value that the close will store, so only this flag, cleared here
    // and set again afterwards, shows that storing took place.
    modMainStart::AppConfig.ConfigDirty[355] = false;
    bool closedByLoop = false;
    Open(pdf, c.startPage, [&](frmPDF& window) {
      RunLoop();
      // Noted right after the loop, so that a close coming later is not taken for the window's
      // own.
      closedByLoop = !window.IsLoaded();
    });
    EXPECT_EQ(closedByLoop, c.closedByLoop);
    EXPECT_EQ(modMainStart::AppConfig.Slot(355), c.play ? "1" : "0");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[355]);
  }

  // Ticking the box once the pages are on screen closes the window, and stores the tick.
  FakeTool("pdftohtml", kWritesPages);
  // With the box unticked the loop leaves the window open, so the tick alone can be what closes
  // it.
  modMainStart::AppConfig.Slot(355) = "0";
  bool closedByTick = false;
  Open(pdf, 1, [&](frmPDF& window) {
    RunLoop();
    window.chkPlayFinish.SetValue(tk::vbChecked);
    closedByTick = !window.IsLoaded();
  });
  EXPECT_TRUE(closedByTick);
  EXPECT_EQ(modMainStart::AppConfig.Slot(355), "1");
}

TEST_F(PdfWindowTest, AMethodWithoutItsToolGivesWayToOneThatIsThereAndIsSaved) {
  // An empty PATH folder keeps a pdftohtml installed on the machine out of the search. Only
  // pdftocairo is left, and the stored method moves from 0 to 2.
  ScopedPath emptyPath(pmtest::FreshFolder("empty-path"));
  // pdftocairo puts no image number in its names, so the single page is x-1.jpg and not x-1_1.jpg.
  const std::string cairo = FakeTool("pdftocairo", "for a in \"$@\"; do last=$a; done\n: > \"$last-1.jpg\"");
  modMainStart::AppConfig.Slot(219) = "0";
  Open(Pdf("x.pdf", 1), 1, [&](frmPDF& window) {
    RunLoop();
    EXPECT_TRUE(window.Option1[rules::kPdfToCairo].Value());
    EXPECT_EQ(window.Text2.Text(), cairo);
    EXPECT_EQ(window.txtPDFTOHTMLPATH.Text(), "");
  });
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "2");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[219]);
  EXPECT_EQ(PageNames(), Strings{"x-1.jpg"});
}

TEST_F(PdfWindowTest, TextsFollowTheLanguageButTheMethodLabelOnlySpanish) {
  struct Case {
    const char* name;
    int language;
    std::string methodLabel;
    std::string toolsPage;
  };
  // Portuguese expects this English text as well, since only Spanish has a method label and a
  // tools page of its own.
  const std::string english = "Select method (First best compatibility but slower):";
  const Case cases[] = {
      {"English", 0, english, "https://www.pelmorad.org/toolslinks"},
      {"Spanish", 1, "Selecciona m\u00E9todo (El primero tiene mayor compatibilidad pero es m\u00E1s lento):",
       "https://www.pelmorad.org/es/toolslinks"},
      {"Portuguese", 2, english, "https://www.pelmorad.org/toolslinks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppLanguage.SetLanguageSelected(c.language);
    viewer.calls.clear();
    frmPDF& window = tk::FormOf<frmPDF>();
    tk::Load(window);
    EXPECT_EQ(window.Label2.Caption(), c.methodLabel);
    EXPECT_EQ(window.lblInfo.Caption(), AppLanguage.GetString("FRMPDF_LABELPDFTOHTMLINFO"));
    EXPECT_EQ(window.cmdCancelar.Caption(), AppLanguage.GetString("CANCEL"));
    EXPECT_EQ(window.chkPlayFinish.Caption(), AppLanguage.GetString("FRMVIDEO_PLAYWHENFINISH"));
    EXPECT_EQ(window.Command1[rules::kPdfToCairo].Caption(), "PDFToCairo");
    // The path boxes keep their small font when the others take the common one.
    EXPECT_EQ(window.Text2.Font().Name, "Small Fonts");
    EXPECT_EQ(window.cmdCancelar.Font().Name, tk::FormOf<frmResources>().lblFont.Font().Name);
    // Records the target that the click on the link opens, so that it can be compared.
    pmtest::RecordingOpener opener;
    window.Label3.Click();
    EXPECT_EQ(opener.WaitForTargets(1), Strings{c.toolsPage});
    tk::Unload(window);
  }
  // The captions above are compared with GetString itself and would match even if every text were
  // English. This shows that Portuguese really has its own.
  AppLanguage.SetLanguageSelected(2);
  EXPECT_NE(AppLanguage.GetString("CANCEL"), "Cancel");
}

}  // namespace
}  // namespace pdftest
