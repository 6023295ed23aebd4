// The video dialog's plain rules: where ffmpeg is found, stored list entries and the form of its
// decimal texts in the configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "exports/VideoDialogRules.h"
#include "support/TestFolders.h"

namespace {

std::string Program(const std::string& folder, bool executable) {
  const std::string path = folder + "/ffmpeg";
  pmtest::WriteFile(path, "#!/bin/sh\nexit 0\n");
  chmod(path.c_str(), executable ? 0755 : 0644);
  return path;
}

class FfmpegSearch : public testing::Test {
 protected:
  FfmpegSearch() {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
  }
  ~FfmpegSearch() override { setenv("PATH", savedPath_.c_str(), 1); }

 private:
  std::string savedPath_;
};

TEST_F(FfmpegSearch, StoredPathThenProgramFolderThenTheFirstOnPath) {
  const std::string stored = pmtest::FreshFolder("stored");
  const std::string storedProgram = Program(stored, true);
  const std::string storedPlain = Program(pmtest::FreshFolder("plain"), false);
  const std::string programFolder = pmtest::FreshFolder("program");
  const std::string emptyProgramFolder = pmtest::FreshFolder("noprogram");
  ASSERT_EQ(mkdir((programFolder + "/ffmpeg").c_str(), 0755), 0);
  const std::string beside = Program(programFolder + "/ffmpeg", true);
  const std::string first = pmtest::FreshFolder("first"), second = pmtest::FreshFolder("second");
  const std::string empty = pmtest::FreshFolder("empty"), plainOnPath = pmtest::FreshFolder("plainpath");
  const std::string firstProgram = Program(first, true);
  Program(second, true);
  Program(plainOnPath, false);

  struct Case {
    const char* name;
    std::string stored, programFolder, path, found;
  };
  const Case cases[] = {
      {"a stored program", storedProgram, programFolder, first, storedProgram},
      {"a stored folder exists, so it stays", stored, programFolder, first, stored},
      {"a stored plain file exists, so it stays", storedPlain, programFolder, first, storedPlain},
      {"a stored missing path: the program folder's", stored + "/gone", programFolder, first, beside},
      {"nothing stored: the program folder's", "", programFolder, first, beside},
      {"no program on the path keeps the stored text", "/gone/ffmpeg", emptyProgramFolder, empty, "/gone/ffmpeg"},
      {"one program on the path", "", emptyProgramFolder, empty + ":" + first, firstProgram},
      {"two on the path: the first", "/gone", emptyProgramFolder, first + ":" + second, firstProgram},
      {"a file that cannot run is passed over", "", emptyProgramFolder, plainOnPath + ":" + first, firstProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(exports::FindFfmpeg(c.stored, c.programFolder), c.found);
  }
}

TEST(VideoDialogRules, StoredListEntries) {
  struct Case {
    const char* stored;
    int count, entry;
  };
  const Case cases[] = {
      {"44", 45, 44}, {"45", 45, -1}, {"-1", 45, -1}, {"x", 45, -1}, {"", 9, -1}, {"8", 9, 8}, {"0", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(exports::StoredListEntry(c.stored, c.count), c.entry);
  }
}

TEST(VideoDialogRules, DecimalTextsAreStoredWithAPointAndShownWithTheUsersSeparator) {
  struct Case {
    const char* text;
    const char* separator;
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"2.5", ",", "2,5", "2.5"},
      {"2,50", ".", "2.50", "2.50"},
      {"5", ",", "5", "5"},
      {"abc", ",", "abc", "abc"},
      {"", ",", "", ""},
      {"1,2,3", ".", "1,2,3", "1,2,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exports::ShownDecimalText(c.text, c.separator), c.shown);
    EXPECT_EQ(exports::StoredDecimalText(c.text), c.stored);
  }
}

TEST(VideoDialogRules, FrameSizeTexts) {
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[0], "Landscape"), "Landscape 1920 x 1080");
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[5], "Vertical"), "Vertical 480 x 854");
  EXPECT_EQ(exports::VideoFrameSizeText(exports::kVideoFrameSizes[8], "Customize"), "Customize");
}

}  // namespace
