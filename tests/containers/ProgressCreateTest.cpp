// The creation progress window, driven by a stand-in creator as the archive creator drives it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/EndRequest.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
namespace jobs = modProcessProgress;
using archivetest::ArchiveTest;

using tk::vk::kEscape;
constexpr double kCreateBarWidth = 6135;
// The bar at the fourth of four pages.
constexpr double kFourthPageBar = 1 + 3 * kCreateBarWidth / 4;

// Builds nothing itself: the test's job drives the window and writes what it likes.
struct StandInCreator : jobs::JobRunners {
  std::function<jobs::CreateOutcome(frmProgressCreateCb&, const std::string&)> job;
  std::vector<std::string> paths;
  jobs::CreateOutcome CreateZipArchive(tk::ListBox&, const std::string& path) override {
    paths.push_back(path);
    return job(tk::FormOf<frmProgressCreateCb>(), path);
  }
};

struct RecentFiles : core::OpenerHooks {
  std::vector<std::string> added;
  void AñadirReciente(const std::string& path) override { added.push_back(path); }
};

// Adds pages p1.jpg to p4.jpg, running `afterLastPage` before the end.
void FourPages(frmProgressCreateCb& window, const std::string& path, const std::function<void()>& afterLastPage = {}) {
  window.IniciarProgreso(path, "p1.jpg", 4);
  for (const char* page : {"p2.jpg", "p3.jpg", "p4.jpg"}) window.AumentarProgreso(page);
  if (afterLastPage) afterLastPage();
}

class ProgressCreateTest : public ArchiveTest {
 protected:
  ~ProgressCreateTest() override { jobs::JobList = nullptr; }

  // Stores a ZIP job and shows the window as the create command does.
  void ShowWindow(const std::string& path) {
    jobs::SetCreateCbJob(holder.ListInputAux, path, true, "");
    tk::FormOf<frmProgressCreateCb>().Show(tk::vbModal);
  }
  // The window's state once the job has returned, then OK.
  void ExpectEnded(const std::string& line, double bar = kCreateBarWidth) {
    host.OnModal<frmProgressCreateCb>([line, bar](frmProgressCreateCb& window) {
      EXPECT_EQ(window.LblCreating.Caption(), line);
      EXPECT_EQ(window.lblProgress.Caption(), "");
      EXPECT_EQ(window.Shape2.Width(), bar);
      EXPECT_TRUE(window.cmdAceptar.Enabled());
      EXPECT_FALSE(window.cmdCancelar.Enabled());
      window.cmdAceptar.SetValue(true);
    });
  }

  StandInCreator creator;
  jobs::ScopedJobRunners scopedRunners{creator};
  RecentFiles recent;
  core::ScopedOpenerHooks scopedRecent{recent};
};

TEST_F(ProgressCreateTest, TheCounterThePageAndTheBarFollowTheJob) {
  struct OnTop : core::CoreHooks {
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  core::ScopedCoreHooks scopedOnTop{onTop};
  std::vector<double> widths;
  creator.job = [&](frmProgressCreateCb& window, const std::string& path) {
    EXPECT_TRUE(window.Topmost());  // as the main window is
    EXPECT_EQ(window.Caption(), "Create comic file");
    EXPECT_EQ(window.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(window.cmdCancelar.Caption(), "Cancel");
    window.IniciarProgreso(path, "p1.jpg", 4);
    EXPECT_EQ(window.LblCreating.Caption(), "Creating x.cbz (1/4)");
    EXPECT_EQ(window.lblProgress.Caption(), "Adding p1.jpg");
    EXPECT_FALSE(window.cmdAceptar.Enabled());
    EXPECT_TRUE(window.cmdCancelar.Enabled());
    // The job may add more pages than it announced; the bar stays in its frame.
    for (const char* page : {"p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"}) {
      widths.push_back(window.Shape2.Width());
      window.AumentarProgreso(page);
      EXPECT_LE(window.Shape2.Width(), kCreateBarWidth);
      if (std::string(page) == "p4.jpg") {
        EXPECT_EQ(window.LblCreating.Caption(), "Creating x.cbz (4/4)");
        EXPECT_EQ(window.lblProgress.Caption(), "Adding p4.jpg");
      }
    }
    pmtest::WriteFile(path, "the new archive");
    window.FinalizarProgreso(false);
    return jobs::CreateOutcome::Built;
  };
  ExpectEnded("x.cbz created successfully");
  ShowWindow(pmtest::FreshFolder("create") + "/x.cbz");
  EXPECT_EQ(widths, (std::vector<double>{1, 1 + kCreateBarWidth / 4, 1 + 2 * kCreateBarWidth / 4,
                                         1 + 3 * kCreateBarWidth / 4, kCreateBarWidth}));
}

TEST_F(ProgressCreateTest, TheLastLineTellsHowTheJobEnded) {
  struct Case {
    const char* name;
    std::string built = "x.cbz";  // in the test's folder
    bool oldFile = false;         // a file is there before
    bool writes = true;           // the creator leaves an archive
    bool error = false;           // the creator reports an error
    bool cancel = false;          // Cancel is pressed after the last page
    bool endOnceWhole = false;    // the end is asked once the archive is in place
    int16_t leftOut = 0;
    bool ends = true;  // the creator calls FinalizarProgreso
    // From the end of the creator on.
    mode_t archiveMode = 0600;
    std::string line;
    std::string recent;  // "" when nothing is added
  };
  const Case cases[] = {
      {.name = "a new archive", .line = "x.cbz created successfully", .recent = "x.cbz"},
      {.name = "one replacing a file", .oldFile = true, .line = "x.cbz created successfully", .recent = "x.cbz"},
      {.name = "a folder named with the mark keeps it",
       .built = "a.pmtmp.d/x.cbz",
       .line = "x.cbz created successfully",
       .recent = "a.pmtmp.d/x.cbz"},
      {.name = "two pages left out",
       .leftOut = 2,
       .line = "x.cbz created successfully (2 of 4 pages could not be added)",
       .recent = "x.cbz"},
      {.name = "no archive at the end", .writes = false, .line = "Error creating x.cbz"},
      {.name = "an archive that cannot be read", .archiveMode = 0, .line = "Error creating x.cbz"},
      {.name = "an error", .error = true, .line = "Error creating x.cbz"},
      {.name = "cancelled after its last page", .oldFile = true, .cancel = true, .line = "Cancelled by user"},
      {.name = "a job that returns without its end", .ends = false, .line = "Error creating x.cbz"},
      {.name = "the end asked once the archive is whole",
       .endOnceWhole = true,
       .line = "x.cbz created successfully",
       .recent = "x.cbz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::ModesEnforced modes;
    ASSERT_TRUE(modes.Active());
    recent.added.clear();
    modMainStart::SessionComicsCreated = 0;
    const pmtest::EndRequestCleared cleared;
    const std::string root = pmtest::FreshFolder("create") + "/";
    const std::string built = root + c.built, folder = fs::path(built).parent_path().string();
    fs::create_directories(folder);
    if (c.oldFile) {
      ASSERT_TRUE(pmtest::WriteFile(built, "the old archive"));
    }
    creator.job = [&](frmProgressCreateCb& window, const std::string& path) {
      FourPages(window, path, [&] {
        if (c.cancel) window.cmdCancelar.SetValue(true);
      });
      if (c.writes) {
        pmtest::WriteFile(path, "the new archive");
        chmod(path.c_str(), c.archiveMode);
      }
      if (c.endOnceWhole) platform::RequestEnd();
      const bool built = c.writes && !c.error && !c.cancel;
      if (c.ends) window.FinalizarProgreso(c.error, c.leftOut, built);
      if (c.cancel) return jobs::CreateOutcome::Cancelled;
      return c.writes && !c.error ? jobs::CreateOutcome::Built : jobs::CreateOutcome::Failed;
    };
    // A cancelled job's bar stays where its pages stopped.
    ExpectEnded(c.line, c.cancel ? kFourthPageBar : kCreateBarWidth);
    ShowWindow(built);
    EXPECT_EQ(recent.added, c.recent.empty() ? std::vector<std::string>{} : std::vector<std::string>{root + c.recent});
    EXPECT_EQ(modMainStart::SessionComicsCreated, c.recent.empty() ? 0 : 1);
  }
}

// The remark on pages left out is the selected language's, with its counts where the language
// puts them.
TEST_F(ProgressCreateTest, TheRemarkOnPagesLeftOutIsInTheSelectedLanguage) {
  const struct {
    const char* name;
    int16_t language;
    std::string line;
  } cases[] = {
      {"Spanish", 1, "x.cbz creado satisfactoriamente (no se pudieron añadir 3 de 4 páginas)"},
      {"French", 4, "x.cbz créé avec succès (3 pages sur 4 n'ont pas pu être ajoutées)"},
      {"German", 5, "x.cbz Erfolgreich erstellt (3 von 4 Seiten konnten nicht hinzugefügt werden)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppLanguage.SetLanguageSelected(c.language);
    const std::string path = pmtest::FreshFolder("create") + "/x.cbz";
    creator.job = [](frmProgressCreateCb& window, const std::string& built) {
      FourPages(window, built);
      pmtest::WriteFile(built, "the new archive");
      window.FinalizarProgreso(false, 3);
      return jobs::CreateOutcome::Built;
    };
    ExpectEnded(c.line);
    ShowWindow(path);
  }
  AppLanguage.SetLanguageSelected(0);
}

TEST_F(ProgressCreateTest, EachShowingRunsTheJobStoredThen) {
  creator.job = [](frmProgressCreateCb& window, const std::string& path) {
    FourPages(window, path);
    window.FinalizarProgreso(true);
    return jobs::CreateOutcome::Failed;
  };
  ExpectEnded("Error creating a.cbz");
  ShowWindow("/nowhere/a.cbz");
  ExpectEnded("Error creating b.cbz");
  ShowWindow("/nowhere/b.cbz");
  EXPECT_EQ(creator.paths, (std::vector<std::string>{"/nowhere/a.cbz", "/nowhere/b.cbz"}));
}

// Esc does nothing while the job runs and closes the ended window; a close request from the window
// manager is a Cancel while the job runs and closes the window once it has ended.
TEST_F(ProgressCreateTest, EscAndTheCloseRequest) {
  struct Case {
    const char* name;
    bool closeRequestWhileRunning;
    bool escToClose;
  };
  const Case cases[] = {
      {"Esc, then Esc again at the end", false, true},
      {"a close request, then another at the end", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    creator.job = [&](frmProgressCreateCb& window, const std::string& path) {
      FourPages(window, path, [&] {
        if (c.closeRequestWhileRunning) {
          EXPECT_FALSE(tk::Unload(window, tk::vbFormControlMenu));
          EXPECT_TRUE(window.m_bCreacionCancelada);
          EXPECT_EQ(window.Shape2.Width(), kFourthPageBar);
        } else {
          tk::input::KeyPress(window.cmdCancelar, kEscape);
          EXPECT_FALSE(window.m_bCreacionCancelada);
        }
        EXPECT_TRUE(window.IsLoaded());
      });
      window.FinalizarProgreso(false);
      return jobs::CreateOutcome::Cancelled;
    };
    host.OnModal<frmProgressCreateCb>([&](frmProgressCreateCb& window) {
      EXPECT_EQ(window.LblCreating.Caption(),
                c.closeRequestWhileRunning ? "Cancelled by user" : "Error creating x.cbz");
      if (c.escToClose) {
        tk::input::KeyPress(window.cmdAceptar, kEscape);
      } else {
        EXPECT_TRUE(tk::Unload(window, tk::vbFormControlMenu));
      }
      EXPECT_FALSE(window.IsLoaded());
    });
    ShowWindow("/nowhere/x.cbz");
  }
}

}  // namespace
