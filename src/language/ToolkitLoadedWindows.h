#pragma once

#include "language/LoadedWindows.h"

namespace language {

// The toolkit's loaded forms, as the change of language walks them.
class ToolkitLoadedWindows final : public ILoadedWindows {
 public:
  int Count() const override;
  bool CallUploadlanguage(int position) override;
};

// The one instance the program's catalogue uses.
ILoadedWindows& ProgramWindows();

}  // namespace language
