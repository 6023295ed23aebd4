#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace surftest {
namespace {

// The includes of every file of a folder of src/platform/, as "file: include" lines.
std::vector<std::string> IncludesUnder(const std::string& folder) {
  std::vector<std::string> out;
  const std::filesystem::path root = std::filesystem::path(PELMORAD_SOURCE_DIR) / "src/platform" / folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include", 0) == 0) out.push_back(entry.path().filename().string() + ": " + line);
    }
  }
  return out;
}

// Each layer includes only those below it: surface/ at the bottom, then the Qt conversions, then gdi/,
// then the toolkit. A folder reaching up makes the two include each other.
TEST(Layers, EachDrawingLayerIncludesOnlyTheLayersBelowIt) {
  struct Case {
    const char* folder;
    std::vector<std::string> forbidden;
  } cases[] = {
      {"surface", {"platform/qt/", "platform/gdi/", "platform/toolkit/", "<Q"}},
      {"qt", {"platform/gdi/", "platform/toolkit/"}},
      {"gdi", {"platform/toolkit/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::vector<std::string> includes = IncludesUnder(c.folder);
    EXPECT_FALSE(includes.empty());
    for (const std::string& include : includes) {
      for (const std::string& word : c.forbidden) EXPECT_EQ(include.find(word), std::string::npos) << include;
    }
  }
}

}  // namespace
}  // namespace surftest
