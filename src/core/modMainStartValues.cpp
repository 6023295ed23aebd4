// The number tests of modMainStart: the conversion rules of the settings validation, with "."
// and "," both taken as the decimal separator whatever the locale.
#include "core/modMainStart.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/TextEncoding.h"

namespace modMainStart {
namespace {

// A double keeps any decimal number of up to 15 significant digits, so such a number comes back as
// it was written, while rounding noise beyond them is cut off.
constexpr int kSignificantDigits = 15;

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// Moves the leading digits of `text` to the end of `out`; answers how many there were.
size_t TakeDigits(std::string_view& text, std::string& out) {
  size_t count = 0;
  while (count < text.size() && IsDecimalDigit(text[count])) ++count;
  out.append(text.substr(0, count));
  text.remove_prefix(count);
  return count;
}

// [sign] digits [separator digits] [e [sign] digits], at least one digit before the exponent.
// Rewritten in the one form from_chars reads, so no locale takes part.
std::optional<double> ParseNumber(std::string_view text) {
  text = platform::Trimmed(text, " \t");
  std::string plain;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // A leading "+" is dropped because from_chars does not accept one there; in the exponent it
    // does, so that sign is copied.
    if (text.front() == '-') plain += '-';
    text.remove_prefix(1);
  }
  size_t digits = TakeDigits(text, plain);
  // Only one separator is taken, and it never groups thousands: "1,5" is 1.5, while "1,234.5"
  // leaves ".5" over and is refused below.
  if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
    plain += '.';
    text.remove_prefix(1);
    digits += TakeDigits(text, plain);
  }
  // Digits on either side are enough: "5." and ".5" pass, "-" and "," do not.
  if (digits == 0) return std::nullopt;
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    plain += 'e';
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      plain += text.front();
      text.remove_prefix(1);
    }
    if (TakeDigits(text, plain) == 0) return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Refuses a number too large for a double, such as "1e999", instead of giving infinity.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// 2.0 gives "2" and 0.1 + 0.2 gives "0.3". The longest result has a sign, 15 digits, a point and
// an exponent such as "e-308", 22 characters, so the buffer of 32 is enough.
std::string FileNumberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, kSignificantDigits).ptr;
  return std::string(text, end);
}

// Only an exact half looks at whether the lower neighbour is even: 2.5 gives 2 and 3.5 gives 4.
// Since floor goes downwards, -2.5 has the lower neighbour -3, which is odd, and gives -2.
double RoundHalfToEven(double value) {
  double lower = std::floor(value);
  double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Judges the rounded value, not the given one: 2147483647.4 passes and 2147483647.5 does not; with
// positiveOnly, 0.6 passes as 1 and 0.5 fails as 0.
bool IsNumberValue(double value, bool positiveOnly) {
  if (!std::isfinite(value)) return false;
  double rounded = RoundHalfToEven(value);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return false;
  return !positiveOnly || rounded >= 1;
}

bool IsNumericValue(double value) {
  return std::isfinite(value);
}

bool IsNumberValue(std::string_view value, bool positiveOnly) {
  return NumberValue(value, positiveOnly).has_value();
}

std::optional<int32_t> NumberValue(std::string_view value, bool positiveOnly) {
  std::optional<double> number = ParseNumber(value);
  if (!number || !IsNumberValue(*number, positiveOnly)) return std::nullopt;
  // The range test above must come first, since converting a double outside the range of int32_t
  // is undefined.
  return static_cast<int32_t>(RoundHalfToEven(*number));
}

bool IsNumericValue(std::string_view value) {
  return ParseNumber(value).has_value();
}

std::optional<double> NumberOf(std::string_view value) {
  return ParseNumber(value);
}

std::optional<int32_t> WholeNumberOf(std::string_view value) {
  std::optional<double> number = ParseNumber(value);
  if (!number || !IsNumberValue(*number, false)) return std::nullopt;
  return static_cast<int32_t>(RoundHalfToEven(*number));
}

// The limits apply after rounding: "32767.4" gives 32767, but "32767.5" rounds to 32768 and gives
// none.
std::optional<int16_t> Integer16Of(std::string_view value) {
  std::optional<int32_t> whole = WholeNumberOf(value);
  if (!whole || *whole < INT16_MIN || *whole > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*whole);
}

}  // namespace modMainStart
