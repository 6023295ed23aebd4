#include "RarFuzzTarget.h"

#include <string_view>

#include "containers/modArchiveNames.h"
#include "platform/archivers/RarCore.h"
#include "platform/archivers/RarHeaders.h"

namespace rarfuzz {

bool FuzzRarListing(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::rar::WalkRarBytes(bytes);
  const platform::rar::CoreListing listing = platform::rar::ListArchiveBytes(bytes);
  platform::rar::CoreListing back;
  if (!platform::rar::Parse(platform::rar::Serialize(listing), back)) return false;
  if (back.entries.size() != listing.entries.size() || back.code != listing.code ||
      back.skipFailed != listing.skipFailed) {
    return false;
  }
  for (size_t i = 0; i < listing.entries.size(); ++i) {
    const platform::rar::CoreEntry& entry = listing.entries[i];
    if (back.entries[i].name != entry.name || back.entries[i].encrypted != entry.encrypted) return false;
    // What a lister and an extractor make of the name: a page or not, and a file inside its folder.
    const std::string file = modArchiveNames::ExtractedFileName(entry.name);
    if (file.rfind("../", 0) == 0 || file.find("/../") != std::string::npos || (!file.empty() && file[0] == '/')) {
      return false;
    }
    const size_t dot = entry.name.rfind('.');
    modArchiveNames::IsPageExtension(dot == std::string::npos ? "" : entry.name.substr(dot + 1));
  }
  return true;
}

}  // namespace rarfuzz
