/*
 * Checks the hidden resource window, which holds the lists, pictures, cursors and timers that
 * other code finds by name or compares by identity. The tests get the window through tk::FormOf
 * and look at its controls directly; those about loading also run tk::Load first. One test goes
 * through the core instead and shows that modMainStart::FileList() is backed by the window's own
 * list while the window exists. Forms and core state are global, so each test destroys and resets
 * them when it ends.
 */
#include "ui/frmResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"

namespace {

class ResourcesTest : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the reset comes after the window is made. A
  // test that needs the window's list to serve as the core's FileList has to reset first and
  // create the window afterwards, as the test below does without this fixture.
  ResourcesTest() { modMainStart::ResetCoreState(); }
  ~ResourcesTest() override {
    // The window goes first, because while it lives it can stand behind the core's file list; the
    // reset then clears what the core itself holds.
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
  frmResources& resources = tk::FormOf<frmResources>();
};

// Two lists take turns behind FileList(): the core's own one and, while the window lives,
// ListFilesToLoad. Nothing is copied between them, so the window starts with an empty list, and
// the core's entry is there again once the window is destroyed.
TEST(frmResources, ServesItsPageListAsTheCoreFileListWhileItLives) {
  modMainStart::ResetCoreState();
  modMainStart::FileList().AddItem("/memory.jpg", -1);

  frmResources& resources = tk::FormOf<frmResources>();
  modMainStart::IFileList& pages = modMainStart::FileList();
  EXPECT_EQ(pages.ListCount(), 0);
  pages.AddItem("/c/2.jpg", -1);
  // Index -1 appends and 0 inserts at the front, so the page added second is expected first.
  pages.AddItem("/c/1.jpg", 0);
  pages.SetTag("/c.cbz");
  EXPECT_EQ(resources.ListFilesToLoad.List(0), "/c/1.jpg");
  EXPECT_EQ(resources.ListFilesToLoad.List(1), "/c/2.jpg");
  EXPECT_EQ(resources.ListFilesToLoad.Tag(), "/c.cbz");
  // This change is made on the control and read through the core's interface, the opposite
  // direction to the lines above.
  resources.ListFilesToLoad.RemoveItem(0);
  EXPECT_EQ(pages.ListCount(), 1);
  EXPECT_EQ(pages.List(0), "/c/2.jpg");
  pages.Clear();
  EXPECT_EQ(resources.ListFilesToLoad.ListCount(), 0);

  tk::DestroyAllForms();
  EXPECT_EQ(modMainStart::FileList().List(0), "/memory.jpg");
  modMainStart::ResetCoreState();
}

// Controls are looked up by name and array index together, since the elements of a control array
// share one name. Controls that the table does not list do not fail the test, so a new control has
// to be added here to be covered.
TEST_F(ResourcesTest, EveryControlExistsUnderItsNameAndKind) {
  using Key = std::tuple<std::string, int>;  // name, index in its control array (-1: none)
  std::map<Key, std::string> found;
  for (const tk::Control* control : resources.Controls()) found[{control->Name(), control->Index()}] = control->Kind();

  const std::vector<std::tuple<const char*, int, const char*>> expected = {
      {"ListFilesToLoad", -1, "ListBox"},
      {"ListInputAux", -1, "ListBox"},
      {"ListAuxOrdenada", -1, "ListBox"},
      {"ListFilesToLoadCB", -1, "ListBox"},
      {"FileCbFilesInFolder", -1, "FileListBox"},
      {"FileSourceFolderCommand", -1, "FileListBox"},
      {"CustomFileSource", -1, "ListBox"},
      {"pctCache", 0, "PictureBox"},
      {"PictureRotar2", -1, "PictureBox"},
      {"PictureAuxResize", 0, "PictureBox"},
      {"PictureAuxResize", 1, "PictureBox"},
      {"pctFreePicture", -1, "PictureBox"},
      {"pctSourceComputeRatio", -1, "PictureBox"},
      {"ImageTransB", -1, "PictureBox"},
      {"ImageTransC", -1, "PictureBox"},
      {"ImageEmpty", -1, "PictureBox"},
      {"PictureExtraerMejora", -1, "PictureBox"},
      {"PictureImprimir", 0, "PictureBox"},
      {"PictureImprimir", 1, "PictureBox"},
      {"PictureImprimir", 2, "PictureBox"},
      {"PictureDesktop", 0, "PictureBox"},
      {"PictureDesktop", 1, "PictureBox"},
      {"PictureDesktop", 2, "PictureBox"},
      {"PictureDesktop", 3, "PictureBox"},
      {"PictureASCIICharSize", -1, "PictureBox"},
      {"PictureTamañoControles", -1, "PictureBox"},
      {"ImageMousePointerAux", -1, "PictureBox"},
      {"ImageAuxWidthMax", -1, "Image"},
      {"ImageFileNotValid", -1, "Image"},
      {"ImageFileNotValidHEIC", -1, "Image"},
      {"ImageFileNotValiddroskel", -1, "Image"},
      {"ImageCursorNull", -1, "Image"},
      {"ImageHandCursor2", -1, "Image"},
      {"ImageHandCursor3", -1, "Image"},
      {"ExcelIcon", -1, "Image"},
      {"chkRecursive", 0, "CheckBox"},
      {"txtBrowseInfo", 0, "TextBox"},
      {"tmrUpdateDesktopCover", -1, "Timer"},
      {"tmrRegisterStatus", -1, "Timer"},
      {"tmrCurrentImageUpdated", -1, "Timer"},
      {"timerVerImagEncoladas", -1, "Timer"},
      {"TimerCursorNull", -1, "Timer"},
      {"timerAutoHidePagFullSc", -1, "Timer"},
      {"tmrListActions", -1, "Timer"},
      {"tmrUnloadASCII", -1, "Timer"},
      {"tmrWinampCaption", -1, "Timer"},
      {"tmrShowTitle", -1, "Timer"},
      {"tmrChkRecursive", -1, "Timer"},
      {"tmrtxtBrowseInfo", -1, "Timer"},
      {"tmrReWriteCfg", -1, "Timer"},
      {"TimerAutoShow", -1, "Timer"},
      {"lblFont", -1, "Label"},
      {"lblOrigFont", -1, "Label"},
      {"lblFontTest", -1, "Label"},
      {"lblDefault", -1, "Label"},
      {"lblBat", -1, "Label"},
      {"lblSpider", -1, "Label"},
      {"lblHulk", -1, "Label"},
      {"lblPink", -1, "Label"},
      {"lblSky", -1, "Label"},
      {"lblCustom", -1, "Label"},
      {"pctHulk", -1, "PictureBox"},
      {"pctBat", -1, "PictureBox"},
      {"pctSpider", -1, "PictureBox"},
      {"pctPink", -1, "PictureBox"},
      {"pctSky", -1, "PictureBox"},
      {"pctCustom", -1, "PictureBox"},
  };
  for (const auto& [name, index, kind] : expected) {
    SCOPED_TRACE(std::string(name) + "(" + std::to_string(index) + ")");
    auto it = found.find({name, index});
    // An assertion that ends the test is needed here, because the next line reads through the
    // iterator, which is not valid to dereference when nothing was found.
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->second, kind);
  }
  // The toolbar icons are named But01 to But17 and But01b to But17b, with a leading zero below 10,
  // which gives 34 names.
  for (const char* set : {"", "b"}) {
    for (int k = 1; k <= 17; ++k) {
      const std::string name = std::string(k < 10 ? "But0" : "But") + std::to_string(k) + set;
      SCOPED_TRACE(name);
      auto it = found.find({name, -1});
      ASSERT_NE(it, found.end());
      EXPECT_EQ(it->second, "Image");
    }
  }
}

// Loading twice must leave a single entry in the list of forms. The size and position keep the
// window out of sight even apart from its being hidden.
TEST_F(ResourcesTest, TheWindowLoadsOnceHiddenDisabledAndOffScreen) {
  tk::Load(resources);
  tk::Load(resources);
  EXPECT_EQ(tk::Forms(), std::vector<tk::Form*>{&resources});
  EXPECT_EQ(resources.Left(), -100);
  EXPECT_EQ(resources.Top(), -100);
  EXPECT_EQ(resources.Width(), 1);
  EXPECT_EQ(resources.Height(), 1);
  EXPECT_FALSE(resources.Visible());
  EXPECT_FALSE(resources.Enabled());
  EXPECT_EQ(resources.BorderStyle(), tk::vbBSNone);
  EXPECT_FALSE(resources.ControlBox());
  EXPECT_FALSE(resources.ShowInTaskbar());
  EXPECT_EQ(resources.BackColor(), static_cast<uint32_t>(tk::vbWindowBackground));

  // The font commands run the load again: pictures and cursors compared by identity stay.
  const tk::PictureRef placeholder = resources.ImageFileNotValid.Picture();
  const tk::CursorRef hand = resources.ImageHandCursor2.MouseIcon();
  ASSERT_NE(placeholder, nullptr);
  ASSERT_NE(hand, nullptr);
  // Calling the handler directly runs its body again whatever the load state of the form is. If it
  // made new pictures or cursors, comparisons with ones handed out earlier would stop matching.
  resources.Form_Load();
  EXPECT_EQ(resources.ImageFileNotValid.Picture(), placeholder);
  EXPECT_EQ(resources.ImageHandCursor2.MouseIcon(), hand);
}

TEST_F(ResourcesTest, ControlsHaveTheirDesignProperties) {
  for (tk::Control* control : resources.Controls()) {
    // The cast picks the picture boxes out of the mixed control list, elements of control arrays
    // included; other kinds give null and are passed over.
    auto* box = dynamic_cast<tk::PictureBox*>(control);
    if (box == nullptr) continue;
    SCOPED_TRACE(box->Name() + "(" + std::to_string(box->Index()) + ")");
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->BorderStyle(), 0);
    EXPECT_EQ(box->ScaleMode(), tk::vbPixels);
    EXPECT_TRUE(box->AutoRedraw());
    // The layout engine gives the pointer stand-in its size; every other box takes its picture's.
    EXPECT_EQ(box->AutoSize(), box != &resources.ImageMousePointerAux);
  }
  EXPECT_EQ(resources.txtBrowseInfo[0].Font().Name, "Small Fonts");
  EXPECT_EQ(resources.txtBrowseInfo[0].Font().Size, 6);
  EXPECT_EQ(resources.FileSourceFolderCommand.BackColor(), static_cast<uint32_t>(tk::vbMenuBar));
  for (tk::Image* placeholder :
       {&resources.ImageFileNotValid, &resources.ImageFileNotValidHEIC, &resources.ImageFileNotValiddroskel}) {
    SCOPED_TRACE(placeholder->Name());
    // With Stretch on, the picture is scaled to the control, so the three placeholders keep one
    // size, 2520 by 975 twips, whatever their pictures measure.
    EXPECT_TRUE(placeholder->Stretch());
    EXPECT_EQ(placeholder->Width(), 2520);
    EXPECT_EQ(placeholder->Height(), 975);
  }
}

// Intervals are in milliseconds. Only the first three timers may run after the load; the other
// eleven have an interval but stay idle until something enables them.
TEST_F(ResourcesTest, TimersHaveTheirDesignIntervalsAndTheFirstThreeRunFromTheLoad) {
  struct Case {
    tk::TimerControl* timer;
    int interval;
    bool running;
  };
  const Case cases[] = {
      {&resources.tmrUpdateDesktopCover, 4000, true}, {&resources.tmrRegisterStatus, 2000, true},
      {&resources.tmrCurrentImageUpdated, 500, true}, {&resources.timerVerImagEncoladas, 200, false},
      {&resources.TimerCursorNull, 2000, false},      {&resources.timerAutoHidePagFullSc, 1500, false},
      {&resources.tmrListActions, 300, false},        {&resources.tmrUnloadASCII, 30000, false},
      {&resources.tmrWinampCaption, 700, false},      {&resources.tmrShowTitle, 3200, false},
      {&resources.tmrChkRecursive, 1, false},         {&resources.tmrtxtBrowseInfo, 1, false},
      {&resources.tmrReWriteCfg, 400, false},         {&resources.TimerAutoShow, 50, false},
  };
  tk::Load(resources);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer->Name());
    EXPECT_EQ(c.timer->Interval(), c.interval);
    EXPECT_EQ(c.timer->Running(), c.running);
  }
}

// Each list has its own set of file endings. The folder also holds d.zip and q.tiff, which neither
// list may show, so a pattern that is too wide fails as well as one that is too narrow or depends
// on case.
TEST_F(ResourcesTest, TheFolderListsFindTheirFilesWhateverTheCaseAndDotFilesToo) {
  const std::string folder = pmtest::FreshFolder("listing");
  for (const char* name : {"a.CBZ", "b.cbr", ".c.cba", "d.zip", "P.JPG", "q.tiff", "r.webp", ".s.heic"})
    ASSERT_TRUE(pmtest::WriteFile(folder + "/" + name, "x"));
  struct Case {
    tk::FileListBox* list;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {&resources.FileCbFilesInFolder, {".c.cba", "a.CBZ", "b.cbr"}},
      {&resources.FileSourceFolderCommand, {".s.heic", "P.JPG", "r.webp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list->Name());
    c.list->SetPath(folder);
    std::vector<std::string> listed;
    for (int i = 0; i < c.list->ListCount(); ++i) listed.push_back(c.list->List(i));
    // Sorting makes the check independent of the order in which the list box returns the names.
    // The expected names are in byte order, where a dot comes before capitals and capitals before
    // small letters.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.names);
  }
}

// Code can tell which pointer or placeholder a control shows by comparing references, which works
// only if the three in each group are different objects and setting one on a control keeps its
// identity.
TEST_F(ResourcesTest, APointerIconOrPlaceholderIsRecognisedByIdentity) {
  tk::PictureBox& target = resources.PictureImprimir[2];
  const std::vector<tk::Image*> cursors = {&resources.ImageCursorNull, &resources.ImageHandCursor2,
                                           &resources.ImageHandCursor3};
  // Matched to the cursors above by position, so both lists have to stay in the same order.
  const tk::CursorShape shapes[] = {tk::CursorShape::Hidden, tk::CursorShape::OpenHand, tk::CursorShape::ClosedHand};
  const std::vector<tk::Image*> placeholders = {&resources.ImageFileNotValid, &resources.ImageFileNotValidHEIC,
                                                &resources.ImageFileNotValiddroskel};
  for (size_t i = 0; i < cursors.size(); ++i) {
    SCOPED_TRACE(cursors[i]->Name());
    // A null cursor ends the test here, before the next line reads its shape.
    ASSERT_NE(cursors[i]->MouseIcon(), nullptr);
    EXPECT_EQ(cursors[i]->MouseIcon()->shape, shapes[i]);
    target.SetMousePointer(tk::vbCustom);
    target.SetMouseIcon(cursors[i]->MouseIcon());
    // Compares with all three cursors, not just the one set: exactly the one with the same index
    // may match.
    for (size_t j = 0; j < cursors.size(); ++j) EXPECT_EQ(target.MouseIcon() == cursors[j]->MouseIcon(), i == j) << j;
  }
  for (size_t i = 0; i < placeholders.size(); ++i) {
    SCOPED_TRACE(placeholders[i]->Name());
    target.SetPicture(placeholders[i]->Picture());
    for (size_t j = 0; j < placeholders.size(); ++j)
      EXPECT_EQ(target.Picture() == placeholders[j]->Picture(), i == j) << j;
  }
}

}  // namespace
