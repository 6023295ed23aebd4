#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The ZIP reader's only contact with the language catalogue and the message boxes. Until the
// program wires them in (UseProgramServices, ZipProgramMessages.h), a key answers as itself and
// an error goes to standard error. Nothing here needs the toolkit, so the reader runs without it.
namespace ZipMessages {

using TextSource = std::function<std::string(const std::string& key)>;
// Shows an error box (title, text) between SetFormsTopmost(True) and SetFormsTopmost(False).
using ErrorBox = std::function<void(const std::string& title, const std::string& text)>;

// An empty function restores the default.
void SetTextSource(TextSource source);
void SetErrorBox(ErrorBox box);

// The catalogue's text of a key.
std::string GetString(const std::string& key);
// An error box titled with the text of "ERROR".
void ShowError(const std::string& text);

// While one lives, errors wait in it instead of being shown; Show puts the box back and shows
// them in order (what was not shown by then is dropped). The reader tells damage where it meets
// it; a caller that holds something back meanwhile shows the boxes once it let go.
class HeldErrors {
 public:
  HeldErrors();
  ~HeldErrors();
  HeldErrors(const HeldErrors&) = delete;
  HeldErrors& operator=(const HeldErrors&) = delete;
  void Show();

 private:
  void Restore();

  ErrorBox saved_;
  bool restored_ = false;
  std::vector<std::pair<std::string, std::string>> held_;  // title, text
};

}  // namespace ZipMessages
