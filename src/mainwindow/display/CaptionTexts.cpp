/*
 * Builds the texts of the caption, the overlays and the file names in menus from plain arguments,
 * keeping no state between calls. Names are decoded from UTF-8 one character at a time and lose
 * those that are invisible or reorder text. Zoom and page texts bring their own leading blanks, so
 * they can be joined directly to what precedes them. Dates are brought into one form, parsed and
 * written with a pattern, by default the user's short date with the time.
 */
#include "mainwindow/display/CaptionTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "core/modMainStart.h"
#include "platform/win32/LocaleInfo.h"

namespace mainwindow {
namespace {

// One character of a UTF-8 text: its code point and length; a stray byte counts alone.
struct CodePoint {
  char32_t value;
  size_t length;
};

// Needs `at` below the text's size. The lead byte's high bits give the length, and each following
// byte adds six bits: E2 80 8E has length 3, starts with 2, becomes 0x80 and then 0x200E, the
// left-to-right mark. Malformed or cut-off sequences give length 1, so a caller's loop always
// moves on.
CodePoint Decode(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return {lead, 1};
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  return {value, length};
}

// Covers the control characters below 0x20, 0x7F to 0x9F, and the bidirectional marks, embeddings,
// overrides and isolates. A stray byte from 0x80 to 0x9F counts as a control character too,
// because Decode returns its bare value.
bool Hidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::optional<long long> Percent(double value) {
  const double rounded = modMainStart::RoundHalfToEven(value * 100);
  // Converting a value that long long can't hold is undefined, so such values and NaN give
  // nothing; 9e18 lies just below the type's limit.
  if (!std::isfinite(rounded) || std::fabs(rounded) > 9e18) return std::nullopt;
  return static_cast<long long>(rounded);
}

// The search goes on behind the inserted text, so a replacement that contains `from` isn't
// replaced again. `from` must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string CaptionSafe(std::string_view name) {
  std::string safe;
  AppendCaptionSafe(safe, name);
  return safe;
}

std::string MenuFileName(std::string_view name) {
  constexpr int16_t kMenuNameLength = 70;
  // Hidden characters are removed first, so they don't use up any of the 70.
  return modMainStart::ShortenText(CaptionSafe(name), kMenuNameLength);
}

void AppendCaptionSafe(std::string& out, std::string_view name) {
  // Printable ASCII, what most names are, hides nothing.
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    out += name;
    return;
  }
  for (size_t at = 0; at < name.size();) {
    const CodePoint c = Decode(name, at);
    if (!Hidden(c.value)) out.append(name.substr(at, c.length));
    at += c.length;
  }
}

std::string PaddedNumber(int number, int digits) {
  std::string text = std::to_string(number);
  // Negative numbers aren't padded, since the zeros would land in front of the minus sign.
  if (number >= 0 && static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

bool IsCaptionPair(bool doublePage, int first, int second, int count, const std::string& slot81) {
  return doublePage && second != -1 && second <= count && (first != 1 || slot81 == "0");
}

std::string ZoomText(double zoomX, double zoomY, double firstScale, double secondScale) {
  // The pages of a pair are compared by horizontal zoom, after rounding, so differences that
  // wouldn't show don't produce two numbers. Zoom 0.5 with scales 1 and 0.8 gives " (50% 40%)".
  // Differing scales take precedence over a stretched page, whose two axes are compared only
  // afterwards.
  const auto a = Percent(zoomX * firstScale), b = Percent(zoomX * secondScale);
  if (!a || !b) return "";
  if (*a != *b) return " (" + std::to_string(*a) + "% " + std::to_string(*b) + "%)";
  const auto h = Percent(zoomX), v = Percent(zoomY);
  if (!h || !v) return "";
  if (*h != *v) return " (" + std::to_string(*h) + "% " + std::to_string(*v) + "%)";
  return " (" + std::to_string(*h) + "%)";
}

std::string PageText(int first, int second, int count, bool pair, bool rightToLeft) {
  const std::string total = "/" + std::to_string(count);
  if (!pair) return "  " + std::to_string(first) + total;
  if (rightToLeft) std::swap(first, second);
  return "  " + std::to_string(first) + "-" + std::to_string(second) + total;
}

CaptionSuffixes ChooseSuffixes(bool loading, const std::string& loadingText, const std::string& zoomAndDate) {
  if (loading) return {loadingText, zoomAndDate};
  return {zoomAndDate, loadingText};
}

std::string OverlayLoadingText(const std::string& loadingText) {
  return ReplaceAll(ReplaceAll(loadingText, " (", " "), ")", " ");
}

std::string OverlayPageText(int first, int second, int count, bool doublePage, bool rightToLeft) {
  // The width stops at four digits; longer page numbers are still written in full, because
  // PaddedNumber never cuts.
  const int digits = count < 10 ? 1 : count < 100 ? 2 : count < 1000 ? 3 : 4;
  const std::string total = "/" + std::to_string(count) + " ";
  if (first >= count || second == -1 || !doublePage) return " " + PaddedNumber(first, digits) + total;
  if (rightToLeft) std::swap(first, second);
  return " " + PaddedNumber(first, digits) + "-" + PaddedNumber(second, digits) + total;
}

std::string FormatCaptionDate(const std::string& text) {
  return FormatCaptionDate(text, modMainStart::GetShortDateFormat("HH:mm"));
}

std::string FormatCaptionDate(const std::string& text, const std::string& pattern) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends the last word, so there is at least one word even for an empty text, and
  // words[0] exists.
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  // Only the first word is changed, so the time keeps its colons: "2021:05:01 18:42:07" becomes
  // "2021-05-01 18:42:07".
  words[0] = ReplaceAll(words[0], ":", "-");
  const std::string date = words.size() >= 2 ? words[0] + " " + words[1] : words[0];
  const auto parts = modMainStart::ParseFileDate(date);
  // A text that is no date returns with this change already made: "a:b c d" gives "a-b c".
  if (!parts) return date;
  return platform::FormatDateTime(*parts, pattern);
}

}  // namespace mainwindow
