#pragma once

#include <functional>
#include <string>
#include <vector>

#include "language/LoadedWindows.h"

namespace langtest {

// A list of loaded windows that records which windows a change of language refreshed.
class FakeLoadedWindows : public language::ILoadedWindows {
 public:
  enum class Kind {
    kRefreshes,         // has Uploadlanguage and it works
    kNoUploadlanguage,  // like the resource window: the call by name fails
    kFails,             // its refresh fails part-way
    kThrows,            // its refresh raises an error it does not handle
  };
  struct Window {
    std::string name;
    Kind kind = Kind::kRefreshes;
  };

  int Count() const override { return static_cast<int>(windows.size()); }
  bool CallUploadlanguage(int position) override;

  std::vector<Window> windows;
  // The windows whose Uploadlanguage ran, in call order.
  std::vector<std::string> refreshed;
  // Runs inside each refresh, before it records the window (to load or unload windows then).
  std::function<void(int position)> duringRefresh;
};

}  // namespace langtest
