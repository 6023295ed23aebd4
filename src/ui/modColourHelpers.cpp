/*
 * Does byte-wise colour arithmetic and asks the user for a colour. Shading and the dialog resolve
 * system colour references first, because the byte arithmetic would read a reference's index as
 * red. The functions keep no state between calls, so their order is free.
 */
#include "ui/modColourHelpers.h"

#include <algorithm>

#include "platform/surface/Colors.h"
#include "platform/toolkit/Dialogs.h"

namespace modColourHelpers {
namespace {

constexpr uint32_t kLastSystemColour = 30;

int Byte(uint32_t c, int index) {
  return static_cast<int>((c >> (8 * index)) & 0xFF);
}

// n / d rounded to the nearest whole number, halves to the even neighbour (n, d >= 0).
int RoundedQuotient(int n, int d) {
  // Doubling the remainder compares it with half of d without fractions: 5 / 2 ties at q = 2 and
  // stays 2, 7 / 2 ties at q = 3 and gives 4.
  const int q = n / d, twice = 2 * (n % d);
  return twice > d || (twice == d && q % 2 == 1) ? q + 1 : q;
}

// 0.222 x third byte + 0.707 x second + 0.071 x low, in whole thousandths so halves are exact.
int Grey(int low, int second, int third) {
  return RoundedQuotient(222 * third + 707 * second + 71 * low, 1000);
}

}  // namespace

uint32_t TranslateOleColour(uint32_t clr) {
  if (!tk::IsSystemColor(clr) || (clr & 0x00FFFFFFu) > kLastSystemColour) return clr;
  return tk::TranslateColor(clr);
}

uint32_t SwapRedBlue(uint32_t c) {
  return static_cast<uint32_t>(Byte(c, 2) | Byte(c, 1) << 8 | Byte(c, 0) << 16);
}

uint32_t AverageColour(uint32_t a, uint32_t b) {
  const int low = RoundedQuotient(Byte(a, 0) + Byte(b, 0), 2);
  const int mid = RoundedQuotient(Byte(a, 1) + Byte(b, 1), 2);
  const int high = RoundedQuotient(Byte(a, 2) + Byte(b, 2), 2);
  return static_cast<uint32_t>(high | mid << 8 | low << 16);
}

uint32_t ShadeColour(uint32_t colour, int32_t amount, bool grey) {
  const uint32_t c = TranslateOleColour(colour);
  int r = Byte(c, 0), g = Byte(c, 1), b = Byte(c, 2);
  // For 0x808080 and amount 20 the grey is 128, so each channel drops to 108; a negative amount
  // reverses the direction.
  const int shift = Grey(r, g, b) > 124 ? -amount : amount;
  r = std::clamp(r + shift, 0, 255);
  g = std::clamp(g + shift, 0, 255);
  b = std::clamp(b + shift, 0, 255);
  // 65793 is 0x010101, which copies the grey into three bytes: 108 gives 0x6C6C6C.
  if (grey) return static_cast<uint32_t>(Grey(r, g, b)) * 65793u;
  return static_cast<uint32_t>(b << 16 | g << 8 | r);
}

int64_t ShowColorDialog(tk::Form* owner, bool bFullOpen, bool bUseInitial, uint32_t initialColour) {
  tk::ColorDialogRequest request;
  request.color = bUseInitial ? tk::TranslateColor(TranslateOleColour(initialColour)) : 0;
  request.fullOpen = bFullOpen;
  request.owner = owner;
  const tk::ColorDialogResult result = tk::Dialogs().ChooseColor(request);
  // The signed 64-bit result keeps -1 distinct from any 32-bit colour.
  return result.accepted ? static_cast<int64_t>(result.color) : -1;
}

}  // namespace modColourHelpers
