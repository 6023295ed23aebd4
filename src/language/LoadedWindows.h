#pragma once

namespace language {

// The toolkit's list of loaded windows, as a change of language walks it. The toolkit supplies
// the real list; until one is installed the catalogue sees no windows.
class ILoadedWindows {
 public:
  virtual ~ILoadedWindows() = default;
  // The number of windows loaded now.
  virtual int Count() const = 0;
  // Calls the public operation Uploadlanguage of the window at `position` (0-based, in the order
  // of loading). False when no window stands at that position any more, the window has no such
  // operation, or its refresh failed.
  virtual bool CallUploadlanguage(int position) = 0;
};

}  // namespace language
