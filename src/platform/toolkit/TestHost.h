#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/ModalHost.h"

namespace tk {

class Menu;

// Stands in for the user while a test runs: modal windows play a script queued for their class,
// message boxes and dialogs take queued answers, and every call is recorded. Anything nobody
// expected fails the test through the failure callback and is answered with Cancel, so a test
// never waits for a dialog. Installs itself for its lifetime.
class TestHost : public ModalHost, public DialogService {
 public:
  using Failure = std::function<void(const std::string& message)>;
  explicit TestHost(Failure fail);
  ~TestHost() override;
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // The next modal showing of window class T runs this script (fill controls, press buttons); the
  // window must be closed when it returns.
  template <class T>
  void OnModal(std::function<void(T&)> script) {
    scripts_[typeid(T)].push_back([script](Form& form) { script(static_cast<T&>(form)); });
  }
  // The next pop-up menu: returns the item to choose, or nullptr to close it.
  void OnPopup(std::function<Menu*(Menu& menu)> choose) { popups_.push_back(std::move(choose)); }

  void AnswerMsgBox(int result) {
    msgBoxAnswers_.push_back([result](int) { return result; });
  }
  // The next message box runs `answer` while it is open, and gives its result.
  void AnswerMsgBox(std::function<int()> answer) {
    msgBoxAnswers_.push_back([answer = std::move(answer)](int) { return answer(); });
  }
  // The same, told the box's buttons (to press its default, DefaultMsgBoxResult).
  void AnswerMsgBox(std::function<int(int buttons)> answer) { msgBoxAnswers_.push_back(std::move(answer)); }
  void AnswerInputBox(std::optional<std::string> text) { inputAnswers_.push_back(std::move(text)); }
  void AnswerOpenFile(FileDialogResult result) {
    AnswerOpenFileBy([result] { return result; });
  }
  void AnswerSaveFile(FileDialogResult result) {
    AnswerSaveFileBy([result] { return result; });
  }
  // The next file dialog runs `answer` while it is open, and gives its result.
  void AnswerOpenFileBy(std::function<FileDialogResult()> answer) { openAnswers_.push_back(std::move(answer)); }
  void AnswerSaveFileBy(std::function<FileDialogResult()> answer) { saveAnswers_.push_back(std::move(answer)); }
  void AnswerFolder(FolderDialogResult result) { folderAnswers_.push_back(std::move(result)); }
  void AnswerColor(ColorDialogResult result) { colorAnswers_.push_back(result); }
  void AnswerFont(FontDialogResult result) { fontAnswers_.push_back(std::move(result)); }

  struct MsgBoxCall {
    std::string prompt;
    int buttons;
    std::string title;
    int result;
  };
  const std::vector<MsgBoxCall>& MsgBoxes() const { return msgBoxes_; }
  const std::vector<std::string>& ModalsShown() const { return modalsShown_; }
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<FolderDialogRequest>& FolderRequests() const { return folderRequests_; }
  const std::vector<ColorDialogRequest>& ColorRequests() const { return colorRequests_; }
  // Every call in order, one line each ("MsgBox: text", "Modal: frmX", "OpenFile: title", ...).
  const std::vector<std::string>& Log() const { return log_; }
  MemoryClipboard& ClipboardContents() { return clipboard_; }

  // Fails the test for every queued script or answer nobody used.
  void ExpectAllUsed();

  void RunModal(Form& form) override;
  Menu* PopupMenu(Form& form, Menu& menu) override;
  void OpenMenu(Form& form, Menu& menu) override;
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  bool InputBox(const std::string& prompt, const std::string& title, std::string& text) override;
  FileDialogResult OpenFile(const FileDialogRequest& request) override;
  FileDialogResult SaveFile(const FileDialogRequest& request) override;
  FolderDialogResult BrowseFolder(const FolderDialogRequest& request) override;
  ColorDialogResult ChooseColor(const ColorDialogRequest& request) override;
  FontDialogResult ChooseFont(const FontDialogRequest& request) override;

 private:
  template <class T>
  bool Pop(std::deque<T>& queue, T& out, const std::string& what);
  FileDialogResult FileAnswer(std::deque<std::function<FileDialogResult()>>& answers, const FileDialogRequest& request,
                              const std::string& kind);

  Failure fail_;
  std::map<std::type_index, std::deque<std::function<void(Form&)>>> scripts_;
  std::deque<std::function<Menu*(Menu&)>> popups_;
  std::deque<std::function<int(int buttons)>> msgBoxAnswers_;
  std::deque<std::optional<std::string>> inputAnswers_;
  std::deque<std::function<FileDialogResult()>> openAnswers_, saveAnswers_;
  std::deque<FolderDialogResult> folderAnswers_;
  std::deque<ColorDialogResult> colorAnswers_;
  std::deque<FontDialogResult> fontAnswers_;
  std::vector<MsgBoxCall> msgBoxes_;
  std::vector<std::string> modalsShown_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<FolderDialogRequest> folderRequests_;
  std::vector<ColorDialogRequest> colorRequests_;
  std::vector<std::string> log_;
  MemoryClipboard clipboard_;
};

}  // namespace tk
