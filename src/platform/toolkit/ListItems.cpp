#include "platform/toolkit/ListItems.h"

#include <algorithm>
#include <tuple>

#include "platform/TextEncoding.h"

namespace tk {
namespace {

char32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// The base letter of a lower-case Latin-1 letter, so accents sort beside it.
char32_t BaseLetter(char32_t cp) {
  static const char kBase[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0..U+00FF
  if (cp >= 0xE0 && cp <= 0xFF && cp != 0xF7) return static_cast<unsigned char>(kBase[cp - 0xE0]);
  if (cp == 0xDF) return 's';
  return cp;
}

int Rank(char32_t cp) {
  if (cp >= '0' && cp <= '9') return 1;
  if ((cp >= 'a' && cp <= 'z') || cp >= 0xC0) return 2;
  return 0;  // blanks, punctuation, symbols
}

}  // namespace

int CompareListText(const std::string& a, const std::string& b) {
  std::string la = platform::LowerCase1252(a);
  std::string lb = platform::LowerCase1252(b);
  size_t i = 0, j = 0;
  int tieBreak = 0;
  while (i < la.size() && j < lb.size()) {
    char32_t ca = NextCodePoint(la, i);
    char32_t cb = NextCodePoint(lb, j);
    char32_t baseA = BaseLetter(ca), baseB = BaseLetter(cb);
    auto keyA = std::make_tuple(Rank(baseA), baseA);
    auto keyB = std::make_tuple(Rank(baseB), baseB);
    if (keyA != keyB) return keyA < keyB ? -1 : 1;
    if (tieBreak == 0 && ca != cb) tieBreak = ca < cb ? -1 : 1;
  }
  if (i < la.size()) return 1;
  if (j < lb.size()) return -1;
  return tieBreak;
}

namespace {

void PutUnit(std::string& key, uint32_t unit) {
  key += static_cast<char>((unit >> 16) & 0xFF);
  key += static_cast<char>((unit >> 8) & 0xFF);
  key += static_cast<char>(unit & 0xFF);
}

}  // namespace

// Three bytes per character for its class and base letter (never 0), three zero bytes, then the
// lower-case text itself: the comparison's tie-break, which counts only when everything before it
// is equal (the same number of characters, whose UTF-8 bytes order as their code points do).
std::string ListSortKey(const std::string& text) {
  const std::string lower = platform::LowerCase1252(text);
  std::string key;
  key.reserve(lower.size() * 4 + 3);
  for (size_t i = 0; i < lower.size();) {
    const char32_t base = BaseLetter(NextCodePoint(lower, i));
    PutUnit(key, ((static_cast<uint32_t>(Rank(base)) << 21) | static_cast<uint32_t>(base)) + 1);
  }
  PutUnit(key, 0);
  return key += lower;
}

int SortedInsertPosition(const std::vector<ListItem>& items, const std::string& text) {
  auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::string& value, const ListItem& item) {
    return CompareListText(value, item.text) < 0;
  });
  return static_cast<int>(it - items.begin());
}

}  // namespace tk
