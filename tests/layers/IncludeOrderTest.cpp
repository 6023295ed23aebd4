/*
 * Runs the include-order check on the real source tree and on small made-up ones whose outcome is
 * known. The tree test reads the level list, the sources and the exceptions from disk, passes them
 * through FindViolations and Judge, and prints what is left. The other tests keep everything in
 * memory, so a mistake in the checker shows up apart from a wrong include in the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "layers/IncludeOrder.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string rather than an error, so a caller that
// needs the file must check for that itself.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "  " + line + "\n";
  return all;
}

const fs::path kSource = fs::path(PELMORAD_SOURCE_DIR) / "src";

// The program's own tree against src/layers.txt: every include line that runs upward or to a
// sibling, named by file and line, unless layers-exceptions.txt gives it a reason.
TEST(LayerOrder, NoIncludeRunsUpwardOrSideways) {
  layers::Order order = layers::Order::Parse(ReadText(kSource / "layers.txt"));
  // Guards against a missing or empty layers.txt: with no levels every file would count as
  // unlisted, and FindViolations would find nothing to report.
  ASSERT_FALSE(order.Levels().empty());

  // A folder missing from the order would escape the check; a listed one that is gone is stale.
  std::vector<std::string> unplaced;
  // Only direct children are visited. A deeper folder that is not listed falls to its parent in
  // UnitOf, so it needs no entry.
  for (const fs::directory_entry& entry : fs::directory_iterator(kSource)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory() && order.LevelOf(name) < 0) unplaced.push_back(name);
  }
  for (const auto& level : order.Levels()) {
    for (const std::string& unit : level) {
      if (!fs::is_directory(kSource / unit)) unplaced.push_back(unit + " (listed, not found)");
    }
  }
  EXPECT_TRUE(unplaced.empty()) << "folders not placed in src/layers.txt:\n" << Lines(unplaced);

  std::vector<layers::SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource)) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    // The path has to be relative and use '/' on every platform, because UnitOf compares it with
    // the folder names as text and looks for a '/' after them.
    files.push_back({fs::relative(entry.path(), kSource).generic_string(), ReadText(entry.path())});
  }
  // A missing exceptions file reads as empty, which means that nothing is excused.
  layers::Exceptions exceptions = layers::Exceptions::Parse(ReadText(kSource / "layers-exceptions.txt"));
  EXPECT_TRUE(exceptions.missing_reason.empty()) << "exceptions without a reason:\n"
                                                 << Lines(exceptions.missing_reason);

  layers::Verdict verdict = layers::Judge(layers::FindViolations(order, files), exceptions);
  std::vector<std::string> wrong;
  for (const layers::Violation& violation : verdict.unexcused) wrong.push_back(violation.Describe());
  EXPECT_TRUE(wrong.empty()) << "include lines against src/layers.txt:\n" << Lines(wrong);
  std::vector<std::string> stale;
  for (const auto& [file, include] : verdict.stale) stale.push_back(file + " " + include);
  EXPECT_TRUE(stale.empty()) << "exceptions in src/layers-exceptions.txt no include needs:\n" << Lines(stale);
}

// The comment line takes no level, so platform and libs are on 0, core on 1, ui on 2, containers
// on 3, containers/jobs on 4, manager and slideshow on 5, and mainwindow on 6. The cases below
// depend on these places.
const char* const kMadeUpOrder =
    "# bottom first\n"
    "platform libs\n"
    "core\n"
    "ui\n"
    "containers\n"
    "containers/jobs\n"
    "manager slideshow  # siblings\n"
    "mainwindow\n";

struct CheckCase {
  const char* name;
  std::vector<layers::SourceFile> files;
  std::vector<std::string> expected;  // Violation::Describe() of each
};

TEST(LayerOrder, CheckerFindsEachWrongIncludeAndOnlyThose) {
  // Each case lists its whole tree, since an include that matches none of the listed paths is
  // skipped. That is how "Version.h" passes: neither "ui/Version.h" nor "Version.h" is in the
  // list. Headers with empty text are there only to be reached.
  const CheckCase cases[] = {
      {"an include of a higher level",
       {{"core/Config.cpp", "#include \"core/Config.h\"\n#include \"ui/Look.h\"\n"},
        {"core/Config.h", ""},
        {"ui/Look.h", ""}},
       {"core/Config.cpp:2: #include \"ui/Look.h\" reaches ui"}},
      {"an include of a sibling on the same level",
       {{"manager/Search.cpp", "#include \"slideshow/Tick.h\"\n"}, {"slideshow/Tick.h", ""}},
       {"manager/Search.cpp:1: #include \"slideshow/Tick.h\" reaches slideshow"}},
      {"own folder, lower levels, system and generated headers pass",
       {{"ui/Look.cpp",
         "#include <vector>\n#include \"ui/Look.h\"\n#include \"core/Config.h\"\n"
         "#include \"platform/Qt.h\"\n#include \"Version.h\"\n"},
        {"ui/Look.h", ""},
        {"core/Config.h", ""},
        {"platform/Qt.h", ""}},
       {}},
      {"an include written relative to the including file",
       {{"core/Config.cpp", "  #  include \"../ui/Look.h\"\n"}, {"ui/Look.h", ""}},
       {"core/Config.cpp:1: #include \"../ui/Look.h\" reaches ui"}},
      {"an unlisted subfolder belongs to its parent",
       {{"mainwindow/commands/Open.cpp", "#include \"mainwindow/Main.h\"\n"},
        {"mainwindow/Main.h", "#include \"mainwindow/commands/Open.h\"\n"},
        {"mainwindow/commands/Open.h", ""},
        {"ui/Look.cpp", "#include \"mainwindow/commands/Open.h\"\n"}},
       {"ui/Look.cpp:1: #include \"mainwindow/commands/Open.h\" reaches mainwindow"}},
      {"a listed subfolder is a folder of its own, above its parent",
       {{"containers/Reader.cpp", "#include \"containers/jobs/Extract.h\"\n"},
        {"containers/jobs/Extract.cpp", "#include \"containers/Reader.h\"\n"},
        {"containers/jobs/Extract.h", ""},
        {"containers/Reader.h", ""}},
       {"containers/Reader.cpp:1: #include \"containers/jobs/Extract.h\" reaches containers/jobs"}},
      {"the bottom level is checked like any other",
       {{"platform/Qt.cpp", "#include \"ui/Look.h\"\n"},
        {"libs/Pixel.cpp", "#include \"platform/Qt.h\"\n"},
        {"ui/Look.h", ""},
        {"platform/Qt.h", ""}},
       {"platform/Qt.cpp:1: #include \"ui/Look.h\" reaches ui",
        "libs/Pixel.cpp:1: #include \"platform/Qt.h\" reaches platform"}},
      {"files outside every folder are not checked",
       {{"main.cpp", "#include \"mainwindow/Main.h\"\n"}, {"mainwindow/Main.h", ""}},
       {}},
  };
  layers::Order order = layers::Order::Parse(kMadeUpOrder);
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    for (const layers::Violation& violation : layers::FindViolations(order, c.files)) {
      found.push_back(violation.Describe());
    }
    // Compares the whole list, so an extra violation fails as well as a missing one. The expected
    // lines must follow the order of the files, then of the lines within each.
    EXPECT_EQ(found, c.expected);
  }
}

TEST(LayerOrder, ExceptionsExcuseTheirLineAndStaleOnesAreNamed) {
  layers::Exceptions exceptions = layers::Exceptions::Parse(
      "# comment\n"
      "core/Config.cpp ui/Look.h  the look still reads a setting\n"
      "core/Gone.cpp ui/Look.h  removed since\n"
      "core/Bare.cpp ui/Look.h\n");
  // The line comes back whole, so the message can show what to complete.
  EXPECT_EQ(exceptions.missing_reason, std::vector<std::string>{"core/Bare.cpp ui/Look.h"});
  EXPECT_EQ(exceptions.reasons.at({"core/Config.cpp", "ui/Look.h"}), "the look still reads a setting");

  // Built by hand to test Judge apart from the scan. The first matches an exception by file and
  // include; the second has the same include but another file, so it stays unexcused.
  std::vector<layers::Violation> found = {{"core/Config.cpp", 2, "ui/Look.h", "ui"},
                                          {"core/Other.cpp", 7, "ui/Look.h", "ui"}};
  layers::Verdict verdict = layers::Judge(found, exceptions);
  // Stops the test before the element access below if the list is empty.
  ASSERT_EQ(verdict.unexcused.size(), 1u);
  EXPECT_EQ(verdict.unexcused[0].file, "core/Other.cpp");
  // The Config entry was used, and the Bare one never got into the reasons for want of a reason,
  // which leaves only the Gone entry as stale.
  EXPECT_EQ(verdict.stale, (std::vector<std::pair<std::string, std::string>>{{"core/Gone.cpp", "ui/Look.h"}}));
}

}  // namespace
