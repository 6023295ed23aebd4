// Creating comic archives from a page list, as the creation window runs the job: names, formats,
// page sources, the writers' outcomes and the rar program's road.
#include "containers/jobs/modCreateCompressedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "ArchiveFixture.h"
#include "RarFixture.h"
#include "ZipTestSupport.h"
#include "app/ProgramJobRunners.h"
#include "containers/CZip.h"
#include "containers/PageNameOrder.h"
#include "containers/ZipWriter.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modProcessProgress.h"
#include "containers/modUnZIP.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modSaveGDIProperties.h"
#include "platform/Process.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/PictureBox.h"
#include "support/ArchiveStandIns.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
namespace jobs = modProcessProgress;
using modCreateCompressedFile::EntryName;
using Texts = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Cuts tool output at each newline. Text after the last newline is dropped, so "a\nb\n" gives
// {"a", "b"} but "a\nb" gives only {"a"}. No text at all gives no lines, so callers can pass a
// tool's optional output straight in.
Texts Lines(const std::optional<std::string>& text) {
  Texts lines;
  if (!text) return lines;
  size_t start = 0;
  for (size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text->substr(start, end - start));
  return lines;
}

// The entries of an archive in order, and their bytes (bsdtar reads both kinds).
Texts EntriesOf(const std::string& archive) {
  // An archive that was not made must come out here as an empty list; the tests of failed runs
  // compare against that.
  return Lines(ziptest::ToolOutput({"bsdtar", "-tf", archive}));
}
// Runs bsdtar once to list the names and once more per entry for its bytes. The map drops the
// archive's order, so tests of order use EntriesOf. bsdtar takes the name as a glob pattern, so an
// entry with square brackets in its name would not match itself.
Files FilesOf(const std::string& archive) {
  Files files;
  // "?" marks an entry that is listed but could not be read, so it shows up in a comparison
  // instead of passing for an empty page.
  for (const std::string& name : EntriesOf(archive))
    files[name] = ziptest::ToolOutput({"bsdtar", "-xOf", archive, name}).value_or("?");
  return files;
}

// The library call throws when the folder does not exist, so a temporary folder that was removed
// altogether fails the test rather than counting as empty.
bool IsEmptyFolder(const std::string& folder) {
  return fs::is_empty(folder);
}

// The names in a folder, sorted.
Texts FileNames(const std::string& folder) {
  // Sorting is needed because a directory iterator gives names in no defined order.
  Texts names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The page loader: counts decodes; a page is found, as a small picture, when its file exists or
// the extractors hold it.
struct FakeLoader : imaging::ImagingHooks {
  // Must be set before the first load, since calling an empty std::function throws. The fixture's
  // constructor sets it.
  std::function<bool(const std::string&)> found;
  int loads = 0;
  // One element per load: whether the job asked for the filters on that page. Its length therefore
  // equals `loads` unless a test resets just one of them.
  std::vector<bool> filtered;
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& page, const std::string&,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    // Counted before the page is looked up, so a page that is not found still counts as a load.
    ++loads;
    filtered.push_back(options.applyFilters);
    if (!found(page)) return {};
    tk::Bitmap32 pixels;
    pixels.Allocate(2, 2, 0x336699);
    target.SetPicture(tk::MakePicture(pixels));
    return {.found = true};
  }
};

// What an entry holds: a picture's format by its first bytes, else its text.
std::string PictureKind(const std::string& bytes) {
  if (bytes.starts_with("\x89PNG")) return "PNG picture";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "JPEG picture";
  return bytes;
}

// An open archive's entries, in the rows of every archive kind until `rows` is reset.
struct FakeExtractors {
  Files entries;
  // The archive kind passed with each extraction, in call order. Tests also use its size as the
  // number of pages asked for so far.
  std::vector<int> kinds;
  bool answerWithoutFile = false;  // as an extractor meeting a wrong password does
  std::function<void()> duringExtraction;
  bool Extract(int kind, const std::string& entry, const std::string& folder, const std::string& fileName) {
    // Recorded before anything else, so `duringExtraction` already sees the current page counted:
    // in the third extraction the size is 3.
    kinds.push_back(kind);
    if (duringExtraction) duringExtraction();
    if (answerWithoutFile) return true;
    // Looked up with count, because operator[] would add an empty entry and turn a missing page
    // into one that exists.
    if (!entries.count(entry)) return false;
    // Folder and name are joined without a separator, so the folder passed in has to end with a
    // slash.
    return pmtest::WriteFile(folder + fileName, entries[entry]);
  }
  std::optional<pmtest::ScopedReaderRows> rows{
      std::in_place, [this](int16_t kind, const std::string&, const std::string& entry, const std::string& folder,
                            const std::string& fileName, bool) { return Extract(kind, entry, folder, fileName); }};
};

// Puts the global creation settings into a known state, supplies pages from a folder or from the
// fake archive, and runs the job through its modal window. The usual order in a test is settings
// first, then ImagePages or ArchivePages, then Create, then a look at the archive and at the
// temporary folder.
class CreateComicTest : public ArchiveTest {
 protected:
  // Both folders get a closing slash here, so tests form paths by simply appending a file name.
  CreateComicTest() : pages(pmtest::FreshFolder("pages") + "/"), out(pmtest::FreshFolder("made") + "/") {
    using namespace modMainStart;
    // These settings are global and could carry over from an earlier test, so each test starts by
    // writing them again.
    for (int slot : {86, 242, 290, 295}) AppConfig.Slot(slot) = "0";
    AppConfig.Slot(294) = "1";
    // As the tests use this mode, 1 creates without a password, 2 uses CreatePassword, and 0 means
    // the options were cancelled.
    CreatePasswordMode = 1;
    OpenMode = modMainStart::OpenModes::Images;
    TempFolder = pmtest::FreshFolder("PMTEMP") + "/";
    // Reads the extractor's entries at the time of each call, so entries a test adds or erases
    // later are taken into account.
    loader.found = [this](const std::string& page) { return fs::exists(page) || extractors.entries.count(page); };
  }
  // The job list pointer and the ZIP limits are globals that outlive the fixture. Clearing them
  // keeps a lowered entry limit, or a pointer to this test's list, from reaching the next test.
  ~CreateComicTest() override {
    jobs::JobList = nullptr;
    modCreateCompressedFile::ZipArchiveLimits = {};
  }

  // Image files of these names in the pages folder (content: "bytes of " and the name), listed in
  // this order.
  void ImagePages(const Texts& names) {
    // Only the list is emptied. Page files from an earlier call stay in the folder, which does no
    // harm because the job is given the list.
    holder.ListInputAux.Clear();
    for (const std::string& name : names) {
      pmtest::WriteFile(pages + name, "bytes of " + name);
      holder.ListInputAux.AddItem(pages + name);
    }
  }
  // An open archive of `kind` holding these entries.
  void ArchivePages(int16_t kind, const std::string& archive, const Texts& names) {
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = kind;
    holder.ListInputAux.Clear();
    holder.ListInputAux.SetTag(archive);
    for (const std::string& name : names) {
      extractors.entries[name] = "bytes of " + name;
      holder.ListInputAux.AddItem(name);
    }
  }

  // Runs the job in the creation window as the create command shows it; the window's last line.
  // `barAtEnd` gets how much of its frame the bar filled then.
  std::string Create(bool zip, const std::string& archive, const std::string& rarProgram = "") {
    // Captured by reference in the handler below. That is sound because the modal Show returns
    // only after the handler has run, while this variable is still alive.
    std::string line;
    // The handler has to be registered before Show, which blocks until the window is closed.
    host.OnModal<frmProgressCreateCb>([&line, this](frmProgressCreateCb& window) {
      line = window.LblCreating.Caption();
      // Kept as a fraction of the frame's width, from 0 to 1, so tests do not depend on the
      // window's size in pixels.
      barAtEnd = window.Shape2.Width() / window.Shape1.Width();
      // Presses the window's button so that the modal Show can return. The caption and the bar are
      // read first, while the window still holds them.
      window.cmdAceptar.SetValue(true);
    });
    jobs::SetCreateCbJob(holder.ListInputAux, archive, zip, rarProgram);
    tk::FormOf<frmProgressCreateCb>().Show(tk::vbModal);
    return line;
  }

  std::string pages, out;
  double barAtEnd = 0;
  FakeLoader loader;
  // Declared after `loader` so that the hook is withdrawn before the loader it refers to is
  // destroyed.
  imaging::ScopedImagingHooks scopedLoader{loader};
  FakeExtractors extractors;
  pmtest::ScopedWorkerFolder worker;  // empty: the worker has no copy
};

// --- Names ---

TEST(CreateComicNames, AnArchivesNamesComeFromThePagesFileNames) {
  struct Case {
    const char* name;
    std::string page;
    bool zip;
    int32_t index, count;
    bool numbered;
    // Empty when the page path yields no usable file name.
    std::optional<std::string> entry;
  };
  // The number is index + 1, padded with zeros to as many digits as the page count has: index 0 of
  // 25 gives "01_", index 998 of 999 gives "999_", index 0 of 1000 gives "0001_". Square brackets
  // turn into round ones for ZIP only. A path ending in a slash, ".." or "." gives no name, even
  // when numbering is on.
  const Case cases[] = {
      {"a file name", "/comics/a/p1.jpg", true, 0, 3, false, "p1.jpg"},
      {"an archive's name with \\", "sub\\p1.jpg", false, 0, 3, false, "p1.jpg"},
      {"brackets in ZIP", "/c/[a] b].jpg", true, 0, 3, false, "(a) b).jpg"},
      {"brackets in RAR", "/c/[a] b].jpg", false, 0, 3, false, "[a] b].jpg"},
      {"numbered, 25 pages", "p.jpg", true, 0, 25, true, "01_p.jpg"},
      {"the last of 25", "p.jpg", true, 24, 25, true, "25_p.jpg"},
      {"100 pages", "p.jpg", true, 0, 100, true, "001_p.jpg"},
      {"999 pages", "p.jpg", true, 998, 999, true, "999_p.jpg"},
      {"1000 pages", "p.jpg", true, 0, 1000, true, "0001_p.jpg"},
      {"no file name", "sub/", true, 0, 3, true, std::nullopt},
      {"a level up", "sub/..", true, 0, 3, false, std::nullopt},
      {"the level itself", ".", false, 0, 3, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EntryName(c.page, c.zip, c.index, c.count, c.numbered), c.entry);
  }
}

// Checks the rule on bare lists first, then its effect on a real archive. Numbers are what keeps
// the reading order when a reader sorts entries by name.
TEST_F(CreateComicTest, PagesOutOfNameOrderAreNumberedInListOrder) {
  struct Case {
    const char* name;
    Texts pages;
    bool numbered;
  };
  // "10.jpg" comes before "9.jpg" because '1' sorts before '9', so that list counts as sorted. Two
  // pages named a.jpg in different folders would end up under one entry name, so they need numbers
  // although their order is fine.
  const Case cases[] = {
      {"name order, letter case aside", {"a.jpg", "B.jpg", "c.jpg"}, false},
      {"the list's text order, not numbers", {"10.jpg", "9.jpg"}, false},
      {"a page moved", {"B.jpg", "a.jpg", "c.jpg"}, true},
      {"two pages of one name", {"a.jpg", "sub/a.jpg"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.ListInputAux.Clear();
    for (const std::string& page : c.pages) holder.ListInputAux.AddItem(page);
    EXPECT_EQ(containers::IsFilesInListSorted(holder.ListInputAux), !c.numbered);
  }

  Texts names, expected;
  // Names run from p101.jpg to p125.jpg, all of one length so that text order is number order.
  // Swapping the first two is the only thing that makes the list unsorted.
  for (int i = 1; i <= 25; ++i) names.push_back("p" + std::to_string(100 + i) + ".jpg");
  std::swap(names[0], names[1]);
  // With 25 pages the numbers have two digits. The swapped list starts 01_p102.jpg, 02_p101.jpg,
  // 03_p103.jpg.
  for (int i = 0; i < 25; ++i) expected.push_back((i < 9 ? "0" : "") + std::to_string(i + 1) + "_" + names[i]);
  ImagePages(names);
  EXPECT_EQ(Create(true, out + "x.cbz"), "x.cbz created successfully");
  EXPECT_EQ(EntriesOf(out + "x.cbz"), expected);
}

// --- Formats ---

TEST_F(CreateComicTest, PagesChangeFormatOnlyWhenAskedAndKeepTheirBytesOtherwise) {
  struct Case {
    const char* name;
    int16_t format;
    bool improve;
    Files entries;  // the archive's
  };
  // Format 0 copies bytes, 1 makes JPEG and 2 makes PNG. The heic page becomes a JPEG even when
  // PNG is asked for. Improving with format 0 keeps q.png a PNG but also turns r.heic into r.jpg.
  // The brackets of "[a].jpg" become round in each row because the archive is a ZIP.
  const Case cases[] = {
      {"as they are",
       0,
       false,
       {{"(a).jpg", "bytes of [a].jpg"}, {"q.png", "bytes of q.png"}, {"r.heic", "bytes of r.heic"}}},
      {"PNG", 2, false, {{"(a).png", "PNG picture"}, {"q.png", "PNG picture"}, {"r.jpg", "JPEG picture"}}},
      {"JPEG", 1, false, {{"(a).jpg", "JPEG picture"}, {"q.jpg", "JPEG picture"}, {"r.jpg", "JPEG picture"}}},
      {"improved", 0, true, {{"(a).jpg", "JPEG picture"}, {"q.png", "PNG picture"}, {"r.jpg", "JPEG picture"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::CreateImageFormat = c.format;
    modMainStart::AppConfig.Slot(86) = c.improve ? "1" : "0";
    // One loader serves the whole table, so its records have to be emptied before each run.
    loader.loads = 0;
    loader.filtered.clear();
    ImagePages({"[a].jpg", "q.png", "r.heic"});
    const std::string zip = out + c.name + ".cbz";
    EXPECT_EQ(Create(true, zip), std::string(c.name) + ".cbz created successfully");
    Files kinds;
    for (const auto& [name, bytes] : FilesOf(zip)) kinds[name] = PictureKind(bytes);
    EXPECT_EQ(kinds, c.entries);
    // Pages kept as they are must not be decoded at all; otherwise each of the three is loaded
    // exactly once.
    EXPECT_EQ(loader.loads, c.format == 0 && !c.improve ? 0 : 3);
    // Filters go with improving, not with converting: three times false for PNG and JPEG, three
    // times true for "improved", and an empty list when nothing was loaded.
    EXPECT_EQ(loader.filtered, std::vector<bool>(static_cast<size_t>(loader.loads), c.improve));
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
  }
}

TEST_F(CreateComicTest, PagesAreImprovedWhenAnImprovementIsOn) {
  struct Case {
    const char* name;
    std::string written, colours, cropping, container;
    bool ascii;
    bool improve;
  };
  // "written" overrules the rest: with "0" the answer is no even with colours, cropping and ASCII
  // view on. Cropping "1" applies whatever the container, including none, while "2" needs a comic
  // extension, so a.CBZ passes in capitals and a.zip does not.
  const Case cases[] = {
      {"nothing on", "1", "0", "0", "a.cbz", false, false},
      {"colour filters", "1", "1", "0", "a.cbz", false, true},
      {"but improved pages are not wanted", "0", "1", "1", "a.cbz", true, false},
      {"cropping everywhere", "1", "0", "1", "", false, true},
      {"cropping for a comic archive", "1", "0", "2", "a.CBZ", false, true},
      {"cropping for comics, in a zip", "1", "0", "2", "a.zip", false, false},
      {"the ASCII-art view", "1", "0", "0", "a.zip", true, true},
  };
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(294) = c.written;
    modMainStart::AppConfig.Slot(86) = c.colours;
    modMainStart::AppConfig.Slot(290) = c.cropping;
    modProcessProgress::JobPageView.ascii = c.ascii;
    EXPECT_EQ(modCreateCompressedFile::ImprovePages(c.container), c.improve);
  }
  // The fixture does not reset this global, so the test has to do it or the last row's ASCII view
  // would remain on for later tests.
  modProcessProgress::JobPageView = {};
}

// --- Page sources ---

TEST_F(CreateComicTest, PagesComeFromTheOpenArchiveTheWorkersCopiesOrTheirFiles) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    int16_t kind;
    std::string container;
    bool copyTaken;  // the worker's copy of page 2 (7z and tar pages always come from the archive)
  };
  const Case cases[] = {
      {"a cbz", modMainStart::OpenModes::Archive, 1, "c.cbz", true},
      {"a cbr", modMainStart::OpenModes::Archive, 0, "c.cbr", true},
      {"a cb7", modMainStart::OpenModes::Archive, 3, "c.cb7", false},
      {"a folder", modMainStart::OpenModes::Images, 0, "", false},
  };
  // The copy's text differs from what the extractors and the page files hold, so the bytes in the
  // finished archive tell which source page 2 came from.
  const std::string copy = worker.Copy("p2.jpg", "the worker's copy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    extractors.kinds.clear();
    if (c.openMode == modMainStart::OpenModes::Archive) {
      ArchivePages(c.kind, pages + c.container, {"p1.jpg", "p2.jpg", "p3.jpg"});
    } else {
      modMainStart::OpenMode = modMainStart::OpenModes::Images;
      ImagePages({"p1.jpg", "p2.jpg", "p3.jpg"});
    }
    // A RAR is made here without naming a rar program, so the program's own writer does the work.
    const std::string rar = out + c.name + ".cbr";
    EXPECT_EQ(Create(false, rar), std::string(c.name) + ".cbr created successfully");
    EXPECT_EQ(FilesOf(rar), (Files{{"p1.jpg", "bytes of p1.jpg"},
                                   {"p2.jpg", c.copyTaken ? "the worker's copy" : "bytes of p2.jpg"},
                                   {"p3.jpg", "bytes of p3.jpg"}}));
    // With the worker's copy of p2.jpg taken, only p1.jpg and p3.jpg are extracted, hence 2.
    // Without it the archive gives 3 pages, and a folder needs no extraction at all.
    const size_t extracted = c.openMode != modMainStart::OpenModes::Archive ? 0 : c.copyTaken ? 2 : 3;
    // Checks the number of extractions and, at the same time, that each was asked for with the
    // open archive's kind.
    EXPECT_EQ(extractors.kinds, std::vector<int>(extracted, c.kind));
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
    // The copy belongs to the worker, so the job may read it but must not move or delete it with
    // its own temporary files.
    EXPECT_TRUE(fs::exists(copy));
  }
}

// --- Outcomes ---

TEST_F(CreateComicTest, MissingPagesAreLeftOutAndCountedAndNoPageIsNoArchive) {
  struct Case {
    const char* name;
    bool zip;
    Texts missing;
    bool extractorWithoutFile = false;
    std::string line;
    // Left empty where no archive may exist; the file check further down is derived from this.
    Texts entries;
  };
  const Case cases[] = {
      {"every page missing, ZIP",
       true,
       {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"},
       false,
       "Error creating x.cbz"},
      {"every page missing, RAR",
       false,
       {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"},
       false,
       "Error creating x.cbr"},
      {"an extractor that wrote nothing", true, {}, true, "Error creating x.cbz"},
      {"two of five missing",
       true,
       {"p2.jpg", "p4.jpg"},
       false,
       "x.cbz created successfully (2 of 5 pages could not be added)",
       {"ConfigPresentation.txt", "p1.jpg", "p3.jpg", "p5.jpg"}},
  };
  // A side file alone does not make an archive.
  modMainStart::CreatePresentation = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Listing the pages again brings back those the previous case erased from the fake archive.
    ArchivePages(1, pages + "c.cbz", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
    for (const std::string& page : c.missing) extractors.entries.erase(page);
    // Here the extractor reports success yet writes no file, so the job has to look for the page
    // itself and not rely on the answer.
    extractors.answerWithoutFile = c.extractorWithoutFile;
    const std::string archive = out + (c.zip ? "x.cbz" : "x.cbr");
    EXPECT_EQ(Create(c.zip, archive), c.line);
    EXPECT_EQ(EntriesOf(archive), c.entries);
    EXPECT_EQ(fs::exists(archive), !c.entries.empty());
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
    // Several rows use the same file name, so each starts without the previous result. Removing a
    // file that is not there is no error in this library call.
    fs::remove(archive);
  }
}

TEST_F(CreateComicTest, NothingHappensAfterTheOptionsWereCancelled) {
  modMainStart::CreatePasswordMode = 0;
  ImagePages({"p1.jpg"});
  // Called directly and not through Create, because no window is expected to open whose handler
  // could run.
  EXPECT_EQ(modCreateCompressedFile::CreateZipArchive(holder.ListInputAux, out + "x.cbz"),
            jobs::CreateOutcome::Cancelled);
  EXPECT_FALSE(fs::exists(out + "x.cbz"));
  // Looks through the forms that exist, so even a window that was created but not shown would be
  // noticed.
  for (tk::Form* form : tk::ExistingForms()) EXPECT_NE(form->Name(), "frmProgressCreateCb");
}

// Three readers have to agree on which entries are encrypted or on the password: the program's
// own, zipinfo, and the unzip and 7zz tools.
TEST_F(CreateComicTest, APasswordProtectsThePagesAndNotTheSideFiles) {
  modMainStart::CreatePasswordMode = 2;
  modMainStart::CreatePassword = "sesame";
  modMainStart::CreateAddBanner = true;
  modMainStart::CreatePresentation = true;
  // notes.txt is in the page list, so it must be encrypted although it is a text file like the two
  // side files. What counts is being a page, not the extension.
  ImagePages({"notes.txt", "p1.jpg"});
  const std::string zip = out + "locked.cbz";
  ASSERT_EQ(Create(true, zip), "locked.cbz created successfully");

  CZip reader;
  ASSERT_EQ(reader.Get_Contents(zip), 0);
  const std::map<std::string, bool> expected = {
      {"ConfigPresentation.txt", false}, {"FileInfo.txt", false}, {"p1.jpg", true}, {"notes.txt", true}};
  std::map<std::string, bool> encrypted;
  // The reader numbers its entries from 1, so the loop includes FileCount itself.
  for (int32_t i = 1; i <= reader.FileCount(); ++i) encrypted[reader.FileNameUtf8(i)] = reader.Encrypted(i);
  EXPECT_EQ(encrypted, expected);
  const std::string unpacked = pmtest::FreshFolder("unpacked");
  ASSERT_EQ(reader.UnPackOneFile(zip, "p1.jpg", unpacked, "p1.jpg", "sesame"), CZip::kUnpackOk);
  EXPECT_EQ(Read(unpacked + "/p1.jpg"), "bytes of p1.jpg");
  // zipinfo shows an encrypted entry's kind in capitals.
  std::map<std::string, bool> shownEncrypted;
  for (const std::string& line : Lines(ziptest::ToolOutput({"zipinfo", zip}))) {
    // Only entry lines start with file permissions; this skips zipinfo's heading and its totals.
    if (line.rfind("-rw", 0) != 0) continue;
    std::istringstream words(line);
    std::string mode, version, host, size, kind;
    words >> mode >> version >> host >> size >> kind;
    // The name is taken from after the last space, which works only because no entry name in this
    // test contains one.
    shownEncrypted[line.substr(line.rfind(' ') + 1)] = std::isupper(static_cast<unsigned char>(kind[0]));
  }
  EXPECT_EQ(shownEncrypted, expected);
  // A full test with the password makes the tools decrypt each entry and check its CRC, beyond
  // just reading the flags.
  EXPECT_TRUE(ziptest::ToolOutput({"unzip", "-tq", "-P", "sesame", zip}));
  EXPECT_TRUE(ziptest::ToolOutput({"7zz", "t", "-psesame", zip}));
}

TEST_F(CreateComicTest, AFailureEndsTheRunWithItsReasonAndLeavesNoArchive) {
  struct Case {
    const char* name;
    bool zip = true;
    std::string archive = "x.cbz";
    std::string password;
    uint32_t maxEntries = 0xFFFF;
    std::string reason;  // part of the box's text
    bool existsAfter = false;
  };
  // A directory under the archive's name stands in the way of the last row's run. It has to
  // survive, which is why that row expects the path to exist afterwards.
  fs::create_directory(out + "folder.cbz");
  // With three pages, a limit of 2 entries is passed at the third. The other rows fail over the
  // password or the target path.
  const Case cases[] = {
      {.name = "a password Windows-1252 lacks", .password = "日本", .reason = "password holds characters"},
      {.name = "a password for the own RAR writer",
       .zip = false,
       .archive = "x.cbr",
       .password = "sesame",
       .reason = "Only the rar program"},
      {.name = "past the ZIP limits", .maxEntries = 2, .reason = "limits of the ZIP format"},
      {.name = "a missing folder", .archive = "gone/x.cbz", .reason = "No such file or directory"},
      {.name = "a folder in the way", .archive = "folder.cbz", .reason = "Is a directory", .existsAfter = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::CreatePasswordMode = c.password.empty() ? 1 : 2;
    modMainStart::CreatePassword = c.password;
    modCreateCompressedFile::ZipArchiveLimits.maxEntries = c.maxEntries;
    ImagePages({"p1.jpg", "p2.jpg", "p3.jpg"});
    const size_t boxes = host.MsgBoxes().size();
    // The answer is queued before the run because the message box comes up inside Create, which
    // does not return until the run is over.
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_EQ(Create(c.zip, out + c.archive), "Error creating " + fs::path(c.archive).filename().string());
    // Exactly one box per failure: the reason must be shown, and shown once.
    ASSERT_EQ(BoxesSince(boxes).size(), 1u);
    EXPECT_NE(BoxesSince(boxes)[0].find(c.reason), std::string::npos) << BoxesSince(boxes)[0];
    EXPECT_EQ(fs::exists(out + c.archive), c.existsAfter);
  }
}

TEST_F(CreateComicTest, CancelLeavesNoArchiveAndNoPageInTheTemporaryFolder) {
  ArchivePages(1, pages + "c.cbz", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
  extractors.duringExtraction = [this] {
    // The third extraction is already in the count when this runs, so Cancel arrives while page 3
    // is being fetched and pages 4 and 5 must not be asked for.
    if (extractors.kinds.size() == 3) tk::FormOf<frmProgressCreateCb>().cmdCancelar.SetValue(true);
  };
  EXPECT_EQ(Create(true, out + "x.cbz"), "Cancelled by user");
  EXPECT_EQ(extractors.kinds.size(), 3u);
  EXPECT_FALSE(fs::exists(out + "x.cbz"));
  EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
}

// Cancel at the 19th of 150 pages: the job stops after that page, and the bar stays where it got to,
// the 18 pages before it (the bar grows as a page begins).
TEST_F(CreateComicTest, ACancelledCreationLeavesTheBarWhereItStopped) {
  Texts names;
  // Names from p1001.jpg to p1150.jpg have equal length and so stay in list order.
  for (int i = 1; i <= 150; ++i) names.push_back("p" + std::to_string(1000 + i) + ".jpg");
  ArchivePages(1, pages + "c.cbz", names);
  extractors.duringExtraction = [this] {
    if (extractors.kinds.size() == 19) tk::FormOf<frmProgressCreateCb>().cmdCancelar.SetValue(true);
  };
  EXPECT_EQ(Create(true, out + "x.cbz"), "Cancelled by user");
  EXPECT_EQ(extractors.kinds.size(), 19u);
  // 18 of 150 pages is 0.12. The tolerance of half a page, about 0.0033, is small enough that a
  // bar standing at 17 or 19 pages would fail.
  EXPECT_NEAR(barAtEnd, 18.0 / 150, 0.5 / 150);
}

// A creation that ends before its archive is whole, over a file the user agreed to replace: that
// file keeps its bytes, and nothing of the new archive is left beside it. The program's end asked
// for (a termination signal, the session's end) is a Cancel.
TEST_F(CreateComicTest, ACreationEndedHalfWayLeavesTheEarlierFileAsItWas) {
  struct Case {
    const char* name;
    bool zip;
    size_t cancelAtPage = 0;  // 0: not cancelled
    bool byTheEnd = false;    // the cancel is the program's end asked for
    uint32_t maxEntries = 0xFFFF;
    bool pagesMissing = false;
    std::string line;
  };
  const Case cases[] = {
      {.name = "cancelled at the third page, ZIP", .zip = true, .cancelAtPage = 3, .line = "Cancelled by user"},
      {.name = "cancelled at the third page, RAR", .zip = false, .cancelAtPage = 3, .line = "Cancelled by user"},
      {.name = "the end asked at the third page, ZIP",
       .zip = true,
       .cancelAtPage = 3,
       .byTheEnd = true,
       .line = "Cancelled by user"},
      {.name = "the end asked at the third page, RAR",
       .zip = false,
       .cancelAtPage = 3,
       .byTheEnd = true,
       .line = "Cancelled by user"},
      {.name = "past the ZIP limits", .zip = true, .maxEntries = 2, .line = "Error creating x.cbz"},
      {.name = "no page could be read", .zip = false, .pagesMissing = true, .line = "Error creating x.cbr"},
  };
  const Texts names = {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A request to end the program is process-wide, so it must not carry over from one case to the
    // next, or the next run would stop before its pages.
    const pmtest::EndRequestCleared cleared;
    ArchivePages(1, pages + "c.cbz", names);
    if (c.pagesMissing) extractors.entries.clear();
    extractors.kinds.clear();
    extractors.duringExtraction = [&] {
      // cancelAtPage 0 never matches, because at least one extraction has been recorded by the
      // time this runs.
      if (extractors.kinds.size() != c.cancelAtPage) return;
      if (c.byTheEnd)
        platform::RequestEnd();
      else
        tk::FormOf<frmProgressCreateCb>().cmdCancelar.SetValue(true);
    };
    modCreateCompressedFile::ZipArchiveLimits.maxEntries = c.maxEntries;
    // Only the row with the lowered limit brings up a message box, so only that one gets an answer
    // queued.
    if (c.maxEntries != 0xFFFF) host.AnswerMsgBox(tk::vbOK);
    const std::string made = pmtest::FreshFolder("made") + "/", name = c.zip ? "x.cbz" : "x.cbr";
    pmtest::WriteFile(made + name, "the earlier comic");
    EXPECT_EQ(Create(c.zip, made + name), c.line);
    if (c.cancelAtPage != 0) {
      EXPECT_EQ(extractors.kinds.size(), c.cancelAtPage);
    }
    EXPECT_EQ(pmtest::ReadFile(made + name), "the earlier comic");
    // The earlier file must be alone in the folder: a leftover temporary archive would show up
    // here as a second name.
    EXPECT_EQ(FileNames(made), Texts{name});
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
  }
}

// Pages of a real cbz, extracted by the program's reader, into a cbr of the program's writer.
TEST_F(CreateComicTest, AComicArchiveBecomesAnotherKind) {
  // Takes the fake extractors away so that the pages pass through the program's own ZIP reader.
  extractors.rows.reset();
  containers::ZipWriter writer;
  const std::string cbz = pages + "c.cbz";
  ASSERT_TRUE(writer.Open(cbz));
  const Files contents = {{"p1.jpg", "first page"}, {"Café 2.png", "second page"}};
  for (const auto& [name, bytes] : contents)
    ASSERT_EQ(writer.AddBytes(bytes, name, false), containers::AddResult::Added);
  ASSERT_TRUE(writer.Finish());
  std::string info, presentation;
  // Fills the list the way opening the archive does, including the name with a non-ASCII letter.
  ASSERT_TRUE(modUnZIP::ListZipImages(cbz, holder.ListInputAux, false, true, false, info, presentation, false, -1));
  // The list's tag is where the job finds the path of the archive the pages belong to, as in
  // ArchivePages.
  holder.ListInputAux.SetTag(cbz);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  EXPECT_EQ(Create(false, out + "c.cbr"), "c.cbr created successfully");
  // Both names come back without numbers, so the listing must have put them in name order, and
  // "Café 2.png" must survive the way from ZIP to RAR unchanged.
  EXPECT_EQ(FilesOf(out + "c.cbr"), contents);
}

// --- The rar program ---

// Stands in for rar: records each call's arguments and its command line as the system shows it,
// asks for the password twice on its terminal when given -p, sleeps in the call named by
// RAR_SLEEP_CALL, appends a header and the files to the archive and exits with RAR_EXIT.
constexpr const char* kFakeRar = R"(#!/bin/sh
log="$RAR_LOG"
n=$(( $(cat "$log.count" 2>/dev/null || echo 0) + 1 ))
echo $n > "$log.count"
echo "call" >> "$log"
for a in "$@"; do echo "$a" >> "$log"; done
tr '\0' ' ' < /proc/$$/cmdline >> "$log.cmdline"; echo >> "$log.cmdline"
for a in "$@"; do [ "$a" = "-p" ] && ask=1; done
if [ -n "$ask" ]; then
  printf 'Enter password (will not be echoed) for %s: ' "$3"; read -r first
  printf '\nReenter password: '; read -r second
  echo "$first|$second" >> "$log.answers"
fi
if [ "$n" = "$RAR_SLEEP_CALL" ]; then echo $$ > "$log.pid"; sleep 30; fi
archive=$3; shift 3
if [ -z "$RAR_NOTHING" ]; then
  printf '%0200d' 0 >> "$archive"
  for f in "$@"; do [ "$f" = "-p" ] || cat "$f" >> "$archive"; done
fi
exit ${RAR_EXIT:-0}
)";

// Runs the same creation with a shell script in place of rar. The script leaves its records in
// files beside `log`, and the RAR_ variables a test sets steer it through the environment it
// inherits.
class RarProgramTest : public CreateComicTest {
 protected:
  RarProgramTest() {
    rar = pmtest::FreshFolder("bin") + "/rar";
    pmtest::WriteFile(rar, kFakeRar);
    // The script needs the execute permission, which a newly written file does not have.
    fs::permissions(rar, fs::perms::owner_all);
    log = pmtest::FreshFolder("log") + "/calls";
    logVariable.emplace("RAR_LOG", log);
  }
  // Each call's arguments.
  std::vector<Texts> Calls() const {
    std::vector<Texts> calls;
    for (const std::string& line : Lines(pmtest::ReadFile(log))) {
      if (line == "call")
        calls.emplace_back();
      else
        calls.back().push_back(line);
    }
    return calls;
  }
  // The archive rar was given: the chosen file name in a new folder of its own beside the chosen
  // name, gone once the run has ended.
  std::string StagedArchive() const {
    // The third argument of the first call, after "a" and "-ep". at() throws when rar was not
    // called, so a run that never got that far fails here instead of reading past the end.
    const std::string staged = Calls().at(0).at(2);
    EXPECT_EQ(fs::path(staged).filename(), "x.cbr");
    EXPECT_EQ(fs::path(staged).parent_path().parent_path().string() + "/", out);
    EXPECT_TRUE(fs::path(staged).parent_path().filename().string().starts_with("x.cbr.pmtmp"));
    // This makes the method usable only after Create has returned; during a run the folder is
    // meant to exist.
    EXPECT_FALSE(fs::exists(fs::path(staged).parent_path()));
    return staged;
  }
  // The argument list expected for one call. Files are named in the temporary folder, not where
  // the user keeps them, and "-p" stands last and bare, without the password.
  Texts Batch(const Texts& names, bool password) const {
    Texts arguments = {"a", "-ep", StagedArchive()};
    for (const std::string& name : names) arguments.push_back(modMainStart::TempFolder + name);
    if (password) arguments.push_back("-p");
    return arguments;
  }

  std::string rar, log;
  std::optional<rartest::ScopedVariable> logVariable;
};

TEST_F(RarProgramTest, PagesGoInBatchesOfTenAndThePasswordOnlyToItsTerminal) {
  modMainStart::CreatePasswordMode = 2;
  modMainStart::CreatePassword = "sesame";
  modMainStart::CreateAddBanner = true;
  Texts names;
  // The padded numbers keep the list in name order, so the pages reach rar under their own names.
  for (int i = 1; i <= 25; ++i) names.push_back((i < 10 ? "p0" : "p") + std::to_string(i) + ".jpg");
  ImagePages(names);
  EXPECT_EQ(Create(false, out + "x.cbr", rar), "x.cbr created successfully");

  const auto from = [&](int first, int last) { return Texts(names.begin() + first, names.begin() + last); };
  // Four calls: the side file alone and without a password, then 10, 10 and 5 pages with one.
  EXPECT_EQ(Calls(), (std::vector<Texts>{Batch({"FileInfo.txt"}, false), Batch(from(0, 10), true),
                                         Batch(from(10, 20), true), Batch(from(20, 25), true)}));
  // Three of the four calls ask for the password, and each must receive it twice, for the question
  // and its repetition.
  EXPECT_EQ(Lines(pmtest::ReadFile(log + ".answers")), Texts(3, "sesame|sesame"));
  const std::string commandLines = pmtest::ReadFile(log + ".cmdline");
  // Shows that the command lines really were recorded. Without this, the search for the password
  // below would also pass on an empty log.
  EXPECT_NE(commandLines.find(" -ep "), std::string::npos);
  EXPECT_EQ(commandLines.find("sesame"), std::string::npos);
  EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
  // The job deletes its temporary page files, and this confirms that the user's own page is not
  // among what it deleted.
  EXPECT_TRUE(fs::exists(pages + "p01.jpg"));
}

// Exit status 0 and 1 pass, any other fails. rar adds to an archive that is there, so a file
// under the archive's name must not become part of the new one; a failed run leaves it as it was.
TEST_F(RarProgramTest, ItsExitStatusIsJudgedOnAFreshArchive) {
  struct Case {
    const char* name;
    std::string status;
    bool writesNothing;
    std::string reason;  // "" when the run passes
  };
  const Case cases[] = {
      {"success", "0", false, ""},
      {"a warning", "1", false, ""},
      {"an error", "2", false, "exit status 2"},
      {"no archive written", "0", true, "did not write the archive"},
  };
  ImagePages({"p1.jpg", "p2.jpg"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rartest::ScopedVariable status("RAR_EXIT", c.status);
    // Set only in the last row, where the script exits with 0 but writes no archive, so the status
    // alone must not count as success.
    std::optional<rartest::ScopedVariable> nothing;
    if (c.writesNothing) nothing.emplace("RAR_NOTHING", "1");
    const size_t boxes = host.MsgBoxes().size();
    if (!c.reason.empty()) host.AnswerMsgBox(tk::vbOK);
    // If rar were pointed at this file, the script would append to it and the old text would turn
    // up in the new archive.
    pmtest::WriteFile(out + "x.cbr", "left by an earlier run");
    EXPECT_EQ(Create(false, out + "x.cbr", rar),
              c.reason.empty() ? "x.cbr created successfully" : "Error creating x.cbr");
    if (c.reason.empty())
      EXPECT_EQ(Read(out + "x.cbr").find("earlier run"), std::string::npos);
    else
      EXPECT_EQ(Read(out + "x.cbr"), "left by an earlier run");
    EXPECT_EQ(FileNames(out), Texts{"x.cbr"});
    if (!c.reason.empty()) {
      ASSERT_EQ(BoxesSince(boxes).size(), 1u);
      EXPECT_NE(BoxesSince(boxes)[0].find(c.reason), std::string::npos);
    }
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
    fs::remove(out + "x.cbr");
  }
}

// Cancel, or the program's end asked for, once the second batch's rar is under way.
TEST_F(RarProgramTest, CancelKillsTheRunningProgram) {
  // The first ten pages go through, and the second call then sleeps long enough to be interrupted.
  rartest::ScopedVariable sleeping("RAR_SLEEP_CALL", "2");
  Texts names;
  for (int i = 1; i <= 25; ++i) names.push_back("p" + std::to_string(100 + i) + ".jpg");
  ImagePages(names);
  // Runs in the event loop while the modal window is open and posts itself again until the script
  // has written its process number. The count of turns ends this if the second call never comes.
  struct Watch {
    std::string pidFile;
    std::function<void()> cancel;
    int turnsLeft;
    void operator()() const {
      // The number written, not only the file made.
      std::error_code error;
      // On a missing file file_size returns the largest value, which is greater than 0, so the
      // error code has to be checked as well.
      if (fs::file_size(pidFile, error) > 0 && !error)
        cancel();
      else if (turnsLeft > 0)
        tk::PostDeferred(Watch{pidFile, cancel, turnsLeft - 1});
    }
  };
  struct Case {
    const char* name;
    std::function<void()> cancel;
  };
  const Case cases[] = {
      {"Cancel", [] { tk::FormOf<frmProgressCreateCb>().cmdCancelar.SetValue(true); }},
      {"the end asked", [] { platform::RequestEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::EndRequestCleared cleared;
    // Without removing the call counter, the second case would start at call 3 and never sleep,
    // and an old process number would trigger the cancel too early.
    for (const char* made : {"", ".count", ".cmdline", ".pid"}) fs::remove(log + made);
    // Has to be posted before Create, which holds this thread until the window closes.
    tk::PostDeferred(Watch{log + ".pid", c.cancel, 1000000});
    pmtest::WriteFile(out + "x.cbr", "the earlier comic");
    EXPECT_EQ(Create(false, out + "x.cbr", rar), "Cancelled by user");
    ASSERT_TRUE(fs::exists(log + ".pid"));
    EXPECT_FALSE(rartest::Alive(std::stoi(pmtest::ReadFile(log + ".pid"))));
    // The first batch and the interrupted one; the third must not be started after the cancel.
    EXPECT_EQ(Calls().size(), 2u);
    // Called for the checks inside it: the folder rar was writing in must be gone after a cancel
    // too.
    StagedArchive();
    EXPECT_EQ(pmtest::ReadFile(out + "x.cbr"), "the earlier comic");
    EXPECT_EQ(FileNames(out), Texts{"x.cbr"});
    EXPECT_TRUE(IsEmptyFolder(modMainStart::TempFolder));
  }
}

// --- A run killed on its way ---

// Whatever moment a creation is killed at, the chosen name holds the old file or the whole new
// archive, never a part of one, and nothing but the archive's own temporary file is left beside it.
TEST(CreationKilled, TheFinalNameIsNeverHalfWritten) {
  const std::string pages = pmtest::FreshFolder("pages");
  // Forty pages of half a MiB each, 20 MiB in all. Random bytes do not compress, and the amount
  // gives the run enough length to be killed in the middle.
  for (uint32_t i = 10; i < 50; ++i) {
    const ziptest::Bytes bytes = ziptest::RandomBytes(512 * 1024, i);
    pmtest::WriteFile(pages + "/p" + std::to_string(i) + ".jpg", std::string(bytes.begin(), bytes.end()));
  }
  // Creates the archive in a separate process, since killing a run inside this one would end the
  // test itself. Without a time to kill at, the run goes to its end, with a limit of 60 seconds.
  const auto run = [&](const std::string& folder, std::optional<std::chrono::microseconds> killAfter) {
    platform::ChildProcess creation;
    EXPECT_TRUE(creation.Start({CREATE_STANDIN, {pages, folder + "/x.cbz"}}));
    if (killAfter) {
      std::this_thread::sleep_for(*killAfter);
      creation.Kill();
    }
    return creation.Wait({.timeoutMs = 60000});
  };
  // A whole run shows how long one takes and what it makes.
  const std::string whole = pmtest::FreshFolder("whole");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run(whole, std::nullopt).Succeeded());
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // Later archives are compared with this one byte for byte, which requires that the same pages
  // always give the same file.
  const std::string made = pmtest::ReadFile(whole + "/x.cbz");
  ASSERT_EQ(EntriesOf(whole + "/x.cbz").size(), 40u);

  constexpr int kMoments = 12;
  for (int moment = 0; moment < kMoments; ++moment) {
    for (const bool oldFile : {true, false}) {
      SCOPED_TRACE(std::to_string(moment) + (oldFile ? " over an old file" : " without one"));
      const std::string folder = pmtest::FreshFolder("killed");
      if (oldFile) pmtest::WriteFile(folder + "/x.cbz", "the old archive");
      // The moments are spread evenly over the measured time: moment 0 kills at once, 6 at half
      // the time, 11 at eleven twelfths. Multiplying before dividing keeps the whole-number
      // rounding below a microsecond.
      run(folder, duration * moment / kMoments);
      const Texts left = FileNames(folder);
      const bool hasFinal = fs::exists(folder + "/x.cbz");
      if (hasFinal) {
        const std::string final = pmtest::ReadFile(folder + "/x.cbz");
        // Without an old file the only content allowed is the whole new archive, so a part of one
        // fails in either case.
        EXPECT_TRUE((oldFile && final == "the old archive") || final == made);
      }
      // The old file must not be missing at any moment, so deleting it first and then writing the
      // new one would fail here.
      EXPECT_TRUE(hasFinal || !oldFile);
      for (const std::string& name : left) EXPECT_TRUE(name == "x.cbz" || name.starts_with("x.cbz.pmtmp")) << name;
      // At most the archive itself and one temporary file beside it.
      EXPECT_LE(left.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace archivetest
