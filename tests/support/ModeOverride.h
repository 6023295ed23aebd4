#pragma once

// Tests run as root, and root writes into any folder and over any file whatever their modes.
// These set that power aside (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH of the calling thread),
// so a test sees a read-only file or folder refuse writes as it refuses them to a user. For
// another user they do nothing.
namespace pmtest {

// For a child process that never needs the power back; false when it could not be set aside.
bool SetAsideModeOverride();

// Sets the power aside while the object lives, and gives it back afterwards.
class ModesEnforced {
 public:
  ModesEnforced();
  ~ModesEnforced();
  ModesEnforced(const ModesEnforced&) = delete;
  ModesEnforced& operator=(const ModesEnforced&) = delete;

  // False when the modes still do not bind this process (root that could not give up the power).
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  bool restore_ = false;
  unsigned saved_[2] = {};
};

}  // namespace pmtest
