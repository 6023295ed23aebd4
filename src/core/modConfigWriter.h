#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/AssociationStore.h"
#include "core/ConfigStore.h"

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
// the association renewal once after a start, unless the program's end is asked for. `step` goes
// with that merge (ConfigStore::MergeStep): what must be added to the file's own values, under
// the same lock as the write.
void WriterTick(ConfigStore& store, int32_t& timerInterval, const AssociationRenewal& renewAssociations,
                const ConfigStore::MergeStep& step = {});

// The association the renewal writes; the build number is the digits of the ProgID.
inline constexpr const char* kProgId = "Pelmorad_2_820";
inline constexpr int32_t kProgramBuild = 2820;
inline constexpr const char* kAssociationDescription = "Pelmorad";

// Makes the program (programFolder, programName) the opener of `extension` under kProgId with
// kAssociationDescription and the icon `icon` draws.
void RegisterProgramExtension(core::AssociationStore& store, const std::string& extension,
                              const std::string& programFolder, const std::string& programName,
                              const core::IconDrawer& icon);

// The renewal: for "cbr", "cbz", "cba", "cb7", "cbt" (taken from any other program) and "jpg",
// "jpeg", "jpe", "bmp", "png", "webp", "heic", "heif", "tif", "jfif" (renewed only when they are
// an older build's of this program), in this order, registers the program unless the extension
// already has this build's association (at the first start only a newer one) or a newer build's.
// Each registration installs the icon `icon` draws. A registration that fails is not retried and
// keeps the others going.
void RenewAssociations(core::AssociationStore& store, bool firstStart, const std::string& programFolder,
                       const std::string& programName, const core::IconDrawer& icon);

}  // namespace modConfigWriter
