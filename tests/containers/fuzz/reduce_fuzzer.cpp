// libFuzzer entry; run with a time bound, e.g. fuzz_reduce -max_total_time=30 tests/containers/fuzz/corpus/reduce
#include "../FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zipfuzz::FuzzReduce(data, size)) __builtin_trap();
  return 0;
}
