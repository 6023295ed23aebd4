#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/toolkit/Forms.h"
#include "support/ArchiveStandIns.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace pagetest {

// Extractors in the rows of every archive kind that write `content` under the name they are given
// (when `extracts`). They remember each call.
class FakeExtractors {
 public:
  struct Call {
    std::string kind, entry, folder, fileName;
  };

  bool extracts = true;
  std::string content;
  std::vector<Call> calls;

 private:
  bool Extract(int16_t kind, const std::string& entry, const std::string& folder, const std::string& fileName) {
    static constexpr const char* kNames[] = {"rar", "zip", "ace", "7z"};
    calls.push_back({kNames[kind], entry, folder, fileName});
    return extracts && pmtest::WriteFile(folder + fileName, content);
  }
  pmtest::ScopedReaderRows rows_{[this](int16_t kind, const std::string&, const std::string& entry,
                                        const std::string& folder, const std::string& fileName,
                                        bool) { return Extract(kind, entry, folder, fileName); }};
};

// A private sandbox, a fresh core state and resource window, fake extractors and a worker's folder.
class PageLoadingTest : public testing::Test {
 protected:
  PageLoadingTest() {
    modMainStart::ResetCoreState();
    resources_ = &tk::FormOf<frmResources>();
    resources_->pctCache.Load(1);
    modXLibrary::StartGdiPlus();  // as the program's start does
  }
  ~PageLoadingTest() override {
    modXLibrary::StopGdiPlus();
    modXLibrary::GdiPlusStarted = 0;
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }

  frmResources& Resources() { return *resources_; }
  tk::PictureBox& Slot() { return resources_->pctCache[1]; }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    EXPECT_TRUE(pmtest::WriteFile(path, bytes));
    return path;
  }
  // The files in the run's temporary folder (none when it does not exist).
  static std::vector<std::string> TempFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(modMainStart::TempFolder, error))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // The page loaded as the program's callers ask for it: with the settings and the open document.
  modVisualFunctions::PageLoadResult Load(const std::string& page, const modVisualFunctions::PageLoadOptions& options) {
    return modVisualFunctions::LoadPage(Slot(), page, "archive.cbz", modVisualFunctions::ForOpenDocument(options));
  }
  // Which placeholder the slot shows: "" when it shows none.
  std::string PlaceholderShown() {
    const tk::PictureRef& shown = Slot().Picture();
    if (shown == Resources().ImageFileNotValid.Picture()) return "plain";
    if (shown == Resources().ImageFileNotValidHEIC.Picture()) return "heic";
    if (shown == Resources().ImageFileNotValiddroskel.Picture()) return "webp";
    return "";
  }

  pmtest::IsolatedEnvironment environment_;
  std::string folder_ = pmtest::FreshFolder("pages");
  FakeExtractors extractors_;
  pmtest::ScopedWorkerFolder worker_;  // empty: the worker has no copy
  frmResources* resources_ = nullptr;
};

}  // namespace pagetest
