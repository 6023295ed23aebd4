// The video dialog's plain rules: where ffmpeg is found, stored list entries and the form of its
// decimal texts in the configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "exports/VideoDialogRules.h"
#include "platform/win32/LocaleInfo.h"
#include "support/TestFolders.h"

namespace {

// Writes a small shell script named ffmpeg into the folder and returns its path. chmod sets the
// mode outright, so whether it can be run does not depend on the umask.
std::string Program(const std::string& folder, bool executable) {
  const std::string path = folder + "/ffmpeg";
  pmtest::WriteFile(path, "#!/bin/sh\nexit 0\n");
  chmod(path.c_str(), executable ? 0755 : 0644);
  return path;
}

// The cases overwrite PATH for the whole process, so the fixture keeps the value found at the
// start and puts it back after each test.
class FfmpegSearch : public testing::Test {
 protected:
  FfmpegSearch() {
    const char* path = std::getenv("PATH");
    // getenv returns null for an unset variable, and a std::string must not be made from null.
    savedPath_ = path != nullptr ? path : "";
  }
  ~FfmpegSearch() override { setenv("PATH", savedPath_.c_str(), 1); }

 private:
  std::string savedPath_;
};

TEST_F(FfmpegSearch, StoredPathThenProgramFolderThenTheFirstOnPath) {
  const std::string stored = pmtest::FreshFolder("stored");
  const std::string storedProgram = Program(stored, true);
  const std::string storedPlain = Program(pmtest::FreshFolder("plain"), false);
  const std::string programFolder = pmtest::FreshFolder("program");
  const std::string emptyProgramFolder = pmtest::FreshFolder("noprogram");
  // Beside the program, ffmpeg is looked for in a subfolder of that name, so the file ends up as
  // ffmpeg/ffmpeg under the program folder.
  ASSERT_EQ(mkdir((programFolder + "/ffmpeg").c_str(), 0755), 0);
  const std::string beside = Program(programFolder + "/ffmpeg", true);
  const std::string first = pmtest::FreshFolder("first"), second = pmtest::FreshFolder("second");
  const std::string empty = pmtest::FreshFolder("empty"), plainOnPath = pmtest::FreshFolder("plainpath");
  const std::string firstProgram = Program(first, true);
  Program(second, true);
  Program(plainOnPath, false);

  struct Case {
    const char* name;
    std::string stored, programFolder, path, found;
  };
  // A stored path wins as soon as it exists, even as a folder or a plain file. Otherwise the
  // program folder comes before PATH, where the first file that can be run is taken. When the
  // whole search fails, the stored text comes back unchanged.
  const Case cases[] = {
      {"a stored program", storedProgram, programFolder, first, storedProgram},
      {"a stored folder exists, so it stays", stored, programFolder, first, stored},
      {"a stored plain file exists, so it stays", storedPlain, programFolder, first, storedPlain},
      {"a stored missing path: the program folder's", stored + "/gone", programFolder, first, beside},
      {"nothing stored: the program folder's", "", programFolder, first, beside},
      {"no program on the path keeps the stored text", "/gone/ffmpeg", emptyProgramFolder, empty, "/gone/ffmpeg"},
      {"one program on the path", "", emptyProgramFolder, empty + ":" + first, firstProgram},
      {"two on the path: the first", "/gone", emptyProgramFolder, first + ":" + second, firstProgram},
      {"a file that cannot run is passed over", "", emptyProgramFolder, plainOnPath + ":" + first, firstProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(exports::FindFfmpeg(c.stored, c.programFolder), c.found);
  }
}

TEST(VideoDialogRules, StoredListEntries) {
  struct Case {
    const char* stored;
    int count, entry;
  };
  // With 45 entries the valid ones are 0 to 44, so "44" is accepted and "45" gives -1. Negative
  // numbers, other text and an empty text also give -1, meaning no entry.
  const Case cases[] = {
      {"44", 45, 44}, {"45", 45, -1}, {"-1", 45, -1}, {"x", 45, -1}, {"", 9, -1}, {"8", 9, 8}, {"0", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(exports::StoredListEntry(c.stored, c.count), c.entry);
  }
}

TEST(VideoDialogRules, DecimalTextsAreStoredWithAPointAndShownWithTheUsersSeparator) {
  struct Case {
    const char* text;
    const char* separator;
    const char* shown;
    const char* stored;
  };
  // Only the separator changes: "2,50" is stored as "2.50" with its last zero kept. A text that is
  // not one decimal number, such as "abc" or "1,2,3", passes through as it is both ways.
  const Case cases[] = {
      {"2.5", ",", "2,5", "2.5"}, {"2,50", ".", "2.50", "2.50"},    {"5", ",", "5", "5"}, {"abc", ",", "abc", "abc"},
      {"", ",", "", ""},          {"1,2,3", ".", "1,2,3", "1,2,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exports::ShownDecimalText(c.text, c.separator), c.shown);
    EXPECT_EQ(exports::StoredDecimalText(c.text), c.stored);
  }
}

TEST(VideoDialogRules, FrameSizeTexts) {
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[0], "Landscape"), "Landscape 1920 x 1080");
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[5], "Vertical"), "Vertical 480 x 854");
  // The last of these entries has no fixed size to show, so its text is the label alone.
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[8], "Customize"), "Customize");
}

}  // namespace

namespace {

TEST(VideoDialogRules, DecimalBoxesAreHeldWithinTheirLimitsInHundredths) {
  struct Case {
    const char* locale;
    const char* text;
    const char* shown;
  };
  // The default-time box: 5 by default, 0.06 to 3600.
  const Case cases[] = {
      {"en_US", "abc", "5.00"},   {"en_US", "0.01", "0.06"},  {"en_US", "5000", "3600.00"}, {"en_US", "2,5", "2.50"},
      {"en_US", "0.125", "0.12"}, {"en_US", "0.135", "0.14"}, {"de_DE", "abc", "5,00"},     {"de_DE", "2.5", "2,50"},
      {"de_DE", "0,125", "0,12"}, {"de_DE", "", "5,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text);
    platform::ScopedNumberLocale locale(c.locale);
    // The numbers stand for the default, the largest and the smallest value, in this order.
    EXPECT_EQ(exports::ValidateDecimalText(c.text, 5, 3600, 0.06), c.shown);
  }
  // Runs after the loop's locales are gone, and a comma must still be read as the decimal sign.
  EXPECT_DOUBLE_EQ(exports::ValidatedDecimal("0,75", 0.5, 60, 0.1), 0.75);
}

TEST(VideoDialogRules, AnOutputWithoutExtensionBecomesAnMp4) {
  EXPECT_EQ(exports::VideoOutputPath("/home/me/holiday"), "/home/me/holiday.mp4");
  // Only a dot in the last part of the path counts as an extension; the one in the folder name
  // must not keep .mp4 from being added.
  EXPECT_EQ(exports::VideoOutputPath("/home/me/my.videos/clip"), "/home/me/my.videos/clip.mp4");
  EXPECT_EQ(exports::VideoOutputPath("/home/me/clip.mkv"), "/home/me/clip.mkv");
}

TEST(VideoDialogRules, APageIsFittedAndCentredOrStretched) {
  struct Case {
    double w, h;
    int frameW, frameH;
    bool keep;
    exports::FrameRect rect;
  };
  // The smaller of the two scales is used when the shape is kept. For 1000 x 1500 in 1920 x 1080
  // that is 1080 / 1500 = 0.72, giving 720 x 1080 with (1920 - 720) / 2 = 600 at the left. In the
  // last case 998.998 is rounded to 999, and the half pixel left over gives an offset of 0.
  const Case cases[] = {
      {1000, 1500, 1920, 1080, true, {600, 0, 720, 1080}},
      {1000, 1500, 1920, 1080, false, {0, 0, 1920, 1080}},
      {4000, 1000, 1280, 720, true, {0, 200, 1280, 320}},
      {1001, 1000, 1000, 998, true, {0, 0, 999, 998}},
  };
  for (const Case& c : cases) {
    const exports::FrameRect r = exports::DrawnFrameRect(c.w, c.h, c.frameW, c.frameH, c.keep);
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
              std::vector<int>({c.rect.x, c.rect.y, c.rect.width, c.rect.height}))
        << c.w << " x " << c.h;
  }
}

TEST(VideoDialogRules, FramesFollowThePairingAndLeaveOutPagesAtZero) {
  struct Case {
    const char* name;
    int i, count;
    bool pairing, coverAlone, perPage;
    std::vector<double> times;  // from index 1
    int first, second, last;
    double seconds;  // default 5
  };
  // A second of 0 means the page stands alone. The last page is the one the frame uses up, even
  // when it is not drawn: with times 7 and 0, page 2 is dropped but last is 2, so the next frame
  // starts at 3. In the case starting at 4, page 3 of the pair (3, 4) has time 0, which leaves
  // page 4 alone.
  const Case cases[] = {
      {"no pairing", 2, 5, false, false, false, {}, 2, 0, 2, 5},
      {"cover alone", 1, 5, true, true, false, {}, 1, 0, 1, 5},
      {"cover alone, then (2, 3)", 2, 5, true, true, false, {}, 2, 3, 3, 5},
      {"pairs from 1", 1, 5, true, false, false, {}, 1, 2, 2, 5},
      {"the odd last page alone", 5, 5, true, false, false, {}, 5, 0, 5, 5},
      {"a start on a second page steps back", 4, 5, true, false, true, {-1, -1, 0, -1, -1}, 4, 0, 4, 5},
      {"a second page at 0 is dropped and used up", 1, 4, true, false, true, {7, 0, -1, -1}, 1, 0, 2, 7},
      {"a pair takes the larger time", 1, 4, true, false, true, {2, 3.5, -1, -1}, 1, 2, 2, 3.5},
      {"-1 counts as the default", 1, 4, true, false, true, {2, -1, -1, -1}, 1, 2, 2, 5},
      {"times off: the default, nothing left out", 1, 4, true, false, false, {2, 0, -1, -1}, 1, 2, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 is a filler, so that a page's number is its index.
    std::vector<double> times{0};
    times.insert(times.end(), c.times.begin(), c.times.end());
    const exports::FramePages pages = exports::VideoFramePages(c.i, c.count, c.pairing, c.coverAlone, c.perPage, times);
    EXPECT_EQ(pages.first, c.first);
    EXPECT_EQ(pages.second, c.second);
    EXPECT_EQ(pages.last, c.last);
    // The time is the larger one from page i to the last page used, with -1 read as the default: 2
    // and -1 give 5. The result of VideoFramePages is therefore needed first.
    EXPECT_DOUBLE_EQ(exports::VideoFrameSeconds(c.i, pages.last, c.perPage, times, 5), c.seconds);
  }
}

}  // namespace
