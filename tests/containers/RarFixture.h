#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/archivers/RarArchive.h"
#include "support/TestFolders.h"

// A test-only writer of stored RAR archives, from the public RAR 4 and RAR 5 block layouts; its
// RAR 5 blocks come from the program's own encoder (Rar5Blocks), with damaged and encrypted
// variants on top.
namespace rartest {

enum class RarFormat { Rar4, Rar5 };

struct RarEntry {
  std::string name;
  std::string data;
  bool encrypted = false;  // the mark only: the data stays as given
  bool directory = false;
  // RAR 4 only: the name (UTF-8 here) stored as RAR 4 stores names outside the code page: an
  // ASCII stand-in, then its UTF-16 form.
  bool unicodeName = false;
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

// A RAR 5 archive of one file entry whose header says `declaredSize` and whose data area holds
// `data` as it is: stored (`method` 0) or packed (1 to 5), with `crc` for the unpacked bytes.
std::string Rar5WithEntry(const std::string& name, const std::string& data, uint64_t declaredSize, uint32_t crc,
                          int method = 0);
// The same with several such entries.
struct Rar5Entry {
  std::string name;
  std::string data;
  uint64_t declaredSize = 0;
  uint32_t crc = 0;
  int method = 0;
};
std::string Rar5WithEntries(const std::vector<Rar5Entry>& entries);

// A packed RAR 5 stream that unpacks to BombBytes(`repeats`) bytes 'A' from a few bytes: one
// literal, one match of 4097 bytes, then `repeats` times the one-bit symbol that repeats it.
std::string Rar5BombStream(uint64_t repeats);
uint64_t BombBytes(uint64_t repeats);
// The CRC-32 of `bytes`, as RAR stores it.
uint32_t Crc(const std::string& bytes);
// The CRC-32 of BombBytes(`repeats`) bytes 'A'.
uint32_t BombCrc(uint64_t repeats);

// Pages "p00001.jpg" ... of `size` bytes each.
std::vector<RarEntry> Pages(size_t count, size_t size = 16);

// Changes the helper's run settings for one test.
class ScopedRunSettings {
 public:
  ScopedRunSettings() : saved_(platform::rar::CurrentRunSettings()) {}
  ~ScopedRunSettings() { platform::rar::CurrentRunSettings() = saved_; }
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
  platform::rar::RunSettings* operator->() { return &platform::rar::CurrentRunSettings(); }

 private:
  platform::rar::RunSettings saved_;
};

using pmtest::ScopedVariable;

// A program built beside the test binary.
std::string BesideTests(const std::string& program);
bool Alive(pid_t pid);
// Runs a tool from our own files, as the tests make them.
bool RunIn(const std::string& folder, const std::string& command);

}  // namespace rartest
