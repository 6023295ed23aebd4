// Starting a new list on a stand-in for the main window: the steps at which the window is told to
// do its part, against the show of the list's first page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/modStartViewing.h"
#include "viewer/modViewerState.h"

namespace {

using Texts = std::vector<std::string>;

class StartListTest : public pagetest::PageEngineTest {
 protected:
  // The steps the window was told and the pages it was told are on screen, in order.
  Texts StepsAndShows() const {
    Texts found;
    for (const std::string& call : main.calls) {
      if (call.starts_with("StartList(") || call.starts_with("Shown(")) found.push_back(call);
    }
    return found;
  }
};

TEST_F(StartListTest, TheWindowIsToldEveryStepBeforeTheShowAndTheFirstListsLastOneAfterIt) {
  struct Case {
    const char* name;
    bool listShownBefore;
    int pages;
    Texts told;
  };
  const Case cases[] = {
      {"the run's first list",
       false,
       3,
       {"StartList(Reset, first)", "StartList(Prepare, first)", "StartList(Commands, first)", "Shown(2, -1)",
        "StartList(FirstShowOver, first)"}},
      {"a later list",
       true,
       3,
       {"StartList(Reset, later)", "StartList(Prepare, later)", "StartList(Commands, later)", "Shown(2, -1)"}},
      {"a first list of no pages",
       false,
       0,
       {"StartList(Reset, first)", "StartList(Prepare, first)", "StartList(Commands, first)",
        "StartList(FirstShowOver, first)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::FirstListShown = c.listShownBefore;
    MakeImageList(c.pages);
    main.calls.clear();
    viewer::StartViewingList(2, true);
    EXPECT_EQ(StepsAndShows(), c.told);
    EXPECT_TRUE(viewer::FirstListShown);
  }
}

}  // namespace
