#pragma once

#include <cstdio>
#include <string>

#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ModalHost.h"

// What the tools that open paths as the viewer does share: nobody answers their dialogs.
namespace benchdialogs {

// Message boxes go to standard error and take their default button; other dialogs are cancelled.
class NobodyThere : public tk::DialogService, public tk::ModalHost {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& /*title*/) override {
    std::fprintf(stderr, "%s\n", prompt.c_str());
    return tk::DefaultMsgBoxResult(buttons);
  }
  bool InputBox(const std::string&, const std::string&, std::string&) override { return false; }
  tk::FileDialogResult OpenFile(const tk::FileDialogRequest&) override { return {}; }
  tk::FileDialogResult SaveFile(const tk::FileDialogRequest&) override { return {}; }
  tk::FolderDialogResult BrowseFolder(const tk::FolderDialogRequest&) override { return {}; }
  tk::ColorDialogResult ChooseColor(const tk::ColorDialogRequest&) override { return {}; }
  tk::FontDialogResult ChooseFont(const tk::FontDialogRequest&) override { return {}; }
  void RunModal(tk::Form& form) override { tk::Unload(form); }
  tk::Menu* PopupMenu(tk::Form&, tk::Menu&) override { return nullptr; }
  void OpenMenu(tk::Form&, tk::Menu&) override {}
};

}  // namespace benchdialogs
