// A show that ends without its page on screen (given up for Escape, its page not found, an error)
// leaves the window as the page on screen has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "mainwindow/PageListFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace {

void PressEscape(frmMain& form) {
  int key = tk::vk::kEscape, shift = 0;
  form.Form_KeyDown(key, shift);
}

// Page `page` shown, with Escape pressed while its picture is being decoded; the decode goes on
// once the show has given up.
void ShowGivenUpInItsDecode(pagetest::FakeDecoders& decoders, frmMain& form, int16_t page) {
  decoders.Hold();
  tk::PostDeferred([&decoders, &form] {
    decoders.WaitUntilEntered();
    PressEscape(form);
  });
  EXPECT_TRUE(viewer::ShowPage(page));
  decoders.Release();
}

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class ShowEndingUnshownTest : public PageListEngineTest {};

TEST_F(ShowEndingUnshownTest, TheWindowStaysWithThePageOnScreen) {
  enum class Ending { Escape, FileGone, Error };
  struct Case {
    const char* name;
    Ending ending;
  };
  const Case cases[] = {
      {"Escape while the last page decodes", Ending::Escape},
      {"the last page's file gone: nothing loaded", Ending::FileGone},
      {"an error while the last page loads", Ending::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(10, 1, false);
    // The last page is read ahead behind page 1: it is decoded for the show instead.
    for (PictureCache& slot : viewer::PageCacheSlots) {
      if (slot.mPagNumber == 10) slot.Reset();
    }
    switch (c.ending) {
      case Ending::Escape:
        ShowGivenUpInItsDecode(decoders, main, 10);
        break;
      case Ending::FileGone:
        std::filesystem::remove(PagePath(10));
        EXPECT_FALSE(viewer::ShowPage(10));
        break;
      case Ending::Error:
        failShow = true;
        EXPECT_FALSE(viewer::ShowPage(10));
        failShow = false;
        break;
    }
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
    EXPECT_EQ(MarkedRows(main), std::vector<int>{0});
    EXPECT_EQ(main.PageNameCaption, "p1.jpg");
    // A resize writes the caption again from the page name.
    main.Form_Resize();
    EXPECT_EQ(main.Caption().rfind("p1.jpg ", 0), 0U) << main.Caption();
    // What the Delete key runs.
    main.menuListFPEliminarSub(false, false, 0);
    FinishReadAhead();
    const std::vector<std::string> names = ListNames();
    EXPECT_EQ(Count(names, "p1.jpg"), 0);
    EXPECT_EQ(Count(names, "p10.jpg"), c.ending == Ending::FileGone ? 0 : 1);
    EXPECT_EQ(MarkedRows(main), std::vector<int>{0});
    EXPECT_EQ(main.PageNameCaption, "p2.jpg");
  }
}

}  // namespace
