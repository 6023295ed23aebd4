/*
 * Plays the user's part in tests by taking each answer from the front of a queue filled
 * beforehand. Modal windows, pop-ups, message boxes and dialogs all go through Pop, which logs the
 * call and reports a missing answer; the caller then falls back to a result that lets the code
 * under test go on. ExpectAllUsed is meant for the end of a test, when answers still queued show
 * that an expected question never came.
 */
#include "platform/toolkit/TestHost.h"

#include "platform/toolkit/Menu.h"

namespace tk {

TestHost::TestHost(Failure fail) : fail_(std::move(fail)) {
  SetModalHost(this);
  SetDialogService(this);
  SetClipboardService(&clipboard_);
}

TestHost::~TestHost() {
  // Uninstalled before the members are destroyed, so the global pointers do not outlive the
  // clipboard and queues.
  SetModalHost(nullptr);
  SetDialogService(nullptr);
  SetClipboardService(nullptr);
}

template <class T>
bool TestHost::Pop(std::deque<T>& queue, T& out, const std::string& what) {
  // Logged before the check, so an unexpected call shows in the log too. On false, out keeps the
  // value the caller gave it.
  log_.push_back(what);
  if (queue.empty()) {
    fail_("unexpected " + what);
    return false;
  }
  out = std::move(queue.front());
  queue.pop_front();
  return true;
}

void TestHost::RunModal(Form& form) {
  modalsShown_.push_back(form.Name());
  // typeid gives the window's actual class, matching the key OnModal stored for T; a script queued
  // for a base class is not found.
  auto& queue = scripts_[typeid(form)];
  std::function<void(Form&)> script;
  if (!Pop(queue, script, "Modal: " + form.Name())) {
    Unload(form);
    return;
  }
  script(form);
  // Hidden, unloaded or unloading all count as closed.
  if (form.IsLoaded() && form.LoadState() != Form::State::Unloading && form.Visible()) {
    fail_("modal window " + form.Name() + " still open after its script");
    Unload(form);
  }
}

Menu* TestHost::PopupMenu(Form& /*form*/, Menu& menu) {
  std::function<Menu*(Menu&)> choose;
  if (!Pop(popups_, choose, "PopupMenu: " + menu.Name())) return nullptr;
  return choose(menu);
}

void TestHost::OpenMenu(Form& /*form*/, Menu& menu) {
  log_.push_back("OpenMenu: " + menu.Name());
}

int TestHost::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  std::function<int(int)> answer;
  // Without a queued answer the result is vbCancel, except for a box with only an OK button, which
  // has no Cancel.
  const int result = Pop(msgBoxAnswers_, answer, "MsgBox: " + prompt) ? answer(buttons)
                     : (buttons & 7) == vbOKOnly                      ? vbOK
                                                                      : vbCancel;
  // Recorded after the answer has run, so a box opened by that answer comes first here, while the
  // log has the outer one first.
  msgBoxes_.push_back({prompt, buttons, title, result});
  return result;
}

bool TestHost::InputBox(const std::string& prompt, const std::string& /*title*/, std::string& text) {
  std::optional<std::string> answer;
  // False either when nothing was queued, which also fails the test, or when the queued answer is
  // an empty optional, which plays Cancel.
  if (!Pop(inputAnswers_, answer, "InputBox: " + prompt) || !answer) return false;
  text = *answer;
  return true;
}

FileDialogResult TestHost::FileAnswer(std::deque<std::function<FileDialogResult()>>& answers,
                                      const FileDialogRequest& request, const std::string& kind) {
  fileRequests_.push_back(request);
  std::function<FileDialogResult()> answer;
  return Pop(answers, answer, kind + ": " + request.title) ? answer() : FileDialogResult{};
}

FileDialogResult TestHost::OpenFile(const FileDialogRequest& request) {
  return FileAnswer(openAnswers_, request, "OpenFile");
}

FileDialogResult TestHost::SaveFile(const FileDialogRequest& request) {
  return FileAnswer(saveAnswers_, request, "SaveFile");
}

FolderDialogResult TestHost::BrowseFolder(const FolderDialogRequest& request) {
  folderRequests_.push_back(request);
  FolderDialogResult result;
  Pop(folderAnswers_, result, "BrowseFolder: " + request.title);
  return result;
}

ColorDialogResult TestHost::ChooseColor(const ColorDialogRequest& request) {
  colorRequests_.push_back(request);
  ColorDialogResult result;
  Pop(colorAnswers_, result, "ChooseColor");
  return result;
}

FontDialogResult TestHost::ChooseFont(const FontDialogRequest& /*request*/) {
  FontDialogResult result;
  Pop(fontAnswers_, result, "ChooseFont");
  return result;
}

void TestHost::ExpectAllUsed() {
  for (const auto& [type, queue] : scripts_) {
    if (!queue.empty()) fail_("modal script not used");
  }
  if (!popups_.empty()) fail_("pop-up answer not used");
  if (!msgBoxAnswers_.empty()) fail_("message box answer not used");
  if (!inputAnswers_.empty() || !openAnswers_.empty() || !saveAnswers_.empty() || !folderAnswers_.empty() ||
      !colorAnswers_.empty() || !fontAnswers_.empty()) {
    fail_("dialog answer not used");
  }
}

}  // namespace tk
