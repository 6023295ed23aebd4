/*
 * Drives the PDF window from a test with nobody at the screen. Open queues a script for the modal
 * window and then opens the path, so the script plays inside that call and the test checks the
 * page list and the recorded calls after it returns. Scripts call RunLoop to let a conversion
 * happen, with shell scripts from FakeTool able to take a converter's place.
 */
#include "PdfFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/modMainStartOpen.h"
#include "containers/jobs/PdfToolRun.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace pdftest {

namespace fs = std::filesystem;

void ViewerRecorder::StartViewingList(int16_t page, bool /*skipReadAhead*/) {
  calls.push_back("view " + std::to_string(page) + " " + std::to_string(modMainStart::FileList().ListCount()) + " " +
                  modMainStart::PdfTempFolder);
  if (atStartViewing) atStartViewing();
  // Deleted last, so that the hook above can still list the pages that were on screen before the
  // switch.
  modManageFiles::DeleteFolderTree(modMainStart::PdfTempFolder, false);
}

Strings NamesOf(const char* pattern, int count) {
  Strings names;
  for (int n = 1; n <= count; ++n) {
    char name[64];
    // With "x-%02d.jpg", n = 3 gives "x-03.jpg"; a name past 63 characters would be cut.
    std::snprintf(name, sizeof name, pattern, n);
    names.push_back(name);
  }
  return names;
}

ScopedPath::ScopedPath(const std::string& path) {
  const char* value = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer; a null cannot initialise a
  // std::string.
  saved_ = value != nullptr ? value : "";
  setenv("PATH", path.c_str(), 1);
}

ScopedPath::~ScopedPath() {
  setenv("PATH", saved_.c_str(), 1);
}

PdfWindowTest::PdfWindowTest() {
  tk::Load(tk::FormOf<frmResources>());
  modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
}

PdfWindowTest::~PdfWindowTest() {
  tk::DestroyAllForms();
  // These settings outlive the fixture, so smaller caps or memory would otherwise carry over into
  // the next test.
  containers::CurrentPdfRunSettings() = {};
}

std::string PdfWindowTest::Pdf(const std::string& name, int pages) {
  const std::string path = folder + "/" + name;
  PdfShape shape;
  shape.pages = pages;
  WritePdf(path, shape);
  return path;
}

void PdfWindowTest::Open(const std::string& pdf, int16_t page, std::function<void(frmPDF&)> script) {
  host.OnModal<frmPDF>([script](frmPDF& window) {
    script(window);
    // A script that stopped the run may already have unloaded the window.
    if (window.IsLoaded()) window.cmdCancelar.SetValue(true);
  });
  app::OpenPath(pdf, false, false, modMainStart::kLastPath, page, false);
}

void PdfWindowTest::RunLoop() {
  clock.Advance(20);
  tk::DoEvents();
}

std::string PdfWindowTest::FakeTool(const std::string& relativePath, const std::string& body) {
  const std::string path = env.program + "/" + relativePath;
  fs::create_directories(fs::path(path).parent_path());
  pmtest::WriteFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

std::string PdfWindowTest::WorkFolder(bool second) const {
  return modManageFiles::MadeTempFolder(second ? modManageFiles::WorkFolder::PdfAlternate
                                               : modManageFiles::WorkFolder::Pdf);
}

Strings PdfWindowTest::PageNames() const {
  Strings names;
  for (int32_t i = 0; i < modMainStart::FileList().ListCount(); ++i)
    names.push_back(modManageFiles::GetFileName(modMainStart::FileList().List(i)));
  return names;
}

Strings PdfWindowTest::FilesIn(const std::string& folder) {
  Strings names;
  std::error_code error;
  // The error_code overloads make a missing folder give an empty list instead of throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified, and tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pdftest
