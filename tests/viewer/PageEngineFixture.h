#pragma once

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreHooks.h"
#include "imaging/ImagingHooks.h"
#include "platform/codecs/Codecs.h"
#include "platform/toolkit/TestHost.h"
#include "support/ArchiveStandIns.h"
#include "support/PageWindowStandIn.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "viewer/ReadAheadLane.h"
#include "viewer/ViewerHooks.h"

namespace pagetest {

// What a page file holds for the fake decoder: its size in pixels and its name.
std::string PageBytes(int width, int height, const std::string& name);

// Decodes PageBytes into a picture of that size (anything else fails) and remembers the name of
// every page it decoded. Any thread.
class FakeDecoders : public codecs::Decoders {
 public:
  // While held, a decode waits (after telling Entered) until Release. A decode held by one Hold is
  // let go by its Release even when the next Hold comes before its thread woke.
  void Hold();
  void Release();
  void WaitUntilEntered();
  codecs::DecodedImage Decode(std::string_view bytes, codecs::DecoderRole role,
                              const codecs::DecodeLimits& limits) const override;
  bool Works() const override { return true; }
  std::vector<std::string> Decoded() const;
  void Forget();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable std::vector<std::string> decoded_;
  mutable bool entered_ = false;
  int holds_ = 0, released_ = 0;
};

// A lane that runs its jobs only when a test says so, on the test's thread, and brings their
// results back through the event loop as the platform's lane does.
class FakeLane : public viewer::ReadAheadLane {
 public:
  uint64_t Post(Job job) override;
  void Cancel(uint64_t id) override;
  // Runs up to `count` queued jobs, first in first out; how many ran.
  int Run(int count = 1000);
  // Starts the first queued job on a thread of its own; Join waits for it and sends its result.
  void Start();
  void Join();
  size_t Queued() const { return queue_.size(); }

 private:
  void Deliver(uint64_t id, Completion completion);
  struct Entry {
    uint64_t id;
    Job job;
  };
  std::deque<Entry> queue_;
  std::set<uint64_t> cancelled_;
  uint64_t last_ = 0;
  std::thread thread_;
  Entry started_;
  Completion startedResult_;
};

// The ZIP row's extractor, writing each entry as PageBytes(10, height, entry's folder), the height
// given by `heights`, and running `during` (when set) while it extracts; `during` may clear itself.
class FakeExtractors {
 public:
  std::map<std::string, int> heights;
  // The bytes a page claims of its archive's disk budget before it is written (none: no claim).
  std::map<std::string, uint64_t> claims;
  // Entries whose extraction says done and writes nothing, as the RAR reader does for damage it has told.
  std::set<std::string> leaveNoFile;
  std::function<void()> during;
  std::vector<std::string> loud;  // the entries extracted with their boxes allowed
  int extractions = 0;
  int deepest = 0;  // extractions running inside one another

 private:
  bool Extract(const std::string& archive, const std::string& entry, const std::string& folder,
               const std::string& fileName, bool showErrors);
  int running_ = 0;
  pmtest::ScopedReaderRow zipRow_{
      containers::kZipKind, [this](const std::string& archive, const std::string& entry, const std::string& folder,
                                   const std::string& fileName,
                                   bool showErrors) { return Extract(archive, entry, folder, fileName, showErrors); }};
};

// The program's page loader, with quarter turns that always work (the picture's sides swap).
class TurningLoader : public imaging::ImagingHooks {
 public:
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                   bool silent) override;
};

// Counts the taskbar flashes.
class FlashCounter : public core::CoreHooks {
 public:
  bool FlashWindow(core::WindowHandle, uint32_t, uint32_t, uint32_t) override {
    ++flashes;
    return true;
  }
  int flashes = 0;
};

// Pages put on screen by a show, as the window heard when they were laid out.
struct ShowCall {
  std::array<int16_t, 2> pages{-1, -1};  // CurrentPage
  std::array<double, 2> savedScroll{};   // SavedScrollPos
};

// What a page-engine test puts around the engine, whatever window it runs on: six cache slots bound
// to the loaded resource window, the program's loader over fake decoders and a lane run by the
// test. Made once the windows are loaded; the shows are heard through the window the test attaches
// in front (Watched).
class PageEngineFakes {
 protected:
  PageEngineFakes();
  ~PageEngineFakes();

  // A new list of image pages "p1.jpg" ... in a fresh folder (OpenMode 1), with an empty cache and
  // nothing on screen; the pages in `missing` have no file. Page i is 10 x (10 + i) pixels.
  void MakeImageList(int count, const std::set<int>& missing = {});
  std::string PagePath(int page) const;
  // The page each slot holds, by slot index (-1: empty).
  static std::vector<int> SlotPages();
  // The pages held, in ascending order.
  static std::set<int> HeldPages();
  // The height of the picture held for the page on screen; 0 when none is held.
  static int ShownHeight();
  // The slots hold these pages (-1: empty), as if loaded, without decoding anything.
  void FillSlots(const std::vector<int>& pages);
  // The file names of the pages decoded since the last call.
  std::vector<std::string> TakeDecoded();
  std::vector<std::string> ListNames() const;
  // Runs the read-ahead to its end: its jobs and the turns of the loop that bring results back
  // and extract pages.
  void FinishReadAhead();
  // The same, and the reader's asks kept during shows done to their end.
  void RunOut();
  // The attached window's notices, heard first: a show's layout is recorded in `shows` (and runs
  // `duringShow`); with `failShow` the show raises an error as its pages start loading.
  pmtest::WatchedPageWindow::Watch Watched();

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  FakeDecoders decoders;
  imaging::ScopedDecoders useDecoders{decoders};
  TurningLoader loader;
  imaging::ScopedImagingHooks useLoader{loader};
  FlashCounter flash;
  core::HookSlot<core::CoreHooks>::Scoped useFlash{flash};
  FakeLane lane;
  viewer::ScopedReadAheadLane useLane{lane};
  std::vector<ShowCall> shows;
  bool failShow = false;
  std::function<void()> duringShow;

 private:
  pmtest::IsolatedEnvironment environment_;
  std::string folder_;
};

// The page engine on a stand-in for the main window, which records the window's routines the engine
// runs; English texts and the settings as the start's validation leaves an empty file.
class PageEngineTest : public pmtest::MainWindowTest, public PageEngineFakes {
 protected:
  PageEngineTest();
  ~PageEngineTest() override;

  static void SetSlot(int slot, const std::string& text);

  pmtest::PageWindowStandIn& main;
  viewer::ScopedPageWindow useMain{main};
  pmtest::WatchedPageWindow watched{Watched()};
};

}  // namespace pagetest
