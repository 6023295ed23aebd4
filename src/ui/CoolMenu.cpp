/*
 * Draws a window's menus in one of several colour styles. SetMenuType clears the earlier styling,
 * registers this object as the form's menu painter and has ConvertMenu give visible bar items a
 * record; submenus are converted by separate calls to ConvertSubMenu. The record's number, kept in
 * the item's data, leads MeasureMenuItem and DrawMenuItem back to it, and colours come from
 * GetSysColor2 by style and index. Style 0 goes back to plain menus.
 */
#include "ui/CoolMenu.h"

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DrawEdge.h"
#include "platform/gdi/DrawText.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"

std::shared_ptr<CoolMenu> MenuStyler;

namespace {

constexpr int kColorMenu = 4;
constexpr size_t kMaxFaceName = 31;

// Every item of a window's menu tree, at any depth.
void MakeMenusPlain(tk::Form& form) {
  // The item data must go back to 0 as well: SetMenuType starts a new record collection, and an
  // old number would lead to another item's record or to none.
  for (tk::Control* control : form.Controls()) {
    if (auto* item = dynamic_cast<tk::Menu*>(control)) {
      item->SetOwnerDrawn(false);
      item->SetItemData(0);
    }
  }
}

// A blank before the text, and three before the shortcut that follows a tab.
std::string StoredMenuText(const std::string& caption) {
  // "Open", a tab and "Ctrl+O" become " Open", three blanks, the tab and "Ctrl+O". The tab stays
  // in because DrawMenuText splits the text there.
  const size_t tab = caption.find('\t');
  if (tab == std::string::npos) return " " + caption;
  return " " + caption.substr(0, tab) + "   " + caption.substr(tab);
}

// One line, centred in height; a literal caption keeps its "&" as it stands.
uint32_t TextFormat(const tk::Menu& item) {
  return gdi::DT_SINGLELINE | gdi::DT_VCENTER | (item.LiteralCaption() ? gdi::DT_NOPREFIX : 0u);
}

uint32_t ConfigColour(int slot, bool translated) {
  // An entry that is not a whole number counts as 0.
  const auto value = modMainStart::WholeNumberOf(modMainStart::AppConfig.Slot(slot));
  const uint32_t colour = static_cast<uint32_t>(value.value_or(0));
  return translated ? frmResources::TranslateColor(colour) : colour;
}

// A face name cut to its first characters without splitting one.
std::string FaceName(const std::string& name) {
  if (name.size() <= kMaxFaceName) return name;
  // In UTF-8 a byte of the form 10xxxxxx continues a character. If one character fills bytes 30 to
  // 32, the cut moves from 31 back to 30 and the whole character is dropped.
  size_t cut = kMaxFaceName;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

void CoolMenu::SetMenuType(int32_t iType, tk::Form& MainForm, tk::Label* lblFont, tk::PictureBox* pictureIcon,
                           uint32_t defaultBackColour, bool bMainMenu) {
  m_iIconSize = 16;
  // Set before any colour is looked up, since GetSysColor2 chooses by this style.
  m_iType = iType;
  // The system rebuilds the window's menus as plain items before each style.
  MakeMenusPlain(MainForm);
  if (iType == 0) {
    MainForm.SetMenuPainter({});
    Establecer_Color_Menu(MainForm, tk::GetSysColor(kColorMenu), true);
    MainForm.SetBackColor(defaultBackColour);
    return;
  }
  if (pictureIcon != nullptr) pictureIcon->SetBackColor(GetSysColor2(4));
  m_PictureIcon = pictureIcon;
  m_lblFont = lblFont;
  // The cached font came from the earlier label; dropping it makes GetMenuFont build a new one at
  // the next use.
  m_hMenuFont.reset();
  m_hWndMain = MainForm.hWnd();
  m_Items = CMyItemDatas();
  // The form gets a weak pointer, so it does not keep the styler alive. This requires the styler
  // to be owned by a shared_ptr, as MenuStyler is; otherwise the pointer would be empty.
  MainForm.SetMenuPainter(weak_from_this());
  if (bMainMenu) ConvertMenu(MainForm.MenuBar(), false, true);
  Establecer_Color_Menu(MainForm, GetSysColor2(4), true);
}

// Converts one level only. It can be run again on the same menu: items already owner-drawn just
// have their text compared, and a plain item that still carries a number gets its old record back.
void CoolMenu::ConvertMenu(const std::vector<tk::Menu*>& hmenu, bool bSysMenu, bool Permanent) {
  if (bSysMenu) return;
  for (tk::Menu* item : hmenu) {
    // A hidden item is not in the menu the system shows.
    if (!item->Visible()) continue;
    if (item->OwnerDrawn()) {
      RefreshText(*item);
      continue;
    }
    CMyItemData* record = nullptr;
    int32_t newData = 0;
    if (item->ItemData() != 0) {
      record = m_Items.Item(std::to_string(item->ItemData()));
    } else {
      // Numbers start at 1, leaving 0 to mean an item without a record. Count plus one stays
      // unique as long as records are only added between resets.
      newData = m_Items.Count() + 1;
      record = m_Items.Add("", 0, 0, std::to_string(newData));
      if (record != nullptr) {
        record->set_fType((item->IsSeparator() ? MFT_SEPARATOR : 0) | MFT_OWNERDRAW);
        record->set_sMenuText(StoredMenuText(item->IsSeparator() ? "" : item->Caption()));
        record->set_iButton(-1);
      }
    }
    if (record == nullptr) return;  // the rest of this menu stays as it is
    record->set_bMainMenu(Permanent);
    item->SetOwnerDrawn(true);
    if (newData != 0) item->SetItemData(newData);
  }
}

// The system makes an item whose caption changed a plain one again, drawn anew with its new text.
void CoolMenu::RefreshText(tk::Menu& item) {
  CMyItemData* record = RecordOf(&item);
  if (record == nullptr || item.IsSeparator()) return;
  const std::string text = StoredMenuText(item.Caption());
  // Equal text ends here, so the toggling below, and the new measuring it brings, happens only
  // after a real change.
  if (record->sMenuText() == text) return;
  record->set_sMenuText(text);
  // Marked afresh, the item is measured again.
  item.SetOwnerDrawn(false);
  item.SetOwnerDrawn(true);
}

void CoolMenu::ConvertSubMenu(tk::Menu& hmenu, bool bSysMenu) {
  ConvertMenu(hmenu.Items(), bSysMenu, false);
}

// By their use in this file, 4 is the menu's fill, 7 its text, 13 and 14 the selected fill and
// text, 17 greyed text and 41 the scroll bar. Style 2 with index 4 gives 0x6060FF.
uint32_t CoolMenu::GetSysColor2(int32_t nIndex) const {
  struct Row {
    int32_t index;
    uint32_t styles[6];  // styles 0 to 5
  };
  static constexpr Row kTable[] = {
      {4, {0, 0x000000, 0x6060FF, 0xC0FFC0, 0xFF80FF, 0xFF9090}},
      {7, {0x80000007, 0x00FFFF, 0xFF0000, 0x008000, 0x800080, 0x800000}},
      {13, {0, 0xC00000, 0xFF0000, 0x008000, 0x800080, 0x800000}},
      {14, {0, 0xFFFF80, 0x6060FF, 0x00FF00, 0xFF80FF, 0xFF9090}},
      {17, {0, 0x008080, 0xFF8080, 0xC0C0C0, 0x808080, 0x404040}},
      {40, {0, 0x000000, 0xDD2020, 0x006000, 0x800080, 0x800000}},
      {41, {0x8000000F, 0x000000, 0x6060FF, 0xC0FFC0, 0xFF80FF, 0xFF9090}},
  };
  // Style 6 takes its colours from the settings and not from the table. Normal and selected text
  // share one entry there.
  if (m_iType == 6) {
    switch (nIndex) {
      case 4:
        return ConfigColour(cfg::kCustomMenuColourSlot, true);
      case 7:
      case 14:
        return ConfigColour(cfg::kCustomTextColourSlot, true);
      case 13:
        return static_cast<uint32_t>(modMainStart::CustomMenuColours[1]);
      case 17:
        return static_cast<uint32_t>(modMainStart::CustomMenuColours[0]);
      case 40:
        return ConfigColour(cfg::kBackColourSlot, false);
      case 41:
        return ConfigColour(cfg::kCustomControlColourSlot, true);
      default:
        return 0;
    }
  }
  // The style indexes a row of six, so it must be 0 to 5. An unknown style or index gives 0, the
  // same value as black.
  if (m_iType < 0 || m_iType > 5) return 0;
  for (const Row& row : kTable) {
    if (row.index == nIndex) return row.styles[m_iType];
  }
  return 0;
}

int32_t CoolMenu::Establecer_Color_Menu(tk::Form& hwndfrm, uint32_t Color, bool subMenu) {
  hwndfrm.SetMenuBackColor(Color, subMenu);
  return 0;
}

bool CoolMenu::ScrollBarColor(uint32_t& color) {
  color = GetSysColor2(41);
  return true;
}

// The number is turned into text because the records are keyed by string. Items never converted
// hold 0 and give nullptr, which makes measuring and drawing return false.
CMyItemData* CoolMenu::RecordOf(const tk::Menu* item) const {
  if (item == nullptr || item->ItemData() == 0) return nullptr;
  return m_Items.Item(std::to_string(item->ItemData()));
}

bool CoolMenu::MeasureMenuItem(tk::MeasureItemRequest& request) {
  const CMyItemData* record = RecordOf(request.item);
  if (record == nullptr) return false;
  const tk::DesktopMetrics metrics = tk::Screen::Metrics();
  const int16_t h = static_cast<int16_t>(metrics.MenuHeight);
  if (record->fType() & MFT_SEPARATOR) {
    // Integer halves: a menu height of 19 gives a separator of 9.
    request.height = h / 2;
    request.width = 0;
    return true;
  }
  const gdi::TextSize extent = gdi::DrawTextExtent(GetMenuFont(), record->sMenuText(), TextFormat(*request.item));
  request.height = static_cast<int16_t>(extent.cy) > h ? extent.cy : h;
  request.width = extent.cx;
  // With 16-pixel icons this adds 42 less the check mark's width. DrawMenuItem takes 21 pixels on
  // the left and 18 on the right from the text, so the two must be changed together.
  if (!record->bMainMenu()) request.width += 2 * (m_iIconSize + 2) + 6 - metrics.MenuCheckWidth;
  return true;
}

bool CoolMenu::DrawMenuItem(tk::DrawItemRequest& request) {
  const CMyItemData* record = RecordOf(request.item);
  if (record == nullptr || request.surface == nullptr) return false;
  tk::Bitmap32& surface = *request.surface;
  const tk::PixelRect R = request.rect;
  if (record->fType() & MFT_SEPARATOR) {
    tk::PixelRect line = R;
    line.top = R.top + (R.bottom - R.top) / 2;
    gdi::DrawEdge(surface, line, gdi::EDGE_ETCHED, gdi::BF_TOP);
    return true;
  }
  const bool grayed = request.state & tk::odsGrayed;
  const bool selected = request.state & tk::odsSelected;
  const bool checked = request.state & tk::odsChecked;
  if (checked) {
    // Centres the icon in a column two pixels wider than itself: x is 1 pixel in, and in a row 20
    // high y is 2 down.
    DrawCheckIcon(surface, R.left + ((m_iIconSize + 2) / 2 - m_iIconSize / 2),
                  R.top + (R.bottom - m_iIconSize - R.top) / 2);
  }
  const uint32_t fill = selected ? GetSysColor2(13) : GetSysColor2(4);
  tk::PixelRect T = R;
  // A change of selection also fills when the item has just lost it, which paints the menu colour
  // over the old highlight.
  if ((selected || request.action == tk::odaSelect) && !grayed) {
    tk::PixelRect F = R;
    // Starts 19 pixels in, so that the fill spares the check mark already drawn.
    if (checked) F.left = R.left + m_iIconSize + 3;
    FillSolid(surface, F, fill);
    if (record->bMainMenu() && selected) {
      // Moves the text 2 right and 1 down to look pressed inside the sunken edge.
      T = {T.left + 2, T.top + 1, T.right + 2, T.bottom + 1};
      gdi::DrawEdge(surface, F, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    }
  }
  if (!record->bMainMenu()) {
    T.left = R.left + m_iIconSize + 5;
    T.right = R.right - 18;
  }
  // Greyed is tested first, so a greyed item keeps its grey text even when selected.
  const uint32_t colour = grayed ? GetSysColor2(17) : selected ? GetSysColor2(14) : GetSysColor2(7);
  DrawMenuText(surface, T, record->sMenuText(), colour, !record->bMainMenu(), TextFormat(*request.item));
  return true;
}

void CoolMenu::DrawMenuText(tk::Bitmap32& surface, const tk::PixelRect& rect, const std::string& text, uint32_t colour,
                            bool leftAligned, uint32_t line) {
  const size_t tab = text.find('\t');
  const uint32_t pixel = tk::PixelOfColor(colour);
  const tk::FontSpec& font = GetMenuFont();
  // Without a tab, substr up to npos takes the whole text. With one, both parts are drawn in the
  // same rectangle, the second against its right edge.
  gdi::DrawText(surface, rect, text.substr(0, tab), font, pixel, line | (leftAligned ? gdi::DT_LEFT : gdi::DT_CENTER));
  if (tab != std::string::npos) gdi::DrawText(surface, rect, text.substr(tab + 1), font, pixel, line | gdi::DT_RIGHT);
}

// Built at first use and kept until SetMenuType resets it. Without a label the default FontSpec is
// used.
const tk::FontSpec& CoolMenu::GetMenuFont() {
  if (!m_hMenuFont) {
    tk::FontSpec font;
    if (m_lblFont != nullptr) {
      const tk::FontSpec& label = m_lblFont->Font();
      font.Name = FaceName(label.Name);
      font.Size = label.Size;
      // A bold label of weight 400 becomes 700, while one of 800 keeps 800. Bold is then derived
      // from the weight, so the two agree.
      font.Weight = label.Bold && label.Weight < 700 ? 700 : label.Weight;
      font.Bold = font.Weight >= 700;
    }
    m_hMenuFont = font;
  }
  return *m_hMenuFont;
}

void CoolMenu::FillSolid(tk::Bitmap32& surface, const tk::PixelRect& rect, uint32_t colour) {
  gdi::FillRect(surface, rect.left, rect.top, rect.Width(), rect.Height(), tk::PixelOfColor(colour));
}

void CoolMenu::DrawCheckIcon(tk::Bitmap32& surface, int x, int y) {
  // With no picture given, a checked item is drawn without its mark.
  if (m_PictureIcon == nullptr) return;
  gdi::BitBlt(surface, x, y, m_iIconSize, m_iIconSize, m_PictureIcon->Image(), 0, 0);
}
