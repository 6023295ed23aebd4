#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

// The rule by which the windows' procedures run most of their steps: one that fails is skipped
// and the next one runs, as a person would rather see the rest done than nothing.
namespace core {

// Runs `step` and swallows every exception it throws: std::exception and its kinds (std::bad_alloc
// included) and anything else thrown. Debug builds write "step skipped: <what>" to standard error,
// so a step that keeps failing is seen while developing.
void RunSkipping(const std::function<void()>& step);

// Runs the steps in order as RunSkipping does, none once the program's end is asked for
// (platform::EndRequested): for steps that each open, start or ask something new.
void RunUntilTheEnd(const std::vector<std::function<void()>>& steps);

// What `thrown` says of itself: what() for a std::exception, "unknown" for anything else.
std::string WhatWasThrown(const std::exception_ptr& thrown);

}  // namespace core
