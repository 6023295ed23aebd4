/*
 * Checks how a CoolMenu turns a form's plain menus into owner-drawn ones, measures and colours
 * them, and how CMyItemDatas stores the records behind them. SetMenuType numbers the visible bar
 * items, InitMenuPopup adds the items of a drop-down when it opens, and the number kept in a
 * converted menu's ItemData is the key of its record. Measuring looks the record up by that key,
 * so a test converts an item before it asks for its size. The fixture supplies a fixed screen and
 * a fixed text measurer, which makes the expected sizes plain arithmetic.
 */
#include "ui/CoolMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/MenuTestForm.h"
#include "ui/frmResources.h"

namespace {

// The expected sizes build on these: a drop-down item is as wide as its text plus 42 - 15 = 27,
// and a separator is 20 / 2 = 10 high.
constexpr int kMenuHeight = 20, kCheckWidth = 15;

// Every character 7 pixels wide; a line twice the point size high.
class MenuFixture : public testing::Test {
 protected:
  // Core state, screen service and text measurer are global, so each test sets them anew and the
  // destructor clears them again.
  MenuFixture() {
    modMainStart::ResetCoreState();
    tk::DesktopMetrics metrics = screen.Metrics();
    metrics.MenuHeight = kMenuHeight;
    metrics.MenuCheckWidth = kCheckWidth;
    screen.SetMetrics(metrics);
    tk::SetScreenService(&screen);
    tk::SetTextMeasurer([](const tk::FontSpec& font, const std::string& text, double) {
      size_t characters = 0;
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts
      // characters, not bytes.
      for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      return tk::TextExtent{7.0 * static_cast<double>(characters), font.Size * 2};
    });
  }
  ~MenuFixture() override {
    // The forms go first, while the measurer and the screen are still installed; the service
    // pointer is cleared before the screen member it points to is destroyed.
    tk::DestroyAllForms();
    tk::SetTextMeasurer({});
    tk::SetScreenService(nullptr);
    modMainStart::ResetCoreState();
  }
  void Style(int type, double pointSize = 8) {
    // The font has to be on the label before SetMenuType, which builds the menu font from it once
    // per style.
    label.SetFont(tk::FontSpec{"Liberation Sans", pointSize});
    styler->SetMenuType(type, form, &label, &icon, 0x123456, true);
  }
  tk::MeasureItemRequest Measure(tk::Menu& item) {
    tk::MeasureItemRequest request;
    request.item = &item;
    EXPECT_TRUE(styler->MeasureMenuItem(request)) << item.Name();
    return request;
  }

  tk::FixedScreen screen;
  std::shared_ptr<CoolMenu> styler = std::make_shared<CoolMenu>();
  pmtest::frmMenus& form = tk::FormOf<pmtest::frmMenus>();
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Label& label = resources.lblBat;
  tk::PictureBox& icon = resources.pctBat;
};

TEST_F(MenuFixture, StyleColoursFollowTheTableForEveryStyle) {
  struct Case {
    const char* name;
    int style;
    std::vector<uint32_t> colours;  // indexes 4, 5, 7, 13, 14, 17, 40, 41
  };
  const Case cases[] = {
      {"default", 0, {0, 0, 0x80000007, 0, 0, 0, 0, 0x8000000F}},
      {"Bat", 1, {0x000000, 0, 0x00FFFF, 0xC00000, 0xFFFF80, 0x008080, 0x000000, 0x000000}},
      {"Spider", 2, {0x6060FF, 0, 0xFF0000, 0xFF0000, 0x6060FF, 0xFF8080, 0xDD2020, 0x6060FF}},
      {"Hulky", 3, {0xC0FFC0, 0, 0x008000, 0x008000, 0x00FF00, 0xC0C0C0, 0x006000, 0xC0FFC0}},
      {"Pinky", 4, {0xFF80FF, 0, 0x800080, 0x800080, 0xFF80FF, 0x808080, 0x800080, 0xFF80FF}},
      {"Sky", 5, {0xFF9090, 0, 0x800000, 0x800000, 0xFF9090, 0x404040, 0x800000, 0xFF9090}},
      // Custom: 221 a system colour (translated), 223 text, 222 controls, 22 kept as it is.
      {"custom", 6, {tk::GetSysColor(15), 0, 0x112233, 0x0000AA, 0x112233, 0x00BB00, 0x80000005, 0x445566}},
      {"no such style", 7, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // The entries hold signed decimal text: 0x8000000F is stored as -2147483633. Its low byte 15 is
  // the index in the expected tk::GetSysColor(15), while entry 22 must come back untranslated as
  // 0x80000005.
  modMainStart::AppConfig.Slot(221) = std::to_string(static_cast<int32_t>(0x8000000F));
  modMainStart::AppConfig.Slot(223) = std::to_string(0x112233);
  modMainStart::AppConfig.Slot(222) = std::to_string(0x445566);
  modMainStart::AppConfig.Slot(22) = std::to_string(static_cast<int32_t>(0x80000005));
  modMainStart::CustomMenuColours = {0x00BB00, 0x0000AA};
  const int indexes[] = {4, 5, 7, 13, 14, 17, 40, 41};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    styler->m_iType = c.style;
    for (size_t i = 0; i < std::size(indexes); ++i)
      EXPECT_EQ(styler->GetSysColor2(indexes[i]), c.colours[i]) << indexes[i];
  }
}

TEST_F(MenuFixture, ConvertedItemsKeepTheirTextWithABlankAndRoomBeforeTheShortcut) {
  Style(2);
  styler->ConvertSubMenu(form.mnuFile, false);
  struct Case {
    tk::Menu* item;
    const char* stored;
    int32_t type;
    bool onBar;
  };
  const Case cases[] = {
      {&form.mnuFile, " &File", CoolMenu::MFT_OWNERDRAW, true},
      {&form.mnuPopup, nullptr, 0, true},  // hidden: not in the menu shown
      {&form.mnuOpen, " &Open   \tCtrl+O", CoolMenu::MFT_OWNERDRAW, false},
      {&form.mnuBar1, " ", CoolMenu::MFT_OWNERDRAW | CoolMenu::MFT_SEPARATOR, false},
      {&form.mnuExit, " E&xit", CoolMenu::MFT_OWNERDRAW, false},
      {&form.mnuRecentA, nullptr, 0, false},  // its drop-down has not opened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->Name());
    EXPECT_EQ(c.item->OwnerDrawn(), c.stored != nullptr);
    const CMyItemData* record = styler->Items().Item(std::to_string(c.item->ItemData()));
    // ASSERT ends the test on a mismatch; a record for an item expected to have none would
    // otherwise be compared with a null text.
    ASSERT_EQ(record != nullptr, c.stored != nullptr);
    if (record == nullptr) continue;
    EXPECT_EQ(record->sMenuText(), c.stored);
    EXPECT_EQ(record->fType(), c.type);
    EXPECT_EQ(record->iButton(), -1);
    EXPECT_EQ(record->bMainMenu(), c.onBar);
  }
  // Numbers follow the order of conversion: the two visible bar items, then the drop-down. mnuOpen
  // getting 3 shows that the hidden mnuPopup used up no number.
  EXPECT_EQ(form.mnuFile.ItemData(), 1);
  EXPECT_EQ(form.mnuView.ItemData(), 2);
  EXPECT_EQ(form.mnuOpen.ItemData(), 3);
}

TEST_F(MenuFixture, OpeningADropDownAgainAddsNoRecordsAndANewItemGetsTheNextNumber) {
  Style(1);
  const int32_t bar = styler->Items().Count();
  styler->InitMenuPopup(form.mnuFile);
  const int32_t once = styler->Items().Count();
  styler->InitMenuPopup(form.mnuFile);
  EXPECT_EQ(bar, 2);
  // Four items sit directly under mnuFile: mnuOpen, mnuBar1, mnuRecent and mnuExit. That makes 2 +
  // 4 = 6 records, and the item added below gets 7.
  EXPECT_EQ(once, bar + 4);
  EXPECT_EQ(styler->Items().Count(), once);

  tk::Menu added{&form.mnuFile, "added"};
  added.SetCaption("New");
  styler->InitMenuPopup(form.mnuFile);
  EXPECT_EQ(added.ItemData(), once + 1);
  EXPECT_EQ(styler->Items().Count(), once + 1);
}

// A recent-file item keeps its record while its caption changes; with a literal caption its "&"
// is measured as a character instead of an access-key mark.
TEST_F(MenuFixture, AConvertedItemTakesItsNewCaptionAndALiteralCaptionKeepsItsAmpersand) {
  Style(5);
  styler->InitMenuPopup(form.mnuRecent);
  const int32_t records = styler->Items().Count();
  const int dropDown = 42 - kCheckWidth;

  form.mnuRecentA.SetCaption("Tom & Jerry.cbz");
  styler->InitMenuPopup(form.mnuRecent);
  EXPECT_EQ(styler->Items().Count(), records);
  EXPECT_EQ(styler->Items().Item(std::to_string(form.mnuRecentA.ItemData()))->sMenuText(), " Tom & Jerry.cbz");
  EXPECT_EQ(Measure(form.mnuRecentA).width, 7 * 15 + dropDown);  // " Tom  Jerry.cbz"

  // No InitMenuPopup follows, so the flag must take effect at measuring time: the width grows from
  // 15 * 7 + 27 = 132 to 16 * 7 + 27 = 139.
  form.mnuRecentA.SetLiteralCaption(true);
  EXPECT_EQ(Measure(form.mnuRecentA).width, 7 * 16 + dropDown);
}

TEST_F(MenuFixture, AStyleStartsFromPlainMenusAndStyleZeroLeavesThePainting) {
  Style(3);
  styler->InitMenuPopup(form.mnuView);
  EXPECT_EQ(form.GetMenuPainter(), styler);
  EXPECT_EQ(form.MenuBackColor(), 0xC0FFC0u);
  EXPECT_EQ(icon.BackColor(), 0xC0FFC0u);

  // A second style first drops the records of the previous one, so the two View items converted
  // above are plain again.
  Style(4);
  EXPECT_EQ(styler->Items().Count(), 2);  // the bar again, numbered from 1
  EXPECT_FALSE(form.mnuOnTop.OwnerDrawn());
  EXPECT_EQ(form.mnuView.ItemData(), 2);

  Style(0);
  EXPECT_EQ(form.GetMenuPainter(), nullptr);
  EXPECT_FALSE(form.mnuFile.OwnerDrawn());
  EXPECT_EQ(form.MenuBackColor(), tk::GetSysColor(4));
  EXPECT_EQ(form.BackColor(), 0x123456u);
}

TEST_F(MenuFixture, ItemsMeasureByTheirTextTheMenuHeightAndTheCheckColumn) {
  Style(5);
  styler->InitMenuPopup(form.mnuFile);
  struct Case {
    const char* name;
    tk::Menu* item;
    double pointSize;
    int width, height;
  };
  const int dropDown = 42 - kCheckWidth;
  // Text widths count the leading blank and leave out the access-key mark: " File" is 5
  // characters, and " Open   " plus a tab plus "Ctrl+O" is 8 + 1 + 6 = 15.
  const Case cases[] = {
      {"bar item: its text alone", &form.mnuFile, 8, 7 * 5, kMenuHeight},
      {"drop-down item with shortcut", &form.mnuOpen, 8, 7 * 15 + dropDown, kMenuHeight},
      {"separator", &form.mnuBar1, 8, 0, kMenuHeight / 2},
      {"text taller than the bar", &form.mnuExit, 14, 7 * 5 + dropDown, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label.SetFont(tk::FontSpec{"Liberation Sans", c.pointSize});
    styler->SetMenuType(5, form, &label, &icon, 0, true);  // the font is made once per style
    // The new style has dropped the drop-down's records, so they are made again before measuring.
    styler->InitMenuPopup(form.mnuFile);
    tk::MeasureItemRequest request = Measure(*c.item);
    EXPECT_EQ(request.width, c.width);
    EXPECT_EQ(request.height, c.height);
  }
}

TEST_F(MenuFixture, RequestsForItemsWithoutARecordAreDeclined) {
  Style(1);
  tk::Bitmap32 surface;
  surface.Allocate(40, 20);
  // mnuOpen has no record because only the bar was converted; a null item must be declined as
  // well, not dereferenced.
  tk::Menu* unconverted[] = {&form.mnuOpen, nullptr};
  for (tk::Menu* item : unconverted) {
    tk::MeasureItemRequest measure;
    measure.item = item;
    EXPECT_FALSE(styler->MeasureMenuItem(measure));
    tk::DrawItemRequest draw;
    draw.item = item;
    draw.rect = {0, 0, 40, 20};
    draw.surface = &surface;
    EXPECT_FALSE(styler->DrawMenuItem(draw));
  }
  // A number no record has (the records were dropped by a new style).
  form.mnuOpen.SetOwnerDrawn(true);
  form.mnuOpen.SetItemData(99);
  tk::MeasureItemRequest stale;
  stale.item = &form.mnuOpen;
  EXPECT_FALSE(styler->MeasureMenuItem(stale));
}

TEST_F(MenuFixture, TheMenuFontTakesFaceSizeAndWeightOnly) {
  tk::FontSpec styled{"Book Antiqua", 9.75, false, true, true, true, 400, 2};
  label.SetFont(styled);
  styler->SetMenuType(1, form, &label, &icon, 0, true);
  std::vector<tk::FontSpec> measured;
  tk::SetTextMeasurer([&measured](const tk::FontSpec& font, const std::string&, double) {
    measured.push_back(font);
    return tk::TextExtent{10, 10};
  });
  Measure(form.mnuFile);
  ASSERT_FALSE(measured.empty());
  // Face, size and the 400 carry over; the three true flags and the trailing 2 are reset.
  EXPECT_EQ(measured.back(), (tk::FontSpec{"Book Antiqua", 9.75, false, false, false, false, 400, 0}));
}

TEST(CMyItemDatas, RecordsAreFoundByKeyAndPositionInTheOrderAdded) {
  CMyItemDatas items;
  CMyItemData* first = items.Add(" One", 0x100, -1, "1");
  CMyItemData* second = items.Add(" Two", 0x900, -1, "2");
  // An empty key stores the record without one: it can be reached by position, but Item("") does
  // not find it.
  CMyItemData* unkeyed = items.Add(" Three", 0x100, -1, "");
  EXPECT_EQ(items.Add(" Again", 0, 0, "1"), nullptr);  // a key is taken once
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Item("2"), second);
  // Integer arguments are positions counted from 1, string arguments are keys, so 0 and 4 fall
  // outside the three records.
  EXPECT_EQ(items.Item(1), first);
  EXPECT_EQ(items.Item(3), unkeyed);
  EXPECT_EQ(items.Item("7"), nullptr);
  EXPECT_EQ(items.Item(""), nullptr);
  EXPECT_EQ(items.Item(0), nullptr);
  EXPECT_EQ(items.Item(4), nullptr);
  EXPECT_EQ(second->sMenuText(), " Two");
  EXPECT_EQ(second->fType(), 0x900);
  EXPECT_EQ(items.NewEnum(), (std::vector<CMyItemData*>{first, second, unkeyed}));

  EXPECT_TRUE(items.Remove("1"));
  EXPECT_FALSE(items.Remove("1"));
  // Removal closes the gap: " Two" moves to position 1 and " Three" to 2, which is the one
  // Remove(2) takes out.
  EXPECT_EQ(items.Item(1), second);
  EXPECT_TRUE(items.Remove(2));
  EXPECT_EQ(items.NewEnum(), (std::vector<CMyItemData*>{second}));
  EXPECT_EQ(items.Item("1"), nullptr);
}

}  // namespace
