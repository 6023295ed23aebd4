// libFuzzer entry; run with a time bound, e.g. fuzz_rar -max_total_time=30 tests/containers/fuzz/corpus/rar
#include "../RarFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!rarfuzz::FuzzRarListing(data, size)) __builtin_trap();
  return 0;
}
