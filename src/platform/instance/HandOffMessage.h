#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The message that hands a path to the running copy: "PMH1", the path's length n as a 32-bit
// little-endian number, then the n bytes of the path (UTF-8, no NUL). The receiver answers one
// byte 1 ("taken") once it has the whole message and will open it, then its answer (0), and closes;
// it takes the path only once both answers went to a sender still there, and the sender counts it
// taken only once both have come. A sender that gave up waiting (the receiver was stopped between
// them) opens the path itself, and the receiver, continued, takes nothing.
namespace platform {

constexpr std::string_view kHandOffMagic = "PMH1";
constexpr size_t kHandOffHeaderSize = 8;
// PATH_MAX: a longer path does not travel; the new copy opens it itself.
constexpr size_t kMaxHandOffPath = 4096;
constexpr uint8_t kHandOffTaken = 1;
constexpr uint8_t kHandOffAnswer = 0;

// The whole message for a path; none for an empty path, a longer one than the cap or one with a NUL.
std::optional<std::string> EncodeHandOff(std::string_view path);

// Takes a message in as it arrives, never asking for a byte past its end, so a peer cannot make
// the receiver read or keep more than the cap.
class HandOffReader {
 public:
  enum class State { Incomplete, Complete, Bad };

  // How many bytes the message still needs (0 once it is complete or bad).
  size_t Wanted() const;
  // Takes bytes read from the peer (at most Wanted() of them).
  State Feed(std::string_view bytes);
  State Current() const { return state_; }
  // The path, once complete.
  const std::string& Path() const { return path_; }

 private:
  State CheckHeader();
  State CheckPath();

  std::string header_;
  std::string path_;
  size_t length_ = 0;
  State state_ = State::Incomplete;
};

}  // namespace platform
