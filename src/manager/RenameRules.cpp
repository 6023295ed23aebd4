/*
 * Builds the numbered names of a renaming and filters what is typed or pasted into a name. Names
 * are handled as UTF-8 bytes, so cuts and counts must respect whole characters.
 */
#include "manager/RenameRules.h"

#include <algorithm>
#include <string_view>

namespace manager {
namespace {

constexpr std::string_view kForbidden = "\\/*:\"|<>?";

bool IsContinuation(char c) {
  // Bytes of the form 10xxxxxx continue a character; counting the others counts code points.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CharacterCount(const std::string& text) {
  int count = 0;
  for (char c : text) count += IsContinuation(c) ? 0 : 1;
  return count;
}

int CounterDigits(int files) {
  return files < 10 ? 1 : files < 100 ? 2 : files < 1000 ? 3 : 4;
}

}  // namespace

std::string CounterText(int counter, int files) {
  const std::string digits = std::to_string(counter);
  const size_t width = static_cast<size_t>(CounterDigits(files));
  // With 120 files the width is 3, so counter 7 gives 007.
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

std::string WithExtension(const std::string& name, const std::string& extension) {
  return extension.empty() ? name : name + "." + extension;
}

bool IsForbiddenNameKey(int keyAscii) {
  // The range is tested before the cast, which would otherwise cut key 314 down to 58, the colon.
  return keyAscii > 0 && keyAscii < 128 && kForbidden.find(static_cast<char>(keyAscii)) != std::string_view::npos;
}

std::string NameCharactersOnly(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F || IsForbiddenNameKey(byte)) continue;
    // U+0080 to U+009F, the C1 controls, are 0xC2 followed by 0x80 to 0x9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      // Both bytes of a C1 control go; other characters led by 0xC2 are kept.
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    kept.push_back(text[i]);
  }
  return kept;
}

std::string FilterNameEdit(const std::string& before, const std::string& after, int& caret) {
  // The edit lies between the longest common start and end, cut at whole characters.
  const size_t shorter = std::min(before.size(), after.size());
  // Going from é (C3 A9) to è (C3 A8) matches one byte, so start steps back to 0 and the character
  // is taken whole.
  size_t start = 0;
  while (start < shorter && before[start] == after[start]) ++start;
  while (start > 0 && start < after.size() && IsContinuation(after[start])) --start;
  // Limiting the end to what the start left over keeps the two from overlapping in repeated text
  // such as aa to aaa.
  size_t end = 0;
  while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
  while (end > 0 && IsContinuation(after[after.size() - end])) --end;
  const std::string head = after.substr(0, start);
  const std::string brought = NameCharactersOnly(after.substr(start, after.size() - start - end));
  caret = CharacterCount(head + brought);
  return head + brought + after.substr(after.size() - end);
}

}  // namespace manager
