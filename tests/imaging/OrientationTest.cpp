/*
 * Checks how pictures are turned, at two levels. RunRotateImage is run with the real library,
 * without it and with the program's own loop, and each road must give the same pixels for the same
 * turn. SetCachedRotation is then run over a recording hook, which shows the quarter steps it
 * takes from one rotation state to another and the state it writes into the cache slot. The
 * fixture supplies the source and target boxes, and the global FilterLibraryState decides which
 * road a turn may take.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "PageLoadingFixture.h"
#include "PictureFixtures.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PictureCache.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"

namespace {

// Pixels are given row by row from the top, width times height of them.
tk::PictureRef PictureOf(int width, int height, std::vector<uint32_t> pixels) {
  return tk::MakePicture(tk::Bitmap32(width, height, std::move(pixels)));
}

// The host is a member, so it exists before the constructor's body makes the form and is destroyed
// after the destructor's body has removed the forms.
class RotateImageTest : public testing::Test {
 protected:
  RotateImageTest() {
    modMainStart::ResetCoreState();
    resources = &tk::FormOf<frmResources>();
  }
  ~RotateImageTest() override {
    // `resources` points into a form destroyed here, so nothing may use it or its boxes
    // afterwards.
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
  // The 3 x 2 picture with rows (0 1 2) and (3 4 5).
  tk::PictureBox& Source() {
    // Each call puts a fresh picture in, so no turn starts from the result of an earlier one.
    tk::PictureBox& box = resources->PictureExtraerMejora;
    box.SetPicture(PictureOf(3, 2, {0, 1, 2, 3, 4, 5}));
    return box;
  }
  tk::PictureBox& Target() { return resources->PictureRotar2; }

  // Whatever the host reports through this callback fails the running test.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  frmResources* resources = nullptr;
  platform::TintrelLibrary built{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
  // A library name looked up in a fresh folder, so loading it fails.
  platform::TintrelLibrary missing{"libtintrel-none.so", pmtest::FreshFolder()};
};

TEST_F(RotateImageTest, TheThreeTurnsOfAThreeByTwoPictureAreTheSameByEveryRoad) {
  struct Road {
    const char* name;
    bool libraryPresent;
    bool forceOwnLoop;
    // The first switches the library off; the second forbids falling back to the own loop.
    int16_t libraryOff, libraryAlone;  // FilterLibraryState(0) and (1)
  };
  const Road roads[] = {
      {"the library alone", true, false, 0, 1},
      {"the library, else the own loop", true, false, 0, 0},
      {"the own loop forced", true, true, 0, 0},
      {"the library switched off", true, false, 1, 0},
      {"the library missing: the own loop, no message", false, false, 0, 0},
  };
  struct Turn {
    tintrel_rotate_type direction;
    int width, height;
    std::vector<uint32_t> pixels;
  };
  // Turned clockwise, the left column read upwards becomes the top row: (0 1 2)(3 4 5) gives (3
  // 0)(4 1)(5 2). Turned anticlockwise, the right column becomes the top row, (2 5)(1 4)(0 3). A
  // half turn reverses the whole sequence.
  const Turn turns[] = {
      {TINTREL_ROTATE_QUARTER_ANTICLOCKWISE, 2, 3, {2, 5, 1, 4, 0, 3}},
      {TINTREL_ROTATE_QUARTER_CLOCKWISE, 2, 3, {3, 0, 4, 1, 5, 2}},
      {TINTREL_ROTATE_HALF, 3, 2, {5, 4, 3, 2, 1, 0}},
  };
  for (const Road& road : roads) {
    platform::ScopedTintrel use(road.libraryPresent ? built : missing);
    modMainStart::FilterLibraryState = {road.libraryOff, road.libraryAlone};
    for (const Turn& turn : turns) {
      SCOPED_TRACE(std::string(road.name) + ", direction " + std::to_string(turn.direction));
      tk::PictureBox& source = Source();
      ASSERT_TRUE(modVisualFunctions::RunRotateImage(source, Target(), turn.direction, road.forceOwnLoop, false));
      ASSERT_NE(Target().Picture(), nullptr);
      EXPECT_EQ(Target().Picture()->Width(), turn.width);
      EXPECT_EQ(Target().Picture()->Pixels(), turn.pixels);
      // The outer size follows the turn; the source stays as it was.
      EXPECT_DOUBLE_EQ(Target().Width(), turn.width * 15.0);
      // In twips, 15 to a pixel: the three rows after a quarter turn make 45.
      EXPECT_DOUBLE_EQ(Target().Height(), turn.height * 15.0);
      EXPECT_EQ(source.Picture()->Pixels(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    }
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// With no fallback allowed, the call returns false but still fills the target. Its width stays 3
// pixels, where a quarter turn would have made it 2.
TEST_F(RotateImageTest, TheLibraryAloneWithoutTheLibraryFailsLeavingAnUnturnedCopy) {
  platform::ScopedTintrel use(missing);
  modMainStart::FilterLibraryState = {0, 1};
  struct Case {
    const char* name;
    bool silent;
    size_t messages;
  };
  const Case cases[] = {{"shown", false, 1}, {"silent", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer has to be waiting before the call, since the message box comes up inside it.
    if (c.messages != 0) host.AnswerMsgBox(tk::vbOK);
    // The host keeps the messages of earlier cases, so only the growth is compared.
    const size_t before = host.MsgBoxes().size();
    EXPECT_FALSE(
        modVisualFunctions::RunRotateImage(Source(), Target(), TINTREL_ROTATE_QUARTER_CLOCKWISE, false, c.silent));
    ASSERT_EQ(host.MsgBoxes().size() - before, c.messages);
    if (c.messages != 0) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, "Cannot rotate, check libtintrel.so library");
      EXPECT_EQ(host.MsgBoxes().back().buttons & tk::vbExclamation, tk::vbExclamation);
    }
    ASSERT_NE(Target().Picture(), nullptr);
    EXPECT_EQ(Target().Picture()->Pixels(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(Target().Width(), 3 * 15.0);
  }
}

// Turns through the hook, recording the directions, until `turnsThatWork` turns were made.
class RecordingTurns : public imaging::ImagingHooks {
 public:
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool, bool) override {
    // Tested before recording, so a refused step does not appear in the list.
    if (static_cast<int>(directions.size()) >= turnsThatWork) return false;
    directions.push_back(direction);
    // Passes the picture on unturned, as only the sequence of steps matters here.
    target.SetPicture(source.Picture());
    return true;
  }
  std::vector<tintrel_rotate_type> directions;
  int turnsThatWork = INT_MAX;
};

// The states count clockwise quarters, so 0 to 3 takes one step back instead of three forward. If
// a step fails, the state reached so far is recorded: 0 to 2 with a failing second step leaves 1.
TEST_F(RotateImageTest, ACachedPageTakesTheListedStepsAndRecordsTheStateReached) {
  constexpr auto kCw = TINTREL_ROTATE_QUARTER_CLOCKWISE, kAcw = TINTREL_ROTATE_QUARTER_ANTICLOCKWISE;
  using R = PageRotation;
  struct Case {
    const char* name;
    R current, wanted;
    int turnsThatWork;
    std::vector<tintrel_rotate_type> steps;
    R recorded;
  };
  const Case cases[] = {
      {"3 to 1: two clockwise", R::QuarterAnticlockwise, R::QuarterClockwise, INT_MAX, {kCw, kCw}, R::QuarterClockwise},
      {"3 to 0: one clockwise", R::QuarterAnticlockwise, R::None, INT_MAX, {kCw}, R::None},
      {"3 to 2: one anticlockwise", R::QuarterAnticlockwise, R::Half, INT_MAX, {kAcw}, R::Half},
      {"0 to 3: one anticlockwise", R::None, R::QuarterAnticlockwise, INT_MAX, {kAcw}, R::QuarterAnticlockwise},
      {"1 to 3: two clockwise",
       R::QuarterClockwise,
       R::QuarterAnticlockwise,
       INT_MAX,
       {kCw, kCw},
       R::QuarterAnticlockwise},
      {"2 to 0: two anticlockwise", R::Half, R::None, INT_MAX, {kAcw, kAcw}, R::None},
      {"0 to 2 whose second step fails: 1", R::None, R::Half, 1, {kCw}, R::QuarterClockwise},
      {"0 to 1 whose step fails: 0", R::None, R::QuarterClockwise, 0, {}, R::None},
  };
  PictureCache slot;
  slot.Init(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTurns turns;
    turns.turnsThatWork = c.turnsThatWork;
    imaging::ScopedImagingHooks use(turns);
    slot.mGirada = R::Half;  // what the slot said before: written only when something is to be done
    modVisualFunctions::SetCachedRotation(c.current, c.wanted, slot);
    EXPECT_EQ(turns.directions, c.steps);
    EXPECT_EQ(slot.mGirada, c.recorded);
    EXPECT_EQ(Target().Picture(), nullptr);  // the work box gave its memory back
  }
  // Equal states mean no step and no write: the slot keeps Half although the call names a quarter
  // turn.
  RecordingTurns none;
  imaging::ScopedImagingHooks use(none);
  slot.mGirada = R::Half;
  modVisualFunctions::SetCachedRotation(R::QuarterClockwise, R::QuarterClockwise, slot);
  EXPECT_TRUE(none.directions.empty());
  EXPECT_EQ(slot.mGirada, R::Half);
}

}  // namespace
