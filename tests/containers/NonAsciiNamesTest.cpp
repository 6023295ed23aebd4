// Pages named outside ASCII reach the page list in UTF-8 and are extracted again under those
// names, from every kind of archive this machine can make, whatever the locale the program and
// its helpers run in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "containers/modUn7Zip.h"
#include "containers/modUnRAR.h"
#include "containers/modUnZIP.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using rartest::RarEntry;
using rartest::RarFormat;
using rartest::RunIn;
using Texts = std::vector<std::string>;

// Accented, CJK, emoji and plain names, in folders of either kind.
const Texts kNames = {
    "Vol 1/p1.jpg",
    "Vol 2/P\xC3\xA1gina 3.png",
    "Vol 2/\xE6\xBC\xAB\xE7\x94\xBB.jpg",
    "Vol 2/\xF0\x9F\x98\x80.png",
    "\xC3\x89t\xC3\xA9/p2.jpg",
};

std::string ContentOf(const std::string& name) {
  return "page " + name;
}

// How one kind of archive is made, listed and extracted.
struct Kind {
  const char* name;
  const char* extension;
  std::function<void(const std::string& source, const std::string& archive)> make;
  std::function<bool(const std::string& archive, tk::ListBox& list)> list;
  // Extracts the listed page to folder/page.jpg.
  std::function<bool(const std::string& archive, const std::string& page, const std::string& folder)> extract;
  bool fullPaths;  // the listed pages are the unpacked files' paths
};

bool ListSevenZip(const std::string& archive, tk::ListBox& list) {
  std::string info, presentation;
  return modUn7Zip::List7ZipImages(archive, list, true, true, false, info, presentation);
}

bool ExtractSevenZip(const std::string& archive, const std::string& page, const std::string& folder) {
  return modUn7Zip::Extract7ZipFile(archive, page, folder, "page.jpg", true);
}

std::vector<RarEntry> RarEntries(bool unicodeNames) {
  std::vector<RarEntry> entries;
  for (const std::string& name : kNames) entries.push_back({name, ContentOf(name), false, false, unicodeNames});
  return entries;
}

bool ListRar(const std::string& archive, tk::ListBox& list) {
  std::string info, presentation;
  return modUnRAR::ListRarImages(archive, list, true, true, false, info, presentation, -1);
}

bool ExtractRar(const std::string& archive, const std::string& page, const std::string& folder) {
  return modUnRAR::ExtractRarFile(archive, page, folder, "page.jpg", true);
}

const Kind kKinds[] = {
    {"cb7 (7zz)", "cb7",
     [](const std::string& source, const std::string& archive) { RunIn(source, "7zz a -bd '" + archive + "' ."); },
     ListSevenZip, ExtractSevenZip, true},
    {"cbt (tar)", "cbt",
     [](const std::string& source, const std::string& archive) { RunIn(source, "tar -cf '" + archive + "' ."); },
     ListSevenZip, ExtractSevenZip, true},
    {"cbz (zip)", "cbz",
     [](const std::string& source, const std::string& archive) { RunIn(source, "zip -qr '" + archive + "' ."); },
     [](const std::string& archive, tk::ListBox& list) {
       std::string info, presentation;
       return modUnZIP::ListZipImages(archive, list, true, true, false, info, presentation, false, -1);
     },
     [](const std::string& archive, const std::string& page, const std::string& folder) {
       return modUnZIP::ExtractZipFile(archive, page, folder, "page.jpg", true, false);
     },
     false},
    {"cbr (RAR 5)", "cbr",
     [](const std::string&, const std::string& archive) {
       rartest::WriteRar(archive, RarFormat::Rar5, RarEntries(false));
     },
     ListRar, ExtractRar, false},
    {"cbr (RAR 4, Unicode names)", "cbr",
     [](const std::string&, const std::string& archive) {
       rartest::WriteRar(archive, RarFormat::Rar4, RarEntries(true));
     },
     ListRar, ExtractRar, false},
};

class NonAsciiNamesTest : public ArchiveTest {
 protected:
  NonAsciiNamesTest() { modMainStart::AppConfig.Slot(103) = "/usr/bin/7zz"; }
  // A locale that can hold none of the names.
  rartest::ScopedVariable all{"LC_ALL", "C"};
  rartest::ScopedVariable lang{"LANG", "C"};
};

TEST_F(NonAsciiNamesTest, EveryPageIsListedInUtf8AndExtracted) {
  const std::string source = pmtest::FreshFolder("named");
  for (const std::string& name : kNames) {
    fs::create_directories(fs::path(source + "/" + name).parent_path());
    std::ofstream(source + "/" + name, std::ios::binary) << ContentOf(name);
  }
  Texts expected = kNames;
  std::sort(expected.begin(), expected.end());
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const std::string archive = folder + "/names-" + std::to_string(&kind - kKinds) + "." + kind.extension;
    kind.make(source, archive);
    ASSERT_TRUE(kind.list(archive, holder.ListInputAux));
    Texts listed = Items(holder.ListInputAux);
    Texts names;
    for (const std::string& page : listed) {
      const std::string prefix = kind.fullPaths ? modUn7Zip::Temp7ZipFolder : "";
      names.push_back(page.rfind(prefix, 0) == 0 ? page.substr(prefix.size()) : page);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    for (const std::string& page : listed) {
      SCOPED_TRACE(page);
      const std::string out = pmtest::FreshFolder("out") + "/";
      EXPECT_TRUE(kind.extract(archive, page, out));
      const std::string name = kind.fullPaths ? page.substr(modUn7Zip::Temp7ZipFolder.size()) : page;
      EXPECT_EQ(pmtest::ReadFile(out + "page.jpg"), ContentOf(name));
    }
  }
  EXPECT_EQ(host.MsgBoxes().size(), 0u);
}

}  // namespace
}  // namespace archivetest
