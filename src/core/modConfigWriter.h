#pragma once

#include <cstdint>
#include <functional>

class ConfigStore;

// The configuration writer: what the resource window's timer tmrReWriteCfg does at each tick
// (its handler tmrReWriteCfg_Timer calls WriterTick), and what a part of the program that needs
// the file written at once calls through that handler.
namespace modConfigWriter {

// The timer's interval from its second tick on.
inline constexpr int32_t kWriterIntervalMs = 5000;
// An interval at or below this marks the writer's first tick (the timer starts at 400 ms).
inline constexpr int32_t kFirstTickIntervalMs = 500;

// Renews the program's file associations; `firstStart` when the start counter says this is the
// first start with this configuration. The registry routines install it.
using AssociationRenewal = std::function<void(bool firstStart)>;

// One tick. The first (while `timerInterval` is still at most 500 ms) only sets 5000 ms and
// writes nothing. Every later one sets 5000 ms, merges the changed slots into the file when
// ConfigChanged is set (a failed merge keeps the marks, so the next tick retries it), and runs
// the association renewal once after a start.
void WriterTick(ConfigStore& store, int32_t& timerInterval, const AssociationRenewal& renewAssociations);

}  // namespace modConfigWriter
