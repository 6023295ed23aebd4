#pragma once

#include <mutex>
#include <optional>
#include <string>

// Libraries the program binds by file name when it first needs them: its own folder first,
// then the system's default search path. A library is never unloaded. One that cannot be
// loaded, or a function it lacks, is a "library missing" state that callers test: nothing
// throws and nothing crashes.
namespace platform {

class SharedLibrary {
 public:
  // fileName such as "libtintrel.so"; firstFolder is searched before the default path (empty:
  // the program folder, read when the library is first needed).
  explicit SharedLibrary(std::string fileName, std::string firstFolder = {});
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads on the first call; false from then on when the library could not be loaded.
  bool IsLoaded();
  bool IsMissing() { return !IsLoaded(); }
  // The address of an exported function or object; nullptr when it or the library is missing.
  void* Symbol(const char* name);
  const std::string& FileName() const { return fileName_; }
  // Where the library was loaded from (empty when missing), and why it is missing.
  std::string LoadedPath();
  std::string Problem();

 private:
  void LoadLocked();

  std::string fileName_;
  std::string firstFolder_;
  std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string loadedPath_;
  std::string problem_;
};

// One function of a SharedLibrary, resolved when first called and kept.
template <typename Signature>
class LibraryFunction;

template <typename R, typename... Args>
class LibraryFunction<R(Args...)> {
 public:
  LibraryFunction(SharedLibrary& library, const char* name) : library_(library), name_(name) {}
  LibraryFunction(const LibraryFunction&) = delete;
  LibraryFunction& operator=(const LibraryFunction&) = delete;

  bool IsAvailable() { return Resolve() != nullptr; }

  // The function's result, or nullopt when the library or the function is missing.
  std::optional<R> operator()(Args... args) {
    Pointer function = Resolve();
    if (function == nullptr) return std::nullopt;
    return function(args...);
  }

 private:
  using Pointer = R (*)(Args...);

  Pointer Resolve() {
    std::call_once(resolved_, [this] { function_ = reinterpret_cast<Pointer>(library_.Symbol(name_)); });
    return function_;
  }

  SharedLibrary& library_;
  const char* name_;
  std::once_flag resolved_;
  Pointer function_ = nullptr;
};

}  // namespace platform
