#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz targets of the archive decoders: plain functions over any bytes, run by libFuzzer
// (fuzz/, with PELMORAD_FUZZ) and by a deterministic test. False means a finding that is not
// a crash (a disagreement with the reference decoder).
namespace zipfuzz {

bool FuzzInflate(const uint8_t* data, size_t size);
bool FuzzReduce(const uint8_t* data, size_t size);
// Opens the bytes as an archive file and unpacks every entry; false when anything was written
// outside the target folder.
bool FuzzZipArchive(const uint8_t* data, size_t size);

}  // namespace zipfuzz
