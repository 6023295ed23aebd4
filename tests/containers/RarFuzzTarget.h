#pragma once

#include <cstddef>
#include <cstdint>

namespace rarfuzz {

// Lists the bytes as a RAR archive the way the helper does, in process and with no tool started,
// sends the listing through the text the helper answers with, and classifies each name as the
// listers do; false when the text does not bring the listing back unchanged.
bool FuzzRarListing(const uint8_t* data, size_t size);

}  // namespace rarfuzz
