#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz target of the codecs layer: a plain function over any bytes, run by libFuzzer (fuzz/,
// with PELMORAD_FUZZ) and by a deterministic test.
namespace decodefuzz {

// Decodes the bytes in every decoder role, with limits small enough to keep each input quick.
// False when a result breaks the layer's promises (a decoded picture empty, beyond the limits or
// with a top byte set); crashes, hangs and leaks are the sanitizers' and libFuzzer's to find.
bool FuzzDecode(const uint8_t* data, size_t size);

}  // namespace decodefuzz
