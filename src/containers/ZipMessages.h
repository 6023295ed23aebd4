#pragma once

#include <functional>
#include <string>

// The archive layer's only contact with the language catalogue and the message boxes. Until
// the program wires them in (UseProgramServices), a key answers as itself and an error goes to
// standard error.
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

// A message box of the toolkit (its style and buttons; "" titles it with the program's name)
// between SetFormsTopmost(True) and SetFormsTopmost(False). Returns the button pressed.
int ShowGuardedBox(const std::string& text, int style, const std::string& title);

// Wires both seams to the program: texts from AppLanguage, errors in a guarded box with the
// error icon. The start calls it once.
void UseProgramServices();

}  // namespace ZipMessages
