// The cache tools and the calibration dump.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glyphor/GlyphorFixtures.h"
#include "libs/glyphor/Convert.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

// Each fsync while a test watches a name: the file or folder it was on, and whether the name was
// taken then.
struct SyncSeen {
  std::string on;
  bool named = false;
  // Lets EXPECT_EQ compare whole lists, order included.
  bool operator==(const SyncSeen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SyncSeen& s) {
  return out << "{" << s.on << ", named " << s.named << "}";
}
// Global because fsync has a fixed signature and cannot be handed a place to record to.
std::vector<SyncSeen> syncsSeen;
// While this is empty, fsync calls pass through unrecorded.
std::string syncWatchedName;

// Takes the place of the C library's fsync in this program: it notes what is being synced, then
// makes the real call.
extern "C" int fsync(int fd) {
  using Real = int (*)(int);
  // RTLD_NEXT looks past this definition to the C library's own; calling fsync by name here would
  // recurse without end.
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
  if (!syncWatchedName.empty()) {
    char on[PATH_MAX];
    // Linux shows an open descriptor's path as a link. readlink adds no terminator and returns -1
    // on failure, so the text is built from the returned length, or left empty.
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), on, sizeof on);
    syncsSeen.push_back(
        {std::string(on, n > 0 ? static_cast<size_t>(n) : 0), std::filesystem::exists(syncWatchedName)});
  }
  return real(fd);
}

namespace {

using namespace glyphortest;

class GlyphorTools : public UnloadsAfter {};
namespace fs = std::filesystem;

// Every code 0 to 255 and whether the cache holds it.
std::vector<int32_t> UsedFlags() {
  // The library reads the low eight bits of the count, so 255 is the most one call can ask for:
  // codes 0 to 254.
  std::vector<int32_t> codes(255), flags(255, kSentinel);
  for (int32_t i = 0; i < 255; ++i) codes[static_cast<size_t>(i)] = i;
  EXPECT_EQ(glyphor_GetUsedChars(255, codes.data(), flags.data()), 1);
  return flags;
}

TEST_F(GlyphorTools, CoverageAndUsedCodesFollowTheConversions) {
  ASSERT_TRUE(CalibrateProgram());
  EXPECT_EQ(glyphor_GetCharCacheCoverage(), 0.0);
  std::vector<int32_t> flags = UsedFlags();
  // Before any conversion only code 1 is reported: it stands for combinations not yet computed.
  for (int32_t code = 0; code < 255; ++code) EXPECT_EQ(flags[static_cast<size_t>(code)], code == 1 ? 1 : 0) << code;

  Picture picture = FlatPicture(40, 3, 0);
  // Multiplying by a large odd number scatters the colours, so many level combinations occur, yet
  // the picture is the same on every run.
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<int32_t>(i * 2654435761u) & 0xFFFFFF;
  Outputs out(120);
  ASSERT_EQ(glyphor_Convert(ProgramParams(picture, out, false)), 1);
  EXPECT_GT(glyphor_GetCharCacheCoverage(), 0.0);
  std::vector<int32_t> expected(255, 0);
  expected[1] = 1;  // most combinations are still not computed
  for (int32_t code : out.chars) expected[static_cast<size_t>(code)] = 1;
  EXPECT_EQ(UsedFlags(), expected);
}

TEST_F(GlyphorTools, UsedCharsReadsTheLowEightBitsOfTheCount) {
  ASSERT_TRUE(CalibrateProgram());
  const int32_t codes[] = {1, 2};
  int32_t flags[] = {kSentinel, kSentinel};
  // 256 has zero in its low eight bits, so the call succeeds without writing a flag; 257 counts as
  // 1 and writes only the first.
  EXPECT_EQ(glyphor_GetUsedChars(256, codes, flags), 1);
  EXPECT_EQ(flags[0], kSentinel);
  EXPECT_EQ(glyphor_GetUsedChars(257, codes, flags), 1);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], kSentinel);
  EXPECT_EQ(glyphor_GetUsedChars(2, nullptr, flags), 0);
  // A null array is refused for 256 although no flag would be written; only a count of 0 goes with
  // null pointers.
  EXPECT_EQ(glyphor_GetUsedChars(256, codes, nullptr), 0);
  EXPECT_EQ(glyphor_GetUsedChars(0, nullptr, nullptr), 1);
}

TEST_F(GlyphorTools, ToolsRefuseWithoutGlyphs) {
  glyphor_Unload();
  const int32_t codes[] = {1};
  int32_t flags[] = {kSentinel};
  EXPECT_EQ(glyphor_ForceCharCalibration(), 0);
  EXPECT_EQ(glyphor_ForceColourCalibration(), 0);
  EXPECT_EQ(glyphor_GetCharCacheCoverage(), 0.0);
  EXPECT_EQ(glyphor_GetUsedChars(1, codes, flags), 0);
  const Levels levels = UniformLevels(2, 0);
  // A calibration with no glyphs is accepted, but the character tools still refuse to work on it.
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(glyphor_ForceCharCalibration(), 0);
  EXPECT_EQ(glyphor_GetCharCacheCoverage(), 0.0);
  EXPECT_EQ(glyphor_GetUsedChars(1, codes, flags), 0);
  EXPECT_EQ(flags[0], kSentinel);
}

TEST_F(GlyphorTools, ForcedCharacterCacheMatchesTheConversionSearch) {
  // One level everywhere except sub-cells 0, 7 and 14, which have two, keeps the cache to 2 x 2 x
  // 2 = 8 entries, few enough to check each one.
  Levels levels = UniformLevels(1, 0);
  levels.numDiv[0] = 2;
  levels.numDiv[7] = 2;
  levels.numDiv[14] = 2;
  levels.offsetDiv[7] = 120;
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 3, 0, nullptr, 0), 1);
  glyphor::GreyMap a{}, b{}, c{};
  b.fill(254);
  c.fill(120);
  SetGlyphs({a, b, c}, {'a', 'b', 'c'});
  ASSERT_EQ(glyphor_ForceCharCalibration(), 1);
  EXPECT_EQ(glyphor_GetCharCacheCoverage(), 1.0);
  glyphor::TheState().Inspect([](const glyphor::Calibration* cal) {
    for (size_t entry = 0; entry < 8; ++entry) {
      SCOPED_TRACE(entry);
      // Sub-cell 0 slowest: entry = 4 l0 + 2 l7 + l14.
      glyphor::SubCellGreys greys{};
      for (size_t k = 0; k < 15; ++k) greys[k] = cal->levels._ppc_div_value[k][0];
      // Entry 5 is 101 in binary: second level for sub-cells 0 and 14, first level for sub-cell 7.
      greys[0] = cal->levels._ppc_div_value[0][entry >> 2];
      greys[7] = cal->levels._ppc_div_value[7][(entry >> 1) & 1];
      greys[14] = cal->levels._ppc_div_value[14][entry & 1];
      EXPECT_TRUE(cal->_pc_char_cache.IsComputed(entry));
      // Searches afresh with the conversion's own function, so the forced cache must agree with
      // it, ties included.
      EXPECT_EQ(cal->_pc_char_cache.Glyph(entry), glyphor::NearestGlyph(cal->glyphs, greys));
    }
    return true;
  });
}

TEST_F(GlyphorTools, ForcedColourCacheUsesThePlainDistance) {
  const Levels levels = UniformLevels(1, 0);
  // Pack puts red in the high byte, unlike the program's palette, so the calibration's last
  // argument is 0 here and 1 there.
  const int32_t palette[] = {Pack(0, 0, 0), Pack(255, 0, 0), Pack(128, 0, 0)};
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 1, 3, palette, 0), 1);
  ASSERT_EQ(glyphor_ForceColourCalibration(), 1);
  glyphor::TheState().Inspect([](const glyphor::Calibration* cal) {
    const glyphor::ColourCache& cache = cal->_pc_colour_cache;
    EXPECT_EQ(cache.PaletteIndex(0x400000), 0);  // 4096 against 4096: the lower index
    // Red 65 is 65 x 65 = 4225 from black but 63 x 63 = 3969 from red 128, so one step past the
    // tie the index changes.
    EXPECT_EQ(cache.PaletteIndex(0x410000), 2);
    EXPECT_EQ(cache.PaletteIndex(0xF00000), 1);
    EXPECT_EQ(cache.PaletteIndex(0x00FF00), 0);
    return true;
  });
  // An empty palette gives index 0 everywhere.
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 1, 0, nullptr, 0), 1);
  ASSERT_EQ(glyphor_ForceColourCalibration(), 1);
  glyphor::TheState().Inspect([](const glyphor::Calibration* cal) {
    EXPECT_EQ(cal->_pc_colour_cache.PaletteIndex(0x123456), 0);
    EXPECT_EQ(cal->_pc_colour_cache.PaletteIndex(0xFFFFFF), 0);
    return true;
  });
}

class GlyphorDump : public UnloadsAfter {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("glyphor-dump-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    // This override replaces the base version, so the unload has to be called explicitly.
    UnloadsAfter::TearDown();
  }

  // Expects the write to succeed even without a calibration. The file is read in binary, since its
  // \r\n line ends are part of what is tested.
  std::string Dump() {
    const std::string path = (folder_ / "calibration.txt").string();
    EXPECT_EQ(glyphor_WriteCharCalibrationToFile(path.c_str()), 1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

// A printf format: FirstLine puts the number of glyphs in place of %d.
const char kFirstLine[] =
    "if (glyphor_CalibrationStart(pl_num_div, pl_offset_div, %d, l_ref_color_num, l_ref_colors, "
    "l_inverted_colours) != 1) return 0;\r\n";

std::string FirstLine(int n) {
  char line[200];
  std::snprintf(line, sizeof line, kFirstLine, n);
  return line;
}

// The expected text for one glyph: its fifteen greys, then its code as a plain decimal number.
std::string Block(int i, const std::string& values, int code) {
  return "{\r\n\tchar newarr [] = {" + values + "};\r\n\tstd::copy(newarr, newarr + 15, _ppc_refchars_xgrey[" +
         std::to_string(i) + "]);\r\n\t_pc_refchars[" + std::to_string(i) + "] = (char)" + std::to_string(code) +
         ";\r\n}\r\n";
}

std::string Repeated(const std::string& value) {
  std::string s;
  for (int k = 0; k < 15; ++k) s += (k == 0 ? "" : ", ") + value;
  return s;
}

TEST_F(GlyphorDump, WritesTheExactLines) {
  glyphor_Unload();
  // With no calibration the dump is the first line with 0 glyphs, the same as for a calibration
  // without glyphs.
  EXPECT_EQ(Dump(), FirstLine(0));

  const Levels levels = UniformLevels(2, 0);
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(Dump(), FirstLine(0));

  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 2, 0, nullptr, 0), 1);
  glyphor::GreyMap ramp{};
  // Fifteen different values, up to 14 x 18 = 252, show any change of order. Those above 127, like
  // code 233, would come out negative if printed as signed characters.
  for (size_t k = 0; k < 15; ++k) ramp[k] = static_cast<uint8_t>(k * 18);
  glyphor::GreyMap blank{};
  blank.fill(255);
  SetGlyphs({blank, ramp}, {0, 233});
  EXPECT_EQ(Dump(), FirstLine(2) + Block(0, Repeated("(char)255"), 0) +
                        Block(1,
                              "(char)0, (char)18, (char)36, (char)54, (char)72, (char)90, (char)108, (char)126, "
                              "(char)144, (char)162, (char)180, (char)198, (char)216, (char)234, (char)252",
                              233));

  ASSERT_TRUE(CalibrateProgram());
  const std::string dump = Dump();
  // Checks the count and the first glyph only: code 32, the space, with 254 in every sub-cell.
  const std::string head = FirstLine(97) + Block(0, Repeated("(char)254"), 32);
  EXPECT_EQ(dump.substr(0, head.size()), head);
}

TEST_F(GlyphorDump, TheDumpIsOnTheDiskBeforeItTakesItsNameAndTheFolderAfter) {
  ASSERT_TRUE(CalibrateProgram());
  // The descriptor links give resolved paths, so the folder must be resolved too, or a link in the
  // temporary path would spoil the comparison.
  const fs::path folder = fs::canonical(folder_);
  const std::string path = (folder / "calibration.txt").string();
  syncsSeen.clear();
  syncWatchedName = path;
  const int32_t written = glyphor_WriteCharCalibrationToFile(path.c_str());
  // Stops the recording before any check can end the test, so later syncs are not noted.
  syncWatchedName.clear();
  ASSERT_EQ(written, 1);
  // The data while it still has its temporary name, then the folder that holds the new name.
  const std::vector<SyncSeen> expected = {{path + "." + std::to_string(getpid()) + ".tmp", false},
                                          {folder.string(), true}};
  // The order matters as well: the data is synced while the final name is still free, the folder
  // once the name exists.
  EXPECT_EQ(syncsSeen, expected);
}

// The writer must return 0, must not create the missing folder, and must leave no temporary file
// in the folder above it.
TEST_F(GlyphorDump, MissingFolderFailsAndLeavesNothing) {
  ASSERT_TRUE(CalibrateProgram());
  const fs::path missing = folder_ / "missing" / "calibration.txt";
  EXPECT_EQ(glyphor_WriteCharCalibrationToFile(missing.string().c_str()), 0);
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
