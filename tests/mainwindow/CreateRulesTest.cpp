/*
 * Runs tables of paths through the naming rules for a newly created comic and the test for a rar
 * program, comparing plain strings.
 */
#include "mainwindow/commands/CreateRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mainwindow;

// The name each dialog gives back becomes, under each filter.
TEST(CreateRulesTest, TheFirstAndTheRepeatedDialogsExtensionFixUp) {
  struct Case {
    const char* name;
    std::string chosen;
    int filter;
    std::string first, repeated;
  };
  // The first dialog keeps either comic extension whatever the filter, while the repeated one
  // accepts only the filter's own, so "/a/x.cbr" under the cbz filter becomes "/a/x.cbr.cbz". Case
  // is ignored when matching, and the typed case stays.
  const Case cases[] = {
      {"no extension, cbz", "/a/x", kCbzFilter, "/a/x.cbz", "/a/x.cbz"},
      {"no extension, cbr", "/a/x", kCbrFilter, "/a/x.cbr", "/a/x.cbr"},
      {"the filter's own", "/a/x.cbz", kCbzFilter, "/a/x.cbz", "/a/x.cbz"},
      {"the other comic extension", "/a/x.cbr", kCbzFilter, "/a/x.cbr", "/a/x.cbr.cbz"},
      {"upper case", "/a/x.CBR", kCbrFilter, "/a/x.CBR", "/a/x.CBR"},
      {"trailing blanks: trimmed only in the first", "/a/x  ", kCbzFilter, "/a/x.cbz", "/a/x  .cbz"},
      {"another extension", "/a/x.zip", kCbrFilter, "/a/x.zip.cbr", "/a/x.zip.cbr"},
      {"a dot in a folder", "/a/my.comics/x", kCbzFilter, "/a/my.comics/x.cbz", "/a/my.comics/x.cbz"},
      {"a folder named like a comic", "/a/b.cbz/x", kCbrFilter, "/a/b.cbz/x.cbr", "/a/b.cbz/x.cbr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstChoiceWithExtension(c.chosen, c.filter), c.first);
    EXPECT_EQ(RepeatedChoiceWithExtension(c.chosen, c.filter), c.repeated);
  }
}

TEST(CreateRulesTest, ExtensionsTakeOnlyTheFileName) {
  struct Case {
    std::string path, extension, without;
  };
  // Only the last dot of the file name counts: "/a/x.v2.CBR" gives "cbr", lower-cased and without
  // its dot, and leaves "/a/x.v2". A dot in a folder gives an empty extension and an unchanged
  // path.
  const Case cases[] = {
      {"/a/x.cbz", "cbz", "/a/x"},
      {"/a/x.v2.CBR", "cbr", "/a/x.v2"},
      {"/a/my.comics/x", "", "/a/my.comics/x"},
      {"x.cbz", "cbz", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExtension(c.path), c.extension);
    EXPECT_EQ(WithoutFileExtension(c.path), c.without);
  }
}

TEST(CreateRulesTest, OnlyAProgramNamedRarCounts) {
  for (const char* name : {"/usr/bin/rar", "/opt/RAR.EXE", "rar"}) EXPECT_TRUE(IsRarProgramName(name)) << name;
  // The whole file name must match, so a longer name, a folder called rar and an empty path are
  // all refused.
  for (const char* name : {"/usr/bin/unrar", "/opt/rarx", "/rar/x", ""}) EXPECT_FALSE(IsRarProgramName(name)) << name;
}

}  // namespace
