// libFuzzer entry; scripts/fuzz runs it over the decoders' seeds with a time and memory bound per
// input.
#include "../ChainFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!chainfuzz::FuzzDecodeChain(data, size)) __builtin_trap();
  return 0;
}
