/*
 * Scrambles text byte by byte into three-digit groups and turns such digits back into text. One
 * encoder and one decoder serve both schemes, each scheme supplying an addend and a factor that
 * vary with the group's position. Text must therefore be decoded from its first group, with the
 * scheme that encoded it.
 */
#include "core/modPUC.h"

#include <cstdint>

#include "core/modMainStart.h"

namespace modPUC {
namespace {

// Group k (from 1) holds v = (c + Addend(k)) * Factor(k). Both schemes keep v below 1000:
// (255 + 66) * 3 and (255 + 59) * 3.
struct Scheme {
  int (*addend)(int k);
  int (*factor)(int k);
};

// Addends run from 0 to 66, factors from 1 to 3. "P" (80) as group 1 gives (80 + 11) * 2 = 182.
constexpr Scheme kFirst{[](int k) { return 11 * (k % 7); }, [](int k) { return 1 + k % 3; }};
constexpr Scheme kSecond{[](int k) { return 7 + 13 * (k % 5); }, [](int k) { return 3 - k % 3; }};

std::string Encode(std::string_view text, const Scheme& scheme) {
  std::string digits;
  digits.reserve(text.size() * 3);
  int k = 0;
  for (char c : text) {
    ++k;
    // The unsigned cast keeps bytes above 127 from turning negative, which would spoil the digits.
    int v = (static_cast<unsigned char>(c) + scheme.addend(k)) * scheme.factor(k);
    digits += static_cast<char>('0' + v / 100);
    digits += static_cast<char>('0' + v / 10 % 10);
    digits += static_cast<char>('0' + v % 10);
  }
  return digits;
}

bool Decode(std::string_view scrambled, const Scheme& scheme, std::string& output) {
  output.clear();
  if (scrambled.size() % 3 != 0) return false;
  for (size_t pos = 0, k = 1; pos < scrambled.size(); pos += 3, ++k) {
    int g = 0;
    for (char c : scrambled.substr(pos, 3)) {
      if (c < '0' || c > '9') return false;
      g = g * 10 + (c - '0');
    }
    int factor = scheme.factor(static_cast<int>(k));
    // Undoes the formula: 182 in group 1 gives (182 - 11 * 2) / 2 = 80. Inexact groups are
    // rounded, so 183 gives 80.5 and then also 80.
    int code = static_cast<int>(
        modMainStart::RoundHalfToEven(static_cast<double>(g - scheme.addend(static_cast<int>(k)) * factor) / factor));
    if (code < 0 || code > 255) return false;
    output += static_cast<char>(code);
  }
  return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes past the inserted text, so a replacement is never searched again.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string EncodeString(std::string_view text) {
  return Encode(text, kFirst);
}

bool TryDecodeString(std::string_view scrambled, std::string& output) {
  return Decode(scrambled, kFirst, output);
}

std::string DecodeString(std::string_view scrambled, bool secureLinks) {
  std::string text;
  if (!TryDecodeString(scrambled, text)) text = "ERROR";
  if (secureLinks) {
    const std::string host(kMakerHost);
    ReplaceAll(text, "http://" + host, "https://" + host);
    ReplaceAll(text, "http:\\\\" + host, "https:\\\\" + host);
  }
  return text;
}

std::string EncodeString2(std::string_view text) {
  return Encode(text, kSecond);
}

std::string DecodeString2(std::string_view scrambled) {
  std::string text;
  // On failure the bytes decoded before the bad group are dropped.
  return Decode(scrambled, kSecond, text) ? text : std::string();
}

}  // namespace modPUC
