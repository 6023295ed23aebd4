/*
 * Computes a fade's opacities up front, then plays them one by one on the window with a wait after
 * each.
 */
#include "ui/modTransparency.h"

#include <algorithm>

#include "platform/toolkit/Forms.h"
#include "ui/modViewerWaits.h"

namespace modTransparency {
namespace {

constexpr int32_t kOpaque = 255;
constexpr int64_t kFadeStep = 5;

}  // namespace

int32_t SetWindowTransparency(std::intptr_t hwnd, int32_t alpha) {
  alpha = std::clamp(alpha, 0, kOpaque);
  for (tk::Form* form : tk::Forms()) {
    if (form->hWnd() != hwnd) continue;
    form->SetOpacity(alpha);
    return 0;
  }
  return 2;
}

std::vector<int32_t> FadeOpacities(int32_t speed, bool fadeOut) {
  std::vector<int32_t> opacities;
  const int64_t step = (fadeOut ? -kFadeStep : kFadeStep) * speed;
  int64_t opacity = fadeOut ? kOpaque : 0;
  // The step comes before the first entry: fading out at speed 20 gives 155, 55, 0.
  do {
    opacity = std::clamp<int64_t>(opacity + step, 0, kOpaque);
    opacities.push_back(static_cast<int32_t>(opacity));
  } while (opacity != 0 && opacity != kOpaque);
  return opacities;
}

void FadeWindow(std::intptr_t hwnd, int32_t speed, float delay, bool fadeOut) {
  for (int32_t opacity : FadeOpacities(speed, fadeOut)) {
    // Looked up afresh each time, as events run during the wait; if the window has gone, the
    // remaining steps change nothing.
    SetWindowTransparency(hwnd, opacity);
    ui::WaitSeconds(delay);
  }
}

}  // namespace modTransparency
