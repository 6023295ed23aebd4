#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/OpenerHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/OpenCommandsFixture.h"

// How the options dialog is played: `during` runs while it is open, then it answers OK with
// `fields` (the information box ticked when any is given) and `password`, or Cancel.
struct OptionsAnswers {
  bool ok = true;
  std::array<std::string, 4> fields;
  std::string password;
  std::function<void()> during;
  // What the dialog showed when it opened: its information texts and whether their box was ticked.
  std::array<std::string, 4> presetFields;
  bool presetFromOpenFile = false;
};

// Jobs that do no work: the commands' tests stop at the job a window was shown for.
class NoJobs : public modProcessProgress::JobRunners {
 public:
  void SaveCurrentPageToFolder(tk::ListBox&, int16_t&, int16_t&) override {}
  modProcessProgress::CreateOutcome CreateZipArchive(tk::ListBox&, const std::string&) override {
    return modProcessProgress::CreateOutcome::Failed;
  }
  modProcessProgress::CreateOutcome CreateRarArchive(tk::ListBox&, const std::string&, const std::string&) override {
    return modProcessProgress::CreateOutcome::Failed;
  }
};

// The create and extract commands on the hidden main window (with the resource window), dialogs
// played by the test host, the options dialog as `options` says, and both progress windows
// replaced by a line in `log` that tells the job they were shown for. PATH is a folder of the
// test's own.
class CreateExtractTest : public MainWindowTest {
 protected:
  CreateExtractTest();
  ~CreateExtractTest() override;

  // A file (a path inside the test's folder) with its folders.
  std::string File(const std::string& name) const;
  // An open comic archive at `name` with three pages.
  std::string OpenComic(const std::string& name);
  // The next save dialog answers with this path ("": cancelled) and filter.
  void AnswerSave(const std::string& path, int filterIndex);
  // The next options dialog logs its caption and owner and is played as `options` says.
  void ExpectOptionsDialog();
  // The next creation or extraction progress window logs its job.
  void ExpectCreationWindow();
  void ExpectExtractionWindow();
  // The log so far, joined by ", ", and emptied.
  std::string TakeLog();

  std::string folder, binFolder;  // the test's files; PATH
  std::vector<std::string> log;
  DuringDialogsHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  OptionsAnswers options;
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  NoJobs jobs;
  modProcessProgress::ScopedJobRunners jobsInstalled{jobs};
  frmMain& main;

 private:
  std::string savedPath_;
};
