// The settings writer on the resource window's timer: ticks on a fake clock, flushes, and a
// second store on the same file standing for another instance of the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/AssociationStore.h"
#include "core/ConfigStore.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "platform/toolkit/Screen.h"
#include "support/TestFolders.h"
#include "ui/LookPictures.h"
#include "ui/TimerTesting.h"

namespace {

using configtest::FileSlots;
using modMainStart::AppConfig;

// Tells whether the file was replaced since the last call: every write renames a new file into
// place. The replaced files stay open, so their inode numbers cannot come back.
class Replacements {
 public:
  explicit Replacements(std::string path) : path_(std::move(path)) { Changed(); }
  ~Replacements() {
    for (int fd : open_) close(fd);
  }
  bool Changed() {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0 || st.st_ino == inode_) return false;
    inode_ = st.st_ino;
    open_.push_back(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    return true;
  }

 private:
  std::string path_;
  ino_t inode_ = 0;
  std::vector<int> open_;
};

class SettingsWriter : public uitest::TimerTest {
 protected:
  SettingsWriter() {
    pmtest::WriteFile(path, configtest::ConfigText({{10, modPUC::EncodeString("3")}}));
    configtest::Bind(AppConfig, path);
    configtest::Bind(other, path);
    written.Changed();
  }
  // As the main window's load does.
  void SwitchWriterOn() { resources.tmrReWriteCfg.SetEnabled(true); }

  const std::string path = pmtest::FreshFolder("writer") + "/pelmorad.cfg";
  ConfigStore other;  // another instance on the same file
  Replacements written{path};
};

TEST_F(SettingsWriter, OnlyTheTimersOwnFirstTickWaitsAFlushWritesAtOnce) {
  struct Case {
    const char* name;
    bool flushAt200;
  };
  for (const Case& c : {Case{"the timer's first tick", false}, Case{"a flush before it", true}}) {
    SCOPED_TRACE(c.name);
    resources.tmrReWriteCfg.SetInterval(400);
    const int64_t start = Now();
    SwitchWriterOn();
    AppConfig.ChangeSetting(5, c.name);
    PassUntil(start + 200);
    if (c.flushAt200) resources.tmrReWriteCfg_Timer();
    EXPECT_EQ(written.Changed(), c.flushAt200);
    EXPECT_EQ(resources.tmrReWriteCfg.Interval(), c.flushAt200 ? 5000 : 400);

    PassUntil(start + 400);
    EXPECT_FALSE(written.Changed());
    EXPECT_EQ(resources.tmrReWriteCfg.Interval(), 5000);
    EXPECT_EQ(AppConfig.ConfigChanged, !c.flushAt200);
    // From then on the timer ticks every 5 s and writes what is still marked.
    PassUntil(start + 5400);
    EXPECT_EQ(written.Changed(), !c.flushAt200);
    EXPECT_EQ(FileSlots(path)[5], c.name);
    resources.tmrReWriteCfg.SetEnabled(false);
  }
}

TEST_F(SettingsWriter, ChangesWithinFiveSecondsGiveOneWriteThatKeepsTheOtherInstancesLines) {
  resources.tmrReWriteCfg.SetInterval(400);
  SwitchWriterOn();
  PassUntil(400);  // the first tick
  for (int64_t at : {1000, 2000, 3000, 4000}) {
    PassUntil(at);
    AppConfig.ChangeSetting(static_cast<int>(at / 1000), "mine " + std::to_string(at));
    EXPECT_FALSE(written.Changed());
  }
  // Meanwhile the other instance wrote a line of its own.
  other.ChangeSetting(20, "theirs");
  ASSERT_TRUE(other.MergeChanges());
  ASSERT_TRUE(written.Changed());

  PassUntil(5399);
  EXPECT_FALSE(written.Changed());
  PassUntil(5400);
  EXPECT_TRUE(written.Changed());
  const std::vector<std::string> lines = FileSlots(path);
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(lines[static_cast<size_t>(slot)], "mine " + std::to_string(slot * 1000));
  EXPECT_EQ(lines[20], "theirs");
  EXPECT_EQ(configtest::LineCount(path), kConfigSlots);
  // Nothing changed: nothing written.
  PassUntil(30000);
  EXPECT_FALSE(written.Changed());
}

TEST_F(SettingsWriter, TheImportSequenceWritesOnceAndThenNothingUntilTheTimerIsOnAgain) {
  resources.tmrReWriteCfg.SetInterval(400);
  SwitchWriterOn();
  PassUntil(6000);
  AppConfig.ChangeSetting(5, "before the import");
  // The import dialog: flush, then switch the writer off before the new file replaces the old.
  resources.tmrReWriteCfg_Timer();
  resources.tmrReWriteCfg.SetEnabled(false);
  EXPECT_TRUE(written.Changed());
  EXPECT_EQ(FileSlots(path)[5], "before the import");
  const std::string imported = configtest::ConfigText({{5, "imported"}});
  pmtest::WriteFile(path, imported);
  written.Changed();
  for (int64_t at = 7000; at <= 60000; at += 7000) {
    PassUntil(at);
    AppConfig.ChangeSetting(6, "after " + std::to_string(at));
  }
  EXPECT_FALSE(written.Changed());
  EXPECT_EQ(pmtest::ReadFile(path), imported);

  // The program goes on running: the main window switches the writer on again.
  const int64_t on = Now();
  SwitchWriterOn();
  PassUntil(on + 4999);
  EXPECT_FALSE(written.Changed());
  PassUntil(on + 5000);
  EXPECT_TRUE(written.Changed());
  EXPECT_EQ(FileSlots(path)[5], "imported");
  EXPECT_EQ(FileSlots(path)[6], "after 56000");
}

// The renewal after a start reaches the installed association store once, naming the running
// program, however many flushes and ticks follow or come in while it runs.
class RecordingStore : public core::AssociationStore {
 public:
  int32_t GetAssociationVersion(const std::string&, bool claimForeign) override { return claimForeign ? 0 : 99999; }
  void RegisterFileExtension(const std::string& extension, const std::string& folder, const std::string& name,
                             const std::string&, const std::string&, const core::IconDrawer& icon) override {
    const tk::PictureRef drawn = icon ? icon(32) : nullptr;
    const bool programIcon = drawn && drawn->Pixels() == LookPictures::DrawProgramIcon(32)->Pixels();
    calls.push_back(extension + " " + folder + " " + name + (programIcon ? " with the program's icon" : ""));
    if (calls.size() == 1 && duringFirst) duringFirst();
  }
  std::vector<std::string> calls;
  std::function<void()> duringFirst;  // what events let through while a registration runs
};

TEST_F(SettingsWriter, TheRenewalRunsOnceAfterAStartWithTheRunningProgram) {
  RecordingStore store;
  core::ScopedAssociationStore useStore(store);
  store.duringFirst = [&] { resources.tmrReWriteCfg_Timer(); };
  AppConfig.ReassociatePending = true;
  resources.tmrReWriteCfg_Timer();
  resources.tmrReWriteCfg_Timer();
  resources.tmrReWriteCfg.SetEnabled(true);
  PassUntil(20000);
  const std::string program = tk::App::Path() + " " + tk::App::EXEName() + " with the program's icon";
  EXPECT_EQ(store.calls, (std::vector<std::string>{"cbr " + program, "cbz " + program, "cba " + program,
                                                   "cb7 " + program, "cbt " + program}));
}

}  // namespace
