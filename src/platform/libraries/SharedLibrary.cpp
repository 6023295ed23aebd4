/*
 * Loads a shared library when it is first needed and looks up functions in it. IsLoaded, Symbol
 * and LoadedPath each take the mutex and go through LoadLocked, which tries the first folder, then
 * the loader's own search, and records a handle and path or the problem.
 */
#include "platform/libraries/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>

#include "platform/Folders.h"

namespace platform {
namespace {

// dlerror gives null when nothing has failed since it was last asked, and asking clears the error.
std::string LastLoaderError() {
  const char* error = dlerror();
  return error != nullptr ? std::string(error) : std::string("unknown error");
}

// The file the loader really opened (the default search path hides it).
std::string PathOf(void* handle, const std::string& fallback) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr && *map->l_name) {
    return map->l_name;
  }
  return fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string fileName, std::string firstFolder)
    : fileName_(std::move(fileName)), firstFolder_(std::move(firstFolder)) {}

// The caller holds mutex_. One attempt is made per object: a failure is kept too, so a library
// installed later is not noticed by this object.
void SharedLibrary::LoadLocked() {
  if (tried_) return;
  tried_ = true;
  const std::string folder = firstFolder_.empty() ? ProgramFolder() : firstFolder_;
  const std::string besideProgram = folder + "/" + fileName_;
  // RTLD_NOW: a library whose own dependencies are missing fails here, not at a later call.
  handle_ = dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) {
    loadedPath_ = besideProgram;
    return;
  }
  // Fetched before the second dlopen, which would replace the error; the final problem then names
  // both attempts.
  const std::string firstProblem = LastLoaderError();
  // A bare file name without a slash makes dlopen use its search path.
  handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) {
    loadedPath_ = PathOf(handle_, fileName_);
    return;
  }
  problem_ = firstProblem + "; " + LastLoaderError();
}

bool SharedLibrary::IsLoaded() {
  std::lock_guard lock(mutex_);
  LoadLocked();
  return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
  std::lock_guard lock(mutex_);
  LoadLocked();
  if (handle_ == nullptr || name == nullptr) return nullptr;
  // Clears any older error, so that the text read after a failed lookup belongs to this name.
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) problem_ = LastLoaderError();
  return address;
}

std::string SharedLibrary::LoadedPath() {
  std::lock_guard lock(mutex_);
  LoadLocked();
  return loadedPath_;
}

// Does not start a load: the text is empty until another call has tried and failed.
std::string SharedLibrary::Problem() {
  std::lock_guard lock(mutex_);
  return problem_;
}

}  // namespace platform
