#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz target of the page decoder chain: a plain function over any bytes, run by libFuzzer
// (fuzz/, with PELMORAD_FUZZ) and by a deterministic test.
namespace chainfuzz {

// Decodes the bytes through the whole chain as the viewer loads a page, once under each
// extension that picks a different road (every fallback after a failure included), with the real
// decoders and their real limits. False when a result breaks the chain's promises (a code other
// than decoded or failed, a decoded page empty, beyond a surface's limits or with a top byte set);
// crashes, hangs and memory beyond the limits are the sanitizers' and libFuzzer's to find.
bool FuzzDecodeChain(const uint8_t* data, size_t size);

}  // namespace chainfuzz
