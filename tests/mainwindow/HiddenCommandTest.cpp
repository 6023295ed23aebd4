// The hidden command box of the main window (the plain words, the coded commands, what the box
// holds around itself and where the focus goes) and the two service menu items beside it.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "dialogs/frmSC.h"
#include "dialogs/frmSCI.h"
#include "language/CLanguage.h"
#include "mainwindow/SharedSettingsFixture.h"
#include "mainwindow/shell/HiddenCommands.h"
#include "platform/archivers/RarArchive.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "support/OpenModes.h"
#include "support/RecordingOpener.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

using mainwindow::CodeAction;

// A loaded window that counts its relabellings.
class Relabelled : public tk::Form {
 public:
  Relabelled() : Form("Relabelled") {
    Expose("Uploadlanguage", [this] { ++relabelled; });
  }
  int relabelled = 0;
};

// A window that takes the activation while the box is open.
class Elsewhere : public tk::Form {
 public:
  Elsewhere() : Form("Elsewhere") {}
};

struct Box {
  std::string text, title;
  int buttons = 0;
};

class HiddenCommandTest : public SharedSettingsTest {
 protected:
  HiddenCommandTest() : main(LoadMain()) {
    modMainStart::AppConfig.ConfigWritable = true;
    tk::Load(tk::FormOf<frmResources>());
    main.Show();
  }

  // `typed` confirmed in the box (or the box cancelled); another window is active when it closes.
  void Type(const std::string& typed, bool confirm = true) {
    host.OnModal<frmSCI>([=, this](frmSCI& box) {
      seenInBox.push_back(SlideshowTimer());
      box.txtSecretCode.SetText(typed);
      tk::FormOf<Elsewhere>().Show();
      (confirm ? box.cmdAceptar : box.cmdCancelar).SetValue(true);
    });
    main.ComandoOculto();
  }

  // The boxes shown since the last call.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (size_t i = boxesSeen; i < host.MsgBoxes().size(); ++i) {
      const auto& call = host.MsgBoxes()[i];
      boxes.push_back({call.prompt, call.title, call.buttons});
    }
    boxesSeen = host.MsgBoxes().size();
    return boxes;
  }

  // The text that leads to the first code of this action.
  static std::string Typed(CodeAction action) {
    for (const mainwindow::HiddenCode& code : mainwindow::HiddenCodes()) {
      if (code.action == action) return modPUC::DecodeString(code.code, false);
    }
    return "";
  }

  static bool SlideshowTimer() { return tk::FormOf<frmResources>().TimerAutoShow.Enabled(); }
  static std::string Clipboard() { return tk::Clipboard().GetText(); }

  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  frmMain& main;
  std::vector<bool> seenInBox;
  size_t boxesSeen = 0;
};

TEST_F(HiddenCommandTest, PlainWordsInAnyLetterCaseDoTheirRow) {
  modMainStart::TimerStepMs = 16;
  modMainStart::HandleInFile = true;
  const std::string handleFile = folder + "/ActiveWindow";
  pmtest::WriteFile(handleFile, "4711");
  modMainStart::ActiveWindowFile.b_SetPath(handleFile, false, false);
  struct Case {
    const char* typed;
    int slot;  // 0: none stored
    const char* stored;
    std::string text, title;  // "": no box
    std::string clipboard = "before";
  };
  const Case cases[] = {
      {"frobWANKETIL", 305, "0", "The splash window is not shown at start.", "Splash window"},
      {"SpodgerWilu", 305, "1", "The splash window is shown at start.", "Splash window"},
      {"GLUMEX", 0, "", "16", "Refresh step (ms)"},
      {"Talcumjorvishbek", 0, "", handleFile, "Listening instance", handleFile},
      {"gorblinTavuk", 0, "", "This: " + std::to_string(main.hWnd()) + " Listening: 4711", "Listening instance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    tk::Clipboard().SetText("before", "");
    ClearDirty();
    host.AnswerMsgBox(tk::vbOK);
    Type(c.typed);
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].title, c.title);
    EXPECT_EQ(boxes[0].buttons, tk::vbInformation);
    EXPECT_EQ(Clipboard(), c.clipboard);
    if (c.slot != 0) {
      EXPECT_EQ(Slot(c.slot), c.stored);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(c.slot)]);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    }
  }
}

// The path word without a handle file leaves the clipboard alone.
TEST_F(HiddenCommandTest, ThePathWordWithoutAHandleFileShowsNone) {
  modMainStart::HandleInFile = false;
  tk::Clipboard().SetText("before", "");
  host.AnswerMsgBox(tk::vbOK);
  Type("talcumjorvishbek");
  const std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "none");
  EXPECT_EQ(Clipboard(), "before");
}

// A clipboard another program holds: the box shows the path all the same, and the program goes on.
TEST_F(HiddenCommandTest, AClipboardThatFailsLeavesTheBoxShowingThePath) {
  struct HeldClipboard : tk::MemoryClipboard {
    void Clear() override { throw std::runtime_error("held by another program"); }
  } held;
  tk::SetClipboardService(&held);
  host.AnswerMsgBox(tk::vbOK);
  Type(Typed(CodeAction::ConfigPath));
  tk::SetClipboardService(&host.ClipboardContents());
  const std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path);
  EXPECT_EQ(tk::ActiveForm(), &main);
}

// The library's version comes from the reading helper; a helper that cannot run gives none.
TEST_F(HiddenCommandTest, TheRarWordShowsTheLibrarysVersionOrNotAvailable) {
  host.AnswerMsgBox(tk::vbOK);
  Type("DemQoltiviar");
  std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("libarchive ", 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].title, "RAR library version");

  const std::string saved = platform::rar::CurrentRunSettings().helper;
  platform::rar::CurrentRunSettings().helper = folder + "/no-helper";
  host.AnswerMsgBox(tk::vbOK);
  Type("demqoltiviar");
  platform::rar::CurrentRunSettings().helper = saved;
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "not available");
}

// The font words reload the resource window's fonts and relabel every loaded window, quietly.
TEST_F(HiddenCommandTest, TheFontWordsReloadTheFontsAndRelabelEveryWindow) {
  frmResources& resources = tk::FormOf<frmResources>();
  Relabelled& other = tk::FormOf<Relabelled>();
  tk::Load(other);
  for (const auto& [typed, stored] : {std::pair{"QUEMBRAVISHT", "1"}, std::pair{"PlaxTurbeck", "0"}}) {
    SCOPED_TRACE(typed);
    tk::FontSpec odd = resources.lblFont.Font();
    odd.Name = "Odd";
    resources.lblFont.SetFont(odd);
    const int before = other.relabelled;
    ClearDirty();
    Type(typed);
    EXPECT_EQ(Slot(211), stored);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[211]);
    EXPECT_EQ(other.relabelled, before + 1);
    if (std::string(stored) == "1") {
      EXPECT_EQ(resources.lblFont.Font().Name, resources.lblOrigFont.Font().Name);
    }
    EXPECT_TRUE(Boxes().empty());
  }
}

// Each code typed as stored does its row; the same text in another letter case is a wrong code.
TEST_F(HiddenCommandTest, EachCodeDoesItsRowOnlyInItsOwnLetterCase) {
  modMainStart::TempFolder = folder + "/work/";
  // The picture groups: two codes for the figure, one for the turtle, two for the cat, five for the
  // costumes, in the table's order.
  const std::vector<std::string> pictures = {"Vusk",
                                             "Vusk",
                                             "Tepa",
                                             "Bolmi",
                                             "Bolmi",
                                             "Hero versus hero",
                                             "Hero versus hero",
                                             "Hero versus hero",
                                             "Hero versus hero",
                                             "Hero versus hero"};
  size_t picture = 0;
  for (const mainwindow::HiddenCode& code : mainwindow::HiddenCodes()) {
    const std::string typed = modPUC::DecodeString(code.code, false);
    SCOPED_TRACE(typed);
    tk::Clipboard().SetText("before", "");
    modMainStart::FilterLibraryState = {0, 0};
    ClearDirty();
    std::string caption, shown;
    if (code.action == CodeAction::Picture) {
      host.OnModal<frmSC>([&](frmSC& window) {
        caption = window.Caption();
        shown = window.lblSecret.Caption();
        tk::Unload(window);
      });
    } else {
      host.AnswerMsgBox(tk::vbOK);
    }
    Type(typed);
    const std::vector<Box> boxes = Boxes();
    const std::string text = boxes.empty() ? "" : boxes[0].text;
    const std::string title = boxes.empty() ? "" : boxes[0].title;
    switch (code.action) {
      case CodeAction::Picture:
        ASSERT_LT(picture, pictures.size());
        EXPECT_EQ(caption, "Secret code: " + typed);
        EXPECT_EQ(shown, pictures[picture++]);
        EXPECT_TRUE(boxes.empty());
        break;
      case CodeAction::Author:
        EXPECT_EQ(text, "The Pelmorad developers");
        EXPECT_EQ(title, "Author");
        break;
      case CodeAction::Version:
        EXPECT_EQ(text, "Pelmorad v2.82 r00");
        EXPECT_EQ(title, "Version");
        break;
      case CodeAction::ConfigPath:
        EXPECT_EQ(text, path);
        EXPECT_EQ(Clipboard(), path);
        break;
      case CodeAction::TempFolder:
        EXPECT_EQ(text, folder + "/work/");
        EXPECT_EQ(title, "Temp Folder");
        EXPECT_EQ(Clipboard(), text);
        break;
      case CodeAction::PreviousPathsOff:
      case CodeAction::PreviousPathsOn:
        EXPECT_EQ(Slot(78), code.action == CodeAction::PreviousPathsOff ? "1" : "0");
        EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[78]);
        EXPECT_EQ(title, "Configuration");
        break;
      case CodeAction::NoFilterRotation:
        EXPECT_EQ(modMainStart::FilterLibraryState, (std::array<int16_t, 2>{1, 0}));
        EXPECT_EQ(text, "Do not use tintrel in this session");
        break;
      case CodeAction::FilterOnlyRotation:
        EXPECT_EQ(modMainStart::FilterLibraryState, (std::array<int16_t, 2>{0, 1}));
        EXPECT_EQ(text, "Rotate only using tintrel in this session");
        break;
      case CodeAction::AppPath:
        EXPECT_EQ(text, tk::App::Path() + "/" + tk::App::EXEName());
        EXPECT_EQ(title, "App path");
        EXPECT_EQ(Clipboard(), text);
        break;
    }
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].buttons, tk::vbInformation);
    }
    EXPECT_EQ(tk::ActiveForm(), &main);

    std::string otherCase = typed;
    for (char& ch : otherCase) ch = static_cast<char>(std::islower(ch) ? std::toupper(ch) : std::tolower(ch));
    host.AnswerMsgBox(tk::vbOK);
    Type(otherCase);
    const std::vector<Box> wrong = Boxes();
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0].text, "The code is wrong");
  }
  EXPECT_EQ(picture, pictures.size());
}

// Whatever the coded step does, the main window has the focus afterwards; a plain word leaves it.
TEST_F(HiddenCommandTest, TheFocusComesBackAfterTheCodedStepOnly) {
  struct Case {
    const char* name;
    std::string typed;
    bool confirm;
    bool box;
    bool focusBack;
  };
  const Case cases[] = {
      {"a wrong code", "Nonsense", true, true, true},
      {"an empty text", "", true, false, true},
      {"the box cancelled over a word", "Vusk", false, false, true},
      {"a font word", "quembravisht", true, false, false},
      {"a word with a box", "glumex", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDirty();
    if (c.box) host.AnswerMsgBox(tk::vbOK);
    Type(c.typed, c.confirm);
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.typed == "Nonsense") {
      EXPECT_EQ(boxes[0].text, "The code is wrong");
      EXPECT_EQ(boxes[0].title, "Error");
      EXPECT_EQ(boxes[0].buttons, tk::vbExclamation);
      EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
    }
    EXPECT_EQ(tk::ActiveForm(), c.focusBack ? static_cast<tk::Form*>(&main) : &tk::FormOf<Elsewhere>());
  }
}

// The slideshow waits for the box only; the pointer becomes the arrow and its hider stays off.
TEST_F(HiddenCommandTest, TheSlideshowWaitsForTheBoxAndThePointerHiderStaysOff) {
  frmResources& resources = tk::FormOf<frmResources>();
  for (const bool slideshow : {true, false}) {
    SCOPED_TRACE(slideshow ? "slideshow running" : "no slideshow");
    resources.TimerAutoShow.SetEnabled(slideshow);
    resources.TimerCursorNull.SetEnabled(true);
    main.ImageVisible.SetMousePointer(tk::vbCustom);
    seenInBox.clear();
    Type("");
    EXPECT_EQ(seenInBox, std::vector<bool>{false});
    EXPECT_EQ(SlideshowTimer(), slideshow);
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbArrow);
  }
  resources.TimerAutoShow.SetEnabled(false);
}

class SameInstanceTest : public HiddenCommandTest {
 protected:
  pmtest::IsolatedEnvironment environment;
};

// The option is written at once; with a comic, PDF or video open the window becomes the receiver
// when none is stored, or stops being it; with nothing or images open the receiver stays.
TEST_F(SameInstanceTest, TheOptionIsWrittenAtOnceAndMovesTheReceiverOnlyForDocuments) {
  const core::WindowHandle own = main.hWnd();
  for (const modMainStart::OpenModes mode :
       {pmtest::kNothing, pmtest::kImages, pmtest::kArchive, pmtest::kPdf, pmtest::kVideoFrames}) {
    const bool document = mode >= pmtest::kArchive;
    SCOPED_TRACE("open mode " + pmtest::ModeText(mode));
    modMainStart::OpenMode = mode;

    // Off to on, with no receiver stored.
    modEnqueueFromExplorer::ClearActiveWindowHandle(own);
    main.mnuOpenCbInSameInstance.SetChecked(false);
    SetSlot(292, "0");
    main.mnuOpenCbInSameInstance_Click();
    EXPECT_TRUE(main.mnuOpenCbInSameInstance.Checked());
    EXPECT_EQ(FileSlot(292), "1");
    EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), document ? own : 0);

    // On to off, with this window the receiver.
    modEnqueueFromExplorer::StoreActiveWindowHandle(own);
    main.mnuOpenCbInSameInstance_Click();
    EXPECT_FALSE(main.mnuOpenCbInSameInstance.Checked());
    EXPECT_EQ(FileSlot(292), "0");
    EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), document ? 0 : own);
  }
}

class NewVersionTest : public HiddenCommandTest {
 protected:
  NewVersionTest() { app::InstallMainWindowHooks(); }
  ~NewVersionTest() override { AppLanguage.SetLanguageSelected(0); }
};

TEST_F(NewVersionTest, NoChangesNothing) {
  pmtest::RecordingOpener opener;
  host.AnswerMsgBox(tk::vbNo);
  main.mnuNewVersion_Click();
  const std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "New Pelmorad version");
  EXPECT_EQ(boxes[0].buttons, tk::vbYesNo | tk::vbExclamation);
  EXPECT_TRUE(main.IsLoaded());
  EXPECT_TRUE(opener.Targets().empty());
}

// Yes opens the download page for the language and closes the program.
TEST_F(NewVersionTest, YesOpensTheLanguagesPageAndUnloadsTheWindow) {
  const std::string site = "https://" + std::string(modPUC::kMakerHost);
  for (const auto& [language, page] :
       {std::pair{int16_t{0}, site + "/download.html"}, std::pair{int16_t{1}, site + "/es/descargas.html"}}) {
    SCOPED_TRACE(page);
    frmMain& window = LoadMain();
    tk::Load(tk::FormOf<frmResources>());
    AppLanguage.SetLanguageSelected(language);
    pmtest::RecordingOpener opener;
    host.AnswerMsgBox(tk::vbYes);
    window.mnuNewVersion_Click();
    EXPECT_EQ(opener.WaitForTargets(1), std::vector<std::string>{page});
    EXPECT_FALSE(window.IsLoaded());
  }
}

}  // namespace
