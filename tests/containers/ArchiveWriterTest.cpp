// The program's own archive writers, read back by the program's readers and by other programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "ArchiveFixture.h"
#include "ZipTestSupport.h"
#include "containers/CZip.h"
#include "containers/RarWriter.h"
#include "containers/ZipWriter.h"
#include "containers/modUnRAR.h"
#include "platform/TextEncoding.h"
#include "platform/archivers/RarTools.h"
#include "support/TestFolders.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using containers::AddResult;
using Texts = std::vector<std::string>;

// The name serves twice: Write uses it for the source file on disk and for the entry in the
// archive, so it must be a plain file name without folders. The data may hold zero bytes and may
// be empty.
struct Page {
  std::string name;
  std::string data;
};

// The range constructor takes the length from the iterators, so zero bytes inside random data are
// kept instead of ending the string.
std::string Text(const ziptest::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A missing text counts as not containing the part, so a tool that gave no output value fails the
// check instead of being dereferenced.
bool Contains(const std::optional<std::string>& text, const std::string& part) {
  return text && text->find(part) != std::string::npos;
}

// The files directly inside a folder, by name.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  // The iterator gives entries in no fixed order and does not go into subfolders. The map sorts
  // them, which makes the result comparable with AsFiles.
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = pmtest::ReadFile(entry.path());
  return files;
}

// Builds the map that FilesIn should return after unpacking. The order of the pages is lost and a
// repeated name would keep the last page's data, so tests that care about order compare vectors of
// names instead.
std::map<std::string, std::string> AsFiles(const std::vector<Page>& pages) {
  std::map<std::string, std::string> files;
  for (const Page& page : pages) files[page.name] = page.data;
  return files;
}

// Write drives the writer through its base class, so the ZIP and RAR tests share one sequence:
// Open, AddFile for the pages in order, Finish. The archive lands in the fixture's folder and its
// pages in a fresh folder of their own.
class ArchiveWriterTest : public ArchiveTest {
 protected:
  // Writes every page as a file and adds it; the archive's path.
  std::string Write(containers::ArchiveWriter& writer, const std::string& name, const std::vector<Page>& pages,
                    bool encrypt = false) {
    const std::string path = folder + "/" + name;
    const std::string sources = pmtest::FreshFolder("pages") + "/";
    EXPECT_TRUE(writer.Open(path));
    for (const Page& page : pages) {
      pmtest::WriteFile(sources + page.name, page.data);
      // The last argument is false, so the source stays on disk. EXPECT is used because the ASSERT
      // macros return without a value and cannot stand in a function that returns a string.
      EXPECT_EQ(writer.AddFile(sources + page.name, page.name, encrypt, false), AddResult::Added) << page.name;
    }
    EXPECT_TRUE(writer.Finish());
    return path;
  }
};

// --- ZIP ---

const std::vector<Page>& ZipPages() {
  // Built once and returned by reference, so the test can write the archive from the list and
  // later index the same list by entry number.
  static const std::vector<Page> pages = {
      {"Café 01.jpg", Text(ziptest::RandomBytes(5000, 1))},
      {"notes.txt", Text(ziptest::SampleText(20000))},  // deflated
      {"empty.png", ""},
      {"noise.bmp", Text(ziptest::RandomBytes(3000, 2))},  // deflate would not shrink it: stored
      {"flat.bmp", std::string(10000, '\x7f')},            // deflated
  };
  return pages;
}

TEST_F(ArchiveWriterTest, ZipEntriesReadBackByTheProgramAndOtherReaders) {
  // The braces hold C strings. Naming std::string as the loop type converts them, which
  // password.empty() and the joins with "-p" need.
  for (const std::string password : {"", "sesame"}) {
    SCOPED_TRACE(password);
    const bool encrypted = !password.empty();
    containers::ZipWriter writer(password);
    const std::string zip = Write(writer, encrypted ? "locked.cbz" : "open.cbz", ZipPages(), encrypted);
    // How each program is given the password.
    const auto with = [&](Texts front, const Texts& passwordArguments, const Texts& back) {
      // The password goes between the command and its operands. With "sesame", {"unzip", "-tq"},
      // {"-P", password} and {zip} become unzip -tq -P sesame zip; with no password the middle
      // part is dropped and the result is unzip -tq zip.
      if (encrypted) front.insert(front.end(), passwordArguments.begin(), passwordArguments.end());
      front.insert(front.end(), back.begin(), back.end());
      return front;
    };

    CZip reader;
    ASSERT_EQ(reader.Get_Contents(zip), 0);
    // An ASSERT, because the loop below indexes ZipPages by the reader's count and would run past
    // its end if the reader found more entries.
    ASSERT_EQ(reader.FileCount(), static_cast<int32_t>(ZipPages().size()));
    for (int32_t i = 1; i <= reader.FileCount(); ++i) {
      // The reader counts entries from 1 and the vector from 0, so entry 1 is page 0. This also
      // checks that entries keep the order in which they were added.
      const Page& page = ZipPages()[static_cast<size_t>(i - 1)];
      SCOPED_TRACE(page.name);
      EXPECT_EQ(reader.FileNameUtf8(i), page.name);
      const bool deflated = page.name == "notes.txt" || page.name == "flat.bmp";
      // In the ZIP format method 8 is deflate and 0 is stored. Only the text and the flat bitmap
      // shrink; the two random pages and the empty one must be stored.
      EXPECT_EQ(reader.Method(i), CZip::MethodName(deflated ? 8 : 0));
      EXPECT_EQ(reader.Encrypted(i), encrypted);
      const std::string out = pmtest::FreshFolder("out");
      ASSERT_EQ(reader.UnPackOneFile(zip, reader.FileName(i), out, "page", password), CZip::kUnpackOk);
      // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure message.
      EXPECT_TRUE(pmtest::ReadFile(out + "/page") == page.data);
      EXPECT_TRUE(ziptest::ToolOutput(with({"bsdtar"}, {"--passphrase", password}, {"-xOf", zip, page.name})) ==
                  page.data);
    }
    // What counts is whether ToolOutput gives a value, not what the text says.
    EXPECT_TRUE(ziptest::ToolOutput(with({"unzip", "-tq"}, {"-P", password}, {zip})));
    const std::string unpacked = pmtest::FreshFolder("7z");
    // 7zz wants the values of -p and -o attached to the switch, hence the joined strings.
    EXPECT_TRUE(ziptest::ToolOutput(with({"7zz", "x", "-bd"}, {"-p" + password}, {"-o" + unpacked, zip})));
    EXPECT_TRUE(FilesIn(unpacked) == AsFiles(ZipPages()));
    // zipinfo and bsdtar get no password even for the locked archive: ZIP encryption covers an
    // entry's data and leaves its name readable.
    for (const auto& listing : {ziptest::ToolOutput({"zipinfo", "-1", zip}),
                                ziptest::ToolOutput(with({"7zz", "l"}, {"-p" + password}, {zip})),
                                ziptest::ToolOutput({"bsdtar", "-tf", zip})}) {
      EXPECT_TRUE(Contains(listing, "Café 01.jpg"));
    }
    if (encrypted) {
      const std::string out = pmtest::FreshFolder("wrong");
      ziptest::ErrorBoxes boxes;
      // The wrong password ends with the right one and must still be refused, with no partly
      // unpacked file left under the output name.
      EXPECT_NE(reader.UnPackOneFile(zip, "notes.txt", out, "page", "open sesame"), CZip::kUnpackOk);
      EXPECT_FALSE(fs::exists(out + "/page"));
      EXPECT_FALSE(ziptest::ToolOutput({"unzip", "-tq", "-P", "open sesame", zip}));
      EXPECT_FALSE(ziptest::ToolOutput({"7zz", "t", "-popen sesame", zip}));
    }
  }
}

// What the program writes it reads: the password's Windows-1252 bytes, not its UTF-8 ones.
TEST_F(ArchiveWriterTest, ZipPasswordIsTheBytesTheReaderMakesOfIt) {
  containers::ZipWriter writer("Sésame");
  const std::string zip = Write(writer, "accented.cbz", {{"p1.jpg", "page"}}, true);
  CZip reader;
  ASSERT_EQ(reader.Get_Contents(zip), 0);
  const std::string out = pmtest::FreshFolder("out");
  ASSERT_EQ(reader.UnPackOneFile(zip, "p1.jpg", out, "p1.jpg", "Sésame"), CZip::kUnpackOk);
  EXPECT_EQ(pmtest::ReadFile(out + "/p1.jpg"), "page");
  // The accented letter is one byte in Windows-1252 and two in UTF-8, so the password is 6 bytes
  // in the first and 7 in the second. unzip uses the bytes it is given, so it opens the archive
  // with the first form and fails with the second.
  EXPECT_TRUE(ziptest::ToolOutput({"unzip", "-tq", "-P", platform::Utf8ToCp1252("Sésame"), zip}));
  EXPECT_FALSE(ziptest::ToolOutput({"unzip", "-tq", "-P", "Sésame", zip}));
}

TEST_F(ArchiveWriterTest, ZipEntriesKeepTheirFilesTimeWithinTwoSeconds) {
  std::tm local{};
  local.tm_year = 121;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  // An odd second on purpose: ZIP's basic time field counts in steps of two seconds, so 7 can come
  // back as 6 or 8, within the tolerance checked at the end.
  local.tm_sec = 7;
  // A negative value lets mktime work out whether daylight saving time applies.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const std::string page = pmtest::FreshFolder("dated") + "/p1.jpg";
  pmtest::WriteFile(page, "page");
  const timespec times[2] = {{when, 0}, {when, 0}};
  // Set after the page is written, since writing would move the modification time to now. For the
  // same reason the test adds the file itself instead of calling Write, which creates its own
  // sources.
  ASSERT_EQ(utimensat(AT_FDCWD, page.c_str(), times, 0), 0);

  containers::ZipWriter writer;
  const std::string zip = folder + "/dated.cbz";
  ASSERT_TRUE(writer.Open(zip));
  ASSERT_EQ(writer.AddFile(page, "p1.jpg", false, false), AddResult::Added);
  ASSERT_TRUE(writer.Finish());
  CZip reader;
  ASSERT_EQ(reader.Get_Contents(zip), 0);
  const std::string out = pmtest::FreshFolder("out");
  ASSERT_EQ(reader.UnPackOneFile(zip, "p1.jpg", out, "p1.jpg", ""), CZip::kUnpackOk);
  struct stat status {};
  ASSERT_EQ(stat((out + "/p1.jpg").c_str(), &status), 0);
  EXPECT_LE(std::abs(static_cast<long>(status.st_mtime - when)), 2);
}

TEST_F(ArchiveWriterTest, ZipWriterStopsBeforeItsLimitsAndLeavesNoHalfEntry) {
  struct Case {
    const char* name;
    containers::ZipLimits limits;
  };
  // Each case sets one limit and leaves the other at its default, so the refusal of the third page
  // can be put down to that limit.
  const Case cases[] = {
      {"bytes", {.maxBytes = 400}},
      {"entries", {.maxEntries = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    containers::ZipWriter writer("", c.limits);
    // One file serves for all three entries under different names, which works because AddFile is
    // told not to delete it.
    const std::string page = pmtest::FreshFolder("p") + "/p.jpg";
    pmtest::WriteFile(page, std::string(100, 'x'));
    ASSERT_TRUE(writer.Open(folder + "/limited.cbz"));
    EXPECT_EQ(writer.AddFile(page, "p1.jpg", false, false), AddResult::Added);
    EXPECT_EQ(writer.AddFile(page, "p2.jpg", false, false), AddResult::Added);
    EXPECT_EQ(writer.AddFile(page, "p3.jpg", false, false), AddResult::Failed);
    EXPECT_NE(writer.Failure().find("limits of the ZIP format"), std::string::npos);
  }
}

// A page that cannot be read is refused and leaves nothing; a temporary page is gone once added.
TEST_F(ArchiveWriterTest, UnreadablePagesAreLeftOutAndTemporaryOnesDeleted) {
  const std::string pages = pmtest::FreshFolder("p") + "/";
  pmtest::WriteFile(pages + "a.jpg", "first");
  pmtest::WriteFile(pages + "temp.jpg", "second");
  // A folder exists but has no bytes to read. On Linux it can even be opened for reading and fails
  // at the read, so it tests more than the missing file does.
  fs::create_directory(pages + "folder.jpg");
  containers::ZipWriter zip;
  containers::RarWriter rar;
  // The element type is spelled out because &zip and &rar have different types, from which no
  // common list type could be deduced.
  for (containers::ArchiveWriter* writer : std::initializer_list<containers::ArchiveWriter*>{&zip, &rar}) {
    const std::string archive = folder + (writer == &zip ? "/left.cbz" : "/left.cbr");
    SCOPED_TRACE(archive);
    // Written again for each writer, because the round before deleted it when adding it.
    pmtest::WriteFile(pages + "temp.jpg", "second");
    ASSERT_TRUE(writer->Open(archive));
    EXPECT_EQ(writer->AddFile(pages + "a.jpg", "a.jpg", false, false), AddResult::Added);
    EXPECT_EQ(writer->AddFile(pages + "gone.jpg", "gone.jpg", false, false), AddResult::Unreadable);
    EXPECT_EQ(writer->AddFile(pages + "folder.jpg", "folder.jpg", false, false), AddResult::Unreadable);
    // Stored as b.jpg although the source is temp.jpg: the entry's name comes from the second
    // argument. The source is expected to be gone right after the call, before Finish.
    EXPECT_EQ(writer->AddFile(pages + "temp.jpg", "b.jpg", false, true), AddResult::Added);
    EXPECT_FALSE(fs::exists(pages + "temp.jpg"));
    EXPECT_TRUE(fs::exists(pages + "a.jpg"));
    ASSERT_TRUE(writer->Finish());
    const std::string out = pmtest::FreshFolder("out");
    ASSERT_TRUE(ziptest::ToolOutput({"bsdtar", "-xf", archive, "-C", out}));
    // The map stands in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(FilesIn(out), (std::map<std::string, std::string>{{"a.jpg", "first"}, {"b.jpg", "second"}}));
  }
}

// --- The archive's name ---

// The archive is written beside its name and renamed onto it once finished: until then the file
// there keeps its bytes, a discarded archive leaves it so and no temporary file behind, and the
// finished one takes the mode of the user's own file it replaced.
TEST_F(ArchiveWriterTest, TheNameHoldsTheEarlierFileUntilTheArchiveIsFinished) {
  const std::string pages = pmtest::FreshFolder("p") + "/";
  pmtest::WriteFile(pages + "p1.jpg", "first page");
  containers::ZipWriter zip;
  containers::RarWriter rar;
  for (containers::ArchiveWriter* writer : std::initializer_list<containers::ArchiveWriter*>{&zip, &rar}) {
    // The archive gets a folder to itself, so counting the files there reveals a temporary file
    // left behind.
    const std::string place = pmtest::FreshFolder("made"), archive = place + "/x.cb";
    SCOPED_TRACE(writer == &zip ? "ZIP" : "RAR");
    pmtest::WriteFile(archive, "the earlier comic");
    // An unusual mode, unlike the 0644 a new file commonly gets, so finding it at the end shows
    // that it was carried over.
    chmod(archive.c_str(), 0604);
    // The discarded round must come first: it leaves the earlier file for the second round to
    // replace. It also shows that a writer can be opened again after Discard.
    for (const bool finished : {false, true}) {
      ASSERT_TRUE(writer->Open(archive));
      EXPECT_EQ(writer->AddFile(pages + "p1.jpg", "p1.jpg", false, false), AddResult::Added);
      EXPECT_EQ(pmtest::ReadFile(archive), "the earlier comic");
      if (finished) {
        ASSERT_TRUE(writer->Finish());
      } else {
        writer->Discard();
        EXPECT_EQ(pmtest::ReadFile(archive), "the earlier comic");
      }
      EXPECT_EQ(FilesIn(place).size(), 1u);
    }
    const std::string out = pmtest::FreshFolder("out");
    ASSERT_TRUE(ziptest::ToolOutput({"bsdtar", "-xf", archive, "-C", out}));
    EXPECT_EQ(FilesIn(out), (std::map<std::string, std::string>{{"p1.jpg", "first page"}}));
    EXPECT_EQ(pmtest::ModeOf(archive), 0604u);
  }
}

// A file planted under the name (here a second name of another file, of another user when the
// tests may give it one) is never written into: the finished archive replaces the name, new and
// the user's own, with the umask's mode rather than the planted file's.
TEST_F(ArchiveWriterTest, APlantedFileUnderTheNameIsReplacedNotWrittenInto) {
  // With this mask a new file asked for with 0666 gets 0666 & ~022 = 0644, the mode expected
  // below. The planted file's 0666 is set by chmod, which ignores the mask, so the two can be told
  // apart.
  const pmtest::ScopedUmask mask(022);
  const std::string pages = pmtest::FreshFolder("p") + "/";
  pmtest::WriteFile(pages + "p1.jpg", "first page");
  containers::ZipWriter zip;
  containers::RarWriter rar;
  for (containers::ArchiveWriter* writer : std::initializer_list<containers::ArchiveWriter*>{&zip, &rar}) {
    SCOPED_TRACE(writer == &zip ? "ZIP" : "RAR");
    const std::string theirs = pmtest::FreshFolder("theirs") + "/file", archive = pmtest::FreshFolder("made") + "/x.cb";
    pmtest::WriteFile(theirs, "their file");
    chmod(theirs.c_str(), 0666);
    // Only root may give a file away. Otherwise the planted file stays the user's own, and its
    // second name is what sets it apart from the replaced file of the test before, whose mode was
    // kept.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    }
    // Both names now lead to the same file, so bytes written into the archive's name would show up
    // in theirs. A hard link needs both folders on one file system.
    ASSERT_EQ(link(theirs.c_str(), archive.c_str()), 0);
    ASSERT_TRUE(writer->Open(archive));
    EXPECT_EQ(writer->AddFile(pages + "p1.jpg", "p1.jpg", false, false), AddResult::Added);
    ASSERT_TRUE(writer->Finish());
    EXPECT_EQ(pmtest::ReadFile(theirs), "their file");
    struct stat made {};
    ASSERT_EQ(stat(archive.c_str(), &made), 0);
    // The planted file had two names; a count of one means the archive's name now leads to a
    // different, new file.
    EXPECT_EQ(made.st_nlink, 1u);
    EXPECT_EQ(made.st_uid, geteuid());
    // The mask drops the file type bits but keeps the set-id and sticky bits, so those must be
    // clear as well.
    EXPECT_EQ(made.st_mode & 07777, 0644u);
    EXPECT_TRUE(ziptest::ToolOutput({"bsdtar", "-tf", archive}));
  }
}

// --- RAR ---

std::vector<Page> NumberedPages(size_t count) {
  std::vector<Page> pages;
  for (size_t i = 1; i <= count; ++i) {
    char name[32];
    // Padding to four digits makes p0001.jpg to p1000.jpg sort by name as they do by number.
    std::snprintf(name, sizeof name, "p%04zu.jpg", i);
    // Sizes run from 1 to 601 bytes: page 6 has 6 * 100 + 1 = 601 and page 7 starts again at 1.
    // The number is also the seed, so pages of equal size differ in content.
    pages.push_back({name, Text(ziptest::RandomBytes(i % 7 * 100 + 1, static_cast<uint32_t>(i)))});
  }
  return pages;
}

TEST_F(ArchiveWriterTest, RarEntriesReadBackByOtherReadersAndListedInOrder) {
  struct Case {
    const char* name;
    std::vector<Page> pages;
  };
  const Case cases[] = {
      {"no entry", {}},
      {"one entry", {{"p1.jpg", "one page"}}},
      {"a thousand entries", NumberedPages(1000)},
      {"a 0-byte page", {{"empty.jpg", ""}, {"p2.jpg", "two"}}},
      {"a name beyond ASCII", {{"Café 01.jpg", Text(ziptest::RandomBytes(777, 3))}, {"第2話.png", "two"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    containers::RarWriter writer;
    // The same archive name in all cases, so from the second on the writer replaces the archive of
    // the case before.
    const std::string rar = Write(writer, "x.cbr", c.pages);
    const std::map<std::string, std::string> expected = AsFiles(c.pages);

    const std::string byBsdtar = pmtest::FreshFolder("bsdtar");
    // The archive without entries must be accepted too; its folder then stays empty and equals the
    // empty map.
    ASSERT_TRUE(ziptest::ToolOutput({"bsdtar", "-xf", rar, "-C", byBsdtar}));
    EXPECT_TRUE(FilesIn(byBsdtar) == expected);
    const std::string byUnar = pmtest::FreshFolder("unar");
    // The -D switch stops unar from making a folder around the files, so they lie where FilesIn
    // looks.
    ASSERT_TRUE(ziptest::ToolOutput({"unar", "-q", "-D", "-o", byUnar, rar}));
    EXPECT_TRUE(FilesIn(byUnar) == expected);

    // The maps above have lost the order, so the listings are compared as vectors against the
    // order of adding.
    Texts names, listed;
    for (const Page& page : c.pages) names.push_back(page.name);
    const std::optional<std::string> json = ziptest::ToolOutput({"lsar", "-j", rar});
    ASSERT_TRUE(json);
    for (const auto& entry : platform::rar::ParseLsarJson(*json)) listed.push_back(entry.name);
    EXPECT_EQ(listed, names);
    std::string info, presentation;
    // The list box is not emptied here between cases, so the comparison also requires
    // ListRarImages to start it afresh.
    ASSERT_TRUE(modUnRAR::ListRarImages(rar, holder.ListInputAux, false, false, false, info, presentation));
    EXPECT_EQ(Items(holder.ListInputAux), names);
  }
}

}  // namespace
}  // namespace archivetest
