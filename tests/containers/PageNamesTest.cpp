// Page names from every kind of archive this machine can make: names outside ASCII reach the page
// list in UTF-8 and are extracted again under those names, whatever the locale the program and its
// helpers run in; names that differ only in their Unicode form are two pages; of entries stored
// under one name, the first is the page; and a file and a folder of one name are both kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "containers/modUn7Zip.h"
#include "containers/modUnACE.h"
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

// Makes an archive of a source folder.
using Maker = std::function<void(const std::string& source, const std::string& archive)>;

// How one kind of archive is made, listed and extracted.
struct Kind {
  const char* name;
  const char* extension;
  Maker make;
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

// A file of the source (but for `renamed.first`, stored as `renamed.second`) a RAR entry, in name order.
std::vector<RarEntry> RarEntries(const std::string& source, bool unicodeNames,
                                 const std::pair<std::string, std::string>& renamed) {
  std::vector<RarEntry> entries;
  for (const std::string& name : NamesIn(source)) {
    entries.push_back({name == renamed.first ? renamed.second : name, pmtest::ReadFile(source + "/" + name), false,
                       false, unicodeNames});
  }
  return entries;
}

bool ListRar(const std::string& archive, tk::ListBox& list) {
  std::string info, presentation;
  return modUnRAR::ListRarImages(archive, list, true, true, false, info, presentation, -1);
}

bool ExtractRar(const std::string& archive, const std::string& page, const std::string& folder) {
  return modUnRAR::ExtractRarFile(archive, page, folder, "page.jpg", true);
}

bool ListAce(const std::string& archive, tk::ListBox& list) {
  std::string info, presentation;
  return modUnACE::ListAceImages(archive, list, true, true, false, info, presentation);
}

bool ExtractAce(const std::string& archive, const std::string& page, const std::string& folder) {
  return modUnACE::ExtractAceFile(archive, page, folder, "page.jpg", true);
}

bool ListZip(const std::string& archive, tk::ListBox& list) {
  std::string info, presentation;
  return modUnZIP::ListZipImages(archive, list, true, true, false, info, presentation, false, -1);
}

bool ExtractZip(const std::string& archive, const std::string& page, const std::string& folder) {
  return modUnZIP::ExtractZipFile(archive, page, folder, "page.jpg", true, false);
}

// Runs "COMMAND 'ARCHIVE' ." in the source folder.
Maker PackedBy(const std::string& command) {
  return [command](const std::string& source, const std::string& archive) {
    RunIn(source, command + " '" + archive + "' .");
  };
}

Maker RarOf(RarFormat format, bool unicodeNames, const std::pair<std::string, std::string>& renamed = {}) {
  return [format, unicodeNames, renamed](const std::string& source, const std::string& archive) {
    rartest::WriteRar(archive, format, RarEntries(source, unicodeNames, renamed));
  };
}

const Kind kKinds[] = {
    {"cb7 (7zz)", "cb7", PackedBy("7zz a -bd"), ListSevenZip, ExtractSevenZip, true},
    {"cb7 (Deflate64: 7zz)", "cb7", PackedBy("7zz a -bd -m0=Deflate64"), ListSevenZip, ExtractSevenZip, true},
    {"cbt (tar)", "cbt", PackedBy("tar -cf"), ListSevenZip, ExtractSevenZip, true},
    {"cbt (pax tar)", "cbt", PackedBy("tar --format=pax -cf"), ListSevenZip, ExtractSevenZip, true},
    {"cbz (zip)", "cbz", PackedBy("zip -qr"), ListZip, ExtractZip, false},
    {"cbr (RAR 5)", "cbr", RarOf(RarFormat::Rar5, false), ListRar, ExtractRar, false},
    {"cbr (RAR 4, Unicode names)", "cbr", RarOf(RarFormat::Rar4, true), ListRar, ExtractRar, false},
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
    archive = folder + "/names-" + std::to_string(++made) + "." + kind.extension;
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
  // Every kind's archive of a source folder of `pages` (name, content) lists each and extracts it
  // as it was.
  void ExpectEveryKindKeeps(Pages pages) {
    std::sort(pages.begin(), pages.end());
    const std::string source = Source(pages);
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(kind.name);
      EXPECT_EQ(ListAndExtract(kind, source), pages);
    }
    EXPECT_EQ(host.MsgBoxes().size(), 0u);
  }
  // The archive made last.
  std::string archive;
  int made = 0;
  // A locale that can hold none of the names.
  rartest::ScopedVariable all{"LC_ALL", "C"};
  rartest::ScopedVariable lang{"LANG", "C"};
};

TEST_F(NonAsciiNamesTest, EveryPageIsListedInUtf8AndExtracted) {
  Pages pages;
  for (const std::string& name : kNames) pages.emplace_back(name, ContentOf(name));
  ExpectEveryKindKeeps(pages);
}

// "café.jpg" with its "é" as one letter and as "e" and an accent: two names that look alike and
// two pages, each extracted with its own picture.
TEST_F(NonAsciiNamesTest, NamesAlikeButForTheirUnicodeFormAreTwoPages) {
  ExpectEveryKindKeeps({{"caf\xC3\xA9.jpg", "composed"}, {"cafe\xCC\x81.jpg", "decomposed"}});
}

// The files p001.jpg ("first"), m.jpg, q001.jpg ("later", of the same size) and p002.jpg added one
// by one, q001.jpg then renamed p001.jpg: the name stored twice, the first "first" (RAR and tar
// store q001.jpg under that name too).
Maker AddedOneByOne(const std::string& switches) {
  return [switches](const std::string& source, const std::string& archive) {
    RunIn(source, "for f in p001.jpg m.jpg q001.jpg p002.jpg; do 7zz a -bd " + switches + " '" + archive +
                      "' $f || exit 1; done && 7zz rn '" + archive + "' q001.jpg p001.jpg");
  };
}

const Kind kStoredTwice[] = {
    {"cb7 (7zz)", "cb7", AddedOneByOne(""), ListSevenZip, ExtractSevenZip, true},
    {"cb7 (Deflate64: 7zz)", "cb7", AddedOneByOne("-m0=Deflate64"), ListSevenZip, ExtractSevenZip, true},
    {"cbt (tar)", "cbt",
     [](const std::string& source, const std::string& archive) {
       RunIn(source, "tar --transform 's,^q001,p001,' -cf '" + archive + "' p001.jpg m.jpg q001.jpg p002.jpg");
     },
     ListSevenZip, ExtractSevenZip, true},
    {"cbz (zip)", "cbz", AddedOneByOne("-tzip"), ListZip, ExtractZip, false},
    {"cbr (RAR 5)", "cbr", RarOf(RarFormat::Rar5, false, {"q001.jpg", "p001.jpg"}), ListRar, ExtractRar, false},
    {"cbr (RAR 4, Unicode names)", "cbr", RarOf(RarFormat::Rar4, true, {"q001.jpg", "p001.jpg"}), ListRar, ExtractRar,
     false},
};

// Of entries stored under one name, the first is the page on every road, listed once; the later is
// never placed, so the page reads the same once every run has ended.
TEST_F(NonAsciiNamesTest, OfEntriesStoredUnderOneNameTheFirstIsThePage) {
  const std::string source =
      Source({{"p001.jpg", "first"}, {"m.jpg", "middle"}, {"q001.jpg", "later"}, {"p002.jpg", "two"}});
  const Pages expected = {{"m.jpg", "middle"}, {"p001.jpg", "first"}, {"p002.jpg", "two"}};
  for (const Kind& kind : kStoredTwice) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(ListAndExtract(kind, source), expected);
    FinishSevenZipRun();
    const std::string out = pmtest::FreshFolder("again") + "/";
    EXPECT_TRUE(kind.extract(archive, (kind.fullPaths ? modUn7Zip::Temp7ZipFolder : "") + "p001.jpg", out));
    EXPECT_EQ(pmtest::ReadFile(out + "page.jpg"), "first");
  }
  EXPECT_EQ(host.MsgBoxes().size(), 0u);
}

// A folder "x.png" holding y.png, an empty folder "z.png" and a file "x.png", the file stored from
// w.png: with the folder first or the file first, by the tools that store both (tar keeps them in
// the order given).
Maker TwinsBy(const std::string& command, const std::string& rename = "") {
  return [command, rename](const std::string& source, const std::string& archive) {
    RunIn(source, command + " '" + archive + "' x.png z.png w.png" +
                      (rename.empty() ? "" : " && " + rename + " '" + archive + "' w.png x.png"));
  };
}

Maker TarTwins(bool fileFirst) {
  return [fileFirst](const std::string& source, const std::string& archive) {
    RunIn(source, "tar --transform 's,^w\\.png$,x.png,' -cf '" + archive + "' " +
                      (fileFirst ? "w.png z.png x.png" : "x.png z.png w.png"));
  };
}

Maker RarTwins(RarFormat format, bool fileFirst) {
  return [format, fileFirst](const std::string& source, const std::string& archive) {
    const RarEntry file{"x.png", pmtest::ReadFile(source + "/w.png")};
    std::vector<RarEntry> entries = {{"z.png", "", false, true},
                                     {"x.png", "", false, true},
                                     {"x.png/y.png", pmtest::ReadFile(source + "/x.png/y.png")}};
    entries.insert(fileFirst ? entries.begin() : entries.end(), file);
    rartest::WriteRar(archive, format, entries);
  };
}

const Kind kTwins[] = {
    {"cb7 (library)", "cb7", TwinsBy("7zz a -bd", "7zz rn"), ListSevenZip, ExtractSevenZip, true},
    {"cb7 (Deflate64: 7zz)", "cb7", TwinsBy("7zz a -bd -m0=Deflate64", "7zz rn"), ListSevenZip, ExtractSevenZip, true},
    {"cbt (folder first)", "cbt", TarTwins(false), ListSevenZip, ExtractSevenZip, true},
    {"cbt (file first)", "cbt", TarTwins(true), ListSevenZip, ExtractSevenZip, true},
    {"cbz", "cbz", TwinsBy("zip -qr", "7zz rn -tzip"), ListZip, ExtractZip, false},
    // The ACE road is lsar's and unar's, which read a ZIP alike.
    {"cba (lsar and unar)", "cba", TwinsBy("zip -qr", "7zz rn -tzip"), ListAce, ExtractAce, false},
    {"cbr (RAR 5, folder first)", "cbr", RarTwins(RarFormat::Rar5, false), ListRar, ExtractRar, false},
    {"cbr (RAR 5, file first)", "cbr", RarTwins(RarFormat::Rar5, true), ListRar, ExtractRar, false},
    {"cbr (RAR 4, folder first)", "cbr", RarTwins(RarFormat::Rar4, false), ListRar, ExtractRar, false},
};

// A file and a folder of one name are both kept on every road: the file is a page, a folder is
// none, whatever its name, and its pages are listed under their paths; each page extracted is its
// own file.
TEST_F(NonAsciiNamesTest, AFileAndAFolderOfOneNameAreBothKept) {
  const std::string source = Source({{"x.png/y.png", "in the folder"}, {"w.png", "the file"}});
  fs::create_directory(source + "/z.png");
  const Pages expected = {{"x.png", "the file"}, {"x.png/y.png", "in the folder"}};
  for (const Kind& kind : kTwins) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(ListAndExtract(kind, source), expected);
    FinishSevenZipRun();
  }
  EXPECT_EQ(host.MsgBoxes().size(), 0u);
}

// A ZIP name in the DOS code page lists as the same page name as a later one stored in UTF-8: one
// page, the first entry.
TEST_F(NonAsciiNamesTest, AZipNameInTheCodePageAndAgainInUtf8IsOnePageTheFirst) {
  const std::string source = Source({{"caf\x82.jpg", "first"}, {"caf\xC3\xA9.jpg", "second"}});
  const Kind zip{"cbz",
                 "cbz",
                 [](const std::string& source, const std::string& archive) {
                   RunIn(source, "zip -q '" + archive + "' 'caf\x82.jpg' 'caf\xC3\xA9.jpg'");
                 },
                 ListZip,
                 ExtractZip,
                 false};
  EXPECT_EQ(ListAndExtract(zip, source), (Pages{{"caf\xC3\xA9.jpg", "first"}}));
}

}  // namespace
}  // namespace archivetest
