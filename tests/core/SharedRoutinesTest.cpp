/*
 * Exercises small routines shared across the program: text shortening, date format, folder
 * creation, number helpers, the suspended colour setting and window flashing. Those that reach the
 * windows run against RecordingHooks, installed for the length of a scope. The colour test also
 * works on the global configuration and flag, so it sets them anew for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "RecordingHooks.h"
#include "core/modFormFlash.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "support/FreshProcess.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using namespace modMainStart;

constexpr int kNormColorSlot = 86;

// The limit includes the two dots: 8 of ten digits leaves six and "..". Counting is by character,
// so a word pair of 9 characters in 11 bytes still fits 9. Below 2 there is no room for the dots
// and the text is just cut.
TEST(SharedRoutines, ShortenTextCountsCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int16_t n;
    std::string expected;
  };
  const Case cases[] = {
      {"fits exactly", "0123456789", 10, "0123456789"},
      {"cut", "0123456789", 8, "012345.."},
      {"shortest", "0123456789", 2, ".."},
      {"multibyte fits",
       "ni\xC3\xB1o ni\xC3\xB1"
       "a",
       9,
       "ni\xC3\xB1o ni\xC3\xB1"
       "a"},
      {"multibyte cut", "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1", 4, "\xC3\xB1\xC3\xB1.."},
      {"four-byte characters", "\xF0\x9F\x93\x9A\xF0\x9F\x93\x9A\xF0\x9F\x93\x9A\xF0\x9F\x93\x9A", 3,
       "\xF0\x9F\x93\x9A.."},
      {"below two only cuts", "abc", 1, "a"},
      {"empty", "", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenText(c.text, c.n), c.expected);
  }
}

TEST(SharedRoutinesFreshLocale, ShortDateFormatFollowsTheLocale) {
  // The locale is read once a process: it is read in a process of its own.
  pmtest::ScopedVariable locale("LC_ALL", "en_GB.UTF-8");
  // The variable has to be set before this process starts. The lambda returns an empty text on
  // success, otherwise both formats for the failure message.
  pmtest::ExpectNoFaultsInFreshProcess([] {
    const std::string withTime = GetShortDateFormat("hh:mm"), alone = GetShortDateFormat("");
    return withTime == "dd/MM/yyyy hh:mm" && alone == "dd/MM/yyyy" ? std::string() : withTime + " and " + alone;
  });
}

// A file already at the path, or in the way of it, must survive, and the call returns normally.
TEST(SharedRoutines, MakeFolderPath) {
  const std::string folder = pmtest::FreshFolder();
  MakeFolderPath(folder + "/one/two/three");
  EXPECT_TRUE(fs::is_directory(folder + "/one/two/three"));
  pmtest::WriteFile(folder + "/file", "f");
  MakeFolderPath(folder + "/file");
  EXPECT_TRUE(fs::is_regular_file(folder + "/file"));
  MakeFolderPath(folder + "/file/below");
  EXPECT_TRUE(fs::is_regular_file(folder + "/file"));
}

TEST(SharedRoutines, MinAndMaxGiveTheSecondWhenEqual) {
  EXPECT_EQ(MinDouble(1, 2), 1);
  EXPECT_EQ(MaxDouble(1, 2), 2);
  // +0 and -0 compare equal: the second is the one given back.
  EXPECT_TRUE(std::signbit(MinDouble(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MaxDouble(-0.0, 0.0)));
  EXPECT_EQ(GetHundredth(), 0.01);
}

// NormalColourSuspended links the two calls. Suspending keeps it only if the setting was on, and
// restoring switches the setting back on only if it is still set, then clears it.
TEST(SharedRoutines, NormalColourSuspensionLeavesTheSettingUnchanged) {
  struct Case {
    const char* name;
    bool checkedAtSuspend;
    bool suspended;  // after SuspendNormalColour
    bool userSwitchedOffMeanwhile;
    bool checkedAfterRestore;
  };
  const Case cases[] = {
      {"on: off for the archive, on again at the next opening", true, true, false, true},
      {"off anyway: nothing to restore", false, false, false, false},
      {"suspended, then switched by the user: the flag was cleared", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHooks hooks;
    core::ScopedCoreHooks scoped(hooks);
    hooks.normColorChecked = hooks.filterButtonActive = c.checkedAtSuspend;
    // The setting follows without its changed flag, so the file keeps the user's choice.
    ConfigStore& config = modMainStart::AppConfig;
    // Setting and button start in agreement with the change flags cleared, so a flag found set
    // later was set by the two routines.
    config.Slot(kNormColorSlot) = c.checkedAtSuspend ? "1" : "0";
    config.ConfigDirty[kNormColorSlot] = false;
    config.ConfigChanged = false;
    NormalColourSuspended = true;  // set by the archive lister
    SuspendNormalColour();
    EXPECT_EQ(NormalColourSuspended, c.suspended);
    EXPECT_FALSE(hooks.normColorChecked);
    EXPECT_EQ(config.Slot(kNormColorSlot), "0");
    EXPECT_FALSE(hooks.filterButtonActive);
    // Stands for the user's own switch, which cancels the pending restore; the setting is already
    // off by now.
    if (c.userSwitchedOffMeanwhile) NormalColourSuspended = false;
    RestoreNormalColour();
    EXPECT_FALSE(NormalColourSuspended);
    EXPECT_EQ(hooks.normColorChecked, c.checkedAfterRestore);
    EXPECT_EQ(config.Slot(kNormColorSlot), c.checkedAfterRestore ? "1" : "0");
    EXPECT_FALSE(config.ConfigDirty[kNormColorSlot]);
    EXPECT_FALSE(config.ConfigChanged);
    EXPECT_EQ(hooks.filterButtonActive, c.checkedAfterRestore);
  }
}

TEST(SharedRoutines, FlashMainWindow) {
  using Flash = RecordingHooks::Flash;
  RecordingHooks hooks;
  hooks.mainWindow = 42;
  core::ScopedCoreHooks scoped(hooks);
  modFormFlash::FlashMainWindow();
  hooks.minimized = true;
  modFormFlash::FlashMainWindow();
  EXPECT_TRUE(modFormFlash::StopFlashWindow(42));
  // The window's state is asked at each call: minimizing it between the two changes both flags and
  // count, while the timeout stays 500. Stopping sends zeros through the same hook.
  EXPECT_EQ(hooks.flashes, (std::vector<Flash>{{42, 14, 1000, 500}, {42, 2, 5000, 500}, {42, 0, 0, 0}}));
}

}  // namespace
