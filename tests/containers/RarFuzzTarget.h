#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rarfuzz {

// Lists the bytes as a RAR archive the way the helper does, in process and with no tool started,
// sends the listing through the text the helper answers with, and classifies each name as the
// listers do; false when the text does not bring the listing back unchanged.
bool FuzzRarListing(const uint8_t* data, size_t size);

// The most a fuzzed extraction may write of one entry.
inline constexpr uint64_t kFuzzEntryCap = 8 << 10;

// Writes the bytes to a file in `folder` (which exists) and extracts its first entries the way
// the helper does, in process, each under a cap of kFuzzEntryCap, into that folder; false when an
// extraction leaves a file past the cap, a temporary file, or a file it did not answer with kOk.
bool FuzzRarExtraction(const uint8_t* data, size_t size, const std::string& folder);

}  // namespace rarfuzz
