// The extract dialog over a stand-in main window through the test host: what it opens with, its
// boxes' rules and keys, and what OK stores (the settings, the last destinations, the job).
#include "containers/jobs/frmExtract.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "platform/Folders.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
namespace jobs = modProcessProgress;
using modMainStart::AppConfig;
using Texts = std::vector<std::string>;

// The fixture lists p1.jpg to p10.jpg from this count. Some expectations spell the 10 out (the
// upper range box, the "all" job), and the invalid page 12 relies on being above it, so a change
// here reaches those tests too.
constexpr int kPages = 10;
using tk::vk::kEnter, tk::vk::kEscape;
const std::string kCheckFolder = "Check the folder selected";
const std::string kNotValid = "Input image number is not valid";

// Keys typed into a box as the display delivers them: the box's filter first, then the text.
void Type(tk::TextBox& box, const std::string& keys) {
  // Characters go on the end of the text, so a test that wants just what it types must empty a
  // prefilled box first.
  for (char key : keys) {
    // The filter's answer is the character to insert, and 0 means the box refuses it.
    const int kept = tk::input::KeyPress(box, static_cast<unsigned char>(key));
    if (kept == 0) continue;
    const std::string next = box.Text() + static_cast<char>(kept);
    // A MaxLength of 0 means no limit. Beyond a limit the character is dropped and the text stays
    // as it was, so "1a-2345" in a page box ends as "1234".
    if (box.MaxLength() > 0 && static_cast<int>(next.size()) > box.MaxLength()) continue;
    box.UserEdited(next, static_cast<int>(next.size()));
  }
}

// A key pressed in a control as the display delivers it: the window sees it first.
void Press(tk::Control& control, int key, int shift = 0) {
  // The form is looked up before the key goes out, because the key may close the dialog, and the
  // check below still has to ask whether it is loaded.
  tk::Form& form = *control.ParentForm();
  const int code = tk::input::KeyDown(control, key, shift);
  // The character follows when the key-down handling left a code and the dialog is still open; a
  // key that was swallowed or that closed the window types nothing. With Ctrl the character sent
  // is 10, which is what Ctrl+Enter gives, so this helper suits Ctrl with Enter and no other key.
  if (code != 0 && form.IsLoaded()) tk::input::KeyPress(control, shift == tk::vbCtrlMask ? 10 : key);
}

// Answers the dialog's question about double page view from a field, so a test can switch the view
// between two openings.
struct DialogHooks : core::OpenerHooks {
  bool doublePage = false;
  bool IsDoublePageChecked() override { return doublePage; }
};

// Keeps the captions in a list rather than just the last one, so that a test can also prove that
// no second caption was sent.
struct CaptionRecorder : RecordingArchiveHooks {
  Texts captions;
  void SetQuickExtractCaption(const std::string& caption) override { captions.push_back(caption); }
};

// Puts the global state the dialog reads on opening into a known shape: ten listed pages, an open
// archive, page 3 shown and the naming options off. Tests change the settings before Play or
// Accept, since the dialog takes them over when it opens.
class ExtractDialogTest : public ArchiveTest {
 protected:
  ExtractDialogTest() : resources(tk::FormOf<frmResources>()), destination(pmtest::FreshFolder("dest")) {
    captions.main = &holder;
    for (int page = 1; page <= kPages; ++page) resources.ListFilesToLoad.AddItem("p" + std::to_string(page) + ".jpg");
    // The tag carries the path of the open comic; the dialog takes its name box from it, so
    // "/comics/Comic.cbz" shows as "Comic". No such file is made.
    resources.ListFilesToLoad.SetTag("/comics/Comic.cbz");
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = 1;
    // Page 3 is shown alone: -1 in the second place stands for no second page.
    modMainStart::CurrentPage = {3, -1};
    // Settings are kept as text, hence "0" and not a number. Resetting them here keeps one test's
    // choices out of the next one.
    for (int slot : {86, 230, 290, 299, 306, 307, 308}) AppConfig.Slot(slot) = "0";
    AppConfig.Slot(92) = "1";
    // OK merges the destinations stored in this file with the one typed, so the file starts empty
    // and a test sees no places but its own.
    pmtest::WriteFile(folder + "/pelmorad.cfg", "");
    // The flag is global and JobPages trusts it, so a job left by an earlier test would otherwise
    // be read as this test's result.
    jobs::ExtractJobPending = false;
  }
  // The job's list pointer is global too; clearing it keeps it from reaching beyond the test that
  // set it.
  ~ExtractDialogTest() override { jobs::JobList = nullptr; }

  // Opens the dialog over the stand-in main window and plays `script` in it.
  void Play(const std::function<void(frmExtract&)>& script) {
    // The script has to be registered before Show, because the modal Show plays it and comes back
    // once the dialog is done. That is also why holding the caller's script by reference is
    // enough.
    host.OnModal<frmExtract>([&script](frmExtract& dialog) { script(dialog); });
    tk::FormOf<frmExtract>().Show(tk::vbModal, &holder);
  }
  // The dialog with `destination` typed, then OK.
  void Accept(const std::function<void(frmExtract&)>& choose = nullptr) {
    // The destination is typed before `choose` runs, so a test can still replace it or any other
    // box. The dialog must be gone after OK, so input that OK refuses has to go through Play
    // instead.
    Play([&](frmExtract& dialog) {
      dialog.Text1.SetText(destination);
      if (choose) choose(dialog);
      // Setting a command button's value to true is a click on it.
      dialog.cmdAceptar.SetValue(true);
      EXPECT_FALSE(dialog.IsLoaded());
    });
  }
  // The stored job's pages, by name.
  Texts JobPages() const {
    Texts pages;
    // Without a pending job the first and last positions may be left from an earlier one, so they
    // are not read.
    if (!jobs::ExtractJobPending) return pages;
    // Job positions count from 1 and include both ends, while the list box counts from 0: a job
    // from 4 to 6 reads items 3 to 5, which are p4.jpg to p6.jpg. A position outside the list
    // shows as "?" so that a wrong range fails the comparison instead of reading past the list.
    for (int position = jobs::ExtractFirstPage; position <= jobs::ExtractLastPage; ++position)
      pages.push_back(position >= 1 && position <= jobs::JobList->ListCount() ? jobs::JobList->List(position - 1)
                                                                              : "?");
    return pages;
  }
  // The ten last destinations are slots 260 to 269, newest first; 270 is the excluded end.
  Texts LastDestinations() const { return Texts(AppConfig.Config.begin() + 260, AppConfig.Config.begin() + 270); }
  // Reads the settings file itself, past the slots in memory, to prove that a value was really
  // written. Line numbers match slot numbers.
  std::string FileLine(int line) const {
    std::string text;
    AppConfig.ConfigFile.b_ReadOneLine(line, text);
    return text;
  }

  frmResources& resources;
  std::string destination;
  // The hook object is declared before the scope that installs it, here and for the captions
  // below. Members are destroyed in reverse order, so the hooks are uninstalled while their object
  // still exists.
  DialogHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  CaptionRecorder captions;
  containers::ScopedArchiveHooks captionsInstalled{captions};
};

TEST_F(ExtractDialogTest, ItOpensWithItsTextsOverTheMainWindow) {
  struct OnTop : core::CoreHooks {
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  core::ScopedCoreHooks onTopInstalled(onTop);
  // The overwrite box and the custom prefix are switched on and the prefix text is set; the suffix
  // keeps the fixture's "0", so its box must come up disabled.
  AppConfig.Slot(299) = "1";
  AppConfig.Slot(307) = "1";
  AppConfig.Slot(271) = "Scan ";
  Play([this](frmExtract& dialog) {
    EXPECT_EQ(dialog.Owner(), &holder);
    EXPECT_EQ(dialog.Caption(), "Extract image files to folder");
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_TRUE(dialog.KeyPreview());
    EXPECT_FALSE(dialog.ControlBox());
    EXPECT_FALSE(dialog.ShowInTaskbar());
    EXPECT_EQ(dialog.StartUpPosition(), tk::vbStartUpOwner);
    EXPECT_EQ(dialog.Option4.Caption(), "Extract image files (1,3,5-9, ...):");
    EXPECT_EQ(dialog.Option6.Caption(), "Add comic file name as prefix:");
    EXPECT_EQ(dialog.txtNameContenedor.Text(), "Comic");
    EXPECT_EQ(dialog.txtNameContenedor.ToolTipText(), "Comic");
    // The trailing spaces belong to the caption and are compared as well.
    EXPECT_EQ(dialog.lblFormatoImagenes.Caption(), "Image format:       ");
    EXPECT_EQ(dialog.cmbFormatoImagenes.Text(), "Original");
    // This is the entry for the fixture's "1" in slot 92.
    EXPECT_EQ(dialog.cmbCalidadGuardado.Text(), "High quality");
    EXPECT_EQ(dialog.chkOverwrite.Value(), tk::vbChecked);
    EXPECT_TRUE(dialog.Option1.Value());
    // With the first page option chosen, the range and list boxes are locked, yet the range is
    // already filled with the whole comic, 1 to 10.
    EXPECT_FALSE(dialog.txtDesde.Enabled());
    EXPECT_FALSE(dialog.txtCustom.Enabled());
    EXPECT_EQ(dialog.txtDesde.Text(), "1");
    EXPECT_EQ(dialog.txtHasta.Text(), "10");
    EXPECT_TRUE(dialog.txtNamePrefix.Enabled());
    // The blank at the end of the stored prefix must survive, since it separates the prefix from
    // the page's name.
    EXPECT_EQ(dialog.txtNamePrefix.Text(), "Scan ");
    EXPECT_FALSE(dialog.txtNameSuffix.Enabled());
    EXPECT_EQ(dialog.Text1.Font().Name, "Small Fonts");
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(ExtractDialogTest, WithNothingChosenYetTheDestinationIsThePicturesFolderOrHome) {
  const std::string pictures = pmtest::FreshFolder("pictures");
  // `extracted` is the destination of this run, `line65` the stored setting, and
  // `picturesVariable` what the environment names as the pictures folder.
  struct Case {
    const char* name;
    std::string extracted, line65, picturesVariable;
    std::string shown;
  };
  // Each row blanks the source that won in the row before, which fixes the order: this run's
  // destination, the stored one, the pictures folder, the home folder. The first two are shown as
  // they stand, while the pictures folder must exist to be offered.
  const Case cases[] = {
      {"the run's destination", "/run/dest", "/line/65", pictures, "/run/dest"},
      {"line 65", "", "/line/65", pictures, "/line/65"},
      {"the pictures folder", "", "", pictures, pictures},
      {"no pictures folder", "", "", pictures + "/missing", platform::HomeFolder()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the dialog opens, as the default is worked out on opening.
    setenv("XDG_PICTURES_DIR", c.picturesVariable.c_str(), 1);
    modMainStart::ExtractDestFolder = c.extracted;
    AppConfig.Slot(65) = c.line65;
    Play([&c](frmExtract& dialog) {
      EXPECT_EQ(dialog.Text1.Text(), c.shown);
      dialog.cmdCancelar.SetValue(true);
    });
  }
  // The environment belongs to the whole process, so the variable must not stay for later tests.
  unsetenv("XDG_PICTURES_DIR");
}

TEST_F(ExtractDialogTest, TheLastDestinationsKeepTenNewestFirstEachOnce) {
  // Another running copy stored its destinations in the file meanwhile.
  std::string file(260, '\n');
  for (const char* place : {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"})
    file += std::string(place) + "\n";
  // The slots in memory still hold no destinations, so the places expected below can come from
  // nowhere but this file.
  pmtest::WriteFile(folder + "/pelmorad.cfg", file);
  struct Step {
    std::string typed;
    Texts places;
  };
  const std::string d = destination;
  // The same folder name in other letters is another folder here.
  std::string name = fs::path(d).filename().string();
  // Upper case gives a second folder whose name differs in letter case alone; a comparison that
  // ignored case would merge the two.
  std::transform(name.begin(), name.end(), name.begin(), ::toupper);
  const std::string upper = (fs::path(d).parent_path() / name).string();
  fs::create_directory(upper);
  // The steps build on each other. The first stores the folder without its closing slash and
  // pushes "/j" out; the second adds the upper-case folder and pushes "/i" out; the third finds
  // its folder already stored and moves it to the front, so nothing drops out and "/h" stays last.
  const Step steps[] = {
      {d + "/", {d, "/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i"}},
      {upper, {upper, d, "/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}},
      {d, {d, upper, "/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    // Accept types the fixture's `destination`, so the step goes in there; `d` keeps the original
    // path.
    destination = step.typed;
    Accept();
    EXPECT_EQ(LastDestinations(), step.places);
    // Written at once.
    EXPECT_EQ(FileLine(260), step.places[0]);
    // The tenth line is checked as well as the first, to show that the whole block was written.
    EXPECT_EQ(FileLine(269), step.places[9]);
    // The run's own destination keeps the text as typed, so after the first step it still ends in
    // a slash although the stored place does not.
    EXPECT_EQ(modMainStart::ExtractDestFolder, step.typed);
  }
  // The list shows each destination once, the current one first as typed.
  Play([&](frmExtract& dialog) {
    Texts items;
    for (int i = 0; i < dialog.Text1.ListCount(); ++i) items.push_back(dialog.Text1.List(i));
    EXPECT_EQ(items, (Texts{d, upper, "/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(ExtractDialogTest, ADestinationThatIsNoFolderKeepsTheDialogOpen) {
  const std::string file = destination + "/a file";
  pmtest::WriteFile(file, "x");
  // One input is blank once trimmed, the other names an existing plain file, which can be neither
  // used nor made as a folder.
  for (const std::string& typed : {std::string("   "), file}) {
    SCOPED_TRACE(typed);
    // The host collects message boxes over the whole test, so the count before the dialog marks
    // where this round's begin.
    const size_t before = host.MsgBoxes().size();
    // The answer is queued first, because the box comes up while the script is still inside the
    // click on OK.
    host.AnswerMsgBox(tk::vbOK);
    Play([&](frmExtract& dialog) {
      dialog.Text1.SetText(typed);
      dialog.Option4.SetValue(true);
      // The blanks around the list are there to be trimmed: "2-3" is what gets stored.
      dialog.txtCustom.SetText(" 2-3 ");
      dialog.cmbFormatoImagenes.SetListIndex(2);
      dialog.cmbCalidadGuardado.SetListIndex(2);
      dialog.cmdAceptar.SetValue(true);
      EXPECT_TRUE(dialog.IsLoaded());
      dialog.cmdCancelar.SetValue(true);
    });
    EXPECT_EQ(BoxesSince(before), Texts{kCheckFolder});
    EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    // What OK took before the folder check stays taken.
    EXPECT_EQ(modMainStart::ExtractCustomList, "2-3");
    EXPECT_EQ(modMainStart::ExtractImageFormat, 2);
    EXPECT_EQ(AppConfig.Slot(92), "2");
    EXPECT_FALSE(jobs::ExtractJobPending);
    // Ten empty places: a refused destination must not enter the list.
    EXPECT_EQ(LastDestinations(), Texts(10));
  }
}

TEST_F(ExtractDialogTest, AMissingDestinationIsMadeWithItsParents) {
  // Two missing levels, so making just the last folder would not be enough.
  destination += "/new/deeper";
  Accept();
  EXPECT_TRUE(fs::is_directory(destination));
  EXPECT_TRUE(jobs::ExtractJobPending);
}

TEST_F(ExtractDialogTest, TheRangeBoxesCheckWhatIsLeftInThem) {
  struct Case {
    const char* from;
    const char* to;
    // Both boxes are filled in each case, but the check that runs belongs to the box losing the
    // focus, so the same pair can end in two ways.
    const char* left;  // the box the focus leaves
    const char* fromAfter;
    const char* toAfter;
  };
  // Zero or nothing in the first box becomes 1; nothing or 12 in the second becomes 10, the last
  // page. When the range is upside down, the box being left gives way to the other: 7-5 becomes
  // 5-5 on leaving the first box and 7-7 on leaving the second.
  const Case cases[] = {
      {"0", "5", "from", "1", "5"}, {"", "5", "from", "1", "5"}, {"7", "5", "from", "5", "5"},
      {"2", "12", "to", "2", "10"}, {"2", "", "to", "2", "10"},  {"7", "5", "to", "7", "7"},
      {"3", "8", "from", "3", "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to + " leaving " + c.left);
    Play([&c](frmExtract& dialog) {
      // The range option comes first, since the two boxes are disabled without it.
      dialog.Option3.SetValue(true);
      tk::TextBox& left = std::string(c.left) == "from" ? dialog.txtDesde : dialog.txtHasta;
      // The box must hold the focus before the texts change, so that moving to Option6 below is
      // what triggers its check.
      left.SetFocus();
      dialog.txtDesde.SetText(c.from);
      dialog.txtHasta.SetText(c.to);
      dialog.Option6.SetFocus();
      EXPECT_EQ(dialog.txtDesde.Text(), c.fromAfter);
      EXPECT_EQ(dialog.txtHasta.Text(), c.toAfter);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(ExtractDialogTest, TheBoxesTakeOnlyTheirCharacters) {
  Play([](frmExtract& dialog) {
    dialog.Option3.SetValue(true);
    // Typing appends, so the prefilled "1" has to go first.
    dialog.txtDesde.SetText("");
    Type(dialog.txtDesde, "1a-2345");
    EXPECT_EQ(dialog.txtDesde.Text(), "1234");
    dialog.Option4.SetValue(true);
    // The semicolon, the blank and the "x" are refused, and the 7 therefore joins the 5: "1,3-57".
    Type(dialog.txtCustom, "1,3-5; x7");
    EXPECT_EQ(dialog.txtCustom.Text(), "1,3-57");
    dialog.Option7.SetValue(tk::vbChecked);
    // A slash would make a folder out of the prefix and is refused; a colon is an ordinary
    // character in a file name here and stays.
    Type(dialog.txtNamePrefix, "a/b:c");
    EXPECT_EQ(dialog.txtNamePrefix.Text(), "ab:c");
    dialog.Option8.SetValue(tk::vbChecked);
    Type(dialog.txtNameSuffix, "_x/");
    EXPECT_EQ(dialog.txtNameSuffix.Text(), "_x");
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(ExtractDialogTest, OKStoresTheJobOfThePageOption) {
  struct Case {
    const char* name;
    std::function<void(frmExtract&)> choose;
    Texts pages;
    int32_t mode;
  };
  // The dialog opens with the option of the last accepted job, so the first case, which chooses
  // nothing, has to run before the others. `mode` is the number of the option chosen.
  const Case cases[] = {
      {"the page shown", [](frmExtract&) {}, {"p3.jpg"}, 1},
      {"all",
       [](frmExtract& d) { d.Option2.SetValue(true); },
       {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg", "p8.jpg", "p9.jpg", "p10.jpg"},
       2},
      {"a range",
       [](frmExtract& d) {
         d.Option3.SetValue(true);
         d.txtDesde.SetText("4");
         d.txtHasta.SetText("6");
       },
       {"p4.jpg", "p5.jpg", "p6.jpg"},
       3},
      {"a descending range is left out",
       [](frmExtract& d) {
         d.Option4.SetValue(true);
         // The part "3-1" yields no page and raises no message as long as another part, here 7, is
         // valid.
         d.txtCustom.SetText("3-1,7");
       },
       {"p7.jpg"},
       4},
      {"a page listed twice",
       [](frmExtract& d) {
         d.Option4.SetValue(true);
         // Repeats are kept, so the job holds the page twice.
         d.txtCustom.SetText("1,1");
       },
       {"p1.jpg", "p1.jpg"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag stays set after a case, so without this a case that stored nothing would pass on
    // its predecessor's job.
    jobs::ExtractJobPending = false;
    Accept(c.choose);
    EXPECT_EQ(JobPages(), c.pages);
    EXPECT_FALSE(jobs::ExtractAutoClose);
    EXPECT_EQ(modMainStart::ExtractMode, c.mode);
  }
  // The next opening starts from the last choice.
  Play([](frmExtract& dialog) {
    EXPECT_TRUE(dialog.Option4.Value());
    EXPECT_TRUE(dialog.txtCustom.Enabled());
    EXPECT_EQ(dialog.txtCustom.Text(), "1,1");
    // The range comes from the third case: later jobs that used other options left its boxes'
    // values alone.
    EXPECT_EQ(dialog.txtDesde.Text(), "4");
    EXPECT_EQ(dialog.txtHasta.Text(), "6");
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(ExtractDialogTest, AListWithoutAValidPageKeepsTheDialogOpen) {
  const size_t before = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  Play([this](frmExtract& dialog) {
    dialog.Text1.SetText(destination);
    dialog.Option4.SetValue(true);
    // Page 12 is well formed but past the ten pages, so the list has no page left to extract.
    dialog.txtCustom.SetText("12");
    dialog.cmdAceptar.SetValue(true);
    EXPECT_TRUE(dialog.IsLoaded());
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(BoxesSince(before), Texts{kNotValid});
  EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbInformation);
  EXPECT_FALSE(jobs::ExtractJobPending);
  // The destination was stored before the list was read.
  EXPECT_EQ(LastDestinations()[0], destination);
  // The settings file already has the folder too, so a job refused at this point still leaves its
  // destination behind.
  EXPECT_EQ(FileLine(260), destination);
}

TEST_F(ExtractDialogTest, ThePageShownIsAPairInDoublePageView) {
  struct Case {
    const char* name;
    bool doublePage;
    int16_t second;
    bool fromPreview;
    Texts pages;
    bool autoClose;
  };
  // A pair needs both the double view and a second page. The progress window is told to close by
  // itself for the pair alone. A request from the page preview wins over the pages shown, giving
  // page 8 instead of 3 and 4.
  const Case cases[] = {
      {"a pair shown", true, 4, false, {"p3.jpg", "p4.jpg"}, true},
      {"one page shown in double view", true, -1, false, {"p3.jpg"}, false},
      {"double view switched off", false, 4, false, {"p3.jpg"}, false},
      {"from the page preview", true, 4, true, {"p8.jpg"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opener.doublePage = c.doublePage;
    modMainStart::CurrentPage = {3, c.second};
    jobs::PreviewExtractPages = {c.fromPreview, 8};
    Accept();
    EXPECT_EQ(JobPages(), c.pages);
    EXPECT_EQ(jobs::ExtractAutoClose, c.autoClose);
  }
  // The fixture does not reset this global, so the test puts it back itself.
  jobs::PreviewExtractPages = {};
}

TEST_F(ExtractDialogTest, TheImprovementBoxOffersOnlyWhatThereIsToApply) {
  struct Case {
    const char* name;
    const char* normalise;
    const char* cropping;
    bool enabled;
  };
  // Either setting alone is enough to enable the box: colour normalisation in slot 86 or margin
  // cropping in slot 290.
  const Case cases[] = {
      {"nothing to apply", "0", "0", false},
      {"colour normalisation", "1", "0", true},
      {"margins of comics", "0", "2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppConfig.Slot(86) = c.normalise;
    AppConfig.Slot(290) = c.cropping;
    // The stored choice is on in each case, so an unchecked box can come from nothing but its
    // being disabled.
    AppConfig.Slot(230) = "1";
    Accept([&c](frmExtract& dialog) {
      EXPECT_EQ(dialog.chkExtractMejora.Enabled(), c.enabled);
      EXPECT_EQ(dialog.chkExtractMejora.Value(), c.enabled ? tk::vbChecked : tk::vbUnchecked);
      if (c.enabled) dialog.chkExtractMejora.SetValue(tk::vbUnchecked);
    });
    // An enabled box stores its new state. A disabled one shows unchecked but must not store that,
    // so the user's "1" returns once there is something to apply again.
    EXPECT_EQ(AppConfig.Slot(230), c.enabled ? "0" : "1");
  }
}

TEST_F(ExtractDialogTest, TheQualityListIsForWrittenPicturesOnly) {
  // This enables the improvement box without ticking it. With the original format as well, pages
  // would just be copied and quality has no meaning.
  AppConfig.Slot(86) = "1";
  Accept([](frmExtract& dialog) {
    EXPECT_FALSE(dialog.cmbCalidadGuardado.Enabled());
    dialog.cmbCalidadGuardado.SetListIndex(0);
  });
  // The entry chosen in the disabled list is ignored and the earlier quality stands.
  EXPECT_EQ(AppConfig.Slot(92), "1");
  Accept([](frmExtract& dialog) {
    // Either condition alone unlocks the quality: first improvement with the original format,
    // then, with improvement off again, a fixed format.
    dialog.chkExtractMejora.SetValue(tk::vbChecked);
    EXPECT_TRUE(dialog.cmbCalidadGuardado.Enabled());
    dialog.chkExtractMejora.SetValue(tk::vbUnchecked);
    dialog.cmbFormatoImagenes.SetListIndex(3);
    EXPECT_TRUE(dialog.lblCalidadguardado.Enabled());
    dialog.cmbCalidadGuardado.SetListIndex(0);
  });
  EXPECT_EQ(AppConfig.Slot(92), "0");
  EXPECT_EQ(modMainStart::ExtractImageFormat, 3);
}

TEST_F(ExtractDialogTest, EnterCtrlEnterAndEsc) {
  // Enter in a page box only ends the typing; elsewhere it presses OK.
  Play([](frmExtract& dialog) {
    dialog.Option3.SetValue(true);
    for (tk::TextBox* box : {&dialog.txtDesde, &dialog.txtHasta}) {
      box->SetFocus();
      Press(*box, kEnter);
      EXPECT_TRUE(dialog.IsLoaded());
    }
    dialog.Option4.SetValue(true);
    dialog.txtCustom.SetFocus();
    Press(dialog.txtCustom, kEnter);
    EXPECT_TRUE(dialog.IsLoaded());
    dialog.cmdCancelar.SetFocus();
    // With the focus on the cancel button Enter closes the dialog without a job, which the check
    // after this opening confirms.
    Press(dialog.cmdCancelar, kEnter);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_FALSE(jobs::ExtractJobPending);
  // Ctrl+Enter from a range box first applies its rules.
  Play([this](frmExtract& dialog) {
    dialog.Text1.SetText(destination);
    dialog.Option3.SetValue(true);
    dialog.txtHasta.SetFocus();
    // Both boxes are left in a bad state while the focus stays in the second. OK must not read
    // them before they are put right, to 1 and the last page.
    dialog.txtHasta.SetText("");
    dialog.txtDesde.SetText("0");
    Press(dialog.txtHasta, kEnter, tk::vbCtrlMask);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_EQ(jobs::ExtractFirstPage, 1);
  EXPECT_EQ(jobs::ExtractLastPage, kPages);
  // Cleared so that the next check speaks for Enter in the destination box and not for the job
  // just stored.
  jobs::ExtractJobPending = false;
  Play([this](frmExtract& dialog) {
    dialog.Text1.SetText(destination);
    dialog.Text1.SetFocus();
    Press(dialog.Text1, kEnter);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_TRUE(jobs::ExtractJobPending);
  jobs::ExtractJobPending = false;
  AppConfig.Slot(299) = "0";
  Play([](frmExtract& dialog) {
    // The change made before Esc must be thrown away, which the slot's "0" shows afterwards.
    dialog.chkOverwrite.SetValue(tk::vbChecked);
    Press(dialog.chkOverwrite, kEscape);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_FALSE(jobs::ExtractJobPending);
  EXPECT_EQ(AppConfig.Slot(299), "0");
}

TEST_F(ExtractDialogTest, OKStoresTheNamingAndRenamesTheQuickExtraction) {
  // These two slots make up the shortcut printed after the tab in the caption below, Shift+E.
  AppConfig.Slot(251) = "2";
  AppConfig.Slot(256) = "17";
  Accept([](frmExtract& dialog) {
    dialog.Option6.SetValue(tk::vbChecked);
    dialog.Option8.SetValue(tk::vbChecked);
    EXPECT_TRUE(dialog.txtNameSuffix.Enabled());
    dialog.txtNameSuffix.SetText("_x");
    dialog.chkOverwrite.SetValue(tk::vbChecked);
  });
  EXPECT_EQ(AppConfig.Slot(306), "1");
  // The custom prefix was not touched, and OK stores its off state along with the others.
  EXPECT_EQ(AppConfig.Slot(307), "0");
  EXPECT_EQ(AppConfig.Slot(308), "1");
  EXPECT_EQ(AppConfig.Slot(309), "_x");
  EXPECT_EQ(AppConfig.Slot(299), "1");
  EXPECT_TRUE(modMainStart::ExtractOverwrite);
  EXPECT_EQ(AppConfig.Slot(65), destination);
  const std::string shown = fs::path(destination).filename().string();
  // The path of the test folder is too long for the menu, so the caption shows its last name
  // alone.
  EXPECT_EQ(captions.captions, Texts{"Quickly Extract image files /" + shown + "/\tShift+E"});
  // The same folder again: the caption stands.
  Accept();
  // Still one caption: OK sends a new one when the destination has changed, not at each job.
  EXPECT_EQ(captions.captions.size(), 1u);
}

TEST_F(ExtractDialogTest, TheFolderButtonPicksTheDestination) {
  // The folder window's answer is queued before the click that opens it.
  host.AnswerFolder({true, destination, false});
  // The parent folder is typed so that the request's starting folder differs from the folder
  // picked.
  const std::string somewhere = fs::path(destination).parent_path().string();
  Play([&](frmExtract& dialog) {
    dialog.Text1.SetText(somewhere);
    dialog.Command1.SetValue(true);
    EXPECT_EQ(dialog.Text1.Text(), destination);
    dialog.cmdCancelar.SetValue(true);
  });
  ASSERT_EQ(host.FolderRequests().size(), 1u);
  EXPECT_EQ(host.FolderRequests()[0].initialFolder, somewhere);
  EXPECT_EQ(host.FolderRequests()[0].title, "Extract image files to folder");
  // Cancel keeps the picked folder as the run's destination, and stores nothing else.
  EXPECT_EQ(modMainStart::ExtractDestFolder, destination);
  // The stored destination is written by OK alone, so after a cancelled dialog it is still empty.
  EXPECT_EQ(AppConfig.Slot(65), "");
  EXPECT_FALSE(jobs::ExtractJobPending);
}

}  // namespace
}  // namespace archivetest
