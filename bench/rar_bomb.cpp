// make-rar-bomb ARCHIVE COUNT BYTES: writes a cbr of COUNT pages "page01.jpg" ... whose entries are
// packed RAR 5 streams of the letter A, each unpacking to the most whole 4097-byte matches (and a
// byte) that stay within BYTES, with their true sizes and CRCs: a bomb that every RAR reader takes
// for a sound archive. Debian has no RAR writer that packs; the tests' fixture writes this stream.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RarFixture.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-rar-bomb ARCHIVE COUNT BYTES\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  const uint64_t bytes = std::strtoull(argv[3], nullptr, 10);
  if (count < 1 || count > 999 || bytes < rartest::BombBytes(0)) {
    std::fprintf(stderr, "make-rar-bomb: COUNT is 1 to 999, BYTES at least %llu\n",
                 static_cast<unsigned long long>(rartest::BombBytes(0)));
    return 2;
  }
  // Each repeat is one more match.
  const uint64_t match = rartest::BombBytes(1) - rartest::BombBytes(0);
  const uint64_t repeats = (bytes - 1) / match - 1;
  const std::string stream = rartest::Rar5BombStream(repeats);
  const uint32_t crc = rartest::BombCrc(repeats);
  const int digits = count < 100 ? 2 : 3;
  std::vector<rartest::Rar5Entry> entries;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "page%0*d.jpg", digits, i);
    entries.push_back({name, stream, rartest::BombBytes(repeats), crc, 3});
  }
  std::ofstream(argv[1], std::ios::binary) << rartest::Rar5WithEntries(entries);
  std::printf("%s: %d entries of %llu bytes\n", argv[1], count,
              static_cast<unsigned long long>(rartest::BombBytes(repeats)));
  return 0;
}
