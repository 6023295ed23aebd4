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

// The names of the source folder (files in it and in its folders), in order.
Texts NamesIn(const std::string& source) {
  Texts names;
  for (const auto& item : fs::recursive_directory_iterator(source)) {
    if (item.is_regular_file()) names.push_back(fs::relative(item.path(), source).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<RarEntry> RarEntries(const std::string& source, bool unicodeNames) {
  std::vector<RarEntry> entries;
  for (const std::string& name : NamesIn(source))
    entries.push_back({name, pmtest::ReadFile(source + "/" + name), false, false, unicodeNames});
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
    {"cb7 (Deflate64: 7zz)", "cb7",
     [](const std::string& source, const std::string& archive) {
       RunIn(source, "7zz a -bd -m0=Deflate64 '" + archive + "' .");
     },
     ListSevenZip, ExtractSevenZip, true},
    {"cbt (tar)", "cbt",
     [](const std::string& source, const std::string& archive) { RunIn(source, "tar -cf '" + archive + "' ."); },
     ListSevenZip, ExtractSevenZip, true},
    {"cbt (pax tar)", "cbt",
     [](const std::string& source, const std::string& archive) {
       RunIn(source, "tar --format=pax -cf '" + archive + "' .");
     },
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
     [](const std::string& source, const std::string& archive) {
       rartest::WriteRar(archive, RarFormat::Rar5, RarEntries(source, false));
     },
     ListRar, ExtractRar, false},
    {"cbr (RAR 4, Unicode names)", "cbr",
     [](const std::string& source, const std::string& archive) {
       rartest::WriteRar(archive, RarFormat::Rar4, RarEntries(source, true));
     },
     ListRar, ExtractRar, false},
};

using Pages = std::vector<std::pair<std::string, std::string>>;

class NonAsciiNamesTest : public ArchiveTest {
 protected:
  NonAsciiNamesTest() { modMainStart::AppConfig.Slot(103) = "/usr/bin/7zz"; }
  // A source folder of these files (name, content).
  static std::string Source(const Pages& files) {
    const std::string source = pmtest::FreshFolder("named");
    for (const auto& [name, content] : files) {
      fs::create_directories(fs::path(source + "/" + name).parent_path());
      std::ofstream(source + "/" + name, std::ios::binary) << content;
    }
    return source;
  }
  // Makes the kind's archive of `source`, lists it and extracts each listed page: the pages by
  // their names in the archive, with what each extraction gave, in name order.
  Pages ListAndExtract(const Kind& kind, const std::string& source) {
    const std::string archive = folder + "/names-" + std::to_string(&kind - kKinds) + "." + kind.extension;
    kind.make(source, archive);
    Pages pages;
    EXPECT_TRUE(kind.list(archive, holder.ListInputAux));
    for (const std::string& page : Items(holder.ListInputAux)) {
      const std::string out = pmtest::FreshFolder("out") + "/";
      EXPECT_TRUE(kind.extract(archive, page, out)) << page;
      const std::string prefix = kind.fullPaths ? modUn7Zip::Temp7ZipFolder : "";
      pages.emplace_back(page.rfind(prefix, 0) == 0 ? page.substr(prefix.size()) : page,
                         pmtest::ReadFile(out + "page.jpg"));
    }
    std::sort(pages.begin(), pages.end());
    return pages;
  }
  // A locale that can hold none of the names.
  rartest::ScopedVariable all{"LC_ALL", "C"};
  rartest::ScopedVariable lang{"LANG", "C"};
};

TEST_F(NonAsciiNamesTest, EveryPageIsListedInUtf8AndExtracted) {
  Pages expected;
  for (const std::string& name : kNames) expected.emplace_back(name, ContentOf(name));
  std::sort(expected.begin(), expected.end());
  const std::string source = Source(expected);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(ListAndExtract(kind, source), expected);
  }
  EXPECT_EQ(host.MsgBoxes().size(), 0u);
}

// "café.jpg" with its "é" as one letter and as "e" and an accent: two names that look alike and
// two pages, each extracted with its own picture.
TEST_F(NonAsciiNamesTest, NamesAlikeButForTheirUnicodeFormAreTwoPages) {
  Pages expected = {{"caf\xC3\xA9.jpg", "composed"}, {"cafe\xCC\x81.jpg", "decomposed"}};
  std::sort(expected.begin(), expected.end());
  const std::string source = Source(expected);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(ListAndExtract(kind, source), expected);
  }
  EXPECT_EQ(host.MsgBoxes().size(), 0u);
}

}  // namespace
}  // namespace archivetest
