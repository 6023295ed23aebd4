// The colour-improvement dialog's plain rules: the bars' value labels, the "only for comic
// archives" box over the open document, and when Apply has something to do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/FilterRules.h"
#include "support/OpenModes.h"

namespace {

using dialogs::FilterChoices;

// The label is the value minus 5 with its sign written out, so 0 gives "-5" and 10 gives "+5".
// Neutral 5 gives " 0" with a leading blank, which keeps it two characters wide like the signed
// labels; a bare "0" fails here.
TEST(FilterRules, TheValueLabelIsTheSignedDistanceFromNeutral) {
  const struct {
    int value;
    const char* label;
  } cases[] = {{0, "-5"}, {1, "-4"}, {4, "-1"}, {5, " 0"}, {6, "+1"}, {9, "+4"}, {10, "+5"}};
  for (const auto& c : cases) EXPECT_EQ(dialogs::FilterValueLabel(c.value), c.label) << c.value;
}

TEST(FilterRules, TheComicsOnlyBoxShowsTheSettingOnlyWhereAComicOrNothingIsOpen) {
  using pmtest::kNothing, pmtest::kImages, pmtest::kArchive, pmtest::kPdf;
  constexpr modMainStart::OpenModes kVideo = pmtest::kVideoFrames;
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    const char* container;
    bool enabled;
  };
  // Being enabled depends on the open mode as well as on the name. "/b/pictures.cbz" opened as a
  // folder of images stays disabled, while a real archive is judged by its extension without
  // regard to case, so ".CBR" counts and ".zip" or ".rar" does not. Nothing open, with an empty
  // path, is enabled too.
  const Case cases[] = {
      {"nothing open", kNothing, "", true},
      {"a cbz", kArchive, "/b/Story.cbz", true},
      {"a CBR in capitals", kArchive, "/b/Story.CBR", true},
      {"a cb7", kArchive, "/b/Story.cb7", true},
      {"a zip", kArchive, "/b/Story.zip", false},
      {"a rar", kArchive, "/b/Story.rar", false},
      {"a folder of images", kImages, "/b/pictures", false},
      {"a folder named like a comic", kImages, "/b/pictures.cbz", false},
      {"a PDF", kPdf, "/b/Book.pdf", false},
      {"video frames", kVideo, "/b/Film.mp4", false},
  };
  for (const Case& c : cases) {
    // Both settings are tried because a disabled box has to look the same for either.
    for (const bool setting : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (setting ? ", only for comics" : ", for every document"));
      const dialogs::BoxState box = dialogs::OnlyComicsBoxFor(c.openMode, c.container, setting);
      EXPECT_EQ(box.enabled, c.enabled);
      // A disabled box is shown empty even when the setting is on: "a zip" with the setting true
      // expects neither enabled nor ticked.
      EXPECT_EQ(box.ticked, c.enabled && setting);
    }
  }
}

TEST(FilterRules, ApplyHasWorkWhenTheSwitchChangesOrAnyChoiceDiffersWhileOn) {
  // Each change below has to pick a value other than the one here, for example contrast from "1"
  // to "0". A change that left the choices equal would make the first expectation in the loop
  // fail.
  const FilterChoices inForce{"2", "1", "5", "5", "7", "0", 0};
  struct Case {
    const char* name;
    std::function<void(FilterChoices&)> change;
  };
  const Case changes[] = {
      {"normalise", [](FilterChoices& c) { c.normalise = "3"; }},
      {"contrast", [](FilterChoices& c) { c.contrast = "0"; }},
      {"smoothing", [](FilterChoices& c) { c.smooth = "6"; }},
      {"brightness", [](FilterChoices& c) { c.brightness = "8"; }},
      {"saturation", [](FilterChoices& c) { c.saturation = "4"; }},
      {"only comics", [](FilterChoices& c) { c.onlyComics = "1"; }},
      {"palette", [](FilterChoices& c) { c.palette = 2; }},
  };
  for (const Case& c : changes) {
    SCOPED_TRACE(c.name);
    FilterChoices chosen = inForce;
    // Starting from a fresh copy leaves exactly one field different, so a field missing from the
    // comparison shows up under its own name.
    c.change(chosen);
    EXPECT_TRUE(dialogs::FilterChoicesToApply(true, true, chosen, inForce));
    // Off and staying off: nothing on screen would change.
    EXPECT_FALSE(dialogs::FilterChoicesToApply(false, false, chosen, inForce));
    // When the switch itself flips, in either direction, there is work to do whatever the choices
    // are.
    EXPECT_TRUE(dialogs::FilterChoicesToApply(false, true, chosen, inForce));
    EXPECT_TRUE(dialogs::FilterChoicesToApply(true, false, chosen, inForce));
  }
  SCOPED_TRACE("nothing changed");
  // With equal choices the switch alone decides: unchanged means no work, flipped means work.
  EXPECT_FALSE(dialogs::FilterChoicesToApply(true, true, inForce, inForce));
  EXPECT_FALSE(dialogs::FilterChoicesToApply(false, false, inForce, inForce));
  EXPECT_TRUE(dialogs::FilterChoicesToApply(true, false, inForce, inForce));
  EXPECT_TRUE(dialogs::FilterChoicesToApply(false, true, inForce, inForce));
}

}  // namespace
