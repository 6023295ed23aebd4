// The language the start selects: the settings, the installer's link and markers, the desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/modMainStartSteps.h"
#include "core/ConfigStore.h"
#include "language/CLanguage.h"
#include "start/LocalTimes.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using app::LanguageInputs;
using Time = std::chrono::system_clock::time_point;

// These are the numbers Slot(1) holds as text: "3" stands for kItalian. Changing one would give
// stored settings another meaning.
constexpr int16_t kEnglish = 0, kSpanish = 1, kPortuguese = 2, kItalian = 3, kFrench = 4, kGerman = 5;
// One second before and one second after kLinkChanged, so the comparison is tested close to its
// limit.
constexpr const char* kOlder = "2026-05-01 09:59:59";
constexpr const char* kNewer = "2026-05-01 10:00:01";
// Built from local calendar time because the texts above carry no zone; the cases therefore hold
// in whatever zone the tests run.
const Time kLinkChanged = pmtest::LocalTime(2026, 5, 1, 10);

// A link's time is filled in only when the link exists, as it would be on disk.
LanguageInputs Inputs(bool url, const std::string& previousStart, const std::string& slot1,
                      std::optional<int16_t> marker, const std::string& locale = "") {
  LanguageInputs inputs;
  inputs.urlExists = url;
  if (url) inputs.urlModified = kLinkChanged;
  inputs.previousStart = previousStart;
  inputs.slot1 = slot1;
  inputs.marker = marker;
  inputs.desktopLocale = locale;
  return inputs;
}

// A valid slot stands unless the link tells of a new installation. After that the marker decides,
// then the desktop's locale, then English.
TEST(StartLanguage, SettingsInstallerAndDesktopInTheirOrder) {
  struct Case {
    const char* name;
    LanguageInputs inputs;
    int16_t index;
    bool stored;
  };
  // The last start is newer than the link here, so a readable time would keep slot "3" and give
  // Italian. Expecting French shows that a missing time counts as a new installation.
  LanguageInputs unreadableLink = Inputs(true, kNewer, "3", kFrench);
  unreadableLink.urlModified.reset();
  // The choice is stored whenever it did not come from the slot. With slot "9" and a Spanish
  // marker, for example, the index is 1 and has to be written back.
  const Case cases[] = {
      {"no link: a valid slot stands over a marker", Inputs(false, "garbage", "3", kSpanish), kItalian, false},
      {"no link: slot 9 goes to the marker", Inputs(false, kOlder, "9", kSpanish), kSpanish, true},
      {"no link: an empty slot goes to the marker", Inputs(false, kOlder, "", kFrench), kFrench, true},
      {"no link, no marker: the desktop's German", Inputs(false, kOlder, "", std::nullopt, "de_DE.UTF-8"), kGerman,
       true},
      {"no link, no marker, C locale: English", Inputs(false, kOlder, "9", std::nullopt, "C"), kEnglish, true},
      {"a slot with a blank is no index", Inputs(false, kOlder, " 3", kSpanish), kSpanish, true},
      {"a slot with a leading zero is no index", Inputs(false, kOlder, "03", kSpanish), kSpanish, true},
      {"the link older than the last start: the slot", Inputs(true, kNewer, "3", kFrench), kItalian, false},
      {"the link newer than the last start: the marker", Inputs(true, kOlder, "3", kFrench), kFrench, true},
      {"the link and no last start: the marker", Inputs(true, "", "3", kFrench), kFrench, true},
      {"the link and a last start that is no date", Inputs(true, "yesterday", "3", kFrench), kFrench, true},
      {"the link's time unreadable: a new installation", unreadableLink, kFrench, true},
      {"a new installation without markers: the desktop", Inputs(true, kOlder, "3", std::nullopt, "pt_BR.UTF-8"),
       kPortuguese, true},
      {"slot 9 without markers: the desktop's Spanish", Inputs(true, kNewer, "9", std::nullopt, "es_ES.UTF-8"),
       kSpanish, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::LanguageChoice choice = app::ChooseLanguage(c.inputs);
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(choice.storeInSlot, c.stored);
  }
}

TEST(StartLanguage, DesktopLocales) {
  struct Case {
    const char* locale;
    std::optional<int16_t> index;
  };
  // Only the language part counts, up to "_", "." or "@", and in either case of letters: "DE_at"
  // gives 5. It must match whole, so "esperanto" is not taken for "es". No value, unlike 0 for
  // English, leaves the fallback to the caller.
  const Case cases[] = {
      {"en_GB.UTF-8", 0},  {"es", 1},
      {"pt_PT", 2},        {"it_IT@euro", 3},
      {"fr_CA.UTF-8", 4},  {"DE_at", 5},
      {"cs_CZ", 6},        {"sr_RS@latin", 7},
      {"nl_BE.UTF-8", 8},  {"ja_JP.UTF-8", std::nullopt},
      {"C", std::nullopt}, {"POSIX", std::nullopt},
      {"", std::nullopt},  {"esperanto", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(app::LanguageOfLocale(c.locale), c.index);
  }
}

// The environment variable for the test's length.
class ScopedVariable {
 public:
  // A null value removes the variable. The old value is copied into a string because setenv may
  // invalidate what getenv returned; the name is kept as a pointer and must outlive the object.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) saved_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty saved_ means the variable did not exist, so it is removed again and not left behind
  // as an empty one.
  ~ScopedVariable() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(StartLanguage, FromTheProgramFolderAndTheEnvironment) {
  pmtest::IsolatedEnvironment environment;
  // LC_ALL would override the other two and is taken away, so the result does not depend on the
  // machine. LC_MESSAGES and LANG name different languages to show which one wins.
  ScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", "nl_NL.UTF-8"), lang("LANG", "de_DE.UTF-8");
  const std::string link = environment.program + "/Pelmorad.url";
  ASSERT_TRUE(pmtest::WriteFile(link, "[InternetShortcut]\r\n"));
  // Written in the middle of a second; the start's time is kept in whole seconds.
  fs::last_write_time(link, std::chrono::file_clock::from_sys(kLinkChanged + std::chrono::milliseconds(600)));
  // The marker that loses is written first, so the order of writing cannot explain the result.
  ASSERT_TRUE(pmtest::WriteFile(environment.program + "/def_lang_ne.txt", ""));
  ASSERT_TRUE(pmtest::WriteFile(environment.program + "/def_lang_it.txt", ""));

  ConfigStore store;
  // One second before the link's time, which makes this a new installation and passes over the "1"
  // in the slot.
  store.Slot(209) = kOlder;
  store.Slot(1) = "1";
  app::SelectStartLanguage(store);
  // The installer ran after the last start: its first marker in order decides.
  EXPECT_EQ(store.Slot(1), "3");
  EXPECT_EQ(AppLanguage.GetLanguageSelected(), kItalian);

  // The next start, in the second the link was written: the user's choice stands.
  store.Slot(209) = "2026-05-01 10:00:00";
  // The link's time is 600 milliseconds past the stored second. Compared exactly it would look
  // newer and the markers would win again; in whole seconds the two are equal, and equal is not
  // newer.
  store.Slot(1) = "4";
  app::SelectStartLanguage(store);
  EXPECT_EQ(store.Slot(1), "4");
  EXPECT_EQ(AppLanguage.GetLanguageSelected(), kFrench);

  // Without markers LC_MESSAGES names the language before LANG.
  fs::remove(environment.program + "/def_lang_ne.txt");
  fs::remove(environment.program + "/def_lang_it.txt");
  // The link still counts as old, so it is the empty slot that sends the choice on to the locale:
  // "8" from LC_MESSAGES, where LANG would have given "5".
  store.Slot(1) = "";
  app::SelectStartLanguage(store);
  EXPECT_EQ(store.Slot(1), "8");
  // AppLanguage is shared by the whole test program, so later tests need English back.
  AppLanguage.SetLanguageSelected(kEnglish);
}

}  // namespace
