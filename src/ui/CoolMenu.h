#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface/Font.h"
#include "platform/toolkit/MenuPainter.h"
#include "ui/CMyItemDatas.h"

namespace tk {
class Form;
class Label;
class Menu;
class PictureBox;
}  // namespace tk

// The main window's screen styles for menus. Style 0 leaves the toolkit's plain menus; styles 1 to
// 6 draw every item of the window's menu bar, drop-downs and pop-up menus with the style's
// colours (GetSysColor2), font and check icon. Items are marked owner-drawn with a record number
// (1, 2, 3 ... from each SetMenuType) as they first show; an item that has its record keeps it.
// The window asks the styler, as its menu painter, to measure and draw them and for its scroll
// bars' colour. The styler must be owned by a shared pointer for the window to reach it.
class CoolMenu final : public tk::MenuPainter, public std::enable_shared_from_this<CoolMenu> {
 public:
  // Menu item type flags as the records keep them.
  static constexpr int32_t MFT_OWNERDRAW = 0x100;
  static constexpr int32_t MFT_SEPARATOR = 0x800;

  int32_t m_iType = 0;
  tk::PictureBox* m_PictureIcon = nullptr;  // the 16 x 16 check icon is its drawing's top-left
  tk::Label* m_lblFont = nullptr;           // its font is the menus' font

  // Chooses the style and styles the menu bar of MainForm (bMainMenu: its bar's items are
  // converted at once). The window's items start plain again, as the system's rebuilt menus do.
  void SetMenuType(int32_t iType, tk::Form& MainForm, tk::Label* lblFont, tk::PictureBox* pictureIcon,
                   uint32_t defaultBackColour, bool bMainMenu);
  // Marks the visible items of a menu owner-drawn, each with a record; Permanent: they are on the
  // menu bar. A system menu's items are never converted (there are none on this desktop).
  void ConvertMenu(const std::vector<tk::Menu*>& hmenu, bool bSysMenu, bool Permanent);
  void ConvertSubMenu(tk::Menu& hmenu, bool bSysMenu);
  // The current style's window colour (0x00BBGGRR) for an index: 4 menu, 7 menu text, 13 highlight,
  // 14 highlight text, 17 grey text, 40 the viewer's back colour, 41 the controls' colour; 0 for
  // other indexes and styles.
  uint32_t GetSysColor2(int32_t nIndex) const;
  // The colour behind the menus of a window: its bar's, and its drop-downs' with subMenu. 0.
  int32_t Establecer_Color_Menu(tk::Form& hwndfrm, uint32_t Color, bool subMenu);
  // Answer the window's requests for an item with a record; others are declined (false).
  bool MeasureMenuItem(tk::MeasureItemRequest& request);
  bool DrawMenuItem(tk::DrawItemRequest& request);

  const CMyItemDatas& Items() const { return m_Items; }

  void InitMenuPopup(tk::Menu& menu) override { ConvertSubMenu(menu, false); }
  bool MeasureItem(tk::MeasureItemRequest& request) override { return MeasureMenuItem(request); }
  bool DrawItem(tk::DrawItemRequest& request) override { return DrawMenuItem(request); }
  bool ScrollBarColor(uint32_t& color) override;

 private:
  CMyItemData* RecordOf(const tk::Menu* item) const;
  // A converted item whose caption changed since: its record takes the new text.
  void RefreshText(tk::Menu& item);
  // `line`: the DrawText format of the text's one line.
  void DrawMenuText(tk::Bitmap32& surface, const tk::PixelRect& rect, const std::string& text, uint32_t colour,
                    bool leftAligned, uint32_t line);
  const tk::FontSpec& GetMenuFont();
  static void FillSolid(tk::Bitmap32& surface, const tk::PixelRect& rect, uint32_t colour);
  void DrawCheckIcon(tk::Bitmap32& surface, int x, int y);

  int16_t m_iIconSize = 16;
  intptr_t m_hWndMain = 0;
  std::optional<tk::FontSpec> m_hMenuFont;  // made once per style
  CMyItemDatas m_Items;
};

// The process's one menu styler, made by the main window's load.
extern std::shared_ptr<CoolMenu> MenuStyler;
