// The program's binding of the library: found beside the program first, functions resolved at
// first use, and a missing library or function reported, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/libraries/SharedLibrary.h"
#include "platform/libraries/TintrelLibrary.h"
#include "support/TestFolders.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;
namespace fs = std::filesystem;

// The copy takes the file name the loader looks for, whatever the source is called. A failed copy
// throws, which ends the test instead of letting it go on with some other library.
void CopyInto(const char* file, const std::string& folder) {
  fs::copy_file(file, folder + "/" + platform::TintrelLibrary::kFileName, fs::copy_options::overwrite_existing);
}

TEST(TintrelLoader, LoadsBuiltLibraryFromBinFolder) {
  platform::TintrelLibrary tintrel(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  ASSERT_FALSE(tintrel.IsMissing()) << tintrel.Problem();
  // Canonical paths make two spellings of one file compare equal, for example through a symbolic
  // link or a ".." part.
  EXPECT_EQ(fs::canonical(tintrel.LoadedPath()), fs::canonical(TINTREL_BUILT_LIBRARY));
  EXPECT_EQ(tintrel.TestLibrary(), 1);
  EXPECT_EQ(tintrel.GetVersion(), 108);

  // The binding passes the guard itself.
  const std::vector<int32_t> source = {0, 1, 2, 3, 4, 5};
  std::vector<int32_t> turned(6, kUntouched);
  // The rows 0 1 2 and 3 4 5 become three rows of two: 3 0, 4 1 and 5 2. The old bottom row is now
  // the left column.
  EXPECT_EQ(tintrel.Rotate(TINTREL_ROTATE_QUARTER_CLOCKWISE, 3, 2, source.data(), turned.data()), 1);
  EXPECT_EQ(turned, (std::vector<int32_t>{3, 0, 4, 1, 5, 2}));

  const TestPicture page = FramedPage(40, 50, 9, 10, 9, 9);
  // The cropped size is known only after the call, so the buffer has room for the whole page.
  std::vector<int32_t> cropped(page.pixels.size());
  int32_t w = 0;
  int32_t h = 0;
  EXPECT_EQ(tintrel.CropMarg(page.width, page.height, page.pixels.data(), 0.003, 0.1, 10, 4, 2, 0.02, 0.06, 1500, 3, &w,
                             &h, cropped.data()),
            1);
  EXPECT_EQ(w, 26);
  EXPECT_EQ(h, 37);
}

TEST(TintrelLoader, ProgramFolderComesFirstAndMissingFunctionIsReported) {
  pmtest::IsolatedEnvironment env;
  // A library in the program folder that lacks the pixel functions wins over the real one.
  CopyInto(TINTREL_PARTIAL_LIBRARY, env.program);
  // With no name or folder given, the binding does its own search and has to pick the copy just
  // placed in the program folder. Version 7 below confirms that the partial library is the one
  // answering.
  platform::TintrelLibrary tintrel;
  ASSERT_FALSE(tintrel.IsMissing()) << tintrel.Problem();
  EXPECT_EQ(tintrel.LoadedPath(), env.program + "/" + platform::TintrelLibrary::kFileName);
  EXPECT_EQ(tintrel.TestLibrary(), 1);
  EXPECT_EQ(tintrel.GetVersion(), 7);

  std::vector<int32_t> pixels(6, kWhite);
  // An absent function gives nullopt, which stays distinct from 0, an answer the exports
  // themselves can give. Source and destination may share a buffer here because no pixel work is
  // reached; the last check confirms that the pixels stay as they were.
  EXPECT_EQ(tintrel.Rotate(TINTREL_ROTATE_HALF, 3, 2, pixels.data(), pixels.data()), std::nullopt);
  EXPECT_EQ(tintrel.AddShadow(3, 2, 1, false, 100, 1.0, pixels.data()), std::nullopt);
  EXPECT_EQ(tintrel.AverageBackColour(0.01, 0.0, 1.1, 3, 2, pixels.data()), std::nullopt);
  // The message has to contain the prefix of the exported names, not merely be non-empty.
  EXPECT_NE(tintrel.Problem().find("tintrel_"), std::string::npos);
  EXPECT_EQ(pixels, std::vector<int32_t>(6, kWhite));
}

// One call of each tone and smoothing binding on a 3 x 2 picture, in place where the export works
// in place.
std::vector<
    std::pair<const char*, std::function<std::optional<int32_t>(platform::TintrelLibrary&, const int32_t*, int32_t*)>>>
ToneBindings() {
  using Lib = platform::TintrelLibrary;
  // The settings must change at least one of the six pixels in the test below, since it requires a
  // different result. A brightness of 0, for instance, would not do. The count of 6 belongs to the
  // 3 x 2 size, so both change together.
  return {
      {"NormalizeColorsBrightSaturationSmooth",
       [](Lib& t, const int32_t* in, int32_t* out) {
         return t.NormalizeColorsBrightSaturationSmooth(1, 1, 4.0, 3, 2, 1.35, 10, 0.5, 0.06, 0.06, 1.2, 6, in, out);
       }},
      {"NormalizeColorsBrightSaturation",
       [](Lib& t, const int32_t* in, int32_t* out) {
         return t.NormalizeColorsBrightSaturation(1.35, 10, 0.5, 0.06, 0.06, 1.2, 6, in, out);
       }},
      {"NormalizeColorsBright", [](Lib& t, const int32_t* in,
                                   int32_t* out) { return t.NormalizeColorsBright(1.35, 10, 0, 0, 1.2, 6, in, out); }},
      {"NormalizeColors",
       [](Lib& t, const int32_t* in, int32_t* out) { return t.NormalizeColors(1.35, 0, 0, 1.2, 6, in, out); }},
      {"GreyScale", [](Lib& t, const int32_t* in, int32_t* out) { return t.GreyScale(6, in, out); }},
      {"BlackWhite", [](Lib& t, const int32_t* in, int32_t* out) { return t.BlackWhite(6, in, out); }},
      {"ChangeSaturation", [](Lib& t, const int32_t* in, int32_t* out) { return t.ChangeSaturation(6, in, -1, out); }},
      {"ChangeBrigtness", [](Lib& t, const int32_t* in, int32_t* out) { return t.ChangeBrigtness(-20, 6, in, out); }},
      {"ChangeRelativeBrigtness",
       [](Lib& t, const int32_t* in, int32_t* out) { return t.ChangeRelativeBrigtness(-0.5, 6, in, out); }},
      {"ChangeBlackRGB", [](Lib& t, const int32_t*, int32_t* out) { return t.ChangeBlackRGB(0x204060, 6, out); }},
      {"ChangeWhiteRGB", [](Lib& t, const int32_t*, int32_t* out) { return t.ChangeWhiteRGB(0x204060, 6, out); }},
      {"Smooth", [](Lib& t, const int32_t* in, int32_t* out) { return t.Smooth(0, 1, 1.0, 3, 2, in, out); }},
  };
}

TEST(TintrelLoader, ToneBindingsReachTheLibraryOrReportItMissing) {
  pmtest::IsolatedEnvironment env;
  CopyInto(TINTREL_PARTIAL_LIBRARY, env.program);
  platform::TintrelLibrary partial;
  // Both libraries are open at once under the same file name, told apart only by folder, so each
  // binding must call into its own copy.
  platform::TintrelLibrary built(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  // Black, white, a grey and several colours give each filter something to act on: the black and
  // white replacements need their exact colour, and the grey filters need pixels that are not grey
  // yet.
  const std::vector<int32_t> source = {kBlack, kWhite, 0x123456, 0x808080, 0x00FF00, 0x204060};
  for (const auto& [name, call] : ToneBindings()) {
    SCOPED_TRACE(name);
    // Starting as a copy of the source serves two ends: the in-place exports find their input
    // here, and a write by the partial library would show. The built library then works on the
    // same buffer.
    std::vector<int32_t> out = source;
    EXPECT_EQ(call(partial, source.data(), out.data()), std::nullopt);
    EXPECT_EQ(out, source);
    EXPECT_EQ(call(built, source.data(), out.data()), 1);
    EXPECT_NE(out, source);
  }
}

// Construction itself must succeed; the failure is kept in the object, and later calls answer
// nullopt. The program folder exists but holds no file of this name.
TEST(TintrelLoader, MissingLibraryIsAStateNotACrash) {
  pmtest::IsolatedEnvironment env;
  platform::TintrelLibrary tintrel("libtintrel-not-installed.so", env.program);
  EXPECT_TRUE(tintrel.IsMissing());
  EXPECT_FALSE(tintrel.Problem().empty());
  EXPECT_EQ(tintrel.LoadedPath(), "");
  EXPECT_EQ(tintrel.TestLibrary(), std::nullopt);
  std::vector<int32_t> pixels(6, kWhite);
  int32_t w = 0;
  int32_t h = 0;
  EXPECT_EQ(tintrel.CropMarg(3, 2, pixels.data(), 0.003, 0.1, 10, 4, 2, 0.02, 0.06, 1500, 3, &w, &h, pixels.data()),
            std::nullopt);
  EXPECT_EQ(tintrel.FlipMoreBrightness(0, TINTREL_FLIP_MIRROR, 20, 3, 2, pixels.data(), pixels.data()), std::nullopt);
}

TEST(TintrelLoader, SharedLibraryResolvesByName) {
  platform::SharedLibrary library(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  EXPECT_NE(library.Symbol("tintrel_GetVersion"), nullptr);
  // An unknown name gives a null pointer, and the next check shows that a failed lookup does not
  // mark the loaded library as missing.
  EXPECT_EQ(library.Symbol("tintrel_NoSuchFunction"), nullptr);
  EXPECT_FALSE(library.IsMissing());
  // Kernel internals are hidden: only the C functions are exported.
  EXPECT_EQ(library.Symbol("_ZN7tintrel11MarginToCutERKNS_7PictureENS_10MarginSideERKNS_18MarginScanSettingsEii"),
            nullptr);
}

}  // namespace
