/*
 * Recolours a run of pixels by looking up each normalised channel in its own table and packing the
 * three results into one value. MapChannels picks the eight-wide AVX2 loop when the processor has
 * it and the scalar loop otherwise. Both apply the same normalisation, so the choice changes speed
 * and not the result.
 */
#include "libs/tintrel/ChannelMaps.h"

#include "libs/tintrel/Lanes.h"

namespace tintrel {
namespace {

void MapPlainly(const ChannelMaps& maps, int32_t from, int32_t count, const int32_t* source, int32_t* destination) {
  for (int32_t i = from; i < count; ++i) {
    const uint32_t c = NormalisedColour(source[i]);
    destination[i] = PackColour(maps.r[c >> 16], maps.g[(c >> 8) & 0xFF], maps.b[c & 0xFF]);
  }
}

#ifdef TINTREL_HAS_LANES
__attribute__((target("avx2"))) inline __m256i Mapped(const ChannelMap& map, __m256i c, int shift) {
  // ChannelLanes masks each index to 0..255, which keeps the gather inside the table.
  return _mm256_i32gather_epi32(map.data(), ChannelLanes(c, shift), sizeof(int32_t));
}

// Each channel's entries gathered eight at a time.
__attribute__((target("avx2"))) void MapInLanes(const ChannelMaps& maps, int32_t count, const int32_t* source,
                                                int32_t* destination) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i c = NormalisedLanes(LoadLanes(source + i));
    const __m256i packed = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_slli_epi32(Mapped(maps.r, c, 16), 16), _mm256_slli_epi32(Mapped(maps.g, c, 8), 8)),
        Mapped(maps.b, c, 0));
    StoreLanes(destination + i, packed);
  }
  // With count 19 the loop stops at i = 16 and pixels 16 to 18 are mapped here.
  MapPlainly(maps, i, count, source, destination);
}
#endif

}  // namespace

void MapChannels(const ChannelMaps& maps, int32_t count, const int32_t* source, int32_t* destination) {
#ifdef TINTREL_HAS_LANES
  if (HaveAvx2()) {
    MapInLanes(maps, count, source, destination);
    return;
  }
#endif
  MapPlainly(maps, 0, count, source, destination);
}

}  // namespace tintrel
