#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// The path opener (app::OpenPath and ui::OpenFolder), which the main window's commands and
// the comic manager reach below it. A call up, installed at start; without it nothing opens and
// no folder is listed. Tests put their own in place to record the opens or make them fail.
namespace core {

class PathOpenerHooks {
 public:
  virtual ~PathOpenerHooks() = default;

  // Opens a folder, picture, archive, PDF file or video by the path's kind (app::OpenPath).
  virtual void OpenPath(const std::string& /*path*/, bool /*recursive*/, bool /*fromOutside*/, int32_t /*source*/,
                        int16_t /*startPage*/, bool /*append*/) {}
  // Whether OpenPath would open the path (it exists, can be read, is of a kind the program opens):
  // what asks for it gives way to the work under way only then.
  virtual bool CanOpen(const std::string& /*path*/) { return true; }
  // The open archive changed on disk since it was listed, and a page asked of it is not there:
  // it is to be listed again as the same document, at the page asked for (app::ListArchiveAgain).
  // Told at every such page until it is done, the last one asked counting.
  virtual void ListArchiveAgain(const std::string& /*archive*/) {}
  // Lists a folder's images as the page list (ui::OpenFolder); true when the list was
  // replaced.
  virtual bool OpenFolder(const std::string& /*folder*/, const std::string& /*selectName*/, bool /*recursive*/,
                          bool /*append*/, int32_t /*source*/) {
    return false;
  }
};

// The hooks in force; the program installs its own with HookSlot<PathOpenerHooks>::Install.
inline PathOpenerHooks& CurrentPathOpenerHooks() {
  return HookSlot<PathOpenerHooks>::Current();
}
using ScopedPathOpenerHooks = HookSlot<PathOpenerHooks>::Scoped;

}  // namespace core
