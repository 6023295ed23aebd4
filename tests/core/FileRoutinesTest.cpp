/*
 * Exercises the file helpers of modManageFiles against real files in a fresh temporary folder:
 * existence and read-only checks, folder creation, deletion and recursive listing. The simpler
 * tests build what they need themselves, while those for deleting trees and listing share the Tree
 * fixture, whose link leads out of the tree. What they guard above all is data a deletion must
 * leave alone, so they check what is still there as well as what has gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/modManageFiles.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using namespace modManageFiles;

// ASSERT_TRUE leaves just this helper when the write fails: the test is marked failed, but the
// calling body carries on.
void Touch(const std::string& path) {
  ASSERT_TRUE(pmtest::WriteFile(path, "x"));
}

TEST(FileRoutines, ExistenceAndAttributes) {
  const std::string folder = pmtest::FreshFolder();
  const std::string file = folder + "/page.jpg";
  Touch(file);
  // The target "gone" is never created, so the check below holds only if PathExists follows the
  // link instead of finding the link itself.
  fs::create_symlink(folder + "/gone", folder + "/dangling");

  EXPECT_TRUE(PathExists(file));
  EXPECT_TRUE(PathExists(folder));
  EXPECT_FALSE(PathExists(""));
  EXPECT_FALSE(PathExists(folder + "/dangling"));
  EXPECT_TRUE(IsExistingFile(file));
  EXPECT_FALSE(IsExistingFile(folder));

  EXPECT_FALSE(IsReadOnlyFile(file));
  // Write permission is taken from owner, group and others alike, so no write bit is left to make
  // the file look writable.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_TRUE(IsReadOnlyFile(file));
  EXPECT_FALSE(IsReadOnlyFile(folder + "/missing"));
}

TEST(FileRoutines, CreateFolderIfMissing) {
  const std::string folder = pmtest::FreshFolder();
  EXPECT_TRUE(CreateFolderIfMissing(folder + "/new"));
  EXPECT_TRUE(fs::is_directory(folder + "/new"));
  Touch(folder + "/file");
  EXPECT_TRUE(CreateFolderIfMissing(folder + "/file"));  // an existing file counts
  EXPECT_FALSE(CreateFolderIfMissing(folder + "/no/parent"));
  EXPECT_FALSE(CreateFolderIfMissing(""));
}

TEST(FileRoutines, CanCreateFileEmptiesAnExistingFile) {
  const std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/f.txt", "content"));
  EXPECT_TRUE(CanCreateFile(folder + "/f.txt"));
  // The probe truncates what it opens: the 7 bytes of "content" become 0. Calling it on a file
  // worth keeping loses the contents.
  EXPECT_EQ(fs::file_size(folder + "/f.txt"), 0u);
  EXPECT_FALSE(CanCreateFile(folder + "/missing/f.txt"));
}

TEST(FileRoutines, DeleteFileIfExists) {
  const std::string folder = pmtest::FreshFolder();
  Touch(folder + "/a.jpg");
  fs::create_directory(folder + "/sub");
  fs::create_directory(folder + "/target");
  Touch(folder + "/target/keep.jpg");
  fs::create_directory_symlink(folder + "/target", folder + "/link");

  EXPECT_TRUE(DeleteFileIfExists(""));
  EXPECT_TRUE(DeleteFileIfExists(folder + "/missing.jpg"));
  EXPECT_TRUE(DeleteFileIfExists(folder + "/*.jpg"));  // a pattern names nothing
  EXPECT_TRUE(fs::exists(folder + "/a.jpg"));
  EXPECT_TRUE(DeleteFileIfExists(folder + "/a.jpg"));
  EXPECT_FALSE(fs::exists(folder + "/a.jpg"));
  // A folder is refused with false even when empty, unlike a missing name, which counts as already
  // deleted.
  EXPECT_FALSE(DeleteFileIfExists(folder + "/sub"));
  EXPECT_TRUE(fs::is_directory(folder + "/sub"));
  // A link goes, what it points to stays.
  EXPECT_TRUE(DeleteFileIfExists(folder + "/link/"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link")));
  EXPECT_TRUE(fs::exists(folder + "/target/keep.jpg"));
}

// root/ a.jpg .hidden sub/ (b.jpg sub2/ (c.jpg)) link -> outside/ (precious.jpg)
struct Tree {
  std::string root, outside;
  Tree() {
    // root and outside are siblings, so a deletion that starts at root can reach precious.jpg only
    // through the link.
    const std::string base = pmtest::FreshFolder();
    root = base + "/root";
    outside = base + "/outside";
    fs::create_directories(root + "/sub/sub2");
    fs::create_directories(outside);
    pmtest::WriteFile(root + "/a.jpg", "a");
    pmtest::WriteFile(root + "/.hidden", "h");
    pmtest::WriteFile(root + "/sub/b.jpg", "b");
    pmtest::WriteFile(root + "/sub/sub2/c.jpg", "c");
    pmtest::WriteFile(outside + "/precious.jpg", "p");
    // The link sits inside sub, one level down, so a walk from root meets it while recursing.
    fs::create_directory_symlink(outside, root + "/sub/link");
  }
};

TEST(FileRoutines, DeleteFolderTreeNeverFollowsALink) {
  Tree tree;
  DeleteFolderTree(tree.root, true);
  EXPECT_TRUE(fs::exists(tree.outside + "/precious.jpg"));
  EXPECT_FALSE(fs::exists(tree.root + "/sub"));
  EXPECT_FALSE(fs::exists(tree.root + "/a.jpg"));
  // The hidden file keeps its folder alive.
  EXPECT_TRUE(fs::exists(tree.root + "/.hidden"));
}

TEST(FileRoutines, DeleteFolderTreeRefusesALinkInPlaceOfTheFolder) {
  Tree tree;
  // The ".." places the link beside root, outside the tree itself.
  const std::string link = tree.root + "/../link-to-outside";
  fs::create_directory_symlink(tree.outside, link);
  DeleteFolderTree(link, true);
  // With a trailing slash the system resolves the path to the folder behind the link, so a link
  // test on the unstripped path would miss it.
  DeleteFolderTree(link + "/", true);
  EXPECT_TRUE(fs::exists(tree.outside + "/precious.jpg"));
}

TEST(FileRoutines, DeleteFolderTreeWithoutSubFoldersKeepsThem) {
  Tree tree;
  // With false, the files directly in sub go, while sub2 and its contents stay.
  DeleteFolderTree(tree.root + "/sub/", false);
  EXPECT_FALSE(fs::exists(tree.root + "/sub/b.jpg"));
  EXPECT_TRUE(fs::exists(tree.root + "/sub/sub2/c.jpg"));
  EXPECT_TRUE(fs::exists(tree.outside + "/precious.jpg"));
}

TEST(FileRoutines, DeleteFilesInFolderKeepsFoldersLinksAndHiddenFiles) {
  Tree tree;
  DeleteFilesInFolder(tree.root + "/");
  EXPECT_FALSE(fs::exists(tree.root + "/a.jpg"));
  EXPECT_TRUE(fs::exists(tree.root + "/.hidden"));
  EXPECT_TRUE(fs::exists(tree.root + "/sub/b.jpg"));
  // Here the link is a direct child of the folder being emptied, and it must survive along with
  // its target.
  DeleteFilesInFolder(tree.root + "/sub/");
  EXPECT_TRUE(fs::exists(fs::symlink_status(tree.root + "/sub/link")));
  EXPECT_TRUE(fs::exists(tree.outside + "/precious.jpg"));
}

TEST(FileRoutines, ListFilesRecursiveFillsTheEmptyEntryThenGoesDepthFirst) {
  Tree tree;
  // Written after a.jpg yet expected before it, so the order can't come from the order of
  // creation. The hidden file and the one behind the link are expected to be left out.
  pmtest::WriteFile(tree.root + "/0.jpg", "0");
  // A single empty entry is a slot to fill: the result has four entries, with no blank in front.
  // In the flat case below, "first" is not empty, so it stays and the files follow it.
  std::vector<std::string> list{""};
  ListFilesRecursive(tree.root, list, true);
  const std::vector<std::string> expected{tree.root + "/0.jpg", tree.root + "/a.jpg", tree.root + "/sub/b.jpg",
                                          tree.root + "/sub/sub2/c.jpg"};
  EXPECT_EQ(list, expected);

  std::vector<std::string> flat{"first"};
  ListFilesRecursive(tree.root + "/", flat, false);
  EXPECT_EQ(flat, (std::vector<std::string>{"first", tree.root + "/0.jpg", tree.root + "/a.jpg"}));

  // When nothing is found, the empty entry remains, so callers can't take a size of 1 as one file.
  std::vector<std::string> none{""};
  ListFilesRecursive(tree.root + "/missing", none, true);
  EXPECT_EQ(none, std::vector<std::string>{""});
}

}  // namespace
