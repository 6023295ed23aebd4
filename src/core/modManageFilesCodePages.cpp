// Archive entry names stored in DOS code page 850, turned into plain or Windows-1252 names.
#include "core/modManageFiles.h"

#include <cstdint>

#include "platform/TextEncoding.h"

namespace modManageFiles {
namespace {

// Plain look-alikes for codes 128..255; K keeps the character.
constexpr const char* K = nullptr;
// clang-format off
constexpr const char* kLookalike[128] = {
     "C",  "u",  "e",  "a",  "a",  "a",  "a",  "c",  "e",  "e",  "e",  "i",  "i",  "i",  "A",  "A",  // 128
     "E", "ae", "AE",  "o",  "o",  "o",  "u",  "u",  "y",  "O",  "U",  "o",  "E",  "O",  " ",    K,  // 144
     "a",  "i",  "o",  "u",  "n",  "N",  "a",  "o",  " ",  "R",  "^", "12", "14",  "i",  "[",  "]",  // 160
       K,    K,    K,    K,    K,  "A",  "A",  "A",  "C",    K,    K,    K,    K,  "c",  "V",    K,  // 176
       K,    K,    K,    K,    K,    K,  "a",  "A",    K,    K,    K,    K,    K,    K,    K,  "x",  // 192
     "o",  "D",  "E",  "E",  "E",    K,  "I",  "I",  "I",    K,    K,    K,    K,  "I",  "I",    K,  // 208
     "O",  "B",  "O",  "O",  "o",  "O",  "u",  "b",  "b",  "U",  "U",  "U",  "y",  "Y",  "_",  "^",  // 224
     "_",  "+",    K, "34",  " ",  "S",  "_",  "_",  "o",  "^",  "x",  "1",  "3",  "2",    K,  " ",  // 240
};
// clang-format on

// Windows-1252 codes for 128..255; 0 keeps the character (159 among them, on purpose).
// clang-format off
constexpr uint8_t kAnsi[128] = {
    199, 252, 233, 226, 228, 224, 229, 231, 234, 235, 232, 239, 238, 236, 196, 197,  // 128
    201, 230, 198, 244, 246, 242, 251, 249, 255, 214, 220, 248, 163, 216, 215, 0,    // 144
    225, 237, 243, 250, 241, 209, 170, 186, 191, 174, 172, 189, 188, 161, 171, 187,  // 160
    0,   0,   0,   0,   0,   193, 194, 192, 169, 0,   0,   0,   0,   162, 165, 0,    // 176
    0,   0,   0,   0,   0,   0,   227, 195, 0,   0,   0,   0,   0,   0,   0,   164,  // 192
    240, 208, 202, 203, 200, 0,   205, 206, 207, 0,   0,   0,   0,   166, 204, 0,    // 208
    211, 223, 212, 210, 245, 213, 181, 254, 222, 218, 219, 217, 253, 221, 175, 180,  // 224
    173, 177, 0,   190, 182, 167, 247, 184, 176, 168, 183, 185, 179, 178, 0,   160,  // 240
};
// clang-format on

}  // namespace

// A kept character is read as Windows-1252, as the name would have shown before.
std::string OemToAsciiLookalike(const std::string& raw) {
  std::string ansi;
  ansi.reserve(raw.size());
  for (char c : raw) {
    auto code = static_cast<unsigned char>(c);
    const char* lookalike = code >= 128 ? kLookalike[code - 128] : nullptr;
    if (lookalike != nullptr) {
      ansi += lookalike;
    } else {
      ansi += c;
    }
  }
  return platform::Cp1252ToUtf8(ansi);
}

std::string OemToAnsi(const std::string& raw) {
  std::string ansi;
  ansi.reserve(raw.size());
  for (char c : raw) {
    auto code = static_cast<unsigned char>(c);
    uint8_t mapped = code >= 128 ? kAnsi[code - 128] : 0;
    ansi += mapped != 0 ? static_cast<char>(mapped) : c;
  }
  return platform::Cp1252ToUtf8(ansi);
}

}  // namespace modManageFiles
