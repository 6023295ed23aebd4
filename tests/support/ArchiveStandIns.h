#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "containers/DocumentReaders.h"
#include "containers/modArchiveNames.h"
#include "containers/modMultiThreadingExtract.h"
#include "support/TestFolders.h"

// Stand-ins for what the page loader and the jobs take pages from: the extractor of a row of the
// reader table, and the background worker's folder of copies. The code under test meets the real
// table and the real rules of the worker's folder.
namespace pmtest {

// Puts `extract` in the row of an archive kind for the length of a scope.
class ScopedReaderRow {
 public:
  ScopedReaderRow(int16_t kind, containers::ExtractFileFn extract)
      : row_(containers::ArchiveReaderOfKind(kind)), saved_(std::move(row_.extract)) {
    row_.extract = std::move(extract);
  }
  ~ScopedReaderRow() { row_.extract = std::move(saved_); }
  ScopedReaderRow(const ScopedReaderRow&) = delete;
  ScopedReaderRow& operator=(const ScopedReaderRow&) = delete;

 private:
  containers::ArchiveReader& row_;
  containers::ExtractFileFn saved_;
};

// One extractor in the rows of every archive kind, told which kind it is asked as.
using KindExtractFn = std::function<bool(int16_t kind, const std::string& archive, const std::string& entry,
                                         const std::string& folder, const std::string& fileName, bool showErrors)>;

class ScopedReaderRows {
 public:
  explicit ScopedReaderRows(const KindExtractFn& extract)
      : rows_{{{containers::kRarKind, Row(containers::kRarKind, extract)},
               {containers::kZipKind, Row(containers::kZipKind, extract)},
               {containers::kAceKind, Row(containers::kAceKind, extract)},
               {containers::k7ZipKind, Row(containers::k7ZipKind, extract)}}} {}

 private:
  static containers::ExtractFileFn Row(int16_t kind, const KindExtractFn& extract) {
    return [kind, extract](const std::string& archive, const std::string& entry, const std::string& folder,
                           const std::string& fileName,
                           bool showErrors) { return extract(kind, archive, entry, folder, fileName, showErrors); };
  }
  std::array<ScopedReaderRow, 4> rows_;
};

// A fresh folder taken as the current worker's for the length of a scope.
class ScopedWorkerFolder {
 public:
  ScopedWorkerFolder() : previous_(modMultiThreadingExtract::PreExtractFolder), folder_(FreshFolder("worker") + "/") {
    modMultiThreadingExtract::PreExtractFolder = folder_;
  }
  ~ScopedWorkerFolder() { modMultiThreadingExtract::PreExtractFolder = previous_; }
  ScopedWorkerFolder(const ScopedWorkerFolder&) = delete;
  ScopedWorkerFolder& operator=(const ScopedWorkerFolder&) = delete;

  // Writes the worker's copy of page `pageName` where the worker would; its path.
  std::string Copy(const std::string& pageName, const std::string& bytes) const {
    const std::string path = folder_ + modArchiveNames::ExtractedFileName(pageName);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, bytes);
    return path;
  }
  // The worker has no copy any more.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry.path());
  }

 private:
  std::string previous_, folder_;
};

}  // namespace pmtest
