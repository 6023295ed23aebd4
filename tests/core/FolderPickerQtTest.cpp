// The folder picker over the toolkit's own dialog on Qt's offscreen display, played as a user
// plays it: the tree, the path box and the check box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <string>

#include "core/modBrowseFolder.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "support/QtApplication.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// The open folder dialog's parts.
struct PickerDialog {
  QDialog* dialog = nullptr;
  QTreeView* tree = nullptr;
  QLineEdit* path = nullptr;
  QCheckBox* box = nullptr;

  // The cast is unchecked, so it relies on the tree showing a QFileSystemModel directly, with no
  // proxy model in between.
  QFileSystemModel* Model() const { return static_cast<QFileSystemModel*>(tree->model()); }
  std::string Selected() const { return Model()->filePath(tree->currentIndex()).toStdString(); }
  // The folder must exist: for a path it cannot find, the model gives an invalid index, and the
  // tree would have no current entry.
  void Select(const std::string& folder) const {
    tree->setCurrentIndex(Model()->index(QString::fromStdString(folder)));
  }
  // Keys go in at the caret one by one, so the path box reacts to every half-typed path on the
  // way. Call Empty() first to replace the text instead of adding to it.
  void Type(const std::string& text) const { QTest::keyClicks(path, QString::fromStdString(text)); }
  // Select all and Backspace make this a user's edit; setText() would not emit textEdited.
  void Empty() const {
    path->selectAll();
    QTest::keyClick(path, Qt::Key_Backspace);
  }
  void Press(QDialogButtonBox::StandardButton which) const {
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
  }
};

class frmOwner : public tk::Form {
 public:
  frmOwner() : Form("frmOwner") {}
};

class FolderPickerQtTest : public testing::Test {
 protected:
  // Qt needs its application object before the first widget is made.
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  // The members are initialised before this body runs, so `folder` is already a fresh folder when
  // the subfolders are made in it.
  FolderPickerQtTest() {
    modMainStart::ResetCoreState();
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
    fs::create_directories(folder + "/sub/deeper");
  }
  // Forms and core state are global and would otherwise carry over into the next test.
  ~FolderPickerQtTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }

  // Opens the picker and plays `play` on its dialog, which must close it; the picker's answer.
  std::string Pick(bool withBox, const std::string& start, const std::function<void(const PickerDialog&)>& play) {
    // Stays false when no modal dialog was found, which fails the check at the end instead of
    // passing unplayed.
    bool played = false;
    // Queued before the call below blocks, so it fires inside the dialog's own event loop. The
    // captures by reference hold because Pick() is still waiting there.
    QTimer::singleShot(0, [&] {
      PickerDialog d;
      d.dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d.dialog == nullptr) return;
      d.tree = d.dialog->findChild<QTreeView*>();
      d.path = d.dialog->findChild<QLineEdit*>();
      d.box = d.dialog->findChild<QCheckBox*>();
      played = true;
      // Read before `play`, which closes the dialog. isVisibleTo() tells whether the part itself
      // was hidden, whatever the state of the dialog.
      seenPathBox = d.path->isVisibleTo(d.dialog);
      seenBox = d.box->isVisibleTo(d.dialog);
      play(d);
    });
    const std::string answer =
        modBrowseFolder::BrowseForFolder(withBox, tk::FormOf<frmOwner>(), "Select folder", start);
    EXPECT_TRUE(played);
    return answer;
  }

  const std::string folder = pmtest::FreshFolder("pictures");
  bool seenPathBox = false, seenBox = false;
};

TEST_F(FolderPickerQtTest, WhatTheUserDoesIsWhatComesBack) {
  using Play = std::function<void(const PickerDialog&)>;
  struct Case {
    const char* name;
    bool withBox;
    Play play;
    std::string answer, slot243;
  };
  const std::string sub = folder + "/sub";
  const Case cases[] = {
      {"Cancel, with the box", true, [](const PickerDialog& d) { d.Press(QDialogButtonBox::Cancel); }, "", "1"},
      {"Cancel, without", false, [](const PickerDialog& d) { d.Press(QDialogButtonBox::Cancel); }, "", "1"},
      {"OK at once: the start folder", true, [](const PickerDialog& d) { d.Press(QDialogButtonBox::Ok); }, folder, "1"},
      {"a typed path that does not exist comes back as typed", true,
       [&](const PickerDialog& d) {
         d.Empty();
         d.Type(folder + "/not yet");
         d.Press(QDialogButtonBox::Ok);
       },
       folder + "/not yet", "1"},
      {"an emptied path box gives the tree's folder", true,
       [&](const PickerDialog& d) {
         // Selecting comes first: it fills the path box with sub, and emptying the box then leaves
         // the tree on sub, which becomes the answer.
         d.Select(sub);
         d.Empty();
         d.Press(QDialogButtonBox::Ok);
       },
       sub, "1"},
      {"unticking stores 0, also on Cancel", true,
       [](const PickerDialog& d) {
         // The slot starts at "1", so the box opens ticked and one click unticks it.
         d.box->click();
         d.Press(QDialogButtonBox::Cancel);
       },
       "", "0"},
      {"without the box: the selected folder", false,
       [&](const PickerDialog& d) {
         d.Select(sub);
         d.Press(QDialogButtonBox::Ok);
       },
       sub, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since a case that unticks the box leaves "0" behind.
    modMainStart::AppConfig.Slot(243) = "1";
    EXPECT_EQ(Pick(c.withBox, folder, c.play), c.answer);
    EXPECT_EQ(seenPathBox, c.withBox);
    EXPECT_EQ(seenBox, c.withBox);
    EXPECT_EQ(modMainStart::AppConfig.Slot(243), c.slot243);
  }
}

// Typing a folder takes the tree there and leaves the text and the caret alone; the tree's own
// moves show in the path box.
TEST_F(FolderPickerQtTest, TheTreeFollowsATypedFolderAndThePathBoxFollowsTheTree) {
  const std::string deeper = folder + "/sub/deeper";
  std::string selected, text;
  int caret = -1;
  const auto play = [&](const PickerDialog& d) {
    // The typed text ends in a slash and the tree's path does not, so the two checks after the
    // dialog can tell them apart. On the way the text also passes through existing folders such as
    // sub.
    d.Empty();
    d.Type(deeper + "/");
    selected = d.Selected();
    text = d.path->text().toStdString();
    caret = d.path->cursorPosition();
    d.Select(folder + "/sub");
    EXPECT_EQ(d.path->text().toStdString(), folder + "/sub");
    d.Press(QDialogButtonBox::Cancel);
  };
  Pick(true, folder, play);
  EXPECT_EQ(selected, deeper);
  EXPECT_EQ(text, deeper + "/");
  // The caret counts UTF-16 units and size() counts bytes; they agree as long as the test folder's
  // path is plain ASCII.
  EXPECT_EQ(caret, static_cast<int>(text.size()));
}

TEST_F(FolderPickerQtTest, AMissingStartFolderStartsAtTheCurrentOne) {
  // The current folder belongs to the whole process, so it is put back before the checks.
  const fs::path before = fs::current_path();
  fs::current_path(folder + "/sub");
  std::string shown;
  const std::string answer = Pick(true, folder + "/gone", [&](const PickerDialog& d) {
    shown = d.path->text().toStdString();
    d.Press(QDialogButtonBox::Ok);
  });
  fs::current_path(before);
  EXPECT_EQ(answer, folder + "/sub");
  EXPECT_EQ(shown, folder + "/sub");
}

}  // namespace
