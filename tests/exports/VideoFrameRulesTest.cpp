// The extract mode's plain rules: the duration read from ffmpeg's words, the estimate and its
// limit, the steps of the +/- buttons in two locales, the whole-number boxes, the key filter, the
// save picker's extension and the estimate's caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exports/VideoDialogRules.h"
#include "exports/VideoFrameRules.h"
#include "platform/win32/LocaleInfo.h"

namespace {

using exports::DecimalStepper;

// Only the complete form with two-digit fields counts, and the hundredths may be missing. The
// seconds keep the fraction while the text drops it: 00:01:23.45 gives 60 + 23.45 = 83.45 and
// "00:01:23". Anything else gives 0 and an empty text, never a partial value.
TEST(VideoFrameRules, DurationIsReadFromTheFirstDurationLineAndOddTextGivesNothing) {
  struct Case {
    const char* name;
    const char* output;
    double seconds;
    const char* text;
  } cases[] = {
      {"plain", "Input #0, mov\n  Duration: 00:01:23.45, start: 0.000000, bitrate: 9 kb/s\n", 83.45, "00:01:23"},
      {"hours", "  Duration: 02:00:05.99, start", 7205.99, "02:00:05"},
      {"no hundredths", "  Duration: 00:00:07, start", 7, "00:00:07"},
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
    // Compared exactly, so the parser's arithmetic must end on the same double as the literal;
    // adding the parts in another order could break this.
    EXPECT_EQ(d.seconds, c.seconds);
    EXPECT_EQ(d.text, c.text);
  }
}

// What ffmpeg 5.1 says of files it made ("ffmpeg -i FILE", from "Input #0" on).
constexpr const char* kMjpeg16000 =
    "Input #0, avi, from 'video16k.avi':\n"
    "  Metadata:\n"
    "    software        : Lavf59.27.100\n"
    "  Duration: 00:00:02.00, start: 0.000000, bitrate: 12025 kb/s\n"
    "  Stream #0:0: Video: mjpeg (Baseline) (MJPG / 0x47504A4D), yuvj420p(pc, bt470bg/unknown/unknown), "
    "16000x16000 [SAR 1:1 DAR 1:1], 1 fps, 1 tbr, 1 tbn\n"
    "At least one output file must be specified\n";
// Holds several traps for a search by "x": the stream id [0x1], the codec tag 0x31637661 and the
// aspect ratio. The real size is followed by a space.
constexpr const char* kH264WithSound =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\n"
    "  Duration: 00:00:01.00, start: 0.000000, bitrate: 336 kb/s\n"
    "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 1920x1080 [SAR 1:1 "
    "DAR 16:9], 246 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
    "    Metadata:\n"
    "      handler_name    : VideoHandler\n"
    "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 70 kb/s (default)\n";
// Here the video is the second stream and a comma follows its size directly, so neither the
// position of the stream nor a bracket after the size can be relied on.
constexpr const char* kSoundFirst =
    "Input #0, matroska,webm, from 'clip.mkv':\n"
    "  Duration: 00:00:01.01, start: -0.007000, bitrate: 253 kb/s\n"
    "  Stream #0:0: Audio: opus, 48000 Hz, mono, fltp\n"
    "  Stream #0:1: Video: vp9 (Profile 1), gbrp(pc, gbr/unknown/unknown, progressive), 720x576, SAR 1:1 DAR 5:4, "
    "25 fps, 25 tbr, 1k tbn\n";
// The cover picture is listed as a video stream and counts as one.
constexpr const char* kSongWithCover =
    "Input #0, mp3, from 'song.mp3':\n"
    "  Duration: 00:00:01.04, start: 0.025056, bitrate: 197 kb/s\n"
    "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n"
    "  Stream #0:1: Video: png, rgb24(pc), 600x600 [SAR 1:1 DAR 1:1], 90k tbr, 90k tbn (attached pic)\n";
// The tag 0x0001 must not be read as a size, and no video stream means no size.
constexpr const char* kSoundOnly =
    "Input #0, wav, from 'tone.wav':\n"
    "  Duration: 00:00:01.00, bitrate: 706 kb/s\n"
    "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, mono, s16, 705 kb/s\n";

// Width and height are raised separately over all video streams, so the result may be a size that
// no single stream has: 1920x1080 and 800x4000 give 1920x4000. Both are 0 when no usable size is
// found, including when a number does not fit an int.
TEST(VideoFrameRules, FrameSizeIsTheWidestAndHighestOfTheVideoStreamsFfmpegNames) {
  struct Case {
    const char* name;
    std::string output;
    int width, height;
  } cases[] = {
      {"MJPEG of 16000 x 16000: the codec's tag is no size", kMjpeg16000, 16000, 16000},
      {"H.264 with sound after it", kH264WithSound, 1920, 1080},
      {"sound first, the size before a comma", kSoundFirst, 720, 576},
      {"a song's cover picture", kSongWithCover, 600, 600},
      {"two video streams",
       std::string(kH264WithSound) + "  Stream #0:2: Video: mjpeg, yuvj420p(pc), 800x4000, 1 fps\n", 1920, 4000},
      {"sound only", kSoundOnly, 0, 0},
      {"a size outside a stream line", "  Duration: 00:01:23.45\n  Side data: 640x480\n", 0, 0},
      {"a size past an int", "  Stream #0:0: Video: rawvideo, 99999999999x16, 1 fps\n", 0, 0},
      {"a size glued to other text", "  Stream #0:0: Video: rawvideo, a640x480b, 1 fps\n", 0, 0},
      {"no such file", "clip.mp4: No such file or directory\n", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const exports::ProbedFrameSize size = exports::ParseProbedFrameSize(c.output);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

// Every extraction scales to a page's largest picture whatever the probe said (a video may change
// its frame size after it): one filter for every probe, the one of a video too large for a page
// (RealFrames has ffmpeg work it). Frames larger than a decoding thread's share, or of no known
// size, are decoded on one thread, others on a few, never as many as the machine has.
TEST(VideoFrameRules, ExtractionAlwaysScalesAndDecodesLargeOrUnknownFramesOnOneThread) {
  // Varies only the rate, the folder and the probe's output. The input path has a space in it,
  // which matters for the quoted text form.
  const auto command = [](const std::string& rate, const std::string& folder, const std::string& probe) {
    return exports::FrameExtractionCommand("/usr/bin/ffmpeg", "/v/big clip.avi", rate, folder,
                                           exports::ParseProbedFrameSize(probe));
  };
  // The filter is the last argument but one, just before the output pattern. It is taken from the
  // largest probe and then expected unchanged for all the others.
  const std::string filter = command("2", "/tmp/f", kMjpeg16000).arguments.end()[-2];
  // A search for the last match that may start only at position 0 is a test for a prefix.
  EXPECT_EQ(filter.rfind("fps=2,scale=", 0), 0u) << filter;
  // The limit is on the number of pixels, not on a side: 5120 x 4915 is 25,164,800 and still gets
  // four threads, 5120 x 4916 is 25,169,920 and gets one. 40000 x 16 is only 640,000 pixels and
  // keeps four despite its width. An unknown size is treated like a large one.
  struct Case {
    const char* name;
    std::string probe;
    bool oneThread;
  } cases[] = {
      {"MJPEG of 16000 x 16000", kMjpeg16000, true},
      {"64 x 64", "  Stream #0:0: Video: mjpeg, yuvj420p(pc), 64x64 [SAR 1:1 DAR 1:1], 1 fps\n", false},
      {"1920 x 1080", kH264WithSound, false},
      {"5120 x 4915: just within a thread's share", "  Stream #0:0: Video: hevc, yuv420p, 5120x4915, 25 fps\n", false},
      {"5120 x 4916: just past it", "  Stream #0:0: Video: hevc, yuv420p, 5120x4916, 25 fps\n", true},
      {"40000 x 16: too wide for a page, few pixels", "  Stream #0:0: Video: mjpeg, yuvj420p(pc), 40000x16, 1 fps\n",
       false},
      {"no size", kSoundOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order is part of the check: ffmpeg applies an option to the file that follows it, so
    // -threads before -i governs the decoding.
    const std::vector<std::string> expected{
        "/usr/bin/ffmpeg", "-threads", c.oneThread ? "1" : "4", "-i", "/v/big clip.avi", "-vf", filter,
        "/tmp/f/%05d.png"};
    EXPECT_EQ(command("2", "/tmp/f", c.probe).arguments, expected);
  }
  // In a comma locale the rate is written with a point; a "%" of the folder stays a "%"; the text
  // form quotes the filter, so a shell keeps its escaped commas.
  platform::ScopedNumberLocale german("de_DE");
  // Cuts off "fps=2" and keeps the rest from its comma on, so that another rate can be put in
  // front.
  const std::string scale = filter.substr(std::string("fps=2").size());
  // This folder ends in a slash and "/tmp/f" above does not; both must give exactly one slash
  // before the file name. The percent sign is doubled because ffmpeg reads the output name as a
  // pattern, in which a single one would start a number field.
  const exports::FfmpegCommand german16000 = command("0,50", "/tmp/PMTEMPVIDEOINPUT1%/", kMjpeg16000);
  EXPECT_EQ(german16000.arguments,
            (std::vector<std::string>{"/usr/bin/ffmpeg", "-threads", "1", "-i", "/v/big clip.avi", "-vf",
                                      "fps=0.50" + scale, "/tmp/PMTEMPVIDEOINPUT1%%/%05d.png"}));
  // The argument list carries no quotes, while the text form puts them around the program, the
  // input, the filter and the output.
  EXPECT_EQ(german16000.text, "\"/usr/bin/ffmpeg\" -threads 1 -i \"/v/big clip.avi\" -vf \"fps=0.50" + scale +
                                  "\" \"/tmp/PMTEMPVIDEOINPUT1%%/%05d.png\"");
}

// The frames the fps filter makes: one at each 1 / fps seconds, the end rounded halves up.
TEST(VideoFrameRules, EstimateIsTheFramesTheRateTakesRoundedHalvesUpForTheLimit) {
  // Traced: 0.5 x 83 = 41.5 rounds up to 42, and 3.7 x 10.4 = 38.48 rounds down to 38. 60 x 166.65
  // = 9999 is still accepted, but 60 x 166.66 = 9999.6 becomes 10000 and is refused. A rate or a
  // duration of 0 gives no frames.
  struct Case {
    double fps, seconds;
    int count;
    bool refused;
  } cases[] = {
      {1, 10, 10, false},        {1, 83.45, 83, false},  {0.5, 83, 42, false},
      {1, 10.5, 11, false},      {3.7, 10.4, 38, false}, {60, 166.65, 9999, false},
      {60, 166.66, 10000, true}, {1, 0, 0, false},       {0, 83, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.seconds) + " s");
    const int n = exports::EstimatedFrameCount(exports::EstimatedFrames(c.fps, c.seconds));
    EXPECT_EQ(n, c.count);
    // The limit is applied to the rounded count, so a product just under 10000 can still be too
    // much.
    EXPECT_EQ(n > exports::kMostExtractedFrames, c.refused);
  }
  // The product itself stays unrounded; only EstimatedFrameCount rounds.
  EXPECT_EQ(exports::EstimatedFrames(0.5, 83), 41.5);
}

// A step depends on the value it starts from and on its direction, and it lands on the next round
// value instead of adding a fixed amount: time 0.73 goes up to 1.00 and down to 0.50. The stepper
// knows no limits; the validation after it brings the result back into the box's range.
TEST(VideoFrameRules, SteppersFollowTheirOwnTablesAndTheBoxLimits) {
  struct Limits {
    double def, max, min;
  };
  // Default, largest and smallest value of each box, in the order in which ValidateDecimalText
  // takes them.
  const Limits time{5, 3600, 0.06}, transition{0.5, 60, 0.1}, frames{1, 60, 0.01};
  // At a border the two directions differ: time 0.1 goes down by a hundredth to 0.09 but up by a
  // tenth to 0.20. Transitions go through 0.5, 0.25, 0.20 and 0.10 on the way down. "Raised" and
  // "lowered" mark the cases in which the step left the range and the limit took over.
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
    // Lasts for one turn of the loop, so both locales run through the same table.
    platform::ScopedNumberLocale use(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      // The stepped number is written with the active locale's separator, and the validation must
      // read that same text back. This is why the pair is tested together in both locales.
      const std::string stepped = platform::FormatFixedNumber(exports::SteppedValue(c.button, c.from), 2);
      EXPECT_EQ(exports::ValidateDecimalText(stepped, c.limits.def, c.limits.max, c.limits.min),
                std::string(locale) == "de_DE" ? c.german : c.english);
    }
  }
}

// Empty text, letters and numbers that are too small all become the least value; other whole
// numbers stay as they are. The loop buttons stop at 2 and 100 and do not wrap round.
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
  // The flag chooses the direction, true for more and false for less.
  EXPECT_EQ(exports::SteppedLoopText("100", true), "100");
  EXPECT_EQ(exports::SteppedLoopText("99", true), "100");
  EXPECT_EQ(exports::SteppedLoopText("2", false), "2");
  EXPECT_EQ(exports::SteppedLoopText("3", false), "2");
}

// Both marks pass into a decimal box, whichever of them the locale uses. A minus sign is refused
// even there, so a negative number cannot be typed.
TEST(VideoFrameRules, KeyFilterLetsDigitsThroughAndMarksOnlyIntoDecimalBoxes) {
  // The braces around the characters make them int like the 8 beside them; a braced list in a
  // range loop needs a single type. Code 8 is the backspace, without which a box could not be
  // corrected.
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

// The number is the file type chosen in the picker: 1 stands for .mp4, 2 for .avi and 4 for .mkv.
// The comparison ignores case, and an extension of another type is kept with the chosen one added
// after it, as in "clip.mp4.mkv".
TEST(VideoFrameRules, SavePickerAppendsTheTypesExtensionOnlyWhenMissing) {
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip", 2), "/v/clip.avi");
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip.mp4", 1), "/v/clip.mp4");
  EXPECT_EQ(exports::PickedVideoOutput("/v/CLIP.MP4", 1), "/v/CLIP.MP4");
  EXPECT_EQ(exports::PickedVideoOutput("/v/clip.mp4", 4), "/v/clip.mp4.mkv");
}

// 750 seconds are 12 minutes 30, so one frame a second gives 750 files and half a frame gives 375.
// The duration is passed in as finished text and not worked out from the count.
TEST(VideoFrameRules, EstimateCaptionNamesCountAndDuration) {
  const auto caption = [](double fps) {
    return exports::EstimateCaption(exports::EstimatedFrameCount(exports::EstimatedFrames(fps, 750)), "image files",
                                    "Video duration", "00:12:30");
  };
  EXPECT_EQ(caption(1), "750 image files (Video duration: 00:12:30)");
  EXPECT_EQ(caption(0.5), "375 image files (Video duration: 00:12:30)");
  // With nothing to estimate the caption is empty, not "0 image files".
  EXPECT_EQ(exports::EstimateCaption(0, "image files", "Video duration", ""), "");
}

}  // namespace
