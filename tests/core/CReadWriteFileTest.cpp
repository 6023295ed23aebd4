/*
 * Tests CReadWriteFile on real files in fresh folders and compares the exact bytes on disk. A
 * FileWith puts known bytes on disk and binds an object to them; a test then calls an operation
 * and can read the result past that object with pmtest::ReadFile. The kWrites table is shared by
 * two tests, which run the same writing operations on an absent file and on a read-only one. Tests
 * of failed writes check the returned false and that the old content is still there.
 */
#include "core/CReadWriteFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A file with the given bytes, and an object bound to it.
struct FileWith {
  std::string path;
  CReadWriteFile file;
  explicit FileWith(const std::string& bytes) {
    path = pmtest::FreshFolder() + "/data.txt";
    pmtest::WriteFile(path, bytes);
    file.b_SetPath(path, true, false);
  }
};

Lines Numbered(size_t count, const std::string& prefix) {
  Lines lines;
  for (size_t k = 0; k < count; ++k) lines.push_back(prefix + std::to_string(k));
  return lines;
}

// The names in a folder, sorted.
Lines NamesIn(const std::string& folder) {
  Lines names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The last line gets a CR LF too. An empty list gives no bytes, while one empty line gives a bare
// CR LF, which the empty file case of LineSplitting relies on.
std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Reads each byte string in three ways: as lines, as one text with every line end made CR LF, and
// as raw content. An empty file counts as one empty line, like a file holding just a terminator,
// so of the three b_GetFileContent alone tells them apart.
TEST(CReadWriteFile, LineSplitting) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF ends a line too", "a\nb\n", {"a", "b"}},
      {"mixed", "a\r\n\nb\rc", {"a", "", "b", "c"}},
      {"no line after a final terminator", "a\r\n", {"a"}},
      {"an empty line before the final terminator", "a\r\n\r\n", {"a", ""}},
      {"only a terminator", "\r\n", {""}},
      {"empty file", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileWith f(c.bytes);
    Lines lines{"stale"};
    ASSERT_TRUE(f.file.b_ReadAllLinesFile(lines));
    EXPECT_EQ(lines, c.lines);
    std::string text;
    ASSERT_TRUE(f.file.b_ReadFileToString(text));
    EXPECT_EQ(text, Joined(c.lines));
    std::string content;
    ASSERT_TRUE(f.file.b_GetFileContent(content));
    EXPECT_EQ(content, c.bytes);
  }
}

TEST(CReadWriteFile, ReadsUtf8OrWindows1252AndWritesUtf8WithCrLf) {
  // E9 followed by CR is not valid UTF-8, so it is read as Windows-1252 and comes back as the
  // UTF-8 pair C3 A9.
  FileWith legacy("caf\xE9\r\n");
  Lines lines;
  ASSERT_TRUE(legacy.file.b_ReadAllLinesFile(lines));
  EXPECT_EQ(lines, Lines{"caf\xC3\xA9"});

  FileWith modern("\xEF\xBB\xBFni\xC3\xB1o\n");
  ASSERT_TRUE(modern.file.b_ReadAllLinesFile(lines));
  EXPECT_EQ(lines, Lines{"ni\xC3\xB1o"});

  ASSERT_TRUE(legacy.file.b_WriteLines(lines, false));
  EXPECT_EQ(pmtest::ReadFile(legacy.path), "ni\xC3\xB1o\r\n");
}

TEST(CReadWriteFile, AMergeKeepsTheUtf8LinesBesideOneWindows1252Line) {
  // The encoding is judged line by line. The lone E9 bytes make the second line Windows-1252, but
  // reading the whole file that way would turn the C3 A9 of the first line into two characters.
  // Just the third entry is flagged, so the empty strings for the first two are not written.
  FileWith f("/home/andr\xC3\xA9/a.cbz\r\n/r\xE9sum\xE9/b.cbz\r\n/na\xC3\xAFve/c.cbz\r\n");
  std::vector<bool> flags{false, false, true};
  ASSERT_TRUE(f.file.b_Replacelines({"", "", "/new.cbz"}, flags, false));
  EXPECT_EQ(pmtest::ReadFile(f.path), "/home/andr\xC3\xA9/a.cbz\r\n/r\xC3\xA9sum\xC3\xA9/b.cbz\r\n/new.cbz\r\n");
}

TEST(CReadWriteFile, ReadingOperationsOnAMissingFile) {
  const std::string path = pmtest::FreshFolder() + "/missing.txt";
  CReadWriteFile file;
  EXPECT_FALSE(file.b_SetPath(path, false, false));
  EXPECT_EQ(file.GetPath(), path);  // bound even so
  Lines lines{"untouched"};
  std::string text = "untouched";
  std::vector<bool> flags{true};
  EXPECT_FALSE(file.b_ReadLinesRequested(lines));
  EXPECT_FALSE(file.b_ReadAllLinesFile(lines));
  EXPECT_FALSE(file.b_ReadAllLinesNotemptyFile(lines));
  EXPECT_FALSE(file.b_ReadAllLinesFileByHeader({"A"}, lines, true, text));
  EXPECT_FALSE(file.b_ReadFileToString(text));
  EXPECT_FALSE(file.b_GetFileContent(text));
  EXPECT_FALSE(file.b_ReadOneLine(0, text));
  // A merge has to read the present lines first, and the checked change after it needs a first
  // line to compare, so both fail here. Without those needs the same operations create the file,
  // as kWrites shows.
  EXPECT_FALSE(file.b_Replacelines({"x"}, flags, false));
  EXPECT_FALSE(file.b_ModifyOneLine(0, "x", true, "x"));
  EXPECT_EQ(lines, Lines{"untouched"});
  EXPECT_EQ(text, "untouched");
  EXPECT_TRUE(flags[0]);
  EXPECT_TRUE(file.b_EraseFile());
  EXPECT_FALSE(fs::exists(path));
}

// Each operation that rewrites a file, with the bytes it writes into a missing one.
struct WriteCase {
  const char* name;
  bool (*write)(CReadWriteFile&);
  std::string bytes;
};
const WriteCase kWrites[] = {
    {"WriteLines",
     [](CReadWriteFile& f) {
       return f.b_WriteLines({"a", "", "b"}, false);
     },
     "a\r\n\r\nb\r\n"},
    {"WriteLines without empty entries",
     [](CReadWriteFile& f) {
       return f.b_WriteLines({"a", "", "b"}, true);
     },
     "a\r\nb\r\n"},
    {"WriteContent", [](CReadWriteFile& f) { return f.b_WriteContent("one\r\ntwo"); }, "one\r\ntwo\r\n"},
    {"AppendOneLine", [](CReadWriteFile& f) { return f.b_AppendOneLine("line", false, false, 0); }, "line\r\n"},
    {"ResetFile", [](CReadWriteFile& f) { return f.b_ResetFile(); }, ""},
    {"EraseContent", [](CReadWriteFile& f) { return f.b_EraseContent(); }, ""},
    {"Replacelines, all",
     [](CReadWriteFile& f) {
       // The flag is off, yet the entry is written: the last argument makes the call write the
       // whole list whatever the flags say.
       std::vector<bool> flags{false};
       return f.b_Replacelines({"all"}, flags, true);
     },
     "all\r\n"},
    {"ModifyOneLine", [](CReadWriteFile& f) { return f.b_ModifyOneLine(1, "x", false, ""); }, "\r\nx\r\n"},
    {"WriteLinesWithHeaders",
     [](CReadWriteFile& f) {
       return f.b_WriteLinesWithHeaders({"Ann"}, {"  AUTHOR-> ", "DATE-> "});
     },
     "AUTHOR-> Ann\r\n"},
};

TEST(CReadWriteFile, WritingOperationsCreateAMissingFile) {
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.name);
    const std::string folder = pmtest::FreshFolder();
    const std::string path = folder + "/new.txt";
    CReadWriteFile file;
    file.b_SetPath(path, false, false);
    EXPECT_TRUE(c.write(file));
    EXPECT_EQ(pmtest::ReadFile(path), c.bytes);
    EXPECT_EQ(NamesIn(folder), Lines{"new.txt"});
  }
}

TEST(CReadWriteFile, AReadOnlyFileIsNeitherWrittenNorErased) {
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.name);
    FileWith f("kept\r\n");
    // Replacing or unlinking a file needs write permission on its folder, not on the file, so mode
    // 0444 alone would not make the system refuse. The object has to look at the mode itself.
    chmod(f.path.c_str(), 0444);
    EXPECT_FALSE(c.write(f.file));
    EXPECT_EQ(pmtest::ReadFile(f.path), "kept\r\n");
  }
  FileWith f("kept\r\n");
  chmod(f.path.c_str(), 0444);
  EXPECT_FALSE(f.file.b_EraseFile());
  EXPECT_EQ(pmtest::ReadFile(f.path), "kept\r\n");
  // The owner's write bit decides, whatever the group and others may do.
  chmod(f.path.c_str(), 0466);
  EXPECT_FALSE(f.file.b_WriteContent("new"));
  // With the owner's write bit back the same object can erase the file, so a refusal is not
  // remembered from earlier calls.
  chmod(f.path.c_str(), 0644);
  EXPECT_TRUE(f.file.b_EraseFile());
  EXPECT_FALSE(fs::exists(f.path));
}

TEST(CReadWriteFile, WritingThroughALinkKeepsTheLink) {
  const std::string folder = pmtest::FreshFolder();
  pmtest::WriteFile(folder + "/real.cfg", "old\r\n");
  // The target is relative, so it has to be resolved from the link's folder and not from the
  // working directory. Renaming a new file onto the link's own path would replace the link and
  // leave real.cfg unchanged.
  fs::create_symlink("real.cfg", folder + "/linked.cfg");
  CReadWriteFile file;
  ASSERT_TRUE(file.b_SetPath(folder + "/linked.cfg", true, false));
  ASSERT_TRUE(file.b_WriteLines({"new"}, false));
  EXPECT_TRUE(fs::is_symlink(folder + "/linked.cfg"));
  EXPECT_EQ(pmtest::ReadFile(folder + "/real.cfg"), "new\r\n");
}

TEST(CReadWriteFile, BindingPatterns) {
  const std::string folder = pmtest::FreshFolder();
  CReadWriteFile file;
  // With the third argument true the file must exist already, and the fourth, which asks for
  // creation, has no effect. The path is bound even though the call fails.
  EXPECT_FALSE(file.b_SetFile(folder, "a.txt", true, true));
  EXPECT_EQ(file.GetPath(), folder + "/a.txt");
  EXPECT_FALSE(fs::exists(folder + "/a.txt"));
  EXPECT_FALSE(file.b_SetFile(folder + "/", "a.txt", false, false));
  EXPECT_FALSE(fs::exists(folder + "/a.txt"));
  EXPECT_TRUE(file.b_SetFile(folder + "/", "a.txt", false, true));
  EXPECT_EQ(pmtest::ReadFile(folder + "/a.txt"), "");
  EXPECT_TRUE(file.b_SetFile(folder, "a.txt", true, true));
  EXPECT_TRUE(file.b_SetPath(folder, true, false));  // a folder exists too
  EXPECT_FALSE(file.b_EraseFile());
  file.b_SetFile("", "bare.txt", false, false);
  EXPECT_EQ(file.GetPath(), "bare.txt");
}

TEST(CReadWriteFile, RequestedLinesAndOneLine) {
  FileWith f("a\r\nb\r\n");
  // The size of the list is the request: four entries from a two-line file are padded with empty
  // strings, and one entry takes just the first line.
  Lines lines(4, "stale");
  ASSERT_TRUE(f.file.b_ReadLinesRequested(lines));
  EXPECT_EQ(lines, (Lines{"a", "b", "", ""}));
  Lines one(1);
  ASSERT_TRUE(f.file.b_ReadLinesRequested(one));
  EXPECT_EQ(one, Lines{"a"});
  std::string line = "stale";
  EXPECT_TRUE(f.file.b_ReadOneLine(1, line));
  EXPECT_EQ(line, "b");
  EXPECT_TRUE(f.file.b_ReadOneLine(5, line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(f.file.b_ReadOneLine(-1, line));
}

TEST(CReadWriteFile, NotEmptyLinesKeepTheFirstLine) {
  FileWith f("\r\na\r\n\r\nb\n\n");
  Lines lines;
  ASSERT_TRUE(f.file.b_ReadAllLinesNotemptyFile(lines));
  EXPECT_EQ(lines, (Lines{"", "a", "b"}));
}

TEST(CReadWriteFile, ByHeaderTheLastMatchingLineWins) {
  // The line with Ann is overridden by Bob's and still does not fall into the rest, which takes
  // the lines that match no header. Blanks before a header are skipped, but letter case counts, so
  // the last line is rest.
  FileWith f("AUTHOR-> Ann\r\nx\r\nAUTHOR-> Bob\r\n   DATE-> 2001\r\nauthor-> lower\r\n");
  const Lines headers{"AUTHOR-> ", "DATE-> ", "TYPE-> "};
  Lines values;
  std::string rest = "stale";
  ASSERT_TRUE(f.file.b_ReadAllLinesFileByHeader(headers, values, true, rest));
  EXPECT_EQ(values, (Lines{"Bob", "2001", ""}));
  EXPECT_EQ(rest, "x\r\nauthor-> lower\r\n");
  ASSERT_TRUE(f.file.b_ReadAllLinesFileByHeader(headers, values, false, rest));
  EXPECT_EQ(rest, "");
}

TEST(CReadWriteFile, MergeKeepsTheFileAndWritesOnlyFlaggedEntries) {
  for (size_t fileLines : {200u, 400u}) {
    SCOPED_TRACE(fileLines);
    FileWith f(Joined(Numbered(fileLines, "file")));
    Lines data = Numbered(361, "mine");
    std::vector<bool> flags(361, false);
    flags[5] = flags[300] = true;
    ASSERT_TRUE(f.file.b_Replacelines(data, flags, false));
    EXPECT_EQ(flags, std::vector<bool>(361, false));
    Lines lines;
    ASSERT_TRUE(f.file.b_ReadAllLinesFile(lines));
    ASSERT_EQ(lines.size(), 361u);
    for (size_t k = 0; k < lines.size(); ++k) {
      // For 200 file lines, k = 5 expects mine5, k = 199 file199, k = 250 an empty line and k =
      // 300 mine300.
      std::string expected = k == 5 || k == 300 ? data[k] : (k < fileLines ? "file" + std::to_string(k) : "");
      ASSERT_EQ(lines[k], expected) << "line " << k;
    }
  }
}

TEST(CReadWriteFile, MergeWithMismatchedFlagsFails) {
  FileWith f("a\r\n");
  std::vector<bool> flags{true};
  EXPECT_FALSE(f.file.b_Replacelines({"x", "y"}, flags, false));
  EXPECT_TRUE(flags[0]);
  EXPECT_EQ(pmtest::ReadFile(f.path), "a\r\n");
}

TEST(CReadWriteFile, AFailedWriteKeepsTheOldFileAndTheFlags) {
  FileWith f("old 0\r\nold 1\r\n");
  // The temporary file cannot be made: the folder takes no new files.
  const std::string folder = fs::path(f.path).parent_path().string();
  chmod(folder.c_str(), 0500);
  // A process with root's rights is not held back by folder modes, so Active is asserted before
  // the refusals below are taken as proof.
  pmtest::ModesEnforced enforced;
  ASSERT_TRUE(enforced.Active());
  std::vector<bool> flags{false, true};
  EXPECT_FALSE(f.file.b_Replacelines({"new 0", "new 1"}, flags, false));
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));
  EXPECT_FALSE(f.file.b_WriteLines({"new"}, false));
  EXPECT_FALSE(f.file.b_WriteContent("new"));
  EXPECT_FALSE(f.file.b_AppendOneLine("new", false, false, 0));
  EXPECT_FALSE(f.file.b_ModifyOneLine(0, "new", false, ""));
  EXPECT_EQ(pmtest::ReadFile(f.path), "old 0\r\nold 1\r\n");
  chmod(folder.c_str(), 0700);
}

TEST(CReadWriteFile, AWriteIntoAnUnwritableFolderFails) {
  FileWith f("old\r\n");
  const std::string folder = fs::path(f.path).parent_path().string();
  chmod(folder.c_str(), 0500);
  std::vector<bool> flags{true};
  {
    // The inner block ends the override before the folder's mode is put back and the file is read.
    pmtest::ModesEnforced enforced;
    ASSERT_TRUE(enforced.Active());
    EXPECT_FALSE(f.file.b_Replacelines({"new"}, flags, false));
  }
  chmod(folder.c_str(), 0700);
  EXPECT_TRUE(flags[0]);
  EXPECT_EQ(pmtest::ReadFile(f.path), "old\r\n");
}

TEST(CReadWriteFile, WriteLinesWithHeadersNeedsAHeaderForEveryValue) {
  FileWith f("old\r\n");
  EXPECT_FALSE(f.file.b_WriteLinesWithHeaders({"a", "b"}, {"H1"}));
  EXPECT_EQ(pmtest::ReadFile(f.path), "old\r\n");
  EXPECT_TRUE(f.file.b_WriteLinesWithHeaders({"a", "b"}, {" H1=", "H2=", "H3="}));
  EXPECT_EQ(pmtest::ReadFile(f.path), "H1=a\r\nH2=b\r\n");
}

TEST(CReadWriteFile, ModifyOneLine) {
  FileWith grow("first\r\nsecond\r\n");
  EXPECT_TRUE(grow.file.b_ModifyOneLine(3, "fourth", false, ""));
  EXPECT_EQ(pmtest::ReadFile(grow.path), "first\r\nsecond\r\n\r\nfourth\r\n");

  struct Case {
    const char* name;
    int32_t i;
    const char* check;
    bool expected;
  };
  // With the check on, a file that is too short is not extended, even when its first line matches.
  // The comparison is made after the change, so writing "new" at index 0 passes a check for "new".
  const Case cases[] = {
      {"file too short", 3, "first", false},
      {"first line differs", 1, "other", false},
      {"first line checked after the change", 0, "new", true},
      {"first line matches", 1, "first", true},
      {"negative index", -1, "first", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileWith f("first\r\nsecond\r\n");
    EXPECT_EQ(f.file.b_ModifyOneLine(c.i, "new", true, c.check), c.expected);
    if (!c.expected) {
      EXPECT_EQ(pmtest::ReadFile(f.path), "first\r\nsecond\r\n");
    }
  }
}

TEST(CReadWriteFile, AppendOneLine) {
  FileWith f("caf\xE9\r\n");
  ASSERT_TRUE(f.file.b_AppendOneLine("next", false, false, 0));
  EXPECT_EQ(pmtest::ReadFile(f.path), "caf\xC3\xA9\r\nnext\r\n");

  platform::FakeClock clock(0, std::chrono::system_clock::from_time_t(1700000000));
  platform::ScopedClock scoped(clock);
  FileWith stamped("");
  ASSERT_TRUE(stamped.file.b_AppendOneLine("event", true, false, 0));
  EXPECT_TRUE(std::regex_match(pmtest::ReadFile(stamped.path), std::regex("\\d\\d:\\d\\d:\\d\\d event\r\n")));
}

TEST(CReadWriteFile, AppendOneLineCutsTheOldestText) {
  struct Case {
    const char* name;
    std::string line;
    int32_t limit;
    std::string expected;
  };
  const std::string old = "aaaaaaaaaa\r\nbbbbbbbb\r\n";  // 22 bytes
  // The limit is compared without the new line's own CR LF: 22 + 3 = 25 fits a limit of 25, though
  // 27 bytes are written. With a limit of 20 the first six bytes go and 16 old bytes stay, so a
  // cut may fall inside a line.
  const Case cases[] = {
      {"fits", "new", 25, old + "new\r\n"},
      {"keeps about 90 %", "new", 20, "aaaa\r\nbbbbbbbb\r\nnew\r\n"},
      {"the new line alone fills the limit", std::string(19, 'n'), 20, "\r\n" + std::string(19, 'n') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileWith f(old);
    ASSERT_TRUE(f.file.b_AppendOneLine(c.line, false, true, c.limit));
    EXPECT_EQ(pmtest::ReadFile(f.path), c.expected);
  }
  FileWith tiny("a");
  // Eight bytes cannot fit a limit of four, so the call fails and the old text is kept.
  EXPECT_FALSE(tiny.file.b_AppendOneLine("new line", false, true, 4));
  EXPECT_EQ(pmtest::ReadFile(tiny.path), "a");
}

}  // namespace
