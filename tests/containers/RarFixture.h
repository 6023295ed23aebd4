#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A test-only writer of stored RAR archives, from the public RAR 4 and RAR 5 block layouts.
namespace rartest {

enum class RarFormat { Rar4, Rar5 };

struct RarEntry {
  std::string name;
  std::string data;
  bool encrypted = false;  // the mark only: the data stays as given
  bool directory = false;
};

struct RarBuilt {
  std::string bytes;
  std::vector<size_t> headerOffsets;  // where each entry's header block starts
  std::vector<size_t> dataOffsets;    // where each entry's data starts
};

// `headersEncrypted`: the archive only announces encrypted headers; what follows is noise.
RarBuilt BuildRar(RarFormat format, const std::vector<RarEntry>& entries, bool headersEncrypted = false);

// Writes the archive to `path`.
void WriteRar(const std::string& path, RarFormat format, const std::vector<RarEntry>& entries,
              bool headersEncrypted = false);

// Pages "p00001.jpg" ... of `size` bytes each.
std::vector<RarEntry> Pages(size_t count, size_t size = 16);

}  // namespace rartest
