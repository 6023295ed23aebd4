// The viewer's side of the background worker, with the built program as the worker: the work
// folders, the markers, the finder, a killed worker and a killed viewer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZipTestSupport.h"
#include "containers/DocumentReaders.h"
#include "containers/modMultiThreadingExtract.h"
#include "containers/modUnZIP.h"
#include "core/modMainStartCommandLine.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modVisualFunctions.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/Lifeline.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/ListBox.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;
namespace extract = modMultiThreadingExtract;

// Gone, or a zombie nobody has reaped yet.
bool ProcessEnded(int pid) {
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  stat >> id >> name >> state;
  return state == "Z";
}

std::string Text(const ziptest::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A comic of `count` pages of random bytes, "p<n>.jpg", each `size` bytes and deflated.
struct Comic {
  std::string path;
  ziptest::FakeArchive archive;

  void AddPages(int count, size_t size, uint16_t method = 8) {
    for (int i = 1; i <= count; ++i) {
      const std::string name = "p" + std::to_string(archive.entries.size() + 1) + ".jpg";
      archive.entries.push_back(
          {name, ziptest::RandomBytes(size + static_cast<size_t>(i), static_cast<uint32_t>(i)), method});
    }
  }
  bool Write() {
    path = pmtest::FreshFolder("comic") + "/comic.cbz";
    return ziptest::WriteBytes(path, ziptest::BuildZip(archive));
  }
};

// The files below a folder whose names hold `part`.
std::vector<std::string> FilesNamed(const std::string& folder, const std::string& part) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

class BackgroundExtractionTest : public testing::Test {
 protected:
  BackgroundExtractionTest() {
    modMainStart::ResetCoreState();
    Qualify();
    extract::WorkerProgram = PELMORAD_BINARY;
    extract::PreExtractFolder.clear();
    extract::PreExtractCount = 0;
  }
  ~BackgroundExtractionTest() override {
    extract::EndBackgroundExtraction();
    extract::WorkerProgram = "/proc/self/exe";
    extract::PreExtractFolder.clear();
    modMainStart::ResetCoreState();
  }

  // A new list from `page` of `archive`, the event loop turning once after it.
  static void Start(int16_t page, const std::string& archive) {
    extract::StartBackgroundExtraction(page, archive);
    tk::DoEvents();
  }

  // An open ZIP archive without a password: a worker is started for it.
  static void Qualify() {
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = containers::kZipKind;
    modMainStart::ArchivePassword.clear();
  }
};

TEST_F(BackgroundExtractionTest, AWorkerFillsItsFolderWithWholePagesAndNothingOutside) {
  Comic comic;
  comic.AddPages(40, 20000);
  comic.archive.entries.push_back({"../evil.jpg", ziptest::RandomBytes(500, 41), 8});
  comic.archive.entries.push_back({"/x.jpg", ziptest::RandomBytes(600, 42), 8});
  // A damaged page costs the worker that page only.
  ziptest::FakeEntry damaged{"damaged.jpg", ziptest::RandomBytes(700, 43), 8};
  damaged.crc = 12345;
  comic.archive.entries.insert(comic.archive.entries.begin() + 20, damaged);
  ASSERT_TRUE(comic.Write());
  const bool rootHadX = fs::exists("/x.jpg");

  Start(5, comic.path);
  const std::string folder = extract::PreExtractFolder;
  const std::string name = fs::path(folder).parent_path().filename();
  EXPECT_TRUE(name.starts_with("PMTEMPCACHE_1_" + std::to_string(getpid()))) << name;
  EXPECT_EQ(name.size(), ("PMTEMPCACHE_1_" + std::to_string(getpid())).size() + 6) << name;
  ASSERT_TRUE(pmtest::WaitUntil([&] { return fs::exists(folder + "end"); }));

  for (const ziptest::FakeEntry& page : comic.archive.entries) {
    SCOPED_TRACE(page.name);
    std::string path;
    if (page.name == "damaged.jpg") {
      EXPECT_FALSE(extract::GetPreExtractedFile(page.name, path));
      continue;
    }
    ASSERT_TRUE(extract::GetPreExtractedFile(page.name, path));
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder).parent_path());
    EXPECT_EQ(pmtest::ReadFile(path), Text(page.data));
  }
  EXPECT_TRUE(FilesNamed(folder, ".pmtmp").empty());
  const fs::path outside = fs::path(folder).parent_path().parent_path();
  EXPECT_FALSE(fs::exists(outside / "evil.jpg"));
  if (!rootHadX) {
    EXPECT_FALSE(fs::exists("/x.jpg"));
  }

  // A finished folder goes at the next stop.
  extract::StopBackgroundExtraction();
  EXPECT_FALSE(fs::exists(folder));
}

// Reaped by the loop as soon as it ends, without waiting for the next list; its pages stay for the
// list still open.
TEST_F(BackgroundExtractionTest, AWorkerThatEndsIsReapedAtOnceAndItsPagesKept) {
  Comic comic;
  comic.AddPages(3, 1000);
  ASSERT_TRUE(comic.Write());
  Start(1, comic.path);
  const std::string folder = extract::PreExtractFolder;
  ASSERT_EQ(extract::KeptWorkerIds().size(), 1u);
  const int worker = extract::KeptWorkerIds().front();
  ASSERT_TRUE(pmtest::WaitUntil([&] { return fs::exists(folder + "end"); }));
  // Not even a zombie: kill finds no such process once it is reaped.
  EXPECT_TRUE(pmtest::WaitUntil([&] {
    tk::DoEvents();
    return kill(worker, 0) != 0;
  }));
  std::string path;
  EXPECT_TRUE(extract::GetPreExtractedFile("p2.jpg", path));
  EXPECT_EQ(pmtest::ReadFile(path), Text(comic.archive.entries[1].data));
}

// The worker's pages are its archive's as it was when the worker started: once the archive is
// replaced or written, they are not taken (the page is extracted from the archive as it is now).
TEST_F(BackgroundExtractionTest, AWorkersPagesAreNotTakenOnceItsArchiveIsReplacedOrWritten) {
  struct Case {
    const char* name;
    std::function<void(const std::string& archive)> change;
    bool taken;
  };
  const auto rewrite = [](const std::string& archive) {
    ASSERT_TRUE(pmtest::WriteFile(archive, pmtest::ReadFile(archive)));
  };
  const Case cases[] = {
      {"left as it was", [](const std::string&) {}, true},
      {"replaced by a rename",
       [rewrite](const std::string& archive) {
         fs::copy_file(archive, archive + ".new");
         fs::rename(archive + ".new", archive);
       },
       false},
      {"written again in place, its size the same", rewrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Comic comic;
    comic.AddPages(3, 1000);
    ASSERT_TRUE(comic.Write());
    Start(1, comic.path);
    const std::string folder = extract::PreExtractFolder;
    ASSERT_TRUE(pmtest::WaitUntil([&] { return fs::exists(folder + "end"); }));
    c.change(comic.path);
    std::string path;
    EXPECT_EQ(extract::GetPreExtractedFile("p2.jpg", path), c.taken);
  }
}

TEST_F(BackgroundExtractionTest, AStopMidwayMakesTheWorkerDeleteItsFolder) {
  Comic comic;
  comic.AddPages(400, 60000, 0);
  ASSERT_TRUE(comic.Write());
  Start(1, comic.path);
  const std::string folder = extract::PreExtractFolder;
  const int worker = extract::KeptWorkerIds().front();
  ASSERT_TRUE(pmtest::WaitUntil([&] { return fs::exists(folder + "p1.jpg"); }));
  extract::StopBackgroundExtraction();
  // The worker may be emptying the folder already, its cancel mark among the first to go.
  EXPECT_TRUE(pmtest::WaitUntil([&] { return !fs::exists(folder); }));
  EXPECT_TRUE(pmtest::WaitUntil([&] { return ProcessEnded(worker); }));
}

TEST_F(BackgroundExtractionTest, ADocumentWithoutAWorkerStopsThePreviousOneAndFindsNothing) {
  Comic comic;
  comic.AddPages(3, 1000);
  ASSERT_TRUE(comic.Write());
  struct Case {
    const char* name;
    std::function<void()> makeItSo;
  };
  const Case cases[] = {
      {"an archive with a password", [] { modMainStart::ArchivePassword = "secret"; }},
      {"a 7z or tar archive", [] { modMainStart::ArchiveKind = containers::k7ZipKind; }},
      {"a list of images", [] { modMainStart::OpenMode = modMainStart::OpenModes::Images; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Qualify();
    Start(1, comic.path);
    const std::string previous = extract::PreExtractFolder;
    ASSERT_FALSE(previous.empty());
    // A page of the same name as one of the next document's.
    ASSERT_TRUE(pmtest::WriteFile(previous + "p1.jpg", "the previous comic's page"));

    c.makeItSo();
    Start(1, comic.path);
    EXPECT_EQ(extract::PreExtractFolder, "");
    EXPECT_TRUE(fs::exists(previous + "cancel") || !fs::exists(previous));
    std::string path = "as it was";
    EXPECT_FALSE(extract::GetPreExtractedFile("p1.jpg", path));
    EXPECT_EQ(path, "as it was");
  }
}

TEST_F(BackgroundExtractionTest, AListLeftBeforeItsWorkerStartedGetsNone) {
  Comic comic;
  comic.AddPages(3, 1000);
  ASSERT_TRUE(comic.Write());
  extract::StartBackgroundExtraction(1, comic.path);
  const std::string first = extract::PreExtractFolder;
  Start(1, comic.path);
  EXPECT_FALSE(fs::exists(first));
  const std::vector<int> workers = extract::KeptWorkerIds();
  ASSERT_EQ(workers.size(), 1u);
  EXPECT_GT(workers.front(), 0);
}

// Someone else's folder under the name an earlier process of the same id would have used, pages
// and "end" in it: the worker gets a new folder of its own, and nothing of that one is taken.
TEST_F(BackgroundExtractionTest, AFolderUnderThePredictableNameIsPassedOver) {
  Comic comic;
  comic.AddPages(3, 1000);
  ASSERT_TRUE(comic.Write());
  const std::string leftOver = platform::SystemTempFolder() + "PMTEMPCACHE_1_" + std::to_string(getpid());
  ASSERT_TRUE(platform::MakePrivateFolder(leftOver));
  ASSERT_TRUE(pmtest::WriteFile(leftOver + "/p2.jpg", "a page of an earlier process"));
  ASSERT_TRUE(pmtest::WriteFile(leftOver + "/end", ""));
  // A worker that writes nothing.
  extract::WorkerProgram = "/bin/true";

  Start(1, comic.path);
  EXPECT_NE(extract::PreExtractFolder, leftOver + "/");
  EXPECT_TRUE(extract::PreExtractFolder.starts_with(leftOver)) << extract::PreExtractFolder;
  std::string path;
  EXPECT_FALSE(extract::GetPreExtractedFile("p2.jpg", path));
  EXPECT_TRUE(fs::exists(leftOver + "/end"));
  fs::remove_all(leftOver);
}

// A worker killed in the middle of a large page: the viewer takes only whole pages from its
// folder, extracts the others itself, and goes on with a new folder and worker.
TEST_F(BackgroundExtractionTest, AKilledWorkerLeavesOnlyWholePagesAndTheViewerGoesOn) {
  constexpr uint32_t kLarge = 200u << 20;
  Comic comic;
  comic.AddPages(4, 30000);
  ziptest::FakeEntry large{"large.jpg", {}, 8, ziptest::DeflatedZeros(kLarge)};
  large.crc = ziptest::Crc32OfZeros(kLarge);
  large.uncompressedSize = kLarge;
  comic.archive.entries.push_back(large);
  comic.AddPages(1, 30000);
  ASSERT_TRUE(comic.Write());
  modMainStart::TempFolder = pmtest::FreshFolder("run") + "/";
  tk::ListBox pages{nullptr, "pages"};
  std::string info, presentation;
  ASSERT_TRUE(modUnZIP::ListZipImages(comic.path, pages, false, false, false, info, presentation, false, -1));

  // Pages 3, 2, 4, 1, then the large one.
  Start(3, comic.path);
  const std::string folder = extract::PreExtractFolder;
  ASSERT_TRUE(pmtest::WaitUntil([&] { return !FilesNamed(folder, "large.pmtmp").empty(); }));
  const int worker = extract::KeptWorkerIds().front();
  ASSERT_EQ(kill(worker, SIGKILL), 0);
  ASSERT_TRUE(pmtest::WaitUntil([&] { return ProcessEnded(worker); }));
  ASSERT_FALSE(fs::exists(folder + "large.jpg")) << "the large page was complete before the kill";

  std::string path = "as it was";
  EXPECT_FALSE(extract::GetPreExtractedFile("large.jpg", path));
  EXPECT_EQ(path, "as it was");
  // A file whose name looks temporary may be another page half written: never taken.
  ASSERT_TRUE(pmtest::WriteFile(folder + "p1.pmtmp.jpg", "half of p1"));
  EXPECT_FALSE(extract::GetPreExtractedFile("p1.pmtmp.jpg", path));
  for (int index : {0, 1, 2, 3, 5}) {
    const ziptest::FakeEntry& page = comic.archive.entries[static_cast<size_t>(index)];
    SCOPED_TRACE(page.name);
    // Pages 1 to 4 from the worker's folder, page 6 extracted by the viewer itself.
    EXPECT_EQ(extract::GetPreExtractedFile(page.name, path), index != 5);
    const modVisualFunctions::PageFile file = modVisualFunctions::FindPageFile(
        page.name, comic.path, modVisualFunctions::ForOpenDocument({}).document, false);
    EXPECT_TRUE(file.found);
    EXPECT_EQ(file.bytes, Text(page.data));
  }

  extract::StopBackgroundExtraction();
  EXPECT_FALSE(fs::exists(folder));
  Start(1, comic.path);
  EXPECT_NE(extract::PreExtractFolder, folder);
  EXPECT_TRUE(fs::is_directory(extract::PreExtractFolder));
  ASSERT_EQ(extract::KeptWorkerIds().size(), 1u);
  EXPECT_FALSE(ProcessEnded(extract::KeptWorkerIds().front()));
}

TEST_F(BackgroundExtractionTest, TheEndOfTheRunLeavesNoWorkerAndNoFolder) {
  Comic comic;
  comic.AddPages(300, 60000, 0);
  ASSERT_TRUE(comic.Write());
  Start(1, comic.path);
  Start(100, comic.path);
  const std::vector<int> workers = extract::KeptWorkerIds();
  ASSERT_EQ(workers.size(), 2u);
  extract::EndBackgroundExtraction();
  for (int worker : workers) EXPECT_TRUE(ProcessEnded(worker));
  EXPECT_TRUE(extract::KeptWorkerIds().empty());
  EXPECT_TRUE(FilesNamed(platform::SystemTempFolder(), "PMTEMPCACHE").empty());
}

TEST_F(BackgroundExtractionTest, AWorkerEndsWithItsViewer) {
  Comic comic;
  comic.AddPages(200, 60000, 0);
  ASSERT_TRUE(comic.Write());
  const std::string said = pmtest::FreshFolder("said") + "/worker";
  platform::ChildProcess viewer;
  platform::ProcessRequest request;
  request.program = WORKER_VIEWER_STANDIN;
  request.arguments = {PELMORAD_BINARY, comic.path, "1", said};
  ASSERT_TRUE(viewer.Start(request));
  ASSERT_TRUE(pmtest::WaitUntil([&] { return fs::exists(said); }));
  std::istringstream words(pmtest::ReadFile(said));
  int worker = -1;
  std::string folder;
  words >> worker >> folder;
  ASSERT_GT(worker, 0);
  ASSERT_FALSE(ProcessEnded(worker));

  viewer.Kill();
  EXPECT_TRUE(pmtest::WaitUntil([&] { return ProcessEnded(worker); }));
  // It did not simply finish.
  EXPECT_FALSE(fs::exists(folder + "end"));
  // The killed viewer could not remove its work folder (the next start's clean-up would); later
  // tests look for none.
  std::error_code ignored;
  if (!folder.empty()) fs::remove_all(fs::path(folder).parent_path(), ignored);
}

TEST_F(BackgroundExtractionTest, AWorkerWithoutItsViewerEndsAtOnce) {
  Comic comic;
  comic.AddPages(5, 1000);
  ASSERT_TRUE(comic.Write());
  struct Case {
    const char* name;
    bool lifeline;
  };
  const Case cases[] = {{"its viewer ended before it started", true}, {"started without a lifeline", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = platform::SystemTempFolder() + "PMTEMPCACHE_7_" + std::to_string(c.lifeline);
    ASSERT_TRUE(platform::MakePrivateFolder(folder));
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[1]);
    platform::ProcessRequest request;
    request.program = PELMORAD_BINARY;
    request.arguments = modMainStart::WorkerArguments({comic.path, folder + "/", 1});
    if (c.lifeline) request.lifelineFd = ends[0];
    const platform::ProcessResult result = platform::RunProcess(request, {.timeoutMs = 30000});
    close(ends[0]);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
  }
}

// Every file below a folder with its bytes, by path.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    files[entry.path().string()] = entry.is_regular_file() ? pmtest::ReadFile(entry.path().string()) : "";
  return files;
}

// A pipe whose writing end a child of this process holds, as a shell's process substitution's is.
class PipeWrittenElsewhere {
 public:
  PipeWrittenElsewhere() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    writer_ = fork();
    if (writer_ == 0) {
      close(ends[0]);
      for (;;) pause();
    }
    close(ends[1]);
    read_ = ends[0];
  }
  ~PipeWrittenElsewhere() {
    if (writer_ > 0 && kill(writer_, SIGKILL) == 0) waitpid(writer_, nullptr, 0);
    if (read_ >= 0) close(read_);
  }
  PipeWrittenElsewhere(const PipeWrittenElsewhere&) = delete;
  PipeWrittenElsewhere& operator=(const PipeWrittenElsewhere&) = delete;
  int ReadEnd() const { return writer_ > 0 ? read_ : -1; }

 private:
  pid_t writer_ = -1;
  int read_ = -1;
};

// The worker's line is the program's to write, but anyone may type it, with any pipe on the
// lifeline's descriptor (a shell's, a launcher's). The worker works only in the page cache its
// parent made, directly in the work folders' root, and only with that parent's lifeline; any other
// folder it is named stays as it was, its "cancel" or not.
TEST_F(BackgroundExtractionTest, AWorkerTouchesNothingButItsViewersPageCache) {
  Comic comic;
  comic.AddPages(3, 1000);
  ASSERT_TRUE(comic.Write());
  const std::string root = modManageFiles::GetSystemTempFolder(), pid = std::to_string(getpid());
  const std::string cache = root + "PMTEMPCACHE_1_" + pid + "aBcDeF";
  // A pipe whose writing end goes to every child, as a job server's does.
  int passedOn[2] = {-1, -1};
  ASSERT_EQ(pipe(passedOn), 0);
  const PipeWrittenElsewhere elsewhere;
  ASSERT_GE(elsewhere.ReadEnd(), 0);
  const std::string fifoPath = pmtest::FreshFolder("fifo") + "/line";
  ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
  const int fifo = open(fifoPath.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  const int lifeline = platform::LifelineReadEnd();
  struct Case {
    const char* name;
    std::string folder;
    int lifeline;
    bool worked;
  };
  const Case cases[] = {
      {"the page cache its viewer made, with the viewer's lifeline", cache, lifeline, true},
      {"a folder of the user's", pmtest::FreshFolder("wk"), lifeline, false},
      {"another process's page cache", root + "PMTEMPCACHE_1_1aBcDeF", lifeline, false},
      {"its viewer's page cache below the root", root + "deeper/PMTEMPCACHE_1_" + pid + "aBcDeF", lifeline, false},
      {"its viewer's run folder", root + "PMTEMP" + pid + "aBcDeF", lifeline, false},
      {"a count no viewer writes", root + "PMTEMPCACHE_01_" + pid + "aBcDeF", lifeline, false},
      {"a pipe whose writing end its children get", cache, passedOn[0], false},
      {"a pipe another process writes", cache, elsewhere.ReadEnd(), false},
      {"a named FIFO", cache, fifo, false},
  };
  for (const Case& c : cases) {
    for (const bool cancel : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (cancel ? ", cancelled" : ""));
      fs::create_directories(c.folder);
      ASSERT_TRUE(pmtest::WriteFile(c.folder + "/mine.txt", "the user's"));
      if (cancel) {
        ASSERT_TRUE(pmtest::WriteFile(c.folder + "/cancel", ""));
      }
      const auto before = Contents(c.folder);
      platform::ProcessRequest request;
      request.program = PELMORAD_BINARY;
      request.arguments = modMainStart::WorkerArguments({comic.path, c.folder + "/", 1});
      request.lifelineFd = c.lifeline;
      EXPECT_TRUE(platform::RunProcess(request, {.timeoutMs = 30000}).Succeeded());
      if (!c.worked) {
        EXPECT_EQ(Contents(c.folder), before);
      } else if (cancel) {
        EXPECT_FALSE(fs::exists(c.folder));
      } else {
        EXPECT_TRUE(fs::exists(c.folder + "/end"));
        EXPECT_EQ(pmtest::ReadFile(c.folder + "/p2.jpg"), Text(comic.archive.entries[1].data));
      }
      fs::remove_all(c.folder);
    }
  }
  close(passedOn[0]);
  close(passedOn[1]);
  close(fifo);
}

}  // namespace
