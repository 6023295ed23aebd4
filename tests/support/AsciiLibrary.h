#pragma once

#include "platform/libraries/GlyphorLibrary.h"
#include "support/TestFolders.h"

// The ASCII-art library in force while it lives: the built one, or (not `present`) one found
// nowhere. A test program using it names the built library's file in GLYPHOR_BUILT_LIBRARY.
namespace pmtest {

class ScopedAsciiLibrary {
 public:
  explicit ScopedAsciiLibrary(bool present)
      : library_(present ? platform::GlyphorLibrary::kFileName : "libglyphor-missing.so",
                 present ? FolderOf(GLYPHOR_BUILT_LIBRARY) : FreshFolder("no-glyphor")) {}
  ScopedAsciiLibrary(const ScopedAsciiLibrary&) = delete;
  ScopedAsciiLibrary& operator=(const ScopedAsciiLibrary&) = delete;

 private:
  platform::GlyphorLibrary library_;
  platform::ScopedGlyphor installed_{library_};
};

}  // namespace pmtest
