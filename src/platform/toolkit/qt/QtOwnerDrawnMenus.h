#pragma once

#include <QColor>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace tk {
class Form;
class Menu;
}  // namespace tk

// Owner-drawn menus: the bar and drop-downs of forms are Qt menus whose items marked owner-drawn
// are measured and drawn by the form's menu painter (MenuPainter.h) while the form has one.
namespace tk::qt {

// A form's menu bar, and a drop-down (or pop-up) of one of its menus; the drop-down tells the
// form's painter when it is about to show.
QMenuBar* MakeMenuBar(QWidget* window, Form& form);
QMenu* MakeDropDown(QWidget* window, Menu& menu);
// Ties an item's action to the item, so its painter can be asked for it.
void TagMenuAction(QAction* action, Menu& menu);
void UntagMenuAction(QAction* action);
// An item's action text: its caption, without the shortcut part once the painter draws it (which
// draws the whole caption itself and measures it whole).
QString MenuActionText(const Menu& menu);
// A value that changes whenever the painter would measure the item differently, so Qt measures
// the item again.
QVariant MenuActionData(const Menu& menu);
// Routes the form's menus to its painter, or back to plain drawing, and repaints its scroll bars.
void ApplyMenuPainting(Form& form, QWidget* window);
// The colour the form's painter gives one of the form's scroll bars; false when it gives none.
bool PainterScrollBarColor(const QWidget* widget, QColor& color);

}  // namespace tk::qt
