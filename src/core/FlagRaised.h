#pragma once

namespace core {

// Raises a flag for as long as it lives and lowers it however the scope ends, so that one failure
// cannot leave the flag raised for good.
class FlagRaised {
 public:
  explicit FlagRaised(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagRaised() { flag_ = false; }
  FlagRaised(const FlagRaised&) = delete;
  FlagRaised& operator=(const FlagRaised&) = delete;

 private:
  bool& flag_;
};

}  // namespace core
