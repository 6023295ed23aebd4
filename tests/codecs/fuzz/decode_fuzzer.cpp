// libFuzzer entry; scripts/fuzz makes its seeds with decode_seeds and runs it with a time and
// memory bound per input.
#include "../DecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!decodefuzz::FuzzDecode(data, size)) __builtin_trap();
  return 0;
}
