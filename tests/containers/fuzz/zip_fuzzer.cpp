// libFuzzer entry; run with a time bound, e.g. fuzz_zip -max_total_time=30 tests/containers/fuzz/corpus/zip
#include "../FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zipfuzz::FuzzZipArchive(data, size)) __builtin_trap();
  return 0;
}
