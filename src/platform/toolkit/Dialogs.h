#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface/Font.h"

namespace tk {

class Form;

enum MsgBoxStyles {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbSystemModal = 4096,
};
enum MsgBoxResults { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns ("*.jpg;*.png")
  int filterIndex = 1;                                       // 1-based
  std::string initialFolder;
  std::string fileName;
  std::string defaultExtension;
  bool multiSelect = false;
  bool fileMustExist = false;
  bool pathMustExist = false;
  bool overwritePrompt = false;
  Form* owner = nullptr;
};
struct FileDialogResult {
  bool accepted = false;
  std::vector<std::string> files;
  int filterIndex = 1;
};

// Our own folder picker, able to carry a check box and a path box beside the folder tree. The
// path box starts with the initial folder and follows the tree's selection unless it already
// names that folder (compared without regard to case and a trailing "/"); a typed path of more
// than two characters that names a folder moves the selection there, the caret staying.
struct FolderDialogRequest {
  std::string title;
  std::string initialFolder;
  std::string checkBoxCaption;  // empty: no check box
  bool checkBoxValue = false;
  bool showPathBox = false;
  Form* owner = nullptr;
};
// Also after Cancel: the selection, the path box and the check box as the user left them.
struct FolderDialogResult {
  bool accepted = false;
  std::string folder;  // the tree's selected folder; "" when none is selected
  bool checkBoxValue = false;
  std::string pathText;  // the path box's text; "" without a path box
};

struct ColorDialogRequest {
  uint32_t color = 0;  // 0x00BBGGRR
  bool fullOpen = false;
  Form* owner = nullptr;
};
struct ColorDialogResult {
  bool accepted = false;
  uint32_t color = 0;
};

struct FontDialogRequest {
  FontSpec font;
  Form* owner = nullptr;
};
struct FontDialogResult {
  bool accepted = false;
  FontSpec font;
};

// Message boxes and the common dialogs. The display has its own; tests install a scripted one.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
  // False when cancelled.
  virtual bool InputBox(const std::string& prompt, const std::string& title, std::string& text) = 0;
  virtual FileDialogResult OpenFile(const FileDialogRequest& request) = 0;
  virtual FileDialogResult SaveFile(const FileDialogRequest& request) = 0;
  virtual FolderDialogResult BrowseFolder(const FolderDialogRequest& request) = 0;
  virtual ColorDialogResult ChooseColor(const ColorDialogRequest& request) = 0;
  virtual FontDialogResult ChooseFont(const FontDialogRequest& request) = 0;
};

// The service in force: an installed one, else the display's, else one that answers every dialog
// with its default button or Cancel (no display to ask). Once the program's end is asked for
// (platform::EndRequested) nobody answers: a box or dialog asked then is not shown, and one open
// when the end came gives what does nothing, whatever closed it: a box its EndMsgBoxResult, a
// dialog Cancel (a folder dialog asked then keeps the check box as asked).
DialogService& Dialogs();
void SetDialogService(DialogService* service);

// The answer a box gives when nobody can be asked: its default button.
int DefaultMsgBoxResult(int buttons);
// The answer a box gives once the end is asked: the one that does nothing, whatever the default:
// Cancel where there is one, else No, else Abort; OK where it is the only button. The box's
// Escape gives the same.
int EndMsgBoxResult(int buttons);

// The toolkit's own calls; an empty title is the program's title.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");
// "" when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");

}  // namespace tk
