// What the main window's unload deletes of the run's temporary files and folders, on small trees in
// a temporary folder of the test's own.
#include "mainwindow/shell/ClosingCleanup.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

const int kPid = static_cast<int>(getpid());

// Makes each relative path under `root`: a name ending in "/" is a folder, anything else a file.
void Make(const std::string& root, const std::vector<std::string>& entries) {
  // Entries are made in list order, and the slash at the end alone decides between folder and
  // file.
  for (const std::string& entry : entries) {
    const fs::path path = fs::path(root) / entry;
    if (entry.ends_with("/")) {
      fs::create_directories(path);
    } else {
      // Parents are made on demand, so a list may name a deep file such as "/Book/Chapter
      // 1/01.jpg" without listing its folders first.
      fs::create_directories(path.parent_path());
      pmtest::WriteFile(path.string(), entry);
    }
  }
}

// Every entry under `root`, relative, folders ending in "/"; links are not entered.
std::set<std::string> Left(const std::string& root) {
  std::set<std::string> left;
  // A missing root gives an empty set, since the iterator would throw on it. A deleted folder and
  // an empty one thus look alike here; a test that must tell them apart also asks fs::exists.
  if (!fs::exists(fs::symlink_status(root))) return left;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).string();
    // is_directory follows links, so without the second check a link to a folder would be listed
    // as a folder.
    if (entry.is_directory() && !entry.is_symlink()) name += "/";
    left.insert(name);
  }
  return left;
}

class ClosingCleanupTest : public testing::Test {
 protected:
  // Must stay declared before the run folder's name, whose initialiser reads it. The slash at the
  // end lets names be appended directly.
  std::string temp = pmtest::FreshFolder("systemtemp") + "/";
  // As the run made it: its prefix, the process id and random characters.
  std::string run = temp + "PMTEMP" + std::to_string(kPid) + "q7Rt2x";
};

TEST_F(ClosingCleanupTest, TheRunFolderLosesItsOwnFilesAndGoesWhenEmpty) {
  // Two kinds of name belong to the run: those with ".pmtmp." before the extension, and three
  // fixed names.
  const std::vector<std::string> own = {"p01.pmtmp.jpg", "Scan 2.pmtmp.webp", "ConfigPresentation.txt", "FileInfo.txt",
                                        "ImprovedByPelmorad"};
  // The second case holds near misses that must stay: nothing after ".pmtmp", nothing before
  // "pmtmp.", and a fixed name in lower case. The third shows that sub-folders are not entered, as
  // even a matching file inside one survives.
  struct Case {
    const char* name;
    std::vector<std::string> others;  // what stays, and keeps the folder
  } cases[] = {
      {"only its own files", {}},
      {"other files", {"page.jpg", "notes.pmtmp", "pmtmp.jpg", "fileinfo.txt"}},
      {"a folder", {"inner/", "inner/x.pmtmp.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(run, own);
    Make(run, c.others);
    mainwindow::CleanRunFolder(run + "/", run + "/");
    const std::set<std::string> others(c.others.begin(), c.others.end());
    EXPECT_EQ(Left(run), others);
    // Left gives an empty set for an empty folder too, so only this line proves that the folder
    // itself went.
    EXPECT_EQ(fs::exists(run), !c.others.empty());
    // The next case fills the same path and must not find this one's leftovers.
    fs::remove_all(run);
  }
}

TEST_F(ClosingCleanupTest, OnlyTheRunsOwnFolderIsCleaned) {
  // Carries the usual prefix and process id, so only its place tells it from a folder of the
  // temporary area.
  const std::string elsewhere = pmtest::FreshFolder("elsewhere") + "/PMTEMP" + std::to_string(kPid);
  const std::string target = pmtest::FreshFolder("target");
  struct Case {
    const char* name;
    std::string folder;
    std::string made;  // the folder whose files must stay
  } cases[] = {
      {"another folder of the same name but for its random part", temp + "PMTEMP" + std::to_string(kPid) + "q7Rt2y",
       ""},
      {"the name without the random part", temp + "PMTEMP" + std::to_string(kPid), ""},
      {"a folder outside the temporary folder", elsewhere, ""},
      {"a link in the run folder's place", run, target},
      {"nothing", "", ""},
      {"the root", "/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the link case the files go into the link's target, because the folder's own path must be
    // free for the link.
    const std::string filled = c.made.empty() ? c.folder : c.made;
    // The empty path and the root are only passed to the cleanup. Nothing is written there, and
    // the removal below skips them too.
    if (!filled.empty() && filled != "/") Make(filled, {"p01.pmtmp.jpg", "FileInfo.txt"});
    if (!c.made.empty()) fs::create_directory_symlink(c.made, c.folder);
    // For the link case the folder equals the run's path exactly, so a comparison of paths alone
    // would let the target be emptied.
    mainwindow::CleanRunFolder(c.folder, run);
    if (!filled.empty() && filled != "/") {
      EXPECT_EQ(Left(filled), (std::set<std::string>{"p01.pmtmp.jpg", "FileInfo.txt"}));
    }
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.folder));
    }
    std::error_code ignored;
    // remove_all on a link removes the link, not what it points to. The error code keeps a failed
    // removal from throwing.
    if (!c.folder.empty() && c.folder != "/") fs::remove_all(c.folder, ignored);
  }
}

TEST_F(ClosingCleanupTest, WorkFoldersOfPdfVideoAnd7zGoWithTheirTwins) {
  const std::string pid = std::to_string(kPid);
  const std::string pdf = "PMTEMPPDF" + pid + "aaaaaa", pdfB = "PMTEMPPDFb" + pid + "bbbbbb",
                    frames = "PMTEMPVIDEOINPUT" + pid + "cccccc", framesB = "PMTEMPVIDEOINPUTb" + pid + "dddddd",
                    sevenZip = "PMTEMP7Z" + pid + "eeeeee", video = "PMTEMPVIDEO" + pid + "ffffff";
  Make(temp, {pdf + "/1.png", pdf + "/2.png", pdf + "/kept/", pdfB + "/1.png", framesB + "/frame1.jpg",
              frames + "/frame1.jpg", sevenZip + "/Book/Chapter 1/01.jpg", sevenZip + "/Book/cover.jpg",
              video + "/made.jpg", run.substr(temp.size()) + "/x.jpg"});
  // The PDF folder and the second frames folder are named twice, once as current and once among
  // the alternates, so a folder already gone must do no harm. The other twin of each is reached
  // through the alternates only.
  mainwindow::DeleteWorkFolders({temp + pdf + "/",
                                 temp + framesB + "/",
                                 temp + sevenZip + "/",
                                 {temp + pdf + "/", temp + pdfB + "/", temp + frames + "/", temp + framesB + "/"}},
                                temp, run + "/");
  // The PDF folder keeps its sub-folder; the video-making folder is no work of these.
  const std::string runName = run.substr(temp.size());
  // The 7z tree goes whole, nested chapters included, while the PDF folder loses only its files.
  // The run's folder stays although it lies in the same temporary folder.
  EXPECT_EQ(Left(temp), (std::set<std::string>{pdf + "/", pdf + "/kept/", video + "/", video + "/made.jpg",
                                               runName + "/", runName + "/x.jpg"}));
}

TEST_F(ClosingCleanupTest, AFolderOutsideTheRunsTemporaryAreaIsRefused) {
  pmtest::IsolatedEnvironment environment;
  const std::string outside = pmtest::FreshFolder("outside") + "/PMTEMP7Z" + std::to_string(kPid);
  const std::string target = pmtest::FreshFolder("target");
  // The link's own path lies inside the temporary folder while its target does not, so a check of
  // the path's text alone would accept it.
  const std::string link = temp + "PMTEMP7Zlink";
  Make(environment.home, {"own.txt"});
  Make(outside, {"a.jpg"});
  Make(target, {"a.jpg", "deep/b.jpg"});
  Make(run, {"a.jpg"});
  fs::create_directory_symlink(target, link);
  struct Case {
    const char* name;
    std::string folder;
  } cases[] = {
      {"nothing", ""},
      {"the root", "/"},
      {"the home folder", environment.home + "/"},
      {"a link to a folder", link + "/"},
      {"a folder outside the temporary folder", outside + "/"},
      {"the run's own folder", run + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each folder is tried in all three roles, since they are deleted in different ways, and among
    // the alternates as well: 6 folders times 3 roles make 18 calls.
    for (int kind = 0; kind < 3; ++kind) {
      mainwindow::WorkFolders folders;
      (kind == 0 ? folders.pdf : kind == 1 ? folders.videoFrames : folders.sevenZip) = c.folder;
      folders.alternates = {c.folder};
      mainwindow::DeleteWorkFolders(folders, temp, run + "/");
    }
  }
  // These checks run after all the calls, so a failure here does not name the case. For the home
  // folder only the file made above is looked for; other entries there do not matter.
  EXPECT_TRUE(Left(environment.home).contains("own.txt"));
  EXPECT_EQ(Left(outside), std::set<std::string>{"a.jpg"});
  EXPECT_EQ(Left(target), (std::set<std::string>{"a.jpg", "deep/", "deep/b.jpg"}));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Left(run), std::set<std::string>{"a.jpg"});
}

}  // namespace
