#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/HookSlot.h"
#include "core/PathOpenerHooks.h"

namespace pmtest {

// A test's own path opener while it lives, to record the opens or make them fail. An open
// without a call of its own goes on to the opener in place before it.
class ScopedPathOpener : private core::PathOpenerHooks {
 public:
  using OpenPathCall = std::function<void(const std::string& path, bool recursive, bool fromOutside, int32_t source,
                                          int16_t startPage, bool append)>;
  using OpenFolderCall = std::function<bool(const std::string& folder, const std::string& selectName, bool recursive,
                                            bool append, int32_t source)>;
  explicit ScopedPathOpener(OpenPathCall openPath, OpenFolderCall openFolder = nullptr)
      : openPath_(std::move(openPath)),
        openFolder_(std::move(openFolder)),
        before_(core::CurrentPathOpenerHooks()),
        installed_(*this) {}

 private:
  void OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                bool append) override {
    if (openPath_)
      openPath_(path, recursive, fromOutside, source, startPage, append);
    else
      before_.OpenPath(path, recursive, fromOutside, source, startPage, append);
  }
  bool CanOpen(const std::string& path) override { return before_.CanOpen(path); }
  bool OpenFolder(const std::string& folder, const std::string& selectName, bool recursive, bool append,
                  int32_t source) override {
    return openFolder_ ? openFolder_(folder, selectName, recursive, append, source)
                       : before_.OpenFolder(folder, selectName, recursive, append, source);
  }

  OpenPathCall openPath_;
  OpenFolderCall openFolder_;
  core::PathOpenerHooks& before_;
  core::ScopedPathOpenerHooks installed_;
};

}  // namespace pmtest
