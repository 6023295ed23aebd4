#pragma once

#include <string>

#include "containers/DocumentReaders.h"
#include "core/modMainStartState.h"
#include "support/TestFolders.h"
#include "viewer/PageEngineFixture.h"

namespace pagetest {

// An archive of small pages for the page engine's fakes: page i is the entry "pi/page.jpg", which
// the ZIP row's stand-in extracts as a picture of 10 x (10 + i) pixels named "pi".
class SmallArchive {
 public:
  // The archive of `count` pages becomes the page list, open as an archive, extracted into a work
  // folder of its own, where no page of an earlier document waits; the cache must be empty and
  // nothing on screen (PageEngineFakes::MakeImageList(0)).
  void Open(int count) {
    const std::string archive = pmtest::FreshFolder("comic") + "/comic.cbz";
    EXPECT_TRUE(pmtest::WriteFile(archive, "stands for the archive"));
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = containers::kZipKind;
    modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    list.SetTag(archive);
    for (int page = 1; page <= count; ++page) {
      const std::string folder = "p" + std::to_string(page);
      extractors_.heights[folder] = 10 + page;
      list.AddItem(folder + "/page.jpg", -1);
    }
  }

 private:
  FakeExtractors extractors_;
};

}  // namespace pagetest
