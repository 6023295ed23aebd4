// The main window's unload as a whole, on the hidden window: what reaches the settings file, what
// is deleted and what is started. The comic manager's steps and the program's new start are
// recorded in order; the ASCII-art library is seen freed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "containers/DocumentReaders.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modConvertToASCII.h"
#include "imaging/modVisualFunctions.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/shell/EndWithoutDisplay.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "support/FakeProcessRunner.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "viewer/ReadAheadLane.h"
#include "viewer/modReadAhead.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kComic = "/books/Story.cbz";

struct RecordingStores : core::OpenerHooks {
  explicit RecordingStores(std::vector<std::string>& log) : log(log) {}
  void SavePagePosition() override {
    log.push_back("position");
    if (failing) throw std::runtime_error("no room for the positions");
  }
  void CheckAskRating() override {
    log.push_back("rating");
    if (whileAsking) whileAsking();
  }
  std::vector<std::string>& log;
  bool failing = false;
  std::function<void()> whileAsking;  // what happens while the question waits
};

class ClosingTest : public MainWindowTest {
 protected:
  ClosingTest() {
    modMainStart::AppConfig.ConfigFile.b_SetPath(path, false, true);
    modMainStart::AppConfig.WriteAll();
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    // The program started anew takes its place in the steps' log; the ASCII-art library is freed
    // last, after it.
    processes.StandIn(fs::path(Program()).filename().string(),
                      {.effect = [this](const platform::ProcessRequest& request) {
                        log.push_back("start " + pmtest::FakeProcessRunner::StartLine(request));
                        EXPECT_TRUE(modConvertToASCII::ASCIICalibrated) << "freed before the new start";
                      }});
  }

  // Lines another copy wrote to the file since this one read it.
  void OnDisk(const configtest::Slots& slots) const {
    std::vector<std::string> lines = configtest::FileSlots(path);
    for (const auto& [slot, text] : slots) lines[static_cast<size_t>(slot)] = text;
    CReadWriteFile file;
    file.b_SetPath(path, true, false);
    ASSERT_TRUE(file.b_WriteLines(lines, false));
  }

  // The loaded window with page `page` of an 11-page comic on screen, in a run that may make work
  // folders again.
  frmMain& ShowingComic(int16_t page) {
    frmMain& form = LoadMain();
    modManageFiles::SetWorkFoldersClosed(false);
    modMainStart::IFileList& list = modMainStart::FileList();
    for (int k = 1; k <= 11; ++k) list.AddItem("page" + std::to_string(k) + ".jpg", -1);
    list.SetTag(kComic);
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::CurrentPage = {page, -1};
    modConvertToASCII::ASCIICalibrated = true;  // the ASCII-art view was used
    return form;
  }

  static std::string Program() { return platform::RunningProgramFile(); }

  // The names beginning with "PMTEMP" in the system temporary folder.
  static std::vector<std::string> WorkFoldersNow() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(modManageFiles::GetSystemTempFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("PMTEMP")) names.push_back(name);
    }
    return names;
  }

  pmtest::IsolatedEnvironment environment;
  std::string path = environment.config + "/pelmorad.cfg";
  std::vector<std::string> log;
  RecordingStores stores{log};
  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
  core::ScopedOpenerHooks storesInstalled{stores};
};

TEST_F(ClosingTest, AComicsPageAndTheRunsCountsAreWrittenBeforeTheWritersFirstTick) {
  platform::FakeClock clock{0, sys_days{2024y / March / 31} + 10h + 3min + 1s};
  platform::ScopedClock clockInstalled{clock};
  modMainStart::SessionStart = sys_days{2024y / March / 31} + 10h + 59s;
  modMainStart::SessionComicsOpened = 1;
  modMainStart::SessionImagesPrinted = 2;
  frmMain& form = ShowingComic(3);
  modEnqueueFromExplorer::StoreActiveWindowHandle(form.hWnd());
  OnDisk({{11, "10"}, {63, "4"}, {85, ""}, {96, "/other/copy.cbz"}});
  pmtest::WriteFile(modMainStart::TempFolder + "p04.pmtmp.jpg", "half a page");
  pmtest::WriteFile(modMainStart::TempFolder + "FileInfo.txt", "about");
  const std::vector<std::string> before = configtest::FileSlots(path);
  ASSERT_EQ(tk::FormOf<frmResources>().tmrReWriteCfg.Interval(), 400);

  tk::Unload(form);
  const std::vector<std::string> file = configtest::FileSlots(path);
  EXPECT_EQ(file[96], kComic);
  EXPECT_EQ(file[97], "3");
  EXPECT_EQ(file[11], "13");
  EXPECT_EQ(file[63], "5");
  EXPECT_EQ(file[85], "2");
  // A hidden window leaves its state as it was.
  for (int slot = 110; slot <= 114; ++slot) EXPECT_EQ(file[static_cast<size_t>(slot)], before[slot]) << slot;
  EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), 0);
  EXPECT_FALSE(fs::exists(modMainStart::TempFolder));
  EXPECT_EQ(log, (std::vector<std::string>{"position", "rating"}));
  EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
}

TEST_F(ClosingTest, AnImportRestartsTheProgramAndSkipsWhatItReplaced) {
  const std::string restart = "start " + Program();
  struct Case {
    const char* name;
    bool settings, ratings, positions;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"nothing imported", false, false, false, {"position", "rating"}},
      {"settings imported", true, false, false, {"position", "rating", restart}},
      {"ratings imported", false, true, false, {"position", restart}},
      {"positions imported", false, false, true, {"rating", restart}},
      {"all three", true, true, true, {restart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    frmMain& form = ShowingComic(3);
    OnDisk({{63, "4"}, {96, ""}});
    const std::string imported = pmtest::ReadFile(path);
    modMainStart::AppConfig.ChangeSetting(50, "changed here");
    modMainStart::SessionComicsOpened = 1;
    form.m_ExitAfterImportCfg = c.settings;
    form.m_ExitAfterImportRat = c.ratings;
    form.m_ExitAfterImportPos = c.positions;

    tk::Unload(form);
    EXPECT_EQ(log, c.steps);
    EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
    if (c.settings) {
      EXPECT_EQ(pmtest::ReadFile(path), imported);
    } else {
      const std::vector<std::string> file = configtest::FileSlots(path);
      EXPECT_EQ(file[96], kComic);
      EXPECT_EQ(file[63], "5");
    }
  }
}

TEST_F(ClosingTest, AStepThatFailsDoesNotStopTheStepsAfterIt) {
  const std::string restart = "start " + Program();
  struct Case {
    const char* name;
    bool settingsImported;
    bool fileGone;  // the settings cannot be written
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"the settings written first", false, false, {"position", "rating"}},
      {"the settings file gone", false, true, {"position", "rating"}},
      {"after an import of the settings", true, false, {"position", "rating", restart}},
  };
  stores.failing = true;
  const std::string pdf = modManageFiles::GetSystemTempFolder() + "PMTEMPPDF" + std::to_string(getpid()) + "aB3dE9/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    frmMain& form = ShowingComic(3);
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    pmtest::WriteFile(modMainStart::TempFolder + "p04.pmtmp.jpg", "half a page");
    fs::create_directories(pdf);
    pmtest::WriteFile(pdf + "1.png", "page");
    modMainStart::PdfTempFolder = pdf;
    if (c.fileGone) {
      ASSERT_EQ(unlink(path.c_str()), 0);
    }
    form.m_ExitAfterImportCfg = c.settingsImported;
    ASSERT_NE(form.m_hBigIcon, 0);

    tk::Unload(form);
    EXPECT_EQ(log, c.steps);
    EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
    EXPECT_FALSE(fs::exists(modMainStart::TempFolder));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(form.m_hBigIcon, 0);
  }
}

// A tar or 7z comic's page is extracted into the run's folder, made again when it is gone: the
// read-ahead's extraction that comes after the unload's clean-up made a new one, left behind.
TEST_F(ClosingTest, NothingReadAfterTheUnloadHasBegunMakesAWorkFolder) {
  struct Case {
    const char* name;
    std::function<bool()> readLate;  // true when it got a folder
  };
  const Case cases[] = {
      {"a page of a 7z or tar comic",
       [] {
         modMainStart::ArchiveKind = containers::k7ZipKind;
         return modVisualFunctions::FindPageFile("page1.jpg", kComic, modVisualFunctions::ForOpenDocument({}).document,
                                                 false)
             .found;
       }},
      {"the run's folder asked for", [] { return modMainStart::TempFolderReady(); }},
      {"the background worker of a list",
       [] {
         modMainStart::ArchiveKind = containers::kZipKind;
         modMultiThreadingExtract::StartBackgroundExtraction(1, kComic);
         return !modMultiThreadingExtract::PreExtractFolder.empty();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = ShowingComic(3);
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    tk::Unload(form);
    ASSERT_EQ(WorkFoldersNow(), std::vector<std::string>{});

    EXPECT_FALSE(c.readLate());
    EXPECT_EQ(WorkFoldersNow(), std::vector<std::string>{});
    modMultiThreadingExtract::EndBackgroundExtraction();
  }
}

// Holds the jobs posted to it, runs none, and notes each one cancelled.
class HoldingLane : public viewer::ReadAheadLane {
 public:
  uint64_t Post(Job) override { return ++posted; }
  void Cancel(uint64_t id) override { cancelled.insert(id); }
  uint64_t posted = 0;
  std::set<uint64_t> cancelled;

 private:
  viewer::ScopedReadAheadLane installed_{*this};
};

// A page read ahead comes in to a slot of the page cache, whose pictures are the resource
// window's: one that came after the unload was drawn into a window gone (a crash at the end of a
// session ended during page turns). The unload drops every page under way.
TEST_F(ClosingTest, TheUnloadDropsThePagesBeingReadAhead) {
  HoldingLane lane;
  frmMain& form = ShowingComic(3);
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  viewer::SetReadAheadWindow(3, 3, 2, 1);
  viewer::ReadAheadPass();
  ASSERT_EQ(viewer::ReadAheadUnderWay(), 3);
  ASSERT_EQ(lane.posted, 3u);

  tk::Unload(form);
  EXPECT_EQ(viewer::ReadAheadUnderWay(), 0);
  EXPECT_EQ(lane.cancelled, (std::set<uint64_t>{1, 2, 3}));
}

// The display gone: the unload's steps that need no window run, each once, and nothing shows.
TEST_F(ClosingTest, WithoutADisplayTheClosingStepsThatNeedNoWindowRunOnce) {
  struct Case {
    const char* name;
    bool mainWindow;   // a main window is loaded
    bool whileAsking;  // the display goes while the unload asks for a rating
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"while the main window shows a comic", true, false, {"position"}},
      {"while the unload asks for a rating", true, true, {"position", "rating"}},
      {"without a main window", false, false, {}},
  };
  const std::string pdf = modManageFiles::GetSystemTempFolder() + "PMTEMPPDF" + std::to_string(getpid()) + "aB3dE9/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    DestroyWindows();
    modManageFiles::SetWorkFoldersClosed(false);
    frmMain* form = c.mainWindow ? &ShowingComic(3) : nullptr;
    if (form != nullptr) modEnqueueFromExplorer::StoreActiveWindowHandle(form->hWnd());
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    pmtest::WriteFile(modMainStart::TempFolder + "p04.pmtmp.jpg", "half a page");
    fs::create_directories(pdf);
    pmtest::WriteFile(pdf + "1.png", "page");
    modMainStart::PdfTempFolder = pdf;
    // The comic manager's preview, open as the display goes.
    const std::string preview = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Preview, false);
    pmtest::WriteFile(preview + "cover.jpg", "cover");
    modMainStart::SessionComicsOpened = 1;
    OnDisk({{63, "4"}, {96, ""}, {97, ""}});
    stores.whileAsking = c.whileAsking ? mainwindow::EndWithoutDisplay : std::function<void()>();

    if (c.whileAsking)
      tk::Unload(*form);
    else
      mainwindow::EndWithoutDisplay();
    EXPECT_EQ(log, c.steps);
    const std::vector<std::string> file = configtest::FileSlots(path);
    EXPECT_EQ(file[96], c.mainWindow ? kComic : "");
    EXPECT_EQ(file[97], c.mainWindow ? "3" : "");
    // The run's comic counted once, even when the display went in the middle of the unload.
    EXPECT_EQ(file[63], c.mainWindow ? "5" : "4");
    EXPECT_FALSE(fs::exists(modMainStart::TempFolder));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(preview));
    EXPECT_EQ(WorkFoldersNow(), std::vector<std::string>{});
    EXPECT_FALSE(modMainStart::TempFolderReady());
    if (form != nullptr) {
      EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), 0);
      // The window is left as it is: no unload runs for it.
      if (!c.whileAsking) {
        EXPECT_TRUE(form->IsLoaded());
      }
    }
  }
}

}  // namespace
