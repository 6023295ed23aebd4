// libFuzzer entry; run with a time bound, e.g. fuzz_inflate -max_total_time=30 tests/containers/fuzz/corpus/inflate
#include "../FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zipfuzz::FuzzInflate(data, size)) __builtin_trap();
  return 0;
}
