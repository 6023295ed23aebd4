// The program's binding of the library: found beside the program first, functions resolved at
// first use, and a missing library or function reported, never a crash.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glyphor/ProgramLevels.h"
#include "platform/libraries/GlyphorLibrary.h"
#include "support/FreshProcess.h"
#include "support/TestFolders.h"

namespace {

using namespace glyphortest;
namespace fs = std::filesystem;

TEST(GlyphorLoader, LoadsBuiltLibraryAndCalibratesThroughIt) {
  platform::GlyphorLibrary glyphor(platform::GlyphorLibrary::kFileName, pmtest::FolderOf(GLYPHOR_BUILT_LIBRARY));
  ASSERT_FALSE(glyphor.IsMissing()) << glyphor.Problem();
  EXPECT_EQ(fs::canonical(glyphor.LoadedPath()), fs::canonical(GLYPHOR_BUILT_LIBRARY));
  EXPECT_EQ(glyphor.TestLibrary(), 1);
  EXPECT_EQ(glyphor.GetVersion(), 101);
  // Right after loading, and twice.
  EXPECT_EQ(glyphor.Unload(), 1);
  EXPECT_EQ(glyphor.Unload(), 1);

  std::array<int32_t, 4> out{};
  EXPECT_EQ(glyphor.ComputeRescaleAndConvertSize(300, 400, 1000, 500, 7, 14, &out[0], &out[1], &out[2], &out[3]), 1);
  EXPECT_EQ(out, (std::array<int32_t, 4>{126, 140, 42, 28}));

  const Levels levels = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  EXPECT_EQ(glyphor.CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 13, palette.data(), 1), 1);
  EXPECT_EQ(glyphor.CalibrationStart(levels.numDiv, levels.offsetDiv, 5, 13, palette.data(), 1), 1);
  EXPECT_EQ(glyphor.CalibrationStart(levels.numDiv, levels.offsetDiv, 256, 13, palette.data(), 1), 0);
  EXPECT_EQ(glyphor.Unload(), 1);
}

TEST(GlyphorLoader, ProgramFolderComesFirstAndMissingFunctionIsReported) {
  pmtest::IsolatedEnvironment env;
  fs::copy_file(GLYPHOR_PARTIAL_LIBRARY, env.program + "/" + platform::GlyphorLibrary::kFileName);
  platform::GlyphorLibrary glyphor;
  ASSERT_FALSE(glyphor.IsMissing()) << glyphor.Problem();
  EXPECT_EQ(glyphor.LoadedPath(), env.program + "/" + platform::GlyphorLibrary::kFileName);
  EXPECT_EQ(glyphor.TestLibrary(), 1);
  EXPECT_EQ(glyphor.GetVersion(), 7);

  const Levels levels = ProgramLevels();
  std::array<int32_t, 4> out{-7, -7, -7, -7};
  EXPECT_EQ(glyphor.Unload(), std::nullopt);
  EXPECT_EQ(glyphor.CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 0, nullptr, 1), std::nullopt);
  EXPECT_EQ(glyphor.CalibrationStart(levels.numDiv, levels.offsetDiv, 5, 0, nullptr, 1), std::nullopt);
  EXPECT_EQ(glyphor.ComputeRescaleAndConvertSize(800, 1200, 640, 480, 8, 16, &out[0], &out[1], &out[2], &out[3]),
            std::nullopt);
  EXPECT_EQ(out, (std::array<int32_t, 4>{-7, -7, -7, -7}));
  EXPECT_NE(glyphor.Problem().find("glyphor_"), std::string::npos);
}

// What the process's binding gets wrong when the library is nowhere; empty when nothing.
std::string MissingBindingFaults() {
  platform::GlyphorLibrary& glyphor = platform::Glyphor();
  std::string faults;
  const auto expect = [&faults](bool holds, const std::string& fault) {
    if (!holds) faults += fault + "; ";
  };
  expect(&glyphor == &platform::Glyphor(), "a second binding");
  expect(glyphor.IsMissing(), "not missing");
  expect(!glyphor.Problem().empty(), "no reason");
  expect(glyphor.LoadedPath().empty(), "loaded from " + glyphor.LoadedPath());
  expect(glyphor.TestLibrary() == std::nullopt, "TestLibrary answered");
  expect(glyphor.GetVersion() == std::nullopt, "GetVersion answered");
  expect(glyphor.Unload() == std::nullopt, "Unload answered");
  const Levels levels = ProgramLevels();
  expect(glyphor.CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 0, nullptr, 1) == std::nullopt,
         "CalibrateDefaultChars answered");
  return faults;
}

TEST(GlyphorFreshLoader, MissingLibraryIsAStateNotACrash) {
  // Nothing in the program folder nor on the search path; a library once loaded stays, so the
  // binding is checked in a process of its own.
  pmtest::IsolatedEnvironment env;
  pmtest::ExpectNoFaultsInFreshProcess(MissingBindingFaults);
}

}  // namespace
