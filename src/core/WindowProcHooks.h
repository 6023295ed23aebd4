#pragma once

#include "core/HookSlot.h"

// What the main window's procedure and the wheel reach of the main window (frmMain): the page
// box's mouse handlers, the page-turn, zoom and slideshow items, and the vertical scroll bar. A
// call up to the window, installed at start; without it every item is disabled and unchecked,
// the scroll bar stands at 0 of 0..0 and nothing runs.
namespace core {

// The items of frmMain whose state is read and whose Click handler is run.
enum class MainItem { MenuAnterior, MenuSiguiente, MenuAumentar, MenuReducir, menuAutoShow };

// VScroll1's values.
struct ScrollBarValues {
  int value = 0, min = 0, max = 0, smallChange = 1;
};

class WindowProcHooks {
 public:
  virtual ~WindowProcHooks() = default;

  // pctImageVisible_MouseDown and pctImageVisible_DblClick: the extra buttons pressed over the
  // main window itself go there.
  virtual void pctImageVisible_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void pctImageVisible_DblClick() {}

  virtual bool ItemEnabled(MainItem /*item*/) { return false; }
  virtual bool ItemChecked(MainItem /*item*/) { return false; }
  // MenuAnterior_Click, MenuSiguiente_Click, MenuAumentar_Click, MenuReducir_Click, menuAutoShow_Click.
  virtual void ItemClick(MainItem /*item*/) {}

  virtual ScrollBarValues VScroll1() { return {}; }
  // Setting VScroll1's Value, which scrolls the page through the bar's Change.
  virtual void SetVScroll1Value(int /*value*/) {}
};

// The hooks in force; the main window installs its own with HookSlot<WindowProcHooks>::Install.
inline WindowProcHooks& CurrentWindowProcHooks() {
  return HookSlot<WindowProcHooks>::Current();
}
using ScopedWindowProcHooks = HookSlot<WindowProcHooks>::Scoped;

}  // namespace core
