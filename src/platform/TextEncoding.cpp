/*
 * Converts text between UTF-8 and single-byte code pages, changes the case of Windows-1252 letters
 * and trims blanks. Single bytes become code points through constant tables and AppendUtf8 writes
 * them out; in the other direction NextCodePoint reads strictly, and validation, Utf8ToCp1252 and
 * the case mapping all build on it. Input that is not UTF-8 is kept or read as Windows-1252, never
 * reported as an error, except by IsValidUtf8, whose answer is just that. The functions share no
 * changing state.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

using HighHalf = std::array<char16_t, 128>;

// Windows-1252 0x80..0x9F; 0xA0..0xFF equal Latin-1.
constexpr std::array<char16_t, 32> kCp1252C1 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Entry i belongs to byte 0x80 + i; the lower half is plain ASCII and needs no table.
constexpr HighHalf kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Differs from kCp437 mostly in letters and signs that replace box drawing and Greek: byte 0x9B
// (entry 27) is U+00F8 here and U+00A2 there.
constexpr HighHalf kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

char32_t Cp1252CodePoint(unsigned char byte) {
  // Bytes without a character of their own, such as 0x81, map to the control code of the same
  // number, so they survive a round trip through Utf8ToCp1252.
  if (byte >= 0x80 && byte < 0xA0) return kCp1252C1[byte - 0x80];
  return byte;
}

std::string SingleByteToUtf8(std::string_view bytes, const HighHalf& table) {
  std::string out;
  // A guess at the size, not a bound: box-drawing characters take three bytes each and make the
  // string grow.
  out.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    AppendUtf8(out, byte < 0x80 ? char32_t{byte} : char32_t{table[byte - 0x80]});
  }
  return out;
}

// Decodes one code point of valid UTF-8 at `pos`, advancing it; returns U+FFFFFFFF on a bad sequence.
constexpr char32_t kBad = 0xFFFFFFFF;

// Needs pos < s.size(). On kBad `pos` stays where it was, so a caller that goes on must step over
// the byte itself.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra;
  char32_t cp;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kBad;
  }
  // pos + extra is the index of the last byte needed: a lone 0xC3 at the end of the text has extra
  // 1 and is refused before anything past the end is read.
  if (pos + extra >= s.size()) return kBad;
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) return kBad;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past
  // U+10FFFF are not UTF-8 either.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  pos += extra + 1;
  return cp;
}

// Bytes that do not decode are copied one at a time and reading resumes at the next byte, so
// damaged text keeps its other bytes and the loop always advances.
template <typename Map>
std::string MapCodePoints(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t start = pos;
    char32_t cp = NextCodePoint(utf8, pos);
    if (cp == kBad) {
      // Not UTF-8: keep the byte as it is.
      out.push_back(utf8[start]);
      pos = start + 1;
      continue;
    }
    AppendUtf8(out, map(cp));
  }
  return out;
}

// 0xD7 is the multiplication sign, in the middle of the capitals; 0xF7, the division sign, holds
// the same place among the small letters.
bool IsLatin1UpperLetter(char32_t cp) {
  return cp >= 0xC0 && cp <= 0xDE && cp != 0xD7;
}
bool IsLatin1LowerLetter(char32_t cp) {
  return cp >= 0xE0 && cp <= 0xFE && cp != 0xF7;
}

}  // namespace

// Expects a valid code point and does not check it. The lead byte takes the top bits and each
// later byte six more: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (NextCodePoint(bytes, pos) == kBad) return false;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) AppendUtf8(out, Cp1252CodePoint(byte));
  return out;
}

// Text that is not valid UTF-8 comes back unchanged, without any replacement. After this check
// NextCodePoint cannot return kBad below.
std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char mapped = replacement;
    // Finds the byte by its place in the table: U+20AC is entry 0 and gives 0x80. A code point not
    // listed keeps the replacement.
    for (size_t i = 0; i < kCp1252C1.size(); ++i) {
      if (kCp1252C1[i] == cp) mapped = static_cast<char>(0x80 + i);
    }
    out.push_back(mapped);
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  return SingleByteToUtf8(bytes, kCp437);
}

std::string Cp850ToUtf8(std::string_view bytes) {
  return SingleByteToUtf8(bytes, kCp850);
}

// Each line is taken as UTF-8 or, failing that, as Windows-1252, so one stray byte does not change
// how the other lines are read.
std::string DecodeText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string text;
  text.reserve(bytes.size());
  // CR and LF never occur inside a UTF-8 sequence, so a line can be judged on its own.
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = bytes.substr(0, end);
    if (IsValidUtf8(line))
      text.append(line);
    else
      text += Cp1252ToUtf8(line);
    // Takes the whole run of line ends, blank lines included, and copies it as it is: in
    // "a\r\n\r\nb" end is 1 and lineEnd 5.
    const size_t lineEnd = std::min(bytes.find_first_not_of("\r\n", end), bytes.size());
    text.append(bytes.substr(end, lineEnd - end));
    bytes.remove_prefix(lineEnd);
  }
  return text;
}

// Letters outside Windows-1252 stay as they are. Each mapped pair has the same UTF-8 length, so
// byte offsets into the text still fit the result.
std::string LowerCase1252(std::string_view utf8) {
  return MapCodePoints(utf8, [](char32_t cp) -> char32_t {
    if ((cp >= 'A' && cp <= 'Z') || IsLatin1UpperLetter(cp)) return cp + 0x20;
    switch (cp) {
      case 0x0160:
        return 0x0161;
      case 0x0152:
        return 0x0153;
      case 0x017D:
        return 0x017E;
      case 0x0178:
        return 0x00FF;
      default:
        return cp;
    }
  });
}

std::string UpperCase1252(std::string_view utf8) {
  return MapCodePoints(utf8, [](char32_t cp) -> char32_t {
    if ((cp >= 'a' && cp <= 'z') || IsLatin1LowerLetter(cp)) return cp - 0x20;
    switch (cp) {
      case 0x0161:
        return 0x0160;
      case 0x0153:
        return 0x0152;
      case 0x017E:
        return 0x017D;
      // The capital of U+00FF lies outside Latin-1, which is why IsLatin1LowerLetter stops at
      // 0xFE.
      case 0x00FF:
        return 0x0178;
      default:
        return cp;
    }
  });
}

std::string_view TrimmedStart(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  // With nothing but blanks the start becomes text.size(), which gives an empty view; substr(npos)
  // would throw.
  return text.substr(first == std::string_view::npos ? text.size() : first);
}

std::string_view TrimmedEnd(std::string_view text, std::string_view blanks) {
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The result points into `text`, so the caller's characters must outlive it.
std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  return TrimmedStart(TrimmedEnd(text, blanks), blanks);
}

}  // namespace platform
