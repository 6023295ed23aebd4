// The extract mode's plain rules: the duration read from ffmpeg's words, the estimate and its
// limit, the steps of the +/- buttons in two locales, the whole-number boxes, the key filter, the
// save picker's extension and the estimate's caption.
#include <gtest/gtest.h>

#include <string>

#include "exports/VideoDialogRules.h"
#include "exports/VideoFrameRules.h"
#include "platform/win32/LocaleInfo.h"

namespace {

using exports::DecimalStepper;

TEST(VideoFrameRules, DurationIsReadFromTheFirstDurationLineAndOddTextGivesNothing) {
  struct Case {
    const char* name;
    const char* output;
    double seconds;
    const char* text;
  } cases[] = {
      {"plain", "Input #0, mov\n  Duration: 00:01:23.45, start: 0.000000, bitrate: 9 kb/s\n", 83, "00:01:23"},
      {"hours", "  Duration: 02:00:05.99, start", 7205, "02:00:05"},
      {"first of two", "  Duration: 00:00:10.00, x\n  Duration: 00:05:00.00, y", 10, "00:00:10"},
      {"not available", "  Duration: N/A, start: 0.000000", 0, ""},
      {"cut short", "  Duration: 00:01", 0, ""},
      {"letters", "  Duration: aa:01:23.45", 0, ""},
      {"one-digit field", "  Duration: 0:01:23.45", 0, ""},
      {"none", "No such file or directory", 0, ""},
      {"empty", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const exports::ProbedDuration d = exports::ParseProbedDuration(c.output);
    EXPECT_EQ(d.seconds, c.seconds);
    EXPECT_EQ(d.text, c.text);
  }
}

TEST(VideoFrameRules, EstimateAddsTwoFramesAndRoundsHalvesToEvenForTheLimit) {
  struct Case {
    double fps, seconds;
    int count;
    bool refused;
  } cases[] = {
      {1, 83, 85, false},       {0.5, 83, 44, false},    {60, 167, 10022, true},
      {59.86, 167, 9999, false}, {59.87, 167, 10000, true}, {1, 0, 0, false}, {0, 83, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.seconds) + " s");
    const int n = exports::EstimatedFrameCount(exports::EstimatedFrames(c.fps, c.seconds));
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(n > exports::kMostExtractedFrames, c.refused);
  }
  EXPECT_EQ(exports::EstimatedFrames(0.5, 83), 43.5);
}

TEST(VideoFrameRules, SteppersFollowTheirOwnTablesAndTheBoxLimits) {
  struct Limits {
    double def, max, min;
  };
  const Limits time{5, 3600, 0.06}, transition{0.5, 60, 0.1}, frames{1, 60, 0.01};
  struct Case {
    const char* name;
    DecimalStepper button;
    Limits limits;
    double from;
    const char* english;
    const char* german;
  } cases[] = {
      {"time 5 +", DecimalStepper::MoreTime, time, 5, "5.50", "5,50"},
      {"time 5 -", DecimalStepper::LessTime, time, 5, "4.50", "4,50"},
      {"time 0.73 +", DecimalStepper::MoreTime, time, 0.73, "1.00", "1,00"},
      {"time 0.73 -", DecimalStepper::LessTime, time, 0.73, "0.50", "0,50"},
      {"time 0.45 +", DecimalStepper::MoreTime, time, 0.45, "0.50", "0,50"},
      {"time 0.06 - raised", DecimalStepper::LessTime, time, 0.06, "0.06", "0,06"},
      {"time 0.1 - by hundredths", DecimalStepper::LessTime, time, 0.1, "0.09", "0,09"},
      {"time 0.1 + by tenths", DecimalStepper::MoreTime, time, 0.1, "0.20", "0,20"},
      {"time 3600 + lowered", DecimalStepper::MoreTime, time, 3600, "3600.00", "3600,00"},
      {"transition 0.5 -", DecimalStepper::LessTransition, transition, 0.5, "0.25", "0,25"},
      {"transition 0.25 -", DecimalStepper::LessTransition, transition, 0.25, "0.20", "0,20"},
      {"transition 0.2 -", DecimalStepper::LessTransition, transition, 0.2, "0.10", "0,10"},
      {"transition 0.1 - raised", DecimalStepper::LessTransition, transition, 0.1, "0.10", "0,10"},
      {"transition 0.2 +", DecimalStepper::MoreTransition, transition, 0.2, "0.25", "0,25"},
      {"transition 60 + lowered", DecimalStepper::MoreTransition, transition, 60, "60.00", "60,00"},
      {"frames 1 -", DecimalStepper::LessFrames, frames, 1, "0.90", "0,90"},
      {"frames 1.5 +", DecimalStepper::MoreFrames, frames, 1.5, "2.00", "2,00"},
      {"frames 1.5 -", DecimalStepper::LessFrames, frames, 1.5, "1.00", "1,00"},
      {"frames 0.95 +", DecimalStepper::MoreFrames, frames, 0.95, "1.00", "1,00"},
      {"frames 0.15 - by hundredths", DecimalStepper::LessFrames, frames, 0.15, "0.14", "0,14"},
      {"frames 0.01 - raised", DecimalStepper::LessFrames, frames, 0.01, "0.01", "0,01"},
      {"frames 60 + lowered", DecimalStepper::MoreFrames, frames, 60, "60.00", "60,00"},
  };
  for (const char* locale : {"en_US", "de_DE"}) {
    platform::ScopedNumberLocale use(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      const std::string stepped = platform::FormatFixedNumber(exports::SteppedValue(c.button, c.from), 2);
      EXPECT_EQ(exports::ValidateDecimalText(stepped, c.limits.def, c.limits.max, c.limits.min),
                std::string(locale) == "de_DE" ? c.german : c.english);
    }
  }
}

TEST(VideoFrameRules, WholeNumberBoxesAndLoopButtonsStayWithinTheirLimits) {
  struct Case {
    const char* text;
    int least;
    const char* result;
  } cases[] = {{"99", 100, "100"}, {"", 100, "100"}, {"abc", 100, "100"}, {"1920", 100, "1920"},
               {"1", 2, "2"},      {"", 2, "2"},     {"7", 2, "7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(exports::ValidatedWholeText(c.text, c.least), c.result);
  }
  EXPECT_EQ(exports::SteppedLoopText("100", true), "100");
  EXPECT_EQ(exports::SteppedLoopText("99", true), "100");
  EXPECT_EQ(exports::SteppedLoopText("2", false), "2");
  EXPECT_EQ(exports::SteppedLoopText("3", false), "2");
}

TEST(VideoFrameRules, KeyFilterLetsDigitsThroughAndMarksOnlyIntoDecimalBoxes) {
  for (const int key : {int{'0'}, int{'9'}, 8}) {
    EXPECT_TRUE(exports::NumberBoxKeyPasses(key, false));
    EXPECT_TRUE(exports::NumberBoxKeyPasses(key, true));
  }
  for (const int key : {',', '.'}) {
    EXPECT_FALSE(exports::NumberBoxKeyPasses(key, false));
    EXPECT_TRUE(exports::NumberBoxKeyPasses(key, true));
  }
  for (const int key : {int{'a'}, int{'-'}, int{' '}, 13, 22}) EXPECT_FALSE(exports::NumberBoxKeyPasses(key, true));
}

TEST(VideoFrameRules, SavePickerAppendsTheTypesExtensionOnlyWhenMissing) {
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip", 2), "/v/clip.avi");
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip.mp4", 1), "/v/clip.mp4");
  EXPECT_EQ(exports::PickedVideoOutput("/v/CLIP.MP4", 1), "/v/CLIP.MP4");
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip.mp4", 4), "/v/clip.mp4.mkv");
}

TEST(VideoFrameRules, EstimateCaptionNamesCountAndDuration) {
  const auto caption = [](double fps) {
    return exports::EstimateCaption(exports::EstimatedFrameCount(exports::EstimatedFrames(fps, 750)), "image files",
                                    "Video duration", "00:12:30");
  };
  EXPECT_EQ(caption(1), "752 image files (Video duration: 00:12:30)");
  EXPECT_EQ(caption(0.5), "377 image files (Video duration: 00:12:30)");
  EXPECT_EQ(exports::EstimateCaption(0, "image files", "Video duration", ""), "");
}

}  // namespace
