/*
 * Exercises modUnZIP's listing and extraction against archives that are built byte by byte or made
 * by the zip program. A test normally lists an archive first, which fills a list box and sets up
 * the reader, and then extracts entries through that reader. Document and preview have separate
 * lists and readers, so many tests run once for each. Message boxes, dialogs and listing callbacks
 * go through the fixture's host and hooks, which the tests prepare before the call that needs
 * them. The password and the temporary-name mode are shared global state that outlasts a single
 * call.
 */
#include "containers/modUnZIP.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "AllocationProbe.h"
#include "ArchiveFixture.h"
#include "ZipTestSupport.h"
#include "containers/DocumentReaders.h"
#include "containers/frmPasswordInput.h"
#include "core/PathOpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/EventLoop.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using ziptest::FakeArchive;
using ziptest::FakeEntry;
using Texts = std::vector<std::string>;

ziptest::Bytes Data(const std::string& text) {
  return ziptest::ToBytes(text);
}

// Wraps the two calls under test so that a test states only what differs. The flag preview selects
// both the list box and the reader, and has to be the same in List and in the Extract that follows
// it.
class ZipListerTest : public ArchiveTest {
 protected:
  std::string Build(const std::string& name, const FakeArchive& archive) {
    const std::string path = folder + "/" + name;
    ziptest::WriteBytes(path, ziptest::BuildZip(archive));
    return path;
  }
  // An archive made by the zip program from files of the given names (content: the name).
  std::string Zip(const std::string& name, const Texts& files, const std::string& password = "") {
    // The files get a folder of their own, and the tool runs inside it, so that entry names are
    // relative. Entries follow the order of the given names, which the tests rely on when they
    // compare lists.
    const std::string sources = pmtest::FreshFolder("src");
    Texts arguments = {"zip", "-q", "-X"};
    if (!password.empty()) arguments.insert(arguments.end(), {"-P", password});
    arguments.push_back(folder + "/" + name);
    for (const std::string& file : files) {
      fs::create_directories(fs::path(sources + "/" + file).parent_path());
      pmtest::WriteFile(sources + "/" + file, "content of " + file);
      arguments.push_back(file);
    }
    // A failed EXPECT lets the function go on; the ASSERT form returns without a value and so
    // cannot be used in a function that returns a string.
    EXPECT_TRUE(ziptest::RunTool(sources, arguments));
    return folder + "/" + name;
  }
  bool List(const std::string& path, bool askPassword = true, bool showErrors = true, bool preview = false,
            int32_t searchIndex = -1) {
    // Cleared before the call, so that a name found afterwards comes from this listing and not
    // from an earlier one.
    infoEntry.clear();
    presentationEntry.clear();
    tk::ListBox& list = preview ? holder.ListPreview : holder.ListInputAux;
    return modUnZIP::ListZipImages(path, list, askPassword, showErrors, true, infoEntry, presentationEntry, preview,
                                   searchIndex);
  }
  // Extracts into a fresh folder and answers the file's content ("" when there is none).
  std::string Extract(const std::string& path, const std::string& entry, bool preview = false, bool showErrors = true) {
    // The slash is needed because the output name is simply appended to the folder.
    const std::string out = pmtest::FreshFolder("out") + "/";
    // A true result does not promise a file: a wrong password and a folder entry both answer true
    // and write nothing. That is why the file's existence is checked as well.
    if (!modUnZIP::ExtractZipFile(path, entry, out, "page.jpg", showErrors, preview)) return "";
    return fs::exists(out + "page.jpg") ? Read(out + "page.jpg") : "";
  }
  std::string infoEntry, presentationEntry;
};

// The info entry is ComicInfo.xml although notes.txt comes first, so the better name wins over the
// order. Folder entries, the __MACOSX copy and the psd file stay out of the page list, and the
// upper-case PNG is accepted. Each file holds its own name as content, so the extraction at the
// end also proves that the right entry was read.
TEST_F(ZipListerTest, ListsPagesInDirectoryOrderAndPicksTheSideFiles) {
  FakeArchive archive;
  for (const char* name : {"p2.jpg", "notes.txt", "Sub/", "Sub/p1.PNG", "__MACOSX/._p2.jpg", "ImprovedByPelmorad",
                           "ConfigPresentation.txt", "ComicInfo.xml", "cover.psd"}) {
    const bool folderEntry = std::string(name).back() == '/';
    archive.entries.push_back(FakeEntry{name, folderEntry ? ziptest::Bytes() : Data(name)});
  }
  const std::string path = Build("a.cbz", archive);
  ASSERT_TRUE(List(path));
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"p2.jpg", "Sub/p1.PNG"}));
  EXPECT_EQ(infoEntry, "ComicInfo.xml");
  EXPECT_EQ(presentationEntry, "ConfigPresentation.txt");
  EXPECT_TRUE(modMainStart::NormalColourSuspended);
  EXPECT_EQ(Extract(path, "Sub/p1.PNG"), "Sub/p1.PNG");
}

TEST_F(ZipListerTest, LooksAtTheFirst9999EntriesOnly) {
  FakeArchive archive;
  for (int i = 1; i <= 12000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d.dat", i);
    archive.entries.push_back(FakeEntry{name});
  }
  // Indexes count from 0, so these are entries 5, 9999, 10000 and 12000. The limit falls between
  // the second and the third: b.jpg is the last page seen and c.jpg the first one missed.
  archive.entries[4].name = "a.jpg";
  archive.entries[9998].name = "b.jpg";
  archive.entries[9999].name = "c.jpg";
  archive.entries[11999].name = "d.jpg";
  ASSERT_TRUE(List(Build("big.cbz", archive)));
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"a.jpg", "b.jpg"}));
}

TEST_F(ZipListerTest, AnEncryptedPageAsksForThePasswordOnce) {
  const std::string path = Zip("locked.cbz", {"notes.txt", "p1.jpg", "p2.jpg"}, "secret");
  // The handler runs while List is waiting in the dialog. The archive's path must already be
  // recorded by then, and the text is filled in before the button that accepts it is set.
  host.OnModal<frmPasswordInput>([&path](frmPasswordInput& dialog) {
    EXPECT_EQ(dialog.Caption(), "locked.cbz");
    EXPECT_EQ(modMainStart::PasswordArchivePath, path);
    dialog.txtPassword.SetText("secret");
    dialog.cmdAceptar.SetValue(true);
  });
  ASSERT_TRUE(List(path));
  EXPECT_EQ(Items(holder.ListInputAux), (Texts{"p1.jpg", "p2.jpg"}));
  EXPECT_EQ(modMainStart::ArchivePassword, "secret");
  EXPECT_EQ(modMainStart::PasswordArchivePath, path);
  // No further dialog is prepared: the accepted password is kept and serves the extraction.
  EXPECT_EQ(Extract(path, "p2.jpg"), "content of p2.jpg");
}

// A refused listing must change neither the list box nor the reader. Both are checked, since a
// list that still shows p1.jpg would be of no use if the reader had already moved on to the locked
// archive.
TEST_F(ZipListerTest, GivingUpThePasswordLeavesTheOpenDocumentAlone) {
  const std::string open = Zip("open.cbz", {"p1.jpg"});
  ASSERT_TRUE(List(open));
  const std::string locked = Zip("locked.cbz", {"q1.jpg"}, "secret");
  host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) { dialog.cmdCancelar.SetValue(true); });
  EXPECT_FALSE(List(locked));
  EXPECT_FALSE(modMainStart::PasswordGiven);
  EXPECT_EQ(Items(holder.ListInputAux), Texts{"p1.jpg"});
  EXPECT_EQ(Extract(open, "p1.jpg"), "content of p1.jpg");
}

// With errors shown, an archive without pages is a failure: one box, result false, and the old
// list kept. Quietly, the same archive counts as listed: no box, result true, and an empty list.
// The hint about nested archives is added when the entries include some.
TEST_F(ZipListerTest, ArchivesWithoutPages) {
  const std::string textOnly = Zip("text.cbz", {"docs/readme.txt", "notes.nfo"});
  const std::string nested = Zip("nested.zip", {"one.cbz", "two.rar"});
  const std::string noEntries = Build("empty.cbz", {});
  struct Case {
    const char* name;
    const std::string& path;
    bool showErrors;
    bool result;
    const char* message;
    const char* title;
  } cases[] = {
      {"text only", textOnly, true, false, "It has not been found any image file in compressed file", "text.cbz"},
      {"archives inside", nested, true, false,
       "It has not been found any image file in compressed file\r\nThere are other compressed files inside this "
       "file, maybe you need to decompress them before",
       "nested.zip"},
      {"no entries at all", noEntries, true, false, "It has not been found any image file in compressed file",
       "empty.cbz"},
      {"quietly", textOnly, false, true, nullptr, nullptr},
      {"no entries, quietly", noEntries, false, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.ListInputAux.Clear();
    // An item from before tells the two outcomes apart: it must survive a refusal and must be gone
    // after a quiet listing.
    holder.ListInputAux.AddItem("earlier");
    // The host's record of boxes grows across the cases, so each one compares with the count at
    // its start.
    const size_t boxes = host.MsgBoxes().size();
    if (c.message) host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(List(c.path, true, c.showErrors), c.result);
    if (c.message) {
      ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
      EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
      EXPECT_EQ(host.MsgBoxes().back().title, c.title);
      EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbOKOnly);
      EXPECT_EQ(Items(holder.ListInputAux), Texts{"earlier"});
    } else {
      EXPECT_EQ(host.MsgBoxes().size(), boxes);
      EXPECT_TRUE(Items(holder.ListInputAux).empty());
    }
  }
}

// The name says ZIP while the content starts like a RAR, and the content decides. The quiet
// attempt comes first, so the single box counted at the end belongs to the second attempt.
TEST_F(ZipListerTest, AFileWithoutPKIsRefused) {
  const std::string path = folder + "/fake.cbz";
  pmtest::WriteFile(path, "Rar!\x1a\x07 not a zip");
  EXPECT_FALSE(List(path, true, false));
  EXPECT_TRUE(host.MsgBoxes().empty());
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(List(path));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, path + ": Unknown file format");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbCritical);
}

TEST_F(ZipListerTest, ARefusedArchiveSaysWhy) {
  FakeArchive overlapping;
  overlapping.entries = {FakeEntry{"a.jpg", Data("a")}, FakeEntry{"b.jpg", Data("b")}};
  // Both directory entries now point at the first local header, so their data would cover the same
  // bytes. The second local header is still written where it belongs.
  overlapping.entries[1].localHeaderOffset = 0;
  FakeArchive zip64;
  zip64.entries = {FakeEntry{"a.jpg", Data("a")}};
  // All bits set in a 32-bit size is the ZIP64 sign that the real size is kept elsewhere.
  zip64.entries[0].uncompressedSize = 0xFFFFFFFFu;
  // The first page whole, the second broken off in its data.
  FakeArchive pages;
  pages.entries = {FakeEntry{"a.jpg", Data(std::string(100, 'a'))}, FakeEntry{"b.jpg", Data(std::string(100, 'b'))}};
  const ziptest::Bytes whole = ziptest::BuildZip(pages);
  const std::string cut = folder + "/cut.cbz";
  // A stored page takes 30 bytes of header, 5 of name and 100 of data, so the first ends at 135
  // and the data of the second starts at 170. Cutting at 200 leaves 30 bytes of it and loses the
  // central directory.
  ASSERT_TRUE(ziptest::WriteBytes(cut, ziptest::Bytes(whole.begin(), whole.begin() + 200)));
  struct Case {
    const char* name;
    std::string path;
    std::string why;
  } cases[] = {
      {"overlapping entries", Build("bomb.cbz", overlapping), "Error in zip file: overlapped components"},
      {"ZIP64 sizes", Build("zip64.cbz", zip64), "Not supported format (ZIP64)"},
      {"cut short", cut, "Damaged archive, cut short before its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(List(c.path));
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, c.path + ": " + c.why);
  }
}

// The viewer's readers refuse a page over 256 MiB unread, with the size message, and take no
// memory by the size it declares.
TEST_F(ZipListerTest, PageReadersRefusePagesOver256MiB) {
  // The stream really holds 1 MiB of zeros, while the declared size is one byte over the limit.
  // The refusal therefore has to come from the declared size, before anything is unpacked.
  FakeEntry huge{"huge.jpg", {}, 8, ziptest::DeflatedZeros(1 << 20)};
  huge.uncompressedSize = modUnZIP::kMaxPageBytes + 1;
  FakeArchive archive;
  archive.entries = {huge, FakeEntry{"p.jpg", Data("p")}};
  const std::string path = Build("huge.cbz", archive);
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview reader" : "document reader");
    ASSERT_TRUE(List(path, false, false, preview, 0));
    const std::string out = pmtest::FreshFolder("out") + "/";
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    {
      // The inner block limits the probe to the extraction, so that the checks below do not count.
      // The bound of 4 MiB lies far under the declared size of more than 256 MiB, so a buffer
      // taken by that size would be noticed.
      AllocationProbe probe;
      EXPECT_FALSE(modUnZIP::ExtractZipFile(path, "huge.jpg", out, "x.jpg", true, preview));
      EXPECT_LT(probe.Largest(), 4u << 20);
    }
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, "huge.jpg: Error in decompressed size");
    EXPECT_FALSE(fs::exists(out + "x.jpg"));
    // The refusal concerns one page; the same reader must still deliver the next.
    EXPECT_EQ(Extract(path, "p.jpg", preview), "p");
  }
}

// The document is listed first and the preview second, then both are read in that order. With one
// shared reader the preview would have replaced the document's archive, and the first extraction
// would fail or give the wrong page.
TEST_F(ZipListerTest, ThePreviewKeepsItsOwnReader) {
  const std::string first = Zip("first.cbz", {"a1.jpg"});
  const std::string second = Zip("second.cbz", {"b1.jpg"});
  ASSERT_TRUE(List(first));
  ASSERT_TRUE(List(second, false, false, true, 3));
  EXPECT_EQ(Items(holder.ListPreview), Texts{"b1.jpg"});
  EXPECT_EQ(Extract(first, "a1.jpg"), "content of a1.jpg");
  EXPECT_EQ(Extract(second, "b1.jpg", true), "content of b1.jpg");
}

// An open comic replaced or written while it is read: its pages come from the file its name
// reaches now, whose entries lie elsewhere; one moved away is read on as it was opened.
TEST_F(ZipListerTest, AnArchiveReplacedWhileOpenIsReadAsItIsNow) {
  // The new archive's page lies behind a first entry, so the old directory's offset misses it.
  const auto archiveOf = [](std::vector<FakeEntry> entries) {
    FakeArchive archive;
    archive.entries = std::move(entries);
    return ziptest::BuildZip(archive);
  };
  // The page keeps its name in both archives and differs in content, so the text that comes back
  // shows which archive was read.
  const ziptest::Bytes oldBytes = archiveOf({{"p1.jpg", Data("old page")}});
  const ziptest::Bytes newBytes = archiveOf({{"a.txt", Data("a side file")}, {"p1.jpg", Data("new page")}});
  enum class Change { None, RenamedOver, WrittenInPlace, MovedAway };
  struct Case {
    const char* name;
    Change change;
    const char* page;
  };
  const Case cases[] = {
      {"left as it was", Change::None, "old page"},
      {"replaced by a rename", Change::RenamedOver, "new page"},
      {"written again in place", Change::WrittenInPlace, "new page"},
      {"moved away, nothing under its name", Change::MovedAway, "old page"},
  };
  for (const bool preview : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (preview ? ", the preview's reader" : ""));
      const std::string path = folder + "/open.cbz";
      // Every case starts again from the old archive and a new listing, because the change made by
      // the case before is still on disk.
      ASSERT_TRUE(ziptest::WriteBytes(path, oldBytes));
      ASSERT_TRUE(List(path, false, true, preview, preview ? 0 : -1));
      // Reading once before the change makes sure the reader has already worked with the old file
      // when it is replaced.
      ASSERT_EQ(Extract(path, "p1.jpg", preview), "old page");
      switch (c.change) {
        case Change::None:
          break;
        case Change::RenamedOver:
          ASSERT_TRUE(ziptest::WriteBytes(path + ".new", newBytes));
          // A rename puts another file under the name, while a handle opened earlier still reaches
          // the old one. Writing in place instead changes the very file that handle refers to. A
          // reader has to notice both.
          fs::rename(path + ".new", path);
          break;
        case Change::WrittenInPlace:
          ASSERT_TRUE(ziptest::WriteBytes(path, newBytes));
          break;
        case Change::MovedAway:
          fs::rename(path, folder + "/moved.cbz");
          break;
      }
      EXPECT_EQ(Extract(path, "p1.jpg", preview), c.page);
      // Only one case leaves this file behind; for the others there is nothing to remove, which is
      // no error.
      fs::remove(folder + "/moved.cbz");
    }
  }
}

// Emptied in place while open, the archive has no page to give; filled again, every page reads.
TEST_F(ZipListerTest, AnArchiveEmptiedWhileOpenIsReadAgainOnceFilledAgain) {
  FakeArchive archive;
  archive.entries = {{"p1.jpg", Data("page one")}, {"p2.jpg", Data("page two")}};
  const ziptest::Bytes bytes = ziptest::BuildZip(archive);
  const std::string path = folder + "/open.cbz";
  ASSERT_TRUE(ziptest::WriteBytes(path, bytes));
  ASSERT_TRUE(List(path, false, false));
  // The file stays the same one under the same name and loses only its content, so the reader has
  // to cope with a directory that no longer matches anything.
  fs::resize_file(path, 0);
  EXPECT_EQ(Extract(path, "p1.jpg", false, false), "");
  EXPECT_EQ(Extract(path, "p2.jpg", false, false), "");
  ASSERT_TRUE(ziptest::WriteBytes(path, bytes));
  // No listing happens in between: the reader has to recover by itself after two failures. The
  // pages are asked for in reverse order, so success does not depend on starting with the first.
  EXPECT_EQ(Extract(path, "p2.jpg", false, false), "page two");
  EXPECT_EQ(Extract(path, "p1.jpg", false, false), "page one");
}

// A page that a change on disk took from the open comic is no missing page, and with the errors
// the change is told: an archive that cannot be read now says why at every page; one that was
// read says once that it changed, and every page missed asks the opener to list it again (the
// last one asked for counts), opening nothing.
TEST_F(ZipListerTest, APageAChangeOnDiskTookIsToldAsTheChange) {
  FakeArchive old;
  old.entries = {{"p1.jpg", Data(std::string(100, '1'))}, {"p2.jpg", Data(std::string(100, '2'))}};
  FakeArchive shorter;
  shorter.entries = {{"p1.jpg", Data("new page")}};
  const ziptest::Bytes oldBytes = ziptest::BuildZip(old);
  const std::string path = folder + "/open.cbz";
  const std::string changed = "open.cbz has changed on disk: its pages are listed again.";
  const std::string cutShort = path + ": Damaged archive, cut short before its end";
  const std::string unknown = path + ": Unknown file format";
  struct Case {
    const char* name;
    ziptest::Bytes now;
    bool renamedOver;  // else written in place
    bool showErrors;
    Texts boxes;  // of two pages asked for
    bool listedAgain;
  } cases[] = {
      {"renamed over by an archive without the page", ziptest::BuildZip(shorter), true, true, {changed}, true},
      {"the same, quietly", ziptest::BuildZip(shorter), true, false, {}, false},
      {"emptied", {}, false, true, {unknown, unknown}, false},
      {"cut short", ziptest::Bytes(oldBytes.begin(), oldBytes.begin() + 150), false, true, {cutShort, cutShort}, false},
  };
  // Records what the reader asks of the opener and does nothing else, so a request to list again
  // does not really start a listing in the middle of the test.
  struct Opener : core::PathOpenerHooks {
    void OpenPath(const std::string& p, bool, bool, int32_t, int16_t, bool) override { opened.push_back(p); }
    void ListArchiveAgain(const std::string& archive) override { listedAgain.push_back(archive); }
    Texts opened, listedAgain;
  } opener;
  // Declared after the opener, so it is destroyed first and the hooks never refer to an object
  // that is gone.
  const core::ScopedPathOpenerHooks openerInstalled{opener};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opener.listedAgain.clear();
    ASSERT_TRUE(ziptest::WriteBytes(path, oldBytes));
    ASSERT_TRUE(List(path, false, false));
    // Where the page is missing, the new archive is valid but shorter, so the change is reported
    // as such. The emptied file has no signature left, which gives the unknown format. The one cut
    // at 150 bytes still starts as a ZIP and ends inside the second local header.
    ASSERT_TRUE(ziptest::WriteBytes(c.renamedOver ? path + ".new" : path, c.now));
    if (c.renamedOver) fs::rename(path + ".new", path);
    // The count runs on across cases, so the difference is what matters. It must rise by two in
    // every case, the quiet one included, because callers can then tell a page lost to a change
    // from a page that was never there.
    const uint64_t missed = containers::PagesMissedByChange();
    const size_t boxes = host.MsgBoxes().size();
    // One answer is queued for each box the case expects; the quiet case gets none.
    for (size_t i = 0; i < c.boxes.size(); ++i) host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(Extract(path, "p2.jpg", false, c.showErrors), "");
    // Asking twice separates what is told once from what is told every time: the change gives one
    // box but two requests to list again, while an unreadable archive gives two boxes and no
    // request.
    EXPECT_EQ(Extract(path, "p2.jpg", false, c.showErrors), "");
    EXPECT_EQ(BoxesSince(boxes), c.boxes);
    EXPECT_EQ(containers::PagesMissedByChange(), missed + 2);
    EXPECT_EQ(opener.listedAgain, (c.listedAgain ? Texts{path, path} : Texts{}));
  }
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ZipListerTest, TheComicManagerCanGiveAPreviewListingUp) {
  const std::string first = Zip("first.cbz", {"a1.jpg"});
  const std::string second = Zip("second.cbz", {"b1.jpg", "b2.jpg", "b3.jpg"});
  ASSERT_TRUE(List(first, false, false, true, 0));
  // The second archive has three pages, so giving up after two leaves the listing unfinished. A
  // partial result must not reach the list box, and the preview's reader must still belong to the
  // first archive.
  hooks.abandonAfter = 2;
  EXPECT_FALSE(List(second, false, false, true, 0));
  EXPECT_EQ(Items(holder.ListPreview), Texts{"a1.jpg"});
  EXPECT_EQ(Extract(first, "a1.jpg", true), "content of a1.jpg");
}

TEST_F(ZipListerTest, AListingStartedWhileAnotherPumpsEventsLeavesItsArchiveAlone) {
  const std::string outer = Zip("outer.cbz", {"o1.jpg", "o2.jpg", "o3.jpg"});
  const std::string inner = Zip("inner.cbz", {"i1.jpg"});
  // Runs inside the outer listing, at the point where events are handled, as when a user opens a
  // document while a preview is being listed. The inner listing is for the document and the outer
  // one for the preview, so each must fill its own list from its own archive.
  hooks.duringListing = [&] { EXPECT_TRUE(List(inner)); };
  ASSERT_TRUE(List(outer, false, false, true, 0));
  EXPECT_EQ(Items(holder.ListPreview), (Texts{"o1.jpg", "o2.jpg", "o3.jpg"}));
  EXPECT_EQ(Items(holder.ListInputAux), Texts{"i1.jpg"});
}

TEST_F(ZipListerTest, OversizedSideFilesAreNeverChosen) {
  FakeArchive archive;
  archive.entries.push_back(FakeEntry{"notes.txt", Data("small")});
  // One byte over 1 MiB. Compressing it keeps the archive small, so the decision must rest on the
  // unpacked size. Without a usable ComicInfo.xml the choice falls back to notes.txt, while the
  // presentation entry has no second candidate and stays empty.
  FakeEntry big{"ComicInfo.xml", ziptest::Bytes((1u << 20) + 1, 'x')};
  big.method = 8;
  archive.entries.push_back(big);
  FakeEntry presentation = big;
  presentation.name = "ConfigPresentation.txt";
  archive.entries.push_back(presentation);
  archive.entries.push_back(FakeEntry{"p.jpg", Data("p")});
  ASSERT_TRUE(List(Build("side.cbz", archive)));
  EXPECT_EQ(Items(holder.ListInputAux), Texts{"p.jpg"});
  EXPECT_EQ(infoEntry, "notes.txt");
  EXPECT_EQ(presentationEntry, "");
}

// Each entry is tried quietly and then with errors shown; the result must be the same and only the
// box may differ. A wrong password answers true all the same, so callers cannot take that result
// as proof of a file.
TEST_F(ZipListerTest, ExtractionFailuresAreTold) {
  FakeArchive archive;
  FakeEntry locked{"locked.jpg", Data("locked")};
  locked.password = "right";
  archive.entries.push_back(locked);
  FakeEntry imploded{"imploded.jpg", Data("x")};
  imploded.method = 6;
  imploded.stream = Data("x");
  archive.entries.push_back(imploded);
  // Method 99 with the encryption flag set marks an AES entry. Its data can be random, since the
  // entry is refused by its method.
  FakeEntry aes{"aes.jpg", Data("x"), 99, ziptest::RandomBytes(40, 4), 1};
  archive.entries.push_back(aes);
  const std::string path = Build("bad.cbz", archive);
  ASSERT_TRUE(List(path, false));
  // Set after the listing, which was told not to ask, so the extraction meets a password that does
  // not fit. The entry's encryption header is built from a fixed seed, so the mismatch shows on
  // every run.
  modMainStart::ArchivePassword = "wrong";
  struct Case {
    const char* entry;
    bool result;
    const char* message;
  } cases[] = {
      {"locked.jpg", true, "bad.cbz: \u00BFWrong password?"},
      {"imploded.jpg", false, "bad.cbz: Not supported format (Imploded)"},
      {"aes.jpg", false, "bad.cbz: Not supported format (AES Encrypted)"},
      {"missing.jpg", false, "bad.cbz: Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string out = pmtest::FreshFolder("out") + "/";
    const size_t boxes = host.MsgBoxes().size();
    EXPECT_EQ(modUnZIP::ExtractZipFile(path, c.entry, out, "x.jpg", false, false), c.result);
    EXPECT_EQ(host.MsgBoxes().size(), boxes);
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(modUnZIP::ExtractZipFile(path, c.entry, out, "x.jpg", true, false), c.result);
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
    EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    // The quiet and the loud attempt together stop the automatic page turning once. The count is
    // set back below, so that each entry starts from zero.
    EXPECT_EQ(hooks.stopAutoShowCalls, 1);
    EXPECT_FALSE(fs::exists(out + "x.jpg"));
    hooks.stopAutoShowCalls = 0;
  }
}

// A damaged entry fails once, with the reader's own message, and does not send later pages
// the temporary-name way.
TEST_F(ZipListerTest, ADamagedEntryFailsOnceAndKeepsTheDirectWay) {
  FakeArchive archive;
  FakeEntry damaged{"bad.jpg", Data("payload")};
  // The data itself is intact and only the recorded checksum is wrong, so the failure appears
  // after unpacking, when a file could already have been written.
  damaged.crc = 0x12345678u;
  archive.entries = {damaged, FakeEntry{"good.jpg", Data("good")}};
  const std::string path = Build("damaged.cbz", archive);
  ASSERT_TRUE(List(path, false));
  const std::string out = pmtest::FreshFolder("out") + "/";
  const size_t boxes = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(modUnZIP::ExtractZipFile(path, "bad.jpg", out, "x.jpg", true, false));
  ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
  EXPECT_EQ(host.MsgBoxes().back().prompt, "bad.jpg: CRC error");
  EXPECT_FALSE(fs::exists(out + "x.jpg"));
  EXPECT_FALSE(fs::exists(out + "tmp.exttmp.jpg"));
  // Switching to the temporary name would unpack the damaged entry a second time and stay in force
  // for the pages after it. That mode is meant for a successful extraction that left no file, not
  // for one that failed.
  EXPECT_FALSE(modUnZIP::ZipTempNameMode);
  EXPECT_EQ(Extract(path, "good.jpg"), "good");
  EXPECT_FALSE(modUnZIP::ZipTempNameMode);
}

TEST_F(ZipListerTest, TheTemporaryNameStaysInUseUntilTheNextListing) {
  FakeArchive archive;
  archive.entries = {FakeEntry{"Sub/"}, FakeEntry{"Sub/p1.jpg", Data("one")}, FakeEntry{"Sub/p2.jpg", Data("two")}};
  const std::string path = Build("sub.cbz", archive);
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview reader" : "document reader");
    ASSERT_TRUE(List(path, false, false, preview, 0));
    // In the second round this also proves the reset: the first round ended with the mode on, and
    // the new listing has to turn it off.
    EXPECT_FALSE(modUnZIP::ZipTempNameMode);
    const std::string out = pmtest::FreshFolder("out") + "/";
    // A folder entry unpacks to nothing: the extraction goes the second way from then on.
    EXPECT_TRUE(modUnZIP::ExtractZipFile(path, "Sub/", out, "Sub/", false, preview));
    EXPECT_TRUE(modUnZIP::ZipTempNameMode);
    // In this mode the entry is unpacked under a temporary name and then given its real one. The
    // file must therefore end up in its subfolder, with no temporary file left there or in the
    // folder above.
    EXPECT_TRUE(modUnZIP::ExtractZipFile(path, "Sub/p2.jpg", out, "Sub/p2.jpg", false, preview));
    EXPECT_EQ(Read(out + "Sub/p2.jpg"), "two");
    EXPECT_FALSE(fs::exists(out + "tmp.exttmp.jpg"));
    EXPECT_FALSE(fs::exists(out + "Sub/tmp.exttmp.jpg"));
    EXPECT_TRUE(modUnZIP::ZipTempNameMode);
  }
}

}  // namespace
}  // namespace archivetest
