#include "viewer/modComposePages.h"

#include <optional>
#include <string>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modXLibrary.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/WorkPool.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "viewer/ComposeGeometry.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

constexpr int kHighQualitySlot = 102;  // "1": enlarge with the high-quality resize first
constexpr int kAutoBackSlot = 232;     // "0": automatic background off
constexpr int kSameSizeSlot = 300;     // "1": a printed pair gets one height (width)
constexpr int32_t kShadowStrength = 180;
constexpr double kOutlierFactor = 1.1;

const std::string& Setting(int slot) {
  return modMainStart::AppConfig.Slot(slot);
}

// The pages have lost their margins already, so the border is sampled at the very edge.
bool MarginsReduced() {
  return modVisualFunctions::MarginCropWanted();
}

// The main window's double-page items.
struct PairOptions {
  bool rightToLeft = false, stackedItem = false, gap = false, shadow = false, reduceMargin = false;
};

PairOptions OptionsOfView() {
  PairOptions o;
  if (frmMain* main = mainwindow::LoadedMainWindow()) {
    o.rightToLeft = main->MenuMangaDoublePage.Checked();
    o.stackedItem = main->menuDoublePageV.Checked();
    o.gap = main->menudoublepagseparation.Checked();
    o.shadow = main->menudoublepagShadow.Checked();
    o.reduceMargin = main->mnuReduceMargin.Checked();
  }
  return o;
}

// Surfaces are always 32 bits per pixel; pixel work asks all the same.
bool HasPixelDepth(const tk::Bitmap32& image) {
  return gdi::BitsPerPixel(image) == 32 && !image.Empty();
}

const int32_t* PixelsOf(const tk::Bitmap32& image) {
  return reinterpret_cast<const int32_t*>(image.Row(0));
}

PageScale ScaleOf(tk::PictureBox& page, double factor) {
  const tk::Bitmap32& image = page.Image();
  return {static_cast<double>(image.Width()), static_cast<double>(image.Height()), factor};
}

PageScale TwipsScaleOf(const tk::PictureBox& page, double factor) {
  return {page.Width(), page.Height(), factor};
}

void DrawPage(tk::Bitmap32& target, const PagePlace& place, tk::PictureBox& page) {
  const tk::Bitmap32& source = page.Image();
  if (source.Empty()) return;
  gdi::StretchBltRetrying(target, place.x, place.y, place.width, place.height, source, 0, 0, source.Width(),
                          source.Height(), gdi::HALFTONE);
}

// The pixels whose border is sampled: the picture's drawn image, in pixel scale.
const tk::Bitmap32& PixelsToSample(tk::PictureBox& picture) {
  picture.SetScaleMode(tk::vbPixels);
  return picture.Image();
}

// The border ring's mean colour (0x00RRGGBB), 0 when none; safe on any thread.
uint32_t BorderColourOf(const tk::Bitmap32& image, bool marginsReduced) {
  if (!HasPixelDepth(image)) return 0;
  const std::optional<int32_t> colour =
      platform::Tintrel().AverageBackColour(marginsReduced ? 0 : 0.01, marginsReduced ? 0.0001 : 0.008, kOutlierFactor,
                                            image.Width(), image.Height(), PixelsOf(image));
  return colour ? static_cast<uint32_t>(*colour) & 0x00FFFFFFu : 0;
}

// The shaded pixels become the target's picture; without the library the pages stay unshaded.
void AddSpineShadow(tk::PictureBox& target, double spine, bool stacked, double extent) {
  tk::Bitmap32& image = target.Image();
  if (!HasPixelDepth(image)) return;
  const std::optional<int32_t> result = platform::Tintrel().AddShadow(
      image.Width(), image.Height(), static_cast<int32_t>(modMainStart::RoundHalfToEven(spine)), stacked,
      kShadowStrength, extent, reinterpret_cast<int32_t*>(image.Row(0)));
  if (result == 1) target.SetPicture(target.ImagePicture());
}

void ComposeSingle(tk::PictureBox& page, tk::PictureBox& target) {
  if (!WithinComposeCap(target.ClientWidthPixels(), target.ClientHeightPixels())) return;
  tk::Bitmap32& image = target.Image();
  if (image.Empty()) return;
  DrawPage(image, {0, 0, image.Width(), image.Height()}, page);
}

void ComposePair(const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx, double zy, double f1,
                 double f2, bool setSize) {
  const PairOptions o = OptionsOfView();
  const PairArrangement arrangement = ArrangePair(o.rightToLeft, o.stackedItem, CurrentPageRotation[0]);
  tk::PictureBox& first = arrangement.secondFirst ? *pages[1] : *pages[0];
  tk::PictureBox& second = arrangement.secondFirst ? *pages[0] : *pages[1];
  const double firstFactor = arrangement.secondFirst ? f2 : f1;
  const double secondFactor = arrangement.secondFirst ? f1 : f2;
  int gap = 0;
  if (setSize) {
    const PairTarget size =
        SizeTargetForPair(TwipsScaleOf(first, firstFactor), TwipsScaleOf(second, secondFactor), zx, zy,
                          arrangement.stacked, o.gap, tk::TwipsPerPixelX(), tk::TwipsPerPixelY());
    if (!WithinComposeCap(tk::TwipsToPixelsX(size.width), tk::TwipsToPixelsY(size.height))) return;
    target.SetWidth(size.width);
    target.SetHeight(size.height);
    gap = size.gap;
  }
  target.SetScaleMode(tk::vbPixels);
  const int width = target.ClientWidthPixels(), height = target.ClientHeightPixels();
  if (!WithinComposeCap(width, height)) return;
  if (!setSize && o.gap) gap = GapInTarget(arrangement.stacked ? height : width);
  // What the pages leave uncovered shows the back colour, never an earlier picture or drawing.
  target.SetPicture(nullptr);
  tk::Bitmap32& image = target.Image();
  if (image.Empty()) return;
  const PairPlaces places = PlacePair(ScaleOf(first, firstFactor), ScaleOf(second, secondFactor), zx, zy,
                                      arrangement.stacked, gap, width, height);
  DrawPage(image, places.first, first);
  DrawPage(image, places.second, second);
  if (o.shadow) AddSpineShadow(target, places.spine, arrangement.stacked, ShadowExtent(o.reduceMargin, o.gap));
}

bool Enlarges(double zx, double zy, double factor) {
  return zx * factor > 1 || zy * factor > 1;
}

// The view's turn while a picture for printing or saving is composed: the turn-all items'.
PageRotation TurnAllRotation() {
  ViewerHooks& hooks = CurrentViewerHooks();
  if (hooks.IsTurnAllClockwiseChecked()) return PageRotation::QuarterClockwise;
  if (hooks.IsTurnAllAnticlockwiseChecked()) return PageRotation::QuarterAnticlockwise;
  return PageRotation::None;
}

class ViewRotationOverride {
 public:
  explicit ViewRotationOverride(PageRotation rotation) : saved_(CurrentPageRotation[0]) {
    CurrentPageRotation[0] = rotation;
  }
  ~ViewRotationOverride() { CurrentPageRotation[0] = saved_; }
  ViewRotationOverride(const ViewRotationOverride&) = delete;
  ViewRotationOverride& operator=(const ViewRotationOverride&) = delete;

 private:
  PageRotation saved_;
};

}  // namespace

uint32_t GetAverageBackColour(tk::PictureBox& picture) {
  return BorderColourOf(PixelsToSample(picture), MarginsReduced());
}

void SetAutoBackColour() {
  if (Setting(kAutoBackSlot) == "0" || modMainStart::OpenMode == -1) return;
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main == nullptr || ShownPictures[0] == nullptr) return;
  const bool pair = modMainStart::CurrentPage[1] != -1 && main->menuDoublePage.Checked() && ShownPictures[1] != nullptr;
  const bool reduced = MarginsReduced();
  const std::array<const tk::Bitmap32*, 2> pages{&PixelsToSample(*ShownPictures[0]),
                                                 pair ? &PixelsToSample(*ShownPictures[1]) : nullptr};
  // The two borders are sampled at once; only the library runs on the pool.
  std::array<uint32_t, 2> border{0, 0};
  platform::ParallelFor(0, pair ? 2 : 1, 2, [&](int first, int last) {
    for (int i = first; i < last; ++i) border[i] = BorderColourOf(*pages[i], reduced);
  });
  const uint32_t colour =
      pair ? modColourHelpers::AverageColour(border[0], border[1]) : modColourHelpers::SwapRedBlue(border[0]);
  main->SetBackColor(colour);
  main->pctImageVisible.SetVisible(false);
  for (tk::PictureBox* box : {&main->pctImageVisible, &main->ImageVisible, &main->pctLupa, &main->ImageLupa})
    box->SetBackColor(main->BackColor());
  main->pctImageVisible.SetVisible(true);
}

void ResizeAndComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                           double zx, double zy, double f1, double f2, bool setSize) {
  if (pages[0] == nullptr || (doublePage && pages[1] == nullptr)) return;
  const bool wanted =
      Setting(kHighQualitySlot) == "1" && (Enlarges(zx, zy, f1) || (doublePage && Enlarges(zx, zy, f2)));
  if (wanted) {
    frmResources& resources = tk::FormOf<frmResources>();
    const std::array<tk::PictureBox*, 2> resized{&resources.PictureAuxResize[0], &resources.PictureAuxResize[1]};
    bool ok = modXLibrary::ResizePictureHQ(*pages[0], *resized[0], zx * f1, zy * f1);
    if (doublePage && ok) ok = modXLibrary::ResizePictureHQ(*pages[1], *resized[1], zx * f2, zy * f2);
    if (ok) {
      ComposePages(doublePage, resized, target, 1, 1, 1, 1, setSize);
      return;
    }
  }
  ComposePages(doublePage, pages, target, zx, zy, f1, f2, setSize);
}

void ComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx,
                  double zy, double f1, double f2, bool setSize) {
  if (pages[0] == nullptr) return;
  if (!doublePage) {
    ComposeSingle(*pages[0], target);
    return;
  }
  if (pages[1] != nullptr) ComposePair(pages, target, zx, zy, f1, f2, setSize);
}

void ComposePageImage(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target) {
  if (pages[0] == nullptr || (doublePage && pages[1] == nullptr)) return;
  target.SetScaleMode(tk::vbPixels);
  if (!doublePage) {
    target.SetPicture(pages[0]->Picture());
    return;
  }
  double f1 = 1, f2 = 1;
  const tk::PictureBox& one = *pages[0];
  const tk::PictureBox& two = *pages[1];
  const bool stacked = OptionsOfView().stackedItem;
  const double side1 = stacked ? one.Width() : one.Height(), side2 = stacked ? two.Width() : two.Height();
  if (Setting(kSameSizeSlot) == "1" && side1 > 0 && side2 > 0) {
    if (side1 > side2)
      f2 = side1 / side2;
    else
      f1 = side2 / side1;
  }
  {
    const ViewRotationOverride turned(TurnAllRotation());
    ResizeAndComposePages(true, pages, target, 1, 1, f1, f2, true);
  }
  if (WithinComposeCap(target.ClientWidthPixels(), target.ClientHeightPixels()))
    target.SetPicture(target.ImagePicture());
  target.Refresh();
}

}  // namespace viewer
