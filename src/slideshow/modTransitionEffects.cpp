/*
 * Plays page transition effects on the main window's transition surface. A call on
 * ProgramTransitionEffects goes to the namespace routine of the same name, which packs its values
 * into one EffectArguments; PlayOnWindows then binds the real surfaces and PlayEffectRoutine picks
 * the frame function or blend to run. PlayEffectRoutine itself knows no window and works on
 * whatever surfaces it is given. No effect state is kept here between plays, and
 * InstallTransitionEffects has to run before the hook slot can lead to these routines.
 */
#include "slideshow/modTransitionEffects.h"

#include "core/HookSlot.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/BlendFrames.h"
#include "slideshow/PageTurnFrames.h"
#include "slideshow/SlidingFrames.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modTransitions.h"

namespace slideshow {
namespace {

using viewer::TransitionRoutine;

// T is the main window's transition surface, B and C the resource window's hidden ones.
class WindowSurfaces : public TransitionSurfaces {
 public:
  // Only references are stored, so the main window and the resource window must outlive this
  // object. PlayOnWindows keeps it on the stack for the length of one effect.
  WindowSurfaces(viewer::PageWindow& main, frmResources& resources)
      : target_(main.TransitionSurface()), arriving_(resources.ImageTransB), kept_(resources.ImageTransC) {}
  tk::Bitmap32& Target() override { return target_.Image(); }
  // Anything other than Arriving reads the kept surface, so a further FrameSource value would
  // silently draw from ImageTransC.
  const tk::Bitmap32& Source(FrameSource from) override {
    return (from == FrameSource::Arriving ? arriving_ : kept_).Image();
  }
  void Clear() override { target_.SetPicture(nullptr); }
  void Refresh() override { target_.Refresh(); }
  uint32_t TargetBackColor() override { return target_.BackColor(); }
  uint32_t ArrivingBackColor() override { return arriving_.BackColor(); }
  // The window answers between frames; once the reader asks for more than this page, the effect
  // ends and the page stands at once.
  bool WaitForNextFrame(int64_t start, double frameTime) override {
    // Two conditions are handed over as one test: the reader waiting for something else, or the
    // platform having given up. Either is enough to cut the effect short.
    return WaitForFrameEndGivingWay(start, frameTime, [] { return viewer::ReaderWaiting() || platform::GivenUp(); });
  }

 private:
  // The constructor binds these in the order declared here. The two sources are picked by Source
  // and handed out read-only; only the target is drawn on.
  tk::PictureBox &target_, &arriving_, &kept_;
};

// Without an attached main window nothing is played, and the resource form is not asked for
// either. The result of PlayEffectRoutine can be dropped because the callers in this file pass
// fixed routines, none of them None.
void PlayOnWindows(TransitionRoutine routine, const EffectArguments& a) {
  viewer::PageWindow* main = viewer::AttachedPageWindow();
  if (main == nullptr) return;
  WindowSurfaces surfaces(*main, tk::FormOf<frmResources>());
  PlayEffectRoutine(routine, surfaces, a);
}

// The routine is a template argument, not a parameter, so that each instance has exactly the
// MovingRoutine signature and can be bound to one of the references below.
template <TransitionRoutine Routine>
void PlayMoving(const bool& forward, const bool& vertical, const int32_t& oldLeft, const int32_t& oldRight,
                const int32_t& oldTop, const int32_t& oldBottom, const int32_t& newLeft, const int32_t& newRight,
                const int32_t& newTop, const int32_t& newBottom, const int32_t& areaLeft, const int32_t& areaRight,
                const int32_t& areaTop, const int32_t& areaBottom, const int32_t& step, const double& frameTime) {
  // Each rectangle goes left, right, top, bottom, not the usual left, top, right, bottom. The
  // twelve edges share one type, so a swapped pair would still compile and only show as a wrong
  // picture.
  PlayOnWindows(Routine, MovingArguments(forward, vertical, oldLeft, oldRight, oldTop, oldBottom, newLeft, newRight,
                                         newTop, newBottom, areaLeft, areaRight, areaTop, areaBottom, step, frameTime));
}

// The blends have no rectangles or step, so those fields keep the defaults of EffectArguments.
// Speed and frame time are the only values that pace them.
template <TransitionRoutine Routine>
void PlayBlending(bool forward, bool brighten, int16_t speed, double frameTime) {
  EffectArguments a;
  a.forward = forward;
  a.brighten = brighten;
  a.speed = speed;
  a.frameTime = frameTime;
  PlayOnWindows(Routine, a);
}

// The seam's area as the routines' sixteen values.
void CallMoving(MovingRoutine& routine, bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  // Two flags, twelve edges, the step and the frame time make the sixteen. The routine takes them
  // by reference, which holds because the parameters here and the caller's area outlive the call.
  routine(f, v, a.old.left, a.old.right, a.old.top, a.old.bottom, a.arriving.left, a.arriving.right, a.arriving.top,
          a.arriving.bottom, a.region.left, a.region.right, a.region.top, a.region.bottom, s, t);
}

}  // namespace

// Moving effects hand PlayEffect a function that draws one frame, while the blends hand PlayBlend
// a Blend value. The switch has no default, so a compiler that checks enum switches can point out
// a routine added without a case; at run time such a value draws nothing and gives false.
bool PlayEffectRoutine(TransitionRoutine routine, TransitionSurfaces& surfaces, const EffectArguments& a) {
  switch (routine) {
    case TransitionRoutine::TurningPages:
      PlayEffect(surfaces, a, TurningPagesFrame);
      return true;
    case TransitionRoutine::TurningPagesDouble:
      PlayEffect(surfaces, a, TurningPagesDoubleFrame);
      return true;
    case TransitionRoutine::TotalRotation:
      PlayEffect(surfaces, a, TotalRotationFrame);
      return true;
    case TransitionRoutine::Shift:
      PlayEffect(surfaces, a, ShiftFrame);
      return true;
    case TransitionRoutine::TotalShift:
      PlayEffect(surfaces, a, TotalShiftFrame);
      return true;
    case TransitionRoutine::Expansion:
      PlayEffect(surfaces, a, ExpansionFrame);
      return true;
    case TransitionRoutine::Push:
      PlayEffect(surfaces, a, PushFrame);
      return true;
    case TransitionRoutine::Replace:
      PlayEffect(surfaces, a, ReplaceFrame);
      return true;
    case TransitionRoutine::Replace2:
      // Replace2 has no frame function of its own: it is Replace played to its end once for each
      // argument set from Replace2Parts, in the order they are given.
      for (const EffectArguments& part : Replace2Parts(a)) PlayEffect(surfaces, part, ReplaceFrame);
      return true;
    case TransitionRoutine::ReplaceCenter:
      PlayEffect(surfaces, a, ReplaceCenterFrame);
      return true;
    case TransitionRoutine::Appear:
      PlayEffect(surfaces, a, AppearFrame);
      return true;
    case TransitionRoutine::Checkerboard:
      // This effect needs a starting state, made once from the arguments and the shared generator
      // before the first frame and then handed to PlayEffect. Making it again for each frame would
      // draw from the generator each time.
      PlayEffect(surfaces, a, CheckerboardFrame, StartCheckerboard(a, viewer::TransitionGenerator()));
      return true;
    case TransitionRoutine::Unroll:
      PlayEffect(surfaces, a, UnrollFrame);
      return true;
    case TransitionRoutine::Fade:
      PlayBlend(surfaces, Blend::Fade, a);
      return true;
    case TransitionRoutine::DipToBlack:
      PlayBlend(surfaces, Blend::DipToBlack, a);
      return true;
    case TransitionRoutine::DipToWhite:
      // Despite the routine's name the blend is DipThroughBack, which goes by the views' back
      // colours, so it passes through white only where those are white.
      PlayBlend(surfaces, Blend::DipThroughBack, a);
      return true;
    case TransitionRoutine::Pixelate:
      PlayBlend(surfaces, Blend::Pixelate, a);
      return true;
    case TransitionRoutine::Roulette:
      PlayBlend(surfaces, Blend::Roulette, a);
      return true;
    // Listed so that the switch stays complete; it leaves to the false below with the surfaces
    // untouched.
    case TransitionRoutine::None:
      break;
  }
  return false;
}

// These are references to template instances, so callers use them like ordinary functions. Binding
// to a function is constant initialisation, so they are already usable while other units' globals
// are being constructed.
MovingRoutine& TransTurningPages = PlayMoving<TransitionRoutine::TurningPages>;
MovingRoutine& TransTurningPagesDouble = PlayMoving<TransitionRoutine::TurningPagesDouble>;
MovingRoutine& TransTotalRotation = PlayMoving<TransitionRoutine::TotalRotation>;
MovingRoutine& TransShift = PlayMoving<TransitionRoutine::Shift>;
MovingRoutine& TransTotalShift = PlayMoving<TransitionRoutine::TotalShift>;
MovingRoutine& TransExpansion = PlayMoving<TransitionRoutine::Expansion>;
MovingRoutine& TransPush = PlayMoving<TransitionRoutine::Push>;
MovingRoutine& TransReplace = PlayMoving<TransitionRoutine::Replace>;
MovingRoutine& TransReplace2 = PlayMoving<TransitionRoutine::Replace2>;
MovingRoutine& TransReplaceCenter = PlayMoving<TransitionRoutine::ReplaceCenter>;
MovingRoutine& TransUnroll = PlayMoving<TransitionRoutine::Unroll>;

// This effect has no direction, so its signature lacks the two flags and it cannot be a
// MovingRoutine. Forward and not vertical are filled in as fixed values.
void TransAppear(const int32_t& oldLeft, const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                 const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop, const int32_t& newBottom,
                 const int32_t& areaLeft, const int32_t& areaRight, const int32_t& areaTop, const int32_t& areaBottom,
                 const int32_t& step, const double& frameTime) {
  PlayOnWindows(TransitionRoutine::Appear,
                MovingArguments(true, false, oldLeft, oldRight, oldTop, oldBottom, newLeft, newRight, newTop, newBottom,
                                areaLeft, areaRight, areaTop, areaBottom, step, frameTime));
}

void TransCheckerboard(const int32_t& oldLeft, const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                       const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop, const int32_t& newBottom,
                       const int32_t& areaLeft, const int32_t& areaRight, const int32_t& areaTop,
                       const int32_t& areaBottom, const double& frameTime, const int16_t& speed) {
  // There is no step to pass on, so a fixed 1 fills that place.
  EffectArguments a = MovingArguments(true, false, oldLeft, oldRight, oldTop, oldBottom, newLeft, newRight, newTop,
                                      newBottom, areaLeft, areaRight, areaTop, areaBottom, 1, frameTime);
  // MovingArguments takes no speed, so it is set afterwards; it must be in place before the play,
  // as StartCheckerboard receives these arguments.
  a.speed = speed;
  PlayOnWindows(TransitionRoutine::Checkerboard, a);
}

void TransFade(int16_t speed, double frameTime) {
  PlayBlending<TransitionRoutine::Fade>(true, false, speed, frameTime);
}
void TransDipToBlack(bool brighten, int16_t speed, double frameTime) {
  PlayBlending<TransitionRoutine::DipToBlack>(true, brighten, speed, frameTime);
}
void TransDipToWhite(int16_t speed, double frameTime) {
  PlayBlending<TransitionRoutine::DipToWhite>(true, false, speed, frameTime);
}
void TransPixelate(int16_t speed, double frameTime) {
  PlayBlending<TransitionRoutine::Pixelate>(true, false, speed, frameTime);
}
// The one blend that passes a caller's direction on; the other four fix it as forward.
void TransRoulette(bool forward, int16_t speed, double frameTime) {
  PlayBlending<TransitionRoutine::Roulette>(forward, false, speed, frameTime);
}

// The slideshow:: prefix is needed in these methods: inside the class the bare name finds the
// member itself, which hides the namespace routine and takes other arguments.
void ProgramTransitionEffects::TransTurningPages(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransTurningPages, f, v, a, s, t);
}
void ProgramTransitionEffects::TransTurningPagesDouble(bool f, bool v, const viewer::TransitionArea& a, int32_t s,
                                                       double t) {
  CallMoving(slideshow::TransTurningPagesDouble, f, v, a, s, t);
}
void ProgramTransitionEffects::TransTotalRotation(bool f, bool v, const viewer::TransitionArea& a, int32_t s,
                                                  double t) {
  CallMoving(slideshow::TransTotalRotation, f, v, a, s, t);
}
void ProgramTransitionEffects::TransShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransShift, f, v, a, s, t);
}
void ProgramTransitionEffects::TransTotalShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransTotalShift, f, v, a, s, t);
}
void ProgramTransitionEffects::TransExpansion(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransExpansion, f, v, a, s, t);
}
void ProgramTransitionEffects::TransPush(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransPush, f, v, a, s, t);
}
void ProgramTransitionEffects::TransReplace(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransReplace, f, v, a, s, t);
}
// The split into parts happens later, in PlayEffectRoutine, so this call looks like the other
// moving ones and passes the undivided area.
void ProgramTransitionEffects::TransReplace2(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransReplace2, f, v, a, s, t);
}
void ProgramTransitionEffects::TransReplaceCenter(bool f, bool v, const viewer::TransitionArea& a, int32_t s,
                                                  double t) {
  CallMoving(slideshow::TransReplaceCenter, f, v, a, s, t);
}
void ProgramTransitionEffects::TransUnroll(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
  CallMoving(slideshow::TransUnroll, f, v, a, s, t);
}
// CallMoving does not fit a routine without the two flags, so the area is opened out here in the
// same left, right, top, bottom order.
void ProgramTransitionEffects::TransAppear(const viewer::TransitionArea& a, int32_t s, double t) {
  slideshow::TransAppear(a.old.left, a.old.right, a.old.top, a.old.bottom, a.arriving.left, a.arriving.right,
                         a.arriving.top, a.arriving.bottom, a.region.left, a.region.right, a.region.top,
                         a.region.bottom, s, t);
}
// The frame time comes before the speed here, the reverse of the blends. Both are numbers that
// convert into each other, so a swap would compile.
void ProgramTransitionEffects::TransCheckerboard(const viewer::TransitionArea& a, double t, int16_t speed) {
  slideshow::TransCheckerboard(a.old.left, a.old.right, a.old.top, a.old.bottom, a.arriving.left, a.arriving.right,
                               a.arriving.top, a.arriving.bottom, a.region.left, a.region.right, a.region.top,
                               a.region.bottom, t, speed);
}
void ProgramTransitionEffects::TransFade(int16_t speed, double t) {
  slideshow::TransFade(speed, t);
}
void ProgramTransitionEffects::TransDipToBlack(bool brighten, int16_t speed, double t) {
  slideshow::TransDipToBlack(brighten, speed, t);
}
void ProgramTransitionEffects::TransDipToWhite(int16_t speed, double t) {
  slideshow::TransDipToWhite(speed, t);
}
void ProgramTransitionEffects::TransPixelate(int16_t speed, double t) {
  slideshow::TransPixelate(speed, t);
}
void ProgramTransitionEffects::TransRoulette(bool forward, int16_t speed, double t) {
  slideshow::TransRoulette(forward, speed, t);
}

// The hook slot receives the object's address, so the object is static and lasts until the program
// ends. A second call would install the same object again.
void InstallTransitionEffects() {
  static ProgramTransitionEffects effects;
  core::HookSlot<viewer::TransitionEffects>::Install(&effects);
}

}  // namespace slideshow
