// The rename dialog for the main window's page list: one page or all pages renamed in their
// folders, the extension kept, nothing ever replaced, names that cannot leave their folder, and
// the page list, its panel and the caption following.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "manager/RenameRules.h"
#include "manager/frmRenameFile.h"
#include "platform/shell/FileSystem.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

TEST(RenameRules, TheCounterHasTheDigitsOfTheListsSizeAndIsNeverCut) {
  const struct Case {
    int files, counter;
    const char* text;
  } cases[] = {
      {9, 1, "1"},       {9, 9, "9"},       {10, 1, "01"},      {10, 10, "10"},          {100, 7, "007"},
      {999, 999, "999"}, {1000, 1, "0001"}, {10000, 1, "0001"}, {10000, 10000, "10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + " files, counter " + std::to_string(c.counter));
    EXPECT_EQ(manager::CounterText(c.counter, c.files), c.text);
  }
}

// However a text arrives, what it brings in holds none of the nine characters nor a control
// character; what the box held before stays as it was.
TEST(RenameRules, AnEditBringsInNoForbiddenOrControlCharacter) {
  const struct Case {
    const char* name;
    std::string before, after, kept;
    int caret;
  } cases[] = {
      {"a slash pasted", "", "a/b", "ab", 2},
      {"the folder above pasted", "x", "../x", "..x", 2},
      {"a line break pasted in the middle", "ab", "a1\n2b", "a12b", 3},
      {"a tab and a C1 control", "",
       "c\td\xC2\x85"
       "e",
       "cde", 3},
      {"each of the nine", "n", "n\\/*:\"|<>?", "n", 1},
      {"a name from the disk keeps its colon", "a:b", "a:bc", "a:bc", 4},
      {"letters beyond ASCII stay whole", "\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int caret = -1;
    EXPECT_EQ(manager::FilterNameEdit(c.before, c.after, caret), c.kept);
    EXPECT_EQ(caret, c.caret);
  }
}

class RenameFileTest : public StoresTest {
 protected:
  RenameFileTest() : pages(folder + "/pages/") {
    fs::create_directories(pages);
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    modMainStart::FileList().Clear();
    modMainStart::FileList().SetTag(folder + "/pages");
  }
  ~RenameFileTest() override { platform::SetRenameNoReplaceUnsupportedForTests(false); }

  // Page files of these names, each holding its own name, in list order.
  void Pages(const Texts& names) const {
    for (const std::string& name : names) {
      pmtest::WriteFile(pages + name, "bytes of " + name);
      modMainStart::FileList().AddItem(pages + name, -1);
    }
  }
  static Texts List() {
    Texts names;
    const modMainStart::IFileList& list = modMainStart::FileList();
    for (int32_t i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
    return names;
  }
  // The dialog shown for the main window, playing `script`.
  void Show(std::function<void(frmRenameFile&)> script) {
    host.OnModal<frmRenameFile>(std::move(script));
    tk::FormOf<frmRenameFile>().Show(tk::vbModal);
  }
  static void Press(tk::CommandButton& button) { button.SetValue(true); }

  const std::string pages;
};

TEST_F(RenameFileTest, OnePageKeepsItsExtensionAndNeverReplacesAFile) {
  const struct Case {
    const char* name;
    const char* page;
    const char* typed;
    bool linkRoad;             // the file system lacks the one-step rename
    const char* madeBeforeOk;  // a file another program makes just before OK
    const char* expected;      // the page's new name; "" when it keeps its name
    bool stays;                // the dialog stays open for another name
    const char* message;
  } cases[] = {
      {"the extension kept", "a.jpg", "cover", false, "", "cover.jpg", false, ""},
      {"none added where there was none", "README", "notes", false, "", "notes", false, ""},
      {"the same name is a success", "a.jpg", "a", false, "", "a.jpg", false, ""},
      {"an empty name", "a.jpg", "", false, "", "", true, ""},
      {"a taken name", "a.jpg", "b", false, "b.jpg", "", true, "New file name already exists"},
      {"a name taken on the link road", "a.jpg", "b", true, "b.jpg", "", true, "New file name already exists"},
      {"the folder above", "README", "..", false, "", "", true, "New file name already exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::FileList().Clear();
    fs::remove_all(pages);
    fs::create_directories(pages);
    Pages({"first.png", c.page});
    modMainStart::RenameTarget = 1;
    modMainStart::RenameAllRequested = false;
    platform::SetRenameNoReplaceUnsupportedForTests(c.linkRoad);
    hooks.calls.clear();
    if (*c.message) host.AnswerMsgBox(tk::vbOK);
    const size_t boxes = host.MsgBoxes().size();
    Show([&](frmRenameFile& dialog) {
      EXPECT_EQ(dialog.Caption(), "Rename file");
      EXPECT_EQ(dialog.txtNewName.Text(), fs::path(c.page).stem().string());
      if (*c.madeBeforeOk) pmtest::WriteFile(pages + c.madeBeforeOk, "theirs");
      dialog.txtNewName.SetText(c.typed);
      Press(dialog.cmdAceptar);
      EXPECT_EQ(dialog.IsLoaded(), c.stays);
      if (!dialog.IsLoaded()) return;
      EXPECT_TRUE(dialog.cmdAceptar.Enabled());
      EXPECT_TRUE(dialog.txtNewName.Enabled());
      Press(dialog.cmdCancelar);
    });
    const std::string now = *c.expected ? c.expected : c.page;
    EXPECT_EQ(List(), (Texts{pages + "first.png", pages + now}));
    EXPECT_EQ(pmtest::ReadFile(pages + now), std::string("bytes of ") + c.page);
    if (*c.madeBeforeOk) {
      EXPECT_EQ(pmtest::ReadFile(pages + c.madeBeforeOk), "theirs");
    }
    EXPECT_EQ(hooks.calls, *c.expected ? (Texts{"panel", "caption"}) : Texts{});
    ASSERT_EQ(host.MsgBoxes().size(), boxes + (*c.message ? 1 : 0));
    if (*c.message) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
    }
  }
}

// What a paste brings in is filtered like what is typed.
TEST_F(RenameFileTest, NeitherTypingNorPastingPutsASeparatorOrALineBreakInTheName) {
  Pages({"a.jpg"});
  modMainStart::RenameTarget = 0;
  Show([](frmRenameFile& dialog) {
    dialog.txtNewName.SetText("");
    EXPECT_EQ(tk::input::KeyPress(dialog.txtNewName, '/'), 0);
    EXPECT_EQ(tk::input::KeyPress(dialog.txtNewName, '?'), 0);
    EXPECT_EQ(tk::input::KeyPress(dialog.txtNewName, 'x'), 'x');
    dialog.txtNewName.UserEdited("../a/b", 6);
    EXPECT_EQ(dialog.txtNewName.Text(), "..ab");
    dialog.txtNewName.UserEdited("..ab\nc", 6);
    EXPECT_EQ(dialog.txtNewName.Text(), "..abc");
    EXPECT_EQ(dialog.txtNewName.SelStart(), 5);
    Press(dialog.cmdAceptar);
  });
  EXPECT_EQ(List(), Texts{pages + "..abc.jpg"});
  EXPECT_EQ(pmtest::ReadFile(pages + "..abc.jpg"), "bytes of a.jpg");
}

// p2.jpg belongs to nobody in the list: the page that would take its name is skipped, the others
// are numbered, and one message follows.
TEST_F(RenameFileTest, RenamingAllSkipsATakenNameAndTellsItOnce) {
  Pages({"z.jpg", "y.jpg", "x.png", "w"});
  pmtest::WriteFile(pages + "p2.jpg", "theirs");
  modMainStart::RenameAllRequested = true;
  host.AnswerMsgBox(tk::vbOK);
  Show([](frmRenameFile& dialog) {
    EXPECT_EQ(dialog.Caption(), "Rename all files");
    EXPECT_EQ(dialog.lblOldName.Caption(), "Fill prefix to rename all");
    EXPECT_EQ(dialog.txtNewName.Text(), "");
    dialog.txtNewName.SetText("p");
    Press(dialog.cmdAceptar);
  });
  EXPECT_EQ(List(), (Texts{pages + "p1.jpg", pages + "y.jpg", pages + "p3.png", pages + "p4"}));
  const struct {
    const char* name;
    const char* bytes;
  } files[] = {{"p1.jpg", "bytes of z.jpg"},
               {"y.jpg", "bytes of y.jpg"},
               {"p2.jpg", "theirs"},
               {"p3.png", "bytes of x.png"},
               {"p4", "bytes of w"}};
  for (const auto& f : files) EXPECT_EQ(pmtest::ReadFile(pages + f.name), f.bytes) << f.name;
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Some of the new file names already exists");
  EXPECT_EQ(hooks.calls, (Texts{"events", "events", "events", "events", "panel", "caption"}));
}

// Cancel, or the program's end asked for (a termination signal, the session's end), reaches the
// dialog while it dispatches events before the third file.
TEST_F(RenameFileTest, CancelDuringRenamingAllKeepsWhatWasRenamedAndShowsIt) {
  struct Case {
    const char* name;
    std::function<void(frmRenameFile&)> cancel;
  };
  const Case cases[] = {
      {"Cancel", [](frmRenameFile& dialog) { Press(dialog.cmdCancelar); }},
      {"the end asked", [](frmRenameFile&) { platform::RequestEnd(); }},
  };
  modMainStart::RenameAllRequested = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::EndRequestCleared cleared;
    fs::remove_all(pages);
    fs::create_directories(pages);
    modMainStart::FileList().Clear();
    hooks.calls.clear();
    Pages({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    int dispatches = 0;
    std::string progress;
    hooks.onDispatch = [&] {
      frmRenameFile& dialog = tk::FormOf<frmRenameFile>();
      if (++dispatches == 3) {
        progress = dialog.lblOldName.Caption();
        c.cancel(dialog);
      }
    };
    Show([](frmRenameFile& dialog) {
      dialog.txtNewName.SetText("n");
      Press(dialog.cmdAceptar);
      // The end's unload, once the handler has returned.
      if (dialog.IsLoaded()) tk::Unload(dialog);
    });
    EXPECT_EQ(progress, "n3.jpg (3/4)");
    EXPECT_EQ(List(), (Texts{pages + "n1.jpg", pages + "n2.jpg", pages + "c.jpg", pages + "d.jpg"}));
    EXPECT_TRUE(fs::exists(pages + "c.jpg"));
    EXPECT_FALSE(fs::exists(pages + "n3.jpg"));
    EXPECT_EQ(hooks.calls, (Texts{"events", "events", "events", "panel", "caption"}));
  }
}

TEST_F(RenameFileTest, OutsideAListOfImagesTheDialogClosesAtOnce) {
  Pages({"a.jpg"});
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  tk::FormOf<frmRenameFile>().Show(tk::vbModal);
  EXPECT_TRUE(host.ModalsShown().empty());
  EXPECT_EQ(List(), Texts{pages + "a.jpg"});
  EXPECT_TRUE(hooks.calls.empty());
}

}  // namespace
}  // namespace storestest
