// The video made from the pages through the dialog's OK, over solid-colour stand-in pages: the
// checks, the frames (which pages, their times, their size, place and background, read back from
// the PNG files) and the job's ends: cancelled, nothing left to show, the work folder gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SolidPages.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoCommandLines.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/codecs/Codecs.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/Colours.h"
#include "support/EndRequest.h"
#include "support/FakeProcessRunner.h"
#include "support/OpenModes.h"
#include "support/Placements.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"

namespace {

using pmtest::kArchive;
using pmtest::kBlue, pmtest::kGreen, pmtest::kGrey, pmtest::kRed, pmtest::kWhite;
using tk::vk::kEscape;

// The video step recorded: the plan and its frames read back before the work folder goes.
struct RecordedVideo : exports::VideoJobHooks {
  // The count tells a test that the job reached the video step: 1 after a finished job, 0 when a
  // check, a cancel or an error ended it earlier. A test that runs several rows has to reset the
  // whole object between them, since the names and frames below are appended to, not replaced.
  int builds = 0;
  exports::VideoPlan plan;
  std::vector<std::string> names;
  std::vector<tk::Bitmap32> frames;
  // Nothing is passed on to the dialog's own BuildVideo, so a test using this recorder ends with
  // the frames and starts no ffmpeg. The pictures are decoded here rather than in the test because
  // the files are gone once the dialog's job has returned.
  void BuildVideo(frmToVideo& /*dialog*/, const exports::VideoPlan& made) override {
    ++builds;
    plan = made;
    for (const std::string& path : made.images) {
      names.push_back(modManageFiles::GetFileName(path));
      frames.push_back(codecs::Decode(pmtest::ReadFile(path), codecs::DecoderRole::ImagingComponent).picture);
    }
  }
};

// The video steps as the dialog runs them.
struct DialogSteps : exports::VideoJobHooks {
  void BuildVideo(frmToVideo& dialog, const exports::VideoPlan& plan) override { dialog.BuildVideo(plan); }
};

// Each test fills the page list with AddPages, runs the dialog once or more through MakeVideo,
// then reads what `video` recorded or what is left on the disk. The page list, the open mode and
// the page durations are globals of modMainStart, so a test with several rows has to set them back
// itself.
class VideoMaking : public MainWindowTest {
 protected:
  VideoMaking() {
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    // The slots give the dialog its starting values: 331 is the ffmpeg path, 320 the frame size (8
    // means the custom size in slots 359 and 360) and 321 the seconds a page is shown when it has
    // no time of its own.
    SetSlot(331, Program());
    SetSlot(329, pmtest::FreshFolder("videos") + "/holiday");
    SetSlot(320, "7");  // 720 x 720
    SetSlot(321, "2");
    SetSlot(322, "0");
    modMainStart::OpenMode = kArchive;
    // No archive is written under this name; the pictures come from `loader`, looked up by page
    // name.
    modMainStart::FileList().SetTag("/b/Story.cbz");
  }
  ~VideoMaking() override { modEscuchaba::ResetModalGuard(); }

  // The execute permission matters: a plain file at the same kind of path is refused as "ffmpeg
  // not found", as the row "ffmpeg cannot run" below shows. The script itself does nothing and
  // ends with 0.
  static std::string Program() {
    const std::string path = pmtest::FreshFolder("ff") + "/ffmpeg";
    pmtest::WriteFile(path, "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
    return path;
  }

  // Names go on from the length of the list, so a second call after three pages starts at p4.jpg.
  // Each name goes both into the page list and into the loader; a name put only into the list is a
  // page that cannot be found.
  void AddPages(const std::vector<Page>& list) {
    for (const Page& page : list) {
      const std::string name = "p" + std::to_string(modMainStart::FileList().ListCount() + 1) + ".jpg";
      modMainStart::FileList().AddItem(name, -1);
      loader.pages[name] = page;
    }
  }

  // OK pressed in create mode after `before` set the dialog up; the dialog is closed with Esc.
  void MakeVideo(const std::function<void(frmToVideo&)>& before = {},
                 const std::function<void(frmToVideo&)>& after = {}) {
    // The script has to be registered before the menu click, because the dialog is shown and
    // closed again inside that click. Pressing OK runs the whole job before it returns, so `after`
    // sees the dialog as the job left it, and the closing Esc comes last.
    host.OnModal<frmToVideo>([&](frmToVideo& d) {
      if (before) before(d);
      d.cmdAceptar.SetValue(true);
      if (after) after(d);
      tk::input::KeyPress(d, kEscape);
    });
    main->menuCrearVideo_Click();
  }

  // The top byte is dropped so that a pixel compares equal to the colour constants, which carry
  // only the three colour channels.
  static uint32_t At(const tk::Bitmap32& frame, int x, int y) { return frame.At(x, y) & 0xFFFFFF; }
  // The match is on the start of the name, so whatever follows the prefix is accepted. With the
  // error code given, a temporary folder that cannot be opened yields an empty list instead of an
  // exception.
  static std::vector<std::string> WorkFolders() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(modManageFiles::GetSystemTempFolder(), ec))
      if (entry.path().filename().string().rfind("PMTEMPVIDEO", 0) == 0) found.push_back(entry.path());
    return found;
  }

  frmMain* main = nullptr;
  // The border colour is sampled by the built filter library.
  platform::TintrelLibrary builtTintrel{platform::TintrelLibrary::kFileName,
                                        std::filesystem::path(TINTREL_BUILT_LIBRARY).parent_path().string()};
  // Each scoped member stands after the object it installs. Members are destroyed in reverse
  // order, so a hook is taken out before its object goes; keep that order when adding one.
  platform::ScopedTintrel useBuilt{builtTintrel};
  SolidPages loader;
  imaging::ScopedImagingHooks useLoader{loader};
  RecordedVideo video;
  exports::ScopedVideoJobHooks useVideo{video};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(VideoMaking, FramesFollowTheViewsPairingAndLeaveOutPagesAtZero) {
  struct Case {
    const char* name;
    bool doublePages;
    const char* pairing;
    int pages;
    // A time of -1 means the page has none of its own and falls back to the 2 seconds of slot 321;
    // 0 leaves the page out.
    std::vector<double> times;  // empty: per-page times off
    std::vector<std::string> frames;
    std::vector<double> seconds;
  };
  // A frame is named after the first page it shows. With the cover alone, five pages give 1, 2-3
  // and 4-5, hence 1, 2 and 4. With page 3 at 0, pages 1-2 share a frame that takes page 2's 3
  // seconds, and page 4 stands alone for 4. With page 2 at 0, page 1 is shown alone for 1.5
  // seconds and 3-4 stay a pair at the default 2.
  const Case cases[] = {
      {"cover alone", true, "1", 5, {}, {"1.png", "2.png", "4.png"}, {2, 2, 2}},
      {"pairs from 1, an odd count", true, "0", 3, {}, {"1.png", "3.png"}, {2, 2}},
      {"single pages", false, "0", 3, {}, {"1.png", "2.png", "3.png"}, {2, 2, 2}},
      {"page 3 at 0", true, "0", 4, {-1, 3, 0, 4}, {"1.png", "4.png"}, {3, 4}},
      {"a second page at 0", true, "0", 4, {1.5, 0, -1, -1}, {"1.png", "3.png"}, {1.5, 2}},
      {"every time set", false, "0", 3, {1, 2, 0}, {"1.png", "2.png"}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::FileList().Clear();
    // Cleared along with the list, because the names start again at p1.jpg in each row.
    loader.pages.clear();
    // Assigning to the recorder empties it in place, so the hook installed by the fixture still
    // refers to it.
    video = {};
    for (int i = 0; i < c.pages; ++i) AddPages({{100, 150, kRed}});
    main->menuDoublePage.SetChecked(c.doublePages);
    SetSlot(81, c.pairing);
    // Pages count from 1 in this list, so entry 0 is only a filler and page 1's time is at index
    // 1.
    modMainStart::VideoPageDurations = {0};
    modMainStart::VideoPageDurations.insert(modMainStart::VideoPageDurations.end(), c.times.begin(), c.times.end());
    MakeVideo([&](frmToVideo& d) {
      // Ticked in the single-page rows too: with the view's double page off, the box alone pairs
      // nothing.
      d.chkUseDouble.SetValue(tk::vbChecked);
      d.chkCustomTimes.SetValue(c.times.empty() ? tk::vbUnchecked : tk::vbChecked);
    });
    ASSERT_EQ(video.builds, 1);
    EXPECT_EQ(video.names, c.frames);
    EXPECT_EQ(video.plan.durations, c.seconds);
    EXPECT_TRUE(WorkFolders().empty());
  }
}

TEST_F(VideoMaking, APageIsFittedOrStretchedOverItsBackground) {
  AddPages({{1000, 1500, kRed}});
  SetSlot(320, "0");  // 1920 x 1080
  struct Case {
    const char* name;
    bool keepRatio;
    std::vector<std::pair<int, int>> page, background;
  };
  // The 1000 x 1500 page is scaled by 1080 / 1500 = 0.72 to 720 x 1080, which leaves (1920 - 720)
  // / 2 = 600 columns on each side. Columns 600 and 1319 are thus the page's first and last, and
  // 599 and 1320 the nearest background. Stretched, the page reaches both opposite corners and no
  // background is left to sample.
  const Case cases[] = {
      {"fitted: 720 x 1080 at 600, 0", true, {{600, 0}, {1319, 1079}, {960, 540}}, {{599, 540}, {1320, 540}, {0, 0}}},
      {"stretched", false, {{0, 0}, {1919, 1079}}, {}},
  };
  // Slot 232 at 0 takes the window's colour; at 1 the colour would come from the page, and red
  // background could not be told from the red page.
  SetSlot(232, "0");
  main->SetBackColor(kWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    video = {};
    MakeVideo([&](frmToVideo& d) { d.chkRatio.SetValue(c.keepRatio ? tk::vbChecked : tk::vbUnchecked); });
    ASSERT_EQ(video.frames.size(), 1u);
    const tk::Bitmap32& frame = video.frames[0];
    ASSERT_EQ(frame.Width(), 1920);
    ASSERT_EQ(frame.Height(), 1080);
    for (const auto& [x, y] : c.page) EXPECT_EQ(At(frame, x, y), kRed) << x << ", " << y;
    for (const auto& [x, y] : c.background) EXPECT_EQ(At(frame, x, y), kWhite) << x << ", " << y;
  }
}

TEST_F(VideoMaking, TheBackgroundIsThePagesOwnColourOrTheWindows) {
  // The pages are narrow so that the corner is background in every row: in the 720 x 720 frame one
  // page becomes 180 x 720 and a pair 360 x 720, both centred.
  AddPages({{100, 400, kRed}, {100, 400, kBlue}});
  main->SetBackColor(kGrey);
  struct Case {
    const char* name;
    const char* automatic;
    bool pair;
    uint32_t corner;
  };
  // For the pair, the red and the blue page are averaged: 255 and 0 give about 128, or 0x80, in
  // the red and blue channels, and green stays 0.
  const Case cases[] = {
      {"automatic, one page", "1", false, kRed},
      {"automatic, a pair", "1", true, 0x800080},
      {"the window's colour", "0", false, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    video = {};
    SetSlot(232, c.automatic);
    SetSlot(81, "0");
    main->menuDoublePage.SetChecked(c.pair);
    MakeVideo([&](frmToVideo& d) { d.chkUseDouble.SetValue(tk::vbChecked); });
    // The single-page rows make two frames and the pair makes one; only the first is sampled.
    ASSERT_FALSE(video.frames.empty());
    const uint32_t corner = At(video.frames[0], 0, 0);
    // The pair's average may be off by one in a channel.
    EXPECT_NEAR(corner >> 16, c.corner >> 16, 1);
    EXPECT_NEAR((corner >> 8) & 0xFF, (c.corner >> 8) & 0xFF, 1);
    EXPECT_NEAR(corner & 0xFF, c.corner & 0xFF, 1);
  }
}

TEST_F(VideoMaking, AnOddCustomSizeIsMadeEven) {
  AddPages({{100, 100, kGreen}});
  // Size 8 reads its width and height from slots 359 and 360. Odd values are rounded down, 1001 to
  // 1000 and 999 to 998.
  SetSlot(320, "8");
  SetSlot(359, "1001");
  SetSlot(360, "999");
  MakeVideo();
  ASSERT_EQ(video.frames.size(), 1u);
  EXPECT_EQ(video.frames[0].Width(), 1000);
  EXPECT_EQ(video.frames[0].Height(), 998);
}

TEST_F(VideoMaking, EachCheckStopsWithTheDialogAsItWas) {
  const std::string videos = pmtest::FreshFolder("out");
  const std::string music = videos + "/song.mp3";
  pmtest::WriteFile(music, "x");
  const std::string existing = videos + "/holiday.mp4";
  pmtest::WriteFile(existing, "x");
  const std::string readOnly = videos + "/kept.mp4";
  pmtest::WriteFile(readOnly, "x");
  chmod(readOnly.c_str(), 0444);
  const std::string plain = pmtest::FreshFolder("plain") + "/ffmpeg";
  pmtest::WriteFile(plain, "x");
  AddPages({{10, 10, kRed}});
  const std::string program = Slot(331);
  struct Case {
    const char* name;
    // An empty ffmpeg stands for the fixture's working program and an empty music for no sound, so
    // a row that wants a box left blank gives a single space. Any other music text also selects
    // entry 2 of the sound list, which takes a file.
    std::string ffmpeg, music, output;
    std::vector<int> answers;  // one for each message
    std::vector<std::string> messages;
  };
  const int ok = tk::vbOK;
  const std::string hint = "\nffmpeg is in the Debian package ffmpeg.";
  const Case cases[] = {
      {"no ffmpeg", " ", "", videos + "/a", {ok}, {"ffmpeg path not filled" + hint}},
      {"missing ffmpeg", "/gone/ffmpeg", "", videos + "/a", {ok}, {"ffmpeg not found: \n/gone/ffmpeg" + hint}},
      {"ffmpeg cannot run", plain, "", videos + "/a", {ok}, {"ffmpeg not found: \n" + plain + hint}},
      {"no music", "", " ", videos + "/a", {ok}, {"Audio file path not filled"}},
      {"missing music",
       "",
       videos + "/gone.mp3",
       videos + "/a",
       {ok},
       {"Audio file selected not found: \n" + videos + "/gone.mp3"}},
      {"no output", "", music, "", {ok}, {"Output file path not filled"}},
      {"missing folder", "", music, videos + "/gone/a", {ok}, {"Output folder does not exist: \n" + videos + "/gone/"}},
      {"a folder, no name", "", music, videos + "/", {ok}, {"Output file path not filled"}},
      {"overwrite declined", "", music, videos + "/holiday", {tk::vbNo}, {"Overwrite output file?\n" + existing}},
      {"read-only", "", music, readOnly, {tk::vbYes, ok}, {"Overwrite output file?\n" + readOnly, "Read only file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    video = {};
    for (int answer : c.answers) host.AnswerMsgBox(answer);
    // The host keeps every message since the test began, so each row looks only at those added
    // after this count.
    const size_t before = host.MsgBoxes().size();
    MakeVideo(
        [&](frmToVideo& d) {
          d.txtPath0.SetText(c.ffmpeg.empty() ? program : c.ffmpeg);
          d.cmbSound.SetListIndex(c.music.empty() ? 0 : 2);
          d.txtPath1.SetText(c.music);
          d.txtPath2.SetText(c.output);
        },
        [&](frmToVideo& d) {
          EXPECT_TRUE(d.cmdAceptar.Enabled() && d.txtPath2.Enabled());
          EXPECT_EQ(d.cmdCancelar.Caption(), "Close");
          // The box still holds what was typed. In the declined row the question names
          // holiday.mp4, yet the box goes on saying holiday.
          EXPECT_EQ(d.txtPath2.Text(), c.output);
        });
    std::vector<std::string> shown;
    for (size_t k = before; k < host.MsgBoxes().size(); ++k) shown.push_back(host.MsgBoxes()[k].prompt);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(video.builds, 0);
  }
  // The declined overwrite has left the earlier file's content alone.
  EXPECT_EQ(pmtest::ReadFile(existing), "x");
}

TEST_F(VideoMaking, TheCompletedNameIsTheOneAskedAboutAndWritten) {
  AddPages({{10, 10, kRed}});
  // The dot in the folder's name is deliberate: the extension has to be looked for in the file
  // name alone, or "my.videos/clip" would seem to have one and .mp4 would not be added.
  const std::string folder = pmtest::FreshFolder("my.videos");
  pmtest::WriteFile(folder + "/clip.mp4", "x");
  host.AnswerMsgBox(tk::vbYes);
  MakeVideo([&](frmToVideo& d) { d.txtPath2.SetText(folder + "/clip"); },
            [&](frmToVideo& d) { EXPECT_EQ(d.txtPath2.Text(), folder + "/clip.mp4"); });
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Overwrite output file?\n" + folder + "/clip.mp4");
  EXPECT_EQ(video.plan.output, folder + "/clip.mp4");
}

// The video steps run as the dialog runs them, ffmpeg stood in for: the staged video goes with the
// work folder right after it is put in place, so the video is on the disk before it takes the
// chosen name, over an earlier video or not, and the folder after it.
TEST_F(VideoMaking, TheVideoIsOnTheDiskBeforeItTakesTheChosenName) {
  // These hooks take the place of the fixture's recorder for this test, so `video` records nothing
  // and the results are read from the disk.
  DialogSteps dialogSteps;
  exports::ScopedVideoJobHooks useDialogSteps{dialogSteps};
  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
  // The output path is ffmpeg's last argument; writing there is all the later steps need from the
  // run.
  processes.StandIn("ffmpeg", {.effect = [](const platform::ProcessRequest& request) {
                      pmtest::WriteFile(request.arguments.back(), "the new video");
                    }});
  AddPages({{10, 10, kRed}});
  const std::string output = pmtest::FreshFolder("my.videos") + "/clip.mp4";
  // The second row finds the first row's video at the same path and overwrites it with other text,
  // so the final content shows that it was really replaced.
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier video" : "a new name");
    if (earlier) {
      pmtest::WriteFile(output, "an earlier video");
      host.AnswerMsgBox(tk::vbYes);
    }
    // A new record for each row, so that the steps of the first cannot satisfy the check of the
    // second.
    const platform::ScopedPlacementRecord record;
    MakeVideo(
        [&](frmToVideo& d) {
          d.txtPath2.SetText(output);
          d.chkPlayFinish.SetValue(tk::vbUnchecked);
        },
        [](frmToVideo& d) { EXPECT_EQ(d.lblProgreso.Caption(), "Video created"); });
    EXPECT_EQ(pmtest::ReadFile(output), "the new video");
    EXPECT_EQ(pmtest::PlacementOf(record.Steps(), output), pmtest::kOnDisk);
  }
  EXPECT_TRUE(WorkFolders().empty());
}

// ffmpeg is a script that writes the video it is asked for, then ends as the case says. Only a video
// whose ffmpeg ended by itself with 0 takes the chosen name; otherwise the earlier video stays, the
// user reads ffmpeg's last words, and the work folder goes all the same.
TEST_F(VideoMaking, AVideoWhoseFfmpegEndedBadlyLeavesTheEarlierOne) {
  DialogSteps dialogSteps;
  exports::ScopedVideoJobHooks useDialogSteps{dialogSteps};
  AddPages({{10, 10, kRed}});
  const std::string output = pmtest::FreshFolder("my.videos") + "/clip.mp4";
  struct Case {
    const char* name;
    const char* end;
    bool replaced;
  };
  const Case cases[] = {
      {"exits 0", "exit 0", true},
      {"exits 1 after writing", "exit 1", false},
      {"killed from elsewhere after writing", "kill -9 $$", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::WriteFile(output, "an earlier video");
    // A real process runs here. The empty loop leaves the last argument in `last`, which is the
    // output path. The video is written in full before the script ends, so the rows differ only in
    // how the process ended, and a job that looked just for an output file would accept all three.
    pmtest::WriteFile(Slot(331), std::string("#!/bin/sh\nfor last; do :; done\nprintf 'the new video' > \"$last\"\n") +
                                     "echo 'the last words' >&2\n" + c.end + "\n");
    // Yes to overwrite, OK to the failure; one left over answers the next row's question alike.
    const auto answer = [](int buttons) { return (buttons & 7) == tk::vbYesNo ? tk::vbYes : tk::vbOK; };
    // One answer for the overwrite question and, when the run fails, another for the failure
    // message. The answer looks at the low three bits of the flags, which hold the button set, so
    // icon flags do not disturb it.
    host.AnswerMsgBox(answer);
    if (!c.replaced) host.AnswerMsgBox(answer);
    const size_t before = host.MsgBoxes().size();
    MakeVideo(
        [&](frmToVideo& d) {
          d.txtPath2.SetText(output);
          d.chkPlayFinish.SetValue(tk::vbUnchecked);
        },
        [&](frmToVideo& d) {
          EXPECT_EQ(d.lblProgreso.Caption(), c.replaced ? "Video created" : "Error processing video");
        });
    EXPECT_EQ(pmtest::ReadFile(output), c.replaced ? "the new video" : "an earlier video");
    EXPECT_EQ(host.MsgBoxes().size(), before + (c.replaced ? 1 : 2));
    // The count is tested again so that the last message is known to be the failure and not the
    // overwrite question; a wrong count has already been reported above.
    if (!c.replaced && host.MsgBoxes().size() == before + 2) {
      const std::string& stopped = host.MsgBoxes().back().prompt;
      EXPECT_EQ(stopped.rfind("ffmpeg stopped:\n\"" + Slot(331) + "\"", 0), 0u) << stopped;
      EXPECT_TRUE(stopped.ends_with("\n\nthe last words\n")) << stopped;
    }
    EXPECT_TRUE(WorkFolders().empty());
  }
  host.ExpectAllUsed();
}

// The program's end asked for (a termination signal, the session's end) is a Cancel.
TEST_F(VideoMaking, CancelBetweenPagesEndsTheJobBeforeAnyVideoStep) {
  struct Case {
    const char* name;
    std::function<void()> cancel;
  };
  // The first row presses the button on the open dialog, which it has to look up because the page
  // loader that calls it knows nothing of the dialog.
  const Case cases[] = {
      {"Cancel", [] { tk::FormOf<frmToVideo>().cmdCancelar.SetValue(true); }},
      {"the end asked", [] { platform::RequestEnd(); }},
  };
  AddPages({{10, 10, kRed}, {10, 10, kRed}, {10, 10, kRed}, {10, 10, kRed}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each row, so that an end asked for in one does not cancel the job of another.
    const pmtest::EndRequestCleared cleared;
    int loads = 0;
    // The callback refers to this row's counter and case, so it has to be set again in every row
    // and no page may be loaded through it after the row ends. It cancels during the second of
    // four loads; a count still at 2 afterwards shows that the third page was never asked for.
    loader.onLoad = [&](const std::string&) {
      if (++loads == 2) c.cancel();
    };
    MakeVideo({}, [&](frmToVideo& d) {
      EXPECT_EQ(d.lblProgreso.Caption(), "Video cancelled");
      EXPECT_TRUE(d.cmdAceptar.Enabled());
    });
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(video.builds, 0);
    EXPECT_TRUE(WorkFolders().empty());
  }
}

TEST_F(VideoMaking, APageThatCannotBeFoundStopsTheJob) {
  AddPages({{10, 10, kRed}, {10, 10, kRed}});
  // Only the list knows this name, not the loader. It comes last, so two pages are prepared before
  // the job stops, and the caption counts it as 3 of 3.
  modMainStart::FileList().AddItem("gone.jpg", -1);
  MakeVideo({}, [&](frmToVideo& d) { EXPECT_EQ(d.lblProgreso.Caption(), "Error Preprocessing images 3/3"); });
  EXPECT_EQ(video.builds, 0);
  EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(VideoMaking, EveryPageLeftOutIsToldAndMakesNoVideo) {
  AddPages({{10, 10, kRed}, {10, 10, kRed}});
  // The filler at index 0 and a 0 for each of the two pages.
  modMainStart::VideoPageDurations = {0, 0, 0};
  host.AnswerMsgBox(tk::vbOK);
  MakeVideo([&](frmToVideo& d) { d.chkCustomTimes.SetValue(tk::vbChecked); });
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Every page has the time 0: there is nothing to put into the video.");
  EXPECT_EQ(video.builds, 0);
  EXPECT_TRUE(WorkFolders().empty());
}

}  // namespace
