#include "language/ToolkitLoadedWindows.h"

#include <vector>

#include "platform/toolkit/Forms.h"

namespace language {

int ToolkitLoadedWindows::Count() const {
  return static_cast<int>(tk::Forms().size());
}

bool ToolkitLoadedWindows::CallUploadlanguage(int position) {
  // The list is taken anew at each call: a refresh may unload windows.
  std::vector<tk::Form*> forms = tk::Forms();
  if (position < 0 || position >= static_cast<int>(forms.size())) return false;
  return tk::CallByName(*forms[position], "Uploadlanguage");
}

ILoadedWindows& ProgramWindows() {
  static ToolkitLoadedWindows windows;
  return windows;
}

}  // namespace language
