#include "OpenerFixture.h"

#include <ctime>
#include <filesystem>

#include "PictureFixtures.h"
#include "app/ResourceTimers.h"
#include "containers/ZipProgramMessages.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/Process.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modViewerState.h"

namespace openertest {
namespace {

namespace fs = std::filesystem;

// Noon of a winter day in local time: far from midnight, where the toolkit's clock wraps.
std::chrono::system_clock::time_point LocalNoon() {
  std::tm noon{};
  noon.tm_year = 2024 - 1900;
  noon.tm_mon = 0;
  noon.tm_mday = 15;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&noon));
}

}  // namespace

// Logs "view 2", or "view 2 skip" when read-ahead is skipped, then sets the state of a list on
// screen. The times get one entry more than there are pages, since pages count from 1: three pages
// need indexes up to 3.
void Recorder::StartViewingList(int16_t page, bool skipReadAhead) {
  Log("view " + std::to_string(page) + (skipReadAhead ? " skip" : ""));
  // As the page engine does: every page gets the common interval, and no presentation runs.
  modMainStart::PageShowTimes.assign(static_cast<size_t>(modMainStart::FileList().ListCount()) + 1, commonInterval);
  modMainStart::PresentationRunning[0] = false;
  viewer::FirstListShown = true;
  // The callback is taken out before it runs, so it fires once even if the path it opens leads
  // back here.
  if (whileViewing) std::exchange(whileViewing, {})();
}

OpenerTest::OpenerTest() : clock(0, LocalNoon()), folder(pmtest::FreshFolder("open")) {
  modMainStart::ResetCoreState();
  viewer::FirstListShown = false;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  ZipMessages::UseProgramServices();
  tk::Load(tk::FormOf<frmResources>());
  app::BindResourceTimers(tk::FormOf<frmResources>());
  main = &tk::FormOf<pmtest::PageWindowStandIn>();
  ui::SetMainWindow(main);
  cache_.emplace();
  standInAttached_.emplace(*main);
  WatchShows();
  modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
  platform::RemoveReceiverFile();
}

OpenerTest::~OpenerTest() {
  // Let go before the window it stands in front of unloads.
  watched_.reset();
  // The slots and the shown pictures bound to this test's windows are let go.
  cache_.reset();
  viewer::ResetViewerState();
  ui::SetMainWindow(nullptr);
  ZipMessages::SetTextSource({});
  ZipMessages::SetErrorBox({});
  tk::DestroyAllForms();
  // The main window's unload leaves the modal guard paused.
  modEscuchaba::ResetModalGuard();
  // Reset only after the forms are gone, because unloading a window still runs code that can
  // change this state.
  modMainStart::ResetCoreState();
  viewer::FirstListShown = false;
  host.ExpectAllUsed();
}

frmMain& OpenerTest::LoadMainWindow() {
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  frmMain& window = tk::FormOf<frmMain>();
  ui::SetMainWindow(&window);
  // The window attaches itself as it loads: the shows are heard in front of it from then on.
  watched_.reset();
  tk::Load(window);
  WatchShows();
  return window;
}

void OpenerTest::WatchShows() {
  // Replaces an earlier watcher, if there is one. The callback holds this, so the destructor ends
  // it before the fixture goes.
  watched_.emplace([this](const viewer::PagesNotice& notice) {
    if (notice.stage == viewer::PagesNotice::Stage::Shown) hooks.Log("show " + std::to_string(notice.first));
  });
}

void OpenerTest::Pass(int64_t ms) {
  const int64_t end = clock.Milliseconds() + ms;
  // One wait may end before the full time has passed, so the rest is worked out anew: with 300 ms
  // asked for and 100 gone, the next wait is for 200. With 0 ms the loop is not entered and no
  // events run.
  for (int64_t now = clock.Milliseconds(); now < end; now = clock.Milliseconds()) tk::WaitForEvents(end - now);
}

Texts OpenerTest::Pages() const {
  Texts pages;
  for (int32_t i = 0; i < modMainStart::FileList().ListCount(); ++i) pages.push_back(modMainStart::FileList().List(i));
  return pages;
}

// Holds the prompts of all boxes recorded so far, so a test that loops over cases has to skip
// those of the earlier ones.
Texts OpenerTest::Prompts() const {
  Texts prompts;
  for (const tk::TestHost::MsgBoxCall& box : host.MsgBoxes()) prompts.push_back(box.prompt);
  return prompts;
}

// The name may contain folders, as in "b/2.jpg"; they are created first. A failed write marks the
// test as failed, but the path is still returned.
std::string OpenerTest::File(const std::string& name, const std::string& bytes) const {
  const std::string path = folder + "/" + name;
  fs::create_directories(fs::path(path).parent_path());
  EXPECT_TRUE(pmtest::WriteFile(path, bytes));
  return path;
}

std::string OpenerTest::Picture(const std::string& name) const {
  return File(name, pictest::Png(pictest::Sample(8, 6)));
}

// Packs the files with the zip program, run inside a fresh source folder so that the entries carry
// relative names. The archive name needs an extension, because zip adds .zip to a name without one
// and the returned path would not match. Reusing a name within one test adds to the existing
// archive.
std::string OpenerTest::Zip(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& files) const {
  const std::string sources = pmtest::FreshFolder("src");
  platform::ProcessRequest request;
  request.program = "zip";
  request.arguments = {"-q", "-X", folder + "/" + name};
  request.workingFolder = sources;
  for (const auto& [file, content] : files) {
    fs::create_directories(fs::path(sources + "/" + file).parent_path());
    pmtest::WriteFile(sources + "/" + file, content);
    request.arguments.push_back(file);
  }
  platform::WaitOptions wait;
  // A zip that hangs fails the test after a minute instead of stalling the whole run.
  wait.timeoutMs = 60000;
  EXPECT_TRUE(platform::RunProcess(request, wait).Succeeded()) << name;
  return folder + "/" + name;
}

std::string OpenerTest::ZipPages(const std::string& name, const Texts& pages) const {
  std::vector<std::pair<std::string, std::string>> files;
  // Each entry's content is its own name: enough to list and order pages, but not a picture that
  // can be decoded.
  for (const std::string& page : pages) files.emplace_back(page, page);
  return Zip(name, files);
}

}  // namespace openertest
