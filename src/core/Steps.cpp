/*
 * Runs steps so that an exception from one does not stop those after it, and puts a thrown value
 * into words for the debug message.
 */
#include "core/Steps.h"

#include <iostream>

#include "core/ProgramBuild.h"
#include "platform/EndRequest.h"

namespace core {

void RunSkipping(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    if (modMainStart::ThisBuildVariant().debug)
      std::cerr << "step skipped: " << WhatWasThrown(std::current_exception()) << '\n';
  }
}

void RunUntilTheEnd(const std::vector<std::function<void()>>& steps) {
  for (const std::function<void()>& step : steps) {
    // Asked again before each step, so a step that itself brings about the end stops the rest.
    if (platform::EndRequested()) return;
    RunSkipping(step);
  }
}

std::string WhatWasThrown(const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown";
  }
}

}  // namespace core
