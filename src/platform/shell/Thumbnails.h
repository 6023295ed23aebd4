#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/surface/Surface.h"

// Thumbnails through the desktop's shared thumbnail cache ($XDG_CACHE_HOME/thumbnails), so the
// program and the desktop's file managers reuse each other's entries.
namespace platform {

// "file://" and the absolute path, percent-encoded as GLib encodes file names.
std::string ThumbnailUri(const std::string& absolutePath);
// The lower-case hexadecimal MD5 of the URI: the entry's name without ".png".
std::string ThumbnailHash(const std::string& uri);
// $XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails.
std::string ThumbnailCacheFolder();

enum class ThumbnailSource { None, Cache, Made };

struct Thumbnail {
  ThumbnailSource source = ThumbnailSource::None;
  tk::Bitmap32 picture;    // 0x00RRGGBB, at most the cache size's side; empty on failure
  std::string storedPath;  // the entry written; "" when nothing was stored
};

// A thumbnail whose longest side is at least `side` where the picture allows: a valid cache entry
// of the smallest size that large, else one made from the file (reduced while decoding), fitted
// within the size's square, never enlarged, and stored. Sides above the largest size are made and
// not stored, as are thumbnails of files in the system temporary folder, the work folders' root or
// the cache itself, and any when the cache cannot be written. None for a path that is not a file
// or cannot be decoded. A caller that has read the file already gives its `bytes`: they are made
// into the thumbnail, and the file is not read again.
Thumbnail GetThumbnail(const std::string& absolutePath, int side, std::optional<std::string_view> bytes = std::nullopt);

}  // namespace platform
