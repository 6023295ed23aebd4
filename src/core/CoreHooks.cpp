/*
 * Answers the desktop hooks from the toolkit's list of loaded forms and its message box. Each
 * window call looks its handle up anew through LoadedForm, so a handle whose form is no longer
 * loaded does nothing or answers false. Shell questions get their wording here before the box is
 * shown.
 */
#include "core/CoreHooks.h"

#include "core/modManageFiles.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"

namespace core {
namespace {

constexpr uint32_t kFlashStop = 0;

tk::Form* LoadedForm(WindowHandle window) {
  // Zero stands for no window, as MainWindow answers by default, and must not match a form whose
  // hWnd is 0.
  if (window == 0) return nullptr;
  for (tk::Form* form : tk::Forms()) {
    if (form->hWnd() == window) return form;
  }
  return nullptr;
}

struct ShellQuestionText {
  std::string prompt;
  std::string title;
};

// The desktop's own questions, which the program's catalogue does not hold.
ShellQuestionText ShellQuestionTextOf(ShellQuestion question, const std::string& path) {
  // Where GetFileName gives nothing, the whole path is quoted instead.
  const std::string name = modManageFiles::GetFileName(path).empty() ? path : modManageFiles::GetFileName(path);
  switch (question) {
    case ShellQuestion::PermanentDelete:
      return {"Are you sure you want to permanently delete \"" + name + "\"?\n\n" + path, "Delete"};
    case ShellQuestion::ReplaceFile:
      return {"\"" + name + "\" already exists.\nDo you want to replace it?\n\n" + path, "Replace"};
  }
  // Reached only by a value outside the enumeration.
  return {path, ""};
}

}  // namespace

std::vector<WindowHandle> CoreHooks::LoadedWindows() {
  std::vector<WindowHandle> windows;
  for (tk::Form* form : tk::Forms()) windows.push_back(form->hWnd());
  return windows;
}

void CoreHooks::SetWindowTopmost(WindowHandle window, bool topmost) {
  if (tk::Form* form = LoadedForm(window)) form->SetTopmost(topmost);
}

bool CoreHooks::IsWindowMinimized(WindowHandle window) {
  tk::Form* form = LoadedForm(window);
  return form != nullptr && form->WindowState() == tk::vbMinimized;
}

bool CoreHooks::FlashWindow(WindowHandle window, uint32_t flags, uint32_t /*count*/, uint32_t /*timeoutMs*/) {
  tk::Form* form = LoadedForm(window);
  if (form == nullptr) return false;
  // A stop request leaves the form alone yet still answers true, because the result tells only
  // whether the window was found.
  if (flags != kFlashStop) form->Alert();
  return true;
}

bool CoreHooks::AskShellQuestion(ShellQuestion question, const std::string& path) {
  const ShellQuestionText text = ShellQuestionTextOf(question, path);
  // Any answer but Yes counts as a refusal.
  return tk::MsgBox(text.prompt, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2, text.title) == tk::vbYes;
}

}  // namespace core
