// The archive branch of the path opener, on archives made by the zip program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "OpenerFixture.h"
#include "app/modMainStartOpen.h"
#include "containers/DocumentReaders.h"
#include "containers/jobs/modCreatedSideFiles.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "support/TestFolders.h"
#include "ui/modEnqueueFromExplorer.h"

namespace openertest {
namespace {

namespace fs = std::filesystem;
using app::OpenPath;

// The fourth argument wherever a test opens a path by itself; the command-line test at the end
// passes kMorePathsMayFollow in its place.
constexpr int32_t kLast = modMainStart::kLastPath;

// Adds archive building to the opener fixture. The opener leaves its results in the globals of
// modMainStart, so in a test with several rows each open starts from what the row before left
// there.
class ArchiveOpeningTest : public OpenerTest {
 protected:
  // What the work folder holds besides what was there before the open.
  Texts WorkFiles() const {
    Texts files;
    // Does not descend, but a folder directly under TempFolder is listed by its name too, so a
    // leftover folder also makes the result non-empty.
    for (const auto& entry : fs::directory_iterator(modMainStart::TempFolder))
      files.push_back(entry.path().filename().string());
    return files;
  }
  std::string Comic(const std::string& name, const std::string& info, const std::string& presentation = "") {
    // The pages are given in the wrong order on purpose: sorted by number they come out as p1, p9,
    // p10, while a plain text sort would put p10 before p9.
    std::vector<std::pair<std::string, std::string>> files = {{"p10.jpg", "10"}, {"p9.jpg", "9"}, {"p1.jpg", "1"}};
    if (!info.empty()) files.emplace_back("ComicInfo.xml", info);
    if (!presentation.empty()) files.emplace_back("ConfigPresentation.txt", presentation);
    return Zip(name, files);
  }
};

TEST_F(ArchiveOpeningTest, TheArchiveBecomesTheDocument) {
  const frmMain& window = LoadMainWindow();
  // The entries are unsorted and notes.doc is no page. The list must be ordered by folder first
  // and by number inside it, so b/p2 comes before b/p10.
  const std::string comic = ZipPages("comic.cbz", {"b/p2.jpg", "b/p10.jpg", "a/p1.jpg", "notes.doc"});
  modMainStart::AppConfig.Slot(292) = "0";
  // A handle is stored first, so the 0 read after the open shows that the open cleared it.
  modEnqueueFromExplorer::StoreActiveWindowHandle(window.hWnd());
  OpenPath(comic, false, false, kLast, 1, false);
  EXPECT_EQ(Pages(), (Texts{"a/p1.jpg", "b/p2.jpg", "b/p10.jpg"}));
  EXPECT_EQ(modMainStart::FileList().Tag(), comic);
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
  EXPECT_EQ(modMainStart::ArchiveKind, containers::kZipKind);
  EXPECT_EQ(modMainStart::AppConfig.Slot(4), folder + "/");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[4]);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  EXPECT_EQ(modMainStart::SessionComicsOpened, 1);
  // The whole log is compared, so the order counts as well: the position is saved before the view
  // changes, and the recent list is written after it.
  EXPECT_EQ(hooks.calls, (Texts{"save position", "rating", "view 1", "recent " + comic, "focus"}));
  EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), 0);  // separate instances: it stops receiving
  // The pointers are back: the window's arrow, the page's default.
  EXPECT_EQ(hooks.mainPointer, tk::vbArrow);
  EXPECT_EQ(window.ImageVisible.MousePointer(), tk::vbDefault);
}

// The comic's information is read wherever it opens, but shown only when it opens at its start,
// and then the first page is shown without reading ahead; a .zip looks for none.
TEST_F(ArchiveOpeningTest, TheInfoFileIsReadForComicsAndShownAtTheStart) {
  const std::string info = "<ComicInfo><Writer>Ann</Writer><Summary>Two friends</Summary></ComicInfo>";
  struct Case {
    const char* name;
    const char* file;
    int16_t startPage;
    const char* view;
    int shown;
    const char* author;
  } cases[] = {
      {"cbz at page 1", "a.cbz", 1, "view 1 skip", 1, "Ann"},
      {"cbz at page 5", "b.cbz", 5, "view 5", 0, "Ann"},
      {"the same as zip", "c.zip", 1, "view 1", 0, ""},
  };
  // Checked for all rows, so the number of windows shown can differ only through the file's
  // extension and the start page.
  core.showFileInfoChecked = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.calls.clear();
    core.fileInfoWindowShown = 0;
    OpenPath(Comic(c.file, info), false, false, kLast, c.startPage, false);
    // The third call, after save position and rating; at() throws on a shorter log instead of
    // reading past its end.
    EXPECT_EQ(hooks.calls.at(2), c.view);
    EXPECT_EQ(core.fileInfoWindowShown, c.shown);
    ASSERT_EQ(modMainStart::CbInfoFields.size(), 3u);
    // The .zip row follows two comics by Ann, so its empty author shows that the open clears
    // earlier information and does not merely skip the reading.
    EXPECT_EQ(modMainStart::CbInfoFields[0], c.author);
    EXPECT_EQ(Pages(), (Texts{"p1.jpg", "p9.jpg", "p10.jpg"}));
    EXPECT_TRUE(WorkFiles().empty());
  }
}

// Times per page from the archive's presentation file, whatever its banner and its numbers.
TEST_F(ArchiveOpeningTest, PresentationTimesAndLoop) {
  const std::string banner = modArchiveInfo::PresentationBanner();
  // In the first row 1 is the loop line and page 1 gets 2; abc is no number, so page 2 keeps 2;
  // 0.05 is raised to 0.1 for page 3, and pages 4 and 5, which have no line, keep 0.1. The second
  // row shows that 2,5 is read as 2.5. Where no time is found, each page has 3.
  struct Case {
    const char* name;
    std::string text;
    bool asked;
    bool loops;
    std::vector<double> times;  // pages 1 to 5
  } cases[] = {
      {"as written, with a time too short",
       banner + "\r\n1\r\n2\r\nabc\r\n0.05\r\n",
       true,
       true,
       {2, 2, 0.1, 0.1, 0.1}},
      {"no banner: read from the second line", "whatever\r\n0\r\n4\r\n2,5\r\n", true, false, {4, 2.5, 2.5, 2.5, 2.5}},
      {"any loop flag but 0 loops", banner + "\r\nx\r\n", true, true, {3, 3, 3, 3, 3}},
      {"text before the banner", "old\r\n" + banner + "\r\n0\r\n7\r\n", true, false, {7, 7, 7, 7, 7}},
      {"fewer than three lines", "1\r\n", false, false, {3, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one file name, and the zip program updates an archive that exists instead of
    // starting a new one.
    fs::remove(folder + "/show.cbz");
    std::vector<std::pair<std::string, std::string>> files = {{"ConfigPresentation.txt", c.text}};
    for (int page = 1; page <= 5; ++page) files.emplace_back(std::to_string(page) + ".jpg", "");
    const std::string show = Zip("show.cbz", files);
    // An answer is queued only where the question is expected; the one-line file must open without
    // it.
    if (c.asked) host.AnswerMsgBox(tk::vbNo);
    // The boxes add up over the rows, so only the difference belongs to this open.
    const size_t before = host.MsgBoxes().size();
    OpenPath(show, false, false, kLast, 1, false);
    EXPECT_EQ(host.MsgBoxes().size() - before, c.asked ? 1u : 0u);
    EXPECT_EQ(modMainStart::PresentationFlags[0], c.loops);
    // Pages count from 1, so element 0 is left out; comparing the rest as a vector also checks
    // that there are exactly five times.
    EXPECT_EQ(std::vector<double>(modMainStart::PageShowTimes.begin() + 1, modMainStart::PageShowTimes.end()), c.times);
    EXPECT_FALSE(modMainStart::PresentationRunning[0]);
    EXPECT_TRUE(WorkFiles().empty());
  }
}

// The side files of an archive the program made, as its creator writes them, read back by opening it.
TEST_F(ArchiveOpeningTest, TheSideFilesOfACreatedComicReadBack) {
  namespace side = modCreatedSideFiles;
  // The first members are what the creator is told, those starting with read what opening must
  // find. In the first row 0.05 comes back as 0.1, and the comment gains a line end but shows no
  // footer. Fields begins with the comment, while readFields holds author, date and type alone.
  struct Case {
    const char* name;
    std::array<std::string, 4> fields;  // comment, author, date, type
    bool footer;
    bool marker;
    bool loop;
    std::vector<double> intervals;  // pages 1 to 3
    bool bannerChanged;
    Texts readFields;
    std::string readComment;
    bool readLoop;
    std::vector<double> readTimes;
  };
  const Case cases[] = {
      {"as written",
       {"A good read", "Ann", "", "manga"},
       true,
       true,
       false,
       {2, 0.05, 4},
       false,
       {"Ann", "", "manga"},
       "A good read\r\n",
       false,
       {2, 0.1, 4}},
      {"a comment in other scripts, looping",
       {"\u00E9t\u00E9\r\n\u65E5\u672C", "", "", ""},
       false,
       false,
       true,
       {1, 2, 3},
       false,
       {"", "", ""},
       "\u00E9t\u00E9\r\n\u65E5\u672C\r\n",
       true,
       {1, 2, 3}},
      // The whole text is read: its rule is the loop line, and no line after it holds a number.
      {"a banner that differs",
       {"c", "", "", ""},
       false,
       false,
       false,
       {2, 2, 2},
       true,
       {"", "", ""},
       "c\r\n",
       true,
       {3, 3, 3}},
  };
  for (auto [slot, value] : {std::pair{86, "1"}, {294, "1"}}) modMainStart::AppConfig.Slot(slot) = value;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::CreateInfoFields = c.fields;
    modMainStart::CreateAddBanner = c.footer;
    modMainStart::AppConfig.Slot(295) = c.marker ? "1" : "0";
    modMainStart::CreatePresentation = true;
    modMainStart::PresentationLoop = c.loop;
    // Page 1 belongs at index 1, so index 0 gets a filler, while the row's own list starts with
    // page 1 at index 0.
    modMainStart::PresentationIntervals = {0, c.intervals[0], c.intervals[1], c.intervals[2]};
    modMainStart::FileList().Clear();
    for (const char* page : {"p1.jpg", "p2.jpg", "p3.jpg"}) modMainStart::FileList().AddItem(page, -1);

    std::string presentation = side::PresentationFile().value();
    // 12 is the length of PRESENTATION, so just that word is swapped. The row asks for no loop and
    // 2 per page but expects a loop and 3, values that could not come from reading the text as if
    // its banner were known.
    if (c.bannerChanged) presentation.replace(presentation.find("PRESENTATION"), 12, "SLIDESHOW");
    std::vector<std::pair<std::string, std::string>> files = {{"p1.jpg", "1"}, {"p2.jpg", "2"}, {"p3.jpg", "3"}};
    files.emplace_back(side::kPresentationFileName, presentation);
    files.emplace_back(side::kFileInfoName, side::FileInfoFile().value());
    if (const auto marker = side::ImprovedMarkerFile()) files.emplace_back(side::kImprovedMarkerName, *marker);
    // Named after the row, so each row builds an archive of its own and none has to be removed.
    const std::string comic = Zip(std::string(c.name) + ".cbz", files);

    host.AnswerMsgBox(tk::vbNo);  // the slideshow question
    OpenPath(comic, false, false, kLast, 1, false);
    EXPECT_EQ(Pages(), (Texts{"p1.jpg", "p2.jpg", "p3.jpg"}));
    // The second row has no marker but follows one that set this flag, so it also shows that
    // opening a comic without the marker clears it.
    EXPECT_EQ(modMainStart::NormalColourSuspended, c.marker);
    EXPECT_EQ(modMainStart::CbInfoFields, c.readFields);
    EXPECT_EQ(modMainStart::CbInfoComment, c.readComment);
    EXPECT_EQ(modMainStart::PresentationFlags[0], c.readLoop);
    EXPECT_EQ(std::vector<double>(modMainStart::PageShowTimes.begin() + 1, modMainStart::PageShowTimes.end()),
              c.readTimes);
  }
}

TEST_F(ArchiveOpeningTest, YesToThePresentationQuestionStartsTheSlideshow) {
  const std::string show = Comic("show.zip", "", modArchiveInfo::PresentationBanner() + "\r\n1\r\n2\r\n");
  frmMain& window = LoadMainWindow();
  modMainStart::AppConfig.Slot(130) = "1";
  modMainStart::AppConfig.Slot(176) = "1";
  window.menuDoublePage_Click();
  // The item is unchecked and the window minimised beforehand, so the checks at the end cannot
  // pass on the starting state alone.
  window.menuVerAmbos.SetChecked(false);
  window.SetWindowState(tk::vbMinimized);
  // Queued before the open, because the question is asked and answered inside OpenPath.
  host.AnswerMsgBox(tk::vbYes);
  OpenPath(show, false, false, kLast, 1, false);
  // Ends the test when there is no box, since the next line refers to the first one.
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  const tk::TestHost::MsgBoxCall& box = host.MsgBoxes()[0];
  EXPECT_TRUE(box.prompt.starts_with("This file has been created as a slideshow")) << box.prompt;
  EXPECT_TRUE(box.prompt.ends_with("pressing Ctrl+F1")) << box.prompt;
  EXPECT_EQ(box.buttons, tk::vbYesNo | tk::vbQuestion);
  EXPECT_EQ(box.title, "Start slideshow");
  EXPECT_TRUE(modMainStart::PresentationRunning[0]);
  // The slideshow hook must be the last one called, after those of the opening itself.
  EXPECT_EQ(hooks.calls.back(), "slideshow on");
  // Single pages, fitted whole, in full screen; the double-page and interval items off meanwhile.
  EXPECT_FALSE(window.menuDoublePage.Checked());
  const std::array<const tk::Control*, 4> switchedOff = {
      &window.menuDoublePage, &window.cmdDoublePage, &window.cmdDoublePagePairs, &window.menuSelecIntervaloAutoShow};
  for (const tk::Control* item : switchedOff) EXPECT_FALSE(item->Enabled()) << item->Name();
  EXPECT_TRUE(window.menuVerAmbos.Checked());
  EXPECT_TRUE(window.m_bFullScreen);
  EXPECT_NE(window.WindowState(), tk::vbMinimized);
}

TEST_F(ArchiveOpeningTest, AFailedListingKeepsTheOpenComic) {
  const std::string open = ZipPages("open.cbz", {"1.jpg", "2.jpg"});
  OpenPath(open, false, false, kLast, 1, false);
  // Cleared after the good open, so the empty log at the end shows that the failed one reached
  // none of the recorded hooks: no position saved, no view changed.
  hooks.calls.clear();
  // Neither entry is a page; inner.cbr is itself an archive, which brings the second sentence of
  // the message.
  const std::string empty = ZipPages("empty.cbz", {"readme.doc", "inner.cbr"});
  host.AnswerMsgBox(tk::vbOK);
  OpenPath(empty, false, false, kLast, 1, false);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt,
            "It has not been found any image file in compressed file\r\nThere are other compressed files inside this "
            "file, maybe you need to decompress them before");
  EXPECT_EQ(Pages(), (Texts{"1.jpg", "2.jpg"}));
  EXPECT_EQ(modMainStart::FileList().Tag(), open);
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
  // Still 1 from the first comic: a failed open is not counted.
  EXPECT_EQ(modMainStart::SessionComicsOpened, 1);
  EXPECT_TRUE(hooks.calls.empty());
}

// A kind with a reader of its own goes through its row; only its comic extension looks for info.
TEST_F(ArchiveOpeningTest, ATarComicGoesThroughTheSevenZipRow) {
  // A reference to the shared reader entry, so the opener meets the replaced list function until
  // the saved copy is put back. Only EXPECT checks may stand in between: a failing ASSERT returns
  // at once and would leave behind a lambda that refers to the dead local asked.
  containers::ArchiveReader& row = containers::ArchiveReaderOfKind(containers::k7ZipKind);
  const containers::ArchiveReader saved = row;
  Texts asked;
  // Notes the flags it was called with and lists 2.jpg before 1.jpg, so the order expected below
  // shows that sorting happens after the reader has filled the list.
  row.list = [&](const std::string& archive, tk::ListBox& list, bool askPassword, bool reportNoPages, bool wantInfo,
                 std::string&, std::string&) {
    asked.push_back(archive + (askPassword ? " password" : "") + (reportNoPages ? " report" : "") +
                    (wantInfo ? " info" : ""));
    list.Clear();
    list.AddItem("2.jpg");
    list.AddItem("1.jpg");
    return true;
  };
  // The contents are plain text and no real archives, so the choice of reader cannot rest on them.
  const std::string cbt = File("comic.cbt", "tar bytes"), cb7 = File("comic.cb7", "7z bytes");
  OpenPath(cbt, false, false, kLast, 1, false);
  EXPECT_EQ(modMainStart::ArchiveKind, containers::k7ZipKind);
  EXPECT_EQ(Pages(), (Texts{"1.jpg", "2.jpg"}));
  OpenPath(cb7, false, false, kLast, 1, false);
  row = saved;
  EXPECT_EQ(asked, (Texts{cbt + " password report", cb7 + " password report info"}));
}

TEST_F(ArchiveOpeningTest, TheSampleComicOpensFromTheCommandLine) {
  OpenPath(PELMORAD_SAMPLE, false, true, modMainStart::kMorePathsMayFollow, 1, false);
  // Eleven names although the numbers run to 12: page06-07.jpg is one entry and sorts between 05
  // and 08.
  EXPECT_EQ(Pages(), (Texts{"page01.jpg", "page02.jpg", "page03.jpg", "page04.jpg", "page05.jpg", "page06-07.jpg",
                            "page08.jpg", "page09.jpg", "page10.jpg", "page11.jpg", "page12.jpg"}));
  // Counts exact matches, so a call logged as view 1 skip would not do: the first page must be
  // shown once, in the plain way.
  EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "view 1"), 1);
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
}

}  // namespace
}  // namespace openertest
