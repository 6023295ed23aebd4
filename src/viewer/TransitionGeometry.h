#pragma once

#include <cstdint>
#include <random>

#include "viewer/TransitionEffects.h"

// The page-turn transition as arithmetic: which effect, which frames it needs, where it plays, how
// far it moves per frame and which way. Sizes and places come in twips, results are pixels.
namespace viewer {

// What the settings and the view ask of one page turn.
struct TransitionRequest {
  uint8_t code = 0;       // the effect code: 0 none, 1 to 18, 9 one drawn at random
  double randomDraw = 0;  // a uniform draw in [0, 1), read for code 9 only
  bool wasPair = false;   // the leaving view showed two pages
  bool isPair = false;    // the arriving view shows two pages
  bool forward = true;
  int16_t direction = 0;              // 1 vertical, anything else horizontal
  int16_t speed = 0;                  // 1 slowest to 10
  bool backgroundFollowsPage = true;  // the automatic back colour is on
  bool doublePageMode = false;
  bool rightToLeft = false;  // reading right to left, by the setting or the pair order
  bool previewing = false;   // the transition dialog plays a preview
};

// A picture's place under the viewport, in twips.
struct TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// The screen the effect plays on.
struct TransitionScreen {
  double surfaceWidth = 0, surfaceHeight = 0;  // ImageTrans, in twips
  double screenWidth = 0, screenHeight = 0;    // the whole screen, in twips
  double twipsPerPixelX = 15, twipsPerPixelY = 15;
};

enum class TransitionRoutine {
  None,
  TurningPages,
  TurningPagesDouble,
  TotalRotation,
  Shift,
  TotalShift,
  Expansion,
  Push,
  Replace,
  Appear,
  Replace2,
  ReplaceCenter,
  Checkerboard,
  Unroll,
  Fade,
  DipToBlack,
  DipToWhite,
  Pixelate,
  Roulette,
};

// Everything one effect is called with.
struct TransitionPlan {
  int mode = 0;
  TransitionRoutine routine = TransitionRoutine::None;
  bool keepsLeavingFrame = false;  // ImageTransC takes a copy of the leaving frame
  bool needsPageBack = false;      // ImageTransC takes the arriving frame's flipped, lightened back
  bool forward = true;
  bool vertical = false;
  TransitionArea area;
  int32_t step = 0;
  double frameTime = 0;
  int16_t speed = 0;
};

constexpr uint8_t kRandomTransitionCode = 9;
constexpr int kUnrollMode = 12;

// The effect mode of a code; code 9 turns the draw into one of the modes 1 to 17.
int TransitionMode(uint8_t code, double randomDraw);
// The routine of a mode; above 17 none.
TransitionRoutine RoutineOfMode(int mode, bool wasPair, bool isPair);
// A uniform draw in [0, 1) for code 9.
double DrawTransition(std::mt19937& generator);

// The part of a picture the surface shows along one direction, in pixels: where it starts in the
// picture and on the surface, and how long it is.
struct SurfaceSpan {
  int32_t source = 0, target = 0, length = 0;
};
SurfaceSpan VisibleSpanOf(double position, double extent, double surface, double twipsPerPixel);

TransitionPlan PlanTransition(const TransitionRequest& request, const TwipsRect& leaving, const TwipsRect& arriving,
                              const TransitionScreen& screen);

// Calls the plan's effect routine, if any.
void PlayTransitionEffect(TransitionEffects& effects, const TransitionPlan& plan);

}  // namespace viewer
