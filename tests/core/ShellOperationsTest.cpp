/*
 * Runs deletions, renames, copies and moves on real files in fresh folders, then checks how a
 * run's work folders are made, reused and recognized by name. Tests that expect a question install
 * a RecordingHooks, set its answer before the call and afterwards read the questions it kept,
 * whose number grows over the whole test. Results are judged by file contents as much as by return
 * values, since a call may report the right thing and still leave the wrong file behind. The work
 * folder tests start with an IsolatedEnvironment, whose folders are the roots that the created
 * names are compared with. The last one closes the circle by feeding created names, and then a
 * table of made-up ones, to the functions that read the process id back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "RecordingHooks.h"
#include "core/modManageFiles.h"
#include "platform/archivers/SevenZipArchive.h"
#include "platform/shell/FileSystem.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using namespace modManageFiles;

// The size of the question list tells which calls asked: one after the refusal, two after the
// consent, and still two at the end, because deleting a path that is already gone counts as
// success and asks nothing.
TEST(ShellOperations, DeleteAsksBeforeDeletingPermanently) {
  RecordingHooks hooks;
  core::ScopedCoreHooks scoped(hooks);
  const std::string folder = pmtest::FreshFolder();
  fs::create_directories(folder + "/comic/pages");
  pmtest::WriteFile(folder + "/comic/pages/1.jpg", "1");

  hooks.answer = false;
  EXPECT_FALSE(DeleteWithShell(folder + "/comic", true));
  EXPECT_TRUE(fs::exists(folder + "/comic/pages/1.jpg"));
  // ASSERT rather than EXPECT, since reading the first question of an empty list would be
  // undefined.
  ASSERT_EQ(hooks.questions.size(), 1u);
  EXPECT_EQ(hooks.questions[0].first, core::ShellQuestion::PermanentDelete);

  hooks.answer = true;
  EXPECT_TRUE(DeleteWithShell(folder + "/comic", true));
  EXPECT_FALSE(fs::exists(folder + "/comic"));
  EXPECT_TRUE(DeleteWithShell(folder + "/comic", true));  // already gone
  EXPECT_EQ(hooks.questions.size(), 2u);
}

// A No is not a failure to tell; a refusal of the system comes with its reason.
TEST(ShellOperations, ADeletionTheSystemRefusesGivesItsReason) {
  // Root, for one, passes over mode bits. The deletion would then succeed and the test could not
  // provoke a refusal, so it is skipped.
  pmtest::ModesEnforced modes;
  if (!modes.Active()) GTEST_SKIP() << "the folder modes do not bind this process";
  RecordingHooks hooks;
  core::ScopedCoreHooks scoped(hooks);
  const std::string folder = pmtest::FreshFolder();
  pmtest::WriteFile(folder + "/1.jpg", "1");
  std::string failure;
  hooks.answer = false;
  EXPECT_FALSE(DeleteWithShell(folder + "/1.jpg", true, &failure));
  // The same string is handed to both calls, so it has to be empty here for the text found after
  // the second call to be that call's own.
  EXPECT_EQ(failure, "");

  hooks.answer = true;
  // Removing a name needs write permission on the folder that holds it, not on the file, so it is
  // the folder that loses the bit.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(DeleteWithShell(folder + "/1.jpg", true, &failure));
  // The permission is given back straight after the call, so that the folder's contents can be
  // removed again later.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(failure, "Permission denied");
  EXPECT_TRUE(fs::exists(folder + "/1.jpg"));
}

// The slash at the end of "link/" is the point: path lookup follows a link written that way, so a
// deletion that used the path as given would reach the target folder and its keep.jpg.
TEST(ShellOperations, DeleteOfALinkLeavesItsTarget) {
  const std::string folder = pmtest::FreshFolder();
  fs::create_directories(folder + "/target");
  pmtest::WriteFile(folder + "/target/keep.jpg", "k");
  fs::create_directory_symlink(folder + "/target", folder + "/link");
  EXPECT_TRUE(DeleteWithShell(folder + "/link/", false));
  // symlink_status looks at the link itself. A plain exists() follows it, and would also say false
  // for a link that is still there but has lost its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link")));
  EXPECT_TRUE(fs::exists(folder + "/target/keep.jpg"));
}

// Both roads of a rename that replaces nothing: the one-step rename, and a second name made with
// a link where the file system lacks it.
TEST(ShellOperations, RenameResults) {
  struct Case {
    const char* name;
    const char* oldName;
    const char* newName;
    bool allowExisting;
    // kRenameNotPossible stands for the requests turned down in this table; kRenameFailed is met
    // only at the end of the test.
    int expected;
    const char* present;  // the name that holds "old" afterwards
  };
  // Every row starts from the same folder: a.jpg holds "old", b.jpg holds "other" and sub is
  // empty. With a.jpg to b.jpg, for example, the refused row must still find "old" in a.jpg, while
  // the row that allows replacing must find it in b.jpg. The row that changes only the letter case
  // needs no permission to replace, because A.jpg is not an existing other file.
  const Case cases[] = {
      {"same name touches nothing", "a.jpg", "a.jpg", false, kRenameDone, "a.jpg"},
      {"plain rename", "a.jpg", "c.jpg", false, kRenameDone, "c.jpg"},
      {"missing source", "missing.jpg", "c.jpg", false, kRenameNotPossible, "a.jpg"},
      {"existing target refused", "a.jpg", "b.jpg", false, kRenameNotPossible, "a.jpg"},
      {"existing target replaced", "a.jpg", "b.jpg", true, kRenameDone, "b.jpg"},
      {"letter case only", "a.jpg", "A.jpg", false, kRenameDone, "A.jpg"},
      {"into the folder above", "a.jpg", "../a.jpg", false, kRenameNotPossible, "a.jpg"},
      {"into a sub-folder", "a.jpg", "sub/a.jpg", true, kRenameNotPossible, "a.jpg"},
      {"the folder above itself", "a.jpg", "..", false, kRenameNotPossible, "a.jpg"},
      {"no name", "a.jpg", "", false, kRenameNotPossible, "a.jpg"},
  };
  for (const bool oneStep : {true, false}) {
    // The switch outlasts the call that sets it, so each round sets it anew: the first leaves the
    // one-step rename in use, the second forces link and unlink.
    platform::SetRenameNoReplaceUnsupportedForTests(!oneStep);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (oneStep ? "" : ", link and unlink"));
      // A new folder for each row, so that a file renamed by one row cannot serve as source or
      // target in the next.
      const std::string folder = pmtest::FreshFolder();
      fs::create_directories(folder + "/sub");
      pmtest::WriteFile(folder + "/a.jpg", "old");
      pmtest::WriteFile(folder + "/b.jpg", "other");
      EXPECT_EQ(RenameWithShell(0, folder, c.oldName, c.newName, c.allowExisting, true), c.expected);
      EXPECT_EQ(pmtest::ReadFile(folder + "/" + c.present), "old");
      // Only rows that forbid replacing promise that b.jpg keeps its contents; in the replacing
      // row it holds "old" by now.
      if (!c.allowExisting) {
        EXPECT_EQ(pmtest::ReadFile(folder + "/b.jpg"), "other");
      }
      // A refused rename must not leave a second name in the other folder either. The return value
      // alone would not show that.
      EXPECT_FALSE(fs::exists(folder + "/sub/a.jpg"));
      EXPECT_FALSE(fs::exists(folder + "/../a.jpg"));
    }
    // A link is renamed itself, its target untouched.
    const std::string folder = pmtest::FreshFolder();
    pmtest::WriteFile(folder + "/target.cbz", "t");
    // The link's target is an absolute path, so the link stays valid under its new name.
    fs::create_symlink(folder + "/target.cbz", folder + "/link.cbz");
    EXPECT_EQ(RenameWithShell(0, folder, "link.cbz", "moved.cbz", false, true), kRenameDone);
    EXPECT_TRUE(fs::is_symlink(folder + "/moved.cbz"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link.cbz")));
    EXPECT_EQ(pmtest::ReadFile(folder + "/target.cbz"), "t");
  }
  // Tests that run later in the same process would otherwise keep taking the link and unlink road.
  platform::SetRenameNoReplaceUnsupportedForTests(false);
  const std::string folder = pmtest::FreshFolder();
  fs::create_directories(folder + "/full/inside");
  pmtest::WriteFile(folder + "/file", "f");
  // Replacing is allowed here, yet a file cannot take the name of a folder, least of all one with
  // contents. The result is kRenameFailed, unlike the refusals in the table. The folder is also
  // given with a slash at its end, which must not matter.
  EXPECT_EQ(RenameWithShell(0, folder + "/", "file", "full", true, true), kRenameFailed);
}

// The manager's deletion: a file or a link, never a folder, and only after a Yes.
TEST(ShellOperations, DeletingAFileNeverTakesAFolder) {
  RecordingHooks hooks;
  core::ScopedCoreHooks scoped(hooks);
  const std::string folder = pmtest::FreshFolder();
  // The folder is named like a comic file, so its name cannot be what tells it from one.
  fs::create_directories(folder + "/comic.cbz/pages");
  pmtest::WriteFile(folder + "/comic.cbz/pages/1.jpg", "1");
  pmtest::WriteFile(folder + "/other.cbz", "o");
  fs::create_symlink(folder + "/other.cbz", folder + "/link.cbz");
  hooks.answer = true;
  EXPECT_FALSE(DeleteFileWithShell(folder + "/comic.cbz", true));
  EXPECT_TRUE(hooks.questions.empty()) << "a folder is not even asked about";
  EXPECT_TRUE(fs::exists(folder + "/comic.cbz/pages/1.jpg"));

  hooks.answer = false;
  EXPECT_FALSE(DeleteFileWithShell(folder + "/other.cbz", true));
  EXPECT_EQ(pmtest::ReadFile(folder + "/other.cbz"), "o");
  ASSERT_EQ(hooks.questions.size(), 1u);
  // The question carries the path as well, so the user is asked about the very file that would go.
  EXPECT_EQ(hooks.questions[0], std::make_pair(core::ShellQuestion::PermanentDelete, folder + "/other.cbz"));

  hooks.answer = true;
  // Here the link is named without a slash at its end; only the link may go, and other.cbz is read
  // again to prove it.
  EXPECT_TRUE(DeleteFileWithShell(folder + "/link.cbz", true));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link.cbz")));
  EXPECT_EQ(pmtest::ReadFile(folder + "/other.cbz"), "o");
  EXPECT_TRUE(DeleteFileWithShell(folder + "/other.cbz", true));
  EXPECT_FALSE(fs::exists(folder + "/other.cbz"));
  EXPECT_TRUE(DeleteFileWithShell(folder + "/other.cbz", true)) << "already gone";
  // Three questions in all: other.cbz declined, the link, and other.cbz accepted. Neither the
  // folder nor the file that was already gone added one.
  EXPECT_EQ(hooks.questions.size(), 3u);
}

// Source and target are the same file here. Copying it over itself could empty it, and a move made
// of a copy and a deletion would lose it, so both must report success and leave it alone.
TEST(ShellOperations, CopyIntoTheSameFolderDoesNothing) {
  const std::string folder = pmtest::FreshFolder();
  pmtest::WriteFile(folder + "/a.jpg", "a");
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder, false, false, false));
  // "/./" names the same folder in another spelling, so comparing the two strings as they are
  // would miss it. The last flag makes this one a move.
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/./", false, false, true));
  EXPECT_EQ(pmtest::ReadFile(folder + "/a.jpg"), "a");
  EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/missing.jpg", folder + "/other", false, false, false));
}

// A comparison that ignored letter case would take X and x for one folder and, as in the test
// above, report success without copying. Reading the copy is what shows the difference. The test
// needs a file system that keeps the two names apart.
TEST(ShellOperations, FoldersThatDifferInLetterCaseAreDifferentFolders) {
  const std::string folder = pmtest::FreshFolder();
  fs::create_directories(folder + "/X");
  fs::create_directories(folder + "/x");
  pmtest::WriteFile(folder + "/X/a.jpg", "a");
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/X/a.jpg", folder + "/x", false, false, false));
  EXPECT_EQ(pmtest::ReadFile(folder + "/x/a.jpg"), "a");
}

// The steps build on each other: the first makes the folder "new" that the last one copies, and
// the move in between uses up a.jpg, so their order cannot be changed freely.
TEST(ShellOperations, CopyAndMoveTargets) {
  const std::string folder = pmtest::FreshFolder();
  pmtest::WriteFile(folder + "/a.jpg", "a");
  // A target ending in "/" is a folder, made when missing.
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/new/", false, false, false));
  EXPECT_EQ(pmtest::ReadFile(folder + "/new/a.jpg"), "a");
  // Any other missing target is the full new name.
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/renamed.jpg", false, false, true));
  EXPECT_EQ(pmtest::ReadFile(folder + "/renamed.jpg"), "a");
  EXPECT_FALSE(fs::exists(folder + "/a.jpg"));
  // A whole folder.
  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/new", folder + "/copy", false, false, false));
  EXPECT_EQ(pmtest::ReadFile(folder + "/copy/a.jpg"), "a");
  // Nothing with the ending .pmtmp may stay beside a finished copy.
  EXPECT_FALSE(fs::exists(folder + "/copy/a.jpg.pmtmp"));
}

// Such a copy could go on finding what it has just written, and such a move would cut the folder
// off from its own parent.
TEST(ShellOperations, AFolderIsNeitherCopiedNorMovedIntoItself) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    const std::string folder = pmtest::FreshFolder();
    fs::create_directories(folder + "/comic/sub");
    pmtest::WriteFile(folder + "/comic/1.jpg", "1");
    EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/comic", folder + "/comic/sub", false, false, move));
    // Slashes at the end of both paths must not hide that one lies within the other.
    EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/comic/", folder + "/comic/sub/", false, false, move));
    // The refusal has to come before anything is written, so not even an empty folder may appear
    // in the target.
    EXPECT_TRUE(fs::is_empty(folder + "/comic/sub"));
    EXPECT_EQ(pmtest::ReadFile(folder + "/comic/1.jpg"), "1");
  }
}

TEST(ShellOperations, ACopyThatCannotTakeItsPlaceFails) {
  const std::string folder = pmtest::FreshFolder();
  pmtest::WriteFile(folder + "/a.jpg", "a");
  // With something inside it, the folder cannot be replaced by a rename either, so the copy has no
  // way to its final name.
  fs::create_directories(folder + "/to/a.jpg/inside");  // a folder holds the name
  EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/to", false, false, false));
  EXPECT_FALSE(fs::exists(folder + "/to/a.jpg.pmtmp"));
  // The last flag turns the call into a move. The source may go only once its copy is in place, so
  // a.jpg must survive this failure.
  EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/to", false, false, true));
  EXPECT_TRUE(fs::exists(folder + "/a.jpg"));
}

// Of the three flags the second makes the call ask before it replaces a file, and the third makes
// it a move. With the second one false an existing file is replaced without a question.
TEST(ShellOperations, ReplacingAFileAsksWhenAsked) {
  RecordingHooks hooks;
  core::ScopedCoreHooks scoped(hooks);
  const std::string folder = pmtest::FreshFolder();
  fs::create_directories(folder + "/to");
  pmtest::WriteFile(folder + "/a.jpg", "new");
  pmtest::WriteFile(folder + "/to/a.jpg", "old");

  hooks.answer = false;
  EXPECT_FALSE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/to", false, true, false));
  EXPECT_EQ(pmtest::ReadFile(folder + "/to/a.jpg"), "old");
  ASSERT_EQ(hooks.questions.size(), 1u);
  EXPECT_EQ(hooks.questions[0].first, core::ShellQuestion::ReplaceFile);
  // A declined replace is told apart from a failure.
  EXPECT_EQ(CopyOrMoveWithShellResult(0, folder + "/a.jpg", folder + "/to/a.jpg", false, true, false),
            ShellCopyResult::Declined);
  // The answer is still No, but a missing source yields Failed and not Declined, since no question
  // is put for it.
  EXPECT_EQ(CopyOrMoveWithShellResult(0, folder + "/gone.jpg", folder + "/to/a.jpg", false, true, false),
            ShellCopyResult::Failed);
  EXPECT_EQ(pmtest::ReadFile(folder + "/to/a.jpg"), "old");

  EXPECT_TRUE(CopyOrMoveWithShell(0, folder + "/a.jpg", folder + "/to", false, false, false));
  EXPECT_EQ(pmtest::ReadFile(folder + "/to/a.jpg"), "new");
  // The two questions came from the two declined copies of a.jpg; the missing source and the
  // replacement without asking added none.
  EXPECT_EQ(hooks.questions.size(), 2u);

  hooks.answer = true;
  pmtest::WriteFile(folder + "/b.jpg", "newer");
  EXPECT_EQ(CopyOrMoveWithShellResult(0, folder + "/b.jpg", folder + "/to/a.jpg", false, true, false),
            ShellCopyResult::Done);
  EXPECT_EQ(pmtest::ReadFile(folder + "/to/a.jpg"), "newer");
}

// A run's work folder: in `root`, the prefix, the process id and six random characters, with "/".
bool IsWorkFolderName(const std::string& folder, const std::string& root, const std::string& prefix) {
  const std::string start = root + "/" + prefix + std::to_string(getpid());
  // The 7 counts the six random characters and the closing slash. With root "/t", prefix "PMTEMP"
  // and process id 4711, start has 13 characters, so "/t/PMTEMP4711aBcDeF/" passes with 20. What
  // the six characters are is not checked here.
  return folder.starts_with(start) && folder.size() == start.size() + 7 && folder.back() == '/';
}

// A second call for the same kind returns the same folder with its files untouched, so callers may
// ask for it repeatedly instead of keeping the path.
TEST(WorkFolders, CreatedPrivateAndReusedWithItsContents) {
  pmtest::IsolatedEnvironment env;
  const std::string folder = CreateTempFolder(WorkFolder::Run, false);
  EXPECT_TRUE(IsWorkFolderName(folder, env.temp, "PMTEMP")) << folder;
  EXPECT_EQ(pmtest::ModeOf(folder), 0700u);
  EXPECT_EQ(MadeTempFolder(WorkFolder::Run), folder);
  pmtest::WriteFile(folder + "page.jpg", "p");
  EXPECT_EQ(CreateTempFolder(WorkFolder::Run, false), folder);
  EXPECT_TRUE(fs::exists(folder + "page.jpg"));
  // Another prefix, another folder; one that is gone is made anew.
  const std::string pdf = CreateTempFolder(WorkFolder::Pdf, true);
  EXPECT_TRUE(IsWorkFolderName(pdf, env.temp, "PMTEMPPDF")) << pdf;
  // The folder is removed behind the back of CreateTempFolder, which must notice that and not hand
  // out a path that no longer exists.
  fs::remove_all(pdf);
  const std::string again = CreateTempFolder(WorkFolder::Pdf, true);
  EXPECT_TRUE(IsWorkFolderName(again, env.temp, "PMTEMPPDF")) << again;
  EXPECT_TRUE(fs::is_directory(again));
}

// Another user who makes the names a run would take first (as many as there are process ids to
// come) blocks nothing: such a name is passed over for a new one, and what is there is left alone.
TEST(WorkFolders, NamesTakenFirstArePassedOver) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; both
    // paths come in as arguments.
    void (*plant)(const std::string& path, const std::string& elsewhere);
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a link to a folder", [](const std::string& p, const std::string& e) { fs::create_directory_symlink(e, p); }},
      {"a folder of another user",
       [](const std::string& p, const std::string&) {
         fs::create_directory(p);
         // ASSERT_EQ returns from the lambda only, which must return void for that; the rest of
         // the case still runs.
         ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
       },
       true},
      {"a folder open to others",
       [](const std::string& p, const std::string&) {
         fs::create_directory(p);
         // The mode is set in a second step because the one given at creation is cut down by the
         // umask, while chmod applies it in full.
         chmod(p.c_str(), 0777);
       }},
      {"a file", [](const std::string& p, const std::string&) { pmtest::WriteFile(p, "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) continue;  // only root can give a folder away
    pmtest::IsolatedEnvironment env;
    // The planted name is the prefix and the process id without a random part. IsWorkFolderName
    // demands seven more characters, so this name can never pass as the result.
    const std::string planted = env.temp + "/PMTEMP" + std::to_string(getpid());
    const std::string elsewhere = pmtest::FreshFolder("elsewhere");
    c.plant(planted, elsewhere);
    const std::string folder = CreateTempFolder(WorkFolder::Run, true);
    EXPECT_TRUE(IsWorkFolderName(folder, env.temp, "PMTEMP")) << folder;
    EXPECT_EQ(pmtest::ModeOf(folder), 0700u);
    // Had the planted link been followed, the work would have landed in this folder.
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

TEST(WorkFolders, TheProgramFolderStandsInWhenTheTemporaryFolderCannotBeUsed) {
  pmtest::IsolatedEnvironment env;
  setenv("TMPDIR", (env.temp + "/missing").c_str(), 1);
  // With true the temporary folder is the only one allowed, and an unusable one gives an empty
  // string. With false, as in the next call, the program's folder takes its place.
  EXPECT_EQ(CreateTempFolder(WorkFolder::SevenZip, true), "");
  EXPECT_TRUE(IsWorkFolderName(CreateTempFolder(WorkFolder::SevenZip, false), env.program, "PMTEMP7Z"));
}

TEST(WorkFolders, SystemFolders) {
  pmtest::IsolatedEnvironment env;
  // This path ends in a slash and the one below does not, so a file name can be appended directly
  // only to this one.
  EXPECT_EQ(GetSystemTempFolder(), env.temp + "/");
  EXPECT_EQ(GetAppDataFolder(), env.config + "/pelmorad");
  EXPECT_FALSE(IsWindowsXPOrOlder());
}

// The name of the stage that the 7z reading makes beside `folder`, which holds 7zz's list and
// output folder as 7zz is given them (a stand-in that only notes its arguments); "" when they lie
// anywhere else.
std::string StageBeside(const std::string& folder) {
  const std::string bin = pmtest::FreshFolder("bin");
  const std::string program = bin + "/7zz", noted = bin + "/noted";
  pmtest::WriteFile(program,
                    "#!/bin/sh\nfor a; do case $a in -o*) echo \"${a#-o}\";; -i@*) echo \"${a#-i@}\";; esac; done >'" +
                        noted + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  std::string failure;
  platform::sevenzip::UnpackWithProgram(
      program, program, folder, "", [](size_t, const std::string& name) { return name; }, {{"p.jpg", 1}},
      {0, 1 << 20, 0}, failure);
  std::istringstream lines(pmtest::ReadFile(noted));
  std::string list, output;
  std::getline(lines, list);
  std::getline(lines, output);
  const fs::path stage = fs::path(output).parent_path();
  // Given the folder "/t/PMTEMP7Z4711aBcDeF", list and output must share a parent such as
  // "/t/PMTEMP7Z4711aBcDeF.stage-x1Y2z3", which itself lies in "/t". Both are compared by their
  // parents, so the order in which the program got them makes no difference.
  return fs::path(list).parent_path() == stage && stage.parent_path() == fs::path(folder).parent_path()
             ? stage.filename().string()
             : "";
}

// The start takes a work folder's process id from its name, so the name must be read exactly as
// CreateTempFolder writes it (and the 7z reading names its stage beside one, and older versions the
// stage's list), and nothing else may pass for one.
TEST(WorkFolders, TheProcessIdIsReadBackFromTheName) {
  pmtest::IsolatedEnvironment env;
  // Going through the kinds by number brings a newly added kind into the check as soon as
  // kWorkFolderKinds counts it.
  for (int kind = 0; kind < kWorkFolderKinds; ++kind) {
    for (const int32_t number : {1, 305}) {
      const std::string folder = CreateTempFolder(static_cast<WorkFolder>(kind), true, number);
      SCOPED_TRACE(folder);
      // An empty path has to stop the test here, because the size less one would wrap around in
      // the next step.
      ASSERT_FALSE(folder.empty());
      const std::string name = GetFileName(folder.substr(0, folder.size() - 1));
      EXPECT_TRUE(name.starts_with(kWorkFolderMark));
      EXPECT_EQ(WorkFolderProcessId(name), getpid());
      EXPECT_TRUE(IsOwnWorkFolderName(name));
      EXPECT_EQ(IsRunFolderName(name), static_cast<WorkFolder>(kind) == WorkFolder::Run);
    }
  }
  const std::string sevenZip = CreateTempFolder(WorkFolder::SevenZip, true);
  // The closing slash is cut first: the parent of a path "x/" is "x" itself, so StageBeside would
  // look for the stage inside the folder instead of beside it.
  const std::string stage = StageBeside(sevenZip.substr(0, sevenZip.size() - 1)), list = stage + ".list";
  EXPECT_EQ(WorkFolderProcessId(stage), getpid()) << stage;
  EXPECT_EQ(WorkFileProcessId(list), getpid()) << list;
  // A stage is a folder and its list a file, so each of the two readers must refuse the other's
  // name.
  EXPECT_EQ(WorkFileProcessId(stage), std::nullopt);
  EXPECT_EQ(WorkFolderProcessId(list), std::nullopt);
  // Each name goes through both readers. The last six characters are the random part, whatever
  // they are: "PMTEMP4711123456" leaves 4711, while "PMTEMP4711abcde" gives up "1abcde" and leaves
  // 471.
  struct Case {
    const char* name;
    const char* entry;
    std::optional<long> pid;      // of a folder of that name
    // Rows that leave this out get std::nullopt, so a name accepted for a folder must at the same
    // time be refused for a file.
    std::optional<long> filePid;  // of a file of that name
  };
  // The limits are tested from both sides. 9999999 has as many digits as the highest id, 4194304,
  // so counting digits is not enough. The counter may go up to 2147483647, the largest signed
  // 32-bit value; 4294967296 would wrap to 0 in 32 bits and then look valid, and the counter of 20
  // digits exceeds even a signed 64-bit number.
  const Case cases[] = {
      {"random part of digits", "PMTEMP4711123456", 4711},
      {"random part of letters", "PMTEMPPDFb4711aBcDeF", 4711},
      {"no random part", "PMTEMP4711", std::nullopt},
      {"the random part's length decides where the id ends", "PMTEMP4711abcde", 471},
      {"a random part with a dash", "PMTEMP4711abc-ef", std::nullopt},
      {"no id", "PMTEMPabcdef", std::nullopt},
      {"an id with a leading zero", "PMTEMP04711abcdef", std::nullopt},
      {"an id longer than any", "PMTEMP12345678abcdef", std::nullopt},
      {"an id past any kernel's", "PMTEMP9999999abcdef", std::nullopt},
      {"one past the highest id", "PMTEMP4194305abcdef", std::nullopt},
      {"the highest id", "PMTEMP4194304abcdef", 4194304},
      {"an unknown prefix", "PMTEMPXYZ4711abcdef", std::nullopt},
      {"the prefix in other letters", "pmtemp4711abcdef", std::nullopt},
      {"a counter that is no number", "PMTEMPCACHE_x_4711abcdef", std::nullopt},
      {"no counter", "PMTEMPCACHE_4711abcdef", std::nullopt},
      {"a counter with a leading zero", "PMTEMPCACHE_07_4711abcdef", std::nullopt},
      {"a counter past 32 bits", "PMTEMPCACHE_4294967296_31003abcdef", std::nullopt},
      {"a counter past its type", "PMTEMPCACHE_2147483648_31003abcdef", std::nullopt},
      {"a counter of 20 digits", "PMTEMPCACHE_12345678901234567890_31003abcdef", std::nullopt},
      {"the highest counter", "PMTEMPCACHE_2147483647_31003abcdef", 31003},
      {"a counter of 0", "PMTEMPCACHE_0_31003abcdef", 31003},
      {"a stage", "PMTEMP7Z4711aBcDeF.stage-x1Y2z3", 4711},
      {"a stage's list", "PMTEMP7Z4711aBcDeF.stage-x1Y2z3.list", std::nullopt, 4711},
      {"a stage of the run's folder, its random part digits", "PMTEMP4711aBcDeF.stage-000000", 4711},
      {"a stage's random part too short", "PMTEMP7Z4711aBcDeF.stage-x1Y2z", std::nullopt},
      {"a stage's random part too long", "PMTEMP7Z4711aBcDeF.stage-x1Y2z3a", std::nullopt},
      {"a stage's random part with a dash", "PMTEMP7Z4711aBcDeF.stage-x1-2z3", std::nullopt},
      {"a stage without its folder", ".stage-x1Y2z3", std::nullopt},
      {"a stage of a name no run makes", "PMTEMPXYZ4711aBcDeF.stage-x1Y2z3", std::nullopt},
      {"a stage of a stage", "PMTEMP7Z4711aBcDeF.stage-x1Y2z3.stage-abcdef", std::nullopt},
      {"something after a stage's list", "PMTEMP7Z4711aBcDeF.stage-x1Y2z3.list.old", std::nullopt},
      {"a list beside a work folder", "PMTEMP7Z4711aBcDeF.list", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WorkFolderProcessId(c.entry), c.pid);
    EXPECT_EQ(WorkFileProcessId(c.entry), c.filePid);
  }
}

}  // namespace
