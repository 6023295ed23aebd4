#pragma once

// The slot of one kind of hooks: what a part of the program calls to reach parts built on top of
// it. The program installs the real hooks at start; until then, and in tests that install none,
// a default-made Hooks object answers.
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
    explicit Scoped(Hooks& hooks) { Install(&hooks); }
    ~Scoped() { Install(nullptr); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
  };

 private:
  static inline Hooks* installed_ = nullptr;
};

}  // namespace core
