/*
 * Switches the catalogue first, then stores the index, even when that language was already
 * selected.
 */
#include "language/LanguageMenu.h"

#include <string>

#include "language/CLanguage.h"

namespace language {

void ChangeLanguage(CLanguage& catalogue, int16_t index, ISettingsChange& settings) {
  catalogue.SetLanguageSelected(index);
  settings.ChangeSetting(kLanguageConfigSlot, std::to_string(index));
}

}  // namespace language
