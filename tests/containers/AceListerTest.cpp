/*
 * Tests how modUnACE lists the pages of an ACE archive and extracts one, with shell scripts run in
 * place of lsar and unar. A test first calls Entries, which writes the files both scripts answer
 * from, then lists or extracts and checks the list box, the message boxes the host recorded and
 * the files on disk. Two small files in the tools folder, lsar-exit and unar-fails, make the
 * scripts fail on demand.
 */
#include "containers/modUnACE.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "containers/ZipMessages.h"
#include "core/modMainStartState.h"
#include "platform/programs/DiskBudget.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// lsar and unar stand in for each other's real runs: lsar prints the JSON kept beside it, unar
// writes the entry's bare name (kept in "names", one a line, by index) with its index as content,
// and notes the folder it was told to write into in "staged".
class AceListerTest : public ArchiveTest {
 protected:
  AceListerTest() {
    tools = pmtest::FreshFolder("ace-tools");
    // The exit code is read from a file at run time, so a test changes the outcome by rewriting
    // lsar-exit and needs no new script.
    settings->lsar = Script("lsar", "cat '" + tools + "/listing.json'\nexit $(cat '" + tools + "/lsar-exit')\n");
    settings->unar = Script("unar", "[ -f '" + tools +
                                        "/unar-fails' ] && exit 1\n"
                                        "for last; do :; done\n"
                                        "name=$(sed -n \"$((last + 1))p\" '" +
                                        tools +
                                        "/names')\n"
                                        "printf '%s' \"$last\" > \"$5/${name##*/}\"\n"
                                        "printf '%s' \"$5\" > '" +
                                        tools + "/staged'\n");
    std::ofstream(tools + "/lsar-exit") << "0";
    archive = folder + "/a.cba";
    // A block of it: its budget, 128 times what it takes on disk and a page, has room beside the
    // page for a file the folder holds already.
    std::ofstream(archive) << std::string(platform::kDiskBlockBytes, 's');
  }
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = tools + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  // An entry's XADIndex and its line in names must agree, since unar finds the name by that index.
  // Names go into the JSON unescaped, so they must hold no quotes or backslashes.
  void Entries(const Texts& names) {
    std::ofstream json(tools + "/listing.json");
    std::ofstream lines(tools + "/names");
    json << "{\"lsarContents\":[";
    for (size_t i = 0; i < names.size(); ++i) {
      json << (i ? "," : "") << "{\"XADFileName\":\"" << names[i] << "\",\"XADIndex\":" << i << "}";
      lines << names[i] << "\n";
    }
    json << "]}";
  }
  bool List(bool showErrors = true) {
    // Cleared so that a second listing in one test can't pass on what the first one found.
    infoEntry.clear();
    presentationEntry.clear();
    return modUnACE::ListAceImages(archive, holder.ListInputAux, true, showErrors, true, infoEntry, presentationEntry);
  }
  rartest::ScopedRunSettings settings;
  std::string tools, archive, infoEntry, presentationEntry;
};

// The order is the archive's own, not sorted: p2.jpg stays ahead of Sub/p1.PNG. The extension
// counts in upper case too, while a picture under __MACOSX is left out.
TEST_F(AceListerTest, ListsPagesInListingOrder) {
  Entries({"p2.jpg", "notes.txt", "Sub/p1.PNG", "__MACOSX/x.jpg", "ComicInfo.xml", "inner.cbz", "p3.webp"});
  ASSERT_TRUE(List());
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"p2.jpg", "Sub/p1.PNG", "p3.webp"}));
  EXPECT_EQ(infoEntry, "ComicInfo.xml");
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(AceListerTest, TwelveThousandPicturesGiveTheFirstTenThousand) {
  Texts names;
  for (int i = 0; i < 12000; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
  Entries(names);
  ASSERT_TRUE(List());
  const Texts items = Items(holder.ListInputAux);
  // Stops the test on a wrong count, because front and back need a list that isn't empty.
  ASSERT_EQ(items.size(), 10000u);
  EXPECT_EQ(items.front(), "p0.jpg");
  // Counting from p0, the ten thousandth page is p9999; the 2000 after it are dropped without
  // failing the listing.
  EXPECT_EQ(items.back(), "p9999.jpg");
}

TEST_F(AceListerTest, FailuresAndArchivesWithoutPages) {
  const std::string none = "It has not been found any image file in compressed file";
  struct Case {
    const char* name;
    Texts entries;
    const char* lsarExit;
    std::string message;
  };
  const Case cases[] = {
      {"only archives",
       {"one.cbz", "two.rar"},
       "0",
       none + "\r\nThere are other compressed files inside this file, maybe you need to decompress them before"},
      {"only texts", {"readme.txt"}, "0", none},
      {"the tool fails", {}, "1", archive + ": Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entries(c.entries);
    std::ofstream(tools + "/lsar-exit") << c.lsarExit;
    holder.ListInputAux.Clear();
    // Stands for an earlier listing, which a failed one must leave in place.
    holder.ListInputAux.AddItem("kept");
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(List());
    EXPECT_EQ(BoxesSince(before), Texts{c.message});
    EXPECT_EQ(Items(holder.ListInputAux), Texts{"kept"});
  }
  // Reporting off: no pages is an empty list, no box.
  Entries({"readme.txt"});
  // The last case left the exit code at 1, which would make this listing fail for another reason.
  std::ofstream(tools + "/lsar-exit") << "0";
  const size_t before = host.MsgBoxes().size();
  EXPECT_TRUE(List(false));
  // The list still held "kept" from the last case, so being empty shows that a successful listing
  // replaces the old items.
  EXPECT_TRUE(Items(holder.ListInputAux).empty());
  EXPECT_EQ(host.MsgBoxes().size(), before);
}

TEST_F(AceListerTest, AnEntryInAFolderLandsFlatUnderTheAskedName) {
  Entries({"cover.jpg", "Sub/Deep/p1.jpg"});
  const std::string out = pmtest::FreshFolder("out") + "/";
  // An older file under the asked name must be replaced, not kept.
  std::ofstream(out + "page0002.jpg") << "stale";
  ASSERT_TRUE(modUnACE::ExtractAceFile(archive, "Sub/Deep/p1.jpg", out, "page0002.jpg", true));
  // The content is the entry's index: Sub/Deep/p1.jpg is the second entry, so "1".
  EXPECT_EQ(Read(out + "page0002.jpg"), "1");
  EXPECT_FALSE(fs::exists(out + "Sub"));
  EXPECT_FALSE(fs::exists(out + "p1.jpg"));
  // A name that leads out of the folder still lands inside it.
  ASSERT_TRUE(modUnACE::ExtractAceFile(archive, "cover.jpg", out, "../../escaped.jpg", true));
  // Only the last part of the asked name is used, and "0" shows that it holds cover.jpg.
  EXPECT_EQ(Read(out + "escaped.jpg"), "0");
}

// Of entries stored under one name, the first is the page: listed once, and extracted as the first.
TEST_F(AceListerTest, OfEntriesStoredUnderOneNameTheFirstIsThePage) {
  Entries({"p001.jpg", "m.jpg", "p001.jpg", "p002.jpg"});
  ASSERT_TRUE(List());
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"p001.jpg", "m.jpg", "p002.jpg"}));
  const std::string out = pmtest::FreshFolder("out") + "/";
  ASSERT_TRUE(modUnACE::ExtractAceFile(archive, "p001.jpg", out, "page.jpg", true));
  // "2" here would mean that the later entry of the same name was extracted.
  EXPECT_EQ(Read(out + "page.jpg"), "0");
}

// unar stages inside the run's folder, never loose in the temporary folder, where what a killed
// run left would be nobody's.
TEST_F(AceListerTest, UnarStagesInsideTheRunsFolder) {
  Entries({"p1.jpg"});
  const std::string before = modMainStart::TempFolder;
  modMainStart::TempFolder = pmtest::FreshFolder("run") + "/";
  const std::string out = pmtest::FreshFolder("out") + "/";
  // Expects rather than asserts, so that a failure still reaches the line that restores the global
  // TempFolder.
  EXPECT_TRUE(modUnACE::ExtractAceFile(archive, "p1.jpg", out, "page.jpg", true));
  // The noted folder must be a direct child of the run's folder. parent_path drops the closing
  // slash, so it is added again for the comparison.
  EXPECT_EQ(fs::path(Read(tools + "/staged")).parent_path().string() + "/", modMainStart::TempFolder);
  modMainStart::TempFolder = before;
}

TEST_F(AceListerTest, ExtractionFailuresAreTold) {
  Entries({"p1.jpg"});
  struct Case {
    const char* name;
    std::string entry;
    bool unarFails;
    std::string message;
  };
  const Case cases[] = {
      {"a missing entry", "none.jpg", false, archive + ": Error"},
      {"unar refuses the entry", "p1.jpg", true, archive + ": ACE compression method not known in this version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing removes this file within the test, so the case where unar fails has to come last.
    if (c.unarFails) std::ofstream(tools + "/unar-fails") << "";
    const std::string out = pmtest::FreshFolder("out") + "/";
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(modUnACE::ExtractAceFile(archive, c.entry, out, "page.jpg", true));
    EXPECT_EQ(BoxesSince(before), Texts{c.message});
    EXPECT_FALSE(fs::exists(out + "page.jpg"));
    EXPECT_FALSE(modUnACE::ExtractAceFile(archive, c.entry, out, "page.jpg", false));
    // The first call showed one box; the second, with reporting off, fails the same way without
    // adding another.
    EXPECT_EQ(host.MsgBoxes().size(), before + 1);
  }
}

TEST_F(AceListerTest, MissingToolsNameThePackage) {
  // No file has this name, so the start itself fails, and the message gives the plain name lsar
  // instead of the configured path.
  settings->lsar = tools + "/no-lsar";
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(List());
  EXPECT_EQ(BoxesSince(0), Texts{"The program lsar could not be started: install the Debian package unar."});
}

// Codes without a text of their own, here 100 and 0, fall back to ": Error". Codes 12 and 69 have
// no space after the colon. The texts for 14 and 69 are partly taken from ZipMessages, so a change
// of wording there doesn't break this test.
TEST(AceErrorText, EveryCodeHasItsText) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {5, ": Volume open error"},
      {6, ": Read error"},
      {7, ": Write error"},
      {12, ":File header broken"},
      {13, ": Bad volume"},
      {14, ": " + ZipMessages::GetString("UNKNOWN_FORMAT")},
      {16, ": File create error"},
      {17, ": File close error"},
      {69, ":File header broken \u00BF\u00BF" + ZipMessages::GetString("WRONG_PASSWORD") + "??"},
      {132, ": ACE compression method not known in this version"},
      {100, ": Error"},
      {0, ": Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(modUnACE::AceErrorText(c.code), c.text);
  }
}

}  // namespace
}  // namespace archivetest
