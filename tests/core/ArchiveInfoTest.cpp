/*
 * Checks how the entries of an archive listing are sorted into pages and side files, and how the
 * chosen info file ends up in the shared state of modMainStart. The classification tests run a
 * whole listing through one set of accumulators, because the choice of info file depends on
 * entries seen before. The info file tests write real files to a fresh folder, load them and
 * compare the title, fields and comment left in the globals. Those globals outlive a test, so the
 * fixture resets them before and after; a derived fixture calls the XML reader directly and takes
 * the results in its own members.
 */
#include "core/modArchiveInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RecordingHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "support/TestFolders.h"

namespace {

using modArchiveInfo::ClassifyArchiveEntry;
using Texts = std::vector<std::string>;

// Collects what ClassifyArchiveEntry leaves in its reference parameters over one listing; noPage
// holds one result per entry, in listing order.
struct Choice {
  std::string info, presentation, lastExtension;
  bool marker = false;
  std::vector<bool> noPage;
};

// One listing: every entry classified in order with the listing's own flags.
Choice Classify(const Texts& entries, bool wantInfo) {
  Choice choice;
  // Declared outside the loop so that what one entry sets reaches the next, and fresh for each
  // call so that listings don't influence each other.
  bool fileInfoSeen = false, comicInfoSeen = false;
  for (const std::string& entry : entries) {
    choice.noPage.push_back(ClassifyArchiveEntry(entry, wantInfo, choice.lastExtension, choice.marker,
                                                 choice.presentation, choice.info, fileInfoSeen, comicInfoSeen));
  }
  return choice;
}

// Listings of one entry, so a row shows the effect of a single name. The marker counts only at the
// root: under sub/ it stays a page candidate, as does readme, which has no extension. Extensions
// come back in lower case, P1.JPG giving jpg.
TEST(ClassifyArchiveEntry, SortsOutEntriesThatAreNoPages) {
  struct Case {
    const char* entry;
    bool noPage;
    const char* extension;
    bool marker;
    const char* presentation;
  } cases[] = {
      {"__MACOSX/._p1.jpg", true, "jpg", false, ""},
      {"Sub\\__macosx\\p1.jpg", true, "jpg", false, ""},
      {"Sub/P1.JPG", false, "jpg", false, ""},
      {"ImprovedByPelmorad", true, "", true, ""},
      {"sub/ImprovedByPelmorad", false, "", false, ""},
      {"ConfigPresentation.txt", true, "txt", false, "ConfigPresentation.txt"},
      {"Cover.XML", true, "xml", false, ""},
      {"readme", false, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Choice choice = Classify({c.entry}, true);
    EXPECT_EQ(choice.noPage[0], c.noPage);
    EXPECT_EQ(choice.lastExtension, c.extension);
    EXPECT_EQ(choice.marker, c.marker);
    EXPECT_EQ(choice.presentation, c.presentation);
  }
}

// In the second row notes.txt is the first candidate, ComicInfo.xml beats it and x.nfo cannot
// displace that; FileInfo.txt then wins and the later y.txt changes nothing. Among plain
// candidates the later one wins, so b/book.nfo replaces a/readme.txt.
TEST(ClassifyArchiveEntry, ChoosesTheInfoFileOfAListing) {
  struct Case {
    const char* name;
    Texts entries;
    bool wantInfo;
    const char* info;
  } cases[] = {
      {"comic info beats other candidates", {"notes.txt", "ComicInfo.xml", "x.nfo"}, true, "ComicInfo.xml"},
      {"root file info wins wherever it is",
       {"notes.txt", "ComicInfo.xml", "x.nfo", "FileInfo.txt", "y.txt"},
       true,
       "FileInfo.txt"},
      {"the last candidate", {"a/readme.txt", "b/book.nfo"}, true, "b/book.nfo"},
      {"file info in a folder is a plain candidate", {"a/FileInfo.txt", "b.nfo"}, true, "b.nfo"},
      {"xml only when it ends info.xml or omic.xml", {"BookInfo.xml", "Cover.XML"}, true, "BookInfo.xml"},
      {"cover.xml never", {"Cover.XML"}, true, ""},
      {"nothing when no info is wanted", {"FileInfo.txt", "ComicInfo.xml"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Classify(c.entries, c.wantInfo).info, c.info);
  }
}

class InfoFileTest : public testing::Test {
 protected:
  // Members are built before this body runs and destroyed after the destructor's, so both resets
  // happen with the recording hooks installed.
  InfoFileTest() { modMainStart::ResetCoreState(); }
  ~InfoFileTest() override { modMainStart::ResetCoreState(); }

  // Returns the bare name because the loaders take folder and name apart; a call can thus stand in
  // their argument list, and the write is done before the load starts.
  std::string Write(const std::string& name, const std::string& content) {
    pmtest::WriteFile(folder + "/" + name, content);
    return name;
  }

  std::string folder = pmtest::FreshFolder("info");
  // Must stay above scoped, which takes a reference to it: members are built in this order and
  // destroyed in reverse.
  RecordingHooks hooks;
  core::ScopedCoreHooks scoped{hooks};
};

// Fields come in the order author, date, type, whichever lines the file has. In the last row the
// AUTHOR line is taken out and the other two become the comment, with CRLF although the file uses
// bare LF, and with a line end added after the last.
TEST_F(InfoFileTest, DescriptionLosesTheProgramsFooter) {
  struct Case {
    const char* name;
    std::string content;
    Texts fields;
    const char* comment;
  } cases[] = {
      {"present footer",
       "AUTHOR-> Ann\r\nTYPE-> manga\r\nNice.\r\n" + modArchiveInfo::InfoFileFooter() + "\r\n",
       {"Ann", "", "manga"},
       "Nice.\r\n"},
      {"former footer",
       "  DATE-> 2001\r\nOld.\r\n" + modArchiveInfo::FormerInfoFileFooter() + "\r\n",
       {"", "2001", ""},
       "Old.\r\n"},
      {"no footer: all other lines", "Line one\nAUTHOR-> Bo\nLine two", {"Bo", "", ""}, "Line one\r\nLine two\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modArchiveInfo::LoadFileInfo(folder, Write("FileInfo.txt", c.content), "FileInfo.txt", false);
    EXPECT_EQ(modMainStart::CbInfoTitle, "FileInfo.txt");
    EXPECT_EQ(modMainStart::CbInfoFields, c.fields);
    EXPECT_EQ(modMainStart::CbInfoComment, c.comment);
  }
}

// Before the start has run, the headers already hold their values.
TEST_F(InfoFileTest, HeadersAreKnownFromTheBeginning) {
  EXPECT_EQ(modMainStart::InfoHeaders, (std::array<std::string, 3>{"AUTHOR-> ", "DATE-> ", "TYPE-> "}));
  modArchiveInfo::LoadFileInfo(folder, Write("FileInfo.txt", "AUTHOR-> Ann\r\nDATE-> 2001\r\nNice.\r\n"), "t", false);
  EXPECT_EQ(modMainStart::CbInfoFields, (Texts{"Ann", "2001", ""}));
  EXPECT_EQ(modMainStart::CbInfoComment, "Nice.\r\n");
}

TEST_F(InfoFileTest, XmlFilesAreReadAsComicInfo) {
  modArchiveInfo::LoadFileInfo(folder, Write("ComicInfo.XML", "<Writer>Ann</Writer><Summary>S</Summary>"), "t", false);
  EXPECT_EQ(modMainStart::CbInfoFields, (Texts{"Ann", "", ""}));
  EXPECT_EQ(modMainStart::CbInfoComment, "S\r\n\r\nWriter: Ann");
}

TEST_F(InfoFileTest, MissingOrOversizedFilesLeaveTheInformation) {
  // The header line takes 12 bytes, so the file is 12 bytes over the limit.
  const std::string big = Write("big.txt", "AUTHOR-> X\r\n" + std::string(modArchiveInfo::kMaxInfoFileBytes, 'x'));
  for (const std::string& name : {std::string("missing.txt"), big}) {
    SCOPED_TRACE(name);
    modMainStart::CbInfoComment = "kept";
    modArchiveInfo::LoadFileInfo(folder, name, "title", true);
    EXPECT_EQ(modMainStart::CbInfoComment, "kept");
    // The title is set even though nothing was read, so a new title is no sign of new contents.
    EXPECT_EQ(modMainStart::CbInfoTitle, "title");
  }
}

// The last four rows are asked for and checked, so only the content can hold the window back: a
// footer alone, no bytes, blank lines and headers without values all count as nothing to show.
TEST_F(InfoFileTest, TheWindowShowsOnlyWhenAskedCheckedAndNotEmpty) {
  struct Case {
    const char* name;
    bool show, checked;
    std::string content;
    int shown;
  } cases[] = {
      {"all three", true, true, "AUTHOR-> Ann\r\n", 1},
      {"only a comment", true, true, "Nice.\r\n", 1},
      {"not asked", false, true, "Nice.\r\n", 0},
      {"item unchecked", true, false, "Nice.\r\n", 0},
      {"nothing to show", true, true, modArchiveInfo::InfoFileFooter(), 0},
      {"an empty file", true, true, "", 0},
      {"blank lines only", true, true, "  \r\n\r\n\t \n", 0},
      {"empty fields and blank lines", true, true, "AUTHOR-> \r\n \r\nTYPE-> \r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.fileInfoWindowShown = 0;
    hooks.showFileInfoChecked = c.checked;
    modArchiveInfo::LoadFileInfo(folder, Write("i.nfo", c.content), "i.nfo", c.show);
    EXPECT_EQ(hooks.fileInfoWindowShown, c.shown);
  }
}

class ComicInfoTest : public InfoFileTest {
 protected:
  // The rows of a test share comment and fields, so the reader must replace what the row before
  // left: month alone expects an empty date right after a row that gave 2001-5.
  bool Read(const std::string& xml, bool wantComment = true) {
    CReadWriteFile file;
    file.b_SetFile(folder, Write("ComicInfo.xml", xml), true, false);
    return modArchiveInfo::ReadComicInfoXml(file, comment, fields, wantComment);
  }
  std::string comment;
  Texts fields;
};

// Names are trimmed before they are compared, so the two spellings of Ann give one name, while
// different people are joined with a slash. An element without its end tag is skipped without
// losing the one after it.
TEST_F(ComicInfoTest, FieldsFromWriterPencillerYearMonthAndGenre) {
  struct Case {
    const char* name;
    const char* xml;
    Texts fields;
  } cases[] = {
      {"same writer and penciller", "<Writer>Ann</Writer><Penciller> Ann </Penciller>", {"Ann", "", ""}},
      {"two people", "<Writer>Ann</Writer><Penciller>Bob</Penciller>", {"Ann/Bob", "", ""}},
      {"penciller alone", "<Penciller>Bob</Penciller>", {"Bob", "", ""}},
      {"year and month", "<Month>5</Month><Year>2001</Year>", {"", "2001-5", ""}},
      {"month alone", "<Month>5</Month>", {"", "", ""}},
      {"genre", "<Genre>Manga</Genre>", {"", "", "Manga"}},
      {"missing end tag", "<Writer>Ann<Genre>x</Genre>", {"", "", "x"}},
      {"exact letter case", "<writer>Ann</writer>", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(c.xml, false));
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(comment, "");
  }
}

// Summary comes first, then notes, then the other elements as name and value in file order. Notes
// end with a line break and each other element puts one in front, hence the blank line between N
// and Title. Entities stay as written. Series is left out for its attribute; an element that holds
// others gives no line itself, but its children are still tried.
TEST_F(ComicInfoTest, CommentFromSummaryNotesAndTheOtherSimpleElements) {
  struct Case {
    const char* name;
    const char* xml;
    const char* comment;
  } cases[] = {
      {"everything",
       "<?xml version=\"1.0\"?>\n<ComicInfo><Title>T</Title><Summary>S &amp; s</Summary><Notes>N</Notes>"
       "<Series lang=\"en\">X</Series><Pages><Page Image=\"0\"/></Pages><Genre>g</Genre></ComicInfo>",
       "S &amp; s\r\n\r\nN\r\n\r\nTitle: T\r\nGenre: g"},
      {"notes alone", "<Notes>N</Notes>", "N\r\n"},
      {"nested elements tried too", "<A><B>b</B></A>", "\r\nB: b"},
      {"no end tag", "<Title>T<Count>3</Count>", "\r\nCount: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(c.xml));
    EXPECT_EQ(comment, c.comment);
  }
}

TEST_F(ComicInfoTest, HostileFilesEndAtOnce) {
  // This is 5 MiB: a search that ran to the end of the file from each opening would take about
  // 1.4e13 steps. Nothing here measures time, so a quadratic reader shows as a test that does not
  // finish.
  const size_t size = 5u << 20;
  struct Case {
    const char* name;
    std::string xml;
  } cases[] = {
      {"only openings", std::string(size, '<')},
      {"openings then one end", std::string(size, '<') + "><</" + std::string(size / 2, '<') + ">"},
      {"names without end", "<" + std::string(size, 'a') + ">" + std::string(size, '<')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file without one usable element still counts as read; false is the result for a missing
    // file.
    EXPECT_TRUE(Read(c.xml));
  }
}

TEST_F(ComicInfoTest, AMissingFileGivesFalse) {
  CReadWriteFile file;
  file.b_SetFile(folder, "none.xml", false, false);
  EXPECT_FALSE(modArchiveInfo::ReadComicInfoXml(file, comment, fields, true));
}

}  // namespace
