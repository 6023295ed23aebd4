/*
 * Declares the Qt implementation of the toolkit's dialog service, whose methods each show one
 * modal dialog and return once the user has answered it.
 */
#pragma once

#include "platform/toolkit/Dialogs.h"

namespace tk::qt {

// The display's message boxes and common dialogs.
class QtDialogs : public DialogService {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  // `text` holds the starting value and is replaced only when the result is true.
  bool InputBox(const std::string& prompt, const std::string& title, std::string& text) override;
  FileDialogResult OpenFile(const FileDialogRequest& request) override;
  FileDialogResult SaveFile(const FileDialogRequest& request) override;
  FolderDialogResult BrowseFolder(const FolderDialogRequest& request) override;
  ColorDialogResult ChooseColor(const ColorDialogRequest& request) override;
  FontDialogResult ChooseFont(const FontDialogRequest& request) override;
};

}  // namespace tk::qt
