// The video dialog's extract mode over the hidden main window: the estimate and its probe, the
// frames a stood-in ffmpeg writes opened as the pages, the work folders alternating, and the value
// entry of the boxes and pickers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/frmToVideo.h"
#include "mainwindow/MainWindowFixture.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "platform/win32/LocaleInfo.h"
#include "support/EndRequest.h"
#include "support/FakeProcessRunner.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "ui/modEscuchaba.h"

namespace {

using pmtest::kArchive, pmtest::kVideoFrames;
using tk::vk::kEscape;

const std::string kDuration = "  Duration: 00:01:23.45, start: 0.000000\n";

// The main window's recent files, and the pages the page engine chose to show with the page list
// and the frames folder it finds then, in one log.
struct RecordingViewer : core::OpenerHooks {
  std::vector<std::string> calls;
  std::string framesFolderAtStart;
  std::vector<std::string> pagesAtStart;
  void Hear(const viewer::PagesNotice& notice) {
    if (notice.stage != viewer::PagesNotice::Stage::Chosen) return;
    calls.push_back("show " + std::to_string(notice.first));
    framesFolderAtStart = modMainStart::VideoFramesFolder;
    pagesAtStart.clear();
    for (int i = 0; i < modMainStart::FileList().ListCount(); ++i)
      pagesAtStart.push_back(modManageFiles::GetFileName(modMainStart::FileList().List(i)));
  }
  void AñadirReciente(const std::string& path) override { calls.push_back("recent " + path); }
};

class VideoFrames : public MainWindowTest {
 protected:
  VideoFrames() {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", noPath_.c_str(), 1);
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    showing.emplace([this](const viewer::PagesNotice& notice) { viewer.Hear(notice); });
    ffmpeg = pmtest::FreshFolder("ff") + "/ffmpeg";
    pmtest::WriteFile(ffmpeg, "#!/bin/sh\n");
    chmod(ffmpeg.c_str(), 0755);
    SetSlot(331, ffmpeg);
    SetSlot(336, "1");
    videos = pmtest::FreshFolder("videos");
    modMainStart::OpenMode = kArchive;
    modMainStart::VideoFramesFolder.clear();
    Probing(kDuration);
  }
  ~VideoFrames() override {
    setenv("PATH", savedPath_.c_str(), 1);
    modEscuchaba::ResetModalGuard();
  }

  std::string Video(const std::string& name) {
    const std::string path = videos + "/" + name;
    pmtest::WriteFile(path, "video");
    return path;
  }

  // The extract dialog on `video`; `script` runs while it is shown, then Esc closes it if still open.
  void Open(const std::string& video, const std::function<void(frmToVideo&)>& script) {
    SetSlot(335, video);
    host.OnModal<frmToVideo>([&](frmToVideo& d) {
      script(d);
      if (d.IsLoaded()) tk::input::KeyPress(d, kEscape);
    });
    main->MenuAbrirVideo_Click();
  }
  // A ZIP archive made by the zip program, found on the search path the test began with.
  std::string Zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    setenv("PATH", savedPath_.c_str(), 1);
    const std::string made = ZipArchive(path, entries);
    setenv("PATH", noPath_.c_str(), 1);
    return made;
  }
  void Extract(const std::string& video) {
    Open(video, [](frmToVideo& d) { d.cmdAceptar.SetValue(true); });
  }
  // ffmpeg's probe of a video writes `text` (its error output); an extraction (a run given a frame
  // folder) writes `frames` there, having run `runSeconds`.
  void Probing(const std::string& text) {
    processes.StandIn("ffmpeg", {.output = text, .effect = [this](const platform::ProcessRequest& request) {
                                   if (request.outputFolder.empty()) return;
                                   extractions.push_back(pmtest::FakeProcessRunner::StartLine(request));
                                   for (const std::string& name : frames)
                                     pmtest::WriteFile(request.outputFolder + name, "frame");
                                   clock.Advance(runSeconds * 1000);
                                   if (duringExtraction) duringExtraction();
                                 }});
  }
  // ffmpeg's runs so far: the probes.
  size_t Probes() const { return processes.Starts().size(); }

  frmMain* main = nullptr;
  std::string ffmpeg, videos;
  std::vector<std::string> frames = {"00001.png", "00002.png", "00010.png"};
  int runSeconds = 0;
  std::function<void()> duringExtraction;
  std::vector<std::string> extractions;  // as the runner records their starts
  platform::FakeClock clock;
  platform::ScopedClock useClock{clock};
  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
  RecordingViewer viewer;
  core::ScopedOpenerHooks useViewer{viewer};
  // In front of the main window once it is loaded.
  std::optional<pmtest::WatchedPageWindow> showing;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};

 private:
  std::string savedPath_, noPath_ = pmtest::FreshFolder("nopath");
};

TEST_F(VideoFrames, FramesReplaceTheDocumentInNaturalOrderAfterTheOldFolderIsGone) {
  const std::string video = Video("clip.mp4");
  frames = {"1.png", "10.png", "2.png", ".hidden.png", "notes.txt"};
  modMainStart::OpenMode = kVideoFrames;
  // The frames shown before, in a work folder of their own that the new list no longer needs.
  const std::string old =
      modManageFiles::GetSystemTempFolder() + "PMTEMPVIDEOINPUT" + std::to_string(getpid()) + "oLd000/";
  std::filesystem::create_directories(old);
  ASSERT_TRUE(pmtest::WriteFile(old + "00001.png", "old frame"));
  modMainStart::VideoFramesFolder = old;
  bool closed = false;
  Open(video, [&](frmToVideo& d) {
    d.txtFrames.SetText("0,5");
    d.cmdAceptar.SetValue(true);
    closed = !d.IsLoaded();
  });
  EXPECT_TRUE(closed);
  ASSERT_EQ(extractions.size(), 1u);
  // The probe told no frame size: one decoding thread.
  EXPECT_EQ(extractions[0].rfind(ffmpeg + " [-threads] [1] [-i] [" + video + "] [-vf] [fps=0.50,scale=", 0), 0u)
      << extractions[0];
  EXPECT_NE(extractions[0].find("%05d.png]"), std::string::npos);
  EXPECT_EQ(viewer.pagesAtStart, (std::vector<std::string>{"1.png", "2.png", "10.png"}));
  EXPECT_EQ(viewer.framesFolderAtStart, old);
  EXPECT_FALSE(modManageFiles::IsExistingFile(old + "00001.png"));
  EXPECT_EQ(viewer.calls, (std::vector<std::string>{"show 1", "recent " + video}));
  EXPECT_EQ(modMainStart::OpenMode, kVideoFrames);
  EXPECT_EQ(modMainStart::VideoSourcePath, video);
  EXPECT_NE(modMainStart::VideoFramesFolder.find("PMTEMPVIDEOINPUT"), std::string::npos);
  EXPECT_TRUE(modManageFiles::IsExistingFile(modMainStart::VideoFramesFolder + "1.png"));
  EXPECT_TRUE(tk::FormOf<frmToVideo>().ExtractionFolder.empty());
}

// What the dialog offers: the names of its controls turned off, its pointer and its Cancel button.
std::vector<std::string> Offered(frmToVideo& d) {
  std::vector<std::string> offered;
  for (tk::Control* control : d.Controls()) {
    if (!control->Enabled()) offered.push_back(control->Name() + " off");
  }
  offered.push_back("pointer " + std::to_string(d.MousePointer()));
  offered.push_back(d.cmdCancelar.Caption());
  return offered;
}

// The job that opens the frames closes the dialog it held for its run: the next opening, in either
// mode, with the frames or a comic open by then, is the dialog a fresh run shows.
TEST_F(VideoFrames, TheDialogAfterFramesWereOpenedIsAsAFreshRunShowsIt) {
  const std::string video = Video("clip.mp4");
  std::vector<std::string> offered;
  const auto show = [&](bool create) {
    offered.clear();
    host.OnModal<frmToVideo>([&](frmToVideo& d) {
      offered = Offered(d);
      tk::Unload(d);
    });
    if (create) {
      main->menuCrearVideo_Click();
    } else {
      SetSlot(335, video);
      main->MenuAbrirVideo_Click();
    }
    return offered;
  };
  const std::vector<std::string> freshCreate = show(true), freshExtract = show(false);
  ASSERT_EQ(std::count(freshCreate.begin(), freshCreate.end(), "cmdAceptar off"), 0);
  const struct {
    const char* name;
    bool create;
    bool comicAfter;
  } cases[] = {{"create, the frames open", true, false},
               {"create, a comic open after them", true, true},
               {"extract, the frames open", false, false},
               {"extract, a comic open after them", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Extract(video);
    ASSERT_EQ(modMainStart::OpenMode, kVideoFrames);
    if (c.comicAfter) {
      modMainStart::FileList().Clear();
      for (const char* page : {"1.jpg", "2.jpg"}) modMainStart::FileList().AddItem(page, -1);
      modMainStart::FileList().SetTag(videos + "/story.cbz");
      modMainStart::OpenMode = kArchive;
    }
    EXPECT_EQ(show(c.create), c.create ? freshCreate : freshExtract);
  }
}

// The comic left for the frames: its reading position is stored and it is marked started, from
// its own page list before the frames replace it.
TEST_F(VideoFrames, LeavingAComicStoresItsPositionAndMarksItStarted) {
  const std::string stores = pmtest::FreshFolder("stores");
  modMainStart::AppConfig.ConfigFile.b_SetPath(stores + "/pelmorad.cfg", false, true);
  modSearchCache::ResetSearchCacheState();
  SetSlot(cfg::kRememberPositionsSlot, "1");
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* page : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"}) entries.emplace_back(page, page);
  const std::string comic = Zip(stores + "/story.cbz", entries);
  for (const auto& entry : entries) modMainStart::FileList().AddItem(entry.first, -1);
  modMainStart::FileList().SetTag(comic);
  modMainStart::CurrentPage = {4, -1};

  Extract(Video("clip.mp4"));
  EXPECT_EQ(modMainStart::OpenMode, kVideoFrames);
  EXPECT_EQ(pmtest::ReadFile(stores + "/" + manager::kPagePositionsFileName),
            modManageCompressFiles::GetFileQuickIdText(comic) + " 4\r\n");
  modSearchCache::LoadRatings();
  EXPECT_EQ(modSearchCache::GetRating(modManageCompressFiles::GetFileQuickId(comic).value_or(-1)),
            modSearchCache::kRatingStarted);
  modSearchCache::ResetSearchCacheState();
}

// A run that writes nothing at once has failed and says so; one that ran a while is judged by the
// frames it left, here none.
TEST_F(VideoFrames, NoFramesOrAFailedRunLeaveTheDocumentOpen) {
  struct Case {
    const char* name;
    int runSeconds;
    const char* caption;
    bool told;
  } cases[] = {{"no frames", 3, "Image files found: 0", false}, {"failed run", 0, "Error processing video", true}};
  frames.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runSeconds = c.runSeconds;
    viewer.calls.clear();
    host.AnswerMsgBox(tk::vbOK);
    const size_t messages = host.MsgBoxes().size();
    std::string caption;
    bool open = false;
    Open(Video("clip.mp4"), [&](frmToVideo& d) {
      d.cmdAceptar.SetValue(true);
      caption = d.lblProgreso.Caption();
      open = d.IsLoaded() && d.cmdAceptar.Enabled();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(caption, c.caption);
    ASSERT_EQ(host.MsgBoxes().size(), messages + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_EQ(host.MsgBoxes().back().prompt.rfind("ffmpeg stopped:\n", 0), 0u);
    }
    EXPECT_TRUE(viewer.calls.empty());
    EXPECT_EQ(modMainStart::OpenMode, kArchive);
  }
}

// The program's end asked for while ffmpeg runs (a termination signal, the session's end) is a
// Cancel: the frames it wrote go, and the document stays.
TEST_F(VideoFrames, TheEndAskedDuringTheRunLeavesTheDocumentOpenAndNoFrames) {
  const pmtest::EndRequestCleared cleared;
  runSeconds = 3;
  duringExtraction = [] { platform::RequestEnd(); };
  std::string caption, folder;
  Open(Video("clip.mp4"), [&](frmToVideo& d) {
    d.cmdAceptar.SetValue(true);
    caption = d.lblProgreso.Caption();
    folder = d.ExtractionFolder;
  });
  ASSERT_EQ(extractions.size(), 1u);
  EXPECT_EQ(caption, "Action cancelled");
  ASSERT_FALSE(folder.empty());
  for (const std::string& frame : frames) EXPECT_FALSE(modManageFiles::PathExists(folder + "/" + frame)) << frame;
  EXPECT_TRUE(viewer.calls.empty());
  EXPECT_EQ(modMainStart::OpenMode, kArchive);
}

TEST_F(VideoFrames, OkNeedsAnExistingVideo) {
  const std::string missing = videos + "/gone.mp4";
  const std::pair<std::string, std::string> cases[] = {{"  ", "Input video file path not filled"},
                                                       {missing, "Input video file selected not found: \n" + missing}};
  for (const auto& [video, message] : cases) {
    SCOPED_TRACE(message);
    host.AnswerMsgBox(tk::vbOK);
    const size_t before = host.MsgBoxes().size();
    Open(video, [](frmToVideo& d) { d.cmdAceptar.SetValue(true); });
    ASSERT_EQ(host.MsgBoxes().size(), before + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, message);
  }
  EXPECT_TRUE(extractions.empty());
}

TEST_F(VideoFrames, TooManyFramesAreRefusedBeforeFfmpegRuns) {
  Probing("Duration: 00:02:47.00, start");
  host.AnswerMsgBox(tk::vbOK);
  Open(Video("long.mp4"), [](frmToVideo& d) {
    d.txtFrames.SetText("59.88");
    d.cmdAceptar.SetValue(true);
  });
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "No more than 9999 images can be extracted, reduce number of images per second");
  EXPECT_TRUE(extractions.empty());
  Open(Video("long.mp4"), [](frmToVideo& d) {
    d.txtFrames.SetText("59.87");
    d.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(extractions.size(), 1u);
}

// The frame size comes with the duration's probe and sets the decoding threads; a probe whose
// duration is unreadable is not kept, so the job asks again rather than take the kept video's size,
// and that video's size is still its own afterwards. The frames are scaled to a page's largest
// picture whatever the probe said.
TEST_F(VideoFrames, LargeFramesAreDecodedOnOneThreadWhetherOrNotTheDurationCouldBeRead) {
  const auto stream = [](const char* size) {
    return std::string("  Stream #0:0: Video: mjpeg (Baseline), yuvj420p(pc), ") + size + " [SAR 1:1 DAR 1:1]\n";
  };
  struct Case {
    const char* name;
    std::string probe;
    const char* video;
    bool oneThread;
  } cases[] = {
      {"read with its duration", kDuration + stream("16000x16000"), "big.avi", true},
      {"a duration that cannot be read", "  Duration: N/A\n" + stream("64x64"), "small.mjpeg", false},
      {"the first video again: its kept probe", "  Duration: N/A\n" + stream("64x64"), "big.avi", true},
      {"frames a thread holds", kDuration + "  Stream #0:0: Video: h264, yuv420p, 1920x1080, 25 fps\n", "clip.mp4",
       false},
      {"no size told", kDuration, "sound.mp4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probing(c.probe);
    const std::string video = Video(c.video);
    Extract(video);
    ASSERT_FALSE(extractions.empty());
    const std::string threads = c.oneThread ? " [-threads] [1]" : " [-threads] [4]";
    EXPECT_EQ(extractions.back().rfind(ffmpeg + threads + " [-i] [" + video + "] [-vf] [fps=1.00,scale=", 0), 0u)
        << extractions.back();
  }
}

TEST_F(VideoFrames, WorkFoldersAlternateWhileFramesAreShown) {
  std::vector<std::string> folders;
  for (const char* name : {"a.mp4", "b.mkv", "c.avi"}) {
    Extract(Video(name));
    folders.push_back(modMainStart::VideoFramesFolder);
  }
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], folders[2]);
  EXPECT_NE(folders[0].find("/PMTEMPVIDEOINPUT"), std::string::npos);
  EXPECT_NE(folders[1].find("/PMTEMPVIDEOINPUTb"), std::string::npos);
  EXPECT_EQ(folders[1].find("/PMTEMPVIDEOINPUTb"), folders[0].find("/PMTEMPVIDEOINPUT"));
}

TEST_F(VideoFrames, TheDurationIsProbedOncePerVideoAcrossOpenings) {
  const std::string video = Video("clip.mp4");
  std::vector<std::string> captions;
  const auto show = [&](frmToVideo& d) { captions.push_back(d.lblProgreso.Caption()); };
  Open(video, [&](frmToVideo& d) {
    show(d);
    d.txtFrames.SetText("0.5");
    tk::input::KeyUp(d.txtFrames, '5', 0);
    show(d);
  });
  Open(video, show);
  EXPECT_EQ(processes.Starts(), std::vector<std::string>{ffmpeg + " [-i] [" + video + "]"});
  // The rate typed last is kept for the next opening.
  EXPECT_EQ(captions, (std::vector<std::string>{"83 image files (Video duration: 00:01:23)",
                                                "42 image files (Video duration: 00:01:23)",
                                                "42 image files (Video duration: 00:01:23)"}));
  // An unreadable duration is asked for again, and shows nothing.
  Probing("Duration: N/A");
  Open(Video("other.mp4"), show);
  Open(Video("other.mp4"), show);
  EXPECT_EQ(Probes(), 3u);
  EXPECT_EQ(captions.back(), "");
  // No ffmpeg: nothing is started.
  SetSlot(331, videos + "/missing-ffmpeg");
  Open(Video("third.mp4"), show);
  EXPECT_EQ(Probes(), 3u);
  EXPECT_EQ(captions.back(), "");
}

TEST_F(VideoFrames, BoxesArePutRightWhenTheFocusLeavesThem) {
  platform::ScopedNumberLocale german("de_DE");
  Open(Video("clip.mp4"), [](frmToVideo& d) {
    d.txtFrames.SetText("1.5");
    bool cancel = false;
    d.txtFrames.Validate(cancel);
    EXPECT_EQ(d.txtFrames.Text(), "1,50");
    d.cmdMasF.SetValue(true);
    EXPECT_EQ(d.txtFrames.Text(), "2,00");
    int key = 'x';
    d.txtFrames.KeyPress(key);
    EXPECT_EQ(key, 0);
  });
}

TEST_F(VideoFrames, PickersRememberTheChosenTypeAndKeepTheBoxOnAMissingPath) {
  SetSlot(358, "");
  // The save picker: "avi file" and the name clip give clip.avi, and avi is offered next time.
  const std::string out = videos + "/clip";
  host.AnswerSaveFile({true, {out}, 2});
  host.AnswerSaveFile({true, {videos + "/clip.mp4"}, 1});
  host.OnModal<frmToVideo>([&](frmToVideo& d) {
    d.cmdFolder2.SetValue(true);
    EXPECT_EQ(d.txtPath2.Text(), out + ".avi");
    EXPECT_EQ(Slot(358), "2");
    d.cmdFolder2.SetValue(true);
    EXPECT_EQ(d.txtPath2.Text(), videos + "/clip.mp4");
    // A music file taken as the sound of a video.
    const std::string music = Video("song.mp4");
    host.AnswerOpenFile({true, {music}, 2});
    d.cmbSound.SetListIndex(2);
    d.cmdFolder1.SetValue(true);
    EXPECT_EQ(d.txtPath1.Text(), music);
    EXPECT_EQ(Slot(357), "2");
    tk::input::KeyPress(d, kEscape);
  });
  main->menuCrearVideo_Click();
  ASSERT_GE(host.FileRequests().size(), 3u);
  EXPECT_EQ(host.FileRequests()[1].filterIndex, 2);
  host.OnModal<frmToVideo>([&](frmToVideo& d) {
    host.AnswerOpenFile({true, {videos + "/gone.mp3"}, 1});
    d.cmbSound.SetListIndex(2);
    d.cmdFolder1.SetValue(true);
    EXPECT_NE(d.txtPath1.Text(), videos + "/gone.mp3");
    tk::input::KeyPress(d, kEscape);
  });
  main->menuCrearVideo_Click();
  EXPECT_EQ(host.FileRequests().back().filterIndex, 2);
  // Choosing no video still shows the estimate of the one in the box.
  Open(Video("clip.mp4"), [&](frmToVideo& d) {
    d.lblProgreso.SetCaption("");
    host.AnswerOpenFile({false, {}, 1});
    d.cmdFolder3.SetValue(true);
    EXPECT_EQ(d.lblProgreso.Caption(), "83 image files (Video duration: 00:01:23)");
  });
}

}  // namespace
