#include "containers/ZipProgramMessages.h"

#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"

namespace ZipMessages {

int ShowGuardedBox(const std::string& text, int style, const std::string& title) {
  modMainStart::SetFormsTopmost(true);
  int answer = tk::MsgBox(text, style, title);
  modMainStart::SetFormsTopmost(false);
  return answer;
}

void UseProgramServices() {
  SetTextSource([](const std::string& key) { return AppLanguage.GetString(key); });
  SetErrorBox([](const std::string& title, const std::string& text) { ShowGuardedBox(text, tk::vbCritical, title); });
}

}  // namespace ZipMessages
