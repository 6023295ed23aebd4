#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "PdfWriter.h"
#include "containers/jobs/frmPDF.h"
#include "core/OpenerHooks.h"
#include "support/TestFolders.h"

// The PDF window opened through the path opener, over a holder window standing for the main
// window, with the real resource window's lists, a recorder in place of the page engine and the
// main window's menus, and a fresh program folder, temporary folder and PATH for each test. The
// conversion's run settings (PdfToolRun.h) a test changes are the defaults again after it.
namespace pdftest {

using Strings = std::vector<std::string>;

// One line per call: "view <page> <pages> <PdfTempFolder then>", "recent <path>", "save position",
// "rating", "slideshow off". Viewing a new list deletes the folder that
// PdfTempFolder still names, as the page engine does.
struct ViewerRecorder : core::OpenerHooks {
  Strings calls;
  bool autoShow = false;
  std::function<void()> atStartViewing;  // runs before the old folder goes

  void StartViewingList(int16_t page, bool skipReadAhead) override;
  void AñadirReciente(const std::string& path) override { calls.push_back("recent " + path); }
  void SavePagePosition() override { calls.push_back("save position"); }
  void CheckAskRating() override { calls.push_back("rating"); }
  bool IsAutoShowChecked() override { return autoShow; }
  void menuAutoShow_Click() override {
    autoShow = !autoShow;
    calls.push_back(autoShow ? "slideshow on" : "slideshow off");
  }
};

// The names of pages 1 to `count`, each `pattern` (printf) with its number.
Strings NamesOf(const char* pattern, int count);

// PATH set for one test.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path);
  ~ScopedPath();
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string saved_;
};

class PdfWindowTest : public archivetest::ArchiveTest {
 protected:
  PdfWindowTest();
  ~PdfWindowTest() override;

  // A PDF of `pages` pages in the test's folder.
  std::string Pdf(const std::string& name, int pages);
  // Opens the PDF as the path opener does; the window plays `script` while it is shown. A script
  // that leaves the window open has it closed with its Cancel (or Close) button.
  void Open(const std::string& pdf, int16_t page, std::function<void(frmPDF&)> script);
  // Lets the run that the window's first activation asked for start; it returns with the loop.
  void RunLoop();
  // An executable shell script in the program folder; `body` follows "#!/bin/sh".
  std::string FakeTool(const std::string& relativePath, const std::string& body);
  // The two work folders of this process.
  std::string WorkFolder(bool second) const;
  // The file names of the page list, in its order.
  Strings PageNames() const;
  // The files directly in a folder, sorted; none when it is gone.
  static Strings FilesIn(const std::string& folder);

  pmtest::IsolatedEnvironment env;
  ViewerRecorder viewer;
  core::ScopedOpenerHooks scopedOpener{viewer};
};

}  // namespace pdftest
