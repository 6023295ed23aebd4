#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/Toolkit.h"

// What the settings dialogs that try their choices on the shown page share in their texts.
namespace ui {

// The bottom row: Preview, Apply, OK and Cancel.
void SetPreviewRowTexts(tk::CheckBox& preview, tk::CommandButton& apply, tk::CommandButton& ok,
                        tk::CommandButton& cancel);

// A drop-down list filled anew with `items`, its selection kept; `loaded` is false meanwhile, so
// that selecting the kept entry again counts as no choice of the user's.
void RefillKeepingSelection(tk::ComboBox& list, const std::vector<std::string>& items, bool& loaded);

}  // namespace ui
