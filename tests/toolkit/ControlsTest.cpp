/*
 * Drives the toolkit's controls through setters and simulated user input, mostly on forms that are
 * not shown, and checks their state and the events they raise. Handlers append entries to the
 * shared Log(), and Joined() gives them as one text separated by spaces, so a single comparison
 * covers both which events ran and in what order. Clearing the log before a step limits the
 * comparison to that step. Several tables run their rows against the same form, so a row may
 * depend on the state left by the one before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ToolkitFixture.h"
#include "platform/Volumes.h"
#include "support/TestFolders.h"

namespace tktest {
namespace {

// A hidden window whose controls serve as data stores and targets of code.
class frmStore : public tk::Form {
 public:
  // Every handler here logs the control's name and event. The scroll bar's end of 100 matters to
  // the drag test, where a thumb released at 500 has to stop there.
  frmStore() : Form("frmStore") {
    lstData.Click = [] { Log().push_back("lstData_Click"); };
    chkOption.Click = [] { Log().push_back("chkOption_Click"); };
    optA.Click = [] { Log().push_back("optA_Click"); };
    optB.Click = [] { Log().push_back("optB_Click"); };
    optC.Click = [] { Log().push_back("optC_Click"); };
    txtPath.Change = [] { Log().push_back("txtPath_Change"); };
    VScroll1.Change = [] { Log().push_back("VScroll1_Change"); };
    cmbList.Click = [] { Log().push_back("cmbList_Click"); };
    cmbEdit.Change = [] { Log().push_back("cmbEdit_Change"); };
    cmbList.SetStyle(tk::vbComboDropdownList);
    VScroll1.SetMax(100);
  }
  tk::ListBox lstData{this, "lstData"};
  tk::CheckBox chkOption{this, "chkOption"};
  tk::OptionButton optA{this, "optA"};
  tk::OptionButton optB{this, "optB"};
  tk::Frame fraOther{this, "fraOther"};
  // The frame is the parent, which puts this button in another option group than optA and optB.
  // fraOther must stay declared above it, because members are constructed in order of declaration.
  tk::OptionButton optC{&fraOther, "optC"};
  tk::TextBox txtPath{this, "txtPath"};
  tk::VScrollBar VScroll1{this, "VScroll1"};
  tk::ComboBox cmbList{this, "cmbList"};
  tk::ComboBox cmbEdit{this, "cmbEdit"};
  // Starts with one element, at index 0, which serves as the model for elements loaded later.
  tk::ControlArray<tk::CheckBox> Check1{this, "Check1"};
  tk::PictureBox pctCache{this, "pctCache"};
};

using ControlsTest = ToolkitTest;

TEST_F(ControlsTest, SettersRaiseTheirEventInsideTheWriteOnlyOnARealChange) {
  frmStore& store = tk::FormOf<frmStore>();
  store.lstData.AddItem("a");
  store.lstData.AddItem("b");
  store.cmbList.AddItem("x");
  store.cmbList.AddItem("y");
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* expected;
  };
  // The order of the rows matters: each "same" row repeats the write before it and expects
  // silence. Selecting row 0 raises Click because the current row was 1. Lowering the maximum to
  // 30 pulls the scroll value down from 40, which counts as a change although nobody set the
  // value.
  const Case cases[] = {
      {"list index", [&] { store.lstData.SetListIndex(1); }, "lstData_Click"},
      {"same list index", [&] { store.lstData.SetListIndex(1); }, ""},
      {"selected", [&] { store.lstData.SetSelected(0, true); }, "lstData_Click"},
      {"check value", [&] { store.chkOption.SetValue(tk::vbChecked); }, "chkOption_Click"},
      {"same check value", [&] { store.chkOption.SetValue(tk::vbChecked); }, ""},
      {"option value", [&] { store.optA.SetValue(true); }, "optA_Click"},
      {"other option", [&] { store.optB.SetValue(true); }, "optB_Click"},
      {"text", [&] { store.txtPath.SetText("/home"); }, "txtPath_Change"},
      {"same text", [&] { store.txtPath.SetText("/home"); }, ""},
      {"scroll value", [&] { store.VScroll1.SetValue(40); }, "VScroll1_Change"},
      {"same scroll value", [&] { store.VScroll1.SetValue(40); }, ""},
      {"max below value", [&] { store.VScroll1.SetMax(30); }, "VScroll1_Change"},
      {"combo index", [&] { store.cmbList.SetListIndex(0); }, "cmbList_Click"},
      {"combo list text", [&] { store.cmbList.SetText("y"); }, "cmbList_Click"},
      {"combo edit text", [&] { store.cmbEdit.SetText("free"); }, "cmbEdit_Change"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the preceding rows and the set-up logged, so the comparison sees this write
    // alone.
    Log().clear();
    c.write();
    EXPECT_EQ(Joined(), c.expected);
  }
  // optB was switched on after optA in the table, and both sit directly on the form.
  EXPECT_FALSE(store.optA.Value());  // only one option per container is on
  EXPECT_TRUE(store.optB.Value());
  EXPECT_EQ(store.VScroll1.Value(), 30);
  EXPECT_EQ(store.cmbList.Text(), "y");
  store.optC.SetValue(true);  // another container: the form's options stay as they are
  EXPECT_TRUE(store.optB.Value());
}

// Dragging the thumb runs Scroll; releasing it runs Change with the final value, unless the thumb
// went back to where the drag started.
TEST_F(ControlsTest, ReleasingTheThumbRunsChangeWithTheFinalValue) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::VScrollBar& bar = store.VScroll1;
  bar.Scroll = [&bar] { Log().push_back("Scroll " + std::to_string(bar.Value())); };
  // Replaces the handler wired by the form's constructor, so VScroll1_Change does not appear in
  // this log.
  bar.Change = [&bar] { Log().push_back("Change " + std::to_string(bar.Value())); };
  // The bar keeps its value from row to row, so the drags start at 0, 20, 20 and 100. The second
  // one visits 30 and comes back to 20, hence no Change. In the third, 500 is cut to the maximum
  // of 100, which differs from the starting 20. The last is released where it already stood.
  struct Case {
    const char* name;
    std::vector<int> dragged;
    int released;
    const char* expected;
  } cases[] = {
      {"dragged and released", {10, 20}, 20, "Scroll 10 Scroll 20 Change 20"},
      {"back where it started", {30, 20}, 20, "Scroll 30 Scroll 20"},
      {"released beyond the end", {90}, 500, "Scroll 90 Change 100"},
      {"released without a move", {}, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().clear();
    for (int value : c.dragged) bar.UserScrolling(value);
    bar.UserReleasedThumb(c.released);
    EXPECT_EQ(Joined(), c.expected);
  }
}

TEST_F(ControlsTest, HiddenListsWorkAsDataStores) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::ListBox& list = store.lstData;
  list.AddItem("one");
  list.AddItem("three");
  list.AddItem("two", 1);  // insert at a position
  // The items are now one, two, three, with 42 attached to "two" and "three" about to become
  // current. Removing item 0 moves both up a row, so the data is found at 0 and the current index
  // is 1.
  list.SetItemData(1, 42);
  list.SetListIndex(2);
  list.RemoveItem(0);  // the current index follows its item
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), "two");
  EXPECT_EQ(list.ItemData(0), 42);
  EXPECT_EQ(list.ListIndex(), 1);
  // Reading beyond the last item gives an empty text instead of failing.
  EXPECT_EQ(list.List(7), "");
  list.SetList(1, "THREE");
  EXPECT_EQ(list.List(1), "THREE");
  list.Clear();
  // An emptied list has no current item, which is expressed as -1.
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.GetPeer(), nullptr);  // no window anywhere
}

TEST_F(ControlsTest, SortedListsOrderCaseBlindDigitsBeforeLetters) {
  struct Case {
    const char* a;
    const char* b;
  };
  // Digits compare one by one and not as numbers, so "10.jpg" comes before "9.jpg" and "page 10"
  // before "Page 2". An accent decides only when the letters are otherwise equal: "e" precedes
  // "é", yet "éa" precedes "eb" because a comes before b.
  const Case ordered[] = {{"a.jpg", "B.jpg"},  {"10.jpg", "9.jpg"}, {" x", "0"}, {"_a", "1"}, {"9", "a"},
                          {"abc", "abd"},      {"ab", "abc"},       {"e", "é"},  {"é", "f"},  {"page 10", "Page 2"},
                          {"file-1", "file1"}, {"éa", "eb"},        {"e", "éa"}};
  // Both directions are tested, since a comparison that returned a negative number for each call
  // would pass the first check alone.
  for (const Case& c : ordered) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_LT(tk::CompareListText(c.a, c.b), 0);
    EXPECT_GT(tk::CompareListText(c.b, c.a), 0);
    // The byte keys order alike.
    EXPECT_LT(tk::ListSortKey(c.a), tk::ListSortKey(c.b));
  }
  EXPECT_EQ(tk::CompareListText("ABC", "abc"), 0);  // case alone orders nothing: a new item goes after
  EXPECT_EQ(tk::ListSortKey("ABC"), tk::ListSortKey("abc"));

  frmStore& store = tk::FormOf<frmStore>();
  // Sorting is switched on while the list is empty, and AddItem then puts each name in its place
  // whatever order the names arrive in.
  store.lstData.SetSorted(true);
  for (const char* name : {"b.jpg", "10.jpg", "A.jpg", "9.jpg"}) store.lstData.AddItem(name);
  std::vector<std::string> items;
  for (int i = 0; i < store.lstData.ListCount(); ++i) items.push_back(store.lstData.List(i));
  EXPECT_EQ(items, (std::vector<std::string>{"10.jpg", "9.jpg", "A.jpg", "b.jpg"}));
}

TEST_F(ControlsTest, ItemsInsertedTogetherLandAtTheirFinalIndexesAndTheCurrentItemFollows) {
  tk::ListBox& list = tk::FormOf<frmStore>().lstData;
  for (const char* text : {"a", "c", "e"}) list.AddItem(text);
  list.SetListIndex(1);
  // The second argument holds positions in the finished list, not in the list as it stands before
  // the call. So b, d and f at 1, 3 and 5 interleave with a, c and e, while 99 lies beyond the end
  // and puts z last. The number beside each text becomes its item data.
  list.InsertItems({{"b", 2}, {"d", 4}, {"f", 6}, {"z", 9}}, {1, 3, 5, 99});
  std::vector<std::string> items;
  for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "z"}));
  // Row 3 is "d", which was inserted with data 4.
  EXPECT_EQ(list.ItemData(3), 4);
  EXPECT_EQ(list.ListIndex(), 2);  // still "c"
}

TEST_F(ControlsTest, MultiSelectListsMarkItemsAndKeepTheCaret) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::ListBox& list = store.lstData;
  for (const char* name : {"a", "b", "c", "d"}) list.AddItem(name);
  // In this mode a click moves the current row even when it removes the mark. Row 1 is marked and
  // then unmarked, so it ends up current but not selected, while row 3 keeps its mark.
  list.SetMultiSelect(tk::vbMultiSelectSimple);
  list.UserClickedItem(1, 0);
  list.UserClickedItem(3, 0);
  list.UserClickedItem(1, 0);  // a click toggles
  EXPECT_FALSE(list.Selected(1));
  EXPECT_TRUE(list.Selected(3));
  EXPECT_EQ(list.ListIndex(), 1);

  list.SetMultiSelect(tk::vbMultiSelectExtended);
  // A plain click makes row 0 the anchor. Row 3 was marked in the previous mode, and the count of
  // 3 after the range 0 to 2 shows that this mark is gone.
  list.UserClickedItem(0, 0);
  list.UserClickedItem(2, tk::vbShiftMask);  // a range from the anchor
  EXPECT_EQ(list.SelCount(), 3);
  list.UserClickedItem(1, tk::vbCtrlMask);  // Ctrl toggles one
  EXPECT_EQ(list.SelCount(), 2);
}

// The press toggles its row before MouseDown runs; with the left button held the caret follows the
// pointer before MouseMove runs, and the rows it crosses keep their marks.
TEST_F(ControlsTest, ASimpleMultiSelectListMovesOnlyItsCaretUnderADrag) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::ListBox& list = store.lstData;
  // Control sizes are in twips, 15 to a pixel, while the mouse positions below are in pixels.
  list.SetHeight(300 * 15);
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) list.AddItem(name);
  list.SetMultiSelect(tk::vbMultiSelectSimple);
  std::vector<int> seen;
  // Both handlers record the index as they find it, so a caret moved only after the handler
  // returned would show up as a value one step behind.
  list.MouseDown = [&](int, int, double, double) { seen.push_back(list.ListIndex()); };
  list.MouseMove = [&](int, int, double, double) { seen.push_back(list.ListIndex()); };
  const int row = list.ItemHeightPixels();
  tk::input::Reset();
  // The added pixel puts the pointer just inside a row: 2 * row + 1 lies in row 2.
  tk::input::MousePress(list, tk::vbLeftButton, 0, 5, 2 * row + 1);
  for (int r = 3; r <= 6; ++r) tk::input::MouseMove(list, tk::vbLeftButton, 0, 5, r * row + 1);
  tk::input::MouseMove(list, 0, 0, 5, row + 1);  // no button: the caret stays
  tk::input::MouseRelease(list, tk::vbLeftButton, 0, 5, row + 1);
  // The press records 2 and the four drags 3 to 6. The move without a button records 6 again,
  // although the pointer is then over row 1. The release adds nothing because neither handler runs
  // for it.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 6}));
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(2));

  tk::input::Reset();
  tk::input::MousePress(list, tk::vbLeftButton, 0, 5, 4 * row + 1);   // a click still toggles one row
  tk::input::MousePress(list, tk::vbRightButton, 0, 5, 5 * row + 1);  // the right button none
  // Row 2 is still marked from the drag and row 4 joins it, while the right press on row 5 adds no
  // mark.
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_TRUE(list.Selected(4));
}

TEST_F(ControlsTest, ItemAtFindsTheRowUnderAPointOrNone) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::ListBox& list = store.lstData;
  list.SetHeight(100 * 15);
  list.SetWidth(80 * 15);
  for (const char* name : {"a", "b", "c"}) list.AddItem(name);
  // The row height is asked for and not assumed, so the points below stay valid if the font or the
  // row spacing changes.
  int row = list.ItemHeightPixels();
  EXPECT_EQ(list.ItemAt(5, 0), 0);
  EXPECT_EQ(list.ItemAt(5, row * 2 + 1), 2);
  EXPECT_EQ(list.ItemAt(5, row * 3 + 1), -1);  // below the last item
  EXPECT_EQ(list.ItemAt(-1, 1), -1);
  // The list is 80 pixels wide, so x runs from 0 to 79 and 80 is already outside.
  EXPECT_EQ(list.ItemAt(80, 1), -1);
}

TEST_F(ControlsTest, ControlArrayElementsAreMadeFromTheFirstAndDropped) {
  frmStore& store = tk::FormOf<frmStore>();
  // Wiring happens once, before element 3 exists, yet that element logs its own index below. The
  // handler therefore reaches elements loaded later too, and the index is captured by value so
  // that each keeps its own.
  store.Check1.Wire([](tk::CheckBox& box, int index) {
    box.Click = [index] { Log().push_back("Check1_Click(" + std::to_string(index) + ")"); };
  });
  store.Check1[0].SetCaption("first");
  store.Check1[0].SetWidth(2000);
  // Indexes may have gaps: 3 is loaded while 1 and 2 do not exist. Loading an index that is in use
  // returns false.
  ASSERT_TRUE(store.Check1.Load(3));
  EXPECT_FALSE(store.Check1.Load(3));
  // The reference is good only until element 3 is unloaded further down, so it must not be used
  // after that.
  tk::CheckBox& third = store.Check1[3];
  EXPECT_EQ(third.Caption(), "first");
  EXPECT_EQ(third.Width(), 2000);
  EXPECT_FALSE(third.Visible());  // placed and shown by code
  EXPECT_EQ(third.Index(), 3);
  third.SetValue(tk::vbChecked);
  EXPECT_EQ(Joined(), "Check1_Click(3)");
  EXPECT_EQ(store.Check1.UBound(), 3);

  EXPECT_FALSE(store.Check1.Unload(0));  // design-time elements stay
  // An element cannot go while its own event runs.
  third.Click = [&store] { EXPECT_FALSE(store.Check1.Unload(3)); };
  // The box was checked above, so clearing it is a real change and runs the handler that tries the
  // unload. Once SetValue has returned, the same unload succeeds.
  third.SetValue(tk::vbUnchecked);
  EXPECT_TRUE(store.Check1.Unload(3));
  EXPECT_EQ(store.Check1.Count(), 1);

  store.Check1.Load(1);
  tk::Unload(store);  // unloading the form drops the run-time elements
  EXPECT_EQ(store.Check1.Count(), 1);

  // A run-time element whose own event unloads the form outlives that event.
  frmStore& again = tk::FormOf<frmStore>();
  again.Check1.Load(2);
  again.Check1[2].Click = [&again] { tk::Unload(again); };
  // The form is unloaded while this element's SetValue is still running, so the element may be
  // released only after its event has ended. By the time the call returns, the array is down to
  // its first element.
  again.Check1[2].SetValue(tk::vbChecked);
  EXPECT_EQ(again.Check1.Count(), 1);
}

// An index without an element is a programming error: it fails loudly and never stands for another
// element (an empty array included). Inside a handler the event boundary reports it and the code
// that raised the event goes on.
TEST_F(ControlsTest, AMissingControlArrayIndexFailsAndTouchesNoOtherElement) {
  frmStore& store = tk::FormOf<frmStore>();
  // The last argument is the number of elements to start with. Zero gives an array without a model
  // element, which is why Load fails on it below.
  tk::ControlArray<tk::CheckBox> chkNone{&store, "chkNone", 0};
  store.Check1[0].SetCaption("first");
  store.Check1.Load(2);
  store.Check1.Unload(2);
  // Taken after element 2 is gone, so a lookup that quietly created an element would change the
  // count.
  const size_t controls = store.Controls().size();
  struct Case {
    const char* name;
    tk::ControlArray<tk::CheckBox>& array;
    int index;
  } cases[] = {
      {"past the last element", store.Check1, 5}, {"below the first", store.Check1, -1},
      {"unloaded element", store.Check1, 2},      {"empty array, index 0", chkNone, 0},
      {"empty array, index 4", chkNone, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The write belongs to the tested expression: if the index resolved to some other element,
    // that caption would change and the check after the loop would catch it.
    EXPECT_THROW(c.array[c.index].SetCaption("written"), tk::MissingElement);
  }
  EXPECT_EQ(store.Check1[0].Caption(), "first");
  EXPECT_EQ(store.Controls().size(), controls);
  EXPECT_FALSE(chkNone.Load(1));  // there is no element to copy

  std::vector<std::string> reported;
  // The earlier reporter is kept and put back below, because this one refers to a local vector
  // that ends with the test.
  auto before = tk::SetHandlerErrorReporter([&reported](const std::string& message) { reported.push_back(message); });
  store.chkOption.Click = [&store] {
    store.Check1[5].SetValue(tk::vbChecked);
    Log().push_back("not reached");
  };
  // The exception leaves the Click handler but not SetValue, which returns normally. The reported
  // text starts with the form and the control whose handler failed, followed by the error's own
  // message.
  store.chkOption.SetValue(tk::vbChecked);
  Log().push_back("caller goes on");
  tk::SetHandlerErrorReporter(before);
  EXPECT_EQ(reported,
            (std::vector<std::string>{"frmStore.chkOption: Control array element 'Check1(5)' doesn't exist"}));
  EXPECT_EQ(Joined(), "caller goes on");
  EXPECT_EQ(store.Check1[0].Value(), tk::vbUnchecked);
}

TEST_F(ControlsTest, SizesStayWithinTheLargestExtentAndPicturesSizeInTwips) {
  frmStore& store = tk::FormOf<frmStore>();
  // Widths outside the allowed range are brought to its nearest end, 0 or kMaxExtentTwips, and are
  // not rejected.
  store.pctCache.SetWidth(1e9);
  EXPECT_EQ(store.pctCache.Width(), tk::kMaxExtentTwips);
  store.pctCache.SetWidth(-5);
  EXPECT_EQ(store.pctCache.Width(), 0);

  // Without a border the control takes exactly the picture's size: 40 x 30 pixels at 15 twips each
  // make 600 x 450.
  store.pctCache.SetBorderStyle(0);
  store.pctCache.SetAutoSize(true);
  auto picture = std::make_shared<tk::Bitmap32>(tk::Bitmap32{40, 30, std::vector<uint32_t>(1200)});
  store.pctCache.SetPicture(picture);
  EXPECT_EQ(store.pctCache.Width(), 40 * 15);
  EXPECT_EQ(store.pctCache.Height(), 30 * 15);
  // The scale mode changes the unit of ScaleWidth and not the control's size, so the same width
  // reads as 40 pixels or 600 twips.
  store.pctCache.SetScaleMode(tk::vbPixels);
  EXPECT_EQ(store.pctCache.ScaleWidth(), 40);
  store.pctCache.SetScaleMode(tk::vbTwips);
  EXPECT_EQ(store.pctCache.ScaleWidth(), 600);
}

// Only twips and pixels exist here: another mode is refused instead of being counted as twips.
TEST_F(ControlsTest, ScaleModesOtherThanTwipsAndPixelsAreRefused) {
  frmStore& store = tk::FormOf<frmStore>();
  struct Case {
    const char* name;
    std::function<bool(int)> set;
    std::function<int()> mode;
    std::function<double()> unitsPerPixel;
  } cases[] = {
      {"form", [&](int m) { return store.SetScaleMode(m); }, [&] { return store.ScaleMode(); },
       [&] { return store.UnitsPerPixelX(); }},
      {"picture box", [&](int m) { return store.pctCache.SetScaleMode(m); }, [&] { return store.pctCache.ScaleMode(); },
       [&] { return store.pctCache.UnitsPerPixelX(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixels are set first so that a refusal can be told from a silent fall back to twips: the
    // units per pixel must stay 1 and not become 15.
    ASSERT_TRUE(c.set(tk::vbPixels));
    for (int refused : {int(tk::vbUser), int(tk::vbPoints), 4, 5, 6, 7, -1}) {
      EXPECT_FALSE(c.set(refused)) << refused;
      EXPECT_EQ(c.mode(), tk::vbPixels);
      EXPECT_EQ(c.unitsPerPixel(), 1);
    }
    EXPECT_TRUE(c.set(tk::vbTwips));
    EXPECT_EQ(c.unitsPerPixel(), 15);
  }
}

TEST_F(ControlsTest, FocusOnAHiddenOrDisabledControlIsRefusedQuietly) {
  frmStore& store = tk::FormOf<frmStore>();
  EXPECT_FALSE(store.txtPath.SetFocus());  // the form is not shown
  // From here on the form is visible, so the next refusal is due to the disabled control alone.
  store.Show();
  store.txtPath.SetEnabled(false);
  EXPECT_FALSE(store.txtPath.SetFocus());
  store.txtPath.SetEnabled(true);
  store.txtPath.GotFocus = [] { Log().push_back("txtPath_GotFocus"); };
  store.chkOption.Validate = [](bool&) { Log().push_back("chkOption_Validate"); };
  store.chkOption.LostFocus = [] { Log().push_back("chkOption_LostFocus"); };
  ASSERT_TRUE(store.chkOption.SetFocus());
  // Removes anything logged while chkOption took the focus, leaving the move to txtPath.
  Log().clear();
  EXPECT_TRUE(store.txtPath.SetFocus());
  // The control being left finishes first, with Validate before LostFocus, and then the new one
  // gets GotFocus.
  EXPECT_EQ(Joined(), "chkOption_Validate chkOption_LostFocus txtPath_GotFocus");
  EXPECT_EQ(store.ActiveControl(), &store.txtPath);
  EXPECT_FALSE(store.fraOther.SetFocus());  // frames take no focus
}

TEST_F(ControlsTest, TextSelectionCountsCharactersAndSurvivesRewrites) {
  frmStore& store = tk::FormOf<frmStore>();
  tk::TextBox& box = store.txtPath;
  // In UTF-8 ñ takes two bytes, yet a start of 1 and a length of 2 select "ño", so positions count
  // characters. Replacing that selection with "X" leaves the caret behind the new text, at 2.
  box.SetText("añob");
  box.SetSelStart(1);
  box.SetSelLength(2);
  EXPECT_EQ(box.SelText(), "ño");
  box.SetSelText("X");
  EXPECT_EQ(box.Text(), "aXb");
  EXPECT_EQ(box.SelStart(), 2);
  box.SetSelStart(99);
  EXPECT_EQ(box.SelStart(), 3);  // the caret to the end
}

TEST_F(ControlsTest, FileListsMatchPatternsAndReadAgainOnlyWhenAsked) {
  std::string folder = pmtest::FreshFolder("files");
  for (const char* name : {"b.JPG", "a.jpg", "c.png", "d.txt", ".hidden.jpg"}) {
    pmtest::WriteFile(folder + "/" + name, "x");
  }
  // A folder whose name fits the pattern, to show that the list holds files alone.
  std::filesystem::create_directory(folder + "/sub.jpg");
  class frmFiles : public tk::Form {
   public:
    frmFiles() : Form("frmFiles") {}
    tk::FileListBox File1{this, "File1"};
  };
  frmFiles& files = tk::FormOf<frmFiles>();
  files.File1.SetPattern("*.jpg;*.PNG");
  files.File1.SetPath(folder);
  std::vector<std::string> names;
  for (int i = 0; i < files.File1.ListCount(); ++i) names.push_back(files.File1.List(i));
  // Matching ignores case, which lets b.JPG and c.png in. The text file fails the pattern, the
  // hidden file is left out by default, and the names come sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.JPG", "c.png"}));

  pmtest::WriteFile(folder + "/e.jpg", "x");
  files.File1.SetPath(folder);  // the same folder: not read again
  EXPECT_EQ(files.File1.ListCount(), 3);
  files.File1.Refresh();
  EXPECT_EQ(files.File1.ListCount(), 4);
  // Changing this setting reads the folder again without a Refresh, bringing .hidden.jpg in beside
  // the four visible files.
  files.File1.SetHidden(true);
  EXPECT_EQ(files.File1.ListCount(), 5);

  // The pattern *.* accepts a name without a dot, whereas a space inside a pattern counts as a
  // character to match.
  EXPECT_TRUE(tk::MatchesFilePattern("readme", "*.*"));
  EXPECT_FALSE(tk::MatchesFilePattern("x.cbr", "*. cbr"));
  EXPECT_TRUE(tk::MatchesFilePattern("X.CBZ", "*.cbr;*.cbz"));
}

// The folder list shows where a folder is and what it holds; the drive list the mounted file
// systems, choosing the one that holds a path.
TEST_F(ControlsTest, FolderListsShowAncestorsFolderAndSubfoldersAndDriveListsTheMounts) {
  const std::string folder = pmtest::FreshFolder("tree");
  for (const char* name : {"b", "A", ".hidden"}) std::filesystem::create_directory(folder + "/" + name);
  pmtest::WriteFile(folder + "/file", "x");
  // Two of the four mounts must stay out of the drive list: the one that sits on a plain file, and
  // /proc, whose last flag is set.
  platform::ScopedVolumes volumes({{"/", "ext4", "/dev/a", platform::kDriveFixed},
                                   {folder, "ext4", "/dev/b", platform::kDriveRemovable},
                                   {folder + "/file", "ext4", "/dev/b", platform::kDriveFixed},
                                   {"/proc", "proc", "proc", platform::kDriveUnknown, true}});
  class frmFolders : public tk::Form {
   public:
    frmFolders() : Form("frmFolders") {
      Dir1.Change = [] { Log().push_back("Dir1_Change"); };
      Dir1.Click = [] { Log().push_back("Dir1_Click"); };
      Drive1.Change = [] { Log().push_back("Drive1_Change"); };
    }
    tk::DirListBox Dir1{this, "Dir1"};
    tk::DriveListBox Drive1{this, "Drive1"};
  };
  frmFolders& form = tk::FormOf<frmFolders>();
  tk::DirListBox& dir = form.Dir1;

  // The path is stored in resolved form, without the A/.. detour and the closing slash.
  dir.SetPath(folder + "/A/../");
  EXPECT_EQ(dir.Path(), folder);
  const int own = dir.PathIndex();
  // Each ancestor takes one row from the root down, so the folder's row equals its number of
  // slashes: /x/y has the rows /, /x and /x/y and sits at 2.
  EXPECT_EQ(own, static_cast<int>(std::count(folder.begin(), folder.end(), '/')));
  EXPECT_EQ(dir.ListIndex(), own);
  EXPECT_EQ(dir.List(0), "/");
  EXPECT_EQ(dir.Items()[0].text, "/");
  EXPECT_EQ(dir.List(own), folder);
  EXPECT_EQ(dir.List(-1), folder);
  // The displayed text is the last name, indented by two spaces per level, while List gives the
  // full path.
  EXPECT_EQ(dir.Items()[own].text, std::string(2 * own, ' ') + std::filesystem::path(folder).filename().string());
  // Rows 0 to own are the ancestors and the folder, and A and b follow. The hidden folder and the
  // plain file are not counted.
  ASSERT_EQ(dir.ListCount(), own + 3);
  EXPECT_EQ(dir.List(own + 1), folder + "/A");
  EXPECT_EQ(dir.Items()[own + 2].text, std::string(2 * own + 2, ' ') + "b");
  EXPECT_EQ(Joined(), "Dir1_Change");
  Log().clear();
  // Clicking an ancestor moves the selection but not the path, so Click runs without Change.
  dir.UserClickedItem(0, 0);
  EXPECT_EQ(dir.ListIndex(), 0);
  EXPECT_EQ(dir.Path(), folder);
  EXPECT_EQ(Joined(), "Dir1_Click");
  Log().clear();

  std::vector<std::string> drives;
  for (const tk::ListItem& item : form.Drive1.Items()) drives.push_back(item.text);
  EXPECT_EQ(drives, (std::vector<std::string>{"/", folder}));
  form.Drive1.SetDrive(folder + "/b");
  EXPECT_EQ(form.Drive1.Drive(), folder);
  // Without the slash this path merely begins with the same characters as the mounted folder and
  // does not lie inside it, so the root is chosen.
  form.Drive1.SetDrive(folder + "b");
  EXPECT_EQ(form.Drive1.Drive(), "/");
  form.Drive1.SetDrive("/");
  form.Drive1.Refresh();
  // The two entries are the moves to the folder and back to the root. Setting the same drive again
  // and refreshing raise nothing.
  EXPECT_EQ(Joined(), "Drive1_Change Drive1_Change");
}

}  // namespace
}  // namespace tktest

namespace tktest {
namespace {

TEST(Units, TwipsBecomeWholePixelsHalvesToEven) {
  struct Case {
    double twips;
    int pixels;
  };
  // Positions read from files may be anything: beyond the int range they stop at its ends.
  const Case cases[] = {{0, 0}, {15, 1},     {22.5, 2},        {37.5, 2},         {52.5, 4},        {7, 0},
                        {8, 1}, {-22.5, -2}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::nan(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(tk::TwipsToPixels(c.twips, 15), c.pixels);
  }
}

TEST_F(ControlsTest, AutoSizedLabelsTakeTheSizeOfTheirTextAndCursorsCompareByIdentity) {
  class frmLabels : public tk::Form {
   public:
    frmLabels() : Form("frmLabels") {}
    tk::Label lblFont{this, "lblFont"};
    tk::Image ImageCursorNull{this, "ImageCursorNull"};
  };
  frmLabels& form = tk::FormOf<frmLabels>();
  form.lblFont.SetAutoSize(true);
  form.lblFont.SetCaption("Short");
  double shortWidth = form.lblFont.Width();
  form.lblFont.SetCaption("A much longer caption");
  EXPECT_GT(form.lblFont.Width(), shortWidth);
  // This is a copy, so changing its size does nothing to the label until SetFont hands it back.
  tk::FontSpec bigger = form.lblFont.Font();
  bigger.Size = 20;
  double smallHeight = form.lblFont.Height();
  form.lblFont.SetFont(bigger);
  form.lblFont.SetCaption("A much longer caption.");
  EXPECT_GT(form.lblFont.Height(), smallHeight);

  tk::CursorRef nothing = tk::MakeCursor("null");
  form.ImageCursorNull.SetMouseIcon(nothing);
  form.SetMousePointer(tk::vbCustom);
  // The cursor passes from the image to the form by its reference, so both hold the same object
  // and compare equal.
  form.SetMouseIcon(form.ImageCursorNull.MouseIcon());
  EXPECT_EQ(form.MouseIcon(), nothing);
  EXPECT_NE(form.MouseIcon(), tk::MakeCursor("null"));  // same look, another cursor
}

}  // namespace
}  // namespace tktest
