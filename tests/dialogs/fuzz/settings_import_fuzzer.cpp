// The settings export reader and merger over any bytes, against small current stores.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogs/SettingsTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto merge =
      dialogs::ReadExportFile(bytes, {"", "11 4", "12 7", "11 2", "x"}, {"0*0", "50*5", "70*x", "900*1", "bad"});
  if (merge) {
    dialogs::JoinLines(merge->positionLines);
    dialogs::JoinLines(merge->ratingLines);
    dialogs::KeepProgramPaths(merge->configSection, {"a", "b"});
  }
  return 0;
}
