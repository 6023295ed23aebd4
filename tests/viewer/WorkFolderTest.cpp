// Which work folders a new list may delete.
#include <gtest/gtest.h>

#include "viewer/modStartViewing.h"

namespace {

TEST(WorkFolderTest, OnlyFoldersOfTheProgramDirectlyInTheTemporaryFolderMayGo) {
  struct Case {
    const char* name;
    const char* folder;
    bool disposable;
  };
  const Case cases[] = {
      {"a PDF's folder", "/tmp/PMTEMPPDF123", true},
      {"with its slash", "/tmp/PMTEMPVIDEO123/", true},
      {"the run's own folder", "/tmp/PMTEMP99/", false},
      {"the bare prefix", "/tmp/PMTEMP", false},
      {"another case", "/tmp/pmtemppdf123", false},
      {"another name", "/tmp/photos", false},
      {"in the home folder", "/home/reader/PMTEMPPDF123", false},
      {"one level deeper", "/tmp/work/PMTEMPPDF123", false},
      {"a way out of the folder", "/tmp/../etc/PMTEMPPDF123", false},
      {"the temporary folder itself", "/tmp/", false},
      {"the root", "/", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::IsDisposableWorkFolder(c.folder, "/tmp/", "/tmp/PMTEMP99/"), c.disposable);
  }
  EXPECT_TRUE(viewer::IsDisposableWorkFolder("/tmp/PMTEMPPDF123", "/tmp/", ""));
}

}  // namespace
