// The bytes of the files a created comic archive carries beside its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "containers/jobs/modCreatedSideFiles.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "platform/win32/LocaleInfo.h"

namespace {

using namespace modCreatedSideFiles;
using Lines = std::initializer_list<std::string>;

// Every line followed by CR LF, as the files are written.
std::string Text(Lines lines) {
  // An empty string in the list still adds its CR LF, so Text({""}) is one blank line, while an
  // empty list would give no bytes at all.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kAddress = "https://" + std::string(modPUC::kMakerHost);
// The parentheses matter: with braces the compiler would take 59 and '-' as two characters, giving
// ";-" instead of a row of 59 dashes.
const std::string kRule(59, '-');

// Starts with a blank line that sets the rule apart from what precedes it, and stops right after
// the address line. Tests that expect a closing blank line add Text({""}) themselves.
std::string FooterLines() {
  return Text({"", kRule,
               "File created using Pelmorad: Free viewer of pictures, comics, magazines, books, images... in "
               "electronic format.",
               "Open, create, extract or print your cbr and cbz files with Pelmorad.", kAddress});
}

std::string BannerLines() {
  return Text({"", kRule, "PRESENTATION created using Pelmorad, it must be opened by Pelmorad to watch it properly.",
               "Pelmorad is a Free viewer of pictures, comics, magazines, books, images... in electronic format.",
               "Open, create, extract or print your cbr and cbz files with Pelmorad.", kAddress});
}

// The settings, file list and config live in modMainStart and outlast a single test, so they are
// reset both before and after each one. Without this, a flag or slot set by one test could change
// the result of the next.
class SideFilesTest : public testing::Test {
 protected:
  SideFilesTest() { modMainStart::ResetCoreState(); }
  ~SideFilesTest() override { modMainStart::ResetCoreState(); }

  // Clears the list first, so calls within one test replace the pages instead of adding to them:
  // Pages(3) then Pages(1) leaves only p1.jpg.
  void Pages(int count) {
    modMainStart::FileList().Clear();
    for (int page = 1; page <= count; ++page) modMainStart::FileList().AddItem("p" + std::to_string(page) + ".jpg", -1);
  }
};

TEST_F(SideFilesTest, FileInfoHoldsTheFilledFieldsTheCommentAndTheFooter) {
  struct Case {
    const char* name;
    // The input order differs from the output order: {"c", "a", "2024", "t"} is expected as
    // author, date, type and then the bare comment.
    std::vector<std::string> fields;  // comment, author, date, type
    bool footer;
    // nullopt means that no file is to be written, which is not the same as a file with no bytes.
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"author, type, comment and footer",
       {"A good read", "Ann", "", "manga"},
       true,
       Text({"AUTHOR-> Ann", "TYPE-> manga", "A good read"}) + FooterLines() + Text({""})},
      {"no footer: it ends after the comment",
       {"A good read", "Ann", "", "manga"},
       false,
       Text({"AUTHOR-> Ann", "TYPE-> manga", "A good read"})},
      {"every field, in header order",
       {"c", "a", "2024", "t"},
       false,
       Text({"AUTHOR-> a", "DATE-> 2024", "TYPE-> t", "c"})},
      {"a comment of three lines keeps them",
       {"one\r\ntwo\r\nthree", "", "", ""},
       false,
       Text({"one", "two", "three"})},
      {"lines broken by LF or CR alone get CR LF",
       {"one\ntwo\rthree", "", "", ""},
       false,
       Text({"one", "two", "three"})},
      {"the footer alone is enough", {"", "Ann", "", ""}, true, Text({"AUTHOR-> Ann"}) + FooterLines() + Text({""})},
      {"an author alone writes no file", {"", "Ann", "", ""}, false, std::nullopt},
      {"nothing at all writes no file", {"", "", "", ""}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gives all four strings, empty ones included, so no field keeps its value from the
    // case before.
    std::copy(c.fields.begin(), c.fields.end(), modMainStart::CreateInfoFields.begin());
    modMainStart::CreateAddBanner = c.footer;
    EXPECT_EQ(FileInfoFile(), c.bytes);
  }
}

TEST_F(SideFilesTest, PresentationHoldsTheBannerTheLoopAndOneTimePerPage) {
  // Written with "." whatever the user's separator, so the file reads the same everywhere.
  platform::ScopedNumberLocale comma("de_DE");
  struct Case {
    const char* name;
    bool loop;
    std::vector<double> intervals;  // index 0 unused
    std::vector<double> showTimes;  // index 0 unused
    int pages;
    std::vector<std::string> lines;  // after the banner and its empty line
  };
  // The first line is the loop flag and the rest are one time per page. In the third case, page 1
  // takes interval 2, page 2 takes show time 5 from index 2, and page 3, past the end of both
  // vectors, is expected as 3.
  const Case cases[] = {
      {"three pages, no loop", false, {0, 2, 0.05, 4}, {0, 9}, 3, {"0", "2", "0.05", "4"}},
      {"looping", true, {0, 1.5}, {0, 9}, 1, {"1", "1.5"}},
      {"pages past the intervals take their show time", false, {0, 2}, {0, 3, 5}, 3, {"0", "2", "5", "3"}},
      {"no pages", false, {0}, {0, 9}, 0, {"0"}},
  };
  modMainStart::CreatePresentation = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::PresentationLoop = c.loop;
    modMainStart::PresentationIntervals = c.intervals;
    modMainStart::PageShowTimes = c.showTimes;
    Pages(c.pages);
    std::string expected = BannerLines() + Text({""});
    for (const std::string& line : c.lines) expected += line + "\r\n";
    EXPECT_EQ(PresentationFile(), expected);
  }
  // Turning the flag off must be enough to get no file, since a list with no pages still gave one
  // holding the banner and the loop flag.
  modMainStart::CreatePresentation = false;
  EXPECT_EQ(PresentationFile(), std::nullopt);
}

TEST_F(SideFilesTest, TheMarkerJoinsTheImprovementSettingsWhenTheUserAskedForIt) {
  ConfigStore& config = modMainStart::AppConfig;
  // The first element is spelled std::pair so that the list's type can be deduced; the bare braces
  // after it then convert to that type.
  for (auto [slot, value] : {std::pair{86, "1"}, {87, "2"}, {88, "3"}, {89, "5"}, {290, "0"}})
    config.Slot(slot) = value;
  struct Case {
    const char* name;
    const char* improvement;    // 86
    const char* writeImproved;  // 294
    const char* marker;         // 295
    bool written;
  };
  const Case cases[] = {
      {"all three on", "1", "1", "1", true},
      {"improvement off", "0", "1", "1", false},
      {"improved pages not written", "1", "0", "1", false},
      {"marker not asked", "1", "1", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 86 is both a condition and the first value of the marker, so the 1 loaded above is
    // overwritten here. Only the case that sets it to 1 along with 294 and 295 expects 1;2;3;5;0.
    config.Slot(86) = c.improvement;
    config.Slot(294) = c.writeImproved;
    config.Slot(295) = c.marker;
    EXPECT_EQ(ImprovedMarkerFile(), c.written ? std::optional<std::string>("1;2;3;5;0\r\n") : std::nullopt);
  }
}

}  // namespace
