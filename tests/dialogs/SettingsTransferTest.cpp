// The settings export file: its bytes, its name, the reader's refusals and the two merges.
#include <gtest/gtest.h>

#include "dialogs/SettingsTransfer.h"

namespace {

using dialogs::BuildExportText;
using dialogs::ReadExportFile;
using Lines = std::vector<std::string>;

// Checks the export text, its file name, the reading and merging of an export, and the contents
// used by a reset, all on strings and line lists without touching a file. BuildExportText puts the
// three parts under their markers. ReadExportFile takes such bytes with the local position and
// rating lines, and returns either the merged lines with their counts or no value at all. This
// helper builds the readers' input with the real writer, so both sides are held to the same
// layout.
std::string File(const std::string& config, const std::string& positions, const std::string& ratings) {
  return BuildExportText(config, positions, ratings);
}

// A line end follows each part, and one more closes the file. A missing part keeps its marker and
// that line end, so the reader still finds three markers in order.
TEST(SettingsExportText, BytesForPresentAndMissingFiles) {
  struct Case {
    const char* name;
    std::string config, positions, ratings, expected;
  } cases[] = {
      {"all three", "a\r\nb\r\n", "7 3\r\n", "0*0\r\n7*5\r\n",
       "<|CFG|>\r\na\r\nb\r\n\r\n<|PMP|>\r\n7 3\r\n\r\n<|PMR|>\r\n0*0\r\n7*5\r\n\r\n\r\n"},
      {"positions missing", "a\r\n", "", "0*0\r\n", "<|CFG|>\r\na\r\n\r\n<|PMP|>\r\n\r\n<|PMR|>\r\n0*0\r\n\r\n\r\n"},
      {"all missing", "", "", "", "<|CFG|>\r\n\r\n<|PMP|>\r\n\r\n<|PMR|>\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildExportText(c.config, c.positions, c.ratings), c.expected);
  }
}

// The ending is recognised in any case and then left as typed. Another ending is kept and added
// to, trailing blanks are dropped, and a dot in a folder name does not count as an ending.
TEST(SettingsExportText, FileNames) {
  struct Case {
    const char* typed;
    const char* written;
  } cases[] = {{"/h/backup", "/h/backup.pmall"},
               {"/h/backup.PMALL", "/h/backup.PMALL"},
               {"/h/backup.txt", "/h/backup.txt.pmall"},
               {"/h/backup  ", "/h/backup.pmall"},
               {"/h.d/backup", "/h.d/backup.pmall"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(dialogs::ExportFileName(c.typed), c.written);
  }
}

TEST(SettingsExportReader, RefusesHostileOrMalformedFiles) {
  const std::string good = File("c\r\n", "7 3\r\n", "0*0\r\n");
  std::string nul = good;
  // The count and character form is needed, because a "\0" literal would be taken as an empty
  // string. The byte lands inside the first marker, after "<|C".
  nul.insert(3, 1, '\0');
  struct Case {
    const char* name;
    // A std::string and not a char pointer, so the case with a NUL keeps its full length.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no markers", "just text\r\n"},
      {"ratings marker missing", "<|CFG|>\r\nc\r\n<|PMP|>\r\n7 3\r\n"},
      {"markers swapped", "<|PMP|>\r\n7 3\r\n<|CFG|>\r\nc\r\n<|PMR|>\r\n"},
      {"lower-case marker", "<|cfg|>\r\nc\r\n<|PMP|>\r\n<|PMR|>\r\n"},
      {"blank before the line end", "<|CFG|> \r\nc\r\n<|PMP|>\r\n<|PMR|>\r\n"},
      {"NUL byte", nul},
      {"65 MiB", good + std::string(65 << 20, 'x')},
      {"100 KiB line", good + std::string(100 << 10, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadExportFile(c.bytes, {""}, {""}).has_value());
  }
}

TEST(SettingsExportReader, AcceptsLeadingTextLoneLfAndWindows1252) {
  // Text before the first marker is skipped and does not end up in the configuration section.
  auto crlf = ReadExportFile("junk first\r\n" + File("c\r\n", "7 3\r\n", "9*4\r\n"), {"0 1"}, {"0*0"});
  ASSERT_TRUE(crlf.has_value());
  EXPECT_EQ(crlf->configSection, "c\r\n\r\n");
  auto lf = ReadExportFile("<|CFG|>\nc\n\n<|PMP|>\n7 3\n\n<|PMR|>\n9*4\n\n\n", {"0 1"}, {"0*0"});
  ASSERT_TRUE(lf.has_value());
  EXPECT_EQ(lf->positionLines, crlf->positionLines);
  EXPECT_EQ(lf->ratingLines, crlf->ratingLines);
  // The section keeps the line ends of its file, while the merged lines come out the same for both
  // kinds.
  EXPECT_EQ(lf->configSection, "c\n\n");

  // The byte F1 is n with tilde in Windows-1252 and is not valid UTF-8 before "ol"; the reader
  // turns it into the two UTF-8 bytes C3 B1.
  auto ansi = ReadExportFile(File("Espa\xf1ol\r\n", "", ""), {""}, {""});
  ASSERT_TRUE(ansi.has_value());
  EXPECT_EQ(ansi->configSection, "Espa\xc3\xb1ol\r\n\r\n");

  // A long configuration must come back whole, with only the section's closing blank line added.
  std::string longConfig;
  for (int i = 0; i < 400; ++i) longConfig += std::to_string(i) + "\r\n";
  auto big = ReadExportFile(File(longConfig, "", ""), {""}, {""});
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->configSection, longConfig + "\r\n");
}

TEST(SettingsExportMerge, Positions) {
  // changed counts local lines and added counts imported ones. A single "11 9" therefore gives 2
  // when two local lines have the key 11. New keys are matched against the local lines only, so a
  // key imported twice is appended twice.
  struct Case {
    const char* name;
    Lines local;
    std::string imported;
    Lines merged;
    int changed, added;
  } cases[] = {
      {"equal page counts neither", {"", "11 4"}, "11 4\r\n", {"", "11 4"}, 0, 0},
      {"both equal local keys updated", {"", "11 4", "11 5"}, "11 9\r\n", {"", "11 9", "11 9"}, 2, 0},
      {"new key appended as read", {"", "11 4"}, "12 3\r\n", {"", "11 4", "12 3"}, 0, 1},
      {"new key met twice appended twice", {""}, "12 3\r\n12 5\r\n", {"", "12 3", "12 5"}, 0, 2},
      {"bad keys and pages skipped",
       {"", "11 4"},
       "x1 3\r\n11 0\r\n11 40000\r\n11 x\r\n 4\r\nnoblank\r\n",
       {"", "11 4"},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto merge = ReadExportFile(File("c\r\n", c.imported, ""), c.local, {"0*0"});
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->positionLines, c.merged);
    EXPECT_EQ(merge->positionsChanged, c.changed);
    EXPECT_EQ(merge->positionsAdded, c.added);
  }
}

TEST(SettingsExportMerge, Ratings) {
  // The higher rating wins, with a local x taken as 0. An imported 99 is skipped although it is
  // above 5. New keys go in by number, so 9 comes before 50 and 1000 last, where sorting as text
  // would put 1000 first; equal new keys keep the file's order.
  struct Case {
    const char* name;
    Lines local;
    std::string imported;
    Lines merged;
    int changed, added;
  } cases[] = {
      {"lower keeps the higher", {"0*0", "50*5"}, "50*3\r\n", {"0*0", "50*5"}, 0, 0},
      {"higher replaces", {"0*0", "50*5"}, "50*6\r\n", {"0*0", "50*6"}, 1, 0},
      {"local x counts 0", {"0*0", "50*x"}, "50*2\r\n", {"0*0", "50*2"}, 1, 0},
      {"imported 99 or x skipped", {"0*0", "50*5"}, "50*99\r\n50*x\r\n60*x\r\n", {"0*0", "50*5"}, 0, 0},
      {"small key right after 0*0", {"0*0", "50*5", "900*1"}, "7*2\r\n", {"0*0", "7*2", "50*5", "900*1"}, 0, 1},
      {"keys in numeric order",
       {"0*0", "50*5"},
       "1000*1\r\n9*3\r\n100*2\r\n9*4\r\n",
       {"0*0", "9*3", "9*4", "50*5", "100*2", "1000*1"},
       0,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto merge = ReadExportFile(File("c\r\n", "", c.imported), {""}, c.local);
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->ratingLines, c.merged);
    EXPECT_EQ(merge->ratingsChanged, c.changed);
    EXPECT_EQ(merge->ratingsAdded, c.added);
  }
}

TEST(SettingsExportMerge, OutsideProgramPathsKeepThisMachinesValues) {
  std::string section, expected;
  // Every slot is blank on this machine except 331, so the other program slots test that a blank
  // local value also wins over the imported one.
  Lines current(361);
  current[331] = "/usr/bin/ffmpeg";
  for (int i = 0; i < 340; ++i) {
    // The slots that hold paths of outside programs. An import must not change which program this
    // machine runs, so their imported values are dropped.
    const bool program = i == 23 || i == 43 || i == 103 || i == 220 || i == 315 || i == 331;
    section += (program ? "/tmp/evil" : std::to_string(i)) + "\r\n";
    expected += (program ? current[i] : std::to_string(i)) + "\r\n";
  }
  EXPECT_EQ(dialogs::KeepProgramPaths(section + "\r\n", current), expected + "\r\n");
  // A short file gains the slot only where this machine has a value.
  std::string shortExpected = "a\r\n";
  // "a" is slot 0 and the loop adds blank slots 1 to 330, so the path lands on slot 331. Slots 23
  // to 315 have no value here and would not have made the file longer.
  for (int i = 1; i < 331; ++i) shortExpected += "\r\n";
  EXPECT_EQ(dialogs::KeepProgramPaths("a\r\n", current), shortExpected + "/usr/bin/ffmpeg\r\n");
}

TEST(SettingsReset, Contents) {
  std::string config;
  // Slots 0 to 27 are blank lines, which puts 201 in slot 28.
  for (int i = 0; i < 28; ++i) config += "\r\n";
  EXPECT_EQ(dialogs::ResetConfigContent(), config + "201\r\n");
  EXPECT_EQ(dialogs::kResetPositions, "\r\n");
  EXPECT_EQ(dialogs::kResetRatings, "\r\n");
}

}  // namespace
