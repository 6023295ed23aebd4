/*
 * Checks how a folder of images becomes the open page list. LoadFolderFiles gathers paths into
 * ListInputAux, and OpenFolder builds on that to replace or extend ListFilesToLoad, then talks to
 * the window and viewer through hooks. The fixture installs recording hooks, so a test can compare
 * the exact sequence of calls as text. Lists, open mode and flags are shared program state, which
 * is why tests set the values they depend on before each call.
 */
#include "ui/modMainStartFolders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ResourcesFixture.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Cursor.h"
#include "support/EndRequest.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using ui::LoadFolderFiles;
using ui::OpenFolder;
using Texts = std::vector<std::string>;

// What the folder opener asked of the main window, the page engine and the comic manager.
struct RecordingOpenerHooks : core::OpenerHooks {
  int pointer = tk::vbArrow;
  bool fullScreen = false;
  std::string caption = "Pelmorad";
  Texts calls;
  // Runs in the middle of a listing, when the loading overlay is shown, which lets a test count
  // overlays or interrupt the load at that moment.
  std::function<void()> onLoadingShown;

  int MainPointer() override { return pointer; }
  // The new value is stored as well as logged, so MainPointer returns the busy pointer from then
  // on. The opener has to read the former pointer before setting its own, or it can't restore it.
  void SetMainPointer(int p) override {
    pointer = p;
    calls.push_back("pointer " + std::to_string(p));
  }
  bool IsFullScreen() override { return fullScreen; }
  void SetMainCaption(const std::string& text) override {
    caption = text;
    // No separator is added: "caption (LOADING)" in an expectation means the text passed in was "
    // (LOADING)", with its leading space.
    calls.push_back("caption" + text);
  }
  void ShowFullNumberLoading() override {
    if (onLoadingShown) onLoadingShown();
  }
  void AñadirReciente(const std::string& path) override { calls.push_back("recent " + path); }
  void StartViewingList(int16_t page, bool skipReadAhead) override {
    calls.push_back("view " + std::to_string(page) + (skipReadAhead ? " skip" : ""));
  }
  void SavePagePosition() override { calls.push_back("save position"); }
  void CheckAskRating() override { calls.push_back("rating"); }
};

// Runs `work` where folder modes bar reading as they bar a user: as root, in a child process
// that has dropped its power to override them. None when that cannot be had.
std::optional<std::string> WithFolderModesEnforced(const std::function<std::string()>& work) {
  // For an ordinary user the modes already apply, so the work runs in this process.
  if (geteuid() != 0) return work();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    // The child shares no memory with the parent after the fork, so the result travels as bytes
    // through the pipe and failure as exit status 2.
    if (!pmtest::SetAsideModeOverride()) _exit(2);
    const std::string out = work();
    // _exit ends the child without running exit handlers or flushing stdio buffers copied from the
    // parent, which would otherwise print test output twice.
    _exit(write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 2);
  }
  // The parent's copy of the write end must be closed first, or the read loop would never see the
  // end of the data.
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  // The pipe is drained before waiting. A child with more output than the pipe holds would block
  // in write, and a parent already in waitpid would wait forever.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  // A failed fork gives -1 and is tested first, because waitpid(-1) would wait for any child. The
  // read loop has ended by then, as no writer is left.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

// Creates the parent folders too, so a test can name nested files directly. The files are empty:
// the listing is expected to go by name, not by content.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(pmtest::WriteFile(path, ""));
}

class FolderListingTest : public ResourcesTest {
 protected:
  // Pages is the list that is open, Listed the one a load collects into; a test of LoadFolderFiles
  // alone looks at the second.
  Texts Pages() { return ListTexts(Resources().ListFilesToLoad); }
  Texts Listed() { return ListTexts(Resources().ListInputAux); }
  // The folder's images listed alone (nothing listed before).
  Texts ListedFrom(const std::string& folder, bool recursive) {
    // A load adds to whatever the list holds, so earlier entries have to go first.
    Resources().ListInputAux.Clear();
    LoadFolderFiles(folder, recursive);
    return Listed();
  }

  std::string root = pmtest::FreshFolder("tree");
  RecordingOpenerHooks hooks;
  // Declared after hooks, from which it is built. Members are destroyed in reverse order, so this
  // one goes while hooks still exists.
  core::ScopedOpenerHooks useHooks{hooks};
};

TEST_F(FolderListingTest, EmptyFolderShowsTheMessageAndKeepsTheOpenDocument) {
  Fill(Resources().ListFilesToLoad, {"/old/1.jpg"});
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  // The answer is queued beforehand because the message box is raised inside the OpenFolder call.
  host.AnswerMsgBox(tk::vbOK);
  // After the folder come the file to start at, whether to recurse, whether to append to the open
  // list, and the source number.
  EXPECT_FALSE(OpenFolder(root, "", true, false, 2));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "No files found, check the source folder selected: " + root);
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbOKOnly);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(Pages(), Texts{"/old/1.jpg"});
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
  // The busy pointer is set and put back, with nothing between: the open document's position is
  // not saved and the caption is untouched when no file is found.
  EXPECT_EQ(hooks.calls, (Texts{"pointer 11", "pointer 1"}));
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(FolderListingTest, MissingFolderShowsTheMessage) {
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(OpenFolder(root + "/missing", "", false, false, 2));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "No files found, check the source folder selected: " + root + "/missing");
}

TEST_F(FolderListingTest, ListsTheImageExtensionsInAnyCaseAndDotFiles) {
  for (const char* name : {"photo.JPG", "notes.txt", "a.png", "b.TIF", "c.gif", "d.Bmp", "e.jpeg", "f.JPE", "g.webp",
                           "h.jfif", "i.heif", "j.HEIC", ".hidden.jpg", "k.jpgx", "l"})
    Touch(root + "/" + name);
  // A folder with an image extension must not be taken for a page.
  fs::create_directory(root + "/folder.jpg");
  Texts listed = ListedFrom(root, false);
  // Sorted before comparing, so the test checks which files are found and not the order in which
  // the directory yields them. k.jpgx is left out because the whole extension has to match.
  std::sort(listed.begin(), listed.end());
  Texts expected;
  for (const char* name : {".hidden.jpg", "a.png", "b.TIF", "c.gif", "d.Bmp", "e.jpeg", "f.JPE", "g.webp", "h.jfif",
                           "i.heif", "j.HEIC", "photo.JPG"})
    expected.push_back(root + "/" + name);
  EXPECT_EQ(listed, expected);
}

TEST_F(FolderListingTest, OpensTheFolderAsTheImageList) {
  Touch(root + "/photo.JPG");
  Touch(root + "/notes.txt");
  EXPECT_TRUE(OpenFolder(root, "", false, false, 2));
  EXPECT_EQ(Pages(), Texts{root + "/photo.JPG"});
  EXPECT_EQ(modMainStart::FileList().ListCount(), 1);
  // The order matters as well as the set: the old document's position is saved before viewing
  // starts, and the pointer is restored last.
  EXPECT_EQ(hooks.calls, (Texts{"pointer 11", "caption (LOADING)", "save position", "rating", "view 1",
                                "recent " + root, "pointer 1"}));
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  // Shown at once: nothing waits for the image queue.
  EXPECT_FALSE(modMainStart::FolderOpenPending);
  EXPECT_EQ(modMainStart::SessionFoldersOpened, 1);
  EXPECT_EQ(modMainStart::AppConfig.Slot(2), root);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[2]);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(FolderListingTest, SourceOtherThanTwoLeavesViewingToTheQueue) {
  Touch(root + "/1.jpg");
  // Starting from a pointer other than the arrow shows that the former value is restored, as the
  // final "pointer 0" requires, and not a fixed one.
  hooks.pointer = tk::vbDefault;
  // The trailing slash is kept in the recent entry but not doubled in the page path.
  EXPECT_TRUE(OpenFolder(root + "/", "", false, false, 1));
  EXPECT_EQ(hooks.calls,
            (Texts{"pointer 11", "caption (LOADING)", "save position", "rating", "recent " + root + "/", "pointer 0"}));
  EXPECT_EQ(Pages(), Texts{root + "/1.jpg"});
}

TEST_F(FolderListingTest, StartsAtTheSelectedFileMatchedExactly) {
  // Numbers in names sort by value, giving p1, p2, p10. So p10 is page 3, where plain text order
  // would make it page 2.
  for (const char* name : {"p1.jpg", "p2.jpg", "p10.jpg"}) Touch(root + "/" + name);
  struct Case {
    const char* name;
    std::string select;
    const char* view;
  } cases[] = {
      {"exact path", root + "/p10.jpg", "view 3"},
      {"other case", root + "/P10.jpg", "view 1"},
      {"doubled separator", root + "//p10.jpg", "view 1"},
      {"none", "", "view 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.calls.clear();
    ASSERT_TRUE(OpenFolder(root, c.select, false, false, 2));
    // Entry 4 is the view call, after the pointer, caption, save position and rating. at() throws
    // if the sequence is shorter, instead of reading past its end.
    EXPECT_EQ(hooks.calls.at(4), c.view);
  }
}

TEST_F(FolderListingTest, RecursiveListingIsSortedFolderByFolder) {
  for (const char* name : {"10.jpg", "9.jpg", "b/1.jpg", "a10/x.jpg", "a2/x.jpg", "a2/deep/1.jpg", "a2/z.jpg"})
    Touch(root + "/" + name);
  ASSERT_TRUE(OpenFolder(root, "", true, false, 2));
  // A folder's own files come before those of its subfolders, so a2/z.jpg precedes a2/deep/1.jpg.
  // Folder names also sort by number, a2 before a10.
  EXPECT_EQ(Pages(), (Texts{root + "/9.jpg", root + "/10.jpg", root + "/a2/x.jpg", root + "/a2/z.jpg",
                            root + "/a2/deep/1.jpg", root + "/a10/x.jpg", root + "/b/1.jpg"}));
  // Opening again without append replaces the recursive result, so the subfolder pages disappear.
  ASSERT_TRUE(OpenFolder(root, "", false, false, 2));
  EXPECT_EQ(Pages(), (Texts{root + "/9.jpg", root + "/10.jpg"}));
}

// Thumbnail caches, resource forks and the trash are no pages; a hidden folder opened by
// itself is, and so are hidden files.
TEST_F(FolderListingTest, RecursiveListingPassesOverHiddenFolders) {
  for (const char* name : {"1.jpg", "sub/.cover.jpg", "sub/2.jpg", ".thumbnails/normal/1.png", ".AppleDouble/1.jpg",
                           ".Trash-1000/files/old.jpg", "sub/.thumbnails/2.png"})
    Touch(root + "/" + name);
  struct Case {
    const char* name;
    std::string folder;
    Texts listed;
  } cases[] = {
      {"from the top", root, {root + "/1.jpg", root + "/sub/.cover.jpg", root + "/sub/2.jpg"}},
      {"a hidden folder opened by itself", root + "/.thumbnails", {root + "/.thumbnails/normal/1.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texts listed = ListedFrom(c.folder, true);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(FolderListingTest, AppendKeepsTheOpenListAndSortsTheNewPagesIn) {
  Touch(root + "/p2.jpg");
  Touch(root + "/p10.jpg");
  // The open list is deliberately out of order. The result is sorted as a whole, old and new pages
  // together, not just with the new ones slotted in.
  Fill(Resources().ListFilesToLoad, {root + "/p9.jpg", root + "/p1.jpg", root + "/p5.jpg"});
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  ASSERT_TRUE(OpenFolder(root, "", false, true, 2));
  EXPECT_EQ(Pages(),
            (Texts{root + "/p1.jpg", root + "/p2.jpg", root + "/p5.jpg", root + "/p9.jpg", root + "/p10.jpg"}));
  EXPECT_FALSE(modMainStart::FolderOpenPending) << "an image list was open and the queue timer is off";
}

TEST_F(FolderListingTest, AppendReplacesAListThatIsNotAnImageList) {
  Touch(root + "/p2.jpg");
  Fill(Resources().ListFilesToLoad, {"entry.jpg"});
  // With an archive open, the append request is treated as a replacement: archive entries and file
  // paths are not mixed in one list.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  ASSERT_TRUE(OpenFolder(root, "", false, true, 2));
  EXPECT_EQ(Pages(), Texts{root + "/p2.jpg"});
}

TEST_F(FolderListingTest, AppendThatFindsNothingNewIsSilent) {
  fs::create_directory(root + "/empty");
  Fill(Resources().ListFilesToLoad, {root + "/p1.jpg"});
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  // The same empty result without append raises the message box. Here it returns false quietly,
  // and the list and session count stay as they were.
  EXPECT_FALSE(OpenFolder(root + "/empty", "", false, true, 2));
  EXPECT_TRUE(host.MsgBoxes().empty());
  EXPECT_EQ(Pages(), Texts{root + "/p1.jpg"});
  EXPECT_EQ(modMainStart::SessionFoldersOpened, 0);
}

// A list the folder replaces waits for the queue timer to start it, whatever was open before it; pages
// added to the open image list are pending only as long as the queue's batch that replaced the list.
TEST_F(FolderListingTest, PendingFlagStartsEveryReplacedListOver) {
  Touch(root + "/p1.jpg");
  struct Case {
    const char* name;
    modMainStart::OpenModes open;
    bool append, timerRuns, pendingBefore, pendingAfter;
  };
  const Case cases[] = {
      {"an image list replaced", modMainStart::OpenModes::Images, false, false, false, true},
      {"an image list replaced while the queue's batch runs", modMainStart::OpenModes::Images, false, true, false,
       true},
      {"a comic replaced", modMainStart::OpenModes::Archive, false, false, false, true},
      {"a comic replaced by an added folder", modMainStart::OpenModes::Archive, true, false, false, true},
      {"added to an image list", modMainStart::OpenModes::Images, true, false, true, false},
      {"added to a list the queue's batch replaced", modMainStart::OpenModes::Images, true, true, true, true},
      {"added to an image list while the queue's batch runs", modMainStart::OpenModes::Images, true, true, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // List, mode, flag and timer are set again for each case, because the previous OpenFolder call
    // has changed some of them.
    Fill(Resources().ListFilesToLoad, {root + "/open.jpg"});
    modMainStart::OpenMode = c.open;
    modMainStart::FolderOpenPending = c.pendingBefore;
    Resources().timerVerImagEncoladas.SetEnabled(c.timerRuns);
    // Source 1 leaves viewing to the queue, so the flag matters. Adding to an image list with the
    // flag already true gives true while the timer runs, but false once it is off.
    ASSERT_TRUE(OpenFolder(root, "", false, c.append, 1));
    EXPECT_EQ(modMainStart::FolderOpenPending, c.pendingAfter);
  }
  // The last case leaves the timer on, so it is switched off again here.
  Resources().timerVerImagEncoladas.SetEnabled(false);
}

TEST_F(FolderListingTest, KeepsAtMost9999Pages) {
  fs::create_directory(root + "/many");
  // With more/1.jpg there are 12001 images over two folders, so the limit has to stop the listing
  // part way through.
  for (int i = 0; i < 12000; ++i) Touch(root + "/many/" + std::to_string(i) + ".jpg");
  Touch(root + "/more/1.jpg");
  ASSERT_TRUE(OpenFolder(root, "", true, false, 2));
  EXPECT_EQ(modMainStart::FileList().ListCount(), 9999);
}

TEST_F(FolderListingTest, LinksNeverMakeTheListingLoopOrRepeat) {
  Touch(root + "/r.jpg");
  Touch(root + "/a/img.jpg");
  // Following this link naively would give a/up/a/up and so on without end.
  fs::create_directory_symlink(root, root + "/a/up");      // a loop back to the top
  fs::create_directory_symlink(root + "/a", root + "/b");  // a second way into a
  // Reaches a by way of the loop, so the same folder appears under yet another path. Comparing
  // path text would not recognise it.
  fs::create_directory_symlink(root + "/a/up/a", root + "/a/self");
  // a is listed once, under whichever of its two names the walk meets first.
  const Texts listed = ListedFrom(root, true);
  // Directory order is up to the file system, so both names are accepted. r.jpg comes first either
  // way, since the top folder's files precede its subfolders.
  const Texts throughA = {root + "/r.jpg", root + "/a/img.jpg"}, throughB = {root + "/r.jpg", root + "/b/img.jpg"};
  EXPECT_TRUE(listed == throughA || listed == throughB) << testing::PrintToString(listed);
}

TEST_F(FolderListingTest, UnreadableFolderIsPassedOver) {
  Touch(root + "/ok/1.jpg");
  Touch(root + "/locked/2.jpg");
  Touch(root + "/locked/inner/3.jpg");
  fs::permissions(root + "/locked", fs::perms::none);
  // The paths are joined into one string with a newline after each, because the work may run in a
  // child process that can only send text back.
  const std::optional<std::string> listed = WithFolderModesEnforced([this] {
    std::string lines;
    for (const std::string& entry : ListedFrom(root, true)) lines += entry + "\n";
    return lines;
  });
  // Access is given back before the skip and the comparison, so the folder can be removed again
  // whichever way the test ends.
  fs::permissions(root + "/locked", fs::perms::owner_all);
  if (!listed) GTEST_SKIP() << "root's power over folder modes cannot be dropped here";
  EXPECT_EQ(*listed, root + "/ok/1.jpg\n");
}

TEST_F(FolderListingTest, LoadingCaptionFollowsTheRunningCount) {
  // The cases fit a step equal to the count divided by 50, rounded half to even, with a new
  // caption when the step changes. For 20 + 10, 0.4 gives 0 and 0.6 gives 1, so the caption shows
  // 30. For 74 + 1, 1.48 gives 1 and 1.5 gives 2. Images added to an empty list show the caption
  // without a number.
  struct Case {
    const char* name;
    int already, found;
    bool fullScreen;
    Texts calls;
  } cases[] = {
      {"first images", 0, 3, false, {"caption (LOADING)"}},
      {"30 + 40 stays in step 1", 30, 40, false, {}},
      {"20 + 10 crosses into step 1", 20, 10, false, {"caption (LOADING) 30"}},
      {"24 + 1: a half rounds to the even 0", 24, 1, false, {}},
      {"74 + 1: a half rounds to the even 2", 74, 1, false, {"caption (LOADING) 75"}},
      {"full screen", 0, 3, true, {}},
      {"nothing found", 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = pmtest::FreshFolder("caption");
    for (int i = 0; i < c.found; ++i) Touch(folder + "/" + std::to_string(i) + ".jpg");
    Texts before;
    for (int i = 0; i < c.already; ++i) before.push_back("/x/" + std::to_string(i) + ".jpg");
    // Prefilling the list makes the load continue from an existing count, as when several folders
    // are loaded in a row.
    Fill(Resources().ListInputAux, before);
    hooks.fullScreen = c.fullScreen;
    hooks.calls.clear();
    int overlays = 0;
    hooks.onLoadingShown = [&overlays] { ++overlays; };
    LoadFolderFiles(folder, false);
    EXPECT_EQ(hooks.calls, c.calls);
    // The overlay appears once per load that finds something, in full screen too, where the
    // caption stays unchanged.
    EXPECT_EQ(overlays, c.found > 0 ? 1 : 0);
    EXPECT_EQ(Resources().ListInputAux.ListCount(), c.already + c.found);
  }
}

// Esc, or the program's end asked for (a termination signal, the session's end), while the first
// folder loads.
TEST_F(FolderListingTest, CancelledListingOpensWhatWasFound) {
  struct Case {
    const char* name;
    // Called from the overlay hook, after the top folder's image was found and before sub is
    // entered. That is why 1.jpg is kept and sub/2.jpg is never listed.
    std::function<void()> cancel;
  };
  const Case cases[] = {
      {"Esc", [] { modMainStart::FolderLoadCancelled = true; }},
      {"the end asked", [] { platform::RequestEnd(); }},
  };
  Touch(root + "/1.jpg");
  Touch(root + "/sub/2.jpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that its lifetime covers one case and ends before the next
    // begins.
    const pmtest::EndRequestCleared cleared;
    hooks.onLoadingShown = c.cancel;
    // A cancelled load still returns true: the pages found so far are opened as a normal list.
    ASSERT_TRUE(OpenFolder(root, "", true, false, 2));
    EXPECT_EQ(Pages(), Texts{root + "/1.jpg"});
  }
}

}  // namespace
