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
#include "core/modShortcutKeys.h"
#include "imaging/PictureCache.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/PageListFixture.h"
#include "manager/frmRenameFile.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/KeptAsks.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace {

void PressEscape(frmMain& form) {
  tk::input::KeyDown(form, tk::vk::kEscape, 0);
}

// A page asked for by `ask`, with Escape pressed while its picture is being decoded; the decode
// goes on once the show has given up.
void GivenUpInItsDecode(pagetest::FakeDecoders& decoders, frmMain& form, const std::function<void()>& ask) {
  decoders.Hold();
  tk::PostDeferred([&decoders, &form] {
    decoders.WaitUntilEntered();
    PressEscape(form);
  });
  ask();
  decoders.Release();
}

void ShowGivenUpInItsDecode(pagetest::FakeDecoders& decoders, frmMain& form, int16_t page) {
  GivenUpInItsDecode(decoders, form, [page] { EXPECT_TRUE(viewer::ShowPage(page)); });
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

// Page 3 on screen, and the page list's "+" pop-up: its items act on page 3, however the window
// came back to it.
TEST_F(ShowEndingUnshownTest, ThePlusPopupsItemsActOnThePageOnScreen) {
  struct Way {
    const char* name;
    int16_t from;
    std::function<void()> back;  // to page 3
  };
  const Way ways[] = {
      {"End, and Escape while page 6 decodes", 3,
       [this] { GivenUpInItsDecode(decoders, main, [this] { tk::input::KeyDown(main, tk::vk::kEnd, 0); }); }},
      {"Page Up from page 4", 4, [this] { tk::input::KeyDown(main, tk::vk::kPageUp, 0); }},
  };
  struct Command {
    const char* name;
    tk::Menu frmMain::*item;
    std::function<void()> answer;  // the questions and dialogs the item brings
    std::function<void()> check;
  };
  std::string renamed;
  const Command commands[] = {
      {"Delete file from disk", &frmMain::menuListFPBorrarDelDisco, [this] { host.AnswerMsgBox(tk::vbYes); },
       [this] {
         EXPECT_FALSE(std::filesystem::exists(PagePath(3)));
         for (int page : {1, 2, 4, 5, 6}) EXPECT_TRUE(std::filesystem::exists(PagePath(page))) << page;
       }},
      {"Remove image from list", &frmMain::menuListFPEliminar, [] {},
       [this] {
         EXPECT_EQ(Count(ListNames(), "p3.jpg"), 0);
         EXPECT_EQ(ListNames().size(), 5U);
       }},
      {"Rename file", &frmMain::menuListFPRenameImage,
       [this, &renamed] {
         host.OnModal<frmRenameFile>([&renamed](frmRenameFile& dialog) {
           renamed = modMainStart::FileList().List(modMainStart::RenameTarget);
           dialog.cmdCancelar.SetValue(true);
         });
       },
       [this, &renamed] { EXPECT_EQ(renamed, PagePath(3)); }},
  };
  modShortcutKeys::BuildShortcutTables();
  for (const Way& way : ways) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(way.name) + ", then " + command.name);
      Open(6, way.from, false);
      for (PictureCache& slot : viewer::PageCacheSlots) {
        if (slot.mPagNumber == 6) slot.Reset();
      }
      main.menuListFPBorrarDelDisco.SetEnabled(true);
      main.menuListFPRenameImage.SetEnabled(true);
      way.back();
      RunOut();
      ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, -1}));
      ASSERT_EQ(MarkedRows(main), std::vector<int>{2});
      renamed.clear();
      command.answer();
      host.OnPopup([this, &command](tk::Menu&) { return &(main.*command.item); });
      tk::FormOf<frmResources>().tmrListActions.SetEnabled(false);  // no pop-up just closed
      tk::input::Reset();
      tk::input::MousePress(main.cmdListActions, tk::vbLeftButton, 0, 5, 5);
      pmtest::DoKeptAsks();
      RunOut();
      command.check();
    }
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

// Page 3 asked for, Escape pressed while it decodes, and something done before page 3 is asked
// again: its decode is taken only while no other page has come on screen and the page's file (its
// own, or its comic's) is the one the decode read. Of two decodes given up, the later is kept.
TEST_F(DecodeGivenUpTest, AKeptDecodeIsTakenOnlyForTheFileItReadWhileNoOtherPageCame) {
  namespace fs = std::filesystem;
  constexpr int kNewHeight = 55;
  // `file`: the comic, or page 3's picture. A comic's page 3 changes with the extractor's height
  // (its pages stand for the comic's).
  using Meanwhile = std::function<void(const std::string& file)>;
  const auto replaceBy = [](const std::string& file, const std::string& bytes) {
    ASSERT_TRUE(pmtest::WriteFile(file + ".new", bytes));
    fs::rename(file + ".new", file);
  };
  const Meanwhile nothing = [](const std::string&) {};
  const Meanwhile comicRenamedOver = [this, replaceBy](const std::string& file) {
    extractors.heights["a3.jpg"] = kNewHeight;
    replaceBy(file, pmtest::ReadFile(file));
  };
  const Meanwhile comicRewritten = [this](const std::string& file) {
    extractors.heights["a3.jpg"] = kNewHeight;
    ASSERT_TRUE(pmtest::WriteFile(file, pmtest::ReadFile(file)));
  };
  const Meanwhile pictureRenamedOver = [replaceBy](const std::string& file) {
    replaceBy(file, pagetest::PageBytes(10, kNewHeight, "p3"));
  };
  // Page 2, read ahead after page 1, shown from its slot, nothing read ahead after it (which would
  // decode page 3): nothing decoded.
  const Meanwhile otherPageShown = [this](const std::string&) {
    ASSERT_EQ(HeldPages().count(2), 1U);
    EXPECT_TRUE(viewer::ShowPage(2, {.a_bNoReadAhead = true}));
    EXPECT_EQ(Count(decoders.Decoded(), "a2.jpg"), 0);
  };
  const Meanwhile otherGivenUp = [this](const std::string&) { ShowGivenUpInItsDecode(decoders, main, 7); };
  struct Case {
    const char* name;
    bool comic;  // else a list of pictures
    Meanwhile meanwhile;
    bool changed;  // page 3 holds another picture now
    bool taken;    // the decode given up is what shows
  };
  const Case cases[] = {
      {"a comic left as it was", true, nothing, false, true},
      {"the comic replaced by a rename with one whose page 3 differs", true, comicRenamedOver, true, false},
      {"the comic written again in place, its size the same", true, comicRewritten, true, false},
      {"a picture left as it was", false, nothing, false, true},
      {"the picture replaced by a rename", false, pictureRenamedOver, true, false},
      {"another page shown from the cache", true, otherPageShown, false, false},
      {"another page's show given up too", true, otherGivenUp, false, false},
  };
  int comics = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Page 3: a3.jpg of 11 rows in a comic, p3 of 13 in a list.
    std::string file, page3 = "p3";
    int height = 13;
    if (c.comic) {
      std::vector<std::pair<std::string, std::string>> entries;
      for (int i = 1; i <= 10; ++i) {
        entries.emplace_back("a" + std::to_string(i) + ".jpg", "stored");
        extractors.heights[entries.back().first] = 11;
      }
      file = ZipArchive(folder + "/a" + std::to_string(++comics) + ".cbz", entries);
      app::OpenPath(file, true, false, modMainStart::kLastPath, 1, false);
      page3 = "a3.jpg";
      height = 11;
    } else {
      MakeImageList(10);
      EXPECT_TRUE(viewer::ShowPage(1));
      file = PagePath(3);
    }
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage[0], 1);
    TakeDecoded();

    ShowGivenUpInItsDecode(decoders, main, 3);
    RunOut();
    c.meanwhile(file);
    RunOut();
    EXPECT_TRUE(viewer::ShowPage(3));
    RunOut();
    EXPECT_EQ(modMainStart::CurrentPage[0], 3);
    EXPECT_EQ(ShownHeight(), c.changed ? kNewHeight : height);
    EXPECT_EQ(Count(TakeDecoded(), page3), c.taken ? 1 : 2);
  }
}

}  // namespace
