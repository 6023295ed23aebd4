// The video's ffmpeg command lines, filter scripts and join lists, compared whole, with a runner
// that records each step instead of running it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/modManageFiles.h"
#include "exports/VideoCommandLines.h"
#include "language/CLanguage.h"
#include "platform/win32/LocaleInfo.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace {

using Args = std::vector<std::string>;

// One recorded call of Run: the command in both its forms, the file watched while it runs and the
// caption of the step.
struct Step {
  exports::FfmpegCommand command;
  std::string watched, step;
};

// Takes the place of the real steps, so BuildVideo goes through its whole sequence without
// starting a program. Assigning {} to it clears the records and restores the defaults, which the
// tests with several cases do before each one.
struct RecordingSteps : exports::VideoSteps {
  std::vector<Step> runs;
  std::vector<std::string> messages, played, captions;
  std::vector<std::pair<std::string, std::string>> placed;  // the video ffmpeg wrote, the chosen name
  // Values handed out by Random in this order. There must be at least one for each draw, as
  // front() on an empty deque is undefined.
  std::deque<double> randoms;
  // Zero-based index of the run that reports failure. No index is negative, so -1 lets every run
  // succeed.
  int failAt = -1;
  bool placeFails = false;

  bool Run(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
           double& /*kilobytes*/) override {
    // Recorded before the result is decided, so a failing run counts too: with failAt = 1, two
    // runs are on record when BuildVideo gets its false.
    runs.push_back({command, watched, step});
    return static_cast<int>(runs.size()) - 1 != failAt;
  }
  void ShowTooBig(const std::string& message) override { messages.push_back(message); }
  double Random() override {
    const double r = randoms.front();
    randoms.pop_front();
    return r;
  }
  bool Place(const std::string& staged, const std::string& output) override {
    // The attempt is recorded even when it is refused, which lets a test tell a refused placing
    // from one that was never tried.
    placed.emplace_back(staged, output);
    return !placeFails;
  }
  void Play(const std::string& video) override { played.push_back(video); }
  void Finish(const std::string& caption) override { captions.push_back(caption); }
};

class VideoCommandLines : public testing::Test {
 protected:
  // The captions and messages are compared as English texts, so the language is set before each
  // test instead of relying on what an earlier one left in the shared AppLanguage.
  VideoCommandLines() {
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
  }

  // Images 0.png, 1.png ... in a fresh work folder, with these durations and T = 1, "Fade".
  exports::VideoPlan Plan(const std::vector<double>& durations, int loops = 1) {
    exports::VideoPlan plan;
    plan.ffmpeg = "/usr/bin/ffmpeg";
    // The slash belongs to the folder's text, because file names are appended to it directly. The
    // images are only named here, not written: no step opens them.
    plan.workFolder = pmtest::FreshFolder("work") + "/";
    for (size_t i = 0; i < durations.size(); ++i) plan.images.push_back(plan.workFolder + std::to_string(i) + ".png");
    plan.durations = durations;
    plan.transition = 1;
    plan.transitionName = "Fade";
    plan.loops = loops;
    plan.output = "/videos/out.mp4";
    return plan;
  }

  static std::string File(const std::string& path) { return pmtest::ReadFile(path); }

  // The pieces of a chunk's argument list: the program, -y, each input and the encoding; without
  // transitions each input also has its frame rate of two frames in its time.
  static Args ChunkArgs(const std::vector<std::pair<std::string, std::string>>& inputs, const Args& filter,
                        const std::string& output) {
    Args args{"/usr/bin/ffmpeg", "-y"};
    // Each input takes six arguments after the program and -y. Hence the first image's time is at
    // index 5 and its path at index 7, and the second image's time is at index 11; other tests
    // read these positions directly.
    for (const auto& [seconds, path] : inputs) args.insert(args.end(), {"-loop", "1", "-t", seconds, "-i", path});
    args.insert(args.end(), filter.begin(), filter.end());
    args.insert(args.end(), {"-r", "30", "-pix_fmt", "yuv420p", "-vcodec", "libx264", output});
    return args;
  }

  RecordingSteps steps;
};

// An image is fed for its own time plus 1 s for each fade it takes part in: 4 + 1 = 5, 5 + 2 = 7
// and 6 + 1 = 7. The fades overlap, so the result lasts 5 + 7 + 7 - 2 = 17 s.
TEST_F(VideoCommandLines, ThreeImagesWithFadeMakeOneVideo) {
  exports::VideoPlan plan = Plan({4, 5, 6});
  const std::string& w = plan.workFolder;
  exports::BuildVideo(plan, steps);
  ASSERT_EQ(steps.runs.size(), 1u);
  const Step& run = steps.runs[0];
  EXPECT_EQ(run.command.text, "\"/usr/bin/ffmpeg\" -y -loop 1 -t 5 -i \"" + w + "0.png\" -loop 1 -t 7 -i \"" + w +
                                  "1.png\" -loop 1 -t 7 -i \"" + w + "2.png\" -filter_complex_script \"" + w +
                                  "0trans.txt\" -map \"[f1]\" -r 30 -pix_fmt yuv420p -vcodec libx264 \"" + w +
                                  "video.mp4\"");
  // The argument list carries the same command without the quotes of the text form, one path to an
  // argument, so both forms are compared.
  EXPECT_EQ(run.command.arguments,
            ChunkArgs({{"5", w + "0.png"}, {"7", w + "1.png"}, {"7", w + "2.png"}},
                      {"-filter_complex_script", w + "0trans.txt", "-map", "[f1]"}, w + "video.mp4"));
  // A fade starts once the image before it has had its full time. The first starts at 4; it ends
  // at 5, image 1 then stands for 5 s, and the second starts at 10. Each result label feeds the
  // next fade, and the last one, f1, is what -map picks.
  EXPECT_EQ(File(w + "0trans.txt"),
            "[0][1]xfade=transition=fade:duration=1:offset=4[f0]; "
            "[f0][2]xfade=transition=fade:duration=1:offset=10[f1]\r\n");
  EXPECT_EQ(run.watched, w + "video.mp4");
  EXPECT_EQ(run.step, "Creating video");
  // Written among the work files, the video takes the chosen name once whole.
  EXPECT_EQ(steps.placed, (std::vector<std::pair<std::string, std::string>>{{w + "video.mp4", "/videos/out.mp4"}}));
  EXPECT_EQ(steps.captions, Args{"Video created"});
  EXPECT_TRUE(steps.played.empty());
}

// For a loop the last image also takes part in a second fade, so it is fed for 6 + 2 = 8 s, and
// image 0 comes again for just the 1 s of that fade. The third offset is 10 + 1 + 6 = 17, and one
// pass lasts 18 s.
TEST_F(VideoCommandLines, ALoopedVideoFadesBackIntoTheFirstImageIsJoinedAndTrimmed) {
  exports::VideoPlan plan = Plan({4, 5, 6}, 2);
  plan.playWhenDone = true;
  const std::string& w = plan.workFolder;
  exports::BuildVideo(plan, steps);
  ASSERT_EQ(steps.runs.size(), 3u);
  EXPECT_EQ(steps.runs[0].command.arguments,
            ChunkArgs({{"5", w + "0.png"}, {"7", w + "1.png"}, {"8", w + "2.png"}, {"1", w + "0.png"}},
                      {"-filter_complex_script", w + "0trans.txt", "-map", "[f2]"}, w + "sub0.mp4"));
  EXPECT_EQ(steps.runs[0].step, "Creating partial videos");
  EXPECT_EQ(File(w + "0trans.txt"),
            "[0][1]xfade=transition=fade:duration=1:offset=4[f0]; "
            "[f0][2]xfade=transition=fade:duration=1:offset=10[f1]; "
            "[f1][3]xfade=transition=fade:duration=1:offset=17[f2]\r\n");
  // Both passes use the same partial video, so it is made once and named once for each pass. The
  // list has CRLF line ends and closes with an empty line.
  EXPECT_EQ(File(w + "concat.txt"), "file '" + w + "sub0.mp4'\r\nfile '" + w + "sub0.mp4'\r\n\r\n");
  EXPECT_EQ(steps.runs[1].command.text,
            "\"/usr/bin/ffmpeg\" -y -f concat -safe 0 -i \"" + w + "concat.txt\" -c copy \"" + w + "fulloop.mp4\"");
  EXPECT_EQ(steps.runs[1].command.arguments, (Args{"/usr/bin/ffmpeg", "-y", "-f", "concat", "-safe", "0", "-i",
                                                   w + "concat.txt", "-c", "copy", w + "fulloop.mp4"}));
  EXPECT_EQ(steps.runs[1].step, "Joining videos");
  // Two passes of 18 s make 36 s. Cutting at 35 takes off the closing fade into image 0, which has
  // no further pass to lead into.
  EXPECT_EQ(steps.runs[2].command.text, "\"/usr/bin/ffmpeg\" -y -ss 00:00:00 -to 00:00:35 -i \"" + w +
                                            "fulloop.mp4\" -c copy \"" + w + "video.mp4\"");
  EXPECT_EQ(steps.runs[2].command.arguments, (Args{"/usr/bin/ffmpeg", "-y", "-ss", "00:00:00", "-to", "00:00:35", "-i",
                                                   w + "fulloop.mp4", "-c", "copy", w + "video.mp4"}));
  EXPECT_EQ(steps.runs[2].watched, w + "video.mp4");
  EXPECT_EQ(steps.runs[2].step, "Adjusting video");
  EXPECT_EQ(steps.placed, (std::vector<std::pair<std::string, std::string>>{{w + "video.mp4", "/videos/out.mp4"}}));
  // The player gets the chosen name, not the work file, since by then the video has been moved to
  // its place.
  EXPECT_EQ(steps.played, Args{"/videos/out.mp4"});
  EXPECT_EQ(steps.captions, Args{"Video created"});
}

// Without transitions one list gives every picture with its time, on a millisecond clock; the
// last picture is named again so that its own time counts.
TEST_F(VideoCommandLines, WithoutTransitionsTheImagesComeFromOneListWithTheirTimes) {
  exports::VideoPlan plan = Plan({2, 3, 4.5});
  plan.transition = 0;
  const std::string& w = plan.workFolder;
  exports::BuildVideo(plan, steps);
  ASSERT_EQ(steps.runs.size(), 1u);
  // -safe 0 lets ffmpeg's concat reader accept the absolute paths in the list. One command makes
  // the whole video here, with no partial videos.
  EXPECT_EQ(steps.runs[0].command.text,
            "\"/usr/bin/ffmpeg\" -y -f concat -safe 0 -i \"" + w +
                "frames.txt\" -vf format=yuv420p,fps=30 -r 30 -pix_fmt yuv420p -vcodec libx264 "
                "\"" +
                w + "video.mp4\"");
  EXPECT_EQ(steps.runs[0].command.arguments,
            (Args{"/usr/bin/ffmpeg", "-y", "-f", "concat", "-safe", "0", "-i", w + "frames.txt", "-vf",
                  "format=yuv420p,fps=30", "-r", "30", "-pix_fmt", "yuv420p", "-vcodec", "libx264", w + "video.mp4"}));
  std::string list;
  // The fourth entry is picture 2 again with a time of 0, so three pictures give four entries. The
  // 4.5 shows that fractions of a second are kept.
  for (const auto& [picture, seconds] : {std::pair{"0", "2"}, {"1", "3"}, {"2", "4.5"}, {"2", "0"}})
    list += "file '" + w + picture + ".png'\r\noption framerate 1000\r\nduration " + seconds + "\r\n";
  EXPECT_EQ(File(w + "frames.txt"), list + "\r\n");
  // The script holds only fades, so without transitions it must not be written.
  EXPECT_FALSE(modManageFiles::PathExists(w + "0trans.txt"));
}

// With a single image there is no fade, even when it is looped, so its command has neither a
// filter script nor a -map. The transition time still lengthens the input: 4 + 1 = 5 s.
TEST_F(VideoCommandLines, OneImageIsNeverFadedIntoItself) {
  struct Case {
    const char* name;
    int loops;
    size_t runs;
    std::string output, trimEnd;
  };
  const Case cases[] = {
      {"played once", 1, 1, "video.mp4", ""},
      // Three passes of 4 + 1 s, the total counting the 4 s alone: 12 - 1 - 1/30.
      {"looped three times", 3, 3, "sub0.mp4", "00:00:11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps = {};
    exports::VideoPlan plan = Plan({4}, c.loops);
    const std::string& w = plan.workFolder;
    exports::BuildVideo(plan, steps);
    ASSERT_EQ(steps.runs.size(), c.runs);
    EXPECT_EQ(steps.runs[0].command.arguments, ChunkArgs({{"5", w + "0.png"}}, {}, w + c.output));
    // A video played once needs neither a join nor a trim, so there is no list to read and runs[2]
    // does not exist.
    if (c.loops == 1) continue;
    EXPECT_EQ(File(w + "concat.txt"),
              "file '" + w + "sub0.mp4'\r\nfile '" + w + "sub0.mp4'\r\nfile '" + w + "sub0.mp4'\r\n\r\n");
    // Index 5 of the trim command is the value after -to: program, -y, -ss, start, -to, end.
    EXPECT_EQ(steps.runs[2].command.arguments[5], c.trimEnd);
  }
}

TEST_F(VideoCommandLines, LongPathsSplitTheImagesIntoChunksJoinedInOrderForEachPass) {
  exports::VideoPlan plan = Plan({});
  // The folder is replaced before the images are named, so each path carries the long folder name.
  // A path has over 350 characters, and thirty of them do not fit into one command.
  plan.workFolder = pmtest::FreshFolder(std::string(200, 'w')) + "/";
  const std::string& w = plan.workFolder;
  for (int i = 0; i < 30; ++i) {
    plan.images.push_back(w + std::string(150, 'p') + std::to_string(i) + ".png");
    plan.durations.push_back(1);
  }
  plan.loops = 2;
  exports::BuildVideo(plan, steps);
  // Also guards the subtraction below, which would wrap round for fewer than two runs.
  ASSERT_GE(steps.runs.size(), 4u);  // two chunks or more, the join, the trim
  const size_t chunks = steps.runs.size() - 2;
  std::string list;
  for (size_t c = 0; c < chunks; ++c) {
    SCOPED_TRACE(c);
    const std::string n = std::to_string(c);
    const Args& args = steps.runs[c].command.arguments;
    EXPECT_EQ(args.back(), w + "sub" + n + ".mp4");
    // The number of inputs differs from chunk to chunk, so the script option is searched for and
    // its neighbours are read relative to it.
    const auto script = std::find(args.begin(), args.end(), "-filter_complex_script");
    ASSERT_NE(script, args.end());
    EXPECT_EQ(*(script + 1), w + n + "trans.txt");
    EXPECT_TRUE(modManageFiles::PathExists(w + n + "trans.txt"));
    // A chunk ends by fading into the image that opens the next one; the last into image 0.
    const std::string next = c + 1 < chunks ? steps.runs[c + 1].command.arguments[7] : plan.images[0];
    // The argument just before the script option is the path of the chunk's last input, the image
    // it fades into.
    EXPECT_EQ(*(script - 1), next);
    list += "file '" + w + "sub" + n + ".mp4'\r\n";
  }
  // All chunks of one pass in order, then all of them again: repeating each chunk on the spot
  // would show the images in the wrong order.
  EXPECT_EQ(File(w + "concat.txt"), list + list + "\r\n");
  EXPECT_EQ(steps.runs[chunks].step, "Joining videos");
}

TEST_F(VideoCommandLines, RandomTransitionsDrawANameForEachStep) {
  exports::VideoPlan plan = Plan({1, 1, 1, 1});
  plan.randomTransition = true;
  plan.transitionName = "Random";
  // Four images have three fades between them, hence three draws. 0.0 and 0.999999 try both ends
  // of the range, where a wrong index would fall outside the list of names.
  steps.randoms = {0.0, 0.999999, 0.5};
  exports::BuildVideo(plan, steps);
  // The drawn names do not affect the times: each image stands 1 s and each fade takes 1 s, so the
  // offsets go up by 2.
  EXPECT_EQ(File(plan.workFolder + "0trans.txt"),
            "[0][1]xfade=transition=fade:duration=1:offset=1[f0]; "
            "[f0][2]xfade=transition=zoomin:duration=1:offset=3[f1]; "
            "[f1][3]xfade=transition=horzopen:duration=1:offset=5[f2]\r\n");
}

TEST_F(VideoCommandLines, NumbersAreWrittenWithAPointInEveryLocale) {
  // Stays in force until the end of the test, so it covers the whole build. German writes a
  // decimal comma, and in an ffmpeg filter script a comma separates filters.
  platform::ScopedNumberLocale german("de_DE");
  exports::VideoPlan plan = Plan({1.5, 2.25});
  plan.transition = 0.5;
  exports::BuildVideo(plan, steps);
  ASSERT_EQ(steps.runs.size(), 1u);
  // The times are 1.5 + 0.5 = 2, written without decimals, and 2.25 + 0.5 = 2.75. The fade starts
  // at 1.5.
  EXPECT_EQ(steps.runs[0].command.arguments[5], "2");
  EXPECT_EQ(steps.runs[0].command.arguments[11], "2.75");
  EXPECT_EQ(File(plan.workFolder + "0trans.txt"), "[0][1]xfade=transition=fade:duration=0.5:offset=1.5[f0]\r\n");
}

TEST_F(VideoCommandLines, TheSoundTrackIsSilentOrLoopedMusic) {
  const std::string music = pmtest::FreshFolder("music") + "/a b.mp3";
  // The file has to exist, though its content is never played: a name with no file behind it leads
  // to no sound step, as the last case shows. The space in the name checks that the path stays one
  // argument.
  pmtest::WriteFile(music, "x");
  struct Case {
    const char* name;
    bool silent;
    std::string audio;
    Args sound;  // after the video's input
  };
  // Both sounds go on without end, anullsrc by itself and the music through -stream_loop -1, so
  // -shortest is what ends the file with the picture. For music the two -map options take the
  // picture from the first input and the sound from the second.
  const Case cases[] = {
      {"silent",
       true,
       "",
       {"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=44100", "-c:v", "copy", "-shortest"}},
      {"music",
       false,
       music,
       {"-stream_loop", "-1", "-i", music, "-c:v", "copy", "-map", "0:v", "-map", "1:a", "-shortest"}},
      {"missing music: no sound step", false, music + ".gone", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps = {};
    exports::VideoPlan plan = Plan({2, 2});
    plan.silentTrack = c.silent;
    plan.audioFile = c.audio;
    const std::string& w = plan.workFolder;
    exports::BuildVideo(plan, steps);
    // Without a sound step the picture command writes video.mp4 itself. With one it writes
    // outputns.mp4, which the sound step reads to make video.mp4, so the finished work file has
    // the same name either way.
    if (c.sound.empty()) {
      ASSERT_EQ(steps.runs.size(), 1u);
      EXPECT_EQ(steps.runs[0].watched, w + "video.mp4");
      continue;
    }
    ASSERT_EQ(steps.runs.size(), 2u);
    EXPECT_EQ(steps.runs[0].watched, w + "outputns.mp4");
    Args expected{"/usr/bin/ffmpeg", "-y", "-i", w + "outputns.mp4"};
    expected.insert(expected.end(), c.sound.begin(), c.sound.end());
    expected.push_back(w + "video.mp4");
    EXPECT_EQ(steps.runs[1].command.arguments, expected);
    EXPECT_EQ(steps.runs[1].watched, w + "video.mp4");
    EXPECT_EQ(steps.runs[1].step, "Adding audio");
  }
}

TEST_F(VideoCommandLines, OverlongJoinAndTrimAreReportedAndStillRun) {
  exports::VideoPlan plan = Plan({1, 1}, 2);
  // This folder is not created, so no script or list can be written there; the commands are still
  // built and recorded. The images are named anew because Plan put them in its own folder.
  plan.workFolder = "/nowhere/" + std::string(4100, 'w') + "/";
  plan.images = {plan.workFolder + "0.png", plan.workFolder + "1.png"};
  plan.output = "/videos/" + std::string(4100, 'o') + ".mp4";
  exports::BuildVideo(plan, steps);
  // Every image closes a chunk of its own: the fixed part alone is over the limit.
  ASSERT_EQ(steps.runs.size(), 4u);
  // One message for the join and one for the trim. The two chunk commands are just as long, but
  // give none.
  EXPECT_EQ(steps.messages, (Args{"Too big video", "Too big video"}));
  EXPECT_EQ(steps.runs[3].step, "Adjusting video");
}

// Two loops are asked for because the join list is written only for a looped video. Within single
// quotes a quote cannot be escaped, so it is written as '\'': close, escaped quote, open again.
TEST_F(VideoCommandLines, AQuoteInTheWorkFolderIsEscapedInTheJoinList) {
  exports::VideoPlan plan = Plan({}, 2);
  plan.workFolder = pmtest::FreshFolder("it's") + "/";
  plan.images = {plan.workFolder + "0.png"};
  plan.durations = {2};
  exports::BuildVideo(plan, steps);
  // Splits the folder around its "it's", so that the expected line can be put together with the
  // escaped form. The 4 below is the length of that piece.
  const std::string w = plan.workFolder.substr(0, plan.workFolder.find("it's"));
  const std::string rest = plan.workFolder.substr(w.size() + 4);
  const std::string line = "file '" + w + "it'\\''s" + rest + "sub0.mp4'\r\n";
  EXPECT_EQ(File(plan.workFolder + "concat.txt"), line + line + "\r\n");
}

// A step that fails (or is cancelled, or stopped by the program's end) ends the video before it
// takes the chosen name, which keeps the file it named; so does a video that cannot take it.
TEST_F(VideoCommandLines, AFailedStepEndsTheVideoBeforeItTakesTheChosenName) {
  struct Case {
    const char* name;
    int failAt;
    bool placeFails;
    size_t runs, placed;
  };
  // Two images in two passes take three runs: 0 makes the partial video, 1 joins, 2 trims. A
  // failure at 1 therefore leaves two runs on record and one at 2 leaves three, with no placing in
  // either case.
  const Case cases[] = {
      {"the join fails", 1, false, 2, 0},
      {"the last step fails", 2, false, 3, 0},
      {"the chosen name cannot be written", -1, true, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps = {};
    steps.failAt = c.failAt;
    steps.placeFails = c.placeFails;
    exports::VideoPlan plan = Plan({4, 5}, 2);
    // Playing is asked for, as otherwise an empty list of played videos would prove nothing.
    plan.playWhenDone = true;
    exports::BuildVideo(plan, steps);
    EXPECT_EQ(steps.runs.size(), c.runs);
    EXPECT_EQ(steps.placed.size(), c.placed);
    // Each step writes to a work file, so a failure half way leaves a file already at the chosen
    // name untouched.
    for (const Step& run : steps.runs) EXPECT_NE(run.watched, plan.output);
    EXPECT_TRUE(steps.played.empty());
    EXPECT_TRUE(steps.captions.empty());
  }
}

// The end asked by the time the video is in its place: the video stays, no player opens.
TEST_F(VideoCommandLines, TheEndAskedOpensNoPlayerForTheVideoMade) {
  // In force during the whole build. The recorder's Run takes no notice of it and reports success,
  // so the video gets as far as its placing and only the player is held back.
  const pmtest::ScopedEndRequest end;
  exports::VideoPlan plan = Plan({4, 5}, 2);
  plan.playWhenDone = true;
  exports::BuildVideo(plan, steps);
  EXPECT_EQ(steps.placed.size(), 1u);
  EXPECT_TRUE(steps.played.empty());
}

}  // namespace
