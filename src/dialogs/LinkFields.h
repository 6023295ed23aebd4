#pragma once

#include <functional>

#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/TextBox.h"

// The look that the information windows give their web links.
namespace dialogs {

// The hand-shaped pointer over links; the same object for every link, made once.
const tk::CursorRef& LinkCursor();

// Puts the hand pointer on a control.
void ShowLinkCursor(tk::Control& control);

// A read-only field whose text can be selected and copied: no border, on the window's face
// colour, in blue bold text (underlined when asked) under the hand pointer.
void MakeLinkField(tk::TextBox& field, bool underlined);

// Runs `open` when the left button is released over the field without text selected, so the
// text can still be selected with the mouse. (A text box has no click of its own.)
void OnLinkClick(tk::TextBox& field, std::function<void()> open);

}  // namespace dialogs
