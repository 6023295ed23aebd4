// libFuzzer entry; run with a time bound, e.g.
// fuzz_rar_extract -max_total_time=30 tests/containers/fuzz/corpus/rar tests/containers/fuzz/corpus/rar-extract
#include <stdlib.h>

#include <string>

#include "../RarFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One folder for the run, in the temporary folder the runner chose.
  static const std::string folder = [] {
    const char* parent = getenv("TMPDIR");
    std::string pattern = std::string(parent ? parent : "/tmp") + "/rar-extract-XXXXXX";
    return std::string(mkdtemp(pattern.data()) ? pattern : "");
  }();
  if (folder.empty()) __builtin_trap();
  if (!rarfuzz::FuzzRarExtraction(data, size, folder)) __builtin_trap();
  return 0;
}
