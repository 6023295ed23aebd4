#pragma once

#include <cstdint>

#include "viewer/ReadAheadLane.h"

namespace pmtest {

// A read-ahead lane that counts the jobs posted to it and runs none, installed while it lives.
class CountingLane : public viewer::ReadAheadLane {
 public:
  uint64_t Post(Job) override { return ++posted; }
  void Cancel(uint64_t) override {}
  uint64_t posted = 0;

 private:
  viewer::ScopedReadAheadLane installed_{*this};
};

}  // namespace pmtest
