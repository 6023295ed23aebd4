/*
 * Runs a change of language against real toolkit forms instead of the fake list. Forms that expose
 * Uploadlanguage append their names to a shared vector, which shows which forms were refreshed and
 * in what order. The catalogue is given no window list, so it works on language::ProgramWindows().
 */
#include "language/ToolkitLoadedWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"

namespace {

// Names in the order of the calls. It outlives a single test, so the test clears it first.
std::vector<std::string> refreshed;

// A window that re-reads its captions on a change of language, or one without that operation.
class frmCaptioned : public tk::Form {
 public:
  frmCaptioned(const std::string& name, bool hasUploadlanguage) : tk::Form(name) {
    // Exposed by name, since the refresh looks the operation up by name at run time.
    if (hasUploadlanguage) Expose("Uploadlanguage", [this] { refreshed.push_back(Name()); });
  }
};

TEST(ProgramWindows, LanguageChangeRefreshesTheToolkitsFormsInLoadingOrder) {
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  refreshed.clear();
  tk::Form& second = tk::NewForm<frmCaptioned>("frmSecond", true);
  tk::Form& mute = tk::NewForm<frmCaptioned>("frmMute", false);
  tk::Form& first = tk::NewForm<frmCaptioned>("frmFirst", true);
  tk::Load(second);
  tk::Load(mute);
  tk::Load(first);

  CLanguage catalogue;  // the program's window list unless told otherwise
  catalogue.Init();
  catalogue.SetLanguageSelected(0);

  // Loading order, not name order, and the form without the operation is passed over without
  // stopping the rest.
  EXPECT_EQ(refreshed, (std::vector<std::string>{"frmSecond", "frmFirst"}));
  EXPECT_EQ(language::ProgramWindows().Count(), 3);
  // Positions count from 0, so with three forms loaded 3 is the first one out of range.
  EXPECT_FALSE(language::ProgramWindows().CallUploadlanguage(3));
  tk::DestroyAllForms();
}

}  // namespace
