/*
 * Hands ZipMessages two functions that capture nothing, so each text is looked up in AppLanguage
 * at the time it is asked for.
 */
#include "containers/ZipProgramMessages.h"

#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"

namespace ZipMessages {

void UseProgramServices() {
  SetTextSource([](const std::string& key) { return AppLanguage.GetString(key); });
  SetErrorBox([](const std::string& title, const std::string& text) {
    modMainStart::ShowGuardedBox(text, tk::vbCritical, title);
  });
}

}  // namespace ZipMessages
