// The program's end (a termination signal, a log-off) coming while a question is open, for every
// question whose answer would start something: the end answers what does nothing, whatever the
// box's default and whatever the window's state, the code after the question starts nothing, and
// the end then unloads every window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/modMainStartReminder.h"
#include "containers/PresentationPreviewHooks.h"
#include "containers/frmPasswordInput.h"
#include "containers/jobs/frmFileInfo.h"
#include "containers/jobs/modProcessProgress.h"
#include "containers/modManageCompressFiles.h"
#include "containers/modUn7Zip.h"
#include "core/ConfigSlotNames.h"
#include "core/ProgramBuild.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStartState.h"
#include "exports/frmToVideo.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/commands/CreateRules.h"
#include "manager/StoreFiles.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/Clock.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/PresentationPreview.h"
#include "slideshow/frmPreview.h"
#include "start/LocalTimes.h"
#include "support/RecordingOpener.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;

// The jobs a progress window would run, counted instead.
struct CountingJobs : modProcessProgress::JobRunners {
  int runs = 0;
  void SaveCurrentPageToFolder(tk::ListBox&, int16_t&, int16_t&) override { ++runs; }
  modProcessProgress::CreateOutcome CreateZipArchive(tk::ListBox&, const std::string&) override {
    ++runs;
    return modProcessProgress::CreateOutcome::Failed;
  }
  modProcessProgress::CreateOutcome CreateRarArchive(tk::ListBox&, const std::string&, const std::string&) override {
    ++runs;
    return modProcessProgress::CreateOutcome::Failed;
  }
};

// The fixture's page loader, its loads counted.
struct CountingLoader : pagetest::TurningLoader {
  int loads = 0;
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& container,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    ++loads;
    return TurningLoader::LoadPageImage(target, pageName, container, options);
  }
};

class EndDuringQuestionTest;

struct Question {
  const char* name;
  // Reaches the question in the test's world; the end comes while it is open.
  std::function<void(EndDuringQuestionTest&)> ask;
  // Nothing of what the question asked for was done.
  std::function<void(EndDuringQuestionTest&)> expectNothingDone;
};

// A failing row is told by its name.
void PrintTo(const Question& question, std::ostream* out) {
  *out << question.name;
}

// The main window with the program's openers over a folder of the test's own, where the settings
// and the comic manager's stores lie; the desktop's opener and ffmpeg stood in for.
class EndDuringQuestionTest : public pagetest::RealOpenersTest, public testing::WithParamInterface<Question> {
 protected:
  EndDuringQuestionTest() {
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
    modSearchCache::ResetSearchCacheState();
    // The end's unload runs for real: it must not set the wallpaper from the test's pages.
    SetSlot(cfg::kAutoWallpaperSlot, "0");
    noWorker.processes.StandIn("xdg-open");
    noWorker.processes.StandIn("ffmpeg");
  }
  ~EndDuringQuestionTest() override { modSearchCache::ResetSearchCacheState(); }

 public:
  using LoadedMainWindowTest::main;
  using PageEngineFakes::host;
  using RealOpenersTest::folder;

  // The end asked as a termination signal asks it, while a question is open.
  void EndNow() {
    endAsked = true;
    tk::EndSession();
  }
  // A box's answerer: the end comes, then the user presses Enter, the box's default.
  std::function<int(int)> EndThenDefault() {
    return [this](int buttons) {
      EndNow();
      return tk::DefaultMsgBoxResult(buttons);
    };
  }

  // A comic of `pages` pages made by the zip program (the fake extractor gives its pages), opened
  // as the reader opens one.
  std::string OpenComic(const std::string& name, int pages = 3) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= pages; ++i) entries.emplace_back("0" + std::to_string(i) + ".jpg", "");
    return Opened(ZipArchive(folder + "/" + name, entries));
  }
  std::string Opened(const std::string& path) {
    app::OpenPath(path, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    return path;
  }
  // An archive packed from these files by `command` ("ARC" stands for the archive's path).
  std::string Packed(const std::string& command, const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files) const {
    const std::string source = pmtest::FreshFolder("source");
    for (const auto& [file, bytes] : files) pmtest::WriteFile(source + "/" + file, bytes);
    const std::string path = folder + "/" + name;
    std::string run = command;
    run.replace(run.find("ARC"), 3, "'" + path + "'");
    EXPECT_EQ(std::system(("cd '" + source + "' && " + run + " >/dev/null").c_str()), 0) << run;
    return path;
  }

  // The ratings store holding two ratings as the manager writes them, its bytes kept in
  // ratingsBefore; the first comic rated.
  std::string WriteTwoRatings() {
    const std::string first = folder + "/first.cbz", second = folder + "/second.cbz";
    pmtest::WriteFile(first, std::string(100, 'a'));
    pmtest::WriteFile(second, std::string(200, 'b'));
    ratingsBefore = "0*0\r\n" + modManageCompressFiles::GetFileQuickIdText(first) + "*7\r\n" +
                    modManageCompressFiles::GetFileQuickIdText(second) + "*2\r\n";
    pmtest::WriteFile(RatingsPath(), ratingsBefore);
    return first;
  }
  std::string RatingsPath() const { return folder + "/" + manager::kRatingsFileName; }
  // The manager opened as Ctrl+F opens it, `inside` played while it is open.
  void InManager(std::function<void(frmSearchCb&)> inside) {
    host.OnModal<frmSearchCb>(std::move(inside));
    main.menuSearch_Click();
  }

  // The starts of the program of this name, through the desktop or as a job's tool.
  int Starts(const std::string& program) const {
    int count = 0;
    for (const std::string& line : noWorker.processes.Starts())
      count += line.find("/" + program + " ") != std::string::npos || line.rfind(program + " ", 0) == 0;
    return count;
  }

  // The creation command over the open comic, its name chosen in the save dialog.
  void CreateComic() {
    host.AnswerSaveFile({true, {folder + "/made.cbz"}, mainwindow::kCbzFilter});
    main.menuCrearComprimido_Click();
  }

  bool endAsked = false;
  std::string ratingsBefore;
  pmtest::RecordingOpener desktopOpener;
  CountingJobs jobs;
  modProcessProgress::ScopedJobRunners useJobs{jobs};
  CountingLoader countingLoader;
};

using T = EndDuringQuestionTest;

const Question kQuestions[] = {
    {"TheManagersDeleteRatingsWhoseDefaultIsYes",
     [](T& t) {
       t.OpenComic("story.cbz");
       t.WriteTwoRatings();
       t.InManager([&t](frmSearchCb& manager) {
         t.host.AnswerMsgBox(t.EndThenDefault());
         manager.cmdClearRatings.Raise(manager.cmdClearRatings.Click);
       });
     },
     [](T& t) { EXPECT_EQ(pmtest::ReadFile(t.RatingsPath()), t.ratingsBefore); }},
    {"TheManagersImportOfRatingsChosenAsTheEndCame",
     [](T& t) {
       const std::string first = t.WriteTwoRatings();
       const std::string imported = t.folder + "/other.pmr";
       pmtest::WriteFile(imported, modManageCompressFiles::GetFileQuickIdText(first) + "*1\r\n");
       t.InManager([&t, imported](frmSearchCb& manager) {
         t.host.AnswerOpenFileBy([&t, imported] {
           t.EndNow();
           return tk::FileDialogResult{true, {imported}, 1};
         });
         manager.cmdImport.Raise(manager.cmdImport.Click);
       });
     },
     [](T& t) { EXPECT_EQ(pmtest::ReadFile(t.RatingsPath()), t.ratingsBefore); }},
    {"CentringTheZoomWhoseDefaultIsYes",
     [](T& t) {
       t.host.AnswerMsgBox(t.EndThenDefault());
       t.main.menuHCentrarZoom_Click();
     },
     [](T& t) {
       EXPECT_FALSE(t.main.menuHCentrarZoom.Checked());
       EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[cfg::kCentreAcrossSlot]);
     }},
    {"TheNewVersionItemWhoseDefaultIsYes",
     [](T& t) {
       t.host.AnswerMsgBox(t.EndThenDefault());
       t.main.mnuNewVersion_Click();
     },
     [](T& t) { EXPECT_EQ(t.Starts("xdg-open"), 0); }},
    {"TheNewVersionReminderWhoseDefaultIsYes",
     [](T& t) {
       t.OpenComic("story.cbz");
       pmtest::WriteFile(t.folder + "/pelmorad.cfg", "");
       modMainStart::AppConfig.ConfigWritable = true;
       modMainStart::AppConfig.Slot(cfg::kReminderCountSlot) = "";
       const modMainStart::BuildMonth month = modMainStart::kNewVersionReminderFrom;
       platform::FakeClock clock(1, pmtest::LocalTime(month.year, month.month, 15, 12));
       const platform::ScopedClock useClock(clock);
       t.host.AnswerMsgBox(t.EndThenDefault());
       app::ShowNewVersionReminder();
     },
     [](T& t) {
       EXPECT_EQ(t.Starts("xdg-open"), 0);
       // The comic stays the one the next start reopens.
       EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
     }},
    {"ThePresentationOfAnOpenedComicWhoseDefaultIsYes",
     [](T& t) {
       // Pages in a tar archive, as its library reads them, and the presentation's times.
       const std::string comic =
           t.Packed("tar -cf ARC .", "show.cbt",
                    {{"01.jpg", pagetest::PageBytes(10, 11, "01")},
                     {"02.jpg", pagetest::PageBytes(10, 12, "02")},
                     {"ConfigPresentation.txt", modArchiveInfo::PresentationBanner() + "0\r\n1\r\n3\r\n3"}});
       t.host.AnswerMsgBox(t.EndThenDefault());
       t.Opened(comic);
     },
     [](T& t) {
       EXPECT_FALSE(t.main.menuAutoShow.Checked());
       EXPECT_FALSE(t.main.m_bFullScreen);
     }},
    {"PointingAtAMissingUnpackerWhoseDefaultIsYes",
     [](T& t) {
       const std::string comic = t.Packed("7zz a -bd -psecret ARC .", "locked.cb7", {{"01.jpg", "one"}});
       modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = t.folder + "/no-7zz";
       t.host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) {
         dialog.txtPassword.SetText("secret");
         dialog.cmdAceptar.SetValue(true);
       });
       t.host.AnswerMsgBox(t.EndThenDefault());
       std::string info, presentation;
       modUn7Zip::List7ZipImages(comic, tk::FormOf<frmResources>().ListInputAux, true, true, true, info, presentation);
     },
     [](T& t) {
       EXPECT_TRUE(t.host.FileRequests().empty());
       EXPECT_EQ(modMainStart::AppConfig.Slot(cfg::kSevenZipSlot), t.folder + "/no-7zz");
     }},
    {"TheVideosOverwriteWhoseDefaultIsYes",
     [](T& t) {
       t.OpenComic("story.cbz");
       const std::string ffmpeg = t.folder + "/ffmpeg";
       pmtest::WriteFile(ffmpeg, "#!/bin/sh\n");
       chmod(ffmpeg.c_str(), 0755);
       pmtest::WriteFile(t.folder + "/out.mp4", "an earlier video");
       const imaging::ScopedImagingHooks counted(t.countingLoader);
       t.host.OnModal<frmToVideo>([&t, ffmpeg](frmToVideo& dialog) {
         dialog.txtPath0.SetText(ffmpeg);
         dialog.cmbSound.SetListIndex(0);
         dialog.txtPath2.SetText(t.folder + "/out");
         t.host.AnswerMsgBox(t.EndThenDefault());
         dialog.cmdAceptar.SetValue(true);
       });
       t.main.menuCrearVideo_Click();
     },
     [](T& t) {
       EXPECT_EQ(pmtest::ReadFile(t.folder + "/out.mp4"), "an earlier video");
       EXPECT_EQ(t.countingLoader.loads, 0);  // no frame made
       EXPECT_EQ(t.Starts("ffmpeg"), 0);
     }},
    {"TheCreationsOptionsWindow",
     [](T& t) {
       t.OpenComic("story.cbz");
       t.host.OnModal<frmFileInfo>([&t](frmFileInfo&) { t.EndNow(); });
       t.CreateComic();
     },
     [](T& t) {
       EXPECT_EQ(t.jobs.runs, 0);
       EXPECT_FALSE(fs::exists(t.folder + "/made.cbz"));
     }},
    {"TheCreationsPresentationPreview",
     [](T& t) {
       t.OpenComic("story.cbz");
       slideshow::InstallPresentationPreview();
       t.host.OnModal<frmFileInfo>([](frmFileInfo& options) {
         options.chkPresentation.SetValue(tk::vbChecked);
         options.cmdAceptar.SetValue(true);
       });
       t.host.OnModal<frmPreview>([&t](frmPreview&) { t.EndNow(); });
       t.CreateComic();
       core::HookSlot<containers::PresentationPreviewHooks>::Install(nullptr);
     },
     [](T& t) {
       EXPECT_EQ(t.jobs.runs, 0);
       EXPECT_FALSE(fs::exists(t.folder + "/made.cbz"));
     }},
};

TEST_P(EndDuringQuestionTest, TheEndAnswersWhatDoesNothingAndNothingStarts) {
  GetParam().ask(*this);
  EXPECT_TRUE(endAsked);  // the question was reached, and the end came while it was open
  GetParam().expectNothingDone(*this);
  // The end goes on: every window is unloaded and the program ends.
  watched.reset();
  EXPECT_EQ(tk::RunMainLoop(), 0);
  EXPECT_TRUE(tk::Forms().empty());
}

INSTANTIATE_TEST_SUITE_P(Questions, EndDuringQuestionTest, testing::ValuesIn(kQuestions),
                         [](const testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

}  // namespace
