// A show that ends without its page on screen (given up for Escape, its page not found, an error)
// leaves the window as the page on screen has it; the page it was decoding is kept for the page's
// next ask while the document stays, and never goes into another document.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/modMainStartOpen.h"
#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/PageListFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace {

void PressEscape(frmMain& form) {
  tk::input::KeyDown(form, tk::vk::kEscape, 0);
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

class DecodeGivenUpTest : public pagetest::RealOpenersTest {
 protected:
  ~DecodeGivenUpTest() override { decoders.Release(); }

  pagetest::FakeExtractors extractors;
};

// Page 5 of a comic asked for, and Escape pressed while it decodes: asked again, it comes from that
// decode; the comic opened again meanwhile, its page 5 changed, decodes the page it holds now.
TEST_F(DecodeGivenUpTest, TheNextAskOfThePageTakesItsDecodeUnlessAnotherDocumentCame) {
  struct Case {
    const char* name;
    std::function<void(const std::string& comic)> askAgain;
    int height;   // of the picture then shown
    int decodes;  // of page 5 in all
  };
  const Case cases[] = {
      {"the page asked for again", [](const std::string&) { EXPECT_TRUE(viewer::ShowPage(5)); }, 11, 1},
      {"the comic opened again at the page, changed meanwhile",
       [this](const std::string& comic) {
         extractors.heights["a5.jpg"] = 55;
         app::OpenPath(comic, true, false, modMainStart::kLastPath, 5, false);
       },
       55, 2},
  };
  int comics = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 10; ++i) {
      entries.emplace_back("a" + std::to_string(i) + ".jpg", "stored");
      extractors.heights[entries.back().first] = 11;
    }
    const std::string comic = ZipArchive(folder + "/a" + std::to_string(++comics) + ".cbz", entries);
    app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage[0], 1);
    TakeDecoded();

    ShowGivenUpInItsDecode(decoders, main, 5);
    EXPECT_EQ(modMainStart::CurrentPage[0], 1);
    RunOut();
    c.askAgain(comic);
    RunOut();
    EXPECT_EQ(modMainStart::CurrentPage[0], 5);
    EXPECT_EQ(ShownHeight(), c.height);
    EXPECT_EQ(Count(TakeDecoded(), "a5.jpg"), c.decodes);
  }
}

}  // namespace
