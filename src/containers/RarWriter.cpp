/*
 * Writes an archive front to back: Open puts down the signature and main block, AddEntry a header
 * and its data for each file, Finish the end block. The header holds the size and CRC and precedes
 * the data, so each source is read twice, once to measure and once to copy.
 */
#include "containers/RarWriter.h"

#include <algorithm>
#include <limits>

#include "containers/Rar5Blocks.h"

namespace containers {
namespace {

constexpr uint64_t kRegularFile0644 = 0100644;

bool Append(platform::OutputFile& file, std::string_view bytes) {
  return file.Append(bytes.data(), bytes.size());
}

}  // namespace

bool RarWriter::Open(const std::string& path) {
  if (!CreateFile(path)) return false;
  if (Append(file_, rar5::kSignature) && Append(file_, rar5::MainBlock())) return true;
  WriteFailed();
  return false;
}

AddResult RarWriter::AddEntry(EntryData& data, const std::string& name, bool encrypt) {
  if (encrypt) {
    failure_ = kCannotEncrypt;
    return AddResult::Failed;
  }
  if (!data.Measure()) return AddResult::Unreadable;
  rar5::FileFields fields;
  fields.name = name;
  fields.size = data.Size();
  fields.crc = data.Crc();
  fields.attributes = kRegularFile0644;
  // Clamped before the cast, which would otherwise wrap: a time of -1 becomes 0, not 4294967295.
  fields.mtime =
      static_cast<uint32_t>(std::clamp<std::time_t>(data.ModificationTime(), 0, std::numeric_limits<uint32_t>::max()));
  // Where this entry begins, so that a failed one can be cut off and the archive still ends at a
  // whole block.
  const uint64_t start = file_.Size();
  if (!Append(file_, rar5::FileBlock(fields))) return WriteFailed();
  bool read = data.Rewind();
  while (read) {
    const std::optional<std::span<const uint8_t>> piece = data.Next();
    read = piece.has_value();
    // No piece means a read error, an empty one the end of the data; only the latter leaves `read`
    // true.
    if (!read || piece->empty()) break;
    if (!file_.Append(piece->data(), piece->size())) return WriteFailed();
  }
  if (read && data.SameAsMeasured()) return AddResult::Added;
  // The source failed or changed since it was measured: its block goes again.
  return file_.Truncate(start) ? AddResult::Unreadable : WriteFailed();
}

bool RarWriter::Finish() {
  if (!Append(file_, rar5::EndBlock())) {
    WriteFailed();
    return false;
  }
  return SyncFile();
}

}  // namespace containers
