#include "mainwindow/CreateExtractFixture.h"

#include <cstdlib>
#include <filesystem>

#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

void FakeCreateWindows::ShowfrmFileInfo(tk::Form& owner, const std::string& caption) {
  using namespace modMainStart;
  log->push_back("frmFileInfo \"" + caption + "\" over " + owner.Name());
  presetFields = CreateInfoFields;
  presetFromOpenFile = CreateInfoFromOpenFile;
  if (during) during();
  CreateRequestCancelled = !ok;
  if (!ok) return;
  CreateInfoFields = fields;
  CreatePasswordMode = password.empty() ? 1 : 2;
  CreatePassword = password;
}

CreateExtractTest::CreateExtractTest()
    : folder(pmtest::FreshFolder("create")),
      binFolder(pmtest::FreshFolder("bin")),
      main(tk::FormOf<frmMain>()),
      savedPath_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
  setenv("PATH", binFolder.c_str(), 1);
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(main);
  options.log = &log;
}

CreateExtractTest::~CreateExtractTest() {
  host.ExpectAllUsed();
  setenv("PATH", savedPath_.c_str(), 1);
  modProcessProgress::ExtractJobPending = false;
  modProcessProgress::PreviewExtractPages = {};
}

std::string CreateExtractTest::File(const std::string& name) const {
  const std::string file = folder + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  pmtest::WriteFile(file, name);
  return file;
}

std::string CreateExtractTest::OpenComic(const std::string& name) {
  const std::string archive = File(name);
  modMainStart::OpenMode = 2;
  modMainStart::IFileList& pages = modMainStart::FileList();
  pages.Clear();
  for (const char* page : {"01.jpg", "02.jpg", "03.jpg"}) pages.AddItem(page, -1);
  pages.SetTag(archive);
  return archive;
}

void CreateExtractTest::AnswerSave(const std::string& path, int filterIndex) {
  host.AnswerSaveFile(
      {!path.empty(), path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path}, filterIndex});
}

void CreateExtractTest::ExpectCreationWindow() {
  host.OnModal<frmProgressCreateCb>([this](frmProgressCreateCb& window) {
    namespace jobs = modProcessProgress;
    log.push_back("create " + jobs::CreateArchivePath + " -> " + jobs::CreateFinalPath +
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
    jobs::ExtractJobPending = false;
    tk::Unload(window);
  });
}

std::string CreateExtractTest::TakeLog() {
  std::string joined;
  for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
  log.clear();
  return joined;
}
