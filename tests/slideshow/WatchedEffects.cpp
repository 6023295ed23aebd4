/*
 * Captures a page transition as it plays on the main window and can play it again away from it.
 * Moving and Blending turn a routine's parameters into one EffectArguments and pass it to Record,
 * which takes the surfaces, runs the real routine and stores the result. Replay feeds such a Play
 * to PlayEffectRoutine on plain surfaces. Both seed the shared generator alike just before
 * playing, so random choices repeat.
 */
#include "slideshow/WatchedEffects.h"

#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modTransitions.h"

namespace slideshowtest {
namespace {

// The value is free, but Record and Replay must use the same one.
constexpr unsigned kSeed = 17;

}  // namespace

void WatchedEffects::Moving(TransitionRoutine routine, bool f, bool v, const TransitionArea& a, int32_t s, double t,
                            const std::function<void()>& play, int16_t speed) {
  Play p;
  p.routine = routine;
  p.arguments = slideshow::MovingArguments(f, v, a.old.left, a.old.right, a.old.top, a.old.bottom, a.arriving.left,
                                           a.arriving.right, a.arriving.top, a.arriving.bottom, a.region.left,
                                           a.region.right, a.region.top, a.region.bottom, s, t);
  // MovingArguments takes no speed, so it is set afterwards.
  p.arguments.speed = speed;
  Record(p, play);
}

void WatchedEffects::Blending(TransitionRoutine routine, bool forward, bool brighten, int16_t speed, double t,
                              const std::function<void()>& play) {
  Play p;
  p.routine = routine;
  p.arguments.forward = forward;
  p.arguments.brighten = brighten;
  p.arguments.speed = speed;
  p.arguments.frameTime = t;
  Record(p, play);
}

// The surfaces must be read before play runs, since it draws over T. The entry is added only once
// the routine has returned.
void WatchedEffects::Record(Play p, const std::function<void()>& play) {
  frmMain& main = tk::FormOf<frmMain>();
  frmResources& resources = tk::FormOf<frmResources>();
  p.before = main.ImageTrans.Image();
  p.arriving = resources.ImageTransB.Image();
  p.kept = resources.ImageTransC.Image();
  p.backColour = tk::PixelOfColor(main.ImageTrans.BackColor());
  p.arrivingBackColour = tk::PixelOfColor(resources.ImageTransB.BackColor());
  viewer::TransitionGenerator().seed(kSeed);
  const int64_t start = platform::CurrentClock().Milliseconds();
  play();
  p.milliseconds = platform::CurrentClock().Milliseconds() - start;
  p.after = main.ImageTrans.Image();
  plays.push_back(p);
}

tk::Bitmap32 Replay(const Play& play, const std::function<void(const tk::Bitmap32&)>& frame) {
  slideshow::BitmapSurfaces surfaces;
  surfaces.target = play.before;
  surfaces.arriving = play.arriving;
  surfaces.kept = play.kept;
  surfaces.backColour = play.backColour;
  surfaces.arrivingBackColour = play.arrivingBackColour;
  surfaces.refreshed = frame;
  viewer::TransitionGenerator().seed(kSeed);
  slideshow::PlayEffectRoutine(play.routine, surfaces, play.arguments);
  // Can be compared with play.after, which is not used here.
  return surfaces.target;
}

}  // namespace slideshowtest
