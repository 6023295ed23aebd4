#include "viewer/ZoomGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/modMainStart.h"

namespace viewer {
namespace {

constexpr double kMinFitZoom = 0.001;
constexpr double kMaxFitExtent = 245745;  // twips a fit, 100 % or line jump may give a side
constexpr double kZoomStep = 1.1;
constexpr double kMaxZoom = 300;
constexpr double kMinZoomOutSide = 55;  // twips
constexpr double kMinZoomOut = 0.00012;
constexpr double kSnapTolerance = 0.0001;
constexpr double kMinFreeSide = 50;  // twips a relayout grows a small free zoom to
constexpr double kNoFit = -100;
// Enough for any zoom a double holds; the loops end long before.
constexpr int kMaxSteps = 20000;

double Round(double value) {
  return modMainStart::RoundHalfToEven(value);
}

// A page side of 0 (or no page) counts as one twip, so no quotient divides by zero.
double Side(double twips) {
  return twips > 0 ? twips : 1;
}

// A pair lined up along one side: the larger page may shrink to the other's extent there.
struct PairFit {
  double f0 = 1, f1 = 1, shared = 0, run = 0;
};
PairFit FitPair(double shared0, double shared1, double run0, double run1, bool sameSize) {
  PairFit fit;
  if (shared0 > shared1) {
    if (sameSize) fit.f0 = shared1 / shared0;
    fit.shared = shared0 * fit.f0;
  } else {
    if (sameSize) fit.f1 = shared0 / shared1;
    fit.shared = shared1 * fit.f1;
  }
  fit.run = run0 * fit.f0 + run1 * fit.f1;
  return fit;
}

int PixelsOf(double twips, double twipsPerPixel) {
  const double pixels = std::nearbyint(twips / twipsPerPixel);
  return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, -1.0, 2147483647.0)) : 2147483647;
}

// The fits, limits and sizes of one content box under one set of settings.
class Fitter {
 public:
  explicit Fitter(const LayoutRequest& r) : box_(r.box), area_(r.area), settings_(r.settings), limits_(r.limits) {}

  double FitW(double available) const { return available / ((1 + box_.gapX) * box_.width); }
  double FitH(double available) const { return available / ((1 + box_.gapY) * box_.height); }
  // A percentage of 100 would divide by zero; the smallest jump the settings offer is 101.
  double Jump(double available) const {
    const double p = settings_.lineJumpPercent >= 101 ? settings_.lineJumpPercent : 101;
    return available / ((p - 100) * box_.height / 100 * (1 + box_.gapY) * 0.94);
  }

  double Enlarge(double z) const {
    return settings_.enlargeLimited && z > settings_.enlargeLimit ? settings_.enlargeLimit : z;
  }
  static double Minimum(double z) { return z < kMinFitZoom ? kMinFitZoom : z; }
  double LimitWidth(double z) const {
    const double w = (1 + box_.gapX) * box_.width;
    return w * z > kMaxFitExtent ? kMaxFitExtent / w : z;
  }
  double LimitHeight(double z) const {
    const double h = (1 + box_.gapY) * box_.height;
    return h * z > kMaxFitExtent ? kMaxFitExtent / h : z;
  }

  // The composed picture at a zoom; fits round it to whole twips, free zooms do not.
  std::array<double, 2> Picture(const ZoomPair& z, bool rounded) const {
    const double w = box_.width * z[0] * (1 + box_.gapX), h = box_.height * z[1] * (1 + box_.gapY);
    return rounded ? std::array<double, 2>{Round(w), Round(h)} : std::array<double, 2>{w, h};
  }
  bool WithinCap(const ZoomPair& z, bool rounded) const {
    const auto picture = Picture(z, rounded);
    return WithinPictureCap(picture[0], picture[1], limits_);
  }

  // Brings a fit's zoom down to the composer's cap: each side by its own part (by both parts
  // together when the fit keeps the aspect ratio), then the whole area by both.
  ZoomPair Cap(ZoomPair z, bool together) const {
    if (WithinCap(z, true)) return z;
    const auto picture = Picture(z, false);
    const double sx = std::min(1.0, kMaxPictureSide * limits_.twipsPerPixelX / picture[0]);
    const double sy = std::min(1.0, kMaxPictureSide * limits_.twipsPerPixelY / picture[1]);
    if (together) {
      z[0] *= std::min(sx, sy);
      z[1] *= std::min(sx, sy);
    } else {
      z[0] *= sx;
      z[1] *= sy;
    }
    const auto capped = Picture(z, false);
    const double pixels = capped[0] / limits_.twipsPerPixelX * (capped[1] / limits_.twipsPerPixelY);
    if (pixels > kMaxPicturePixels) {
      const double s = std::sqrt(kMaxPicturePixels / pixels);
      z[0] *= s;
      z[1] *= s;
    }
    // Rounding to whole twips and pixels may still leave a pixel too many.
    for (int i = 0; i < kMaxSteps && !WithinCap(z, true); ++i) {
      z[0] *= 0.99999;
      z[1] *= 0.99999;
    }
    return z;
  }

  // A fit of one zoom for both directions: enlargement limit (unless a line jump), minimum, size
  // limit and cap.
  ZoomPair Finish(double z, bool enlarge) const {
    if (enlarge) z = Enlarge(z);
    z = LimitHeight(LimitWidth(Minimum(z)));
    return Cap({z, z}, true);
  }

  const AvailableArea& Area() const { return area_; }
  const FitSettings& Settings() const { return settings_; }
  const ContentBox& Box() const { return box_; }
  const PictureLimits& Limits() const { return limits_; }

 private:
  const ContentBox& box_;
  const AvailableArea& area_;
  const FitSettings& settings_;
  const PictureLimits& limits_;
};

// The zoom of one fit mode and whether it kept a scroll bar's room.
struct Fit {
  ZoomPair zoom{1, 1};
  int flag = -1;  // the view flag set, or -1
};

// A fit along one direction. Outside full screen, when the page would then overflow the other
// way (the other direction's fit is smaller), it fits the area less that way's scroll bar instead
// and sets that bar's view flag.
template <class ZoomFor>
Fit FitKeepingRoom(const Fitter& f, ZoomFor zoomFor, double area, double areaLessBar, double otherFit, int flag,
                   bool enlarge) {
  const double z = zoomFor(area);
  if (f.Settings().fullScreen || !(otherFit < z)) return {f.Finish(z, enlarge), -1};
  return {f.Finish(zoomFor(areaLessBar), enlarge), flag};
}

Fit FitWidth(const Fitter& f) {
  const AvailableArea& a = f.Area();
  const auto fit = [&f](double available) { return f.FitW(available); };
  return FitKeepingRoom(f, fit, a.width, a.widthBesideBar, f.FitH(a.height), 1, true);
}

Fit FitHeight(const Fitter& f) {
  const AvailableArea& a = f.Area();
  const auto fit = [&f](double available) { return f.FitH(available); };
  return FitKeepingRoom(f, fit, a.height, a.heightAboveBar, f.FitW(a.width), 0, true);
}

// The line jump is not held back by the enlargement limit.
Fit FitLineJump(const Fitter& f) {
  const AvailableArea& a = f.Area();
  const auto jump = [&f](double available) { return f.Jump(available); };
  return FitKeepingRoom(f, jump, a.height, a.heightAboveBar, f.FitW(a.width), 0, false);
}

// Without the aspect ratio the pages fill the area both ways, each direction limited alone.
Fit FitPage(const Fitter& f) {
  const double zx = f.FitW(f.Area().width), zy = f.FitH(f.Area().height);
  if (f.Settings().keepAspect) return {f.Finish(std::min(zx, zy), true), -1};
  const ZoomPair z{f.LimitWidth(f.Enlarge(Fitter::Minimum(zx))), f.LimitHeight(f.Enlarge(Fitter::Minimum(zy)))};
  return {f.Cap(z, false), -1};
}

bool SameZoom(const ZoomPair& a, const ZoomPair& b) {
  return std::abs(a[0] - b[0]) < kSnapTolerance && std::abs(a[1] - b[1]) < kSnapTolerance;
}

// A zoom step that comes back to a fit or to 100 % lights that mode again.
void Snap(LayoutOutcome& out) {
  ViewState& v = out.view;
  Indicators& i = out.indicators;
  if (SameZoom(v.zoom, v.fitBothZoom)) {
    v.zoom = v.fitBothZoom;
    i.fitPageLit = i.pageChecked = true;
  } else if (SameZoom(v.zoom, v.fitWidthZoom)) {
    v.zoom = v.fitWidthZoom;
    i.fitWidthLit = i.widthChecked = true;
  } else if (SameZoom(v.zoom, {1, 1})) {
    v.zoom = {1, 1};
    i.actualSizeLit = i.actualSizeChecked = true;
  } else {
    i.actualSizeLit = i.actualSizeChecked = false;
  }
}

// A zoom step leaves every fit mode.
void LeaveFits(Indicators& i) {
  i.fitWidthLit = i.fitPageLit = false;
  i.widthChecked = i.pageChecked = i.heightChecked = i.lineJumpChecked = false;
}

Indicators ModeIndicators(int32_t command) {
  Indicators i;
  i.fitWidthLit = command == kFitWidth;
  i.fitPageLit = command == kFitPage;
  i.actualSizeLit = command == kActualSize;
  i.widthChecked = command == kFitWidth;
  i.heightChecked = command == kFitHeight;
  i.pageChecked = command == kFitPage;
  i.lineJumpChecked = command == kLineJumpFit;
  i.actualSizeChecked = command == kActualSize;
  return i;
}

bool ZoomInRoom(const Fitter& f, const ViewState& v) {
  return WithinPictureCap(v.pictureWidth * kZoomStep, v.pictureHeight * kZoomStep, f.Limits());
}

void ZoomIn(const Fitter& f, LayoutOutcome& out) {
  ViewState& v = out.view;
  const PictureLimits& l = f.Limits();
  // These two quotients are single precision, as the zoom-in command has always taken them.
  const bool take = static_cast<float>(l.maxControlWidth / kZoomStep) > v.pictureWidth &&
                    static_cast<float>(l.maxControlHeight / kZoomStep) > v.pictureHeight &&
                    kMaxZoom / kZoomStep > v.zoom[0] && ZoomInRoom(f, v);
  if (take) {
    LeaveFits(out.indicators);
    v.pictureWidth *= kZoomStep;
    v.pictureHeight *= kZoomStep;
    v.zoom[0] *= kZoomStep;
    v.zoom[1] *= kZoomStep;
  }
  Snap(out);
}

void ZoomOut(LayoutOutcome& out) {
  ViewState& v = out.view;
  const bool take = ((v.pictureWidth > kMinZoomOutSide && v.pictureHeight > kMinZoomOutSide) || v.zoom[0] > 1) &&
                    v.zoom[0] > kMinZoomOut;
  if (take) {
    LeaveFits(out.indicators);
    v.pictureWidth /= kZoomStep;
    v.pictureHeight /= kZoomStep;
    v.zoom[0] /= kZoomStep;
    v.zoom[1] /= kZoomStep;
  }
  Snap(out);
}

// A zoom reached by steps (or 100 %) kept through a relayout, brought into range.
ZoomPair FreeZoom(const Fitter& f, ZoomPair z) {
  const ContentBox& b = f.Box();
  const PictureLimits& l = f.Limits();
  const auto tooLarge = [&] {
    return b.width * z[0] > l.maxControlWidth || b.height * z[1] > l.maxControlHeight || !f.WithinCap(z, false);
  };
  const auto shrink = [&] {
    for (int i = 0; i < kMaxSteps && tooLarge(); ++i) z = {z[0] / kZoomStep, z[1] / kZoomStep};
  };
  shrink();
  for (int i = 0;
       i < kMaxSteps && (b.width * z[0] < kMinFreeSide || b.height * z[1] < kMinFreeSide) && z[0] < 1 && z[1] < 1;
       ++i) {
    z = {z[0] * kZoomStep, z[1] * kZoomStep};
  }
  for (double& part : z) part = std::clamp(part, kMinFitZoom, kMaxZoom);
  // Growing a sliver may have taken a long page past the limits again.
  shrink();
  return z;
}

void ApplyFit(const Fitter& f, const Fit& fit, LayoutOutcome& out) {
  out.view.zoom = fit.zoom;
  const auto picture = f.Picture(fit.zoom, true);
  out.view.pictureWidth = picture[0];
  out.view.pictureHeight = picture[1];
  if (fit.flag >= 0) out.viewFlags[fit.flag] = true;
}

void Relayout(const Fitter& f, const CheckedMode& checked, LayoutOutcome& out) {
  ViewState& v = out.view;
  v.fitWidthZoom = v.fitBothZoom = {kNoFit, kNoFit};
  if (checked.page) {
    ApplyFit(f, FitPage(f), out);
    v.fitBothZoom = v.zoom;
  } else if (checked.height) {
    ApplyFit(f, FitHeight(f), out);
  } else if (checked.width) {
    ApplyFit(f, FitWidth(f), out);
    v.fitWidthZoom = v.zoom;
  } else if (checked.lineJump) {
    ApplyFit(f, FitLineJump(f), out);
  } else {
    v.zoom = FreeZoom(f, v.zoom);
    const auto picture = f.Picture(v.zoom, false);
    v.pictureWidth = picture[0];
    v.pictureHeight = picture[1];
  }
}

void RunCommand(const LayoutRequest& r, const Fitter& f, LayoutOutcome& out) {
  ViewState& v = out.view;
  switch (r.command) {
    case kFitWidth:
      ApplyFit(f, FitWidth(f), out);
      v.fitWidthZoom = v.zoom;
      break;
    case kFitHeight:
      ApplyFit(f, FitHeight(f), out);
      break;
    case kFitPage:
      ApplyFit(f, FitPage(f), out);
      v.fitBothZoom = v.zoom;
      break;
    case kLineJumpFit:
      ApplyFit(f, FitLineJump(f), out);
      break;
    case kActualSize:
      ApplyFit(f, {f.Finish(1, false), -1}, out);
      break;
    case kZoomIn:
      ZoomIn(f, out);
      return;
    case kZoomOut:
      ZoomOut(out);
      return;
    case kRelayout:
      Relayout(f, r.checked, out);
      return;
    default:
      return;
  }
  out.indicators = ModeIndicators(r.command);
}

void SetAvailability(const Fitter& f, LayoutOutcome& out) {
  const ViewState& v = out.view;
  const PictureLimits& l = f.Limits();
  const double top = kMaxZoom / kZoomStep;
  out.zoomInEnabled = !(l.maxControlWidth / kZoomStep < v.pictureWidth ||
                        l.maxControlHeight / kZoomStep < v.pictureHeight || top < v.zoom[0] || top < v.zoom[1]) &&
                      ZoomInRoom(f, v);
  out.zoomOutEnabled = !(((v.pictureWidth < kMinZoomOutSide || v.pictureHeight < kMinZoomOutSide) && v.zoom[0] < 1) ||
                         v.zoom[0] < kMinZoomOut || v.zoom[1] < kMinZoomOut);
}

}  // namespace

ContentBox ArrangePages(const ShownPages& pages) {
  const double w0 = Side(pages.width0), h0 = Side(pages.height0);
  ContentBox box;
  box.width = w0;
  box.height = h0;
  if (!pages.pair) return box;
  const double w1 = Side(pages.width1), h1 = Side(pages.height1);
  const double gap = pages.gap ? modMainStart::GetHundredth() : 0;
  // A quarter turn of the view turns side by side into stacked and back.
  if (pages.stackedItem == pages.quarterTurn) {
    const PairFit fit = FitPair(h0, h1, w0, w1, pages.sameSize);
    box.height = fit.shared;
    box.width = fit.run;
    box.gapX = gap;
    box.pageScale = {fit.f0, fit.f1};
  } else {
    const PairFit fit = FitPair(w0, w1, h0, h1, pages.sameSize);
    box.width = fit.shared;
    box.height = fit.run;
    box.gapY = gap;
    box.pageScale = {fit.f0, fit.f1};
  }
  return box;
}

AvailableArea AvailableAreaOf(const WindowRoom& room) {
  double stripWidth = 0, stripHeight = 0;
  if (room.toolbarDocked) {
    if (room.toolbarSide == 2 || room.toolbarSide == 3) {
      stripHeight = room.frameHeight;
    } else {
      stripWidth = room.frameWidth;
    }
  }
  // The menu bar over a full-screen page hides nothing of it: the area reaches up under the bar.
  if (room.fullScreen && room.menuBarShown) stripHeight -= room.windowHeight - room.scaleHeight;
  const double panel = room.panelShown ? room.panelWidth : 0;
  const double barBeside = room.toolbarSide == 1 && room.toolbarDocked ? 0 : room.vscrollWidth;
  const double barBelow = room.toolbarSide == 3 && room.toolbarDocked ? 0 : room.hscrollHeight;
  AvailableArea area;
  area.width = room.scaleWidth - stripWidth - panel;
  area.height = room.scaleHeight - stripHeight;
  area.widthBesideBar = room.scaleWidth - stripWidth - barBeside - panel;
  area.heightAboveBar = area.height - barBelow;
  return area;
}

bool WithinPictureCap(double width, double height, const PictureLimits& limits) {
  const int w = PixelsOf(width, limits.twipsPerPixelX), h = PixelsOf(height, limits.twipsPerPixelY);
  return w <= kMaxPictureSide && h <= kMaxPictureSide && static_cast<double>(w) * h <= kMaxPicturePixels;
}

LayoutOutcome LayOutView(const LayoutRequest& request) {
  const Fitter fitter(request);
  LayoutOutcome out;
  out.view = request.before;
  RunCommand(request, fitter, out);
  SetAvailability(fitter, out);
  return out;
}

}  // namespace viewer
