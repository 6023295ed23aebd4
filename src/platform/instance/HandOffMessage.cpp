/*
 * Builds and parses the length-prefixed hand-off message. The reader fills the header first, then
 * the path, and checks each once it is full; only those checks change the state, so a complete or
 * bad reader takes no more bytes.
 */
#include "platform/instance/HandOffMessage.h"

#include <algorithm>

namespace platform {

std::optional<std::string> EncodeHandOff(std::string_view path) {
  if (path.empty() || path.size() > kMaxHandOffPath || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string message(kHandOffMagic);
  const auto n = static_cast<uint32_t>(path.size());
  // Lowest byte first: a length of 300 (0x12C) goes out as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) message += static_cast<char>((n >> shift) & 0xFF);
  message += path;
  return message;
}

size_t HandOffReader::Wanted() const {
  if (state_ != State::Incomplete) return 0;
  if (header_.size() < kHandOffHeaderSize) return kHandOffHeaderSize - header_.size();
  return length_ - path_.size();
}

HandOffReader::State HandOffReader::Feed(std::string_view bytes) {
  while (state_ == State::Incomplete && !bytes.empty()) {
    // Ends at the header's edge, so a chunk holding both parts is split over two rounds.
    const size_t take = std::min(bytes.size(), Wanted());
    if (header_.size() < kHandOffHeaderSize) {
      header_.append(bytes.substr(0, take));
      if (header_.size() == kHandOffHeaderSize) state_ = CheckHeader();
    } else {
      path_.append(bytes.substr(0, take));
      if (path_.size() == length_) state_ = CheckPath();
    }
    bytes.remove_prefix(take);
  }
  return state_;
}

HandOffReader::State HandOffReader::CheckHeader() {
  if (std::string_view(header_).substr(0, kHandOffMagic.size()) != kHandOffMagic) return State::Bad;
  length_ = 0;
  // Without the uint8_t cast, a negative char would set the upper bits.
  for (int i = 3; i >= 0; --i) length_ = (length_ << 8) | static_cast<uint8_t>(header_[kHandOffMagic.size() + i]);
  // Checked before the reserve, so a peer's number cannot claim memory beyond the cap.
  if (length_ == 0 || length_ > kMaxHandOffPath) return State::Bad;
  path_.reserve(length_);
  return State::Incomplete;
}

HandOffReader::State HandOffReader::CheckPath() {
  return path_.find('\0') == std::string::npos ? State::Complete : State::Bad;
}

}  // namespace platform
