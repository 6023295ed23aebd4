// Which work folders a new list may delete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "viewer/modStartViewing.h"

namespace {

// A name passes when PMTEMP, a kind such as PDF, this process's id and six more characters follow
// one another directly under the temporary folder, with or without a closing slash. The refused
// rows break some part of this, except the run's own folder, which has the right shape but is
// named as the one to keep.
TEST(WorkFolderTest, OnlyFoldersOfTheProgramDirectlyInTheTemporaryFolderMayGo) {
  const std::string pid = std::to_string(getpid()), other = std::to_string(getpid() + 1);
  const std::string run = "/tmp/PMTEMP" + pid + "q7Rt2x/";
  struct Case {
    const char* name;
    std::string folder;
    bool disposable;
  };
  const Case cases[] = {
      {"a PDF's folder", "/tmp/PMTEMPPDF" + pid + "aB3dE9", true},
      {"with its slash", "/tmp/PMTEMPVIDEO" + pid + "000000/", true},
      {"a page cache's", "/tmp/PMTEMPCACHE_3_" + pid + "zzzzzz/", true},
      {"the run's own folder", run, false},
      {"the bare prefix", "/tmp/PMTEMP", false},
      {"a name that only begins so", "/tmp/PMTEMPLATES", false},
      {"the prefix and the id without the unique part", "/tmp/PMTEMPPDF" + pid, false},
      {"a unique part too long", "/tmp/PMTEMPPDF" + pid + "aB3dE9x", false},
      {"another process's folder", "/tmp/PMTEMPPDF" + other + "aB3dE9", false},
      {"a stage beside a folder", "/tmp/PMTEMP7Z" + pid + "aB3dE9.stage-x1Y2z3", false},
      {"another case", "/tmp/pmtemppdf" + pid + "aB3dE9", false},
      {"another name", "/tmp/photos", false},
      {"in the home folder", "/home/reader/PMTEMPPDF" + pid + "aB3dE9", false},
      {"one level deeper", "/tmp/work/PMTEMPPDF" + pid + "aB3dE9", false},
      {"a way out of the folder", "/tmp/../etc/PMTEMPPDF" + pid + "aB3dE9", false},
      {"the temporary folder itself", "/tmp/", false},
      {"the root", "/", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::IsDisposableWorkFolder(c.folder, "/tmp/", run), c.disposable);
  }
  // With no run folder given, the same path passes, so its refusal in the table comes from the
  // third argument and not from its name.
  EXPECT_TRUE(viewer::IsDisposableWorkFolder(run, "/tmp/", ""));
}

}  // namespace
