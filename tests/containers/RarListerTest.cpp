/*
 * Runs the RAR lister and extractor on archives built by the fixture and checks their answers, the
 * list's content and the message boxes shown. The parameterized suite runs each test on RAR 4 and
 * RAR 5 alike; the plain suite below it holds the message texts and the cases tied to one format
 * or to none. A typical test writes an archive into the shared folder, queues an answer for each
 * message box it expects, calls the lister or extractor, and compares the boxes that appeared
 * since a remembered count. An extraction's answer and its file are checked separately, because a
 * failed extraction can still answer true.
 */
#include "containers/modUnRAR.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "containers/frmPasswordInput.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/archivers/RarArchive.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using rartest::RarEntry;
using rartest::RarFormat;
using Texts = std::vector<std::string>;

class RarListerTest : public ArchiveTest, public testing::WithParamInterface<RarFormat> {
 protected:
  std::string Write(const std::string& name, const std::vector<RarEntry>& entries, bool headersEncrypted = false) {
    const std::string path = folder + "/" + name;
    rartest::WriteRar(path, GetParam(), entries, headersEncrypted);
    return path;
  }
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    pmtest::WriteFile(path, bytes);
    return path;
  }
  bool List(const std::string& path, bool askPassword = true, bool showErrors = true) {
    // Cleared so that a side file found by an earlier listing cannot pass for one found by this
    // call.
    infoEntry.clear();
    presentationEntry.clear();
    return modUnRAR::ListRarImages(path, holder.ListInputAux, askPassword, showErrors, true, infoEntry,
                                   presentationEntry);
  }
  // Extracts into a fresh folder: the call's answer, and the file's content ("" when none).
  std::pair<bool, std::string> Extract(const std::string& path, const std::string& entry, bool showErrors = true) {
    // The folder stays in the member after the call, so a test can also check that nothing else
    // was left there. That matters because a missing file and an empty one both read as "" here.
    out = pmtest::FreshFolder("out") + "/";
    const bool answer = modUnRAR::ExtractRarFile(path, entry, out, "page.jpg", showErrors);
    return {answer, fs::exists(out + "page.jpg") ? Read(out + "page.jpg") : ""};
  }
  std::string infoEntry, presentationEntry, out;
};

TEST_P(RarListerTest, ListsPagesInArchiveOrderAndPicksTheSideFiles) {
  // The names are out of alphabetical order on purpose: p2 must stay ahead of Sub/p1. The upper
  // case PNG still counts as a page, while the folder entry, the plain text, the picture under
  // __MACOSX and the nested archive do not.
  const std::string path = Write("a.cbr", {{"p2.jpg", "two"},
                                           {"notes.txt", "n"},
                                           {"Sub", "", false, true},
                                           {"Sub/p1.PNG", "one"},
                                           {"__MACOSX/x.jpg", "mac"},
                                           {"ConfigPresentation.txt", "c"},
                                           {"ComicInfo.xml", "<ComicInfo/>"},
                                           {"inner.cbz", "PK"}});
  ASSERT_TRUE(List(path));
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"p2.jpg", "Sub/p1.PNG"}));
  EXPECT_EQ(infoEntry, "ComicInfo.xml");
  EXPECT_EQ(presentationEntry, "ConfigPresentation.txt");
  EXPECT_EQ(Extract(path, "Sub/p1.PNG"), std::make_pair(true, std::string("one")));
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_P(RarListerTest, ArchivesWithoutPages) {
  const std::string noMessage;
  struct Case {
    const char* name;
    std::vector<RarEntry> entries;
    std::string message;
  };
  const std::string none = "It has not been found any image file in compressed file";
  const Case cases[] = {
      {"empty", {}, none},
      {"only texts", {{"readme.txt", "r"}, {"__MACOSX/p.jpg", "p"}}, none},
      {"a nested comic",
       {{"one.cbz", "PK"}, {"notes.nfo", "n"}},
       none + "\r\nThere are other compressed files inside this file, maybe you need to decompress them before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("none.cbr", c.entries);
    holder.ListInputAux.Clear();
    // A marker that shows whether the call touched the list. It survives the failed listing with
    // messages on, and is gone after the quiet one.
    holder.ListInputAux.AddItem("kept");
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(List(path));
    EXPECT_EQ(BoxesSince(before), Texts{c.message});
    EXPECT_EQ(host.MsgBoxes().back().title, "none.cbr");
    EXPECT_EQ(Items(holder.ListInputAux), Texts{"kept"});
    // With messages off, the same archive answers true and empties the list, so a caller cannot
    // take true to mean that there are pages.
    EXPECT_TRUE(List(path, true, false));
    EXPECT_TRUE(Items(holder.ListInputAux).empty());
    // Still one box in total: the quiet listing added none.
    EXPECT_EQ(host.MsgBoxes().size(), before + 1);
  }
}

TEST_P(RarListerTest, TwelveThousandPicturesGiveTheFirstTenThousand) {
  // Numbers are padded to five digits, so the last name kept, p10000.jpg, shows that the limit
  // takes the first pages in archive order and drops the last 2000.
  const std::vector<RarEntry> pages = rartest::Pages(12000, 4);
  const std::string path = Write("big.cbr", pages);
  ASSERT_TRUE(List(path));
  const Texts items = Items(holder.ListInputAux);
  ASSERT_EQ(items.size(), modUnRAR::kMaxPages);
  EXPECT_EQ(items.front(), "p00001.jpg");
  EXPECT_EQ(items.back(), "p10000.jpg");
}

TEST_P(RarListerTest, DamagedArchives) {
  const std::vector<RarEntry> entries = {{"p1.jpg", "first page"}, {"p2.jpg", "second page"}, {"p3.jpg", "third"}};
  const rartest::RarBuilt built = rartest::BuildRar(GetParam(), entries);
  // A header's CRC broken; the archive cut inside the second entry's data.
  auto brokenHeader = [&](size_t entry) {
    std::string bytes = built.bytes;
    // The offset is that of the block's first byte, which belongs to its checksum. XOR with a
    // nonzero value always changes that byte, so the stored checksum no longer fits a header that
    // is otherwise intact.
    bytes[built.headerOffsets[entry]] ^= 0x55;
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool listed;
    Texts pages;
    Texts messages;
  };
  // A broken header spoils the whole listing, even when the page before it was readable. A cut
  // inside data does not: the second entry's header is complete and only 3 of its 11 data bytes
  // remain, so p2.jpg is listed without a message, and p3.jpg is lost because its header lies past
  // the cut.
  const Case cases[] = {
      {"first header", brokenHeader(0), false, {}, {"bad.cbr:File header broken"}},
      {"second header", brokenHeader(1), false, {}, {"bad.cbr:File header broken"}},
      {"cut in the second entry", built.bytes.substr(0, built.dataOffsets[1] + 3), true, {"p1.jpg", "p2.jpg"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteBytes("bad.cbr", c.bytes);
    holder.ListInputAux.Clear();
    const size_t before = host.MsgBoxes().size();
    // Answers are queued only for the boxes the case expects, so the cut archive gets none.
    for (size_t i = 0; i < c.messages.size(); ++i) host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(List(path), c.listed);
    EXPECT_EQ(Items(holder.ListInputAux), c.pages);
    EXPECT_EQ(BoxesSince(before), c.messages);
  }
}

TEST_P(RarListerTest, DamagedDataFailsTheExtractionAndLeavesNoFile) {
  const std::vector<RarEntry> entries = {{"p1.jpg", "first page"}, {"p2.jpg", "second page"}};
  rartest::RarBuilt built = rartest::BuildRar(GetParam(), entries);
  // Turns the third data byte of "second page" from 'c' into 'C'. Sizes and headers stay valid, so
  // only the checksum of the data can reveal the damage.
  built.bytes[built.dataOffsets[1] + 2] ^= 0x20;
  const std::string path = WriteBytes("bad.cbr", built.bytes);
  host.AnswerMsgBox(tk::vbOK);
  // True here means that the entry was found and its failure told, not that a file exists. The
  // empty folder checked below shows that no partial page stays behind.
  EXPECT_EQ(Extract(path, "p2.jpg"), std::make_pair(true, std::string()));
  EXPECT_EQ(BoxesSince(0), Texts{"bad.cbr:File header broken"});
  EXPECT_TRUE(fs::is_empty(out));
  // The damage is confined to its own entry: the page before it still comes out whole.
  EXPECT_EQ(Extract(path, "p1.jpg"), std::make_pair(true, std::string("first page")));
}

TEST_P(RarListerTest, EveryExtractedPageIsByteIdenticalToItsSource) {
  // 70000 bytes is more than 64 KiB, so a page does not fit into one buffer of that size. The
  // entry added next covers a folder, a name outside ASCII and bytes that are not valid UTF-8.
  std::vector<RarEntry> entries = rartest::Pages(3, 70000);
  entries.push_back({"caf\xC3\xA9/\xE6\x97\xA5.jpg", std::string(5000, '\xFF')});
  const std::string path = Write("a.cbr", entries);
  for (const RarEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(Extract(path, entry.name), std::make_pair(true, entry.data));
  }
  // Names are matched with their case, so "P00001.jpg" is not found. An entry that is not found
  // answers false and shows no box, even with messages on, unlike damaged data, which answers true
  // with one.
  EXPECT_EQ(Extract(path, "P00001.jpg"), std::make_pair(false, std::string()));
  EXPECT_EQ(Extract(path, "missing.jpg", true), std::make_pair(false, std::string()));
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_P(RarListerTest, ATargetNameNeverLeadsOutOfItsFolder) {
  const std::string path = Write("a.cbr", {{"p1.jpg", "one"}});
  // One level deeper than the fresh folder, so that "../../" would lead out of the fresh folder
  // altogether.
  const std::string inner = pmtest::FreshFolder("inner") + "/inner/";
  fs::create_directories(inner);
  // Only the last part of the target name is used: the page lands as escape.jpg in the folder
  // given.
  EXPECT_TRUE(modUnRAR::ExtractRarFile(path, "p1.jpg", inner, "../../escape.jpg", true));
  EXPECT_EQ(Read(inner + "escape.jpg"), "one");
  EXPECT_FALSE(fs::exists(fs::weakly_canonical(inner + "../../escape.jpg")));
  EXPECT_FALSE(fs::exists(inner + "tmp.exttmp.jpg"));
  EXPECT_FALSE(modUnRAR::RarUseTempName);
}

TEST_P(RarListerTest, TheTemporaryNameRoadLastsUntilTheNextListing) {
  const std::string path = Write("a.cbr", {{"p1.jpg", "one"}});
  ASSERT_TRUE(List(path));
  // Set by hand to force the other way of extracting. The page must still arrive under the name
  // asked for, with no temporary file left, and the flag must outlast the extraction until a
  // listing resets it.
  modUnRAR::RarUseTempName = true;
  EXPECT_EQ(Extract(path, "p1.jpg"), std::make_pair(true, std::string("one")));
  EXPECT_FALSE(fs::exists(out + "tmp.exttmp.jpg"));
  EXPECT_TRUE(modUnRAR::RarUseTempName);
  ASSERT_TRUE(List(path));
  EXPECT_FALSE(modUnRAR::RarUseTempName);
}

TEST_P(RarListerTest, HeaderEncryptedArchiveAsksOnceAndReopens) {
  // No entries are passed, since the fixture writes only noise once the headers are marked as
  // encrypted.
  const std::string path = Write("locked.cbr", {}, true);
  int asked = 0;
  // An empty password counts as giving up: the listing fails without any message.
  AnswerPassword("", asked);
  EXPECT_FALSE(List(path));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(host.MsgBoxes().empty());
  // The noise behind the header says the password is wrong.
  AnswerPassword("secret", asked);
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(List(path));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(BoxesSince(0), Texts{"locked.cbr:File header broken"});
  // Without the question there is nothing to list.
  host.AnswerMsgBox(tk::vbOK);
  // With asking turned off the archive is treated as one without pages, so the message is the
  // usual one about missing images and not one about a password.
  EXPECT_FALSE(List(path, false));
  // Counts from 1 to skip the box of the wrong password above.
  EXPECT_EQ(BoxesSince(1), Texts{"It has not been found any image file in compressed file"});
}

TEST_P(RarListerTest, AnEncryptedPageAsksOncePerListing) {
  const std::string path =
      Write("locked.cbr", {{"notes.txt", "n", true}, {"p1.jpg", "one", true}, {"p2.jpg", "two", true}});
  int asked = 0;
  AnswerPassword("secret", asked);
  ASSERT_TRUE(List(path));
  // Three encrypted entries, one question. The counter runs on through the test, so the second
  // listing must bring it to 2.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(modMainStart::ArchivePassword, "secret");
  AnswerPassword("secret", asked);
  ASSERT_TRUE(List(path));
  // The password kept from the first listing does not spare the second one its question.
  EXPECT_EQ(asked, 2);
  AnswerPassword("", asked);
  // Emptied by hand because the listings before filled it; the cancelled one must add nothing.
  holder.ListInputAux.Clear();
  EXPECT_FALSE(List(path));
  EXPECT_TRUE(Items(holder.ListInputAux).empty());
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_P(RarListerTest, AWrongPasswordIsToldAndTheExtractionCountsAsDone) {
  const std::string path = Write("locked.cbr", {{"p1.jpg", "not really ciphertext", true}});
  // Set directly, as no listing runs here to ask for it. The fixture only marks the entry as
  // encrypted and leaves its bytes plain, so this password cannot open it.
  modMainStart::ArchivePassword = "wrong";
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_EQ(Extract(path, "p1.jpg"), std::make_pair(true, std::string()));
  EXPECT_EQ(BoxesSince(0), Texts{"locked.cbr:File header broken \u00BF\u00BFWrong password??"});
  EXPECT_EQ(hooks.stopAutoShowCalls, 1);
  EXPECT_TRUE(fs::is_empty(out));
  // The staging folders are gone with the attempt.
  for (const auto& item : fs::directory_iterator(
           modMainStart::TempFolder.empty() ? fs::temp_directory_path() : fs::path(modMainStart::TempFolder))) {
    // rfind with position 0 looks only at the start of the name, so a name with "unar-" further in
    // does not count.
    EXPECT_EQ(item.path().filename().string().rfind("unar-", 0), std::string::npos) << item.path();
  }
}

TEST_P(RarListerTest, TheManagerGivingUpEndsItsPreview) {
  const std::string path = Write("a.cbr", rartest::Pages(5));
  holder.ListPreview.AddItem("kept");
  // The hook makes the listing stop at its third check, well before the five pages are through.
  hooks.abandonAfter = 2;
  std::string info, presentation;
  EXPECT_FALSE(modUnRAR::ListRarImages(path, holder.ListPreview, true, true, false, info, presentation, 4));
  EXPECT_EQ(hooks.previewChecks, 3);
  // An abandoned listing leaves the list as it was, without the pages seen so far.
  EXPECT_EQ(Items(holder.ListPreview), Texts{"kept"});
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// Runs each TEST_P once per format and names the runs after it, as in
// Formats/RarListerTest.DamagedArchives/Rar4.
INSTANTIATE_TEST_SUITE_P(Formats, RarListerTest, testing::Values(RarFormat::Rar4, RarFormat::Rar5),
                         [](const auto& info) { return info.param == RarFormat::Rar4 ? "Rar4" : "Rar5"; });

class RarMessagesTest : public ArchiveTest {};

TEST_F(RarMessagesTest, EveryCodeHasItsText) {
  // Codes 12 to 19 have texts of their own, and 69 is the text of 12 with the password question
  // added. 11 and 21 stand for the codes without a text, which fall back to the plain "Error". The
  // missing blank after the colon for 12 and 69 is part of the expected text.
  const std::pair<int, const char*> cases[] = {
      {12, "c.cbr:File header broken"},
      {13, "c.cbr: Bad volume"},
      {14, "c.cbr: Unknown file format"},
      {15, "c.cbr: Volume open error"},
      {16, "c.cbr: File create error"},
      {17, "c.cbr: File close error"},
      {18, "c.cbr: Read error"},
      {19, "c.cbr: Write error"},
      {69, "c.cbr:File header broken \u00BF\u00BFWrong password??"},
      {11, "c.cbr: Error"},
      {21, "c.cbr: Error"},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    modUnRAR::ShowRarError("c.cbr", code);
    ASSERT_EQ(host.MsgBoxes().size(), before + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, text);
    EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbCritical);
  }
  // One call for each of the eleven codes: every error message also stops the automatic show.
  EXPECT_EQ(hooks.stopAutoShowCalls, 11);
}

TEST_F(RarMessagesTest, ANameStoredInTheDosCodePageListsInUnicode) {
  const std::string path = folder + "/dos.cbr";
  // Byte 0x82 is "é" in the DOS code pages 437 and 850. The Unicode mark is left off, so the
  // reader has to convert the name itself, here to the UTF-8 bytes C3 A9.
  rartest::WriteRar(path, RarFormat::Rar4, {{"caf\x82.jpg", "x"}});
  std::string info, presentation;
  ASSERT_TRUE(modUnRAR::ListRarImages(path, holder.ListInputAux, true, true, false, info, presentation));
  EXPECT_EQ(Items(holder.ListInputAux), Texts{"caf\xC3\xA9.jpg"});
  const std::string out = pmtest::FreshFolder("out") + "/";
  // The extractor is given the converted name, as a caller would take it from the list, and must
  // find the entry although the archive stores other bytes.
  EXPECT_TRUE(modUnRAR::ExtractRarFile(path, "caf\xC3\xA9.jpg", out, "page.jpg", true));
  EXPECT_EQ(Read(out + "page.jpg"), "x");
}

TEST_F(RarMessagesTest, FilesOfOtherKindsAreUnknownFormats) {
  // The tar file does hold a page, so it must be refused for its kind and not for lack of
  // pictures. The text file starts with "Rar!" but lacks the control bytes that complete the
  // signature.
  const std::string tar = folder + "/a.tar";
  const std::string sources = pmtest::FreshFolder("src");
  pmtest::WriteFile(sources + "/p1.jpg", "one");
  ASSERT_EQ(std::system(("tar -cf '" + tar + "' -C '" + sources + "' p1.jpg").c_str()), 0);
  const std::string text = folder + "/notes.txt";
  pmtest::WriteFile(text, "Rar! is not enough\n");
  for (const std::string& path : {tar, text}) {
    SCOPED_TRACE(path);
    std::string info, presentation;
    // Even with messages off an unknown format answers false, whereas a RAR archive without pages
    // answers true in that mode.
    EXPECT_FALSE(modUnRAR::ListRarImages(path, holder.ListPreview, false, false, false, info, presentation, 3));
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(modUnRAR::ListRarImages(path, holder.ListPreview, true, true, false, info, presentation));
    ASSERT_EQ(host.MsgBoxes().size(), before + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, fs::path(path).filename().string() + ": Unknown file format");
    EXPECT_TRUE(Items(holder.ListPreview).empty());
  }
}

}  // namespace
}  // namespace archivetest
