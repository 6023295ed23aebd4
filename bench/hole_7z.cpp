// make-hole-7z ARCHIVE PAGE1 HOLE_BYTES PAGE2: writes a solid 7z stored with the Copy coder holding
// the file PAGE1, an entry "hole.bin" of HOLE_BYTES zeros left as a hole in the archive, and the
// file PAGE2, each page under its file's name, sizes and CRCs true: a few blocks on disk for an
// apparent size of terabytes, which every 7z reader takes for a sound archive. No tool writes it
// without writing every zero; the tests' writer does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SevenZipHoles.h"

namespace {

bool ReadPage(const char* path, sevenziptest::StoredEntry& entry) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  entry = {std::filesystem::path(path).filename().string(), bytes.str()};
  return file && !entry.bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make-hole-7z ARCHIVE PAGE1 HOLE_BYTES PAGE2\n");
    return 2;
  }
  sevenziptest::StoredEntry first, hole{"hole.bin", "", std::strtoull(argv[3], nullptr, 10)}, second;
  if (!ReadPage(argv[2], first) || !ReadPage(argv[4], second) || hole.holeBytes == 0) {
    std::fprintf(stderr, "make-hole-7z: the pages must be readable files, not empty, and the hole more than 0 bytes\n");
    return 2;
  }
  if (!sevenziptest::WriteSolidWithHoles(argv[1], {first, hole, second})) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("%s: %s, a hole of %llu bytes, %s\n", argv[1], first.name.c_str(),
              static_cast<unsigned long long>(hole.holeBytes), second.name.c_str());
  return 0;
}
