/*
 * Finds a file's thumbnail in the shared PNG cache or makes one by decoding the file. The file's
 * URI is hashed into the entry's name, and the cache sizes are tried upwards from the smallest
 * that suffices; an entry counts only when its text keys match the file. On a miss the picture is
 * decoded at the chosen size and, unless the file lies in an excluded folder, stored for the next
 * call. A store that fails still leaves the caller with the picture.
 */
#include "platform/shell/Thumbnails.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Encoders.h"
#include "platform/qt/QtConvert.h"

namespace platform {
namespace {

struct CacheSize {
  const char* folder;
  int side;
};
// In ascending order, which GetThumbnail relies on to meet the smallest sufficient size first.
constexpr CacheSize kSizes[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

struct SourceFile {
  std::string uri;
  int64_t mtime = 0;  // whole seconds
  int64_t size = 0;
  int width = 0, height = 0;  // the picture's own size, once decoded
};

// The added "/" makes the match end at a folder name: "/tmp" holds "/tmp/a.png" but not
// "/tmpfiles/a.png". An empty folder holds nothing.
bool IsUnder(const std::string& path, std::string folder) {
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  return path.compare(0, folder.size(), folder) == 0;
}

// Resolves links, so that two spellings of one place compare equal in IsUnder. A path that cannot
// be resolved, such as a cache folder not made yet, is used as it stands.
std::string RealFolder(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return out;
}

// An entry is valid for the file's URI, modification time and, when the entry says, its size.
bool EntryValid(const QImage& entry, const SourceFile& file) {
  if (entry.text("Thumb::URI").toStdString() != file.uri) return false;
  bool ok = false;
  // A missing key reads as 0, which would match a file dated 0; `ok` tells the two apart.
  if (entry.text("Thumb::MTime").toLongLong(&ok) != file.mtime || !ok) return false;
  const QString size = entry.text("Thumb::Size");
  return size.isEmpty() || size.toLongLong() == file.size;
}

bool ReadEntry(const std::string& path, const SourceFile& file, tk::Bitmap32& out) {
  QImageReader reader(QString::fromStdString(path), "png");
  // Qt's reader sees only some text chunks before the pixels are read.
  const QSize size = reader.size();
  // 1024 is the largest side in kSizes. The size is checked before the pixels are decoded, so an
  // oversized picture costs no memory.
  if (!size.isValid() || size.width() > 1024 || size.height() > 1024) return false;
  const QImage image = reader.read();
  // `out` is assigned only after the entry has proved valid, so a rejected entry leaves it
  // untouched.
  return !image.isNull() && EntryValid(image, file) && !(out = tk::qt::FromQImage(image)).Empty();
}

// Makes one level only, so callers go from the outer folder to the inner. An existing folder is
// accepted, also through a link, because stat follows it.
bool MakeCacheFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat status {};
  return errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Through a temporary name in the entry's folder, so a reader never sees half an entry.
bool StoreEntry(const std::string& folder, const std::string& entry, const tk::Bitmap32& picture,
                const SourceFile& file, const std::string& path) {
  // Up to three levels may be missing: the folder above the cache, the cache itself and the folder
  // of this size.
  const std::string root = ThumbnailCacheFolder();
  const size_t slash = root.find_last_of('/');
  if (slash == std::string::npos || !MakeCacheFolder(root.substr(0, slash)) || !MakeCacheFolder(root) ||
      !MakeCacheFolder(folder))
    return false;
  // Plain tEXt chunks: readers of the cache (GLib's among them) look for the keys there.
  codecs::EncodeOptions options;
  // Making the entry is most of a cold thumbnail's time; zlib's default level would double it.
  options.pngFast = true;
  options.pngTexts = {
      {"Thumb::URI", file.uri},
      {"Thumb::MTime", std::to_string(file.mtime)},
      {"Thumb::Size", std::to_string(file.size)},
      {"Thumb::Image::Width", std::to_string(file.width)},
      {"Thumb::Image::Height", std::to_string(file.height)},
      {"Thumb::Mimetype", QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name().toStdString()},
      {"Software", "Pelmorad"}};
  std::string bytes;
  if (!codecs::Encode(picture, codecs::EncodeFormat::Png, options, bytes)) return false;
  // In the same folder as the entry, so the rename stays within one file system and replaces an
  // older entry in one step.
  std::string temporary = folder + "/.pelmorad-XXXXXX";
  const int fd = mkstemp(temporary.data());  // mode 0600
  if (fd < 0) return false;
  bool written = fchmod(fd, 0600) == 0;
  // A write may take only part: if 4096 of 10000 bytes went, the next one starts at 4096 with 5904
  // left. An interrupted write is repeated; one that takes nothing ends the loop as a failure.
  for (size_t at = 0; written && at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    at += n > 0 ? static_cast<size_t>(n) : 0;
  }
  // close comes first in the expression so that it runs even after a failed write, and its own
  // error keeps the entry from being renamed into place.
  written = close(fd) == 0 && written;
  if (written && std::rename(temporary.c_str(), entry.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// Decodes the caller's bytes when there are any, else reads the file. The size noted in `file` is
// that of the source picture, not of the reduced one, and ends up in the entry's Width and Height
// keys.
bool MakePicture(const std::string& path, int side, std::optional<std::string_view> given, SourceFile& file,
                 tk::Bitmap32& out) {
  std::string read;
  if (!given && ReadWholeFile(path, read, codecs::kMaxFileBytes) != ReadStatus::Ok) return false;
  const std::string_view bytes = given ? *given : std::string_view(read);
  codecs::DecodeLimits limits;
  limits.thumbnailSide = side;
  codecs::DecodedImage image = codecs::Decode(bytes, codecs::DecoderRole::ShellThumbnail, limits);
  if (image.status != codecs::DecodeStatus::Decoded || image.picture.Empty()) return false;
  out = std::move(image.picture);
  file.width = image.sourceWidth;
  file.height = image.sourceHeight;
  return true;
}

}  // namespace

std::string ThumbnailUri(const std::string& absolutePath) {
  static constexpr char kKept[] = "!$&'()*+,-./:=@_~";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : absolutePath) {
    // isalnum depends on the locale, so bytes from 0x80 up are ruled out and always escaped.
    if (std::isalnum(c) != 0 && c < 0x80) {
      uri += static_cast<char>(c);
    } else if (c != 0 && std::strchr(kKept, c) != nullptr) {
      // Zero is excluded first because strchr would find the string's own terminator.
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::string ThumbnailHash(const std::string& uri) {
  return QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5).toHex().toStdString();
}

std::string ThumbnailCacheFolder() {
  return CacheFolder() + "/thumbnails";
}

Thumbnail GetThumbnail(const std::string& absolutePath, int side, std::optional<std::string_view> bytes) {
  Thumbnail out;
  struct stat status {};
  if (side <= 0 || absolutePath.empty() || absolutePath[0] != '/' || stat(absolutePath.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return out;
  // Taken before the file is read, so an entry made while the file is changing carries the earlier
  // time and size.
  SourceFile file{ThumbnailUri(absolutePath), static_cast<int64_t>(status.st_mtime),
                  static_cast<int64_t>(status.st_size), 0, 0};
  const std::string cache = ThumbnailCacheFolder();
  const std::string name = "/" + ThumbnailHash(file.uri) + ".png";
  const CacheSize* chosen = nullptr;
  // For a side of 200, "normal" is skipped, "large" (256) becomes the size to make, and the larger
  // folders are still searched. An entry found there is returned at its own size. For 2000 nothing
  // is chosen, and the picture is made at 2000 and not stored.
  for (const CacheSize& size : kSizes) {
    if (size.side < side) continue;
    if (chosen == nullptr) chosen = &size;
    if (ReadEntry(cache + "/" + size.folder + name, file, out.picture)) {
      out.source = ThumbnailSource::Cache;
      return out;
    }
  }
  if (!MakePicture(absolutePath, chosen != nullptr ? chosen->side : side, bytes, file, out.picture)) return out;
  out.source = ThumbnailSource::Made;
  // Extracted pages are deleted right after, and the cache's own pictures need no entries.
  const std::string real = RealFolder(absolutePath);
  // Both sides are resolved, so a file reached through a link into one of these folders is
  // recognised too.
  if (chosen == nullptr || IsUnder(real, RealFolder(SystemTempFolder())) || IsUnder(real, RealFolder(cache)) ||
      IsUnder(real, RealFolder(WorkFolderRoot())))
    return out;
  const std::string folder = cache + "/" + chosen->folder;
  if (StoreEntry(folder, folder + name, out.picture, file, absolutePath)) out.storedPath = folder + name;
  return out;
}

}  // namespace platform
