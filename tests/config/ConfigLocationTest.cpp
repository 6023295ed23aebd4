/*
 * Opens the configuration under many starting conditions and checks which file is chosen, what the
 * store then holds and what is left on disk. The tests that use the disk work in an isolated
 * environment with its own program and settings folders, and several plant files whose slot 5
 * tells where the settings came from. The count in slot 10 shows whether the opening counted the
 * start, and the layout in slot 28 decides whether a program-folder file may stay. The layout
 * reset is tested on a store in memory with a fixed clock.
 */
#include "core/modConfig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/ConfigStore.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "platform/Clock.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using configtest::ConfigText;
using configtest::FileSlots;
using configtest::Starts;

enum class Where { Program, AppData };
// Either skips the check, for outcomes a case does not pin down.
enum class After { Gone, Present, Either };

// A configuration file of the given layout that has counted five starts; slot 5 tells the
// files apart.
std::string MarkedFile(const std::string& mark, const std::string& layout) {
  // Starting from five makes the outcome readable: "6" means this start was counted once, "5" that
  // it was not, and "1" that the count began anew.
  return ConfigText({{5, mark}, {10, modPUC::EncodeString("5")}, {28, layout}});
}

// A folder that takes no new files (the opening runs with the folder modes enforced, root too).
void RefuseWritesIn(const std::string& folder) {
  // Mode 0555 still lets the files inside be found and read, but none can be created, renamed or
  // deleted there.
  chmod(folder.c_str(), 0555);
}

// An application-data folder that cannot be made: a file stands where it would be.
void RefuseAppDataFolder(const std::string& appData) {
  // Unlike an empty folder name, the path is known here, and the failure comes when the opening
  // tries to make the folder.
  pmtest::WriteFile(appData, "not a folder");
}

// The fields down to appDataRefusesWrites set up the disk, the rest are the expected results. A
// case with appDataRefusesWrites must leave appDataMark empty, since the blocking file and the
// folder would need the same path.
struct Case {
  const char* name;
  // The program folder: its file ("" none) and that file's layout, a default file, writability.
  const char* programMark;
  // "201" is the current layout; "100" serves as a different one.
  const char* programLayout;
  const char* defaultMark;
  bool programRefusesWrites;
  // The application-data folder: none found at all, its file, writability.
  bool noAppDataFolder;
  const char* appDataMark;
  bool appDataRefusesWrites;
  // What the opening chose.
  Where chosen;
  // Expected text of slot 5, which names the file the settings came from even after they moved:
  // "P" with AppData means the program-folder file was carried over.
  const char* mark;
  bool writable;
  // Decoded start count; "" when slot 10 is empty.
  const char* starts;
  After programFileAfter;
  After appDataFileAfter;
};

// Plants the files of one case, takes the permissions away, runs the opening and compares the
// store and both folders with the expected results.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  pmtest::IsolatedEnvironment env;
  const modConfig::ConfigFolders folders{env.program, c.noAppDataFolder ? "" : env.config + "/pelmorad"};
  const std::string programFile = env.program + "/pelmorad.cfg";
  // Without an application-data folder this becomes a path directly under the root, so those cases
  // use Either for it.
  const std::string appDataFile = folders.appData + "/pelmorad.cfg";
  if (*c.programMark) pmtest::WriteFile(programFile, MarkedFile(c.programMark, c.programLayout));
  if (*c.defaultMark) pmtest::WriteFile(env.program + "/pelmorad_tmp.cfg", MarkedFile(c.defaultMark, "201"));
  if (*c.appDataMark) {
    fs::create_directory(folders.appData);
    pmtest::WriteFile(appDataFile, MarkedFile(c.appDataMark, "201"));
  }
  // Permissions go last, because the files above could not be planted in a folder that refuses
  // writes.
  if (c.appDataRefusesWrites) RefuseAppDataFolder(folders.appData);
  if (c.programRefusesWrites) RefuseWritesIn(env.program);

  ConfigStore store;
  {
    // Root passes over folder modes, so a 0555 folder would still take writes in a run as root.
    // The inner block limits the enforcement to the opening, leaving the setup and the checks
    // outside it.
    pmtest::ModesEnforced enforced;
    ASSERT_TRUE(enforced.Active());
    // The default file comes first, so the choice works with whatever the recovery left in the
    // program folder.
    modConfig::RecoverDefaultFile(folders);
    modConfig::ChooseConfigFile(store, folders);
  }
  // Deleting a folder's entries needs write permission on the folder, so it is given back before
  // the environment ends.
  chmod(env.program.c_str(), 0755);

  EXPECT_EQ(store.ConfigFile.GetPath(), c.chosen == Where::Program ? programFile : appDataFile);
  EXPECT_EQ(store.Config[5], c.mark);
  EXPECT_EQ(store.ConfigWritable, c.writable);
  EXPECT_EQ(Starts(store.Config), c.starts);
  // What the store holds is what the chosen file holds.
  EXPECT_EQ(FileSlots(store.ConfigFile.GetPath()), store.Config);
  // Holds for each case: a default file is either dropped or has become the configuration file,
  // and may not remain under its own name.
  EXPECT_FALSE(modManageFiles::PathExists(env.program + "/pelmorad_tmp.cfg"));
  if (c.programFileAfter != After::Either) {
    EXPECT_EQ(modManageFiles::IsExistingFile(programFile), c.programFileAfter == After::Present);
  }
  if (c.appDataFileAfter != After::Either) {
    EXPECT_EQ(modManageFiles::IsExistingFile(appDataFile), c.appDataFileAfter == After::Present);
  }
}

TEST(ConfigOpening, ChoosesTheFileByFolderAndLayout) {
  using enum Where;
  using enum After;
  // In each case the first values after the name are the setup, and the line starting with Program
  // or AppData is the result. For the unwritable program folder that moves, "P" with layout "201"
  // goes in and AppData, "P", "6" comes out: a start counted in both places would show "7". The
  // program file is Either there, as a folder without write permission may keep it.
  const Case cases[] = {
      {"writable program folder of the current layout stays", "P", "201", "", false, false, "", false,  //
       Program, "P", true, "6", Present, Gone},
      {"another layout moves to application data", "P", "100", "", false, false, "", false,  //
       AppData, "P", true, "6", Gone, Present},
      {"another layout yields to an existing application-data file", "P", "100", "", false, false, "A", false,  //
       AppData, "A", true, "6", Gone, Present},
      {"application-data file alone", "", "", "", false, false, "A", false,  //
       AppData, "A", true, "6", Gone, Present},
      {"first start creates the application-data file", "", "", "", false, false, "", false,  //
       AppData, "", true, "1", Gone, Present},
      // Another layout is not tested nor counted here; the layout reset that follows restarts the count.
      {"no application-data folder keeps another layout in the program folder", "P", "100", "", false, true, "",
       false,  //
       Program, "P", false, "5", Present, Either},
      {"no application-data folder and no file", "", "", "", false, true, "", false,  //
       Program, "", false, "", Present, Either},
      {"default file beside a configuration file is dropped", "P", "201", "T", false, false, "", false,  //
       Program, "P", true, "6", Present, Gone},
      {"default file alone becomes the configuration file", "", "", "T", false, false, "", false,  //
       Program, "T", true, "6", Present, Gone},
      {"default file gives way to a copy of the application-data file", "", "", "T", false, false, "A", false,  //
       Program, "A", true, "6", Present, Present},
      {"unwritable program folder moves, counting this start once", "P", "201", "", true, false, "", false,  //
       AppData, "P", true, "6", Either, Present},
      {"unwritable program folder and application data", "P", "201", "", true, false, "", true,  //
       Program, "P", false, "5", Present, Gone},
      // The failed write is read back, so this start is not counted in the store either.
      {"unwritable program folder without application data", "P", "201", "", true, true, "", false,  //
       Program, "P", false, "5", Present, Either},
      {"failed move keeps the program-folder file", "P", "100", "", false, false, "", true,  //
       Program, "P", false, "5", Present, Gone},
  };
  for (const Case& c : cases) Check(c);
}

// A fresh account may have no settings folder yet: the program's folder inside it is made with
// every missing level above it.
TEST(ConfigOpening, MissingSettingsFolderIsMade) {
  struct Case {
    const char* name;
    const char* programMark;  // "" no program-folder file
  };
  const Case cases[] = {
      {"first start", ""},
      {"a program-folder file of another layout moves", "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::IsolatedEnvironment env;
    // Two levels are missing below env.config, so making just the last one would fail.
    const modConfig::ConfigFolders folders{env.program, env.config + "/not-made-yet/pelmorad"};
    if (*c.programMark) pmtest::WriteFile(env.program + "/pelmorad.cfg", MarkedFile(c.programMark, "100"));

    ConfigStore store;
    modConfig::ChooseConfigFile(store, folders);

    EXPECT_EQ(store.ConfigFile.GetPath(), folders.appData + "/pelmorad.cfg");
    EXPECT_TRUE(store.ConfigWritable);
    // One comparison serves both cases: an empty slot on a first start, and "P" when the settings
    // were carried over.
    EXPECT_EQ(store.Config[5], c.programMark);
    EXPECT_FALSE(modManageFiles::PathExists(env.program + "/pelmorad.cfg"));
  }
}

TEST(ConfigOpening, ReadOnlyFileIsNotWritableAndStaysUntouched) {
  pmtest::IsolatedEnvironment env;
  const modConfig::ConfigFolders folders = modConfig::CurrentConfigFolders();
  // Here the folders come from the process environment. A mismatch stops the test before it writes
  // outside the isolated folders.
  ASSERT_EQ(folders.appData, env.config + "/pelmorad");
  fs::create_directory(folders.appData);
  const std::string appDataFile = folders.appData + "/pelmorad.cfg";
  const std::string content = MarkedFile("A", "201");
  pmtest::WriteFile(appDataFile, content);
  // The folder itself stays writable, so replacing the file by a rename would still succeed
  // despite its mode; comparing the content afterwards catches that.
  chmod(appDataFile.c_str(), 0444);

  ConfigStore store;
  modConfig::ChooseConfigFile(store, folders);

  EXPECT_FALSE(store.ConfigWritable);
  EXPECT_EQ(pmtest::ReadFile(appDataFile), content);
  // The program folder takes over, empty, for this run; the validation fills the defaults.
  EXPECT_EQ(store.ConfigFile.GetPath(), env.program + "/pelmorad.cfg");
  EXPECT_EQ(store.Config[5], "");
}

TEST(ConfigOpening, LayoutResetDateAndMarker) {
  using namespace std::chrono;
  configtest::ScopedTimeZone utc("UTC");
  // Noon UTC on a fixed day, together with the fixed zone, makes the expected local date certain.
  platform::FakeClock clock(0, system_clock::time_point{sys_days{2026y / 3 / 14} + 12h});
  platform::ScopedClock scoped(clock);
  const std::string today = "2026-03-14";

  struct Case {
    const char* name;
    const char* layout;
    const char* firstUse;
    bool reset;
    std::string firstUseAfter;
  };
  const Case cases[] = {
      {"another layout", "100", "2020-01-02", true, today},
      {"current layout keeps its date", "201", "2020-01-02", false, "2020-01-02"},
      {"current layout without a date", "201", "", false, today},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigStore store;
    store.Config[28] = c.layout;
    store.Config[84] = c.firstUse;
    // "7" differs from every value a reset writes, so each slot shows whether it was touched. Slot
    // 10 gets it as plain text too, and must keep it when no reset happens.
    for (int slot : {10, 24, 63, 66, 83, 85}) store.Config[slot] = "7";
    modConfig::ResetLayoutIfOther(store);
    // Runs after the reset, because the outcome depends on it: 2020-01-02 survives under layout
    // "201" but gives way to today under "100". An empty date is filled in even without a reset.
    modConfig::SetFirstUseDate(store);
    modConfig::SetConfigMarker(store);
    // The count restarts at an encoded "1", not "0", since the running start is the first of the
    // new layout.
    EXPECT_EQ(store.Config[10], c.reset ? modPUC::EncodeString("1") : "7");
    for (int slot : {24, 63, 66, 83, 85}) EXPECT_EQ(store.Config[slot], c.reset ? "0" : "7") << slot;
    EXPECT_EQ(store.Config[84], c.firstUseAfter);
    EXPECT_EQ(store.Config[0], modPUC::kConfigMarker);
  }
}

TEST(ConfigOpening, WholeWriteLeavesNothingMarked) {
  pmtest::IsolatedEnvironment env;
  ConfigStore store;
  modConfig::OpenConfigAtStart(store, modConfig::CurrentConfigFolders());
  // Gives the whole write a pending change, so the cleared marks below mean something.
  store.ChangeSetting(7, "seven");
  modConfig::WriteWholeConfig(store);
  EXPECT_FALSE(store.ConfigChanged);
  EXPECT_EQ(std::count(store.ConfigDirty.begin(), store.ConfigDirty.end(), true), 0);
  // Unlike the change marks, this flag has to be set once the write is done.
  EXPECT_TRUE(store.ReassociatePending);
  const std::vector<std::string> written = FileSlots(store.ConfigFile.GetPath());
  EXPECT_EQ(written[7], "seven");
  EXPECT_EQ(written[0], modPUC::kConfigMarker);
  // Empty slots must be written as lines too, because a slot is found by its line number.
  EXPECT_EQ(configtest::LineCount(store.ConfigFile.GetPath()), kConfigSlots);
}

TEST(ConfigOpening, SecondStartCountsOnInTheSameFile) {
  pmtest::IsolatedEnvironment env;
  platform::FakeClock clock(0, std::chrono::system_clock::now());
  platform::ScopedClock scoped(clock);
  const modConfig::ConfigFolders folders = modConfig::CurrentConfigFolders();
  std::string firstUse;
  for (const char* starts : {"1", "2", "3"}) {
    SCOPED_TRACE(starts);
    // A new store each round, so the count and the date can carry over through the file alone.
    ConfigStore store;
    modConfig::OpenConfigAtStart(store, folders);
    // A different layout restarts the count, so the next round needs the current one in the file
    // to reach "2".
    store.Config[28] = "201";  // what the settings validation stores at every start
    modConfig::WriteWholeConfig(store);
    EXPECT_EQ(Starts(store.Config), starts);
    EXPECT_EQ(store.ConfigFile.GetPath(), folders.appData + "/pelmorad.cfg");
    if (firstUse.empty()) firstUse = store.Config[84];
    EXPECT_EQ(store.Config[84], firstUse);
    // Two days in milliseconds, so a first-use date written anew in the next round would differ
    // from the remembered one.
    clock.Advance(48 * 3600 * 1000);
  }
  EXPECT_FALSE(modManageFiles::PathExists(env.program + "/pelmorad.cfg"));
}

TEST(ConfigOpening, LeftoversOfKilledWritesAreRemovedAtStartAndNeverRead) {
  pmtest::IsolatedEnvironment env;
  const modConfig::ConfigFolders folders = modConfig::CurrentConfigFolders();
  fs::create_directories(folders.appData);
  pmtest::WriteFile(folders.appData + "/pelmorad.cfg", MarkedFile("settings", "201"));
  // An hour's age marks a leftover as abandoned, while one with a fresh time may belong to a
  // running writer.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Leftover {
    const char* name;
    bool old, folder, removed;
  };
  // The first entry alone meets all conditions for removal: this file's name, a full temporary
  // ending, an old time and not a folder. Each other entry misses one of them and must survive.
  const Leftover leftovers[] = {
      {"pelmorad.cfg.pmtmpa1B2c3", true, false, true},
      {"pelmorad.cfg.pmtmpLive01", false, false, false},  // another instance writing now
      {"cbpos.pmp.pmtmpx1y2z3", true, false, false},      // another file's
      {"pelmorad.cfg.pmtmpDir012", true, true, false},
      // Names no writer makes, only like one.
      {"pelmorad.cfg.pmtmp", true, false, false},
      {"pelmorad.cfg.pmtmp.bak", true, false, false},
  };
  for (const Leftover& l : leftovers) {
    const std::string path = folders.appData + "/" + l.name;
    if (l.folder) {
      fs::create_directory(path);
    } else {
      // The leftover is a valid file of the current layout, so reading it by mistake would show as
      // "leftover" in slot 5.
      pmtest::WriteFile(path, MarkedFile("leftover", "201"));
    }
    // Set after the entry is made, since creating it stamps the present time.
    if (l.old) fs::last_write_time(path, longAgo);
  }

  ConfigStore store;
  modConfig::OpenConfigAtStart(store, folders);
  EXPECT_EQ(store.ConfigFile.GetPath(), folders.appData + "/pelmorad.cfg");
  EXPECT_EQ(store.Config[5], "settings");
  for (const Leftover& l : leftovers) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(fs::exists(folders.appData + "/" + l.name), !l.removed);
  }
}

}  // namespace
