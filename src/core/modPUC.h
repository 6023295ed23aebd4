#pragma once

#include <string>
#include <string_view>

#include "language/MakerSite.h"

// The text scrambler: short texts (stored web addresses, the start counter, remembered archive
// passwords) turned into decimal digits and back, three digits per byte of the UTF-8 text. A
// disguise against casual reading, not encryption. The digit format is fixed: changing either
// scheme breaks existing configuration and password files.
namespace modPUC {

// The host of the program's web site, as stored links to it are written.
inline constexpr std::string_view kMakerHost = PELMORAD_MAKER_HOST;

// The fixed value of cfg::kFixedMarkerSlot: EncodeString("Pelmorad"). Nothing reads it.
inline constexpr std::string_view kConfigMarker = "182369141306498180194333";

// First scheme: configuration values, web addresses, the hidden command words.
std::string EncodeString(std::string_view text);
// True with the text in `output`; false for a length not a multiple of 3, a group that is not
// three digits, or a code outside 0..255 (`output` may then hold what came before).
bool TryDecodeString(std::string_view scrambled, std::string& output);
// The text, or "ERROR". With `secureLinks`, plain-web links to the program's site become
// encrypted-web links (also in the "\\" spelling).
std::string DecodeString(std::string_view scrambled, bool secureLinks);

// Second scheme: remembered archive passwords only. "" when the input cannot be decoded.
std::string EncodeString2(std::string_view text);
std::string DecodeString2(std::string_view scrambled);

}  // namespace modPUC
