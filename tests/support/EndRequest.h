#pragma once

#include "platform/EndRequest.h"

namespace pmtest {

// Clears the request of the program's end when it goes: for tests in which the end is asked for.
class EndRequestCleared {
 public:
  EndRequestCleared() = default;
  ~EndRequestCleared() { platform::ClearEndRequest(); }
  EndRequestCleared(const EndRequestCleared&) = delete;
  EndRequestCleared& operator=(const EndRequestCleared&) = delete;
};

// The program's end asked for, as a termination signal does, for the life of the object.
class ScopedEndRequest : public EndRequestCleared {
 public:
  ScopedEndRequest() { platform::RequestEnd(); }
};

}  // namespace pmtest
