// Turning pages on the hidden main window with the page engine and the program's page loader over
// picture files made in a temporary folder: the shown pair, rotate-all, and writing turned pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "codecs/PictureFixtures.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/display/CaptionTexts.h"
#include "platform/Files.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowCachedPages.h"
#include "viewer/modStartViewing.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;
using R = PageRotation;
using viewer::CurrentPageRotation;
using viewer::PageCacheSlots;

// The program's page loader with hooks a test may spoil: turns that fail from a given call on, a
// margin crop that cuts the page's left half, and an ASCII view that paints the page black.
class TestLoader : public imaging::ImagingHooks {
 public:
  // A turnsLeft of 2 lets two calls through to the real turn and fails the third, which leaves the
  // counter at -1. The failing call returns before the base class is reached, so the target
  // picture stays as it was.
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                   bool silent) override {
    if (turnsLeft >= 0 && turnsLeft-- == 0) return false;
    return ImagingHooks::RotateImage(source, target, direction, forceOwnLoop, silent);
  }
  // Takes the place of the real filters, so no filter library is called. A 40 x 20 page comes out
  // 20 x 20, made of columns 20 to 39.
  modVisualFunctions::FilterResult ApplyImageFilters(tk::PictureBox& target, bool /*normalColour*/) override {
    const tk::PictureRef& picture = target.Picture();
    // The slot is read at each call, so a test switches the crop on or off through the settings
    // alone. The picture is checked here because the code below dereferences it.
    if (modMainStart::AppConfig.Slot(cfg::kReduceMarginSlot) != "1" || !picture) return {};
    tk::Bitmap32 half;
    half.Allocate(picture->Width() / 2, picture->Height());
    for (int y = 0; y < half.Height(); ++y)
      for (int x = 0; x < half.Width(); ++x) half.Row(y)[x] = picture->At(x + half.Width(), y);
    target.SetPicture(tk::MakePicture(half));
    return {};
  }
  // The drawing has the size of the source, so page sizes and turns behave as without the ASCII
  // view, while its black pixels tell it apart from the page itself. The source must hold a
  // picture.
  int16_t ConvertPictureToASCII(bool, bool, int32_t, tk::PictureBox& source, tk::PictureBox& target, tk::PictureBox&,
                                std::string& rtf, std::string& text) override {
    tk::Bitmap32 drawing;
    drawing.Allocate(source.Picture()->Width(), source.Picture()->Height(), 0);
    target.SetPicture(tk::MakePicture(drawing));
    rtf = text = "#";
    return 1;
  }
  // Turns still allowed before every turn fails; -1: none fails.
  int turnsLeft = -1;
};

// Runs the window's turn commands against real files and the real page cache. The cache, the
// current page, the open mode and the settings are globals shared with the window, so the tests
// read results from them directly and the fixture clears the viewer's part before and after each
// test.
class RotationTest : public MainWindowTest {
 protected:
  RotationTest() : folder(pmtest::FreshFolder("turn")) {
    viewer::PageCacheSlots.fill(PictureCache{});
    viewer::ResetDoublePageState();
    // Our own quarter-turn loop: no filter library is needed.
    modMainStart::FilterLibraryState = {1, 0};
  }
  // The body runs before the members are destroyed, so the host and both sets of hooks are still
  // in place while the cached pictures are let go.
  ~RotationTest() override {
    host.ExpectAllUsed();
    viewer::PageCacheSlots.fill(PictureCache{});
    viewer::ResetDoublePageState();
  }

  // Returns the full path even when the write fails: a fatal assertion cannot be used in a
  // function that returns a value, so the failure is noted and the test goes on.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(pmtest::WriteFile(path, bytes)) << path;
    return path;
  }
  // Three PNG pages of 40 x 20.
  void WritePngPages() {
    // All three files hold the same picture, so tests tell pages apart by number and slot, not by
    // their pixels.
    for (const char* name : {"a.png", "b.png", "c.png"}) Write(name, pictest::Png(page));
  }
  // A freshly loaded window; the slots of an earlier window's resource window are gone with it.
  frmMain& Fresh() {
    // The cache is emptied before the new window loads, so no slot found later by page number can
    // come from the window before it.
    viewer::PageCacheSlots.fill(PictureCache{});
    viewer::ResetViewerState();
    return LoadMain();
  }
  // The folder's `names` open as a list of images, page 1 shown.
  void Start(const std::vector<std::string>& names) const {
    // Needs a loaded window. Tests that must size the window or set a menu item before the first
    // page is shown call Fresh and Start themselves; the others use Open.
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    list.SetTag(folder);
    for (const std::string& name : names) list.AddItem(folder + "/" + name, -1);
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    viewer::StartViewingList(1, true);
  }
  frmMain& Open(const std::vector<std::string>& names) {
    frmMain& form = Fresh();
    Start(names);
    return form;
  }
  // Gives -1 for a page that is not cached. Callers index the cache with the result unchecked, so
  // the page must have been loaded first, by the start of viewing or by GetCachedPage.
  static int SlotOf(int16_t page) {
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i)
      if (PageCacheSlots[i].mPagNumber == page) return i;
    return -1;
  }
  // Pages 1 and 2 shown side by side.
  static void ShowPair() {
    // Both pages must already be in the cache. A failed assertion leaves only this helper; the
    // calling test runs on.
    viewer::ShowCachedPages(SlotOf(1), SlotOf(2), false, false, false, viewer::CurrentViewSettings());
    ASSERT_EQ(modMainStart::CurrentPage[1], 2);
  }
  // Reads the file from disk through Qt, apart from the program's own loader and cache, so it
  // shows what was really written.
  static QImage Decoded(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }
  // The expected picture after a clockwise turn by the given degrees: 90 makes the 40 x 20 page 20
  // x 40. It has the same pixel format as Decoded, so the two can be compared with ==.
  QImage Turned(int degrees) const {
    return page.transformed(QTransform().rotate(degrees)).convertToFormat(QImage::Format_RGB32);
  }
  // Lists the boxes of the whole test so far as "prompt / title". A test that loops over cases
  // must drop those of the earlier ones itself.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& call : host.MsgBoxes()) prompts.push_back(call.prompt + " / " + call.title);
    return prompts;
  }

  std::string folder;
  // The sides differ, so a quarter turn shows in the width alone: 40 becomes 20, and a half turn
  // brings 40 back.
  QImage page = pictest::Sample(40, 20);
  // A message the host passes to this handler becomes a test failure.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  app::MainWindowViewerHooks viewerHooks;
  // Declared after the hooks it refers to, and so destroyed before them. The loader pair below
  // keeps the same order.
  viewer::ScopedViewerHooks useViewerHooks{viewerHooks};
  TestLoader loader;
  imaging::ScopedImagingHooks useLoader{loader};
};

TEST_F(RotationTest, TurnsMoveTheShownPageAndThePairsSecondPageFollowsTheFirst) {
  WritePngPages();
  frmMain& form = Open({"a.png", "b.png", "c.png"});
  ASSERT_EQ(modMainStart::CurrentPage[0], 1);
  form.menuGirarHorario_Click();
  EXPECT_EQ(CurrentPageRotation[0], R::QuarterClockwise);
  EXPECT_EQ(PageCacheSlots[SlotOf(1)].mPictureData->Picture()->Width(), 20);
  EXPECT_TRUE(form.menuGuardarGirada.Enabled());
  EXPECT_TRUE(form.menuGirarHorario.Enabled());
  // Three more quarters after the first make 360 degrees, so the page counts as unturned again and
  // there is nothing left to save.
  for (int i = 0; i < 3; ++i) form.menuGirarHorario_Click();
  EXPECT_EQ(CurrentPageRotation[0], R::None);
  EXPECT_FALSE(form.menuGuardarGirada.Enabled());

  // Page 2 is put in the cache by hand because ShowPair looks up its slot.
  viewer::GetCachedPage(2, 2, 2, PageCacheSlots, modMainStart::FileList(), false, R::None,
                        viewer::SlotLoadOf(viewer::CurrentViewSettings()));
  ShowPair();
  form.menuGirarAntihorario_Click();
  EXPECT_EQ(CurrentPageRotation[0], R::QuarterAnticlockwise);
  EXPECT_EQ(CurrentPageRotation[1], R::QuarterAnticlockwise);
  // The turn is kept twice, for the pages on screen and in the cache slot, and the two must agree
  // for the second page as well.
  EXPECT_EQ(PageCacheSlots[SlotOf(2)].mGirada, R::QuarterAnticlockwise);
  EXPECT_EQ(modMainStart::CurrentPage[1], 2);
}

TEST_F(RotationTest, AFailedTurnShowsThePairAgainUnturned) {
  WritePngPages();
  frmMain& form = Open({"a.png", "b.png", "c.png"});
  viewer::GetCachedPage(2, 2, 2, PageCacheSlots, modMainStart::FileList(), false, R::None,
                        viewer::SlotLoadOf(viewer::CurrentViewSettings()));
  ShowPair();
  // The very next turn fails, and with it the first one the command asks for.
  loader.turnsLeft = 0;
  form.menuGirarHorario_Click();
  EXPECT_EQ(modMainStart::CurrentPage[1], 2);
  EXPECT_EQ(CurrentPageRotation[0], R::None);
  EXPECT_EQ(CurrentPageRotation[1], R::None);
  EXPECT_EQ(PageCacheSlots[SlotOf(2)].mGirada, R::None);
  // A width of 40 shows that the cached picture itself was left unturned, not only the rotation
  // noted beside it.
  EXPECT_EQ(PageCacheSlots[SlotOf(2)].mPictureData->Picture()->Width(), 40);
  EXPECT_FALSE(form.menuGuardarGirada.Enabled());
  EXPECT_TRUE(form.menuGirarHorario.Enabled());
}

// A fitted page takes another zoom when it turns; the caption gives the zoom on screen.
TEST_F(RotationTest, AfterATurnTheCaptionGivesTheZoomOfThePageOnScreen) {
  // A page three times as wide as it is high: turned by a quarter it becomes 400 x 1200, so
  // fitting it to the same window gives another zoom.
  Write("wide.png", pictest::Png(pictest::Sample(1200, 400)));
  frmMain& form = Fresh();
  // The window gets its size before the page is opened, since the fitted zoom depends on the room
  // there is.
  SizeForViews(form);
  Start({"wide.png"});
  form.menuVerAmbos_Click();
  struct Step {
    const char* name;
    void (frmMain::*command)();
  };
  // The steps build on each other: every command starts from the turn the one before left, so
  // their order matters.
  const Step steps[] = {
      {"a quarter turn", &frmMain::menuGirarHorario_Click},
      {"turned back", &frmMain::menuGirarAntihorario_Click},
      {"all pages turned", &frmMain::menuGirarTodasiHorario_Click},
      {"all pages upright again", &frmMain::menuGirarTodasiHorario_Click},
  };
  // Reads the zoom globals afresh at each call, so the same lambda gives the text before and after
  // a command.
  auto zoomText = [] {
    return mainwindow::ZoomText(viewer::ZoomFactor[0], viewer::ZoomFactor[1], viewer::PageScaleFactors[0],
                                viewer::PageScaleFactors[1]);
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string before = zoomText();
    (form.*step.command)();
    // The zoom must really change, or a caption still holding the old text would pass the next
    // check.
    ASSERT_NE(zoomText(), before);
    EXPECT_NE(form.Caption().find(zoomText()), std::string::npos) << form.Caption();
  }
}

TEST_F(RotationTest, RotateAllCyclesOffClockwiseCounterClockwiseOffAndBringsEveryCachedPageThere) {
  WritePngPages();
  frmMain& form = Open({"a.png", "b.png", "c.png"});
  viewer::GetCachedPage(2, 2, 2, PageCacheSlots, modMainStart::FileList(), false, R::None,
                        viewer::SlotLoadOf(viewer::CurrentViewSettings()));
  // As the cycling key does: the counter-clockwise command while either option is on.
  struct Step {
    const char* name;
    // The steps go through both the main menu's items and the popup's, and the loop then checks
    // all four marks, so the two menus are shown to stay in step.
    tk::Menu* item;
    bool clockwise, counter;
    const char* stored;
    R state;
  };
  // From off, the clockwise item stores "1". The counter-clockwise item then unchecks it and
  // stores "2", and the same command once more clears both and stores "0".
  const Step steps[] = {
      {"clockwise", &form.mnuPopupRotateAll, true, false, "1", R::QuarterClockwise},
      {"counter-clockwise", &form.menuGirarTodasAntiHorario, false, true, "2", R::QuarterAnticlockwise},
      {"off", &form.mnuPopupRotateAllCounter, false, false, "0", R::None},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.item->Click();
    EXPECT_EQ(form.menuGirarTodasiHorario.Checked(), s.clockwise);
    EXPECT_EQ(form.mnuPopupRotateAll.Checked(), s.clockwise);
    EXPECT_EQ(form.menuGirarTodasAntiHorario.Checked(), s.counter);
    EXPECT_EQ(form.mnuPopupRotateAllCounter.Checked(), s.counter);
    EXPECT_EQ(Slot(cfg::kRotateAllSlot), s.stored);
    EXPECT_EQ(CurrentPageRotation[0], s.state);
    for (const PictureCache& slot : PageCacheSlots) {
      // A page number of -1 marks an empty slot, which has no turn to compare.
      if (slot.mPagNumber == -1) continue;
      EXPECT_EQ(slot.mGirada, s.state) << "page " << slot.mPagNumber;
    }
    EXPECT_FALSE(form.menuGuardarGirada.Enabled());
    // Must be down again after the command: while it is set, a turn-all command changes nothing,
    // as the next test shows.
    EXPECT_FALSE(viewer::ShowingPage);
  }
}

TEST_F(RotationTest, RotateAllWithNothingOpenOrWhileAPageIsShownChangesOnlyWhatItMay) {
  frmMain& form = Fresh();
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
  form.menuGirarTodasAntiHorario_Click();
  // With no document open there is no page to turn, but the choice is still checked and stored.
  EXPECT_TRUE(form.menuGirarTodasAntiHorario.Checked());
  EXPECT_EQ(Slot(cfg::kRotateAllSlot), "2");

  WritePngPages();
  // The first half left "2" here. Starting again from "0" lets the check at the end show that the
  // refused command stored nothing.
  SetSlot(cfg::kRotateAllSlot, "0");
  frmMain& open = Open({"a.png", "b.png"});
  // Raised by hand to act as a show under way, and lowered before the checks because it is a
  // global that would reach later code.
  viewer::ShowingPage = true;
  open.menuGirarTodasiHorario_Click();
  viewer::ShowingPage = false;
  EXPECT_FALSE(open.menuGirarTodasiHorario.Checked());
  EXPECT_EQ(Slot(cfg::kRotateAllSlot), "0");
  EXPECT_EQ(CurrentPageRotation[0], R::None);
}

// What the page engine asks after each show: the save item enabled for the shown pages' turns, the
// open mode and either turn-all item.
TEST_F(MainWindowTest, TheSaveTurnedItemFollowsTheShownPagesAndTheTurnAllItems) {
  // One state of the globals and menu items the rule reads. In `shown`, -1 means there is no
  // second page, so {2, -1} is page 2 alone.
  struct Case {
    const char* name;
    std::array<R, 2> turns;
    std::array<int16_t, 2> shown;
    modMainStart::OpenModes openMode;
    bool clockwiseAll, anticlockwiseAll;
    bool saveRotated;
  };
  // The item is enabled when either page is turned, the mode is Images and neither turn-all item
  // is checked. The disabled cases with a turned page each break one of the last two conditions.
  const Case cases[] = {
      {"page 1 of a converted document",
       {R::None, R::None},
       {1, -1},
       modMainStart::OpenModes::Pdf,
       false,
       false,
       false},
      {"a turned image", {R::Half, R::None}, {2, -1}, modMainStart::OpenModes::Images, false, false, true},
      {"a turned page of a converted document",
       {R::Half, R::None},
       {2, -1},
       modMainStart::OpenModes::Pdf,
       false,
       false,
       false},
      {"the turned second page of a pair",
       {R::None, R::Half},
       {2, 3},
       modMainStart::OpenModes::Images,
       false,
       false,
       true},
      {"a turned image while every page turns clockwise",
       {R::Half, R::None},
       {2, -1},
       modMainStart::OpenModes::Images,
       true,
       false,
       false},
      {"a turned image while every page turns anticlockwise",
       {R::Half, R::None},
       {2, -1},
       modMainStart::OpenModes::Images,
       false,
       true,
       false},
  };
  frmMain& form = LoadMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentPageRotation = c.turns;
    modMainStart::CurrentPage = c.shown;
    modMainStart::OpenMode = c.openMode;
    // The marks are set directly, without running the turn-all commands, which would change the
    // turns set above.
    form.menuGirarTodasiHorario.SetChecked(c.clockwiseAll);
    form.menuGirarTodasAntiHorario.SetChecked(c.anticlockwiseAll);
    // Starts from the opposite of the expected answer, so a rule that left the item alone would
    // fail in every case.
    form.menuGuardarGirada.SetEnabled(!c.saveRotated);
    form.ApplySaveRotatedRule();
    EXPECT_EQ(form.menuGuardarGirada.Enabled(), c.saveRotated);
  }
}

TEST_F(RotationTest, SavingATurnedJpegRewritesItWithoutOrientationAndWithItsOtherItems) {
  const std::string path =
      Write("photo.jpg",
            pictest::Jpeg(page, {.quality = 95, .exifBlock = pictest::PhotoExifBlock(1, "2001:02:03 04:05:06")}));
  frmMain& form = Open({"photo.jpg"});
  form.menuGirarHorario_Click();
  ASSERT_TRUE(form.menuGuardarGirada.Enabled());
  form.menuGuardarGirada_Click();
  // The file now holds the turn, so the page counts as upright; keeping the quarter turn would
  // apply it a second time.
  EXPECT_EQ(CurrentPageRotation[0], R::None);
  EXPECT_EQ(PageCacheSlots[SlotOf(1)].mGirada, R::None);
  EXPECT_FALSE(form.menuGuardarGirada.Enabled());
  // Only the size is compared: JPEG is lossy, so the pixels would not match exactly.
  EXPECT_EQ(Decoded(path).size(), QSize(20, 40));
  // Read back by a reader of its own: the camera's items stay, the orientation is gone.
  const std::string probed = pictest::ProbeFrames(path);
  EXPECT_NE(pictest::ProbedTag(probed, "Make"), "");
  EXPECT_EQ(pictest::ProbedTag(probed, "DateTimeOriginal"), "2001:02:03 04:05:06");
  EXPECT_EQ(pictest::ProbedTag(probed, "Orientation"), "");
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(RotationTest, AFileThatCannotBeWrittenSaysWhyUnlessSavingIsAutomaticAndStaysTurned) {
  Write("scan.tif", pictest::QtEncoded(page, "tiff"));
  const std::string locked = Write("locked.png", pictest::Png(page));
  fs::permissions(locked, fs::perms::owner_read);
  Write("page.png", pictest::Png(page));
  struct Case {
    const char* name;
    const char* file;
    bool autoSave;
    bool writeFails;  // the file cannot be put in place (a folder not writable)
    std::vector<std::string> prompts;
  };
  // With automatic saving the turn itself tries to write and a failure stays silent; without it
  // the save command is called and must give exactly one box.
  const Case cases[] = {
      {"tiff", "scan.tif", false, false, {"This type of file cannot be saved / Error"}},
      {"read only", "locked.png", false, false, {"Read only file / Error"}},
      {"read only, saved automatically", "locked.png", true, false, {}},
      {"not written: its own box alone", "page.png", false, true, {"Error saving rotated image file / Error"}},
      {"not written, saved automatically", "page.png", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = pmtest::ReadFile(folder + "/" + c.file);
    frmMain& form = Open({c.file});
    form.mnuAutoSaveRotated.SetChecked(c.autoSave);
    // Set before the turn, because with automatic saving the write is tried during the turn
    // command.
    platform::SetAtomicRenameFailsForTests(c.writeFails);
    for (size_t i = 0; i < c.prompts.size(); ++i) host.AnswerMsgBox(tk::vbOK);
    // The host keeps the boxes of earlier cases. The second case, for example, starts with one
    // already there and must compare only what comes after it.
    const size_t shown = host.MsgBoxes().size();
    form.menuGirarHorario_Click();
    if (!c.autoSave) form.menuGuardarGirada_Click();
    std::vector<std::string> prompts = Prompts();
    prompts.erase(prompts.begin(), prompts.begin() + static_cast<long>(shown));
    EXPECT_EQ(prompts, c.prompts);
    // A failed save keeps the turn and leaves the save item enabled, so the turn is not lost and
    // can be saved again.
    EXPECT_EQ(CurrentPageRotation[0], R::QuarterClockwise);
    EXPECT_TRUE(form.menuGuardarGirada.Enabled());
    // The switch outlives the case, so it is lowered here before the next one writes or opens
    // anything.
    platform::SetAtomicRenameFailsForTests(false);
    EXPECT_EQ(pmtest::ReadFile(folder + "/" + c.file), before);
  }
}

TEST_F(RotationTest, AutomaticSavingAsksWithNoAsDefaultAndWritesTheTurnedPageAtOnceOnYes) {
  WritePngPages();
  const std::string path = folder + "/a.png";
  const std::string before = pmtest::ReadFile(path);
  frmMain& form = Open({"a.png", "b.png"});
  form.menuGirarHorario_Click();

  host.AnswerMsgBox(tk::vbNo);
  form.mnuAutoSaveRotated_Click();
  EXPECT_FALSE(form.mnuAutoSaveRotated.Checked());
  EXPECT_EQ(pmtest::ReadFile(path), before);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  // The second button of a Yes/No box is No, so pressing Enter at once does not start rewriting
  // files.
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);

  host.AnswerMsgBox(tk::vbYes);
  form.mnuAutoSaveRotated_Click();
  EXPECT_TRUE(form.mnuAutoSaveRotated.Checked());
  EXPECT_FALSE(form.menuGuardarGirada.Visible());
  EXPECT_EQ(Slot(cfg::kSaveRotatedSlot), "1");
  // The turn made before the option was switched on is written by switching it on, without another
  // command.
  EXPECT_EQ(Decoded(path), Turned(90));
  EXPECT_EQ(CurrentPageRotation[0], R::None);

  // Each turn is written as it is made; switching off asks nothing.
  form.menuGirarHorario_Click();
  // The file already holds the first quarter turn, so one more makes 180 degrees against the
  // original picture.
  EXPECT_EQ(Decoded(path), Turned(180));
  form.mnuAutoSaveRotated_Click();
  EXPECT_EQ(Slot(cfg::kSaveRotatedSlot), "0");
  // Still two, one for each time the option was being switched on.
  EXPECT_EQ(host.MsgBoxes().size(), 2u);
}

TEST_F(RotationTest, APlaceholderIsNeverWrittenTurnedOrNot) {
  const std::string path = Write("broken.png", "not a picture at all");
  frmMain& form = Open({"broken.png"});
  // Makes sure the page really is a placeholder; otherwise the unchanged file below would prove
  // nothing about placeholders.
  ASSERT_TRUE(PageCacheSlots[SlotOf(1)].mPlaceholder);
  form.menuGirarHorario_Click();
  form.menuGuardarGirada_Click();
  // The second save is tried with margin cropping on, where the clean page is needed instead of
  // the cached one, and it must leave the file alone as well.
  SetSlot(cfg::kReduceMarginSlot, "1");
  form.menuGuardarGirada_Click();
  EXPECT_EQ(pmtest::ReadFile(path), "not a picture at all");
  EXPECT_EQ(CurrentPageRotation[0], R::QuarterClockwise);
}

TEST_F(RotationTest, WithMarginCroppingOrTheAsciiViewTheCleanPageIsWrittenTurned) {
  struct Case {
    const char* name;
    bool margin, ascii;
  };
  const Case cases[] = {{"margin cropping", true, false}, {"ASCII view", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because the first case leaves its turned page in this file.
    const std::string path = Write("page.png", pictest::Png(page));
    SetSlot(cfg::kReduceMarginSlot, c.margin ? "1" : "0");
    frmMain& form = Fresh();
    // The mark and the margin slot are both set before Start, so the page is already altered when
    // it is first loaded.
    form.menuToASCII.SetChecked(c.ascii);
    Start({"page.png"});
    // The cached picture is cut to its right half, or painted black, by the stand-ins.
    const tk::PictureRef& cached = PageCacheSlots[SlotOf(1)].mPictureData->Picture();
    // Proves that the cached picture differs from the file. The width is tested first because
    // pixel (39, 19) lies outside a picture 20 wide.
    ASSERT_TRUE(cached->Width() == 20 || cached->At(39, 19) == 0);
    form.menuGirarHorario_Click();
    form.menuGuardarGirada_Click();
    // The whole 40 x 20 page comes back turned, neither cropped nor black, so the written picture
    // was not taken from the altered one in the cache.
    EXPECT_EQ(Decoded(path), Turned(90));
    EXPECT_EQ(CurrentPageRotation[0], R::None);
  }
}

TEST_F(RotationTest, SwitchingRotateAllOffWithAutomaticSavingWritesNothing) {
  WritePngPages();
  const std::string path = folder + "/a.png";
  const std::string before = pmtest::ReadFile(path);
  // The time is kept besides the bytes, since a rewrite with the same content would show only
  // there.
  const fs::file_time_type time = fs::last_write_time(path);
  frmMain& form = Open({"a.png", "b.png"});
  // Checked directly, not through its command, which would ask first.
  form.mnuAutoSaveRotated.SetChecked(true);
  form.menuGirarTodasiHorario_Click();
  form.menuGirarHorario_Click();
  // The quarter from turn-all and the page's own quarter add up to a half turn. Switching turn-all
  // off then brings the page to upright, not back to its own quarter.
  ASSERT_EQ(CurrentPageRotation[0], R::Half);
  form.menuGirarTodasiHorario_Click();
  EXPECT_EQ(CurrentPageRotation[0], R::None);
  EXPECT_EQ(pmtest::ReadFile(path), before);
  EXPECT_EQ(fs::last_write_time(path), time);
}

TEST_F(RotationTest, AHeicPageIsWrittenAsAJpegBesideItButNeverOverSomeoneElsesJpeg) {
  const std::string heic = pictest::Heif(page, pictest::HeifCodec::Hevc);
  if (heic.empty()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  Write("phone.heic", heic);
  frmMain& form = Open({"phone.heic"});
  form.menuGirarHorario_Click();
  form.menuGuardarGirada_Click();
  EXPECT_EQ(Decoded(folder + "/phone.jpg").size(), QSize(20, 40));
  EXPECT_EQ(CurrentPageRotation[0], R::None);
  // A second save of the same page replaces the copy this run wrote.
  form.menuGirarHorario_Click();
  form.menuGuardarGirada_Click();
  // 40 x 20 again: the second quarter turn is added to the first, so the copy now stands at 180
  // degrees.
  EXPECT_EQ(Decoded(folder + "/phone.jpg").size(), QSize(40, 20));
  EXPECT_TRUE(host.MsgBoxes().empty());

  // This file is there before the page is opened and was not written by a save, which sets it
  // apart from phone.jpg above.
  const std::string own = Write("camera.jpg", "the phone's own copy");
  Write("camera.heic", heic);
  frmMain& other = Open({"camera.heic"});
  host.AnswerMsgBox(tk::vbOK);
  other.menuGirarHorario_Click();
  other.menuGuardarGirada_Click();
  EXPECT_EQ(pmtest::ReadFile(own), "the phone's own copy");
  // The refused save keeps the page turned, as with the other files that could not be written.
  EXPECT_EQ(CurrentPageRotation[0], R::QuarterClockwise);
  ASSERT_FALSE(host.MsgBoxes().empty());
  EXPECT_EQ(host.MsgBoxes().back().prompt, "Error saving rotated image file");
}

}  // namespace
