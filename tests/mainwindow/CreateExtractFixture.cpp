/*
 * Plays the create and extract commands without real archives or visible dialogs. A test arranges
 * the open document, queues the answers for the dialogs it expects, runs the command and compares
 * TakeLog with the expected text. The modal handlers queued here run while the command is
 * executing; they write to the shared log and then close their window. Process-wide state such as
 * PATH is changed for the test's lifetime.
 */
#include "mainwindow/CreateExtractFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "containers/jobs/frmFileInfo.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

CreateExtractTest::CreateExtractTest()
    : folder(pmtest::FreshFolder("create")),
      binFolder(pmtest::FreshFolder("bin")),
      main(MakeMain<frmMain>()),
      savedPath_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
  // With PATH pointing at the test's own folder, a rar installed on the machine can't affect which
  // program is found.
  setenv("PATH", binFolder.c_str(), 1);
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(main);
}

// PATH and the extraction globals outlive the fixture, so they are reset here for the next test.
CreateExtractTest::~CreateExtractTest() {
  host.ExpectAllUsed();
  setenv("PATH", savedPath_.c_str(), 1);
  modProcessProgress::ExtractJobPending = false;
  modProcessProgress::PreviewExtractPages = {};
}

std::string CreateExtractTest::File(const std::string& name) const {
  const std::string file = folder + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  // The content is the name as passed, so a test can tell that the file was left untouched.
  pmtest::WriteFile(file, name);
  return file;
}

std::string CreateExtractTest::OpenComic(const std::string& name) {
  const std::string archive = File(name);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::IFileList& pages = modMainStart::FileList();
  // The list is global and a test may open several comics in turn; without this the pages would
  // add up.
  pages.Clear();
  for (const char* page : {"01.jpg", "02.jpg", "03.jpg"}) pages.AddItem(page, -1);
  pages.SetTag(archive);
  return archive;
}

void CreateExtractTest::AnswerSave(const std::string& path, int filterIndex) {
  host.AnswerSaveFile(
      {!path.empty(), path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path}, filterIndex});
}

// The handler reads `options` when the dialog opens, not when it is queued, so a test may still
// change them in between.
void CreateExtractTest::ExpectOptionsDialog() {
  host.OnModal<frmFileInfo>([this](frmFileInfo& dialog) {
    log.push_back("frmFileInfo \"" + dialog.Caption() + "\" over " + dialog.Owner()->Name());
    // The preset texts are recorded before anything is entered, and also when the answer is
    // Cancel.
    for (size_t i = 0; i < options.presetFields.size(); ++i)
      options.presetFields[i] = dialog.Text1[static_cast<int>(i)].Text();
    options.presetFromOpenFile = dialog.Check1.Value() == tk::vbChecked;
    if (options.during) options.during();
    if (!options.ok) {
      dialog.cmdCancelar.SetValue(true);
      return;
    }
    const bool anyField =
        std::any_of(options.fields.begin(), options.fields.end(), [](const std::string& f) { return !f.empty(); });
    // Four empty fields leave the box unticked, whatever the dialog had preset.
    dialog.Check1.SetValue(anyField ? tk::vbChecked : tk::vbUnchecked);
    for (size_t i = 0; i < options.fields.size(); ++i) dialog.Text1[static_cast<int>(i)].SetText(options.fields[i]);
    if (!options.password.empty()) {
      dialog.chkPassw.SetValue(tk::vbChecked);
      dialog.txtPassword.SetText(options.password);
      // The password goes into both boxes, the entry and its repetition.
      dialog.txtPassword2.SetText(options.password);
    }
    dialog.cmdAceptar.SetValue(true);
  });
}

void CreateExtractTest::ExpectCreationWindow() {
  host.OnModal<frmProgressCreateCb>([this](frmProgressCreateCb& window) {
    namespace jobs = modProcessProgress;
    // An empty rar program still shows, as in `create /out/y.cbr rar ""`.
    log.push_back("create " + jobs::CreateArchivePath +
                  (jobs::CreateAsZip ? " zip" : " rar \"" + jobs::CreateRarProgram + "\""));
    tk::Unload(window);
  });
}

void CreateExtractTest::ExpectExtractionWindow() {
  host.OnModal<frmProgressExtract>([this](frmProgressExtract& window) {
    namespace jobs = modProcessProgress;
    log.push_back("extract " + std::to_string(jobs::ExtractFirstPage) + "-" + std::to_string(jobs::ExtractLastPage) +
                  (jobs::ExtractAutoClose ? " auto-close" : "") + " to " + modMainStart::ExtractDestFolder +
                  (modMainStart::ExtractOverwrite ? " replacing" : ""));
    // No extraction runs here, so the pending mark is cleared by hand before the window goes.
    jobs::ExtractJobPending = false;
    tk::Unload(window);
  });
}

std::string CreateExtractTest::TakeLog() {
  std::string joined;
  for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
  // Emptied so that the next case in a loop sees only its own entries.
  log.clear();
  return joined;
}
