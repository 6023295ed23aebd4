/*
 * Checks the text work behind registering a program as the opener of file types. Texts go in as
 * strings and come back as strings, so no file on the machine is read or changed. One half edits
 * and reads the lists of default programs, the other builds a desktop entry, whose Exec line comes
 * from ExecOpeningFile, and reads its values back.
 */
#include "platform/shell/DesktopFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

TEST(DesktopFiles, TheDefaultLineGoesIntoTheFirstDefaultsGroupAndNothingElseMoves) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  const std::string line = "application/x-cbt=pm.desktop";
  // The expected texts repeat everything around the one line, so a lost comment, blank line or CR
  // LF fails the case. The old line is found despite the blanks around its equals sign, and a last
  // line without an end gets one before anything is added.
  const Case cases[] = {
      {"no file: the group is made", "", "[Default Applications]\n" + line + "\n"},
      {"the type's line replaced, its line end kept",
       "# mine\r\n[Default Applications]\r\napplication/x-cbt = other.desktop;\r\nimage/png=viewer.desktop\r\n",
       "# mine\r\n[Default Applications]\r\n" + line + "\r\nimage/png=viewer.desktop\r\n"},
      {"added after the group's last line, before its blanks and the next group",
       "[Added Associations]\napplication/x-cbt=a.desktop;\n\n[Default Applications]\n# keep\nimage/png=v.desktop\n"
       "\n[Removed Associations]\napplication/x-cbt=b.desktop\n",
       "[Added Associations]\napplication/x-cbt=a.desktop;\n\n[Default Applications]\n# keep\nimage/png=v.desktop\n" +
           line + "\n\n[Removed Associations]\napplication/x-cbt=b.desktop\n"},
      {"only the first defaults group is written",
       "[Default Applications]\n[Default Applications]\napplication/x-cbt=x.desktop\n",
       "[Default Applications]\n" + line + "\n[Default Applications]\napplication/x-cbt=x.desktop\n"},
      {"a last line without its end", "[Other]\nk=v", "[Other]\nk=v\n[Default Applications]\n" + line + "\n"},
      {"a group header without its end", "[Default Applications]", "[Default Applications]\n" + line + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::WithDefault(c.before, "application/x-cbt", "pm.desktop"), c.after);
  }
}

TEST(DesktopFiles, DefaultsAreReadFromTheDefaultsGroupOnly) {
  const std::string mimeapps =
      "[Added Associations]\nimage/png=added.desktop;\n"
      "[Default Applications]\n# image/png=comment.desktop\nimage/png = first.desktop; second.desktop;;\n"
      "image/png=later.desktop\nimage/jpeg=j.desktop\n";
  // The first matching line wins, so later.desktop is left out. Blanks around the names are
  // trimmed, the empty entries between semicolons are dropped and the commented line doesn't
  // count.
  EXPECT_EQ(platform::DefaultsIn(mimeapps, "image/png"), (Ids{"first.desktop", "second.desktop"}));
  EXPECT_EQ(platform::DefaultsIn(mimeapps, "image/gif"), Ids{});
  // Asks whether a program is named for any type at all: second.desktop counts though it isn't
  // first in its list, but added.desktop stands in another group.
  EXPECT_TRUE(platform::NamedAsDefault(mimeapps, "second.desktop"));
  EXPECT_TRUE(platform::NamedAsDefault(mimeapps, "j.desktop"));
  EXPECT_FALSE(platform::NamedAsDefault(mimeapps, "added.desktop"));
  EXPECT_FALSE(platform::NamedAsDefault(mimeapps, "comment.desktop"));
}

// The desktop unescapes the value, then splits it at blanks outside quotes and unquotes it.
TEST(DesktopFiles, TheProgramPathIsQuotedAsTheDesktopEntryRulesWant) {
  struct Case {
    const char* name;
    const char* path;
    const char* exec;
  };
  // Two escapes lie on top of each other. Quoting puts a backslash before a quote, dollar sign,
  // backtick or backslash, and escaping the value then doubles each backslash, so one backslash in
  // the path becomes four. A percent sign is doubled because a single one starts a field code such
  // as %f.
  const Case cases[] = {
      {"plain", "/opt/pm/pelmorad", R"("/opt/pm/pelmorad" %f)"},
      {"a blank and a quote", "/opt/my pm/a\"b", R"("/opt/my pm/a\\"b" %f)"},
      {"shell characters", "/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`" %f)"},
      {"a backslash", "/opt/a\\b", R"("/opt/a\\\\b" %f)"},
      {"a percent sign", "/opt/100%/pm", R"("/opt/100%%/pm" %f)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ExecOpeningFile(c.path), c.exec);
  }
}

TEST(DesktopFiles, AnEntryIsWrittenWholeAndItsValuesReadBack) {
  platform::DesktopEntryFields fields;
  // The leading blank is written as \s and the backslash doubled, and reading the value back must
  // undo both.
  fields.name = " Pel\\morad";
  fields.exec = platform::ExecOpeningFile("/opt/pm");
  fields.mimeTypes = {"image/png", "image/jpeg"};
  const std::string entry = platform::DesktopEntryText(fields);
  EXPECT_EQ(entry,
            "[Desktop Entry]\nType=Application\nName=\\sPel\\\\morad\nExec=\"/opt/pm\" %f\nTerminal=false\n"
            "NoDisplay=true\nCategories=Graphics;Viewer;\nMimeType=image/png;image/jpeg;\n");
  EXPECT_EQ(platform::DesktopEntryValue(entry, "Name"), fields.name);
  EXPECT_EQ(platform::DesktopEntryValue(entry, "Icon"), "");
  EXPECT_EQ(platform::SplitList(platform::DesktopEntryValue(entry, "MimeType")), fields.mimeTypes);
  // An Icon in an action's group comes first here and must be passed over for the one in the main
  // group.
  EXPECT_EQ(platform::DesktopEntryValue("[Desktop Action x]\nIcon=a\n[Desktop Entry]\nIcon=b\n", "Icon"), "b");
}

}  // namespace
