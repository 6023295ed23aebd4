/*
 * Runs the archive decoders over arbitrary bytes and judges the outcome by rules that hold for any
 * input. The two stream targets cut their input into a mode, a declared size and a stream, decode
 * in place and check that the output stays within that size; plain Deflate is also compared with
 * zlib. The archive target goes through a real file and folder and looks at what appeared on disk.
 */
#include "FuzzTargets.h"

#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "containers/CZip.h"
#include "containers/ZipMessages.h"
#include "containers/modUnzipInflate64.h"
#include "containers/modUnzipReduce.h"

namespace zipfuzz {
namespace {

// The first bytes choose the mode and the declared size, the rest is the stream.
struct Split {
  bool flag = false;
  uint8_t mode = 0;
  size_t outputSize = 0;
  const uint8_t* stream = nullptr;
  size_t streamSize = 0;
};

// The size is a little-endian 16-bit number times 4, so 0x80, 0x07 gives 1920 * 4 = 7680 and the
// largest is 262140. Fewer than three bytes give an empty stream and size 0.
Split SplitInput(const uint8_t* data, size_t size) {
  Split s;
  if (size < 3) return s;
  s.mode = data[0];
  s.flag = data[0] & 1;
  s.outputSize = (static_cast<size_t>(data[1]) | (static_cast<size_t>(data[2]) << 8)) * 4;
  s.stream = data + 3;
  s.streamSize = size - 3;
  return s;
}

}  // namespace

bool FuzzInflate(const uint8_t* data, size_t size) {
  Split s = SplitInput(data, size);
  std::vector<uint8_t> bytes(s.stream, s.stream + s.streamSize);
  // The decoder takes the last index, not the size, so a declared size of 0 is passed as -1.
  int32_t result = modUnzipInflate64::Inflate(bytes, static_cast<int32_t>(s.outputSize) - 1, s.flag);
  if (bytes.size() > s.outputSize) return false;
  // zlib does not decode Deflate64, so only the size can be checked there.
  if (s.flag) return true;
  // Whatever zlib decodes completely, we decode to the same bytes.
  std::vector<uint8_t> reference(s.outputSize + 1);
  z_stream z{};
  // Negative window bits select raw deflate, without the zlib header and checksum.
  inflateInit2(&z, -15);
  z.next_in = const_cast<uint8_t*>(s.stream);
  z.avail_in = static_cast<uInt>(s.streamSize);
  z.next_out = reference.data();
  z.avail_out = static_cast<uInt>(s.outputSize);
  bool zlibDone = inflate(&z, Z_FINISH) == Z_STREAM_END;
  reference.resize(z.total_out);
  inflateEnd(&z);
  return !zlibDone || (result == 0 && bytes == reference);
}

bool FuzzReduce(const uint8_t* data, size_t size) {
  Split s = SplitInput(data, size);
  std::vector<uint8_t> bytes(s.stream, s.stream + s.streamSize);
  // Maps any mode byte to a method from 2 to 5.
  modUnzipReduce::UnReduce(bytes, static_cast<int16_t>(2 + s.mode % 4), static_cast<int32_t>(s.outputSize) - 1);
  return bytes.size() <= s.outputSize;
}

bool FuzzZipArchive(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  ZipMessages::SetErrorBox([](const std::string&, const std::string&) {});
  fs::path root = fs::temp_directory_path() / ("pelmorad-zipfuzz-" + std::to_string(getpid()));
  fs::path target = root / "out";
  fs::create_directories(target);
  std::string archive = (root / "a.zip").string();
  std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  CZip zip;
  zip.SetMaxEntrySize(1 << 20);
  if (zip.IsZipFile(archive)) {
    // Entries count from 1, and the cap of 64 bounds the time one input can take.
    for (int32_t i = 1; i <= std::min(zip.FileCount(), 64); ++i) {
      std::string name = zip.FileName(i);
      zip.UnPackOneFile("", name, target.string(), name, "secret");
    }
  }
  bool onlyInside = true;
  // The archive and the target are the only names that belong in the root; an entry written as
  // ../x would show up here as a third.
  for (const auto& e : fs::directory_iterator(root)) onlyInside &= e.path() == target || e.path() == archive;
  fs::remove_all(root);
  ZipMessages::SetErrorBox(nullptr);
  return onlyInside;
}

}  // namespace zipfuzz
