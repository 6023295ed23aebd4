#pragma once

// The slot of one kind of hooks, the one idiom of a seam: a call up to a layer above (installed at
// start), or an outside effect a test replaces. A default-made Hooks object answers until one is
// installed; where the real behaviour sits at or below the seam, that default is the real one.
namespace core {

template <class Hooks>
class HookSlot {
 public:
  static Hooks& Current() {
    static Hooks defaults;
    return installed_ != nullptr ? *installed_ : defaults;
  }
  // Installs hooks (not owned); nullptr restores the defaults.
  static void Install(Hooks* hooks) { installed_ = hooks; }

  // Installs hooks for the lifetime of the object (tests).
  class Scoped {
   public:
    explicit Scoped(Hooks& hooks) : previous_(installed_) { Install(&hooks); }
    // Puts back what was installed before, so scopes may nest (a fixture's and a test's own).
    ~Scoped() { Install(previous_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    Hooks* previous_;
  };

 private:
  static inline Hooks* installed_ = nullptr;
};

}  // namespace core
